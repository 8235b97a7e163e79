#pragma once

#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {

class Component;
class Transform;

namespace Detail {
// Enabled behaviours on objects active in the hierarchy, and components that are no behaviours.
bool ShouldSendToComponent(const Component* component);
// A handler threw: logged with the component, and the event goes on to the next handler.
void LogEventException(const std::exception_ptr& exception, const Component* component);
[[noreturn]] void ThrowInvalidEventData(const std::type_info& given, const std::type_info& expected);
}  // namespace Detail

// Sends events to the components of objects.
//
//   ExecuteEvents::Execute(target, eventData, ExecuteEvents::pointerClickHandler);
//   ExecuteEvents::Execute<IMyHandler>(target, eventData, [](IMyHandler& h, BaseEventData& e) { h.OnMy(e); });
//
// A handler that throws is logged with its component; the other handlers still get the event.
class ExecuteEvents {
public:
    template <class T>
    using EventFunction = void (*)(T& handler, BaseEventData& eventData);

    // Calls `functor` on every component of `target` that implements T and may receive events, in
    // component order. False when there was none (or no target).
    template <class T>
    static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<T> functor);
    // Execute on `root`, then on its parents, until an object has a handler; returns that object,
    // or null when none had one.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<T> functor);
    // The nearest object from `root` up the parent chain that would receive T, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* root);
    template <class T>
    static bool CanHandleEvent(GameObject* target);
    // `root`'s transform and its ancestors, nearest first.
    static void GetEventChain(GameObject* root, std::vector<Transform*>& eventChain);

    // The event data as the type a handler expects; ArgumentException when it is another kind.
    template <class T>
    static T& ValidateEventData(BaseEventData& data) {
        if (auto* typed = dynamic_cast<T*>(&data)) return *typed;
        Detail::ThrowInvalidEventData(typeid(data), typeid(T));
    }

    // The event functions of the built-in events.
    static void pointerEnterHandler(IPointerEnterHandler& handler, BaseEventData& eventData);
    static void pointerExitHandler(IPointerExitHandler& handler, BaseEventData& eventData);
    static void pointerDownHandler(IPointerDownHandler& handler, BaseEventData& eventData);
    static void pointerUpHandler(IPointerUpHandler& handler, BaseEventData& eventData);
    static void pointerClickHandler(IPointerClickHandler& handler, BaseEventData& eventData);
    static void initializePotentialDrag(IInitializePotentialDragHandler& handler, BaseEventData& eventData);
    static void beginDragHandler(IBeginDragHandler& handler, BaseEventData& eventData);
    static void dragHandler(IDragHandler& handler, BaseEventData& eventData);
    static void endDragHandler(IEndDragHandler& handler, BaseEventData& eventData);
    static void dropHandler(IDropHandler& handler, BaseEventData& eventData);
    static void scrollHandler(IScrollHandler& handler, BaseEventData& eventData);
    static void updateSelectedHandler(IUpdateSelectedHandler& handler, BaseEventData& eventData);
    static void selectHandler(ISelectHandler& handler, BaseEventData& eventData);
    static void deselectHandler(IDeselectHandler& handler, BaseEventData& eventData);

private:
    template <class T>
    struct Receiver {
        Component* component;
        T* handler;
    };
    template <class T>
    static void GetEventList(GameObject* target, std::vector<Receiver<T>>& receivers);
};

template <class T>
void ExecuteEvents::GetEventList(GameObject* target, std::vector<Receiver<T>>& receivers) {
    if (!target || !target->IsAlive()) return;
    const std::size_t count = target->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = target->GetComponentAtIndex(i);
        auto* handler = dynamic_cast<T*>(component);
        if (handler && Detail::ShouldSendToComponent(component)) receivers.push_back({component, handler});
    }
}

template <class T>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& eventData, EventFunction<T> functor) {
    std::vector<Receiver<T>> receivers;
    GetEventList<T>(target, receivers);
    for (const auto& receiver : receivers) {
        // An earlier handler may have destroyed this one.
        if (!receiver.component->gameObject()) continue;
        try {
            functor(*receiver.handler, eventData);
        } catch (...) {
            Detail::LogEventException(std::current_exception(), receiver.component);
        }
    }
    return !receivers.empty();
}

template <class T>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<T> functor) {
    if (!root || !root->IsAlive()) return nullptr;
    for (Transform* t = root->transform(); t; t = t->parent()) {
        GameObject* candidate = t->gameObject();
        if (Execute<T>(candidate, eventData, functor)) return candidate;
    }
    return nullptr;
}

template <class T>
bool ExecuteEvents::CanHandleEvent(GameObject* target) {
    if (!target || !target->IsAlive()) return false;
    const std::size_t count = target->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = target->GetComponentAtIndex(i);
        if (dynamic_cast<T*>(component) && Detail::ShouldSendToComponent(component)) return true;
    }
    return false;
}

template <class T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    if (!root || !root->IsAlive()) return nullptr;
    for (Transform* t = root->transform(); t; t = t->parent())
        if (CanHandleEvent<T>(t->gameObject())) return t->gameObject();
    return nullptr;
}

}  // namespace Engine
