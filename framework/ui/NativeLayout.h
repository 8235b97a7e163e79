#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Rect.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {

// Builds the layout record of one native text or clipping rectangle: where its native view goes,
// in screen pixels from the screen's top-left corner. Each text and rectangle owns one and reuses
// its record.
class NativeLayout {
public:
    // The record the Android plug-in reads, serialised with its members in this order.
    struct AndroidLayoutParam {
        std::int32_t id = 0;
        // The clipping rectangle that contains it; 0 for none.
        std::int32_t parentId = 0;
        // 0 text, 1 Mask, 2 Clip.
        std::int32_t type = 0;
        bool fit = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
    };

    // The same for the iOS plug-in, with the rectangle unrounded.
    struct IosLayoutParam {
        std::int32_t id = 0;
        std::int32_t parentId = 0;
        std::int32_t type = 0;
        bool fit = false;
        float x = 0;
        float y = 0;
        float w = 0;
        float h = 0;
    };

    // The record of `target` as compact JSON, its rectangle taken through the canvas's world
    // camera (none: an overlay canvas). Needs the native text service initialised.
    std::string GetLayoutJson(std::int32_t type, std::int32_t id, std::int32_t parentId,
                              Engine::RectTransform& target, const Engine::Canvas* canvas, bool fit);

    // Store the fields; the Android record rounds the rectangle to integers, ties to even.
    static void UpdateAndroidParam(AndroidLayoutParam& param, std::int32_t type, std::int32_t id,
                                   std::int32_t parentId, bool fit, const Engine::Rect& rect);
    static void UpdateIosParam(IosLayoutParam& param, std::int32_t type, std::int32_t id, std::int32_t parentId,
                               bool fit, const Engine::Rect& rect);

    // Compact JSON, members in declaration order.
    static std::string ToJson(const AndroidLayoutParam& param);
    static std::string ToJson(const IosLayoutParam& param);

    const AndroidLayoutParam& androidParam() const { return androidParam_; }

private:
    AndroidLayoutParam androidParam_;
};

}  // namespace Brivel::UI
