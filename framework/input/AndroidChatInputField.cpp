/*
 * Drives the chat bar by calling methods of a Java object by name. Create makes that object on
 * first use and hands over the pictures before the bar itself is built. The remaining operations
 * go through Send, which needs the object to exist. Dispose ends the cycle, after which Create can
 * start again with a new object.
 */
#include "framework/input/AndroidChatInputField.h"

#include <exception>

#include "engine/platform/AndroidJavaObject.h"
#include "framework/core/R7Debug.h"

namespace Brivel::Input {

AndroidChatInputField::AndroidChatInputField() = default;

AndroidChatInputField::~AndroidChatInputField() = default;

template <class... Args>
void AndroidChatInputField::Send(const char* method, Args&&... args) {
    if (!instance_) return;
    try {
        instance_->Call(method, std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        R7Debug::LogError(std::string("AndroidChatInputField: ") + error.what());
    }
}

bool AndroidChatInputField::Create(const ChatInputFieldCreateParam& param) {
    try {
        // An object left from an earlier Create is reused, even if that call failed, and gets all
        // icons again.
        if (!instance_)
            instance_ = std::make_unique<Engine::Platform::AndroidJavaObject>(ChatInputField::AndroidClassName);
        // An exception from any of these calls skips the rest, "create" included, and ends in the
        // handler that returns false.
        instance_->Call("setImage", std::string("send"), ChatInputFieldCreateParam::GetSendButtonIconBytes());
        instance_->Call("setImage", std::string("send-disable"), ChatInputFieldCreateParam::GetSendDisableButtonIconBytes());
        instance_->Call("setImage", std::string("stamp"), ChatInputFieldCreateParam::GetStampIconBytes());
        instance_->Call("setImage", std::string("voice"), ChatInputFieldCreateParam::GetVoiceIconBytes());
        instance_->Call("setImage", std::string("voice-disable"), ChatInputFieldCreateParam::GetVoiceDisableIconBytes());
        instance_->Call("setImage", std::string("plus"), ChatInputFieldCreateParam::GetSendPlusIconBytes());
        bool showPlusMenu = param.showPlusMenu;
        if (param.thumbnailImage) {
            instance_->Call("setImage", std::string("thumbnail"), *param.thumbnailImage);
            // The thumbnail takes the plus menu's place.
            showPlusMenu = false;
        }
        // False can thus mean either the Java side's own answer or a logged exception.
        return instance_->Call<bool>("create", param.receiverName, param.safeAreaBottomHeight, param.maxTextCount,
                                     static_cast<std::int32_t>(param.mode), showPlusMenu);
    } catch (const std::exception& error) {
        R7Debug::LogError(std::string("AndroidChatInputField: ") + error.what());
        return false;
    }
}

void AndroidChatInputField::SetText(const std::string& text) { Send("setText", text); }
void AndroidChatInputField::Focus() { Send("focus"); }
void AndroidChatInputField::UnFocus() { Send("unFocus"); }
void AndroidChatInputField::Show() { Send("show"); }
void AndroidChatInputField::Hide() { Send("hide"); }

void AndroidChatInputField::Dispose() {
    // Send catches standard exceptions, so the object is released even when "dispose" fails; a
    // second Dispose does nothing.
    Send("dispose");
    instance_.reset();
}

}  // namespace Brivel::Input
