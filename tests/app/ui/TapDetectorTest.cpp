/*
 * Plays scripted touches on a TapDetector and compares the one log in which taps and touch changes
 * are mixed, so the order between the two streams is checked as well. The table covers the time
 * and distance limits of a tap, and the tests after it cover the shared button lock and a wider
 * interval. Scripts wait in real time because the detector measures in it.
 */
#include <string>
#include <vector>

#include "DetectorScript.h"
#include "app/ui/control/TapDetector.h"

namespace TapDetectorTest {
namespace {

using namespace DetectorTest;
using Tamsine::UI::ExButton;
using Tamsine::UI::TapDetector;

const Engine::Rect AreaTD{300, 700, 150, 100};
// The centre of AreaTD: 300 + 150 / 2 and 700 + 100 / 2.
const Engine::Vector2 In{375, 750};

class TapTest : public DetectorScene {
protected:
    TapTest() {
        detector = MakeArea("TD", AreaTD)->gameObject()->AddComponent<TapDetector>();
        Note(detector->TapObs(), "tap");
        subscriptions.push_back(detector->TouchObs().Subscribe(
            [this](bool touching) { log.push_back(touching ? "touch true" : "touch false"); }));
    }
    TapDetector* detector = nullptr;
};

struct TapCase {
    const char* name;
    float timeScale;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

class TapTableTest : public TapTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTableTest, TellsTapsFromOtherTouches) {
    // Set before the script runs, so the press and the release are both made at the scaled speed.
    Engine::Time::SetTimeScale(GetParam().timeScale);
    Run(GetParam().steps);
    EXPECT_EQ(log, GetParam().events);
}

// The end of the touch is logged before the tap it turns out to be.
const std::vector<std::string> Tapped = {"touch true", "touch false", "tap"};
const std::vector<std::string> Touched = {"touch true", "touch false"};

// The cases sit on both sides of each limit: 0.07 s and 1 unit still tap, 0.15 s and 2 units do
// not. At quarter speed 0.15 real seconds are only 0.0375 game seconds, which would pass as a tap
// if game time were used.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapTableTest,
    ::testing::Values(TapCase{"Quick", 1, {Down(0, In), Up(0)}, Tapped},
                      TapCase{"WithinTheInterval", 1, {Down(0, In), WaitReal(0.07), Up(0)}, Tapped},
                      TapCase{"Released150msLater", 1, {Down(0, In), WaitReal(0.15), Up(0)}, Touched},
                      // Real time: a slowed game changes nothing.
                      TapCase{"WithinTheIntervalAtQuarterSpeed", 0.25f, {Down(0, In), WaitReal(0.07), Up(0)}, Tapped},
                      TapCase{"Released150msLaterAtQuarterSpeed", 0.25f, {Down(0, In), WaitReal(0.15), Up(0)}, Touched},
                      TapCase{"MovedOneUnit", 1, {Down(0, In), Move(0, In + Engine::Vector2(1, 0)), Up(0)}, Tapped},
                      TapCase{"MovedTwoUnits", 1, {Down(0, In), Move(0, In + Engine::Vector2(2, 0)), Up(0)}, Touched},
                      // Each finger is judged from where it went down, against the latest press.
                      TapCase{"ASecondFingerTapsWhileTheFirstIsHeld", 1,
                              {Down(0, In), WaitReal(0.3), Down(1, In + Engine::Vector2(20, 0)), Up(1), WaitReal(0.3),
                               Up(0)},
                              {"touch true", "touch true", "touch false", "tap", "touch false"}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(TapTest, ATapTakesTheButtonLockAndNoTapPassesWhileItRuns) {
    Run({Down(0, In), Up(0)});
    EXPECT_TRUE(ExButton::AnyProcess());
    // The first touch comes while the lock is held, so it logs its touch but no tap; after 0.35 s
    // the lock is gone and the next one taps again.
    Run({Down(0, In), Up(0), WaitReal(0.35), Down(0, In), Up(0)});
    EXPECT_THAT(log, ::testing::ElementsAre("touch true", "touch false", "tap", "touch true", "touch false",
                                            "touch true", "touch false", "tap"));
}

TEST_F(TapTest, IntervalSecWidensTheWindow) {
    detector->intervalSec = 0.5f;
    // A hold of 0.4 s fits the new limit of 0.5 s, while under the default even 0.15 s is too
    // long.
    Run({Down(0, In), WaitReal(0.4), Up(0)});
    EXPECT_EQ(log, Tapped);
}

}  // namespace
}  // namespace TapDetectorTest
