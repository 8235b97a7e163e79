/*
 * Plays scripted finger movements into a swipe detector and checks how many back events come out.
 * Each script goes through the engine's input events while a test clock runs the frames, so
 * distance and time are both exact. The fixture counts the detector's events and compares them
 * with the vibrations recorded by the platform's vibrator. That vibrator is shared by the whole
 * process, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/system/BackSwipeDetector.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/GameObject.h"

namespace BackSwipeTests {
namespace {

using Engine::Vector2;

// One step of a script: the finger goes down, moves or comes up at a point, then a frame of `frame`
// seconds runs (none for 0).
struct Step {
    // Down, Move and Up drive finger 1; SecondDown puts down finger 2, which no step moves or
    // lifts.
    enum Kind { Down, Move, Up, SecondDown } kind;
    Vector2 at;
    double frame = 1.0 / 60.0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int events;
};

class BackSwipeDetectorTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The pixel limits in the cases hold for this size alone.
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
        Tamsine::Vibration::SetIsPlay(true);
        detector = Engine::GameObject::Create("swipe")->AddComponent<Tamsine::BackSwipeDetector>();
        subscription = detector->BackObservable().Subscribe([this](Engine::Rx::Unit) { ++events; });
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Down: Engine::InputEvents::PointerDown(1, step.at); break;
                case Step::SecondDown: Engine::InputEvents::PointerDown(2, step.at); break;
                case Step::Move: Engine::InputEvents::PointerMove(1, step.at); break;
                case Step::Up: Engine::InputEvents::PointerUp(1, step.at); break;
            }
            if (step.frame > 0) clock.Advance(step.frame);
        }
        // Extra frames after the last step let the detector deal with the lift before anything is
        // checked.
        clock.AdvanceFrames(3);
    }

    // Declared first, so it exists before SetUp adds the component and is destroyed after the
    // other members.
    Engine::TestClock clock;
    Tamsine::BackSwipeDetector* detector = nullptr;
    Engine::Disposable subscription;
    int events = 0;
};

// A start at x, out of the zone at 60, then a lift at `end`.
std::vector<Step> Swipe(float startX, float endX, float endY = 500, double lastFrame = 1.0 / 60.0) {
    // The right distance counts from the move to 60, not from the start: an end at 168 gives 168 -
    // 60 = 108, whether the finger began at 20 or 53.
    return {{Step::Down, {startX, 500}}, {Step::Move, {60, 500}}, {Step::Move, {endX, endY}, lastFrame},
            {Step::Up, {endX, endY}}};
}

TEST_P(BackSwipeDetectorTest, RecognisesOnlyEdgeSwipesWithinTheLimits) {
    Run(GetParam().steps);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations().size(), static_cast<std::size_t>(GetParam().events))
        << "each recognised swipe vibrates once";
    EXPECT_FALSE(detector->IsProcess());
}

// Most limits come as a pair of neighbours, one on each side: drift 692 - 500 = 192 passes and 193
// fails, a step back of 150 - 129 = 21 passes and 22 fails. TooSlow changes just the frame before
// the lift.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackSwipeDetectorTest,
    ::testing::Values(
        Case{"StartAt53", Swipe(53, 168), 1},
        Case{"StartAt54OutsideTheZone", Swipe(54, 168), 0},
        Case{"Right108", Swipe(20, 168), 1},
        Case{"Right107", Swipe(20, 167), 0},
        Case{"Drift192", Swipe(20, 200, 692), 1},
        Case{"Drift193", Swipe(20, 200, 693), 0},
        Case{"TooSlow", Swipe(20, 200, 500, 0.25), 0},
        Case{"LeftStep22Abandons",
             {{Step::Down, {20, 500}}, {Step::Move, {60, 500}}, {Step::Move, {150, 500}}, {Step::Move, {128, 500}},
              {Step::Move, {200, 500}}, {Step::Up, {200, 500}}},
             0},
        Case{"LeftStep21Tolerated",
             {{Step::Down, {20, 500}}, {Step::Move, {60, 500}}, {Step::Move, {150, 500}}, {Step::Move, {129, 500}},
              {Step::Move, {200, 500}}, {Step::Up, {200, 500}}},
             1},
        Case{"EndsInsideTheZone", {{Step::Down, {20, 500}}, {Step::Move, {40, 500}}, {Step::Up, {40, 500}}}, 0},
        Case{"TwoTouchesStartNothing",
             {{Step::Down, {20, 500}, 0}, {Step::SecondDown, {500, 500}}, {Step::Move, {200, 500}},
              {Step::Up, {200, 500}}},
             0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A TEST_F on a parameterised fixture has no parameter, so GetParam() must not be called here.
TEST_F(BackSwipeDetectorTest, AnEndInsideTheZoneLeavesTheDetectorReadyForTheNextTouch) {
    Run({{Step::Down, {20, 500}}, {Step::Up, {20, 500}}});
    EXPECT_FALSE(detector->IsProcess());
    Run(Swipe(20, 200));
    // The count covers both runs, so the first touch must have added nothing.
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace BackSwipeTests
