/*
 * Pans and zooms the camera rig from drags and pinches, and frames it for the current category.
 * Setup supplies the rig and its resting position, and SetCategory then picks a framing and
 * animates to it. Drags and pinches move the camera directly and write the result into the framing
 * remembered for the current index, so changing category within that index keeps what the user
 * set. The drag position is carried in actualPos, which can differ from the position shown.
 */
#include "app/ui/coord/CoordAvatarMover.h"

#include <algorithm>
#include <cmath>

#include "app/coord/Define.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostCameraManager.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

void CoordAvatarMover::Awake() {
    // Pinches come from the shared screen input and not from this object's own pointer events, so
    // OnPinch has to test isEnable itself.
    Input::ScreenInput::Pinch()
        .Observable()
        .Subscribe([this](const Input::PinchEventData& data) { OnPinch(data); })
        .AddTo(subscriptions);
}

// A pinch that never ended (the view went away mid-gesture) must not keep drags blocked.
void CoordAvatarMover::OnEnable() { isScaling = false; }
void CoordAvatarMover::OnDisable() { isScaling = false; }

void CoordAvatarMover::OnDestroy() {
    StopAnimation();
    // The subscription's callback holds a bare `this`, so it must be dropped before the object
    // goes.
    subscriptions.Dispose();
}

void CoordAvatarMover::Setup(Post::PostCameraManager* manager) {
    cameraManager = Engine::ObjectRef<Post::PostCameraManager>(manager);
    if (!manager) return;
    // The rig's position at this moment becomes the centre for every framing and drag limit, so
    // the rig should be at rest when Setup runs.
    defaultCameraPos = manager->transform()->localPosition();
    actualPos = defaultCameraPos;
}

// The first match wins, and a category that matches no test gets the fashion framing.
std::int32_t CoordAvatarMover::GetIndex() const {
    if (ItemTypeExtension::IsThemeType(currentCategory)) return ThemeIndex;
    if (ItemTypeExtension::IsRoomType(currentCategory)) return SceneIndex;
    // Head rotation and size are judged on the whole body while the adjust panel is open.
    if (currentCategory == pb::FACELINE && !isFaceOption) return FaceIndex;
    if (ItemTypeExtension::IsFaceZoomType(currentCategory)) return FaceIndex;
    return FashionIndex;
}

CoordAvatarMover::SizeAndPos CoordAvatarMover::GetDefaultSizeAndPos(std::int32_t index) const {
    if (index == FaceIndex) {
        Engine::Vector3 pos = defaultCameraPos;
        pos.y += Coord::Define::FaceOffset;
        return {Coord::Define::FaceOrthoSize, pos};
    }
    return {Coord::Define::DefaultOrthoSize, defaultCameraPos};
}

void CoordAvatarMover::SetCategory(pb::ItemCategory category, bool faceOption) {
    currentCategory = category;
    isFaceOption = faceOption;
    const std::int32_t index = GetIndex();
    std::optional<SizeAndPos>& remembered = lastSizeAndPos.at(index);
    // The user's framing survives only a move within one index. Going from fashion to face and
    // back starts from the default again, and the scene index starts from it every time.
    const bool keep = index != SceneIndex && remembered && index == lastIndex;
    const SizeAndPos chosen = keep ? *remembered : GetDefaultSizeAndPos(index);
    // Stored even when it is the default, because OnDrag and OnPinch update an entry only if it
    // already has a value.
    remembered = chosen;
    lastIndex = index;
    DoAnimation(chosen.Pos, chosen.Size);
}

void CoordAvatarMover::DoAnimation(Engine::Vector3 pos, float size) {
    // Set to the target at once, and even without a rig, so the next drag counts from where the
    // camera is heading.
    actualPos = pos;
    StopAnimation();
    Post::PostCameraManager* rig = cameraManager.Get();
    if (!rig) return;
    sequence = Engine::Tweens::Sequence();
    sequence.Join(Engine::DOLocalMove(rig->transform(), pos, Coord::Define::OrthoDurationTime));
    sequence.Join(rig->DOOrthoSize(size, Coord::Define::OrthoDurationTime));
    sequence.SetLink(gameObject());
}

void CoordAvatarMover::StopAnimation() {
    // Stops the camera where it is instead of jumping to the end, so a new animation carries on
    // from there.
    if (sequence && sequence.IsActive()) sequence.Kill(false);
    sequence = Engine::Sequence();
}

float CoordAvatarMover::CurrentSize() const {
    const Post::PostCameraManager* rig = cameraManager.Get();
    const Engine::Camera* camera = rig ? rig->MainCamera() : nullptr;
    return camera ? camera->orthographicSize() : Coord::Define::DefaultOrthoSize;
}

// Pointer distance per unit of camera movement. Size 8 gives 100, so a drag of 50 moves the camera
// by 0.5; from size 24 up the result is zero or negative, which is why the callers test for it
// before dividing.
float CoordAvatarMover::CalcAdjust() const { return 150.0f - 6.25f * CurrentSize(); }

float CoordAvatarMover::MinSize() const {
    return GetIndex() == FaceIndex ? Coord::Define::MaxZoomFaceOrthoSize : Coord::Define::MaxZoomOrthoSize;
}

// 0 at the closest zoom the current index allows, 1 at the default size. Equal limits return 0 to
// avoid dividing by zero.
float CoordAvatarMover::ZoomFraction(float size) const {
    const float min = MinSize();
    if (min == Coord::Define::DefaultOrthoSize) return 0;
    return std::clamp((size - min) / (Coord::Define::DefaultOrthoSize - min), 0.0f, 1.0f);
}

void CoordAvatarMover::OnDrag(Engine::PointerEventData& eventData) {
    if (isScaling) return;
    isEnable = true;
    Post::PostCameraManager* rig = cameraManager.Get();
    if (!rig) return;
    const float adjust = CalcAdjust();
    const Engine::Vector2 delta = eventData.delta();
    // Deltas come from the pointer; a non-finite one would poison the remembered framing.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || adjust <= 0) return;
    const float t = ZoomFraction(CurrentSize());
    // The reach widens as the view zooms out: 2.5 across and 5 up or down at the closest zoom, 8
    // both ways at the default size.
    const float reachX = 2.5f + 5.5f * t;
    const float reachY = 5.0f + 3.0f * t;
    // The delta is subtracted because the camera must move against the finger for the picture to
    // follow it.
    const float x = std::clamp(actualPos.x - delta.x / adjust, -reachX, reachX);
    const float y = std::clamp(actualPos.y - delta.y / adjust, defaultCameraPos.y - reachY, defaultCameraPos.y + reachY);
    actualPos = {x, y, actualPos.z};

    // Only the shown copy snaps to the centre. If actualPos snapped as well, a slow drag made of
    // small steps would be pulled back each time and never leave the centre.
    Engine::Vector3 shown = actualPos;
    if (std::fabs(shown.x) <= FitRange) shown.x = 0;
    if (std::fabs(shown.y - defaultCameraPos.y) <= FitRange) shown.y = defaultCameraPos.y;
    rig->transform()->SetLocalPosition(shown);
    // lastIndex is negative until SetCategory has run, and until then there is no framing to
    // update.
    if (lastIndex >= 0)
        if (std::optional<SizeAndPos>& remembered = lastSizeAndPos.at(GetIndex())) remembered->Pos = shown;
}

void CoordAvatarMover::OnPinch(const Input::PinchEventData& eventData) {
    if (!isEnable) return;
    Post::PostCameraManager* rig = cameraManager.Get();
    if (!rig) return;
    const float adjust = CalcAdjust();
    // A delta that cannot be used skips the zoom only; the status below is still read, so the end
    // of the gesture releases the drags.
    if (std::isfinite(eventData.delta) && adjust > 0) {
        // A positive delta lowers the size and so zooms in: at size 8 a delta of 50 asks for 7.5,
        // which is then held within the limits.
        const float size = std::clamp(CurrentSize() - eventData.delta / adjust, MinSize(), Coord::Define::DefaultOrthoSize);
        // All four cameras draw one picture: they zoom together.
        rig->SetOrthographicSize(size);
        if (lastIndex >= 0)
            if (std::optional<SizeAndPos>& remembered = lastSizeAndPos.at(GetIndex())) remembered->Size = size;
    }
    // A gesture cut short (Abort) ends the pinch as End does.
    isScaling = eventData.status != Input::PinchStatus::End && eventData.status != Input::PinchStatus::Abort;
}

}  // namespace Tamsine::UI
