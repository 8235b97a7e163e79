#pragma once

#include "engine/core/Object.h"

namespace Engine {

class BaseInputModule;
class EventSystem;
class GameObject;

// What an event handler is told about the event: the event system that sends it and whether a
// handler has already used it. Derived types carry pointer data.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);
    virtual ~BaseEventData();
    BaseEventData(const BaseEventData&) = default;
    BaseEventData& operator=(const BaseEventData&) = default;

    // Null when the event system is gone.
    EventSystem* eventSystem() const;
    BaseInputModule* currentInputModule() const;
    // The event system's selected object; setting it selects through the event system.
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* value);

    bool used() const { return used_; }
    // Marks the event as taken; modules and handlers may check it.
    void Use() { used_ = true; }
    virtual void Reset() { used_ = false; }

private:
    ObjectRef<EventSystem> eventSystem_;
    bool used_ = false;
};

}  // namespace Engine
