#pragma once

#include <functional>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Camera;
class RenderTexture;
class Transform;
struct RenderTarget;
struct UIDrawList;

// One UI canvas to draw this frame, as the UI layer hands it over (see CameraRenderer::SetCanvasSource).
struct CanvasDraw {
    enum class Space { Overlay, Camera, World };

    Space space = Space::Overlay;
    // The camera of a Camera-space canvas.
    Camera* camera = nullptr;
    int sortingOrder = 0;
    // The canvas's GameObject layer: cameras draw Camera and World canvases whose layer they see.
    int layer = 0;
    // For sorting among sprites: the canvas's transform (its position and hierarchy place), and for
    // a Camera-space canvas its distance in front of the camera.
    Transform* transform = nullptr;
    float planeDistance = 0;
    // Owned by the source; alive until the drawing that asked for it ends.
    const UIDrawList* list = nullptr;
};

// Where points of the world land in a target: the camera's view and projection over its pixel
// rectangle, or (overlay) world x and y taken as pixels.
struct PixelProjection {
    bool overlay = true;
    Matrix4x4 worldToCamera;
    Matrix4x4 viewProjection;
    Rect pixelRect;
    float nearClip = 0;
    float farClip = 0;

    static PixelProjection Overlay() { return {}; }
    static PixelProjection Of(const Camera& camera, const Rect& pixelRect);
    Vector2 ToPixels(Vector3 world) const;
    // Distance in front of the camera (0 for overlay).
    float Depth(Vector3 world) const;
};

// The frame's drawing. Each camera draws in increasing depth into its target texture or the
// screen (ScreenBuffer): it clears by its clear flags (Skybox and SolidColor fill its pixel
// rectangle with the background colour; Depth and Nothing keep the colour), then draws what its
// culling mask sees — sprite renderers and the Camera-space canvases that name it and World-space
// canvases — ordered by sorting layer, sorting order, distance (farther first) and hierarchy order,
// then runs its image effects (IImageEffect). After the cameras, overlay canvases (and
// Camera-space ones without a camera) draw into the screen in sorting order, and last the overlay
// views (OverlayViews). Main thread only.
class CameraRenderer {
public:
    // Fills `canvases` (cleared first) with this frame's canvases in draw order.
    using CanvasSource = std::function<void(std::vector<CanvasDraw>& canvases)>;

    // Draws one camera now, enabled or not (Camera::Render comes here once installed).
    static void Render(Camera& camera);
    // Draws the whole frame into the screen and the cameras' targets.
    static void RenderFrame();

    // Makes Camera::Render draw, and with `everyFrame` runs RenderFrame in every frame's Render
    // phase until the next engine shutdown. Calling it again only adds the per-frame drawing when
    // asked.
    static void Install(bool everyFrame = true);
    static bool isDrawingEveryFrame();

    // The UI layer's canvases (null: none). Kept for the life of the process.
    static void SetCanvasSource(CanvasSource source);

    // Draws one canvas's draw list into a target (its stencil, if any, starts at 0).
    static void DrawCanvas(const UIDrawList& list, const RenderTarget& target, const PixelProjection& projection);

    // The order frame drawing runs at in FramePhase::Render.
    static constexpr int RenderOrder = 0;
};

}  // namespace Engine
