#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Vector2Int.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
}  // namespace Engine

namespace Tamsine::CanvasCapture {

// Renders a piece of UI off screen: a rig far from the scene (x = 1000 x its index, y = 4000) with an
// orthographic camera clearing to transparent black into a temporary render texture, and a
// screen-space canvas bound to it (constant pixel size, native texts drawn into it). Callers put
// their UI under CanvasRoot; the camera renders every frame.
class CanvasCaptureCreator {
public:
    static constexpr float FarX = 1000;
    static constexpr float FarY = 4000;
    static constexpr int SortingOrder = 32767;
    static constexpr float CameraDepth = -5;

    // Each read advances the process-wide counter; the first rig gets 1.
    static std::uint64_t Index();

    // Whole pixels; a side outside the render texture's range throws ArgumentException.
    explicit CanvasCaptureCreator(Engine::Vector2Int textureSize);
    ~CanvasCaptureCreator();

    CanvasCaptureCreator(const CanvasCaptureCreator&) = delete;
    CanvasCaptureCreator& operator=(const CanvasCaptureCreator&) = delete;

    Engine::Transform* CanvasRoot() const;
    const std::shared_ptr<Engine::RenderTexture>& RenderTex() const { return renderTex; }
    Engine::GameObject* Root() const { return root.Get(); }
    Engine::CompositeDisposable& Disposables() { return *disposable; }

    // Releases the texture to the pool and destroys the rig; a second call does nothing.
    void Dispose();

private:
    Engine::ObjectRef<Engine::GameObject> root;
    Engine::ObjectRef<Engine::Camera> camera;
    Engine::ObjectRef<Engine::Transform> canvasRoot;
    std::shared_ptr<Engine::RenderTexture> renderTex;
    std::shared_ptr<Engine::CompositeDisposable> disposable;
};

}  // namespace Tamsine::CanvasCapture
