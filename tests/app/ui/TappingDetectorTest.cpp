/*
 * Drives a TappingDetector with scripted fingers and checks the start, the per-frame tappings and
 * the end that it emits. All three streams write to one log, which Folded shortens so that runs of
 * tappings can be compared by their count. The expected lists depend on frame timing, with waits
 * given in sixtieths of a second, and Mark puts a "|" in the log to separate the phases.
 */
#include <string>
#include <vector>

#include "DetectorScript.h"
#include "app/ui/control/TappingDetector.h"

namespace TappingDetectorTest {
namespace {

using namespace DetectorTest;
using Tamsine::UI::TappingDetector;

const Engine::Rect AreaTG{550, 700, 150, 100};
const Engine::Vector2 In{625, 750};
// A second point inside AreaTG, which spans 550 to 700 by 700 to 800; Away lies outside it.
const Engine::Vector2 In2{640, 760};
const Engine::Vector2 Away{100, 100};

class TappingTest : public DetectorScene {
protected:
    TappingTest() {
        detector = MakeArea("TG", AreaTG)->gameObject()->AddComponent<TappingDetector>();
        Note(detector->TapStartObs(), "tapstart");
        Note(detector->TappingObs(), "tapping");
        Note(detector->TapEndObs(), "tapend");
    }
    // The log with each run of tappings folded into "tapping xN".
    std::vector<std::string> Folded() const {
        std::vector<std::string> folded;
        int run = 0;
        // Writes out the run that is open, or nothing when there is none. A log of tapstart,
        // tapping, tapping, tapend becomes "tapstart", "tapping x2", "tapend".
        const auto flush = [&] {
            if (run) folded.push_back("tapping x" + std::to_string(run));
            run = 0;
        };
        for (const std::string& event : log) {
            if (event == "tapping") {
                ++run;
                continue;
            }
            flush();
            folded.push_back(event);
        }
        // A log may end in tappings, with no later event to close the run.
        flush();
        return folded;
    }
    TappingDetector* detector = nullptr;
};

TEST_F(TappingTest, AHeldFingerTapsOnceAFrameUntilItLifts) {
    // The frame of the press taps once and the five waited frames once each, which gives six.
    Run({Down(0, In), WaitGame(5.0 / 60), Up(0), WaitGame(0.2)});
    // The release ends it, and the touch leaving the area ends it once more.
    EXPECT_THAT(Folded(), ::testing::ElementsAre("tapstart", "tapping x6", "tapend", "tapend"));
}

TEST_F(TappingTest, EachFingerHasItsOwnEmission) {
    // Frame by frame: finger 0 alone taps once, both together twice, then two frames give 4. When
    // finger 1 lifts, finger 0 still taps in that frame.
    Run({Down(0, In), Down(1, In2), Mark(), WaitGame(2.0 / 60), Up(1), Mark(), WaitGame(2.0 / 60), Up(0), Mark(),
         WaitGame(0.1)});
    // Two fingers tap twice a frame; after the second lifts (its release and its exit), once.
    EXPECT_THAT(Folded(), ::testing::ElementsAre("tapstart", "tapping x1", "tapstart", "tapping x2", "|",
                                                 "tapping x4", "tapend", "tapend", "tapping x1", "|", "tapping x2",
                                                 "tapend", "tapend", "|"));
}

TEST_F(TappingTest, LeavingTheAreaEndsTheFingersEmission) {
    // No tapping is logged in the frame of leaving, nor in the 0.1 s spent outside with the finger
    // still down.
    Run({Down(0, In), Move(0, Away), Mark(), WaitGame(0.1), Up(0)});
    // Its release outside ends it once more.
    EXPECT_THAT(Folded(), ::testing::ElementsAre("tapstart", "tapping x1", "tapend", "|", "tapend"));
}

TEST_F(TappingTest, AFingerPassingOverTheAreaEndsATapItNeverStarted) {
    // The finger goes down outside, so entering starts nothing; only the exit is reported, and the
    // release far away adds no second end.
    Run({Down(0, Away), Move(0, In), Move(0, Away), Up(0)});
    EXPECT_THAT(log, ::testing::ElementsAre("tapend"));
}

TEST_F(TappingTest, DestroyedWhileHeldItStops) {
    Run({Down(0, In), WaitGame(0.05)});
    Engine::Object::DestroyImmediate(detector->gameObject());
    // Cleared after the destruction, so only what comes in the five following frames counts, with
    // the finger still down.
    log.clear();
    input.Frames(5);
    EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST_F(TappingTest, DestroyedByItsOwnTappingListenerItStops) {
    // A copy of the pointer for the listener, which destroys the detector in the middle of its own
    // emission. The fixture's log listener was subscribed earlier, so that one tapping is still
    // recorded, and the second finger then finds no detector.
    TappingDetector* target = detector;
    subscriptions.push_back(detector->TappingObs().Subscribe(
        [target](Engine::Rx::Unit) { Engine::Object::DestroyImmediate(target->gameObject()); }));
    Run({Down(0, In), Down(1, In2), WaitGame(0.1)});
    EXPECT_THAT(Folded(), ::testing::ElementsAre("tapstart", "tapping x1"));
}

}  // namespace
}  // namespace TappingDetectorTest
