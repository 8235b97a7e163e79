/*
 * Keeps the list of live cameras, converts points between world, viewport and screen space, and
 * passes rendering on to one handler shared by all cameras. The conversions build on each other:
 * pixelRect depends on the target's size, aspect on pixelRect and the projection on aspect, so a
 * new target texture or rect affects them all. Matrices are computed afresh on each call. The
 * registry, the handler and the pre-cull callbacks are process-wide and have no lock.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Every camera not yet destroyed, in creation order. Leaked on purpose: cameras may outlive statics.
std::vector<Camera*>& Registry() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

Camera::RenderHandler& Handler() {
    static auto* handler = new Camera::RenderHandler;
    return *handler;
}

bool IsDrawing(const Camera* camera) { return camera->IsAlive() && camera->isActiveAndEnabled(); }

struct PreCullEntry {
    int id;
    std::shared_ptr<Camera::CameraCallback> callback;
};

// Leaked on purpose, as the registry.
std::vector<PreCullEntry>& PreCulls() {
    static auto* entries = new std::vector<PreCullEntry>;
    return *entries;
}

}  // namespace

Camera::Camera() {
    Registry().push_back(this);
    registered_ = true;
}

Camera::~Camera() { Unregister(); }

// Runs from both OnDestroyObject and the destructor; the flag makes the second call do nothing. A
// destroyed camera that is still referenced thus leaves the registry at once.
void Camera::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Registry(), this);
}

void Camera::OnDestroyObject() {
    Unregister();
    Behaviour::OnDestroyObject();
}

// A destroyed texture counts as none, so the camera falls back to the screen size.
std::shared_ptr<RenderTexture> Camera::targetTexture() const {
    return targetTexture_ && targetTexture_->IsAlive() ? targetTexture_ : nullptr;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

int Camera::targetWidth() const {
    auto target = targetTexture();
    return target ? target->width() : Screen::width();
}

int Camera::targetHeight() const {
    auto target = targetTexture();
    return target ? target->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth());
    float h = static_cast<float>(targetHeight());
    // The rect is clamped to the target: xMin -0.25 and xMax 0.5 on 800 pixels cover 0 to 400. An
    // inverted rect becomes empty rather than negative.
    float xMin = Mathf::Clamp01(rect_.xMin()) * w;
    float xMax = Mathf::Clamp01(rect_.xMax()) * w;
    float yMin = Mathf::Clamp01(rect_.yMin()) * h;
    float yMax = Mathf::Clamp01(rect_.yMax()) * h;
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// Stores fractions of the current target, so the target should be set first: 400 of 800 pixels is
// kept as 0.5 and gives 500 on a target 1000 wide.
void Camera::SetPixelRect(const Rect& value) {
    float w = static_cast<float>(targetWidth());
    float h = static_cast<float>(targetHeight());
    rect_ = Rect(value.x() / w, value.y() / h, value.width() / w, value.height() / h);
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width()); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height()); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // A rect without height reports 1 instead of dividing by zero.
    return r.height() > 0 ? r.width() / r.height() : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
    Transform* t = transform();
    // Scale is passed as one, so the transform's own scale does not affect the view.
    Matrix4x4 pose = t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) : Matrix4x4::identity();
    // Camera space looks down -z while the transform looks along +z.
    return pose * Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        float halfHeight = orthographicSize_;
        float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = clip.w != 0 ? clip.w : 1.0f;
    // z is the distance ahead of the camera, negative behind it. An orthographic camera at the
    // origin looking along +z, with size 5 and aspect 2, maps (5, 0, 10) to (0.75, 0.5, 10).
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

// Undoes WorldToViewportPoint, so z must be the distance from the camera. In perspective the view
// widens with it: at 90 degrees and distance 10 half the height is 10, while at distance 0 every
// point lands on the camera's own position.
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    float distance = position.z;
    float halfHeight = orthographic_ ? orthographicSize_ : distance * Mathf::Tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * aspect();
    Vector3 view((position.x * 2.0f - 1.0f) * halfWidth, (position.y * 2.0f - 1.0f) * halfHeight, -distance);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    Rect r = pixelRect();
    return {r.x() + position.x * r.width(), r.y() + position.y * r.height(), position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    Rect r = pixelRect();
    // An empty rect gives 0 on that axis instead of dividing by zero.
    return {r.width() > 0 ? (position.x - r.x()) / r.width() : 0.0f,
            r.height() > 0 ? (position.y - r.y()) / r.height() : 0.0f, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

void Camera::Render() {
    // A copy: the handler may replace itself.
    RenderHandler handler = Handler();
    if (handler) handler(*this);
}

// Replaces the one handler for all cameras; an empty one makes Render do nothing.
void Camera::SetRenderHandler(RenderHandler handler) { Handler() = std::move(handler); }

int Camera::AddPreCull(CameraCallback callback) {
    ENGINE_ASSERT_MAIN_THREAD("Camera::AddPreCull");
    static int lastId = 0;
    const int id = ++lastId;
    // Shared, so a callback that removes itself is kept alive by the snapshot in SendPreCull until
    // it returns.
    PreCulls().push_back({id, std::make_shared<CameraCallback>(std::move(callback))});
    return id;
}

void Camera::RemovePreCull(int id) {
    std::erase_if(PreCulls(), [id](const PreCullEntry& entry) { return entry.id == id; });
}

void Camera::SendPreCull() {
    // A snapshot, since a callback may add or remove callbacks; each is looked up again before it
    // runs, so a removed one is not called.
    const std::vector<PreCullEntry> snapshot = PreCulls();
    for (const PreCullEntry& entry : snapshot) {
        const auto& live = PreCulls();
        if (std::none_of(live.begin(), live.end(), [&](const PreCullEntry& e) { return e.id == entry.id; })) continue;
        // A std::exception from one callback is logged and the rest still run. A callback added
        // meanwhile is not in the snapshot and waits for the next call.
        try {
            (*entry.callback)(*this);
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
    }
}

// The first match in creation order wins, whatever its depth.
Camera* Camera::main() {
    for (Camera* camera : Registry())
        if (IsDrawing(camera) && camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Registry())
        if (IsDrawing(camera)) cameras.push_back(camera);
    // Stable, so cameras of equal depth keep their creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

}  // namespace Engine
