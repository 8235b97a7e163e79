/*
 * Runs the same two checks over the double click, hold and hold end streams of an ExButton. The
 * first passes a null button, the second plays real input on a button in the scene and compares
 * the stream with the scene's log. A StreamCase ties a stream function to the button flag it must
 * switch on and to the logged event name, so a further stream is covered by adding a case.
 */
#include <string>
#include <vector>

#include "ExWidgetScene.h"
#include "app/ui/control/ControlEventExtension.h"

namespace ControlEventExtensionTest {
namespace {

using Tamsine::ControlEventExtension;
using Tamsine::UI::ExButton;

using Stream = Engine::Rx::Observable<Engine::Rx::Unit> (*)(ExButton*);

struct StreamCase {
    const char* name;
    Stream stream;
    // A pointer to member, read as button->*armed. Hold and HoldEnd name the same flag, since a
    // hold has to be recognised before it can end.
    bool ExButton::*armed;
    const char* event;
};

class ButtonStreamTest : public ExWidgetTest::WidgetScene, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ButtonStreamTest, AMissingButtonGivesOneValueAndCompletes) {
    int values = 0;
    bool completed = false;
    GetParam().stream(nullptr).Subscribe([&](Engine::Rx::Unit) { ++values; }, [&] { completed = true; });
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(completed);
}

TEST_P(ButtonStreamTest, AskingArmsTheButtonAndTheStreamFollowsItsEvent) {
    const Engine::Rect area{50, 800, 200, 100};
    ExButton* button = MakeButton("H", area);
    auto stream = GetParam().stream(button);
    // Nothing has subscribed yet: asking for the stream is enough to set the flag.
    EXPECT_TRUE(button->*GetParam().armed);
    int values = 0;
    Engine::Disposable subscription = stream.Subscribe([&](Engine::Rx::Unit) { ++values; });
    // A double click, or a hold with its release.
    input.Tap(Centre(area));
    // The same gestures run for each case. The two taps make the double click, 35 frames under the
    // press make the hold, and the release makes its end, so each stream delivers exactly one
    // value.
    input.Frames(2);
    input.Tap(Centre(area));
    input.Press(Centre(area));
    input.Frames(35);
    input.Release();
    EXPECT_EQ(values, 1);
    EXPECT_THAT(log, ::testing::Contains(std::string("H ") + GetParam().event));
    // Ended subscriptions and a button destroyed under one stay quiet.
    subscription.Dispose();
    // This subscription is still open when the button is destroyed, and is disposed of only
    // afterwards, so disposal must not depend on a living button.
    Engine::Disposable late = stream.Subscribe([&](Engine::Rx::Unit) { ++values; });
    Engine::Object::DestroyImmediate(button->gameObject());
    late.Dispose();
    EXPECT_EQ(values, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ButtonStreamTest,
    ::testing::Values(StreamCase{"DoubleClick", &ControlEventExtension::OnDoubleClickAsObservable,
                                 &ExButton::activateDoubleClick, "doubleclick"},
                      StreamCase{"Hold", &ControlEventExtension::OnHoldAsObservable, &ExButton::activateHold, "hold"},
                      StreamCase{"HoldEnd", &ControlEventExtension::OnHoldEndAsObservable, &ExButton::activateHold,
                                 "holdend"}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ControlEventExtensionTest
