#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

// Recycles scene components instead of creating and destroying them. The pool never creates an
// object except through the caller's factory and never destroys one; an object destroyed while
// pooled is dropped from the pool instead of being handed out again. Main thread only.
template <class T>
    requires std::is_base_of_v<Engine::Component, T>
class SimpleObjectPool {
public:
    explicit SimpleObjectPool(int capacity) {
        availablePool.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
        activePool.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    }

    // The objects rented out, in renting order.
    const std::vector<Engine::ObjectRef<T>>& ActivePool() const { return activePool; }

    // The object returned last, or a new one from createFunc when none is left; with isActive its
    // object is switched active. NullReferenceException when the factory gives no object.
    T* Rent(const std::function<T*()>& createFunc, bool isActive = true);
    // Takes `obj` back (once, however often it is returned); with isEnactive its object is switched
    // inactive. ArgumentNullException for a null obj.
    T* Return(T* obj, bool isEnactive = true);
    // Takes back every rented object, in renting order.
    void ReturnAll(bool isEnactive = true);

private:
    static bool Is(const Engine::ObjectRef<T>& entry, const T* obj) { return entry.Weak().lock().get() == obj; }
    static void SetActive(T* obj, bool value) {
        if (auto* gameObject = obj->gameObject()) gameObject->SetActive(value);
    }

    // Stack: the top is the back.
    std::vector<Engine::ObjectRef<T>> availablePool;
    std::vector<Engine::ObjectRef<T>> activePool;
};

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
T* SimpleObjectPool<T>::Rent(const std::function<T*()>& createFunc, bool isActive) {
    T* obj = nullptr;
    while (!obj && !availablePool.empty()) {
        obj = availablePool.back().Get();
        availablePool.pop_back();
    }
    if (!obj) {
        if (!createFunc) throw Engine::ArgumentNullException("createFunc");
        obj = createFunc();
        if (!obj) throw Engine::NullReferenceException("The pool's factory gave no object.");
    }
    activePool.emplace_back(obj);
    if (isActive) SetActive(obj, true);
    return obj;
}

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
T* SimpleObjectPool<T>::Return(T* obj, bool isEnactive) {
    if (!obj) throw Engine::ArgumentNullException("obj");
    auto rented = std::find_if(activePool.begin(), activePool.end(), [obj](const auto& entry) { return Is(entry, obj); });
    if (rented != activePool.end()) activePool.erase(rented);
    if (obj->IsDestroyed()) return obj;
    const bool pooled =
        std::any_of(availablePool.begin(), availablePool.end(), [obj](const auto& entry) { return Is(entry, obj); });
    if (!pooled) availablePool.emplace_back(obj);
    if (isEnactive) SetActive(obj, false);
    return obj;
}

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
void SimpleObjectPool<T>::ReturnAll(bool isEnactive) {
    // Taken out first: a hook that runs on deactivation may use the pool.
    auto rented = std::move(activePool);
    activePool.clear();
    for (const auto& entry : rented) {
        T* obj = entry.Get();
        if (!obj) continue;
        if (isEnactive) SetActive(obj, false);
        availablePool.push_back(entry);
    }
}

}  // namespace Tamsine
