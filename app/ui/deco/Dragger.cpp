/*
 * Turns touches on a decoration and screen-wide pinches and rotations into moves, scaling and
 * turns, and reports each through a stream. Pointer events and gestures both open with OnTouched
 * and close with OnReleased, which between them hold the per-touch flags that separate a tap from
 * a drag and keep start and end notices single. The current element, the touch count and the
 * sibling setting are shared by all elements. A release over a remover ends in the element's
 * destruction.
 */
#include "app/ui/deco/Dragger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/coord/Define.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Balloon.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UITweens.h"

namespace Tamsine {

namespace {

struct DraggerShared {
    Engine::ObjectRef<Dragger> current;
    int activeTouchCount = 0;
    bool isFixSibling = false;
};

// A function-local static is built on the first call, so it does not depend on the order in which
// other globals are initialised.
DraggerShared& SharedOfDragger() {
    static DraggerShared shared;
    return shared;
}

Engine::CanvasGroup* FrameGroupOfDragger(Engine::GameObject* frame) {
    return frame ? frame->GetComponent<Engine::CanvasGroup>() : nullptr;
}

}  // namespace

IgnoreScreenInputScope::IgnoreScreenInputScope(Dragger* dragger) : dragger_(dragger) {
    if (dragger) dragger->isIgnoreScreenInput_ = true;
}

IgnoreScreenInputScope::~IgnoreScreenInputScope() {
    // A moved-from scope holds an empty reference and so leaves the flag alone, as does one whose
    // element was destroyed first.
    if (Dragger* dragger = dragger_.Get()) dragger->isIgnoreScreenInput_ = false;
}

Dragger* Dragger::Current() { return SharedOfDragger().current.Get(); }
int Dragger::ActiveTouchCount() { return SharedOfDragger().activeTouchCount; }
bool Dragger::IsFixSibling() { return SharedOfDragger().isFixSibling; }
void Dragger::SetIsFixSibling(bool value) { SharedOfDragger().isFixSibling = value; }

void Dragger::Awake() {
    if (Engine::GameObject* frame = inActiveObj.Get()) frame->SetActive(false);
    // Every element subscribes to the same gestures, and OnPinch and OnRotate drop them unless the
    // element is the current one. The filter reads the flag at each event, so an ignore scope
    // takes effect without subscribing anew.
    Input::ScreenInput::Pinch()
        .Observable()
        .Where([this](const Input::PinchEventData&) { return !isIgnoreScreenInput_; })
        .Subscribe([this](const Input::PinchEventData& data) { OnPinch(data); })
        .AddTo(subscriptions_);
    Input::ScreenInput::Rotate()
        .Observable()
        .Where([this](const Input::RotateEventData&) { return !isIgnoreScreenInput_; })
        .Subscribe([this](const Input::RotateEventData& data) { OnRotate(data); })
        .AddTo(subscriptions_);
}

void Dragger::OnDestroy() {
    subscriptions_.Dispose();
    StopSnap();
    if (frameFade_) frameFade_.Kill();
    DraggerShared& shared = SharedOfDragger();
    // Gives back the presses still down here, whose pointer-up will not be counted by this
    // element: with 3 touches in all and 2 on this one, 1 remains.
    shared.activeTouchCount = std::max(0, shared.activeTouchCount - pressed_);
    pressed_ = 0;
    // Compared by address: the object no longer counts as alive here.
    if (auto current = shared.current.Weak().lock(); !current || current.get() == this) shared.current.Reset();
}

void Dragger::SetButtonAction(std::function<void()> action) {
    UI::ExButton* frameButton = button.Get();
    if (!frameButton) return;
    // Clearing first makes the new action replace the old one; an empty action just leaves the
    // button without any.
    frameButton->onClick().RemoveAllListeners();
    if (action) frameButton->onClick().AddListener(std::move(action));
}

void Dragger::Init(Engine::Vector3 pos, float scale, Engine::Vector3 rotate) {
    transform()->SetLocalPosition(pos);
    transform()->SetLocalScale({scale, scale, 1});
    transform()->SetEulerAngles(rotate);
    // The next pinch goes on from this value. It is not clamped here, so a start scale of 5 drops
    // to 4 or less at the first pinch.
    actualScale_ = scale;
}

void Dragger::SetEnable(bool flag) {
    // The frame is hidden when enabling too; it comes back when the element is selected.
    if (Engine::GameObject* frame = inActiveObj.Get()) frame->SetActive(false);
    if (Engine::Graphic* graphic = raycastGraphic.Get()) graphic->SetRaycastTarget(flag);
    isEnable_ = flag;
}

// Hides the frame and text field of the old current element, then hands the place to the given
// one; null leaves no current element.
void Dragger::ReleaseCurrent(Dragger* dragger) {
    DraggerShared& shared = SharedOfDragger();
    if (Dragger* current = shared.current.Get()) {
        if (Engine::GameObject* frame = current->inActiveObj.Get()) {
            frame->SetActive(false);
            current->ShowTextField(false);
        }
    }
    shared.current = dragger;
}

// Acts on the element passed in, not on this one. With isInit it becomes current without showing
// its frame, and null only releases the old one.
void Dragger::ChangeCurrent(Dragger* dragger, bool isInit) {
    if (Current() != dragger) ReleaseCurrent(dragger);
    if (isInit || !dragger) return;
    Engine::GameObject* frame = dragger->inActiveObj.Get();
    if (!frame) return;
    // A fade left running from Flush would go on pulling the alpha down to 0 after it is set to 1
    // below.
    if (dragger->frameFade_) dragger->frameFade_.Kill();
    frame->SetActive(true);
    dragger->ShowTextField(true);
    if (Engine::CanvasGroup* group = FrameGroupOfDragger(frame)) group->SetAlpha(1);
}

void Dragger::ShowTextField(bool show) {
    if (auto* balloon = gameObject()->GetComponent<Balloon>()) balloon->ShowTextField(show);
}

void Dragger::SetSelectFrameEnable(bool flag) {
    if (Engine::GameObject* frame = inActiveObj.Get()) frame->SetActive(flag);
    if (UI::ExButton* frameButton = button.Get()) frameButton->gameObject()->SetActive(flag);
}

bool Dragger::GetSelectFrameEnable() const {
    Engine::GameObject* frame = inActiveObj.Get();
    return frame && frame->activeSelf();
}

void Dragger::OnPointerDown(Engine::PointerEventData&) {
    // Counted even when the element is disabled, as in OnPointerUp, so the two stay in balance if
    // SetEnable is called between them.
    ++SharedOfDragger().activeTouchCount;
    ++pressed_;
    OnTouched();
}

void Dragger::OnPointerUp(Engine::PointerEventData&) {
    DraggerShared& shared = SharedOfDragger();
    shared.activeTouchCount = std::max(0, shared.activeTouchCount - 1);
    pressed_ = std::max(0, pressed_ - 1);
    OnReleased(false);
}

void Dragger::OnTouched() {
    // A pointer-down, a drag and a gesture can all report the same touch. Only the first resets
    // the state, so a second finger neither restarts the tap time nor clears didDrag_.
    if (!isEnable_ || didTouch_) return;
    didTouch_ = true;
    tapStartTime_ = Engine::Time::time();
    didDrag_ = false;
    didDragStartNotice_ = false;
    didDragEndNotice_ = false;
    // Sent only if the element was already current; a tap that selects it sends no touch start,
    // because the selection happens on release.
    if (Current() == this) touchStart_.OnNext(gameObject());
}

void Dragger::OnReleased(bool isIgnoreTap) {
    if (!isEnable_) return;
    // Touched at 10.0 s and released at 10.15 s without a drag is a tap; released at 10.3 s it is
    // not.
    if (!isIgnoreTap && !didDrag_ && Engine::Time::time() - tapStartTime_ <= TapSeconds) {
        // Sent before the selection changes, so a listener still sees the previous current
        // element.
        tap_.OnNext({});
        ChangeCurrent(this, false);
        if (!IsFixSibling()) transform()->SetAsLastSibling();
    }
    didTouch_ = false;
    // Sends the end once per touch, even if several releases follow one another. A plain tap sends
    // it too, with id -1, as no drag has set processingId_.
    if (!didDragEndNotice_) {
        didDragEndNotice_ = true;
        dragEnd_.OnNext(processingId_);
    }
    processingId_ = -1;
    if (isOnRemover_) {
        isOnRemover_ = false;
        // The shared value lets go at once, not only when the object goes at the frame's end.
        if (SharedOfDragger().current.Get() == this) SharedOfDragger().current.Reset();
        // A listener may destroy the element itself.
        Engine::ObjectRef<Engine::GameObject> self = gameObject();
        remove_.OnNext({id_, gameObject()});
        if (Engine::GameObject* object = self.Get()) Engine::Object::Destroy(object);
    }
}

// Raises the element at each call but sends the notice once per touch, so a pinch and a rotation
// that begin together give a single start.
void Dragger::DragStartNotice() {
    if (!IsFixSibling()) transform()->SetAsLastSibling();
    if (didDragStartNotice_) return;
    didDragStartNotice_ = true;
    dragStart_.OnNext(processingId_);
}

void Dragger::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (!isEnable_) return;
    OnTouched();
    // An id of 0 or more means another finger already leads the drag. An element that is not
    // current does not move until it has been selected.
    if (processingId_ >= 0 || Current() != this) return;
    processingId_ = eventData.pointerId();
    const Engine::Vector3 local = transform()->localPosition();
    // Keeps the distance between finger and element, so it does not jump under the finger. Pointer
    // (120, 80) on an element at (100, 50) gives (20, 30); a later pointer at (150, 90) then puts
    // it at (130, 60).
    touchPoint_ = CanvasExtension::PointerToPos(eventData.position()) - Engine::Vector2(local.x, local.y);
    ChangeCurrent(this, false);
    DragStartNotice();
}

void Dragger::OnDrag(Engine::PointerEventData& eventData) {
    if (!isEnable_ || eventData.pointerId() != processingId_ || Current() != this) return;
    didDrag_ = true;
    CheckRemover(eventData);
    // Over a remover the snap tween moves the element; following the finger as well would
    // overwrite it.
    if (isOnRemover_) return;
    const Engine::Vector2 p = CanvasExtension::PointerToPos(eventData.position()) - touchPoint_;
    const Engine::Vector3 position(p.x, p.y, 0);
    transform()->SetLocalPosition(position);
    drag_.OnNext(position);
}

void Dragger::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!isEnable_ || eventData.pointerId() != processingId_ || Current() != this) return;
    OnReleased(false);
}

void Dragger::StopSnap() {
    if (snapMove_) snapMove_.Kill();
    if (snapScaleTween_) snapScaleTween_.Kill();
    snapMove_ = {};
    snapScaleTween_ = {};
}

void Dragger::CheckRemover(Engine::PointerEventData& eventData) {
    Engine::GameObject* remover = nullptr;
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(eventData, hits);
        // Takes the first hit with the tag, passing over whatever else lies under the finger, such
        // as the dragged element.
        for (const Engine::RaycastResult& hit : hits) {
            Engine::GameObject* object = hit.gameObject.Get();
            if (object && object->CompareTag(RemoverTag)) {
                remover = object;
                break;
            }
        }
    }
    // Acts only when the state changes, so the vibration and the notice come once per crossing and
    // not at every drag event.
    if (remover && !isOnRemover_) {
        isOnRemover_ = true;
        Vibration::Do(VibrationType::Tap);
        beforeScale_ = transform()->localScale();
        StopSnap();
        const Engine::Vector3 at = remover->transform()->position();
        const Engine::Vector3 target(std::nearbyint(at.x), std::nearbyint(at.y), std::nearbyint(at.z));
        snapMove_ = Engine::DOMove(transform(), target, snapTime);
        snapMove_.SetTarget(this);
        snapScaleTween_ = Engine::DOScale(transform(), snapScale, snapTime);
        snapScaleTween_.SetTarget(this);
        removeOnState_.OnNext(true);
    } else if (!remover && isOnRemover_) {
        isOnRemover_ = false;
        // Only the scale is animated back. The position needs no tween, because OnDrag goes on to
        // place the element at the finger once the flag is false.
        StopSnap();
        snapScaleTween_ = Engine::DOScale(transform(), beforeScale_, snapTime);
        snapScaleTween_.SetTarget(this);
        removeOnState_.OnNext(false);
    }
}

void Dragger::OnPinch(const Input::PinchEventData& data) {
    if (!isEnable_ || Current() != this) return;
    if (data.status == Input::PinchStatus::Begin) {
        OnTouched();
        ChangeCurrent(this, false);
        DragStartNotice();
    } else if (data.status == Input::PinchStatus::End) {
        // True keeps a short pinch from counting as a tap.
        OnReleased(true);
        return;
    }
    // Each delta adds to the last clamped scale: from 1.0, a delta of 50 gives 1.5, then -100
    // gives 0.5, and another -50 stops at 0.25. Storing the clamped value lets a reversed pinch
    // act at once.
    const float scale = std::clamp(actualScale_ + data.delta / 100.0f, MinimumSize, MaxSize);
    transform()->SetLocalScale({scale, scale, 1});
    actualScale_ = scale;
    AdjustFrameSize(scale, false);
    scale_.OnNext({scale, scale, 1});
}

void Dragger::OnRotate(const Input::RotateEventData& data) {
    if (!isEnable_ || Current() != this) return;
    if (data.status == Input::RotateStatus::Begin) {
        OnTouched();
        ChangeCurrent(this, false);
        DragStartNotice();
    } else if (data.status == Input::RotateStatus::End) {
        const Engine::Vector3 euler = transform()->localEulerAngles();
        // fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330. The stored
        // angles thus lie between 0 and 360.
        const auto wrap = [](float degrees) {
            const float r = std::fmod(degrees, 360.0f);
            return r < 0 ? r + 360.0f : r;
        };
        lastRotation_ = {wrap(euler.x), wrap(euler.y), wrap(euler.z)};
        OnReleased(true);
        return;
    }
    // The total is added to the angle stored when the last rotation ended, so that angle must stay
    // unchanged during the gesture.
    float z = lastRotation_.z + data.total;
    // The remainder takes the sign of z: 92 leaves 2 and -92 leaves -2. If that is within the snap
    // limit, subtracting it gives 90 or -90.
    const float r = std::fmod(z, 90.0f);
    if (std::abs(r) <= Coord::Define::RotationZSnap) z -= r;
    transform()->SetLocalEulerAngles({0, 0, z});
    rotation_.OnNext({0, 0, z});
}

// Changes the transform only: the frame is not adjusted and no scale notice is sent. z is passed
// on unclamped.
void Dragger::SetScale(Engine::Vector3 scale) {
    transform()->SetLocalScale(
        {std::clamp(scale.x, MinimumSize, MaxSize), std::clamp(scale.y, MinimumSize, MaxSize), scale.z});
}

int Dragger::GetSiblingIndex() const { return transform()->GetSiblingIndex(); }

Engine::Vector2 Dragger::FrameSize(bool force) {
    // The size is read once and kept, unless forced. A size of zero is not stored, so a call made
    // before layout leaves the next one to try again.
    if (force || (!frameSizeTaken_ && inActiveObj)) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
        const Engine::Vector2 size = rect ? rect->rect().size() : Engine::Vector2();
        if (size.x > 0 && size.y > 0) {
            frameSize_ = size;
            frameSizeTaken_ = true;
        }
    }
    return frameSize_;
}

void Dragger::AdjustFrameSize(float scale, bool force) {
    Engine::GameObject* frame = inActiveObj.Get();
    if (!frame || scale == 0) return;
    // The inverse cancels the scale the element passes down, so the frame's lines keep their
    // thickness while its rectangle grows. For a 200 by 100 element at scale 2, the frame gets
    // scale 0.5 and size 400 by 200. A scale of 0 is turned away above because of this division.
    frame->transform()->SetLocalScale({1 / scale, 1 / scale, 1});
    auto* frameRect = dynamic_cast<Engine::RectTransform*>(frame->transform());
    if (!frameRect) return;
    const Engine::Vector2 size = FrameSize(force) * scale;
    frameRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
    frameRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
}

// Does nothing without a CanvasGroup on the frame. After the fade the frame is still active at
// alpha 0, so GetSelectFrameEnable goes on returning true, and ChangeCurrent has to set the alpha
// back to 1.
void Dragger::Flush() {
    Engine::GameObject* frame = inActiveObj.Get();
    Engine::CanvasGroup* group = FrameGroupOfDragger(frame);
    if (!group) return;
    frame->SetActive(true);
    group->SetAlpha(1);
    if (frameFade_) frameFade_.Kill();
    frameFade_ = Engine::DOFade(group, 0, Coord::Define::FlushTime);
    frameFade_.SetTarget(this);
}

}  // namespace Tamsine
