#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Component.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/ExpansionDirection.h"
#include "framework/ui/ILayerOperator.h"
#include "framework/ui/ISubLayer.h"

namespace Brivel::UI {

class Fader;

// What every sub-layer shares whatever its keys: life state, hooks, back offers, notices and the
// curtain it may hold. Screens derive from AbstractSubLayer<TLayerKey, TSubKey> below.
//
// Hooks that screens override (OnOpen, OnClose, Refresh, OnNoticeCanBeHidden,
// OnChangeSiblingIndex, SetHitEnable) never pass errors to the stack: the *Internal call that runs
// them catches and logs them, and the state change that ends the step still happens. OnBack is
// the exception: its errors reach the stack's back dispatch, which logs them.
class AbstractSubLayerBase : public Engine::MonoBehaviour, public ISubLayer {
public:
    using RequiredComponents = std::tuple<Engine::CanvasGroup>;

    enum class ViewState : std::int32_t { None = 0, Open = 1, Opened = 2, Close = 3, Closed = 4, Destroyed = 5 };
    ENGINE_ENUM_IN_CLASS(ViewState, None, Open, Opened, Close, Closed, Destroyed)
    enum class BackReason : std::int32_t { BackKey = 0, Curtain = 1 };
    ENGINE_ENUM_IN_CLASS(BackReason, BackKey, Curtain)
    // Handles back offers, swallows them, or passes them on to the sub-layers below.
    enum class IgnoreBackReason : std::int32_t { None = 0, Block = 1, Through = 2 };
    ENGINE_ENUM_IN_CLASS(IgnoreBackReason, None, Block, Through)

    // Set per screen template (its builder); no code of the framework writes them.
    // Native texts of the sub-layers below stay visible under this one.
    bool notHideNativeText = false;
    IgnoreBackReason ignoreBackReason = IgnoreBackReason::None;
    // Wants the shared curtain directly behind it while it is the topmost that asks.
    bool useCurtain = false;
    // A tap on its own curtain is swallowed without effect.
    bool ignoreCurtainBack = false;
    // A partial overlay: what lies below is not hidden because of it.
    bool isParts = false;

    AbstractSubLayerBase();
    ~AbstractSubLayerBase() override;

    // The instance id of the sub-layer's object, stable for the object's life.
    std::int32_t GetId() const override;

    // In the opening or closing transition.
    virtual bool ShowPlaying() const;
    // State is Closed or Destroyed.
    bool Closed() const;
    bool IsParts() const { return isParts; }
    bool UseCurtainInternal() const { return useCurtain; }
    bool HideNativeText() const { return !notHideNativeText; }
    // A curtain is placed behind it and still exists.
    bool HasCurtain() const;

    // Touch acceptance of the canvas group; false once Closed, when writes are ignored.
    bool Interactable();
    void SetInteractable(bool value);
    // Opacity of the canvas group; 0 once Closed, when writes are ignored.
    float Alpha();
    void SetAlpha(float value);

    // true when the close step starts, false when the close hook has ended (also when it failed).
    Engine::Rx::Observable<bool> ClosingObservable() const { return closingSubject; }
    // While subscribed, back offers go here instead of OnBack.
    Engine::Rx::Observable<Engine::Rx::Unit> OverrideBackObservable() const { return overrideBackSubject; }

    // Starts CloseWait without waiting; its errors go to the task library's unobserved report.
    void Close(bool force);
    // Removes this sub-layer through its stack and waits for its closing; completes at once when it
    // is no longer on a layer. Fails when no stack added it.
    virtual Engine::Task<void> CloseWait(bool force) = 0;

    // ---- for the layer stack
    void SetHitEnableInternal(bool enable);
    Engine::Task<void> OnOpenInternal();
    // `index` counts from the top of its own layer; `hideText` whether a sub-layer above hides
    // native texts.
    void OnChangeSiblingIndexInternal(int index, bool hideText);
    void OnNoticeCanBeHiddenInternal(bool canHidden);
    void SetCurtain(Fader* curtain);
    void ClearCurtain();
    // Whether the offer was consumed.
    bool OnBackInternal(bool curtainTrigger);
    void RefreshInternal();
    Engine::Task<void> OnCloseInternal(bool force);

protected:
    ViewState State() const { return state_; }
    // Null once Closed; else the canvas group on this object.
    Engine::CanvasGroup* CanvasGroup();
    // The colour the curtain takes behind this sub-layer.
    virtual Engine::Color CurtainColor() const { return defaultCurtainColor; }

    void Awake() override;
    // The curtain follows this object's activity while it is placed here.
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses that extend it call the base.
    void OnDestroy() override;

    virtual Engine::Task<void> OnOpen();
    virtual Engine::Task<void> OnClose(bool force);
    virtual void Refresh() {}
    // By default the sub-layer closes itself.
    virtual void OnBack(BackReason reason);
    // By default a covered sub-layer deactivates its object and an uncovered one activates it.
    virtual void OnNoticeCanBeHidden(bool canHidden);
    virtual void OnChangeSiblingIndex(int index, bool hideText) {}
    virtual void SetHitEnable(bool enable);

    void StoreCurtainColor(Engine::Color color) { defaultCurtainColor = color; }

private:
    void LogHookWarning(const char* hook, std::exception_ptr error) const;
    void SetNativeTextsVisible(bool visible) const;

    Engine::Color defaultCurtainColor = Engine::Color::clear();
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    Engine::ObjectRef<Fader> curtainObject;
    bool hideTextStatus = false;
    ViewState state_ = ViewState::None;
    mutable std::int32_t id_ = 0;
    Engine::Rx::Subject<bool> closingSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> overrideBackSubject;
};

// The base of every screen, dialog, toast and overlay on a layer stack over `TLayerKey` (the
// layers) and `TSubKey` (the kinds). It reaches its stack only through the operator the stack
// hands it when it adds it.
template <class TLayerKey, class TSubKey>
class AbstractSubLayer : public AbstractSubLayerBase {
public:
    using Operator = ILayerOperator<TLayerKey, TSubKey>;

    TLayerKey Key() const { return key_; }
    TSubKey SubKey() const { return subKey_; }

    // Called once by the stack, right after the template was built.
    void SetConstParameter(TLayerKey key, TSubKey subKey, Operator* layerOperator, Engine::Color curtainColor) {
        key_ = key;
        subKey_ = subKey;
        this->layerOperator = layerOperator;
        StoreCurtainColor(curtainColor);
    }
    // The stack is going away: later requests find no stack.
    void ForgetOperator() { layerOperator = nullptr; }

    Engine::Task<void> CloseWait(bool force) override {
        if (!layerOperator)
            throw Engine::InvalidOperationException("The sub-layer '" + name() + "' was not added by a layer stack.");
        co_await layerOperator->Remove(this, force);
    }
    void MoveFront() {
        if (layerOperator) layerOperator->MoveFront(key_, this);
    }
    void MoveBack() {
        if (layerOperator) layerOperator->MoveBack(key_, this);
    }
    // Stretches `target` over the safe-area insets when this sub-layer's layer follows the safe area.
    void SafeAreaExpansion(Engine::Component* target, ExpansionDirection direction) {
        if (layerOperator) layerOperator->SafeAreaExpansion(key_, target, direction);
    }

private:
    Operator* layerOperator = nullptr;
    TLayerKey key_{};
    TSubKey subKey_{};
};

}  // namespace Brivel::UI
