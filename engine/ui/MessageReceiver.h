#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;

// Named messages with one text argument, sent to an object by name: the way native plug-ins
// report back ("OnTextEdited" with the new text) to a receiver object.
//
// A component takes messages by also deriving from MessageReceiver and registering a handler per
// message name, usually in its constructor or Awake:
//
//     class EditTextReceiver : public MonoBehaviour, public MessageReceiver {
//     public:
//         EditTextReceiver() {
//             RegisterMessageHandler("OnTextEdited", [this](const std::string& text) { OnTextEdited(text); });
//         }
//     };
//
//     SendMessage(receiverObject, "OnTextEdited", "hello");
//     SendMessage("NativeEditTextReceiver", "OnTextEdited", "hello");   // found by name
//
// SendMessage calls the handler of that name on every receiver component of the object, in
// component order, enabled or not. Plug-ins on other threads post the call to the main thread
// (MainThread::Post); the handlers run on the main thread.
class MessageReceiver {
public:
    using MessageHandler = std::function<void(const std::string& argument)>;

    MessageReceiver();
    virtual ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    // Adds or replaces the handler of `method`. ArgumentException for an empty name or handler.
    void RegisterMessageHandler(std::string method, MessageHandler handler);
    void UnregisterMessageHandler(std::string_view method);
    // Null when there is none.
    const MessageHandler* FindMessageHandler(std::string_view method) const;

private:
    std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Calls `method` with `argument` on the receivers of `target` (see MessageReceiver) and returns how
// many handlers ran. A handler that throws is logged and the others still run. With
// RequireReceiver, a message nobody takes (or a missing target) is logged as an error.
int SendMessage(GameObject* target, std::string_view method, const std::string& argument,
                SendMessageOptions options = SendMessageOptions::RequireReceiver);
// The same to the object GameObject::Find finds by that name (or path).
int SendMessage(std::string_view objectName, std::string_view method, const std::string& argument,
                SendMessageOptions options = SendMessageOptions::RequireReceiver);
// The handlers of `method` on `target`'s receivers, in component order, each bound to its
// component (valid while the component lives).
std::vector<MessageReceiver::MessageHandler> GetMessageHandlers(GameObject* target, std::string_view method);

}  // namespace Engine
