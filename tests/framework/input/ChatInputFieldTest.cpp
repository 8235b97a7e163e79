/*
 * Runs the chat bar on its native implementation and checks the traffic both ways: the method
 * calls and arguments that go out, and the messages that come back and turn into events. Outgoing
 * calls are recorded and read by position. Incoming messages are addressed by the receiver name,
 * which changes with each creation and so ties a message to one instance. Tests advance the clock
 * after sending messages and before they look at the events.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/ui/NativeMessages.h"
#include "framework/input/AndroidChatInputField.h"
#include "framework/input/ChatInputField.h"
#include "tests/framework/input/NativeEditTextFixture.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Input::TestNativeEditText {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ChatInputFieldTest : public NativeEditTextFixture {
protected:
    // The box is 100 high, which agrees with the "height 100" expected after creation.
    ChatInputField* Bar(const std::string& name = "Bar") {
        return Box(name, 0, 1234, 750, 100)->AddComponent<ChatInputField>();
    }
    // Writes each event as a text into one list, so a single comparison covers kind, argument and
    // order. Dispose drops these listeners, so this has to be called again afterwards.
    void Listen(ChatInputField* bar) {
        bar->onCreated().AddListener([this] { events.push_back("created"); });
        bar->onSendAction().AddListener([this](const std::string& t) { events.push_back("send " + t); });
        bar->onHeightChangedAction().AddListener([this](int h) { events.push_back("height " + std::to_string(h)); });
        bar->onPlusAction().AddListener([this] { events.push_back("plus"); });
        bar->onStampAction().AddListener([this] { events.push_back("stamp"); });
        bar->onVoiceAction().AddListener([this] { events.push_back("voice"); });
        bar->onVoiceDisabledAction().AddListener([this] { events.push_back("voice disabled"); });
        bar->onTextEditedAction().AddListener([this](const std::string& t) { events.push_back("edited " + t); });
    }
    std::vector<std::string> events;
};

// The pictures must be handed over before create, so calls 0 to 5 are setImage and call 6 is
// create.
TEST_F(ChatInputFieldTest, TheIconsGoFirstInOrderThenCreate) {
    ChatInputField* bar = Bar();
    ASSERT_TRUE(bar->Create(1000, std::nullopt, ChatInputFieldMode::TextAndVoice, true));
    EXPECT_EQ(Methods(), (std::vector<std::string>{"setImage", "setImage", "setImage", "setImage", "setImage",
                                                   "setImage", "create"}));
    // Runs parallel to the list of pictures below; a change of order has to be made in both.
    const std::vector<std::string> keys = {"send", "send-disable", "stamp", "voice", "voice-disable", "plus"};
    const std::vector<Bytes> pictures = {
        ChatInputFieldCreateParam::GetSendButtonIconBytes(), ChatInputFieldCreateParam::GetSendDisableButtonIconBytes(),
        ChatInputFieldCreateParam::GetStampIconBytes(),      ChatInputFieldCreateParam::GetVoiceIconBytes(),
        ChatInputFieldCreateParam::GetVoiceDisableIconBytes(), ChatInputFieldCreateParam::GetSendPlusIconBytes()};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& call = native->Calls()[i];
        EXPECT_EQ(StringArg(call), keys[i]);
        const auto& bytes = std::get<Bytes>(call.args.at(1));
        // A PNG file opens with an eight-byte signature, of which the first four bytes are
        // checked: 0x89 and the letters PNG.
        ASSERT_GT(bytes.size(), 8u) << keys[i];
        EXPECT_EQ(bytes[0], 0x89);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        EXPECT_EQ(bytes, pictures[i]) << keys[i];
    }
    // The receiver name comes first; at index 2 is the text limit, at 3 the mode as a number (1
    // here, 0 for TextOnly in the next test) and at 4 whether the plus menu is shown.
    const auto& create = native->Calls()[6];
    EXPECT_EQ(StringArg(create), bar->ReceiverName());
    EXPECT_EQ(std::get<float>(create.args[1]), 0.0f);
    EXPECT_EQ(std::get<std::int32_t>(create.args[2]), 1000);
    EXPECT_EQ(std::get<std::int32_t>(create.args[3]), 1);
    EXPECT_EQ(std::get<bool>(create.args[4]), true);
    EXPECT_EQ(bar->MaxTextCount(), 1000);
}

// The thumbnail adds one call after the six icons, so create moves from index 6 to 7. The plus
// menu is requested with true, but false is what goes out.
TEST_F(ChatInputFieldTest, AThumbnailIsSentUnchangedAndTurnsThePlusMenuOff) {
    ChatInputField* bar = Bar();
    // Includes zero and values from 0x80 up, which a detour through text or signed numbers could
    // change.
    const Bytes thumbnail = {0x00, 0x7F, 0x80, 0xFF, 0x01};
    ASSERT_TRUE(bar->Create(140, thumbnail, ChatInputFieldMode::TextOnly, true));
    ASSERT_EQ(native->Calls().size(), 8u);
    EXPECT_EQ(StringArg(native->Calls()[6]), "thumbnail");
    EXPECT_EQ(std::get<Bytes>(native->Calls()[6].args[1]), thumbnail);
    EXPECT_EQ(std::get<bool>(native->Calls()[7].args[4]), false);
    EXPECT_EQ(std::get<std::int32_t>(native->Calls()[7].args[3]), 0);
}

// The safe area is 2280 high on a screen of 2400, which leaves 120 outside it, top and bottom
// together; a third of that is 40. A safe area as high as the screen gives 0.
TEST_F(ChatInputFieldTest, TheBottomOffsetIsAThirdOfTheUnsafeHeight) {
    Engine::Screen::SetResolution(1080, 2400);
    Engine::Screen::SetSafeArea({0, 60, 1080, 2280});
    EXPECT_FLOAT_EQ(ChatInputField::SafeAreaBottomHeight(), 40.0f);
    Engine::Screen::SetSafeArea({0, 0, 1080, 2400});
    EXPECT_EQ(ChatInputField::SafeAreaBottomHeight(), 0.0f);
}

TEST_F(ChatInputFieldTest, EveryCreationGetsANewNameFromTheFirstOne) {
    ChatInputField* bar = Bar();
    // Both objects start with the same name, so the added identifier alone keeps them apart.
    ChatInputField* other = Bar();
    const std::regex form("Bar-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    bar->Create(10, std::nullopt, ChatInputFieldMode::TextOnly, false);
    const std::string first = bar->ReceiverName();
    bar->Dispose();
    bar->Create(10, std::nullopt, ChatInputFieldMode::TextOnly, false);
    other->Create(10, std::nullopt, ChatInputFieldMode::TextOnly, false);
    // The whole name has to match, with one identifier after "Bar". A second creation that built
    // on the current name instead of the first would carry two and fail here.
    for (const std::string& name : {first, bar->ReceiverName(), other->ReceiverName()})
        EXPECT_TRUE(std::regex_match(name, form)) << name;
    EXPECT_NE(first, bar->ReceiverName());
    EXPECT_NE(bar->ReceiverName(), other->ReceiverName());
    EXPECT_EQ(bar->gameObject()->name(), bar->ReceiverName());

    // A report still addressed to the old name reaches nothing.
    Listen(bar);
    // Lets pending reports of the creations through and discards them, so that anything recorded
    // afterwards can come from the late message alone.
    clock.Advance();
    events.clear();
    Engine::Testing::LogCapture capture;
    Engine::NativeMessages::Send(first, "OnSend", "late");
    clock.Advance();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), 1u);
}

TEST_F(ChatInputFieldTest, ReportsBecomeEventsAndSendLeavesTheText) {
    ChatInputField* bar = Bar();
    Listen(bar);
    bar->Create(1000, std::nullopt, ChatInputFieldMode::TextAndVoice, true);
    clock.Advance();
    EXPECT_EQ(events, (std::vector<std::string>{"created", "height 100"}));
    events.clear();

    // Setting the text from code raises no edit: the list below holds "edited hello!" from the
    // typing but no "edited hello".
    bar->SetText("hello");
    ASSERT_TRUE(native->Type(bar->ReceiverName(), "!"));
    native->Press(bar->ReceiverName(), "plus");
    native->Press(bar->ReceiverName(), "stamp");
    native->Press(bar->ReceiverName(), "right");
    // With text present the right button sends, as the press above shows, so the two voice reports
    // are sent directly.
    for (const char* report : {"OnVoiceSelected", "OnDisabledVoiceSelected"})
        Engine::NativeMessages::Send(bar->ReceiverName(), report, "");
    // A height that is not a number is dropped, and no event appears for it below.
    Engine::NativeMessages::Send(bar->ReceiverName(), "OnHeightChanged", "tall");
    clock.Advance();
    EXPECT_EQ(events, (std::vector<std::string>{"edited hello!", "plus", "stamp", "send hello!", "voice",
                                                "voice disabled"}));
    EXPECT_EQ(bar->Text(), "hello!");
}

TEST_F(ChatInputFieldTest, DisposeDropsTheInstanceAndEveryListener) {
    ChatInputField* bar = Bar();
    Listen(bar);
    bar->Create(10, std::nullopt, ChatInputFieldMode::TextOnly, false);
    clock.Advance();
    // Taken before Dispose so that a late message can still be addressed to the old instance.
    const std::string receiver = bar->ReceiverName();
    bar->Dispose();
    EXPECT_EQ(native->Calls().back().method, "dispose");
    events.clear();
    native->ClearCalls();
    bar->SetText("x");
    bar->Show();
    EXPECT_TRUE(native->Calls().empty());
    Engine::NativeMessages::Send(receiver, "OnSend", "x");
    clock.Advance();
    EXPECT_TRUE(events.empty());

    // Created again: a new instance under a new name; the listeners must be bound anew.
    ASSERT_TRUE(bar->Create(10, std::nullopt, ChatInputFieldMode::TextOnly, false));
    EXPECT_EQ(native->Calls().back().instance, 2);
    clock.Advance();
    // Nothing is recorded because Listen has not been called since Dispose.
    EXPECT_TRUE(events.empty());
}

TEST_F(ChatInputFieldTest, WhenTheInstanceCannotBeMadeCreationFailsAndLaterCallsDoNothing) {
    // Without a registration the native object cannot be made. The Android class is then used
    // directly, since a bar in this state would turn to its fallback.
    registrations.clear();
    ChatInputField* bar = Bar();
    AndroidChatInputField android;
    ChatInputFieldCreateParam param;
    param.gameObject = bar->gameObject();
    param.receiverName = "Bar-x";
    Engine::Testing::LogCapture capture;
    EXPECT_FALSE(android.Create(param));
    EXPECT_FALSE(android.HasInstance());
    EXPECT_EQ(capture.Count(Engine::LogType::Error), 1u);
    android.SetText("x");
    android.Show();
    android.Dispose();
    EXPECT_TRUE(native->Calls().empty());
}

}  // namespace
}  // namespace Brivel::Input::TestNativeEditText
