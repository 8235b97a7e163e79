/*
 * Collects what a subscription delivers, so a test can compare values, endings and frames
 * afterwards. SubscribeTo connects a recorder to a stream through AsObserver, whose callbacks fill
 * the fields that the query methods read.
 */
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/rx/Observable.h"

namespace Engine::Rx::Testing {

// Records what a subscription receives, and in which frame.
template <class T>
struct Recorder {
    std::vector<T> values;
    std::vector<int> valueFrames;
    int completions = 0;
    // Stays -1 until a completion arrives; an error does not set it.
    int completionFrame = -1;
    int errors = 0;
    std::exception_ptr error;

    // The callbacks write through this, so the recorder must not move or die while the
    // subscription can still deliver.
    Observer<T> AsObserver() {
        return Observer<T>::Create(
            [this](const T& value) {
                values.push_back(value);
                valueFrames.push_back(Time::frameCount());
            },
            [this](std::exception_ptr e) {
                ++errors;
                error = e;
            },
            [this] {
                ++completions;
                completionFrame = Time::frameCount();
            });
    }
    // Ignoring the returned handle keeps the subscription running; keep it only to unsubscribe
    // early.
    Disposable SubscribeTo(const Observable<T>& source) { return source.Subscribe(AsObserver()); }

    // Exactly one completion is required, so a stream that completes twice fails here while Ended
    // still accepts it.
    bool Completed() const { return completions == 1 && errors == 0; }
    bool Ended() const { return completions + errors > 0; }
    std::string ErrorMessage() const { return error ? ExceptionMessage(error) : std::string(); }

    // The type behind an exception_ptr can only be tested by rethrowing it. Types derived from E
    // match as well, and with no error the answer is false.
    template <class E>
    bool FailedWith() const {
        if (!error) return false;
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

}  // namespace Engine::Rx::Testing
