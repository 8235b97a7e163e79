#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine::Rx {

// A process-wide hub of messages by type: whoever publishes a T reaches every subscriber of T,
// without either knowing the other. A subscriber gets only what is published after it subscribed.
// The engine shutdown forgets every subscriber. Main thread only.
class MessageBroker {
public:
    static MessageBroker& Default();

    template <class T>
    void Publish(const T& message) {
        auto found = subjects_.find(std::type_index(typeid(T)));
        if (found == subjects_.end()) return;
        // A handler may publish or subscribe again: the subject stays alive through this call.
        auto subject = std::static_pointer_cast<Subject<T>>(found->second);
        subject->OnNext(message);
    }

    template <class T>
    Observable<T> Receive() {
        auto& slot = subjects_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<Subject<T>>();
        return *std::static_pointer_cast<Subject<T>>(slot);
    }

    // Drops every subscriber of every type.
    void Clear();

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> subjects_;
};

}  // namespace Engine::Rx
