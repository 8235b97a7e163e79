/*
 * Passes calls on to one platform's chat bar and turns the bar's reports into events. The
 * constructor picks the implementation and registers a handler for each report name, so both are
 * in place before Create can run. SetText and the OnTextEdited handler share currentText_, which
 * is what Text() answers. Dispose drops the event listeners but keeps the handlers and the
 * implementation, so another Create can follow once listeners are added again.
 */
#include "framework/input/ChatInputField.h"

#include <cmath>

#include "engine/core/Guid.h"
#include "engine/core/Resources.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "framework/input/AndroidChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/NativeJson.h"

namespace Brivel::Input {
namespace {

std::vector<std::uint8_t> IconBytesChatInputField(const char* path) {
    auto asset = Engine::Resources::Load(path);
    if (!asset) return {};
    auto texture = Engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(asset->bytes())) return {};
    return texture->EncodeToPNG();
}

std::unique_ptr<IChatInputField> MakeImplementationChatInputField();

}  // namespace

std::vector<std::uint8_t> ChatInputFieldCreateParam::GetSendButtonIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_send");
}
std::vector<std::uint8_t> ChatInputFieldCreateParam::GetSendDisableButtonIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_send-1");
}
std::vector<std::uint8_t> ChatInputFieldCreateParam::GetStampIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_stamp");
}
std::vector<std::uint8_t> ChatInputFieldCreateParam::GetVoiceIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_voice_solid");
}
std::vector<std::uint8_t> ChatInputFieldCreateParam::GetVoiceDisableIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_voice_not");
}
std::vector<std::uint8_t> ChatInputFieldCreateParam::GetSendPlusIconBytes() {
    return IconBytesChatInputField("InputPlugin/icon_plusmenu");
}

namespace {

// Runs once per field, from the constructor, and the choice is not revisited: a class registered
// with the bridge later has no effect on this field.
std::unique_ptr<IChatInputField> MakeImplementationChatInputField() {
    if (Engine::Platform::AndroidBridge::IsRegistered(ChatInputField::AndroidClassName))
        return std::make_unique<AndroidChatInputField>();
    return std::make_unique<DefaultChatInputField>();
}

}  // namespace

ChatInputField::ChatInputField() : implementation_(MakeImplementationChatInputField()) {
    RegisterMessageHandler("OnCreated", [this](const std::string&) { onCreated_.Invoke(); });
    RegisterMessageHandler("OnSend", [this](const std::string& text) {
        const std::string message = text;
        onSendAction_.Invoke(message);
    });
    // The height arrives as decimal text: "120" raises the event with 120, and a payload that does
    // not parse raises nothing.
    RegisterMessageHandler("OnHeightChanged", [this](const std::string& payload) {
        std::int32_t height = 0;
        if (TryParseDecimalInt32(payload, height)) onHeightChangedAction_.Invoke(height);
    });
    RegisterMessageHandler("OnPlusSelected", [this](const std::string&) { onPlusAction_.Invoke(); });
    RegisterMessageHandler("OnStampSelected", [this](const std::string&) { onStampAction_.Invoke(); });
    RegisterMessageHandler("OnVoiceSelected", [this](const std::string&) { onVoiceAction_.Invoke(); });
    RegisterMessageHandler("OnDisabledVoiceSelected", [this](const std::string&) { onVoiceDisabledAction_.Invoke(); });
    RegisterMessageHandler("OnTextEdited", [this](const std::string& text) {
        // Stored before the event so that a listener asking Text() gets the new text. The event
        // carries a copy, because a listener that calls SetText overwrites currentText_ while
        // other listeners may still be waiting.
        currentText_ = text;
        const std::string edited = currentText_;
        onTextEditedAction_.Invoke(edited);
    });
}

// Members are destroyed in reverse order of declaration, so the events are gone before
// implementation_ is. An implementation must therefore not report from its destructor; the
// fallback empties its height handlers first for this.
ChatInputField::~ChatInputField() = default;

float ChatInputField::SafeAreaBottomHeight() {
    // With a screen 2400 high and a safe area 2250 high, the difference of 150 is halved to 75 and
    // then cut to about 50.
    const float unsafe = std::fabs(static_cast<float>(Engine::Screen::height()) - Engine::Screen::safeArea().height());
    return unsafe * 0.5f * 0.6666667f;
}

bool ChatInputField::Create(std::int32_t maxTextCount, std::optional<std::vector<std::uint8_t>> thumbnailImage,
                            ChatInputFieldMode mode, bool showPlusMenu) {
    // Named from the name before the first creation, so the name does not grow with each one.
    if (!baseName_) baseName_ = gameObject()->name();
    // An object named "Chat" becomes "Chat-" plus one GUID, and at the next creation "Chat-" plus
    // another. It carries the new name before the implementation is told it, so a report sent
    // there can find it at once.
    receiverName_ = *baseName_ + "-" + Engine::Guid::NewGuid().ToString();
    gameObject()->SetName(receiverName_);
    maxTextCount_ = maxTextCount;
    ChatInputFieldCreateParam param;
    param.gameObject = gameObject();
    param.receiverName = receiverName_;
    param.safeAreaBottomHeight = SafeAreaBottomHeight();
    param.maxTextCount = maxTextCount;
    param.mode = mode;
    param.thumbnailImage = std::move(thumbnailImage);
    param.showPlusMenu = showPlusMenu;
    return implementation_->Create(param);
}

void ChatInputField::SetText(std::string text) {
    currentText_ = std::move(text);
    implementation_->SetText(currentText_);
}

void ChatInputField::Focus() { implementation_->Focus(); }
void ChatInputField::UnFocus() { implementation_->UnFocus(); }
void ChatInputField::Show() { implementation_->Show(); }
void ChatInputField::Hide() { implementation_->Hide(); }

void ChatInputField::Dispose() {
    // Comes before the listeners are removed, so the fallback's closing height of 0 still reaches
    // them. OnDestroy removes them first to get the opposite.
    implementation_->Dispose();
    RemoveAllListeners();
}

void ChatInputField::RemoveAllListeners() {
    onCreated_.RemoveAllListeners();
    onSendAction_.RemoveAllListeners();
    onHeightChangedAction_.RemoveAllListeners();
    onPlusAction_.RemoveAllListeners();
    onStampAction_.RemoveAllListeners();
    onVoiceAction_.RemoveAllListeners();
    onVoiceDisabledAction_.RemoveAllListeners();
    onTextEditedAction_.RemoveAllListeners();
}

void ChatInputField::OnDestroy() {
    // The listeners' owners may be going in the same teardown: a bar being destroyed tells them nothing.
    RemoveAllListeners();
    Dispose();
}

}  // namespace Brivel::Input
