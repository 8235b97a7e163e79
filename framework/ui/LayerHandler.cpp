/*
 * Holds the parts of the layer stack that do not depend on its key types: failure logging,
 * measuring the safe area and running the native text service. StartNativeText chains a one-shot
 * delay to a repeating tick, and the single handle it returns stops both.
 */
#include "framework/ui/LayerHandler.h"

#include "engine/core/Exceptions.h"
#include "engine/input/Screen.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "framework/core/R7Debug.h"
#include "framework/ui/NativeTextService.h"

namespace Brivel::UI::Detail {
namespace {

// The stack starts the native text service this many frames after it is asked to.
constexpr int NativeTextStartDelayFrames = 3;

// Catches here so that a failed tick is logged instead of escaping into the interval stream that
// calls it.
void TickNativeText(std::int64_t frame) {
    try {
        NativeTextService::Update(frame);
    } catch (...) {
        LogLayerHandlerFailure("the native text tick", std::current_exception());
    }
}

}  // namespace

void LogLayerHandlerFailure(const std::string& what, const std::exception_ptr& error) {
    R7Debug::LogError("[LayerHandler] " + what + " failed: " + Engine::ExceptionMessage(error));
}

SafeAreaHandler CurrentSafeArea(Engine::Vector2 canvasSize) {
    const Engine::Vector2 screenSize(static_cast<float>(Engine::Screen::width()),
                                     static_cast<float>(Engine::Screen::height()));
    return SafeAreaHandler(canvasSize, screenSize, Engine::Screen::safeArea());
}

Engine::Disposable StartNativeText(Engine::Vector2 canvasSize, int updateIntervalFrame, Engine::Transform* bound) {
    // Shared by the start callback and the returned handle, because the tick subscription exists
    // only after the delay. Once disposed, it also disposes a subscription set later.
    auto ticks = std::make_shared<Engine::SerialDisposable>();
    // Kept apart from the reference, which reads null in two cases: no owner was given, and ticks
    // run until the handle is disposed, or the owner died during the delay, and no ticks start.
    const bool bounded = bound != nullptr;
    Engine::ObjectRef<Engine::Transform> boundRef(bound);
    auto start = Engine::Rx::TimerFrame(NativeTextStartDelayFrames)
                     .Subscribe([=](std::int64_t) {
                         try {
                             NativeTextService::Init(canvasSize);
                         } catch (...) {
                             LogLayerHandlerFailure("starting the native text service", std::current_exception());
                             // Without a successful Init, no ticks are scheduled.
                             return;
                         }
                         auto interval = Engine::Rx::IntervalFrame(updateIntervalFrame);
                         if (bounded) {
                             auto* owner = boundRef.Get();
                             if (!owner) return;
                             interval = Engine::TakeUntilDestroy(interval, *owner);
                         }
                         ticks->SetDisposable(interval.Subscribe(&TickNativeText));
                     });
    return Engine::Disposable::Create([start, ticks] {
        start.Dispose();
        ticks->Dispose();
    });
}

bool NativeTextInitialized() { return NativeTextService::Initialized(); }

void ClearNativeText() { NativeTextService::Clear(); }

void DisposeNativeText() { NativeTextService::Dispose(); }

}  // namespace Brivel::UI::Detail
