#pragma once

#include <memory>

#include "framework/input/ChatInputField.h"

namespace Engine::Platform {
class AndroidJavaObject;
}

namespace Brivel::Input {

// The bar as an instance of the platform class ChatInputField::AndroidClassName. Every call is
// skipped while there is no instance; a failing call is logged and changes nothing else.
class AndroidChatInputField final : public IChatInputField {
public:
    AndroidChatInputField();
    ~AndroidChatInputField() override;

    // The six icons ("send", "send-disable", "stamp", "voice", "voice-disable", "plus"), then the
    // thumbnail when there is one (which turns the plus menu off), then "create".
    bool Create(const ChatInputFieldCreateParam& param) override;
    void SetText(const std::string& text) override;
    void Focus() override;
    void UnFocus() override;
    void Show() override;
    void Hide() override;
    void Dispose() override;

    bool HasInstance() const { return instance_ != nullptr; }

private:
    template <class... Args>
    void Send(const char* method, Args&&... args);

    std::unique_ptr<Engine::Platform::AndroidJavaObject> instance_;
};

}  // namespace Brivel::Input
