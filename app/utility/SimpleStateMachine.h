#pragma once

#include <map>
#include <memory>
#include <type_traits>

#include "engine/rx/Disposable.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/TimeOperators.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::SimpleStateMachine {

// One state of a SimpleStateMachine.
class IState {
public:
    virtual ~IState() = default;
    // The state becomes current.
    virtual void Enter() = 0;
    // Once per frame while current.
    virtual void Update() = 0;
    // The state stops being current.
    virtual void Exit() = 0;
};

// Runs one state object at a time, chosen by a member of TState; the member 0 means no state.
// Changing state exits the old one before entering the new one, inside ChangeState; the current
// state is updated once per frame. Main thread only.
template <class TState>
    requires std::is_enum_v<TState> && std::is_same_v<std::underlying_type_t<TState>, int>
class SimpleStateMachine final : public Engine::IDisposable {
public:
    SimpleStateMachine();
    ~SimpleStateMachine() override { Dispose(); }
    SimpleStateMachine(const SimpleStateMachine&) = delete;
    SimpleStateMachine& operator=(const SimpleStateMachine&) = delete;

    // The current state, for views that follow the mode.
    Engine::Rx::ReadOnlyReactiveProperty<TState> stateRp() const { return currentState; }

    // Registers `state` under `stateEnum`, replacing an earlier one.
    void ResisterState(TState stateEnum, std::shared_ptr<IState> state) { stateDic[stateEnum] = std::move(state); }
    // Moves to the state registered under `stateEnum`; an unregistered value is ignored.
    void ChangeState(TState stateEnum) {
        if (stateDic.contains(stateEnum)) currentState.SetValue(stateEnum);
    }

    // Once: ends the transitions and the updates and forgets the states.
    void Dispose() override;

private:
    static bool IsNone(TState state) { return static_cast<int>(state) == 0; }
    // The state registered under `key`, or null.
    IState* Find(TState key) const {
        auto found = stateDic.find(key);
        return found == stateDic.end() ? nullptr : found->second.get();
    }
    void Transit(TState previous, TState next);
    void UpdateCurrent();

    Engine::Rx::ReactiveProperty<TState> currentState{TState{}};
    std::map<TState, std::shared_ptr<IState>> stateDic;
    Engine::CompositeDisposable disposable;
    bool disposed = false;
};

template <class TState>
    requires std::is_enum_v<TState> && std::is_same_v<std::underlying_type_t<TState>, int>
SimpleStateMachine<TState>::SimpleStateMachine() {
    currentState.Pairwise()
        .Subscribe([this](const Engine::Rx::Pair<TState>& change) { Transit(change.Previous, change.Current); })
        .AddTo(disposable);
    Engine::Rx::EveryUpdate().Subscribe([this](std::int64_t) { UpdateCurrent(); }).AddTo(disposable);
}

template <class TState>
    requires std::is_enum_v<TState> && std::is_same_v<std::underlying_type_t<TState>, int>
void SimpleStateMachine<TState>::Dispose() {
    if (disposed) return;
    disposed = true;
    disposable.Dispose();
    stateDic.clear();
}

template <class TState>
    requires std::is_enum_v<TState> && std::is_same_v<std::underlying_type_t<TState>, int>
void SimpleStateMachine<TState>::Transit(TState previous, TState next) {
    // Held here: a state may re-register or dispose the machine from its own hooks.
    auto keep = stateDic;
    if (!IsNone(previous))
        if (IState* old = Find(previous)) old->Exit();
    if (IState* entered = Find(next)) entered->Enter();
}

template <class TState>
    requires std::is_enum_v<TState> && std::is_same_v<std::underlying_type_t<TState>, int>
void SimpleStateMachine<TState>::UpdateCurrent() {
    const TState current = currentState.Value();
    if (IsNone(current)) return;
    auto found = stateDic.find(current);
    if (found == stateDic.end()) return;
    const auto state = found->second;
    // A frame job: a failing state is logged, and the next frame updates it again.
    try {
        state->Update();
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
    }
}

}  // namespace Tamsine::SimpleStateMachine
