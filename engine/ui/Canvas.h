#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENGINE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// Vertex data beyond position, colour and the first uv set that a canvas hands on to the shaders of
// its graphics. Only TexCoord1 changes drawing here: without it a mesh's second uv set reaches a
// pass as zero.
enum class AdditionalCanvasShaderChannels : unsigned {
    None = 0,
    TexCoord1 = 1,
    TexCoord2 = 2,
    TexCoord3 = 4,
    Normal = 8,
    Tangent = 16,
};
constexpr AdditionalCanvasShaderChannels operator|(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
    return static_cast<AdditionalCanvasShaderChannels>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr AdditionalCanvasShaderChannels operator&(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
    return static_cast<AdditionalCanvasShaderChannels>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasChannel(AdditionalCanvasShaderChannels channels, AdditionalCanvasShaderChannels channel) {
    return (static_cast<unsigned>(channels) & static_cast<unsigned>(channel)) != 0;
}

namespace Detail {
class CanvasBatch;
class CanvasSystem;
}

// The surface UI graphics draw on. A root canvas (no enabled canvas above it) in a screen-space
// mode drives its own RectTransform: its size is the screen (or its camera's pixel size) divided
// by scaleFactor, its scale is scaleFactor, and
//  - ScreenSpaceOverlay: its pivot sits at the screen's centre, so world units are screen pixels;
//  - ScreenSpaceCamera: it faces the camera at planeDistance in front of it and is scaled to fill
//    the camera's view (without a camera it behaves as overlay);
//  - WorldSpace: its RectTransform is left alone.
// A nested canvas draws as part of its root canvas unless overrideSorting is set: then it draws on
// its own, sorted by its own sortingOrder, and masks and clips above it no longer apply.
class Canvas : public MonoBehaviour {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const;
    void SetRenderMode(RenderMode mode);
    // The camera of a ScreenSpaceCamera canvas (also the event camera of a world-space one).
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);
    // The canvas's own order when it is a root or overrides sorting, else its root's order.
    int sortingOrder() const;
    void SetSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    // Graphics' rectangles snap to whole screen pixels (inherited from the root when nested).
    bool pixelPerfect() const;
    void SetPixelPerfect(bool value) { pixelPerfect_ = value; }
    // Canvas units per screen pixel inverse: a canvas unit is scaleFactor pixels. Set by the
    // CanvasScaler; at least 0.0001.
    float scaleFactor() const;
    void SetScaleFactor(float value);
    // Sprite pixels per canvas unit at scale 1 (Image divides sprites' pixelsPerUnit by it).
    float referencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float value);
    // What the vertices of the graphics on this canvas carry to their shaders.
    AdditionalCanvasShaderChannels additionalShaderChannels() const { return additionalShaderChannels_; }
    void SetAdditionalShaderChannels(AdditionalCanvasShaderChannels channels) { additionalShaderChannels_ = channels; }

    bool isRootCanvas() const;
    // The outermost enabled canvas of this one's chain (itself for a root).
    Canvas* rootCanvas() const;
    // The canvas whose draw list this one's graphics join: itself when it is a root or overrides
    // sorting, else the nearest such canvas above.
    Canvas* drawingCanvas() const;
    // Position of this canvas's draw list among all of them this frame (-1 when it draws none).
    int renderOrder() const;
    // The area it covers on its target in pixels (a world-space canvas: its screen-space bounds
    // are the camera's business, so the full target).
    Rect pixelRect() const;
    // The pixel size the canvas fills: the camera's pixel rectangle for a camera canvas with a
    // camera, else the screen.
    Vector2 renderingDisplaySize() const;
    RectTransform* rectTransform() const;

    // The draw list of this canvas (when it draws on its own), in hierarchy order.
    void CollectGraphics(UIDrawList& list);

    // Canvases that draw on their own, enabled and active, in draw order: increasing sortingOrder,
    // equal orders in hierarchy order.
    static void GetCanvasesInDrawOrder(std::vector<Canvas*>& canvases);
    static std::vector<Canvas*> GetCanvasesInDrawOrder();
    // Runs the frame's canvas update now: scalers, canvas rectangles, layout, graphics, draw order.
    static void ForceUpdateCanvases();

    // Internal: screen-space roots follow their display (called by the canvas update).
    void UpdateRootRect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class Detail::CanvasBatch;
    friend class Detail::CanvasSystem;
    void NotifyHierarchy();
    Canvas* ParentCanvas() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    ObjectRef<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool pixelPerfect_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    AdditionalCanvasShaderChannels additionalShaderChannels_ = AdditionalCanvasShaderChannels::None;
    int renderOrder_ = -1;
    std::unique_ptr<Detail::CanvasBatch> batch_;
};

}  // namespace Engine
