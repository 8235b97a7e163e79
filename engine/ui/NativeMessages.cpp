/*
 * Carries a message from the calling thread to the main thread, where the object is looked up and
 * the handlers run.
 */
#include "engine/ui/NativeMessages.h"

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/MessageReceiver.h"

namespace Engine {

void NativeMessages::Send(std::string objectName, std::string method, std::string text) {
    // The strings move into the task because it outlives this call.
    MainThread::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        GameObject* target = GameObject::Find(objectName);
        if (!target) {
            Debug::LogWarning("Native message " + method + ": no active object named " + objectName + ".");
            return;
        }
        // With DontRequireReceiver, SendMessage logs no error of its own, leaving just this
        // warning.
        if (SendMessage(target, method, text, SendMessageOptions::DontRequireReceiver) == 0)
            Debug::LogWarning("Native message " + method + ": " + objectName + " has no handler for it.");
    });
}

}  // namespace Engine
