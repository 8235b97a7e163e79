#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class RenderTexture;

// What a camera does to its target before drawing. The app draws no skybox: Skybox clears to the
// background colour like SolidColor.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENGINE_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

// A view of the scene from the GameObject's transform, looking along its forward (+z) axis, drawn
// into a render texture or the screen. Screen points are pixels of the target from its bottom-left
// corner, z the distance in world units in front of the camera; viewport points are the same
// normalised over the camera's pixel rectangle. Only orthographic drawing is supported by the
// renderer; the perspective projection is kept for the conversions. Main thread only.
class Camera : public Behaviour {
public:
    using RenderHandler = std::function<void(Camera& camera)>;

    Camera();
    ~Camera() override;

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float value) { orthographicSize_ = value; }
    // Vertical, in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float value) { fieldOfView_ = value; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float value) { nearClipPlane_ = value; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float value) { farClipPlane_ = value; }
    // Cameras draw in increasing depth.
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }
    // Bit n draws layer n (see LayerMask); everything by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // Bit n lets objects on layer n take pointer events through this camera (see
    // PhysicsRaycaster); everything by default.
    int eventMask() const { return eventMask_; }
    void SetEventMask(int mask) { eventMask_ = mask; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    // Null draws to the screen; a destroyed texture reads as null.
    std::shared_ptr<RenderTexture> targetTexture() const;
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

    // The part of the target drawn into, normalised ((0, 0, 1, 1) the whole target).
    Rect rect() const { return rect_; }
    void SetRect(const Rect& value) { rect_ = value; }
    // `rect` clamped to the target and scaled to its pixels; setting it sets `rect`.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& value);
    int pixelWidth() const;
    int pixelHeight() const;
    // The target's size in pixels: the target texture's, else Screen::width() x Screen::height().
    int targetWidth() const;
    int targetHeight() const;
    // Width over height of the pixel rectangle (1 when it is empty).
    float aspect() const;

    // World to camera space, where the camera looks down -z (its transform's scale is ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to clip space: orthographic over +-orthographicSize high and +-size * aspect wide.
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;

    // Draws this camera once now, through the handler the renderer installs (nothing happens
    // without one). Works on disabled cameras too.
    void Render();
    static void SetRenderHandler(RenderHandler handler);

    // Called with every camera about to draw (by Render or the frame's drawing), before it
    // gathers what it sees; what a callback changes, that drawing sees. AddPreCull returns the id
    // RemovePreCull takes; a callback removed while others run is not called after.
    using CameraCallback = std::function<void(Camera& camera)>;
    static int AddPreCull(CameraCallback callback);
    static void RemovePreCull(int id);
    // Runs the pre-cull callbacks for this camera (the renderer's call); one that throws is
    // logged and the others still run.
    void SendPreCull();

    // The first enabled camera, active in the hierarchy, tagged "MainCamera", in creation order;
    // null when there is none.
    static Camera* main();
    // The enabled cameras active in the hierarchy, in increasing depth (equal depths in creation order).
    static std::vector<Camera*> allCameras();

protected:
    void OnDestroyObject() override;

private:
    void Unregister();

    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    int eventMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_ = {0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    Rect rect_ = {0, 0, 1, 1};
    bool registered_ = false;
};

}  // namespace Engine
