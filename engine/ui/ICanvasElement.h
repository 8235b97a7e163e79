#pragma once

#include "engine/core/EnumInfo.h"

namespace Engine {

class Transform;

// The steps of a canvas update, in the order they run in the frame's Layout phase.
enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };
ENGINE_ENUM(CanvasUpdate, Prelayout, Layout, PostLayout, PreRender, LatePreRender)

// Something the canvas update rebuilds: layout rebuilders, graphics, scroll views.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    // Called once per step of the queue it is registered in.
    virtual void Rebuild(CanvasUpdate executing) = 0;
    // The transform it belongs to; layout elements are rebuilt parents first.
    virtual Transform* transform() const = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
    // True once the element must no longer be rebuilt.
    virtual bool IsDestroyed() const = 0;
};

}  // namespace Engine
