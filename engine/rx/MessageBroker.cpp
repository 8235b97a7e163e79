#include "engine/rx/MessageBroker.h"

#include "engine/core/Application.h"

namespace Engine::Rx {

MessageBroker& MessageBroker::Default() {
    static MessageBroker broker;
    static PlayerLoopRegistration reset = Application::OnShutdown([] { broker.Clear(); });
    return broker;
}

void MessageBroker::Clear() {
    // The subjects go with their observers; subscriptions that are disposed later find nothing.
    auto dropped = std::move(subjects_);
    subjects_.clear();
}

}  // namespace Engine::Rx
