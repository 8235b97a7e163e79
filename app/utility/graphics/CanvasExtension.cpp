/*
 * Converts screen points to canvas positions by way of viewport fractions, scaled by a canvas size
 * shared across the process. SetStaticValues has to run first; until then the size is zero and so
 * is the result.
 */
#include "app/utility/graphics/CanvasExtension.h"

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace Tamsine {
namespace {

Engine::Vector2 canvasSize;

Engine::Vector2 ViewportPoint(Engine::Vector2 screenPosition) {
    if (auto* camera = Engine::Camera::main()) {
        const Engine::Vector3 viewport = camera->ScreenToViewportPoint({screenPosition.x, screenPosition.y, 0});
        return {viewport.x, viewport.y};
    }
    return {screenPosition.x / static_cast<float>(Engine::Screen::width()),
            screenPosition.y / static_cast<float>(Engine::Screen::height())};
}

}  // namespace

Engine::Vector2 CanvasExtension::CanvasSize() { return canvasSize; }

void CanvasExtension::SetStaticValues(Engine::Vector2 size) { canvasSize = size; }

Engine::Vector2 CanvasExtension::PointerToPos(Engine::Vector2 screenPosition) {
    const Engine::Vector2 v = ViewportPoint(screenPosition);
    // Half the size is subtracted to move the origin to the centre: on a 1000 x 2000 canvas, the
    // fractions (0.75, 0.25) give (250, -500).
    return {v.x * canvasSize.x - canvasSize.x * 0.5f, v.y * canvasSize.y - canvasSize.y * 0.5f};
}

}  // namespace Tamsine
