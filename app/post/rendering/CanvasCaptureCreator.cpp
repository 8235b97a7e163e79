/*
 * Builds a small off-screen rig in the constructor (texture, root, camera, canvas) and takes it
 * down in Dispose, which the destructor also calls. A process-wide counter gives each rig its own
 * place, so rigs alive together do not appear in each other's pictures. The scene objects are held
 * by references that can expire, while the texture is borrowed from a pool and must be given back
 * once.
 */
#include "app/post/rendering/CanvasCaptureCreator.h"

#include <limits>

#include "app/coord/Define.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/ui/NativeTextGroup.h"

namespace Tamsine::CanvasCapture {

namespace {

// A plain integer without a lock, so rigs have to be created on one thread.
std::uint64_t& CounterOfCanvasCapture() {
    static std::uint64_t counter = 0;
    return counter;
}

Engine::Camera* CreateCameraOfCanvasCapture(Engine::Transform* root) {
    auto* go = Engine::GameObject::Create("Camera", root);
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 0});
    // All layers are drawn, so only the distance from other content keeps it out of the picture.
    camera->SetCullingMask(Engine::LayerMask::Everything().value);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(Coord::Define::DefaultOrthoSize);
    camera->SetNearClipPlane(-1);
    camera->SetFarClipPlane(1);
    camera->SetDepth(CanvasCaptureCreator::CameraDepth);
    return camera;
}

Engine::Transform* CreateCanvasOfCanvasCapture(Engine::Transform* root, Engine::Camera* camera) {
    auto* go = Engine::GameObject::CreateUI("Canvas", root);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(1);
    canvas->SetSortingOrder(CanvasCaptureCreator::SortingOrder);
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    // With a constant pixel size and factor 1, one canvas unit is one pixel of the texture,
    // whatever the screen's resolution.
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(1);
    scaler->SetReferencePixelsPerUnit(100);
    // Native texts under the canvas show as pictures drawn with it, so they reach the texture.
    go->AddComponent<Brivel::UI::NativeTextGroup>();
    return go->transform();
}

}  // namespace

// Every call uses up a number, so this is no mere getter. The first rig gets 1 and stands at x =
// 1000, the second 2 and x = 2000. The largest 64-bit value is never returned: the count goes to 0
// instead.
std::uint64_t CanvasCaptureCreator::Index() {
    std::uint64_t& counter = CounterOfCanvasCapture();
    const std::uint64_t next = counter + 1;
    counter = next == std::numeric_limits<std::uint64_t>::max() ? 0 : next;
    return counter;
}

CanvasCaptureCreator::CanvasCaptureCreator(Engine::Vector2Int textureSize)
    : disposable(std::make_shared<Engine::CompositeDisposable>()) {
    // Taken first: a refused size leaves no rig behind.
    renderTex = Engine::RenderTexture::GetTemporary(textureSize.x, textureSize.y, 0);
    auto* rootObject = Engine::GameObject::Create("CanvasCaptureRoot");
    rootObject->transform()->SetPosition({static_cast<float>(Index()) * FarX, FarY, 0});
    root = rootObject;
    Engine::Camera* cam = CreateCameraOfCanvasCapture(rootObject->transform());
    // Set before the canvas is bound to the camera, so the canvas meets a camera that already has
    // the texture's size.
    cam->SetTargetTexture(renderTex);
    camera = cam;
    canvasRoot = CreateCanvasOfCanvasCapture(rootObject->transform(), cam);
}

CanvasCaptureCreator::~CanvasCaptureCreator() { Dispose(); }

Engine::Transform* CanvasCaptureCreator::CanvasRoot() const { return canvasRoot.Get(); }

void CanvasCaptureCreator::Dispose() {
    // What callers registered goes first, while the rig and its texture still exist.
    disposable->Dispose();
    // The root goes at the end of the frame; its camera must not draw into a texture the pool may
    // already have handed to someone else.
    if (Engine::Camera* cam = camera.Get()) {
        cam->SetTargetTexture(nullptr);
        cam->SetEnabled(false);
    }
    if (renderTex) {
        Engine::RenderTexture::ReleaseTemporary(renderTex);
        // The empty pointer keeps a second call from giving the same texture back twice.
        renderTex.reset();
    }
    // Destroying the root takes the camera, the canvas and the callers' UI under it along. The
    // references are emptied now, so CanvasRoot and Root give null at once rather than from the
    // end of the frame.
    if (Engine::GameObject* rootObject = root.Get()) Engine::Object::Destroy(rootObject);
    root.Reset();
    canvasRoot.Reset();
}

}  // namespace Tamsine::CanvasCapture
