/*
 * Declares the calls through which a NativeEditText drives its field, whichever implementation
 * stands behind it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "framework/input/EditTextParams.h"
#include "framework/input/NativeEditText.h"

namespace Brivel::Input {

// One platform's edit field behind a NativeEditText.
class IEditText {
public:
    virtual ~IEditText() = default;
    // Makes the field, which the constructor does not; false means none was made by this call.
    virtual bool Create(const EditTextCreateParam& param) = 0;
    virtual void UpdateRect(const Engine::Rect& nativeRect) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetFontColor(Engine::Color color) = 0;
    virtual void SetBackGroundColor(Engine::Color color) = 0;
    // NativeEditText stores the value before this call, so an implementation may read it there
    // instead.
    virtual void SetFontSize(std::int32_t size) = 0;
    virtual void SetVerticalAlign(NativeEditText::VAlign align) = 0;
    virtual void SetHorizontalAlign(NativeEditText::HAlign align) = 0;
    virtual void SetCharacterLimit(std::int32_t limit) = 0;
    virtual void Focus() = 0;
    virtual void UnFocus() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Must tolerate having no field, and Create may follow it.
    virtual void Dispose() = 0;
};

}  // namespace Brivel::Input
