#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Rect.h"

namespace Brivel::Input {

class NativeEditText;

// What a field implementation is created with: its component and its rectangle in screen pixels
// from the top-left corner.
struct EditTextCreateParam {
    NativeEditText* editText = nullptr;
    Engine::Rect nativeRect;
};

// The record the native field is created with, sent as JSON with the members in this order.
struct EditTextCreateNativeParam {
    std::string gameObjectName;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::int32_t fontSize = 0;
    std::int32_t characterLimit = 0;
    std::string placeHolder;
    std::int32_t editMode = 0;
    std::int32_t lineLimit = 0;
    std::string fontColor;
    std::string placeHolderColor;
    std::string backGroundColor;
    std::int32_t gravity = 0;
    // Alignment travels in gravity; these stay 0.
    std::int32_t hAlign = 0;
    std::int32_t vAlign = 0;
    std::string acceptChars;

    std::string ToJson() const;
};

// The record sent when the field moves.
struct EditTextMoveNativeParam {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static EditTextMoveNativeParam From(const Engine::Rect& rect) {
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    std::string ToJson() const;
};

}  // namespace Brivel::Input
