#pragma once

#include <memory>
#include <optional>

#include "framework/input/IEditText.h"

namespace Engine::Platform {
class AndroidJavaObject;
}

namespace Brivel::Input {

// The field as an instance of the platform class NativeEditText::AndroidClassName. Every call is
// skipped while there is no instance; a failing call is logged and changes nothing else.
class AndroidEditText final : public IEditText {
public:
    AndroidEditText();
    ~AndroidEditText() override;

    bool Create(const EditTextCreateParam& param) override;
    void UpdateRect(const Engine::Rect& nativeRect) override;
    void SetText(const std::string& text) override;
    void SetFontColor(Engine::Color color) override;
    void SetBackGroundColor(Engine::Color color) override;
    void SetFontSize(std::int32_t size) override;
    void SetVerticalAlign(NativeEditText::VAlign align) override;
    void SetHorizontalAlign(NativeEditText::HAlign align) override;
    void SetCharacterLimit(std::int32_t limit) override;
    void Focus() override;
    void UnFocus() override;
    void Show() override;
    void Hide() override;
    void Dispose() override;

    bool HasInstance() const { return instance_ != nullptr; }

    // The native record of a creation.
    static EditTextCreateNativeParam NativeParam(const EditTextCreateParam& param);
    // Screen width over the scaler's reference width times the size, truncated; 0 without a
    // component or a scaler.
    static std::int32_t GetFontSize(const NativeEditText* editText);
    // The platform gravity of the pair; 51 (top-left) for any other pair.
    static std::int32_t GetGravity(NativeEditText::HAlign horizontal, NativeEditText::VAlign vertical);

private:
    template <class... Args>
    void Send(const char* method, Args&&... args);

    std::unique_ptr<Engine::Platform::AndroidJavaObject> instance_;
    std::optional<EditTextCreateParam> param_;
};

}  // namespace Brivel::Input
