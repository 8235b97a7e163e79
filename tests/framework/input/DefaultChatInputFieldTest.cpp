/*
 * Checks the bar when it runs on the UI system's own input field and buttons instead of a native
 * view. The fixture builds a canvas with one bar, records the bar's events as texts, and reaches
 * through the bar to the component whose buttons, icons and input the tests operate. Clicks report
 * at once, while text typed on the keyboard arrives with a clock step. Dispose drops both the
 * component and the listeners, so a test that creates the bar again calls Listen again and fetches
 * the component anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/ChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"

namespace Brivel::Input::TestDefaultChatInputField {
namespace {

using Status = DefaultChatInputFieldComponent::RightButtonStatus;
using Bytes = std::vector<std::uint8_t>;

// Calls the button's handler directly, so the listeners have already run when this returns and no
// clock step is needed.
void Click(Engine::Button* button) {
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// Without the native class registered: the bar falls back to the UI system's own input.
class DefaultChatInputFieldTest : public ::testing::Test {
protected:
    // The listeners are attached here, before any Create, because this implementation reports its
    // height and its creation from within Create itself.
    DefaultChatInputFieldTest() {
        Engine::Screen::SetResolution(750, 1334);
        auto* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        auto* go = Engine::GameObject::CreateUI("Bar", canvasObject->transform());
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetSizeDelta({750, 100});
        bar = go->AddComponent<ChatInputField>();
        Listen();
    }
    void Listen() {
        bar->onCreated().AddListener([this] { events.push_back("created"); });
        bar->onSendAction().AddListener([this](const std::string& t) { events.push_back("send " + t); });
        bar->onHeightChangedAction().AddListener([this](int h) { events.push_back("height " + std::to_string(h)); });
        bar->onPlusAction().AddListener([this] { events.push_back("plus"); });
        bar->onStampAction().AddListener([this] { events.push_back("stamp"); });
        bar->onVoiceAction().AddListener([this] { events.push_back("voice"); });
        bar->onVoiceDisabledAction().AddListener([this] { events.push_back("voice disabled"); });
        bar->onTextEditedAction().AddListener([this](const std::string& t) { events.push_back("edited " + t); });
    }
    // The cast to a reference throws if the bar runs on another implementation, so a wrong setup
    // shows up at once instead of as a null pointer.
    DefaultChatInputField& fallback() { return dynamic_cast<DefaultChatInputField&>(bar->Implementation()); }
    // Null after Dispose, and a different object after each Create, so the result must not be kept
    // across them unless the old instance is what is wanted.
    DefaultChatInputFieldComponent* parts() { return fallback().Component(); }
    // Empties the list as it hands it over, so each check sees just the events since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    static Bytes Png(int width, int height) {
        return Engine::Texture2D::Create(width, height)->EncodeToPNG();
    }

    std::vector<std::string> events;
    Engine::TestClock clock;
    ChatInputField* bar = nullptr;
};

TEST_F(DefaultChatInputFieldTest, CreationPlacesTheTemplateAndReportsItsHeightThenCreated) {
    ASSERT_TRUE(bar->Create(1000, std::nullopt, ChatInputFieldMode::TextAndVoice, false));
    ASSERT_NE(parts(), nullptr);
    EXPECT_EQ(parts()->transform()->parent(), bar->transform());
    // The height comes first and then the creation, the other way round from the native bar.
    EXPECT_EQ(Take(), (std::vector<std::string>{"height 100", "created"}));
    EXPECT_FALSE(parts()->plusButton->gameObject()->activeSelf());
    // The picture's parent object is what gets switched on and off, not the image itself.
    EXPECT_FALSE(parts()->thumbnailImage->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(parts()->CharacterLimit(), 1000);
    // Every icon of the right button exists.
    for (const auto& icon : {parts()->voiceIcon, parts()->voiceDisabledIcon, parts()->sendIcon, parts()->sendDisabledIcon})
        EXPECT_NE(icon, nullptr);

    EXPECT_FALSE(bar->Create(1000, std::nullopt, ChatInputFieldMode::TextAndVoice, false)) << "already created";
}

TEST_F(DefaultChatInputFieldTest, TheRightButtonFollowsTheModeAndTheText) {
    struct Case {
        ChatInputFieldMode mode;
        Status empty;
        // A pointer to a member, because every pass creates a new component and the icon has to be
        // read from that one.
        std::shared_ptr<Engine::Sprite> DefaultChatInputFieldComponent::*icon;
        std::vector<std::string> pressedWhileEmpty;
    };
    const Case cases[] = {
        {ChatInputFieldMode::TextOnly, Status::SendDisabled, &DefaultChatInputFieldComponent::sendDisabledIcon, {}},
        {ChatInputFieldMode::TextAndVoice, Status::Voice, &DefaultChatInputFieldComponent::voiceIcon, {"voice"}},
        {ChatInputFieldMode::TextAndVoiceDisabled, Status::VoiceDisabled,
         &DefaultChatInputFieldComponent::voiceDisabledIcon, {"voice disabled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Engine::Enums::NameOf(c.mode).value_or("?")));
        // Also runs in the first pass, before anything was created. The fixture's listeners must
        // go then too, or each event would be recorded twice.
        bar->Dispose();
        Listen();
        ASSERT_TRUE(bar->Create(100, std::nullopt, c.mode, false));
        Take();
        EXPECT_EQ(parts()->Status(), c.empty);
        EXPECT_EQ(parts()->rightButtonImage->sprite(), parts()->*c.icon);
        // With no text the button acts by mode: nothing for TextOnly, otherwise the voice event or
        // the one for disabled voice.
        Click(parts()->rightButton);
        EXPECT_EQ(Take(), c.pressedWhileEmpty);

        bar->SetText("hi");
        EXPECT_EQ(parts()->Status(), Status::Send);
        EXPECT_EQ(parts()->rightButtonImage->sprite(), parts()->sendIcon);
        // Send hands the text on, then empties the input, which reports the edit.
        Take();
        Click(parts()->rightButton);
        EXPECT_EQ(Take(), (std::vector<std::string>{"send hi", "edited "}));
        EXPECT_EQ(parts()->input->text(), "");
        EXPECT_EQ(bar->Text(), "");
        // With the input empty again the button falls back to the state it had before the text was
        // set.
        EXPECT_EQ(parts()->Status(), c.empty);
    }
}

TEST_F(DefaultChatInputFieldTest, TypingPlusAndStampReportAsTheNativeBarWould) {
    ASSERT_TRUE(bar->Create(100, std::nullopt, ChatInputFieldMode::TextAndVoice, true));
    clock.Advance();
    Take();
    // The typed text goes to the on-screen keyboard, so the field is activated first and given a
    // step. The step after typing brings the text in, as one edit for "yo" and not one for each
    // letter.
    parts()->input->ActivateInputField();
    clock.Advance();
    Engine::TouchScreenKeyboard::Type("yo");
    clock.Advance();
    EXPECT_EQ(Take(), (std::vector<std::string>{"edited yo"}));
    EXPECT_EQ(bar->Text(), "yo");
    EXPECT_EQ(parts()->Status(), Status::Send);

    Click(parts()->plusButton);
    Click(parts()->stampButton);
    EXPECT_EQ(Take(), (std::vector<std::string>{"plus", "stamp"}));
}

TEST_F(DefaultChatInputFieldTest, AThumbnailShowsBesideThePlusMenuAndIsReleasedWithTheInstance) {
    ASSERT_TRUE(bar->Create(100, Png(6, 4), ChatInputFieldMode::TextOnly, true));
    Engine::Image* thumbnail = parts()->thumbnailImage;
    EXPECT_TRUE(thumbnail->transform()->parent()->gameObject()->activeSelf());
    ASSERT_NE(thumbnail->sprite(), nullptr);
    // The pivot is in pixels: the middle of a picture 6 wide and 4 high is (3, 2).
    EXPECT_EQ(thumbnail->sprite()->pivot(), Engine::Vector2(3, 2));
    EXPECT_TRUE(parts()->plusButton->gameObject()->activeSelf()) << "the fallback keeps the plus menu";
    // A weak pointer does not keep the sprite alive, so it shows whether the last owner let go.
    // The clock step after Dispose is needed because the old instance lasts until the end of the
    // frame.
    const std::weak_ptr<Engine::Sprite> picture = thumbnail->sprite();

    bar->Dispose();
    clock.Advance();
    EXPECT_TRUE(picture.expired());

    // Bytes that are no picture leave the thumbnail hidden; the bar is still made.
    Listen();
    ASSERT_TRUE(bar->Create(100, Bytes{1, 2, 3, 4}, ChatInputFieldMode::TextOnly, false));
    EXPECT_FALSE(parts()->thumbnailImage->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(parts()->thumbnailImage->sprite(), nullptr);
}

TEST_F(DefaultChatInputFieldTest, HideShowAndDisposeReportTheHeightAndDisposeEndsEveryReport) {
    ASSERT_TRUE(bar->Create(100, std::nullopt, ChatInputFieldMode::TextAndVoice, true));
    Take();
    Engine::GameObject* instance = parts()->gameObject();
    bar->Hide();
    EXPECT_FALSE(instance->activeSelf());
    bar->Show();
    EXPECT_TRUE(instance->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"height 0", "height 100"}));

    // Fetched before Dispose, since parts() gives null afterwards. It may be used until the clock
    // advances, which ends the frame.
    DefaultChatInputFieldComponent* stale = parts();
    bar->Dispose();
    EXPECT_EQ(Take(), (std::vector<std::string>{"height 0"}));
    EXPECT_EQ(parts(), nullptr);
    // The old instance lives to the end of the frame, but its buttons and input reach no one; the
    // bar's calls do nothing until it is created again.
    Listen();
    Click(stale->plusButton);
    stale->input->SetText("late");
    bar->SetText("nothing");
    bar->Show();
    clock.Advance();
    EXPECT_TRUE(Take().empty());
    // The bar keeps a text set while it has no instance, although nothing was shown or reported.
    EXPECT_EQ(bar->Text(), "nothing");
}

TEST_F(DefaultChatInputFieldTest, AListenerMayDisposeOrDestroyTheBarWhileItIsRaised) {
    ASSERT_TRUE(bar->Create(100, std::nullopt, ChatInputFieldMode::TextOnly, false));
    // Added after the recording listener. Disposing in the middle of a send cuts the rest short:
    // "height 0" follows, but not the "edited " that normally comes when the input is emptied.
    bar->onSendAction().AddListener([this](const std::string&) { bar->Dispose(); });
    bar->SetText("bye");
    // Fetched before the click, because the component is gone from the bar once the listener has
    // run.
    Engine::Button* right = parts()->rightButton;
    Take();
    Click(right);
    EXPECT_EQ(Take(), (std::vector<std::string>{"send bye", "height 0"}));
    EXPECT_EQ(parts(), nullptr);

    Listen();
    ASSERT_TRUE(bar->Create(100, std::nullopt, ChatInputFieldMode::TextAndVoice, false));
    bar->onVoiceAction().AddListener([this] { Engine::Object::Destroy(bar->gameObject()); });
    // Turns false once the bar is destroyed, where a plain pointer would dangle. The destruction
    // takes effect with the clock step after the click.
    const Engine::ObjectRef<ChatInputField> held(bar);
    Take();
    Click(parts()->rightButton);
    clock.Advance();
    EXPECT_FALSE(held);
    // Unlike Dispose, destroying the object adds no "height 0".
    EXPECT_EQ(Take(), (std::vector<std::string>{"voice"})) << "a bar being destroyed reports nothing";
}

}  // namespace
// The limit counts code points as the server does: an emoji outside the BMP is one, not two; a
// cut never splits a text element.
TEST_F(DefaultChatInputFieldTest, TheLimitCountsCodePointsAndKeepsWhatWasThere) {
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* expected;
    };
    // The limit is 5. After "ab" three of the four emoji fit, as 2 + 3 = 5. After "abcd" one place
    // is left, but the flag consists of two code points, so it is left out entirely instead of
    // being halved.
    const Case cases[] = {
        {"emoji up to the limit", "", "😀😀😀😀😀", "😀😀😀😀😀"},
        {"emoji past the limit", "ab", "😀😀😀😀", "ab😀😀😀"},
        {"kana past the limit", "", "あいうえおか", "あいうえお"},
        {"a flag is not split", "abcd", "🇯🇵", "abcd"},
        {"nothing typed fits", "😀😀😀😀😀", "x", "😀😀😀😀😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bar->Create(5, std::nullopt, ChatInputFieldMode::TextOnly, false));
        bar->SetText(c.before);
        parts()->input->ActivateInputField();
        clock.Advance();
        Take();
        Engine::TouchScreenKeyboard::Type(c.typed);
        clock.Advance();
        EXPECT_EQ(parts()->input->text(), c.expected);
        EXPECT_EQ(bar->Text(), c.expected);
        // Any edit reported must already carry the final text. The loop also passes without
        // events, as when the field is full and the typed letter changes nothing.
        for (const std::string& event : Take()) EXPECT_EQ(event, std::string("edited ") + c.expected) << "over the limit is never reported";
        parts()->input->DeactivateInputField();
        bar->Dispose();
        // Lets the old instance go before the next pass creates a bar with the same object; the
        // listeners dropped by Dispose are then attached again.
        clock.Advance();
        Listen();
    }
}

TEST_F(DefaultChatInputFieldTest, ATextSetFromOutsideIsCutToTheLimitInCodePoints) {
    ASSERT_TRUE(bar->Create(3, std::nullopt, ChatInputFieldMode::TextOnly, false));
    Take();
    // Four emoji against a limit of 3: the text is cut before it is reported, so there is one edit
    // and it holds three.
    bar->SetText("👍👍👍👍");
    EXPECT_EQ(parts()->input->text(), "👍👍👍");
    EXPECT_EQ(Take(), (std::vector<std::string>{"edited 👍👍👍"}));
    EXPECT_EQ(bar->Text(), "👍👍👍");
    // The text has four code points in two pairs of letter and mark. Cutting at 3 would part the
    // second letter from its mark, so just the first pair, two code points, remains.
    EXPECT_EQ(DefaultChatInputFieldComponent::CutToCodePoints("e\u0301e\u0301", 3), "e\u0301") << "a base with its mark stays whole";
}

}  // namespace Brivel::Input::TestDefaultChatInputField
