#pragma once

#include <vector>

#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"

namespace Engine {

class Graphic;

// Hits the graphics of the canvas on its object (those whose nearest canvas it is). A graphic is
// hit when it takes rays (raycastTarget), is drawn and not culled, contains the point (with its
// raycast padding) and no raycast filter above it rejects the point (a CanvasGroup that does not
// block rays, a mask). Camera canvases turn the point into a ray through their camera; points
// outside the camera's view hit nothing. Hits come out frontmost first.
class GraphicRaycaster : public BaseRaycaster {
public:
    using RequiredComponents = std::tuple<Canvas>;

    GraphicRaycaster();
    ~GraphicRaycaster() override;

    // Skip graphics turned away from the camera (facing away from the screen for overlay).
    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    // Null for an overlay canvas and for a camera canvas without a camera; else the canvas's
    // camera (the main camera for a world-space canvas without one).
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const;

private:
    struct Hit {
        Graphic* graphic;
        int depth;
    };
    // The graphics under the point, frontmost (highest depth) first.
    static void Raycast(Camera* eventCamera, Vector2 pointerPosition, const std::vector<Graphic*>& foundGraphics,
                        std::vector<Hit>& results);

    bool ignoreReversedGraphics_ = true;
    mutable ObjectRef<Canvas> canvas_;
    std::vector<Hit> hits_;
};

}  // namespace Engine
