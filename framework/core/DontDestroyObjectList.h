#pragma once

#include <typeindex>
#include <typeinfo>

namespace Engine {
class GameObject;
}

namespace Brivel {

// The process-wide registry of scene objects that survive scene changes, at most one per component
// type. Registered objects move to the engine's DontDestroyOnLoad scene. An object destroyed by
// someone else no longer counts as registered. The registry empties itself (destroying nothing) at
// every engine shutdown, so each start of the app begins with none. Main thread only.
class DontDestroyObjectList {
public:
    // When an object is registered for T: destroys obj and returns false. Otherwise marks obj to
    // survive scene changes, registers it for T and returns true. ArgumentNullException for null.
    template <class T>
    static bool Add(Engine::GameObject* obj) {
        return Add(typeid(T), obj);
    }
    template <class T>
    static bool Contains() {
        return Contains(typeid(T));
    }
    // When an object is registered for T: destroys it, removes the entry and returns true.
    template <class T>
    static bool Remove() {
        return Remove(typeid(T));
    }
    // Destroys every registered object in the order they were registered, then empties the registry.
    static void Clear();

private:
    static bool Add(std::type_index type, Engine::GameObject* obj);
    static bool Contains(std::type_index type);
    static bool Remove(std::type_index type);
};

}  // namespace Brivel
