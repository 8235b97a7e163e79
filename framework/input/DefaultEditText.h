#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/MessageReceiver.h"
#include "framework/input/IEditText.h"

namespace Engine {
class GameObject;
}

namespace Brivel::Input {

class DefaultEditTextComponent;

// The field drawn with the UI system's own input, for builds without the native class: an instance
// of the template "DefaultNativeEditText" under the component's object. It delivers the native
// side's reports to the handlers the component registered ("OnCreated", "OnTextEdited",
// "OnKeyboardClosed", "OnKeyboardOpen") and never reports a keyboard height. Typing goes through
// the on-screen keyboard where there is one and the hardware keys elsewhere.
class DefaultEditText final : public IEditText {
public:
    DefaultEditText();
    ~DefaultEditText() override;

    bool Create(const EditTextCreateParam& param) override;
    void UpdateRect(const Engine::Rect&) override {}
    void SetText(const std::string& text) override;
    void SetFontColor(Engine::Color color) override;
    void SetBackGroundColor(Engine::Color color) override;
    void SetFontSize(std::int32_t) override { ApplySettings(); }
    void SetVerticalAlign(NativeEditText::VAlign) override { ApplySettings(); }
    void SetHorizontalAlign(NativeEditText::HAlign) override { ApplySettings(); }
    void SetCharacterLimit(std::int32_t) override { ApplySettings(); }
    void Focus() override {}
    void UnFocus() override {}
    void Show() override;
    void Hide() override;
    void Dispose() override;

    // The live instance's parts, or null.
    DefaultEditTextComponent* Component() const;

    // The marker text for the input's text (the placeholder's when it is empty) in the background
    // colour; empty when the colour is transparent black.
    static std::string MarkerText(const std::string& text, const std::string& placeHolder, Engine::Color background);

private:
    void ApplySettings();
    void RefreshMarker();
    void Report(const std::vector<Engine::MessageReceiver::MessageHandler>& handlers, const std::string& text);

    std::optional<EditTextCreateParam> param_;
    Engine::ObjectRef<DefaultEditTextComponent> component_;
    std::vector<Engine::MessageReceiver::MessageHandler> onCreated_;
    std::vector<Engine::MessageReceiver::MessageHandler> onTextEdited_;
    std::vector<Engine::MessageReceiver::MessageHandler> onKeyboardClosed_;
    std::vector<Engine::MessageReceiver::MessageHandler> onKeyboardOpen_;
};

}  // namespace Brivel::Input
