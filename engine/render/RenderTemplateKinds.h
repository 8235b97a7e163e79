#pragma once

namespace Engine {

// The render components data templates may hold: "SpriteRenderer" (sprite, color, sortingLayer,
// sortingOrder, maskInteraction, flipX, flipY, enabled) and "SpriteMask" (sprite, alphaCutoff,
// customRange, backOrder, frontOrder).
class RenderTemplateKinds {
public:
    // Main thread; calling it again does nothing.
    static void Register();
};

}  // namespace Engine
