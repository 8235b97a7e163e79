/*
 * Checks the text format that scripts input, from parsing to playback. Parse turns lines into
 * steps or throws an Error naming the line; Play then performs the steps as the clock advances,
 * with one callback to write pictures and one to receive warnings. Points are written in reference
 * pixels from the top left and converted to screen points from the bottom left. Frames are counted
 * from one, starting with the first advance after Play.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"

using namespace Engine;

namespace {

// The stream lives only for this call; the script is returned by value and holds what the tests
// need.
InputScript ScriptOf(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in);
}

// What one frame's Update phase saw: "F id PHASE x,y" per touch, "F back" for the back key.
class InputScriptRecorder {
public:
    InputScriptRecorder()
        : registration_(PlayerLoop::Register(FramePhase::Update, [this] {
              // Counts before recording, so the first frame after construction is 1, in step with
              // the script when both start together.
              ++frame;
              for (const auto& touch : Input::touches())
                  seen.push_back(std::to_string(frame) + " " + std::to_string(touch.fingerId) + " " +
                                 Enums::ToString(touch.phase) + " " + std::to_string(static_cast<int>(touch.position.x)) +
                                 "," + std::to_string(static_cast<int>(touch.position.y)));
              if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back(std::to_string(frame) + " back");
          })) {}
    int frame = 0;
    std::vector<std::string> seen;

private:
    // Declared after the two fields its callback writes, so it is destroyed before them. The
    // callback also holds this, so a recorder must stay where it was built.
    PlayerLoopRegistration registration_;
};

TEST(InputScriptTest, ReadsEveryKindOfStep) {
    const InputScript script = ScriptOf(
        "# a comment, then a blank line\n"
        "\n"
        "at 5 tap 375 1119\n"
        "  at 7 drag 10 20 30.5 40 3\n"
        "at 9 key back\n"
        "at 10 type  こんにちは  world \n"
        "at 12 shot out/title screen.png\r\n");
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, InputScript::Kind::Tap);
    EXPECT_EQ(steps[0].frame, 5);
    // Steps keep the reference pixels as written; no screen size is involved in parsing.
    EXPECT_EQ(steps[0].from, Vector2(375, 1119));
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, InputScript::Kind::Drag);
    EXPECT_EQ(steps[1].to, Vector2(30.5f, 40));
    EXPECT_EQ(steps[1].moveFrames, 3);
    EXPECT_EQ(steps[2].kind, InputScript::Kind::Back);
    EXPECT_EQ(steps[3].text, "こんにちは  world");
    EXPECT_EQ(steps[4].text, "out/title screen.png");
}

struct BadInputScriptLine {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // in the suite.
    const char* name;
    std::string text;
    // A fragment the message must contain: the wrong part, or the expected form of the step.
    const char* says;
};

class InputScriptBadLineTest : public ::testing::TestWithParam<BadInputScriptLine> {};

TEST_P(InputScriptBadLineTest, IsRefusedWithItsLineNumber) {
    try {
        // A good line goes first, so the reported number has to be 2 and cannot be a constant 1.
        ScriptOf("at 1 tap 1 1\n" + GetParam().text + "\n");
        FAIL() << "accepted";
    } catch (const InputScript::Error& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(message.rfind("line 2: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(BadInputScriptLine{"NoAt", "tap 1 1", "expected"},
                      BadInputScriptLine{"FrameZero", "at 0 tap 1 1", "FRAME"},
                      BadInputScriptLine{"FrameNotANumber", "at x tap 1 1", "FRAME"},
                      BadInputScriptLine{"FrameBeyondInt", "at 99999999999 tap 1 1", "FRAME"},
                      BadInputScriptLine{"UnknownStep", "at 1 pinch 1 1", "unknown step"},
                      BadInputScriptLine{"TapMissingY", "at 1 tap 1", "at FRAME tap X Y"},
                      BadInputScriptLine{"TapExtraWord", "at 1 tap 1 2 3", "at FRAME tap X Y"},
                      BadInputScriptLine{"CoordinateNaN", "at 1 tap nan 2", "X"},
                      BadInputScriptLine{"CoordinateHuge", "at 1 tap 1e30 2", "X"},
                      BadInputScriptLine{"DragNoFrames", "at 1 drag 1 2 3 4", "drag X1 Y1 X2 Y2 FRAMES"},
                      BadInputScriptLine{"DragZeroFrames", "at 1 drag 1 2 3 4 0", "FRAMES"},
                      BadInputScriptLine{"OtherKey", "at 1 key home", "back"},
                      BadInputScriptLine{"TypeNothing", "at 1 type   ", "type TEXT"},
                      BadInputScriptLine{"ShotNotPng", "at 1 shot out.jpg", "FILE.png"},
                      BadInputScriptLine{"TooLong", "at 1 type " + std::string(5000, 'a'), "longer than 4096"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScriptTest, RefusesMoreThanItsLineCap) {
    std::string text;
    // Runs one past the cap, giving MaxLines + 1 lines. All are comments, so the cap covers lines
    // read and not steps made.
    for (std::size_t i = 0; i <= InputScript::MaxLines; ++i) text += "#\n";
    try {
        ScriptOf(text);
        FAIL() << "accepted";
    } catch (const InputScript::Error& error) {
        EXPECT_NE(std::string(error.what()).find("at most 100000 lines"), std::string::npos) << error.what();
    }
    // Dropping one two-character line leaves exactly MaxLines, which is still accepted.
    EXPECT_NO_THROW(ScriptOf(text.substr(2)));
}

TEST(InputScriptTest, ReferencePixelsFromTheTopLeftScaleToTheScreen) {
    TestClock clock;
    Screen::SetResolution(1500, 2668);
    // The screen is twice the reference size of 750 by 1334. X becomes 375 * 2 = 750; y becomes
    // 1119 * 2 = 2238 down from the top, which is 430 up from the bottom.
    EXPECT_EQ(InputScript::ScreenPoint({375, 1119}), Vector2(750, 2668 - 2238));
    Screen::SetResolution(750, 1334);
    EXPECT_EQ(InputScript::ScreenPoint({0, 0}), Vector2(0, 1334));
}

TEST(InputScriptTest, PlaysItsGesturesInTheirFramesWithAFingerEach) {
    TestClock clock;
    // At the reference size the scale is 1 and only y flips: the tap at 334 from the top lands at
    // 1334 - 334 = 1000.
    Screen::SetResolution(750, 1334);
    InputScriptRecorder recorder;
    const InputScript script = ScriptOf(
        "at 2 tap 100 334\n"
        "at 3 drag 0 1334 300 1034 3\n"
        "at 4 key back\n");
    auto playing = script.Play({}, {});
    clock.AdvanceFrames(9);
    // A tap begins in its frame and ends in the next. The drag begins in frame 3, moves by 100 in
    // each of frames 4 to 6 and ends in frame 7. It overlaps the tap, so it gets finger 2, and the
    // back key does not disturb it.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{
                                 "2 1 Began 100,1000",
                                 "3 1 Ended 100,1000",
                                 "3 2 Began 0,0",
                                 "4 2 Moved 100,100",
                                 "4 back",
                                 "5 2 Moved 200,200",
                                 "6 2 Moved 300,300",
                                 "7 2 Ended 300,300",
                             }));
    EXPECT_EQ(script.Unplayed(9), 0u);
    // A step counts as unplayed until it has finished: after frame 6 the drag still has its
    // release in frame 7 to come.
    EXPECT_EQ(script.Unplayed(6), 1u);
    EXPECT_EQ(script.Unplayed(1), 3u);
}

TEST(InputScriptTest, TypesIntoTheFocusedFieldAndWarnsWithoutOne) {
    TestClock clock;
    std::vector<std::string> warnings;
    const InputScript script = ScriptOf("at 1 type ignored\nat 3 type こんにちは\n");
    auto playing = script.Play({}, [&](const std::string& line) { warnings.push_back(line); });
    clock.AdvanceFrames(1);
    // Opened after frame 1 and before frame 3, so the first text finds no field and the second one
    // does. The first is lost, not held back: the field ends up with the second text alone.
    auto keyboard = TouchScreenKeyboard::Open("");
    clock.AdvanceFrames(3);
    EXPECT_EQ(keyboard->text(), "こんにちは");
    EXPECT_EQ(warnings, (std::vector<std::string>{"line 1: no text field has the focus; nothing typed"}));
}

TEST(InputScriptTest, WritesItsPicturesAtTheEndOfTheirFrameAndWarnsOnAFailure) {
    TestClock clock;
    std::vector<std::string> written, warnings;
    int frame = 0;
    auto counting = PlayerLoop::Register(FramePhase::Update, [&] { ++frame; });
    const InputScript script = ScriptOf("at 2 shot a.png\nat 2 shot b.png\nat 4 shot fails.png\n");
    auto playing = script.Play(
        [&](const std::string& file) {
            // Prefixes the frame count, so the list shows both the order of the pictures and the
            // frame each was taken in.
            written.push_back(std::to_string(frame) + " " + file);
            // Returning false reports a failed write. Playback turns it into a warning with the
            // step's line number and goes on.
            return file != "fails.png";
        },
        [&](const std::string& line) { warnings.push_back(line); });
    clock.AdvanceFrames(5);
    EXPECT_EQ(written, (std::vector<std::string>{"2 a.png", "2 b.png", "4 fails.png"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"line 3: could not write fails.png"}));
}

}  // namespace
