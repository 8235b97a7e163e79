/*
 * Checks InputField as it is edited through the on-screen keyboard, and the rules that its content
 * type puts on the text. A tap or a direct activation focuses the field and opens the keyboard;
 * the static TouchScreenKeyboard calls then act as the user, and the field picks up the result on
 * the next clock advance. FieldScene supplies the field with its label and placeholder and logs
 * both callbacks, so tests can compare the exact sequence of changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace EventTest;

namespace {

// A field over (100, 600)-(400, 660) with a text and a placeholder.
struct FieldScene : EventScene {
    FieldScene() {
        Image* background = MakeImage("field", root(), {100, 600, 300, 60});
        field = background->gameObject()->AddComponent<InputField>();
        label = GameObject::CreateUI("Text", background->transform())->AddComponent<Text>();
        hint = GameObject::CreateUI("Placeholder", background->transform())->AddComponent<Text>();
        hint->SetText("name");
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        // Both logs are filled from here on, so text set with SetText is recorded too, while
        // SetTextWithoutNotify leaves no entry.
        field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

// Inside the field's rectangle, so a tap here focuses it.
const Vector2 OnField{200, 630};

}  // namespace

TEST(InputFieldTest, TypingOnTheKeyboardFillsTheFieldAndDoneEndsTheEditing) {
    TestClock clock;
    FieldScene scene;
    // Set before the tap, because the keyboard takes its type, text and placeholder from the field
    // when it opens.
    scene.field->SetKeyboardType(TouchScreenKeyboardType::NumberPad);
    scene.field->SetTextWithoutNotify("12");
    InputSimulator input(clock);
    input.Tap(OnField);
    auto keyboard = TouchScreenKeyboard::current();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(scene.field->isFocused());
    EXPECT_EQ(keyboard->text(), "12");
    EXPECT_EQ(keyboard->type(), TouchScreenKeyboardType::NumberPad);
    EXPECT_EQ(keyboard->textPlaceholder(), "name");

    TouchScreenKeyboard::Type("3");
    // A frame after each character makes the field report "123" and "1234" as separate changes.
    clock.Advance();
    TouchScreenKeyboard::Type("4");
    clock.Advance();
    EXPECT_EQ(scene.changes, (std::vector<std::string>{"123", "1234"}));
    EXPECT_EQ(scene.label->text(), "1234");
    EXPECT_TRUE(scene.ends.empty());

    TouchScreenKeyboard::Done();
    clock.Advance();
    EXPECT_FALSE(scene.field->isFocused());
    EXPECT_EQ(scene.ends, std::vector<std::string>{"1234"});
    // A further frame must not report the end a second time.
    clock.Advance();
    EXPECT_EQ(scene.ends.size(), 1u);
}

TEST(InputFieldTest, CancellingPutsBackTheTextFromBefore) {
    TestClock clock;
    FieldScene scene;
    scene.field->SetText("old");
    InputSimulator input(clock);
    input.Tap(OnField);
    TouchScreenKeyboard::Type("er");
    clock.Advance();
    TouchScreenKeyboard::Cancel();
    clock.Advance();
    // The first "old" comes from SetText. Cancelling counts as a change back, so it is reported as
    // well, and the end callback gets the restored text.
    EXPECT_EQ(scene.changes, (std::vector<std::string>{"old", "older", "old"}));
    EXPECT_EQ(scene.ends, std::vector<std::string>{"old"});
    EXPECT_EQ(scene.field->text(), "old");
}

TEST(InputFieldTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    TestClock clock;
    FieldScene scene;
    clock.Advance();
    EXPECT_TRUE(scene.hint->enabled());
    // The placeholder follows the text at once, without a frame in between, even when the change
    // callback is skipped.
    scene.field->SetTextWithoutNotify("x");
    EXPECT_FALSE(scene.hint->enabled());
    EXPECT_TRUE(scene.changes.empty());
    scene.field->SetText("");
    EXPECT_TRUE(scene.hint->enabled());
    EXPECT_EQ(scene.changes, std::vector<std::string>{""});
}

TEST(InputFieldTest, TheContentTypeSetsTheKeyboardAndTheCharacterRule) {
    // Text put in, the part the field keeps, and what the label displays. The last two differ for
    // the masked types.
    struct Case {
        InputField::ContentType type;
        TouchScreenKeyboardType keyboard;
        const char* input;
        const char* kept;
        const char* shown;
    };
    using C = InputField::ContentType;
    using K = TouchScreenKeyboardType;
    // A minus counts only at the front: "-12-3.4x" becomes "-1234". In "x-1.5.2-" the x is dropped
    // first, so the minus is still leading, and the second point goes, leaving "-1.52". Masking
    // gives one star per character, not per byte: the password has eight characters, though its
    // two umlauts take two bytes each.
    const Case cases[] = {
        {C::Standard, K::Default, "a-1.5 b", "a-1.5 b", "a-1.5 b"},
        {C::IntegerNumber, K::NumberPad, "-12-3.4x", "-1234", "-1234"},
        {C::DecimalNumber, K::NumbersAndPunctuation, "x-1.5.2-", "-1.52", "-1.52"},
        {C::Alphanumeric, K::ASCIICapable, "ab c-1é", "abc1", "abc1"},
        {C::Pin, K::NumberPad, "12a34", "1234", "****"},
        {C::Password, K::Default, "pässwörd", "pässwörd", "********"},
        {C::EmailAddress, K::EmailAddress, "a@b.c", "a@b.c", "a@b.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TestClock clock;
        FieldScene scene;
        scene.field->SetContentType(c.type);
        EXPECT_EQ(scene.field->keyboardType(), c.keyboard);
        scene.field->SetText(c.input);
        EXPECT_EQ(scene.field->text(), c.kept);
        EXPECT_EQ(scene.label->text(), c.shown);
    }
}

TEST(InputFieldTest, SettingTheKeyboardTypeMakesTheContentCustom) {
    TestClock clock;
    FieldScene scene;
    scene.field->SetContentType(InputField::ContentType::IntegerNumber);
    // Choosing a keyboard directly replaces the content type and drops its character rule. Under
    // the integer rule, "a.b/c" would have lost every character.
    scene.field->SetKeyboardType(TouchScreenKeyboardType::URL);
    EXPECT_EQ(scene.field->contentType(), InputField::ContentType::Custom);
    scene.field->SetText("a.b/c");
    EXPECT_EQ(scene.field->text(), "a.b/c");
}

TEST(InputFieldTest, TheKeyboardsTextPassesTheRuleToo) {
    TestClock clock;
    FieldScene scene;
    scene.field->SetContentType(InputField::ContentType::IntegerNumber);
    InputSimulator input(clock);
    input.Tap(OnField);
    TouchScreenKeyboard::Type("4x2");
    clock.Advance();
    EXPECT_EQ(scene.field->text(), "42");
    // The filtered text is written back to the keyboard, so the two do not drift apart after the x
    // is refused.
    EXPECT_EQ(TouchScreenKeyboard::current()->text(), "42");
}

TEST(InputFieldTest, SwitchingOffEndsTheEditingAndShutdownEndsItQuietly) {
    std::vector<std::string> ends;
    {
        TestClock clock;
        FieldScene scene;
        // Added beside the scene's own listener and writing to a vector outside the inner block,
        // so it can still be read after the scene is gone.
        scene.field->onEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
        scene.field->SetText("a");
        scene.field->ActivateInputField();
        // Deactivating the object ends the editing immediately: focus, keyboard and callback are
        // checked without advancing the clock.
        scene.field->gameObject()->SetActive(false);
        EXPECT_FALSE(scene.field->isFocused());
        EXPECT_FALSE(TouchScreenKeyboard::visible());
        EXPECT_EQ(ends, std::vector<std::string>{"a"});
        scene.field->gameObject()->SetActive(true);
        // Focused again so that the block ends in the middle of an edit.
        scene.field->ActivateInputField();
        // The scene's own log goes before the engine shuts down; this one outlives it.
    }
    // Still the single entry from the deactivation, so tearing down a focused field adds no end
    // callback.
    EXPECT_EQ(ends, std::vector<std::string>{"a"});
}
