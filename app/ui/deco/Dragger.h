#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class GameObject;
class Graphic;
}  // namespace Engine

namespace Tamsine {

namespace Input {
struct PinchEventData;
struct RotateEventData;
}  // namespace Input
namespace UI {
class ExButton;
}

class Dragger;

// While it lives, the element ignores the screen-wide pinches and rotations.
class IgnoreScreenInputScope {
public:
    explicit IgnoreScreenInputScope(Dragger* dragger);
    ~IgnoreScreenInputScope();
    IgnoreScreenInputScope(IgnoreScreenInputScope&& other) noexcept : dragger_(std::move(other.dragger_)) {
        other.dragger_.Reset();
    }
    IgnoreScreenInputScope(const IgnoreScreenInputScope&) = delete;
    IgnoreScreenInputScope& operator=(const IgnoreScreenInputScope&) = delete;
    IgnoreScreenInputScope& operator=(IgnoreScreenInputScope&&) = delete;

private:
    Engine::ObjectRef<Dragger> dragger_;
};

// A decoration of the outfit picture the user moves, scales and turns. One element at a time is
// the current one: it shows its selection frame and alone follows drags, pinches and two-finger
// turns; an element is selected by a tap. Dropped on an object tagged "Remover" it is removed.
// Main thread only.
class Dragger : public Engine::MonoBehaviour,
                public Engine::IPointerDownHandler,
                public Engine::IPointerUpHandler,
                public Engine::IBeginDragHandler,
                public Engine::IDragHandler,
                public Engine::IEndDragHandler {
public:
    static constexpr float MinimumSize = 0.25f;
    static constexpr float MaxSize = 4.0f;
    // A release within this many seconds of the touch, without a drag, is a tap.
    static constexpr float TapSeconds = 0.2f;
    static constexpr const char* RemoverTag = "Remover";

    // Set by the element's template.
    Engine::ObjectRef<Engine::GameObject> inActiveObj;
    Engine::ObjectRef<UI::ExButton> button;
    Engine::ObjectRef<Engine::Graphic> raycastGraphic;
    float snapTime = 0.15f;
    float snapScale = 0.3f;

    // Shared by every element. Current never names a destroyed element.
    static Dragger* Current();
    static int ActiveTouchCount();
    static bool IsFixSibling();
    static void SetIsFixSibling(bool value);

    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    void SetButtonAction(std::function<void()> action);

    void Init(Engine::Vector3 pos, float scale, Engine::Vector3 rotate);
    void SetEnable(bool flag);
    bool isEnable() const { return isEnable_; }

    void ChangeCurrent(Dragger* dragger, bool isInit);
    static void ReleaseCurrent(Dragger* dragger);

    void OnTouched();
    void OnReleased(bool isIgnoreTap);

    void SetSelectFrameEnable(bool flag);
    bool GetSelectFrameEnable() const;

    IgnoreScreenInputScope GetIgnoreScreenInputScope() { return IgnoreScreenInputScope(this); }
    bool isIgnoreScreenInput() const { return isIgnoreScreenInput_; }

    // x and y within MinimumSize..MaxSize; the pinch goes on from its own last scale.
    void SetScale(Engine::Vector3 scale);
    void SetLastRotation(Engine::Vector3 rotation) { lastRotation_ = rotation; }
    Engine::Vector3 lastRotation() const { return lastRotation_; }
    int GetSiblingIndex() const;
    void AdjustFrameSize(float scale, bool force);
    // Shows the frame and fades it out.
    void Flush();

    bool isOnRemover() const { return isOnRemover_; }
    float actualScale() const { return actualScale_; }
    int processingId() const { return processingId_; }

    Engine::Rx::Observable<Engine::GameObject*> TouchStartObservable() const { return touchStart_; }
    Engine::Rx::Observable<int> DragStartObservable() const { return dragStart_; }
    Engine::Rx::Observable<int> DragEndObservable() const { return dragEnd_; }
    Engine::Rx::Observable<Engine::Vector3> DragObservable() const { return drag_; }
    Engine::Rx::Observable<Engine::Rx::Unit> TapObservable() const { return tap_; }
    Engine::Rx::Observable<Engine::Vector3> ScaleObservable() const { return scale_; }
    Engine::Rx::Observable<Engine::Vector3> RotationObservable() const { return rotation_; }
    Engine::Rx::Observable<bool> RemoveOnStateObservable() const { return removeOnState_; }
    Engine::Rx::Observable<std::pair<std::string, Engine::GameObject*>> RemoveObservable() const { return remove_; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // The screen-wide gestures as they reach the element.
    void OnPinch(const Input::PinchEventData& data);
    void OnRotate(const Input::RotateEventData& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class IgnoreScreenInputScope;

    void DragStartNotice();
    void CheckRemover(Engine::PointerEventData& eventData);
    Engine::Vector2 FrameSize(bool force);
    void StopSnap();
    void ShowTextField(bool show);

    std::string id_;
    bool isEnable_ = false;
    bool isIgnoreScreenInput_ = false;
    bool isOnRemover_ = false;
    Engine::Vector3 lastRotation_;
    Engine::Vector3 beforeScale_ = Engine::Vector3::one();
    float actualScale_ = 1;
    Engine::Vector2 touchPoint_;
    Engine::Vector2 frameSize_;
    bool frameSizeTaken_ = false;
    int processingId_ = -1;
    float tapStartTime_ = 0;
    bool didTouch_ = false;
    bool didDrag_ = false;
    bool didDragStartNotice_ = false;
    bool didDragEndNotice_ = false;
    // Pointers pressed on this element that have not come up, so a destroyed element gives its
    // share of ActiveTouchCount back.
    int pressed_ = 0;

    Engine::Tween snapMove_;
    Engine::Tween snapScaleTween_;
    Engine::Tween frameFade_;
    Engine::CompositeDisposable subscriptions_;
    Engine::Rx::Subject<Engine::GameObject*> touchStart_;
    Engine::Rx::Subject<int> dragStart_;
    Engine::Rx::Subject<int> dragEnd_;
    Engine::Rx::Subject<Engine::Vector3> drag_;
    Engine::Rx::Subject<Engine::Rx::Unit> tap_;
    Engine::Rx::Subject<Engine::Vector3> scale_;
    Engine::Rx::Subject<Engine::Vector3> rotation_;
    Engine::Rx::Subject<bool> removeOnState_;
    Engine::Rx::Subject<std::pair<std::string, Engine::GameObject*>> remove_;
};

}  // namespace Tamsine
