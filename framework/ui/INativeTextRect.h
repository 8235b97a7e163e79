#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/RectType.h"

namespace Engine {
class Object;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {

// What the native text service needs of a rectangle that clips native text views. The clipping
// rectangle component implements it; the service keeps a handle on AsObject().
class INativeTextRect {
public:
    virtual ~INativeTextRect() = default;

    // The engine object that is the rectangle (the component itself); it must be owned by the engine.
    virtual Engine::Object& AsObject() = 0;
    // The instance id of its rectangle transform.
    virtual std::int32_t Id() = 0;
    virtual RectType Type() const = 0;
    virtual Engine::RectTransform* rectTransform() const = 0;
    // True when a layout record must be sent; asked once per service tick.
    virtual bool IsDirty() = 0;
    virtual std::string GetLayoutJson() = 0;
};

}  // namespace Brivel::UI
