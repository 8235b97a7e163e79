/*
 * Plays scripted finger steps against a hold detector and checks which start, hold, cancel and
 * release signals come out, and in what order. The fixture turns each signal into a named entry in
 * one log, and a Mark step adds "|", so a case can pin what happened before a moment and what
 * after it. The table covers ordinary presses with one or two fingers; the single tests change the
 * wait or destroy the detector at different points of a press.
 */
#include <string>
#include <vector>

#include "DetectorScript.h"
#include "app/ui/control/HoldDetector.h"

namespace HoldDetectorTest {
namespace {

using namespace DetectorTest;
using Tamsine::UI::HoldDetector;

// The area spans x 50 to 200 and y 700 to 800, so both points below lie inside it, while the {700,
// 100} used by one case lies outside.
const Engine::Rect AreaHD{50, 700, 150, 100};
const Engine::Vector2 In{125, 750};
const Engine::Vector2 In2{140, 760};

class HoldTest : public DetectorScene {
protected:
    HoldTest() {
        detector = MakeArea("HD", AreaHD)->gameObject()->AddComponent<HoldDetector>();
        Note(detector->HoldStartObs(), "holdstart");
        Note(detector->HoldObs(), "hold");
        Note(detector->HoldCancelObs(), "holdcancel");
        Note(detector->HoldReleaseObs(), "holdrelease");
    }
    HoldDetector* detector = nullptr;
};

struct HoldCase {
    const char* name;
    // Applied before the steps run. The wait counts game time: at 0.25, 1.8 real seconds are only
    // 0.45 game seconds, too few for a hold, and 0.4 more bring it to 0.55, which is enough.
    float timeScale;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

class HoldTableTest : public HoldTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTableTest, EmitsWhatTheFingersDo) {
    Engine::Time::SetTimeScale(GetParam().timeScale);
    Run(GetParam().steps);
    EXPECT_EQ(log, GetParam().events);
}

// The finger that starts a press owns it until it lifts: a second finger neither starts another
// press nor ends this one, and it does not take over when the first one leaves. Lifting before the
// hold gives a cancel, lifting after it a release.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldTableTest,
    ::testing::Values(
        HoldCase{"HeldPastHoldSec", 1, {Down(0, In), WaitGame(0.45), Mark(), WaitGame(0.1), Up(0)},
                 {"holdstart", "|", "hold", "holdrelease"}},
        HoldCase{"HeldOnGameTime", 0.25f, {Down(0, In), WaitReal(1.8), Mark(), WaitReal(0.4), Up(0)},
                 {"holdstart", "|", "hold", "holdrelease"}},
        HoldCase{"ReleasedEarly", 1, {Down(0, In), WaitGame(0.3), Up(0), WaitGame(0.5)}, {"holdstart", "holdcancel"}},
        HoldCase{"ASecondFingerIsIgnored", 1,
                 {Down(0, In), WaitGame(0.1), Down(1, In2), WaitGame(0.5), Up(1), Mark(), Up(0)},
                 {"holdstart", "hold", "|", "holdrelease"}},
        HoldCase{"TheSecondFingerLiftingEarlyChangesNothing", 1,
                 {Down(0, In), Down(1, In2), WaitGame(0.1), Up(1), Mark(), WaitGame(0.5), Up(0)},
                 {"holdstart", "|", "hold", "holdrelease"}},
        HoldCase{"TheFirstFingerLiftingEarlyCancelsWhileTheSecondStays", 1,
                 {Down(0, In), Down(1, In2), WaitGame(0.1), Up(0), WaitGame(0.5), Up(1)}, {"holdstart", "holdcancel"}},
        HoldCase{"TheNextPressIsTrackedAfresh", 1,
                 {Down(0, In), Up(0), Down(1, In2), WaitGame(0.6), Up(1)},
                 {"holdstart", "holdcancel", "holdstart", "hold", "holdrelease"}},
        HoldCase{"ReleasedOutsideStillEnds", 1, {Down(0, In), Move(0, {700, 100}), WaitGame(0.6), Up(0)},
                 {"holdstart", "hold", "holdrelease"}}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The mark stands at 0.9 seconds and the lift at 1.1, so the hold has to fall between them.
TEST_F(HoldTest, HoldSecSetsTheWait) {
    detector->holdSec = 1;
    Run({Down(0, In), WaitGame(0.9), Mark(), WaitGame(0.2), Up(0)});
    EXPECT_THAT(log, ::testing::ElementsAre("holdstart", "|", "hold", "holdrelease"));
}

TEST_F(HoldTest, DestroyedMidPressItCancels) {
    Run({Down(0, In), WaitGame(0.2)});
    Engine::Object::DestroyImmediate(detector->gameObject());
    // The extra frames give a pending hold the chance to fire after the cancel; none may.
    input.Frames(40);
    EXPECT_THAT(log, ::testing::ElementsAre("holdstart", "holdcancel"));
}

// Destruction after a completed hold adds a second "holdrelease", although the finger lifted long
// before. A listener that counts releases has to allow for it.
TEST_F(HoldTest, DestroyedAfterAPressItReportsThatPressAsEnded) {
    Run({Down(0, In), WaitGame(0.6), Up(0)});
    Engine::Object::DestroyImmediate(detector->gameObject());
    EXPECT_THAT(log, ::testing::ElementsAre("holdstart", "hold", "holdrelease", "holdrelease"));
}

TEST_F(HoldTest, DestroyedUntouchedItSaysNothing) {
    Engine::Object::DestroyImmediate(detector->gameObject());
    EXPECT_THAT(log, ::testing::IsEmpty());
}

// The detector goes away while it is still emitting its hold. That must produce the release at
// once, and the later Up must not add another.
TEST_F(HoldTest, DestroyedByItsOwnHoldListenerItEndsThePress) {
    HoldDetector* target = detector;
    subscriptions.push_back(detector->HoldObs().Subscribe(
        [target](Engine::Rx::Unit) { Engine::Object::DestroyImmediate(target->gameObject()); }));
    Run({Down(0, In), WaitGame(0.6), Up(0), WaitGame(0.1)});
    EXPECT_THAT(log, ::testing::ElementsAre("holdstart", "hold", "holdrelease"));
}

}  // namespace
}  // namespace HoldDetectorTest
