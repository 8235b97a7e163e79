/*
 * Runs a sub-layer from its opening to its destruction. OnOpenInternal and OnCloseInternal change
 * state_ around the awaited hooks, and other methods go by that state: CanvasGroup() gives null
 * once it is Closed or Destroyed, and OnChangeSiblingIndexInternal shows native texts only while
 * it is Opened. A close or a destruction can happen while a hook is awaited, which is why the
 * state is tested again after the wait. Closing ends by destroying the object, and OnDestroy then
 * sets the last state and disposes both streams.
 */
#include "framework/ui/AbstractSubLayer.h"

#include <exception>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/R7Debug.h"
#include "framework/ui/Fader.h"
#include "framework/ui/NativeTextService.h"

namespace Brivel::UI {
namespace {

constexpr float CurtainFadeSeconds = 0.1f;

}  // namespace

AbstractSubLayerBase::AbstractSubLayerBase() = default;
AbstractSubLayerBase::~AbstractSubLayerBase() = default;

std::int32_t AbstractSubLayerBase::GetId() const {
    // The id is kept in id_, so it can still be returned when the object is gone; until an object
    // has been seen it is 0.
    if (auto* go = gameObject()) id_ = go->GetInstanceID();
    return id_;
}

bool AbstractSubLayerBase::ShowPlaying() const {
    return state_ == ViewState::Open || state_ == ViewState::Close;
}

bool AbstractSubLayerBase::Closed() const {
    return state_ == ViewState::Closed || state_ == ViewState::Destroyed;
}

bool AbstractSubLayerBase::HasCurtain() const {
    auto* curtain = curtainObject.Get();
    return curtain && curtain->gameObject();
}

Engine::CanvasGroup* AbstractSubLayerBase::CanvasGroup() {
    if (Closed()) return nullptr;
    if (!canvasGroup) canvasGroup = GetComponent<Engine::CanvasGroup>();
    return canvasGroup.Get();
}

bool AbstractSubLayerBase::Interactable() {
    auto* group = CanvasGroup();
    return group && group->interactable();
}

void AbstractSubLayerBase::SetInteractable(bool value) {
    if (auto* group = CanvasGroup()) group->SetInteractable(value);
}

float AbstractSubLayerBase::Alpha() {
    auto* group = CanvasGroup();
    return group ? group->alpha() : 0.0f;
}

void AbstractSubLayerBase::SetAlpha(float value) {
    if (auto* group = CanvasGroup()) group->SetAlpha(value);
}

void AbstractSubLayerBase::Close(bool force) { CloseWait(force).Forget(); }

void AbstractSubLayerBase::Awake() { GetId(); }

void AbstractSubLayerBase::OnEnable() {
    if (HasCurtain()) curtainObject->gameObject()->SetActive(true);
}

void AbstractSubLayerBase::OnDisable() {
    if (HasCurtain()) curtainObject->gameObject()->SetActive(false);
}

void AbstractSubLayerBase::OnDestroy() {
    // A close still waiting in its OnClose hook finds this state and the disposed stream when it
    // resumes, so it neither sends its final false nor destroys the object again.
    state_ = ViewState::Destroyed;
    closingSubject.Dispose();
    overrideBackSubject.Dispose();
}

Engine::Task<void> AbstractSubLayerBase::OnOpen() { co_return; }

Engine::Task<void> AbstractSubLayerBase::OnClose(bool force) { co_return; }

void AbstractSubLayerBase::OnBack(BackReason reason) { Close(false); }

void AbstractSubLayerBase::OnNoticeCanBeHidden(bool canHidden) {
    if (auto* go = gameObject()) go->SetActive(!canHidden);
}

void AbstractSubLayerBase::SetHitEnable(bool enable) {
    auto* group = CanvasGroup();
    // SetInteractable and SetAlpha ignore a missing group, but this throws; SetHitEnableInternal
    // catches the error and logs a warning.
    if (!group) throw Engine::NullReferenceException("The sub-layer has no canvas group once it is closed.");
    group->SetBlocksRaycasts(enable);
}

void AbstractSubLayerBase::SetNativeTextsVisible(bool visible) const {
    NativeTextService::SetActiveGroup(GetId(), visible);
}

void AbstractSubLayerBase::LogHookWarning(const char* hook, std::exception_ptr error) const {
    R7Debug::LogWarning(std::string(hook) + " of '" + name() + "' failed: " + Engine::ExceptionMessage(error), this);
}

void AbstractSubLayerBase::SetHitEnableInternal(bool enable) {
    try {
        SetHitEnable(enable);
    } catch (...) {
        LogHookWarning("SetHitEnable", std::current_exception());
    }
}

Engine::Task<void> AbstractSubLayerBase::OnOpenInternal() {
    try {
        state_ = ViewState::Open;
        co_await OnOpen();
        // A close that has already ended ends the opening quietly: nothing is refreshed or shown,
        // and the state stays Closed.
        if (Closed()) co_return;
        // Comes after the opening hook, so Refresh can use what OnOpen prepared. If it throws, the
        // texts are not shown here.
        Refresh();
        SetNativeTextsVisible(!hideTextStatus);
    } catch (...) {
        R7Debug::LogException(std::current_exception(), this);
    }
    // An opening whose hook or refresh threw also becomes Opened; one already closed or destroyed
    // keeps its state.
    if (!Closed()) state_ = ViewState::Opened;
}

void AbstractSubLayerBase::OnChangeSiblingIndexInternal(int index, bool hideText) {
    try {
        // Stored even while the texts may not show yet: during Open with hideText false, the next
        // call still passes false, and OnOpenInternal later reads the stored value and shows them.
        hideTextStatus = hideText;
        SetNativeTextsVisible(state_ == ViewState::Opened && !hideTextStatus);
        OnChangeSiblingIndex(index, hideText);
    } catch (...) {
        LogHookWarning("OnChangeSiblingIndex", std::current_exception());
    }
}

void AbstractSubLayerBase::OnNoticeCanBeHiddenInternal(bool canHidden) {
    try {
        OnNoticeCanBeHidden(canHidden);
    } catch (...) {
        LogHookWarning("OnNoticeCanBeHidden", std::current_exception());
    }
}

void AbstractSubLayerBase::SetCurtain(Fader* curtain) {
    if (!curtain || !curtain->gameObject() || !gameObject()) return;
    // OnEnable and OnDisable pass on only later changes, so the curtain's activity is matched to
    // this object's here.
    curtain->gameObject()->SetActive(gameObject()->activeSelf());
    auto* rect = curtain->RectTransform();
    rect->SetParent(transform()->parent(), true);
    // Reparenting with true keeps the world position, which can leave a depth offset under the new
    // parent; z is set to 0 while x and y stay.
    const Engine::Vector3 position = rect->anchoredPosition3D();
    rect->SetAnchoredPosition3D({position.x, position.y, 0});
    curtain->Run(CurtainColor(), CurtainFadeSeconds, false);
    curtainObject = curtain;
}

void AbstractSubLayerBase::ClearCurtain() { curtainObject.Reset(); }

bool AbstractSubLayerBase::OnBackInternal(bool curtainTrigger) {
    // The order of the tests matters: a curtain tap with ignoreCurtainBack set is consumed even
    // under Through, while the back key under Through returns false and is left to the sub-layers
    // below. Under None, a subscriber to the override stream takes the offer in place of OnBack.
    if (curtainTrigger && ignoreCurtainBack && HasCurtain()) return true;
    if (ignoreBackReason == IgnoreBackReason::Block) return true;
    if (ignoreBackReason == IgnoreBackReason::Through) return false;
    if (!overrideBackSubject.IsDisposed() && overrideBackSubject.HasObservers())
        overrideBackSubject.OnNext(Engine::Rx::Unit{});
    else
        OnBack(curtainTrigger ? BackReason::Curtain : BackReason::BackKey);
    return true;
}

void AbstractSubLayerBase::RefreshInternal() {
    try {
        Refresh();
    } catch (...) {
        LogHookWarning("Refresh", std::current_exception());
    }
}

Engine::Task<void> AbstractSubLayerBase::OnCloseInternal(bool force) {
    // While the state is Close, a second call returns at once without waiting for the first to
    // end.
    if (state_ == ViewState::Close || Closed()) co_return;
    bool closingAnnounced = false;
    try {
        state_ = ViewState::Close;
        const std::int32_t id = GetId();
        NativeTextService::SetActiveGroup(id, false);
        NativeTextService::DestroyGroup(id);
        // Set before the send: if sending true throws, OnClose is skipped but false is still sent
        // below. If a native text call throws first, neither value is sent.
        closingAnnounced = true;
        closingSubject.OnNext(true);
        co_await OnClose(force);
    } catch (...) {
        LogHookWarning("OnClose", std::current_exception());
    }
    // Whoever saw the closing start also sees its end, even after a failed close hook.
    if (closingAnnounced && !closingSubject.IsDisposed()) {
        try {
            closingSubject.OnNext(false);
        } catch (...) {
            LogHookWarning("The closing stream", std::current_exception());
        }
    }
    if (state_ != ViewState::Destroyed) {
        // Closed is set before the destruction is requested, so CanvasGroup() already gives null
        // to code that runs in between; OnDestroy later turns the state into Destroyed.
        state_ = ViewState::Closed;
        if (auto* go = gameObject()) Engine::Object::Destroy(go);
    }
}

}  // namespace Brivel::UI
