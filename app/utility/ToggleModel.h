#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/R7Debug.h"
#include "framework/net/RpcResult.h"

namespace Tamsine {

// An optimistic on/off state backed by an "on" request and an "off" request.
//
// Immediate mode shows a new state at once and sets it back when the request fails; a tap in the
// opposite direction while a request runs cancels that request instead of sending another.
// Confirmed mode changes the shown state only when the request succeeds and ignores taps while a
// request runs.
//
// A request still outstanding when the model is dropped completes and runs its callbacks: it
// keeps its invoker and the shown state alive by itself. Main thread only.
template <class TOnResult, class TOffResult>
class ToggleModel : public IToggleModel {
public:
    template <class T>
    using RpcFunc = std::function<Engine::Task<Brivel::Net::RpcResult<T>>(Engine::CancellationToken)>;
    // Decides whether a response without error is a success.
    template <class T>
    using CheckSuccess = std::function<bool(const std::shared_ptr<T>&)>;
    // Gets the response, or null when the call failed or none was sent.
    template <class T>
    using OnFailed = std::function<void(const std::shared_ptr<T>&)>;

    // Runs the requests of one direction, one at a time.
    template <class T>
    class Invoker : public std::enable_shared_from_this<Invoker<T>> {
    public:
        // Any of them may be empty; an empty checkSuccess accepts every response without error.
        Invoker(std::function<void()> onSuccess, CheckSuccess<T> checkSuccess, OnFailed<T> onFailed,
                RpcFunc<T> rpcFunc)
            : onSuccess(std::move(onSuccess)),
              checkSuccess(std::move(checkSuccess)),
              onFailed(std::move(onFailed)),
              rpcFunc(std::move(rpcFunc)) {}

        // A request is outstanding and has not been cancelled.
        bool IsRunning() const { return cts && !cts->IsCancellationRequested(); }

        // Sends a request; its end is handled when it comes, inside this call when the request
        // function hands back a completed result. Without a request function it fails at once.
        void Invoke(std::function<void()> onToggle, Engine::CancellationToken token);

        // Cancels the outstanding request; it still completes, as a failure.
        void Cancel() {
            if (IsRunning()) cts->Cancel();
        }

    private:
        static Engine::Task<void> CompleteAsync(std::shared_ptr<Invoker> self,
                                                std::shared_ptr<Engine::CancellationTokenSource> source,
                                                Engine::Task<Brivel::Net::RpcResult<T>> request,
                                                std::function<void()> onToggle);
        bool Succeeded(const std::optional<Brivel::Net::RpcResult<T>>& result,
                       const Engine::CancellationTokenSource& source) const;
        void CallOnFailed(const std::shared_ptr<T>& response) const {
            if (onFailed) onFailed(response);
        }

        std::function<void()> onSuccess;
        CheckSuccess<T> checkSuccess;
        OnFailed<T> onFailed;
        RpcFunc<T> rpcFunc;
        // The source of the request in progress; null when idle.
        std::shared_ptr<Engine::CancellationTokenSource> cts;
    };

    ToggleModel(bool initialValue, RpcFunc<TOnResult> changeIsOnFunc, RpcFunc<TOffResult> changeIsOffFunc,
                CheckSuccess<TOnResult> checkSuccessOn, CheckSuccess<TOffResult> checkSuccessOff,
                OnFailed<TOnResult> onFailedOn, OnFailed<TOffResult> onFailedOff,
                std::function<void()> onSuccessChangeIsOn, std::function<void()> onSuccessChangeIsOff,
                bool toggleImmediate);

    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return isOn; }
    void SetIsOn(bool value) override;
    void SetIsOnWithoutNotify(bool value) override { isOn.SetValue(value); }

private:
    // The failure callback followed by setting the state back to `revertTo`.
    template <class T>
    OnFailed<T> WithRevert(OnFailed<T> onFailed, bool revertTo) const;
    template <class Same, class Opposite>
    void Toggle(Same& same, Opposite& opposite, bool value);

    bool toggleImmediate;
    Engine::Rx::ReactiveProperty<bool> isOn{false};
    std::shared_ptr<Invoker<TOnResult>> changeIsOnInvoker;
    std::shared_ptr<Invoker<TOffResult>> changeIsOffInvoker;
};

// ---- implementation

template <class TOnResult, class TOffResult>
ToggleModel<TOnResult, TOffResult>::ToggleModel(bool initialValue, RpcFunc<TOnResult> changeIsOnFunc,
                                                RpcFunc<TOffResult> changeIsOffFunc,
                                                CheckSuccess<TOnResult> checkSuccessOn,
                                                CheckSuccess<TOffResult> checkSuccessOff,
                                                OnFailed<TOnResult> onFailedOn, OnFailed<TOffResult> onFailedOff,
                                                std::function<void()> onSuccessChangeIsOn,
                                                std::function<void()> onSuccessChangeIsOff, bool toggleImmediate)
    : toggleImmediate(toggleImmediate) {
    isOn.SetValue(initialValue);
    if (toggleImmediate) {
        onFailedOn = WithRevert(std::move(onFailedOn), false);
        onFailedOff = WithRevert(std::move(onFailedOff), true);
    }
    changeIsOnInvoker = std::make_shared<Invoker<TOnResult>>(std::move(onSuccessChangeIsOn), std::move(checkSuccessOn),
                                                             std::move(onFailedOn), std::move(changeIsOnFunc));
    changeIsOffInvoker = std::make_shared<Invoker<TOffResult>>(
        std::move(onSuccessChangeIsOff), std::move(checkSuccessOff), std::move(onFailedOff), std::move(changeIsOffFunc));
}

template <class TOnResult, class TOffResult>
template <class T>
auto ToggleModel<TOnResult, TOffResult>::WithRevert(OnFailed<T> onFailed, bool revertTo) const -> OnFailed<T> {
    // Holds the shown state itself, not the model, so a late failure never reaches a dropped model.
    return [onFailed = std::move(onFailed), state = isOn, revertTo](const std::shared_ptr<T>& response) mutable {
        try {
            if (onFailed) onFailed(response);
        } catch (...) {
            state.SetValue(revertTo);
            throw;
        }
        state.SetValue(revertTo);
    };
}

template <class TOnResult, class TOffResult>
void ToggleModel<TOnResult, TOffResult>::SetIsOn(bool value) {
    if (isOn.Value() == value) return;
    if (toggleImmediate) isOn.SetValue(value);
    // Local handles: a callback that runs inside this call may drop the model.
    auto on = changeIsOnInvoker;
    auto off = changeIsOffInvoker;
    if (value)
        Toggle(*on, *off, value);
    else
        Toggle(*off, *on, value);
}

template <class TOnResult, class TOffResult>
template <class Same, class Opposite>
void ToggleModel<TOnResult, TOffResult>::Toggle(Same& same, Opposite& opposite, bool value) {
    if (opposite.IsRunning()) {
        opposite.Cancel();
        return;
    }
    if (same.IsRunning()) return;
    std::function<void()> onToggle = [] {};
    if (!toggleImmediate) onToggle = [state = isOn, value]() mutable { state.SetValue(value); };
    same.Invoke(std::move(onToggle), Engine::CancellationToken::None());
}

template <class TOnResult, class TOffResult>
template <class T>
void ToggleModel<TOnResult, TOffResult>::Invoker<T>::Invoke(std::function<void()> onToggle,
                                                            Engine::CancellationToken token) {
    if (!rpcFunc) {
        CallOnFailed(nullptr);
        return;
    }
    if (IsRunning()) cts->Cancel();
    auto source = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token}));
    cts = source;
    Engine::Task<Brivel::Net::RpcResult<T>> request;
    try {
        request = rpcFunc(source->Token());
    } catch (...) {
        request = Engine::Tasks::FromException<Brivel::Net::RpcResult<T>>(std::current_exception());
    }
    CompleteAsync(this->shared_from_this(), std::move(source), std::move(request), std::move(onToggle)).Forget();
}

template <class TOnResult, class TOffResult>
template <class T>
bool ToggleModel<TOnResult, TOffResult>::Invoker<T>::Succeeded(
    const std::optional<Brivel::Net::RpcResult<T>>& result, const Engine::CancellationTokenSource& source) const {
    if (!result || result->HasError()) return false;
    if (source.IsCancellationRequested()) return false;
    if (!checkSuccess) return true;
    // A success without a response message cannot pass the creator's check.
    return result->Result && checkSuccess(result->Result);
}

template <class TOnResult, class TOffResult>
template <class T>
Engine::Task<void> ToggleModel<TOnResult, TOffResult>::Invoker<T>::CompleteAsync(
    std::shared_ptr<Invoker> self, std::shared_ptr<Engine::CancellationTokenSource> source,
    Engine::Task<Brivel::Net::RpcResult<T>> request, std::function<void()> onToggle) {
    std::optional<Brivel::Net::RpcResult<T>> result;
    try {
        result.emplace(co_await request);
    } catch (const Engine::OperationCanceledException&) {
    } catch (...) {
        // Request functions report failures in their result; one that throws still fails here.
        Brivel::R7Debug::LogException(std::current_exception());
    }
    // A newer request has taken over the invoker: its own end decides what is shown.
    if (self->cts != source) co_return;
    bool succeeded = false;
    try {
        succeeded = self->Succeeded(result, *source);
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
    }
    // The callbacks are the creator's: one that throws is logged and the invoker still goes idle.
    try {
        if (succeeded) {
            onToggle();
            if (self->onSuccess) self->onSuccess();
        } else {
            self->CallOnFailed(result ? result->Result : nullptr);
        }
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
    }
    if (self->cts == source) self->cts.reset();
}

}  // namespace Tamsine
