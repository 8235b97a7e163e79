/*
 * Keeps one lazily made processor of each kind in a process-wide state and updates them in the
 * order they were first requested. The accessors and Update reach that state through one function
 * that checks the thread. Component instances hold no gesture state, so it does not matter which
 * of them drives a frame.
 */
#include "app/utility/input/ScreenInput.h"

#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/EnhancedTouch.h"

namespace Tamsine::Input {
namespace Detail {

struct ScreenInputProcessors {
    ScreenInputProcessors() : shutdown(Engine::Application::OnShutdown([this] { Drop(); })) {}

    void Drop() {
        // Forget must come before the reset: a suspended loop holds its own reference, so
        // releasing the slot alone would leave its processor alive and able to publish.
        if (pinch) pinch->Forget();
        if (swipe) swipe->Forget();
        if (rotate) rotate->Forget();
        pinch.reset();
        swipe.reset();
        rotate.reset();
        processors.clear();
        ScreenInput::Enable = true;
        lastDrivenFrame = -1;
    }

    std::shared_ptr<PinchProcessor> pinch;
    std::shared_ptr<SwipeProcessor> swipe;
    std::shared_ptr<RotateProcessor> rotate;
    std::vector<std::shared_ptr<IProcessor>> processors;
    // Several components still drive the processors once a frame.
    int lastDrivenFrame = -1;
    // Declared last, so the members Drop touches are already initialised when the callback is
    // registered.
    Engine::PlayerLoopRegistration shutdown;
};

}  // namespace Detail

namespace {

using Detail::ScreenInputProcessors;

// The assertion runs first, with the caller's name, so the static state is also built on the main
// thread.
ScreenInputProcessors& ScreenInputState(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static ScreenInputProcessors state;
    return state;
}

template <class T>
T& ScreenInputFirstRequest(std::shared_ptr<T>& slot, ScreenInputProcessors& state) {
    if (!slot) {
        slot = T::Create();
        // The slot and the list share one object: the slot keeps its type for the accessor, the
        // list serves the per-frame drive.
        state.processors.push_back(slot);
    }
    return *slot;
}

}  // namespace

PinchProcessor& ScreenInput::Pinch() {
    auto& state = ScreenInputState("ScreenInput::Pinch");
    return ScreenInputFirstRequest(state.pinch, state);
}

SwipeProcessor& ScreenInput::Swipe() {
    auto& state = ScreenInputState("ScreenInput::Swipe");
    return ScreenInputFirstRequest(state.swipe, state);
}

RotateProcessor& ScreenInput::Rotate() {
    auto& state = ScreenInputState("ScreenInput::Rotate");
    return ScreenInputFirstRequest(state.rotate, state);
}

// Refers to the live list, which a first request extends; a caller that loops over it must not
// request a new processor meanwhile.
const std::vector<std::shared_ptr<IProcessor>>& ScreenInput::Processors() {
    return ScreenInputState("ScreenInput::Processors").processors;
}

void ScreenInput::Awake() { Engine::EnhancedTouch::Enable(); }

void ScreenInput::OnDestroy() { Engine::EnhancedTouch::Disable(); }

void ScreenInput::Update() {
    auto& state = ScreenInputState("ScreenInput::Update");
    const int frame = Engine::Time::frameCount();
    if (state.lastDrivenFrame == frame) return;
    // Marked before the Enable check, so a frame skipped while off is not made up by another
    // component.
    state.lastDrivenFrame = frame;
    if (!Enable) return;
    // A listener may ask for another processor meanwhile; it is driven from the next frame.
    const auto processors = state.processors;
    // The copy also holds references, so a processor stays valid here even if the shared list is
    // cleared during the pass.
    for (const auto& processor : processors) processor->Update();
}

}  // namespace Tamsine::Input
