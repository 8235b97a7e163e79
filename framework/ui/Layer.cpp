/*
 * Assembles the scene objects behind one layer in a single pass: the canvas object, its content
 * area, the scaler and the raycaster, then the camera settings that the render mode calls for. The
 * result carries plain pointers; Layer keeps them as object references and destroys the canvas
 * root in its Dispose.
 */
#include "framework/ui/Layer.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/CanvasScaler.h"

namespace Brivel::UI::Detail {
namespace {

// The area every sub-layer of the layer is built under; it fills the canvas.
Engine::RectTransform* GetContentsArea(Engine::Transform* parent) {
    auto* area = Engine::GameObject::CreateUI("ContentsArea");
    auto* rect = static_cast<Engine::RectTransform*>(area->transform());
    rect->SetParent(parent, false);
    // Anchors on the parent's corners with zero offsets make the area follow every size change of
    // the canvas. For a safe-area layer, LayerHandler::AddLayer reduces it afterwards.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

}  // namespace

LayerCanvas BuildLayerCanvas(Engine::Transform* parent, const std::string& name, int sortingOrder,
                             Engine::Vector2 referenceResolution, Engine::RenderMode renderMode, Engine::Camera* camera,
                             int planeDistance) {
    LayerCanvas built;
    built.canvasRoot = Engine::GameObject::CreateUI(name);
    built.canvasRoot->transform()->SetParent(parent, false);
    auto* canvas = built.canvasRoot->AddComponent<Engine::Canvas>();
    built.contentRoot = GetContentsArea(built.canvasRoot->transform());
    canvas->SetRenderMode(renderMode);
    canvas->SetSortingOrder(sortingOrder);

    auto* scaler = built.canvasRoot->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetReferencePixelsPerUnit(100);

    canvas->SetPlaneDistance(static_cast<float>(planeDistance));
    built.raycaster = built.canvasRoot->AddComponent<Engine::GraphicRaycaster>();

    switch (renderMode) {
        // The camera argument is ignored in this mode, so the overlay path can pass null.
        case Engine::RenderMode::ScreenSpaceOverlay:
            break;
        case Engine::RenderMode::WorldSpace:
            canvas->SetWorldCamera(camera);
            break;
        case Engine::RenderMode::ScreenSpaceCamera:
            canvas->SetPixelPerfect(true);
            canvas->SetWorldCamera(camera);
            break;
        default:
            // The throw leaves the caller without a pointer to the canvas, so it has to go here;
            // the content area goes with it as its child.
            Engine::Object::DestroyImmediate(built.canvasRoot);
            throw Engine::ArgumentException();
    }
    return built;
}

}  // namespace Brivel::UI::Detail
