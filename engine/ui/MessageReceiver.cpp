/*
 * Keeps named handlers per receiver and delivers text messages to them. Sending by object name
 * resolves the object, then hands over to the overload that takes an object, which looks up and
 * calls the handler of each receiver component in turn. Exceptions from handlers end in the log
 * and do not reach the sender.
 */
#include "engine/ui/MessageReceiver.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"

namespace Engine {

MessageReceiver::MessageReceiver() = default;
MessageReceiver::~MessageReceiver() = default;

void MessageReceiver::RegisterMessageHandler(std::string method, MessageHandler handler) {
    if (method.empty()) throw ArgumentException("A message needs a name.", "method");
    if (!handler) throw ArgumentNullException("handler");
    for (auto& [name, existing] : handlers_) {
        if (name != method) continue;
        // Replacing in place keeps each name in the list once, which lets removal and lookup stop
        // at the first match.
        existing = std::move(handler);
        return;
    }
    handlers_.emplace_back(std::move(method), std::move(handler));
}

void MessageReceiver::UnregisterMessageHandler(std::string_view method) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->first != method) continue;
        handlers_.erase(it);
        return;
    }
}

// The pointer leads into handlers_, so registering or removing a handler can invalidate it; both
// callers here copy the handler for that reason.
const MessageReceiver::MessageHandler* MessageReceiver::FindMessageHandler(std::string_view method) const {
    for (const auto& [name, handler] : handlers_)
        if (name == method) return &handler;
    return nullptr;
}

std::vector<MessageReceiver::MessageHandler> GetMessageHandlers(GameObject* target, std::string_view method) {
    std::vector<MessageReceiver::MessageHandler> found;
    if (!target || !target->IsAlive()) return found;
    for (MessageReceiver* receiver : target->GetComponents<MessageReceiver>())
        if (const auto* handler = receiver->FindMessageHandler(method)) found.push_back(*handler);
    return found;
}

int SendMessage(GameObject* target, std::string_view method, const std::string& argument, SendMessageOptions options) {
    const bool required = options == SendMessageOptions::RequireReceiver;
    if (!target || !target->IsAlive()) {
        if (required) Debug::LogError("SendMessage " + std::string(method) + " has no receiver: the object is missing.");
        return 0;
    }
    int delivered = 0;
    for (MessageReceiver* receiver : target->GetComponents<MessageReceiver>()) {
        // An earlier handler may have destroyed this component.
        const auto* component = dynamic_cast<const Component*>(receiver);
        // MessageReceiver does not derive from Component, so the object is reached by a cast
        // across to the other base.
        if (component && !component->gameObject()) continue;
        const auto* handler = receiver->FindMessageHandler(method);
        if (!handler) continue;
        // Counted before the call, so a handler that throws still counts as delivered and no
        // missing receiver is reported.
        ++delivered;
        // A copy: the handler may replace itself.
        const MessageReceiver::MessageHandler call = *handler;
        try {
            call(argument);
        } catch (...) {
            Debug::LogException(std::current_exception(), component);
        }
    }
    if (delivered == 0 && required)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver on " + target->name() + ".", target);
    return delivered;
}

int SendMessage(std::string_view objectName, std::string_view method, const std::string& argument,
                SendMessageOptions options) {
    GameObject* target = GameObject::Find(objectName);
    // Reported here because the overload below receives only the object and could not log the name
    // that failed.
    if (!target) {
        if (options == SendMessageOptions::RequireReceiver)
            Debug::LogError("SendMessage: object " + std::string(objectName) + " not found.");
        return 0;
    }
    return SendMessage(target, method, argument, options);
}

}  // namespace Engine
