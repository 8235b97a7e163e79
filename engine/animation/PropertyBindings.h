#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

// The kind of object a curve animates on its node: the first component of a type (or of a type
// derived from it), or the GameObject itself.
class AnimatedType {
public:
    template <class T>
    static AnimatedType Of();

    std::type_index type() const { return type_; }
    // For messages ("Transform").
    const std::string& name() const { return name_; }
    // The object of this kind on `node`, or null.
    Object* Find(GameObject& node) const { return find_(node); }

    friend bool operator==(const AnimatedType& a, const AnimatedType& b) { return a.type_ == b.type_; }

private:
    AnimatedType(std::type_index type, std::string name, Object* (*find)(GameObject&))
        : type_(type), name_(std::move(name)), find_(find) {}

    std::type_index type_;
    std::string name_;
    Object* (*find_)(GameObject&);
};

template <class T>
AnimatedType AnimatedType::Of() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return AnimatedType(typeid(GameObject), "GameObject", [](GameObject& node) -> Object* { return &node; });
    } else {
        static_assert(std::is_base_of_v<Component, T>, "curves animate components or GameObjects");
        return AnimatedType(typeid(T), Detail::TypeName(typeid(T)),
                            [](GameObject& node) -> Object* { return node.GetComponent<T>(); });
    }
}

// Float values that animation may write on objects, grouped as their owners store them: the
// channels of a group ("m_LocalPosition.x", ".y", ".z") are read and written together, so a clip
// that animates one channel leaves the others as they are and a vector is set once per frame.
//
// A group is registered for a type (a component type or GameObject) and serves objects of that
// type and of types derived from it; a group registered for the object's exact type wins over one
// registered for a base. Registering the same name for the same type again replaces the accessors.
// Transform ("m_LocalPosition", "m_LocalScale", "m_LocalRotation", "localEulerAnglesRaw"), GameObject
// ("m_IsActive"), Behaviour ("m_Enabled") and SpriteRenderer ("m_Color", "m_FlipX", "m_FlipY") are
// built in; other libraries register theirs at start-up. Main thread only.
class PropertyBindings {
public:
    using Reader = std::function<void(const Object&, std::span<float>)>;
    using Writer = std::function<void(Object&, std::span<const float>)>;

    struct Group {
        std::type_index owner;
        std::string name;
        // Channel suffixes; empty for a single value named `name`.
        std::vector<std::string> channels;
        bool (*accepts)(const Object&);
        Reader read;
        Writer write;
        std::size_t channelCount() const { return channels.empty() ? 1 : channels.size(); }
    };

    struct Property {
        const Group* group;
        int channel;
    };

    // A group of channels "<name>.<channel>" (or one value "<name>" when `channels` is empty).
    template <class T>
    static void RegisterGroup(std::string name, std::vector<std::string> channels,
                              std::function<void(const T&, std::span<float>)> read,
                              std::function<void(T&, std::span<const float>)> write);
    template <class T>
    static void RegisterFloat(std::string name, std::function<float(const T&)> get, std::function<void(T&, float)> set);
    // Written as true from 0.5 up, read as 1 or 0.
    template <class T>
    static void RegisterBool(std::string name, std::function<bool(const T&)> get, std::function<void(T&, bool)> set);

    // The group and channel that `propertyName` names on `target`, if any.
    static std::optional<Property> Find(const Object& target, std::string_view propertyName);
    // Whether some group registered for `type` itself has the property.
    static bool IsRegistered(std::type_index type, std::string_view propertyName);

private:
    static void Add(Group group);
};

template <class T>
void PropertyBindings::RegisterGroup(std::string name, std::vector<std::string> channels,
                                     std::function<void(const T&, std::span<float>)> read,
                                     std::function<void(T&, std::span<const float>)> write) {
    static_assert(std::is_base_of_v<Object, T>, "properties live on engine objects");
    Add(Group{typeid(T), std::move(name), std::move(channels),
              [](const Object& target) { return dynamic_cast<const T*>(&target) != nullptr; },
              [read = std::move(read)](const Object& target, std::span<float> values) {
                  read(dynamic_cast<const T&>(target), values);
              },
              [write = std::move(write)](Object& target, std::span<const float> values) {
                  write(dynamic_cast<T&>(target), values);
              }});
}

template <class T>
void PropertyBindings::RegisterFloat(std::string name, std::function<float(const T&)> get,
                                     std::function<void(T&, float)> set) {
    RegisterGroup<T>(
        std::move(name), {},
        [get = std::move(get)](const T& target, std::span<float> values) { values[0] = get(target); },
        [set = std::move(set)](T& target, std::span<const float> values) { set(target, values[0]); });
}

template <class T>
void PropertyBindings::RegisterBool(std::string name, std::function<bool(const T&)> get,
                                    std::function<void(T&, bool)> set) {
    RegisterGroup<T>(
        std::move(name), {},
        [get = std::move(get)](const T& target, std::span<float> values) { values[0] = get(target) ? 1.0f : 0.0f; },
        [set = std::move(set)](T& target, std::span<const float> values) { set(target, values[0] >= 0.5f); });
}

}  // namespace Engine
