#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// The named parts of a view, for code that reaches them by name: `components` are the parts,
// `children` nested getters (their objects carry a ComponentGetter of their own).
class ComponentGetter : public Engine::MonoBehaviour {
public:
    // Items are equal when they refer to the same object, whatever their keys; a gone object
    // reads as none.
    struct Item {
        std::string key;
        Engine::ObjectRef<Engine::GameObject> value;

        friend bool operator==(const Item& a, const Item& b) { return a.value == b.value; }
    };

    std::vector<Item> components;
    std::vector<Item> children;

    // The part at `key` as a T: the object itself for GameObject, else its T component. A key with
    // "/" walks the nested getters ("account/jwt_input"; empty parts are skipped). Null when any
    // step is missing.
    template <class T>
    T* Get(std::string_view key) const {
        Engine::GameObject* found = Find(key);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return found;
        else
            return found->GetComponent<T>();
    }

private:
    Engine::GameObject* Find(std::string_view path) const;
    Engine::GameObject* FindKey(std::string_view key) const;
};

}  // namespace Tamsine::UI

template <>
struct std::hash<Tamsine::UI::ComponentGetter::Item> {
    std::size_t operator()(const Tamsine::UI::ComponentGetter::Item& item) const noexcept {
        return std::hash<const void*>{}(item.value.Get());
    }
};
