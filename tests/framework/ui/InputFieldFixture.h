#pragma once

// The scene of the input field tests: the test clock, a 750 x 1334 screen with an overlay canvas at
// scale 1 (canvas units are screen pixels), an event system with its input module, the fixed-
// advance measurer (at font size 20 a character is 10 pixels wide and a line 20 high), the native
// text service on the recording plug-in, and a field whose label fills it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Event.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/NativeInputField.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace InputFieldTest {

using Field = Brivel::UI::NativeInputField;

// The field with its inner steps reachable.
class TestField : public Field {
public:
    using Field::caretPositionInternal;
    using Field::caretSelectPositionInternal;
    using Field::FindNextWordBegin;
    using Field::FindPrevWordBegin;
    using Field::GetCharacterIndexFromPosition;
    using Field::inputTextCache;
    using Field::KeyPressed;
    using Field::LineDownCharacterPosition;
    using Field::LineUpCharacterPosition;
    using Field::MoveDown;
    using Field::MoveLeft;
    using Field::MoveRight;
    using Field::MoveUp;
    using Field::SelectAll;
    using Field::SetDrawRangeToContainCaretPosition;
    using Field::UpdateScrollPosition;
};

// Everything the field told its listeners, as the inputfield tool prints it.
struct FieldLog {
    std::vector<std::string> lines;
    void Attach(Field& field) {
        field.onChangedCharacter().AddListener([this](const Field::ChangedCharacter& c) {
            lines.push_back("changed " + std::to_string(c.current) + " " + std::to_string(c.min) + " " +
                            std::to_string(c.limit));
        });
        field.onValueChanged().AddListener([this](const std::string& t) { lines.push_back("value " + t); });
        field.onSubmit().AddListener([this](const std::string& t) { lines.push_back("submit " + t); });
        field.onEndEdit().AddListener([this](const std::string& t) { lines.push_back("end " + t); });
        field.onSelected().AddListener([this](bool s) { lines.push_back(s ? "selected" : "deselected"); });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

inline Engine::Event Key(Engine::KeyCode key, Engine::EventModifiers modifiers = Engine::EventModifiers::None,
                         char16_t character = 0) {
    Engine::Event e;
    e.type = Engine::EventType::KeyDown;
    e.keyCode = key;
    e.character = character;
    e.modifiers = modifiers;
    return e;
}

inline Engine::Event Typed(char16_t character) {
    return Key(Engine::KeyCode::None, Engine::EventModifiers::None, character);
}

class FieldFixture : public ::testing::Test {
protected:
    static constexpr int FontSize = 20;

    FieldFixture() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::ITextMeasurer::SetCurrent(measurer);
        Brivel::UI::NativeTextService::Init({750, 1334});
        Engine::GameObject* systemObject = Engine::GameObject::Create("EventSystem");
        eventSystem = systemObject->AddComponent<Engine::EventSystem>();
        systemObject->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
    }

    ~FieldFixture() override {
        // The fields go while the fixture's measurer and log still serve them.
        if (canvas) Engine::Object::DestroyImmediate(canvas->gameObject());
        if (eventSystem) Engine::Object::DestroyImmediate(eventSystem->gameObject());
        Brivel::UI::NativeTextService::Dispose();
        Engine::ITextMeasurer::SetCurrent(nullptr);
    }

    // A field of `size` centred on the screen, its label filling it; set up before it wakes.
    TestField* MakeField(Field::LineType lineType = Field::LineType::SingleLine, Engine::Vector2 size = {200, 20}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Field", canvas->transform());
        go->SetActive(false);
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta(size);
        go->AddComponent<Engine::Image>();
        Engine::GameObject* labelObject = Engine::GameObject::CreateUI("Text", go->transform());
        auto* labelRect = static_cast<Engine::RectTransform*>(labelObject->transform());
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({0, 0});
        label = labelObject->AddComponent<Brivel::UI::NativeText>();
        label->SetFontSize(FontSize);
        // As a field's template sets it; a label without a style of its own is centred.
        label->SetAlignment(Engine::TextAnchor::UpperLeft);
        auto* field = go->AddComponent<TestField>();
        field->SetTextComponent(label);
        field->SetLineType(lineType);
        go->SetActive(true);
        log.Attach(*field);
        return field;
    }

    // The platform of the desktop: no on-screen keyboard, the keys edit.
    static void HardwareKeys() { Engine::TouchScreenKeyboard::SetSupported(false); }
    // A phone's keyboard that does not edit in place.
    static void PhoneKeyboard() {
        Engine::TouchScreenKeyboard::SetSupported(true);
        Engine::TouchScreenKeyboard::SetInPlaceEditingAllowed(false);
    }

    // Selects the field and runs the frame whose late step starts the edit.
    void Focus(Field& field) {
        field.Select();
        clock.Advance();
        ASSERT_TRUE(field.isFocused());
        log.Take();
    }

    void Press(Engine::KeyCode key, Engine::EventModifiers modifiers = Engine::EventModifiers::None) {
        Engine::Event::QueueKeyDown(key, Engine::Event::KeyCharacter(key), modifiers);
        clock.Advance();
    }

    void Type(std::u16string_view units) {
        for (char16_t unit : units) Engine::Event::QueueCharacter(unit);
        clock.Advance();
    }

    FieldLog log;
    Engine::TestClock clock;
    std::shared_ptr<Engine::FixedAdvanceTextMeasurer> measurer = std::make_shared<Engine::FixedAdvanceTextMeasurer>();
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> plugin =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Engine::EventSystem* eventSystem = nullptr;
    Engine::Canvas* canvas = nullptr;
    Brivel::UI::NativeText* label = nullptr;
};

}  // namespace InputFieldTest
