/*
 * Holds an edit field's text and settings and drives a platform implementation chosen once in the
 * constructor. Calls go down through editText_; reports come back as named messages, whose
 * handlers update the text or raise events. The field lasts from Create to Dispose and is dropped
 * and remade with the application focus, while text and settings stay here and outlive it. Edits
 * count only between the OnCreated report and Dispose.
 */
#include "framework/input/NativeEditText.h"

#include <charconv>

#include "engine/core/Guid.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/input/AndroidEditText.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/IEditText.h"
#include "framework/input/NativeJson.h"
#include "framework/input/RectTransformUtil.h"

namespace Brivel::Input {
namespace {

// The square of 1e-5 in single precision: smaller moves are not moves.
constexpr float MoveThresholdNativeEditText = 9.9999994e-11f;
constexpr double RefreshIntervalNativeEditText = 0.1;

// The choice depends on the bridge knowing the class, not on a build switch; without it the UI
// system's own input is used.
std::unique_ptr<IEditText> MakeEditTextNativeEditText() {
    if (Engine::Platform::AndroidBridge::IsRegistered(NativeEditText::AndroidClassName))
        return std::make_unique<AndroidEditText>();
    return std::make_unique<DefaultEditText>();
}

}  // namespace

NativeEditText::NativeEditText() : editText_(MakeEditTextNativeEditText()) {
    // The names must match those the implementation looks up. Registration has to precede Create,
    // since DefaultEditText copies the handler lists there.
    RegisterMessageHandler("OnCreated", [this](const std::string& payload) { OnCreated(payload); });
    RegisterMessageHandler("OnTextEdited", [this](const std::string& text) { OnTextEdited(text); });
    RegisterMessageHandler("OnHeightChanged", [this](const std::string& payload) { OnHeightChanged(payload); });
    RegisterMessageHandler("OnKeyboardOpen", [this](const std::string& text) { onKeyboardOpen_.Invoke(text); });
    RegisterMessageHandler("OnKeyboardClosed", [this](const std::string& text) { onKeyboardClosed_.Invoke(text); });
}

NativeEditText::~NativeEditText() = default;

void NativeEditText::Awake() {
    // The suffix keeps fields apart by name even when their objects were named alike: "Input"
    // becomes "Input-" and a fresh GUID.
    receiverName_ = gameObject()->name() + "-" + Engine::Guid::NewGuid().ToString();
    gameObject()->SetName(receiverName_);
}

// May run before a field exists; DefaultEditText ignores the call then.
void NativeEditText::OnEnable() { editText_->Show(); }

void NativeEditText::OnDisable() { editText_->Hide(); }

void NativeEditText::Start() {
    if (settings_.createOnStart) Create();
    refreshing_ = true;
    // Zero makes the first timed refresh due at the next LateUpdate.
    nextRefreshTime_ = 0;
}

void NativeEditText::LateUpdate() {
    // Undoes any renaming, so that the name made in Awake stays valid for finding this object.
    if (gameObject()->name() != receiverName_) gameObject()->SetName(receiverName_);
    if (rect_) {
        const Engine::Vector3 position = rect_->position();
        const Engine::Rect local = rect_->rect();
        // Compares squared lengths, which spares a root. The previous position is stored even
        // after a move too small to count, so a very slow drift never passes this test; the timed
        // refresh below picks it up.
        if ((position - prevWorldPos_).sqrMagnitude() >= MoveThresholdNativeEditText || local != prevRect_) UpdateRect();
        prevWorldPos_ = position;
        prevRect_ = local;
    }
    if (refreshing_ && Engine::Time::timeAsDouble() >= nextRefreshTime_) {
        UpdateRect();
        nextRefreshTime_ = Engine::Time::timeAsDouble() + RefreshIntervalNativeEditText;
    }
}

void NativeEditText::OnDestroy() { Dispose(); }

// The field is torn down when focus is lost and a new one is made on return, which gets its text
// back through OnCreated.
void NativeEditText::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Create();
    else Dispose();
}

void NativeEditText::UpdateRect() {
    // Before Create has run rect_ is null and the transform is asked directly. An object without a
    // RectTransform sends no rectangle.
    auto* rect = rect_ ? rect_ : dynamic_cast<Engine::RectTransform*>(transform());
    if (rect) editText_->UpdateRect(RectTransformUtil::GetNativeRect(*rect));
}

bool NativeEditText::Create() {
    rect_ = dynamic_cast<Engine::RectTransform*>(transform());
    EditTextCreateParam param;
    param.editText = this;
    if (rect_) param.nativeRect = RectTransformUtil::GetNativeRect(*rect_);
    return editText_->Create(param);
}

void NativeEditText::Dispose() {
    editText_->Dispose();
    // From here on OnTextEdited ignores reports until a new field announces itself.
    isNativeUiCreated_ = false;
}

void NativeEditText::Show() { editText_->Show(); }
void NativeEditText::Hide() { editText_->Hide(); }
void NativeEditText::Focus() { editText_->Focus(); }
void NativeEditText::UnFocus() { editText_->UnFocus(); }

void NativeEditText::SetText(std::string text) {
    // Stored first, so the text survives when there is no field to take it; OnCreated sends it
    // later.
    currentText_ = std::move(text);
    editText_->SetText(currentText_);
}

void NativeEditText::SetFontSize(std::int32_t size) {
    // The setting must be stored before the call, here and in the setters below, because
    // DefaultEditText may reread it from this object and ignore the argument.
    settings_.fontSize = size;
    editText_->SetFontSize(size);
}

void NativeEditText::SetFontColor(Engine::Color color) {
    settings_.fontColor = color;
    editText_->SetFontColor(color);
}

void NativeEditText::SetBackGroundColor(Engine::Color color) {
    settings_.backGroundColor = color;
    editText_->SetBackGroundColor(color);
}

void NativeEditText::SetCharacterLimit(std::int32_t limit) {
    settings_.characterLimit = limit;
    editText_->SetCharacterLimit(limit);
}

void NativeEditText::SetHorizontalAlign(HAlign align) {
    settings_.horizontalAlign = align;
    editText_->SetHorizontalAlign(align);
}

void NativeEditText::SetVerticalAlign(VAlign align) {
    settings_.verticalAlign = align;
    editText_->SetVerticalAlign(align);
}

void NativeEditText::OnCreated(const std::string&) {
    // Set before SetText, so that an edit report caused by that call is accepted.
    isNativeUiCreated_ = true;
    // A field made anew shows what the screen holds.
    SetText(currentText_);
    onCreated_.Invoke();
}

void NativeEditText::OnTextEdited(const std::string& text) {
    if (!isNativeUiCreated_) return;
    currentText_ = text;
    // A listener may set the text again while this one is raised.
    const std::string edited = currentText_;
    onTextChanged_.Invoke(edited);
}

void NativeEditText::OnHeightChanged(const std::string& payload) {
    std::int32_t height = 0;
    // A payload that does not parse raises no event.
    if (TryParseDecimalInt32(payload, height)) onKeyboardHeightChanged_.Invoke(height);
}

}  // namespace Brivel::Input
