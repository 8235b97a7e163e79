#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "app/utility/input/IProcessor.h"
#include "engine/core/Debug.h"
#include "engine/input/InputDevices.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::Input {

namespace Detail {
struct ScreenInputProcessors;
}

// What the three gesture processors share: the event subject, the per-frame choice between the
// touch and the mouse variant, and the end of a processor. A gesture runs as a loop on the frame
// clock that holds the processor alive; Dispose cancels that loop after its Abort, so no event
// follows the Abort. Made only through Create (the loops need shared ownership). Main thread only.
template <class TEventData>
class GestureProcessor : public IProcessor, public std::enable_shared_from_this<GestureProcessor<TEventData>> {
public:
    GestureProcessor(const GestureProcessor&) = delete;
    GestureProcessor& operator=(const GestureProcessor&) = delete;

    Engine::Rx::Observable<TEventData> Observable() const { return subject.AsObservable(); }

    // Runs a variant only while somebody listens: the touch one where the input has a touch
    // screen, the mouse one where it has a mouse and a keyboard instead.
    void Update() override {
        if (disposed || !subject.HasObservers()) return;
        if (Engine::InputDevices::touchscreen())
            Process();
        else if (Engine::InputDevices::mouse() && Engine::InputDevices::keyboard())
            EditorProcess();
    }

    virtual void Process() = 0;
    virtual void EditorProcess() = 0;

    // A running gesture ends with Abort; then the subject goes and the loop stops. Idempotent.
    void Dispose() override {
        if (disposed) return;
        disposed = true;
        std::exception_ptr abortError;
        if (IsRunning()) {
            StopRunning();
            try {
                subject.OnNext(AbortRecord());
            } catch (...) {
                abortError = std::current_exception();
            }
        }
        loop.Cancel();
        subject.Dispose();
        if (abortError) std::rethrow_exception(abortError);
    }

protected:
    GestureProcessor() = default;

    virtual bool IsRunning() const = 0;
    virtual void StopRunning() = 0;
    virtual TEventData AbortRecord() const = 0;

    bool IsDisposed() const { return disposed; }
    Engine::CancellationToken LoopToken() const { return loop.Token(); }
    void Publish(const TEventData& data) const { subject.OnNext(data); }

    // Publishes the closing record of a loop; a listener's error is logged, since nobody awaits
    // the loop.
    void PublishFromLoop(const TEventData& data) const {
        try {
            if (!disposed) subject.OnNext(data);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }

    template <class Derived>
    std::shared_ptr<Derived> SharedSelf() {
        return std::static_pointer_cast<Derived>(this->shared_from_this());
    }

    Engine::Rx::Subject<TEventData> subject;

private:
    friend struct Detail::ScreenInputProcessors;
    // Engine shutdown: the engine abandons the loops; nothing more is published.
    void Forget() {
        disposed = true;
        StopRunning();
        subject.Dispose();
    }

    Engine::CancellationTokenSource loop;
    bool disposed = false;
};

}  // namespace Tamsine::Input
