#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class RectTransform;
}

namespace Brivel::Input {

class IEditText;

// A text box the platform draws: a native edit field laid over this component's rectangle, so
// typing uses the system keyboard. The component relays the field's text and keyboard reports.
// The native side addresses its reports to this object by name, so on its first load the object
// takes a name of its own (its old name, "-" and a new GUID) and gets it back each frame.
class NativeEditText : public Engine::MonoBehaviour, public Engine::MessageReceiver {
public:
    static constexpr const char* AndroidClassName = "com.brivel.input.NativeEditText";

    enum class Mode : std::int32_t { MultiLine = 0, SingleLine = 1 };
    ENGINE_ENUM_IN_CLASS(Mode, MultiLine, SingleLine)
    // Numbered as the text component's alignment options.
    enum class HAlign : std::int32_t { Left = 1, Center = 2, Right = 4 };
    ENGINE_ENUM_IN_CLASS(HAlign, Left, Center, Right)
    enum class VAlign : std::int32_t { Top = 256, Middle = 512, Bottom = 1024 };
    ENGINE_ENUM_IN_CLASS(VAlign, Top, Middle, Bottom)

    // What a screen template sets.
    struct Settings {
        bool createOnStart = true;
        std::int32_t lineLimit = 100;
        Mode editMode = Mode::MultiLine;
        std::int32_t fontSize = 24;
        Engine::Color fontColor{0, 0, 0, 1};
        Engine::Color placeHolderColor{0.5f, 0.5f, 0.5f, 1};
        Engine::Color backGroundColor{0, 0, 0, 0};
        std::int32_t characterLimit = 100;
        HAlign horizontalAlign = HAlign::Left;
        VAlign verticalAlign = VAlign::Top;
        std::string placeHolder = "Aa";
        std::string acceptChars;
    };

    // The implementation: the native one when the bridge has the class, else the fallback.
    NativeEditText();
    ~NativeEditText() override;

    // Template settings; meant for before the component starts (the setters below also reach a
    // live field).
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    const std::string& Text() const { return currentText_; }
    void SetText(std::string text);

    std::int32_t FontSize() const { return settings_.fontSize; }
    void SetFontSize(std::int32_t size);
    Engine::Color FontColor() const { return settings_.fontColor; }
    void SetFontColor(Engine::Color color);
    Engine::Color BackGroundColor() const { return settings_.backGroundColor; }
    void SetBackGroundColor(Engine::Color color);
    std::int32_t CharacterLimit() const { return settings_.characterLimit; }
    void SetCharacterLimit(std::int32_t limit);
    HAlign HorizontalAlign() const { return settings_.horizontalAlign; }
    void SetHorizontalAlign(HAlign align);
    VAlign VerticalAlign() const { return settings_.verticalAlign; }
    void SetVerticalAlign(VAlign align);
    const std::string& PlaceHolder() const { return settings_.placeHolder; }
    // Reaches the field with the next creation.
    void SetPlaceHolder(std::string placeHolder) { settings_.placeHolder = std::move(placeHolder); }
    Engine::Color PlaceHolderColor() const { return settings_.placeHolderColor; }
    const std::string& AcceptChars() const { return settings_.acceptChars; }
    std::int32_t LineLimit() const { return settings_.lineLimit; }
    Mode EditMode() const { return settings_.editMode; }
    // The native side reported the field exists.
    bool IsNativeUiCreated() const { return isNativeUiCreated_; }
    // The name reports are addressed to; empty before the first load.
    const std::string& ReceiverName() const { return receiverName_; }

    // Creates the field (again, with the current settings, when it exists). The implementation's answer.
    bool Create();
    void Dispose();
    void Show();
    void Hide();
    // Opens the keyboard.
    void Focus();
    // Closes it.
    void UnFocus();

    Engine::UIEvent<>& onCreated() { return onCreated_; }
    Engine::UIEvent<const std::string&>& onTextChanged() { return onTextChanged_; }
    Engine::UIEvent<std::int32_t>& onKeyboardHeightChanged() { return onKeyboardHeightChanged_; }
    Engine::UIEvent<const std::string&>& onKeyboardClosed() { return onKeyboardClosed_; }
    Engine::UIEvent<const std::string&>& onKeyboardOpen() { return onKeyboardOpen_; }

    // The implementation, for tests and the probe tool.
    IEditText& Implementation() { return *editText_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnCreated(const std::string& payload);
    void OnTextEdited(const std::string& text);
    void OnHeightChanged(const std::string& payload);
    void UpdateRect();

    Settings settings_;
    std::unique_ptr<IEditText> editText_;
    std::string receiverName_;
    std::string currentText_;
    bool isNativeUiCreated_ = false;
    // Taken at the first creation; tracked from then on.
    Engine::RectTransform* rect_ = nullptr;
    Engine::Vector3 prevWorldPos_{};
    Engine::Rect prevRect_{};
    double nextRefreshTime_ = 0;
    bool refreshing_ = false;

    Engine::UIEvent<> onCreated_;
    Engine::UIEvent<const std::string&> onTextChanged_;
    Engine::UIEvent<std::int32_t> onKeyboardHeightChanged_;
    Engine::UIEvent<const std::string&> onKeyboardClosed_;
    Engine::UIEvent<const std::string&> onKeyboardOpen_;
};

}  // namespace Brivel::Input
