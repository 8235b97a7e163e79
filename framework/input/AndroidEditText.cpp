/*
 * Drives a native text field through a Java object, turning the component's settings into the
 * values sent to it. Create builds the object once, remembers its parameter and sends everything
 * as one JSON text. Later changes go out singly through Send. Several setters ignore their
 * argument and read the remembered component instead, so the component must hold the new value
 * before they are called.
 */
#include "framework/input/AndroidEditText.h"

#include <cmath>
#include <exception>

#include "engine/input/Screen.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/core/R7Debug.h"
#include "framework/input/ColorUtil.h"

namespace Brivel::Input {

AndroidEditText::AndroidEditText() = default;

AndroidEditText::~AndroidEditText() = default;

template <class... Args>
void AndroidEditText::Send(const char* method, Args&&... args) {
    if (!instance_) return;
    try {
        instance_->Call(method, std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        // The message names the class and method only: the arguments may be what the user typed.
        R7Debug::LogError(std::string("AndroidEditText: ") + error.what());
    }
}

// Scales the font by screen width over reference width: 1080 over 720 with size 24 gives 36.
// Fractions are cut off, and 0 stands for a size that can't be worked out.
std::int32_t AndroidEditText::GetFontSize(const NativeEditText* editText) {
    if (!editText || !editText->gameObject()) return 0;
    auto* scaler = editText->GetComponentInParent<Engine::CanvasScaler>(true);
    if (!scaler) return 0;
    const float size = static_cast<float>(Engine::Screen::width()) / scaler->referenceResolution().x *
                       static_cast<float>(editText->FontSize());
    // A reference width of 0 gives infinity or NaN, and converting either to an integer is
    // undefined.
    if (!std::isfinite(size)) return 0;
    return static_cast<std::int32_t>(std::trunc(size));
}

std::int32_t AndroidEditText::GetGravity(NativeEditText::HAlign horizontal, NativeEditText::VAlign vertical) {
    using H = NativeEditText::HAlign;
    using V = NativeEditText::VAlign;
    // Rows follow the horizontal and columns the vertical alignment: Right with Middle is row 2,
    // column 1, so 21.
    static constexpr std::int32_t Table[3][3] = {{51, 19, 83}, {49, 17, 81}, {53, 21, 85}};
    const int row = horizontal == H::Left ? 0 : horizontal == H::Center ? 1 : horizontal == H::Right ? 2 : -1;
    const int column = vertical == V::Top ? 0 : vertical == V::Middle ? 1 : vertical == V::Bottom ? 2 : -1;
    // A value outside the enums would index out of the table; it gets the Left and Top entry
    // instead.
    if (row < 0 || column < 0) return 51;
    return Table[row][column];
}

EditTextCreateNativeParam AndroidEditText::NativeParam(const EditTextCreateParam& param) {
    EditTextCreateNativeParam native;
    const NativeEditText* editText = param.editText;
    native.x = param.nativeRect.x();
    native.y = param.nativeRect.y();
    native.width = param.nativeRect.width();
    native.height = param.nativeRect.height();
    native.fontSize = GetFontSize(editText);
    // Without a component only the rectangle and a font size of 0 are filled in; the other fields
    // keep their defaults.
    if (!editText) return native;
    native.gameObjectName = editText->ReceiverName();
    native.characterLimit = editText->CharacterLimit();
    native.placeHolder = editText->PlaceHolder();
    native.editMode = static_cast<std::int32_t>(editText->EditMode());
    native.lineLimit = editText->LineLimit();
    native.fontColor = ColorUtil::ToHexCode(editText->FontColor());
    native.placeHolderColor = ColorUtil::ToHexCode(editText->PlaceHolderColor());
    native.backGroundColor = ColorUtil::ToHexCode(editText->BackGroundColor());
    native.gravity = GetGravity(editText->HorizontalAlign(), editText->VerticalAlign());
    native.acceptChars = editText->AcceptChars();
    return native;
}

bool AndroidEditText::Create(const EditTextCreateParam& param) {
    // If construction throws, the instance stays null and the old parameter is kept, so a later
    // Create tries again.
    if (!instance_) {
        try {
            instance_ = std::make_unique<Engine::Platform::AndroidJavaObject>(NativeEditText::AndroidClassName);
        } catch (const std::exception& error) {
            R7Debug::LogError(std::string("AndroidEditText: ") + error.what());
            return false;
        }
    }
    // Stored before the call, so the setters that need it work from this parameter even when
    // "create" returns false or throws.
    param_ = param;
    try {
        return instance_->Call<bool>("create", NativeParam(param).ToJson());
    } catch (const std::exception& error) {
        R7Debug::LogError(std::string("AndroidEditText: ") + error.what());
        return false;
    }
}

void AndroidEditText::UpdateRect(const Engine::Rect& nativeRect) {
    // Send checks this too, but only after its arguments are built; returning here saves making
    // the JSON.
    if (!instance_) return;
    Send("updateRect", EditTextMoveNativeParam::From(nativeRect).ToJson());
}

void AndroidEditText::SetText(const std::string& text) { Send("setText", text); }

void AndroidEditText::SetFontColor(Engine::Color color) {
    if (instance_) Send("setFontColor", ColorUtil::ToHexCode(color));
}

void AndroidEditText::SetBackGroundColor(Engine::Color color) {
    if (instance_) Send("setBackGroundColor", ColorUtil::ToHexCode(color));
}

void AndroidEditText::SetFontSize(std::int32_t) {
    // Recomputed from the component's setting, which the size was stored in first.
    if (instance_ && param_) Send("setFontSize", GetFontSize(param_->editText));
}

// Gravity is one number for both axes, so a change of either sends the pair as the component now
// has it.
void AndroidEditText::SetVerticalAlign(NativeEditText::VAlign) {
    if (instance_ && param_ && param_->editText)
        Send("setGravity", GetGravity(param_->editText->HorizontalAlign(), param_->editText->VerticalAlign()));
}

// The empty value is only a placeholder, since the callee doesn't read it.
void AndroidEditText::SetHorizontalAlign(NativeEditText::HAlign) { SetVerticalAlign({}); }

void AndroidEditText::SetCharacterLimit(std::int32_t) {
    if (instance_ && param_ && param_->editText) Send("setCharacterLimit", param_->editText->CharacterLimit());
}

void AndroidEditText::Focus() { Send("focus"); }
void AndroidEditText::UnFocus() { Send("unFocus"); }
void AndroidEditText::Show() { Send("show"); }
void AndroidEditText::Hide() { Send("hide"); }

void AndroidEditText::Dispose() {
    Send("dispose");
    // The parameter stays behind, but the setters test the instance first and so remain silent
    // until the next Create.
    instance_.reset();
}

}  // namespace Brivel::Input
