#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class GameObject;
}

namespace Brivel::Input {

enum class ChatInputFieldMode : std::int32_t { TextOnly = 0, TextAndVoice = 1, TextAndVoiceDisabled = 2 };
ENGINE_ENUM(ChatInputFieldMode, TextOnly, TextAndVoice, TextAndVoiceDisabled)

// What a bar implementation is created with.
struct ChatInputFieldCreateParam {
    Engine::GameObject* gameObject = nullptr;
    // The receiver name of this creation.
    std::string receiverName;
    float safeAreaBottomHeight = 0;
    std::int32_t maxTextCount = 0;
    ChatInputFieldMode mode = ChatInputFieldMode::TextOnly;
    std::optional<std::vector<std::uint8_t>> thumbnailImage;
    bool showPlusMenu = false;

    // The built-in icons "InputPlugin/icon_*", PNG-encoded anew at every call; empty when the
    // picture is missing or unreadable.
    static std::vector<std::uint8_t> GetSendButtonIconBytes();
    static std::vector<std::uint8_t> GetSendDisableButtonIconBytes();
    static std::vector<std::uint8_t> GetStampIconBytes();
    static std::vector<std::uint8_t> GetVoiceIconBytes();
    static std::vector<std::uint8_t> GetVoiceDisableIconBytes();
    static std::vector<std::uint8_t> GetSendPlusIconBytes();
};

// One platform's bar behind a ChatInputField.
class IChatInputField {
public:
    virtual ~IChatInputField() = default;
    virtual bool Create(const ChatInputFieldCreateParam& param) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Focus() = 0;
    virtual void UnFocus() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Dispose() = 0;
};

// The message bar of chat and comments, drawn by the platform: a text box with send, plus-menu,
// sticker and voice buttons and an optional thumbnail. Each creation addresses the native side's
// reports to a new receiver name, so reports for an earlier bar reach nothing.
class ChatInputField : public Engine::MonoBehaviour, public Engine::MessageReceiver {
public:
    static constexpr const char* AndroidClassName = "com.brivel.input.ChatInputField";

    // The native implementation when the bridge has the class, else the fallback.
    ChatInputField();
    ~ChatInputField() override;

    // Renames the object (its name before the first creation, "-" and a new GUID) and creates the
    // bar; the implementation's answer.
    bool Create(std::int32_t maxTextCount, std::optional<std::vector<std::uint8_t>> thumbnailImage,
                ChatInputFieldMode mode, bool showPlusMenu);
    const std::string& Text() const { return currentText_; }
    void SetText(std::string text);
    void Focus();
    void UnFocus();
    void Show();
    void Hide();
    // The implementation's Dispose, then every listener of the eight events is removed.
    void Dispose();

    std::int32_t MaxTextCount() const { return maxTextCount_; }
    const std::string& ReceiverName() const { return receiverName_; }
    IChatInputField& Implementation() { return *implementation_; }

    // |screen height - safe-area height| / 2 * 2/3, in single precision.
    static float SafeAreaBottomHeight();

    Engine::UIEvent<>& onCreated() { return onCreated_; }
    Engine::UIEvent<const std::string&>& onSendAction() { return onSendAction_; }
    Engine::UIEvent<std::int32_t>& onHeightChangedAction() { return onHeightChangedAction_; }
    Engine::UIEvent<>& onPlusAction() { return onPlusAction_; }
    Engine::UIEvent<>& onStampAction() { return onStampAction_; }
    Engine::UIEvent<>& onVoiceAction() { return onVoiceAction_; }
    Engine::UIEvent<>& onVoiceDisabledAction() { return onVoiceDisabledAction_; }
    Engine::UIEvent<const std::string&>& onTextEditedAction() { return onTextEditedAction_; }

protected:
    void OnDestroy() override;

private:
    void RemoveAllListeners();

    std::unique_ptr<IChatInputField> implementation_;
    std::optional<std::string> baseName_;
    std::string receiverName_;
    std::string currentText_;
    std::int32_t maxTextCount_ = 0;

    Engine::UIEvent<> onCreated_;
    Engine::UIEvent<const std::string&> onSendAction_;
    Engine::UIEvent<std::int32_t> onHeightChangedAction_;
    Engine::UIEvent<> onPlusAction_;
    Engine::UIEvent<> onStampAction_;
    Engine::UIEvent<> onVoiceAction_;
    Engine::UIEvent<> onVoiceDisabledAction_;
    Engine::UIEvent<const std::string&> onTextEditedAction_;
};

}  // namespace Brivel::Input
