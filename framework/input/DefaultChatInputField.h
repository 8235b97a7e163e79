#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/MessageReceiver.h"
#include "framework/input/ChatInputField.h"

namespace Brivel::Input {

class DefaultChatInputFieldComponent;

// The bar drawn with the UI system's own input, for builds without the native class: an instance
// of the template "DefaultChatInputField" under the caller's object. It delivers the native side's
// reports to the handlers the bar registered under the eight report names; its height is that of
// the instance's rectangle (0 while hidden or disposed), and it never reports a keyboard.
class DefaultChatInputField final : public IChatInputField {
public:
    DefaultChatInputField();
    ~DefaultChatInputField() override;

    bool Create(const ChatInputFieldCreateParam& param) override;
    void SetText(const std::string& text) override;
    void Focus() override {}
    void UnFocus() override {}
    void Show() override;
    void Hide() override;
    void Dispose() override;

    // The live instance's parts, or null.
    DefaultChatInputFieldComponent* Component() const;

private:
    using Handlers = std::vector<Engine::MessageReceiver::MessageHandler>;
    static void Report(const Handlers& handlers, const std::string& payload);
    void ReportHeight(bool shown);

    Engine::ObjectRef<DefaultChatInputFieldComponent> component_;
    Handlers onCreated_;
    Handlers onPlusSelected_;
    Handlers onStampSelected_;
    Handlers onSend_;
    Handlers onVoiceSelected_;
    Handlers onDisabledVoiceSelected_;
    Handlers onHeightChanged_;
    Handlers onTextEdited_;
};

}  // namespace Brivel::Input
