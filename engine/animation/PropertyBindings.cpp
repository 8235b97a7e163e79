/*
 * Keeps one process-wide table from full property names such as "m_LocalPosition.x" to the
 * accessor groups that read and write them. Add stores a group once and files one entry per
 * channel under its full name; Find later picks the entry that fits a given object. Both reach the
 * table through Ready, which puts the built-in groups in first. A Property returned by Find points
 * into the table, so groups are replaced in place and never removed.
 */
#include "engine/animation/PropertyBindings.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

struct Registry {
    // Held by pointer so that a Group keeps its address when the vector grows; the entries in
    // byName point at it.
    std::vector<std::unique_ptr<PropertyBindings::Group>> groups;
    // Full property name ("m_LocalPosition.x") to its channel, in registration order.
    std::unordered_map<std::string, std::vector<PropertyBindings::Property>> byName;
    bool builtInsAdded = false;
};

// Leaked on purpose: animators may write properties while statics are torn down.
Registry& State() {
    static auto* registry = new Registry;
    return *registry;
}

// Channel 3 of "m_Color" gives "m_Color.a"; a group without channels, such as "m_FlipX", is filed
// under its bare name.
std::string ChannelName(const PropertyBindings::Group& group, std::size_t channel) {
    return group.channels.empty() ? group.name : group.name + "." + group.channels[channel];
}

// The accessors are captured as member pointers, so one pair of lambdas serves position, scale and
// both Euler names.
void RegisterVector3(std::string name, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
    PropertyBindings::RegisterGroup<Transform>(
        std::move(name), {"x", "y", "z"},
        [get](const Transform& t, std::span<float> v) {
            const Vector3 value = (t.*get)();
            v[0] = value.x;
            v[1] = value.y;
            v[2] = value.z;
        },
        [set](Transform& t, std::span<const float> v) { (t.*set)(Vector3(v[0], v[1], v[2])); });
}

void AddBuiltIns() {
    RegisterVector3("m_LocalPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    RegisterVector3("m_LocalScale", &Transform::localScale, &Transform::SetLocalScale);
    // Euler curves: blended per axis and turned into a rotation once per frame.
    for (const char* name : {"localEulerAnglesRaw", "localEulerAngles"})
        RegisterVector3(name, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    PropertyBindings::RegisterGroup<Transform>(
        "m_LocalRotation", {"x", "y", "z", "w"},
        [](const Transform& t, std::span<float> v) {
            const Quaternion q = t.localRotation();
            v[0] = q.x;
            v[1] = q.y;
            v[2] = q.z;
            v[3] = q.w;
        },
        [](Transform& t, std::span<const float> v) {
            // Blended components are no longer unit length.
            const Quaternion q(v[0], v[1], v[2], v[3]);
            // An all-zero blend has no direction to normalize, so the transform keeps the rotation
            // it has. Other lengths are fine: (0, 0, 0.5, 0.5) becomes about (0, 0, 0.707, 0.707).
            if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) return;
            t.SetLocalRotation(Quaternion::Normalize(q));
        });
    PropertyBindings::RegisterBool<GameObject>(
        "m_IsActive", [](const GameObject& g) { return g.activeSelf(); },
        [](GameObject& g, bool value) {
            // Compares with the object's own flag first, so a curve that holds its value does not
            // call SetActive on every write.
            if (g.activeSelf() != value) g.SetActive(value);
        });
    PropertyBindings::RegisterBool<Behaviour>(
        "m_Enabled", [](const Behaviour& b) { return b.enabled(); },
        [](Behaviour& b, bool value) {
            if (b.enabled() != value) b.SetEnabled(value);
        });
    PropertyBindings::RegisterGroup<SpriteRenderer>(
        "m_Color", {"r", "g", "b", "a"},
        [](const SpriteRenderer& r, std::span<float> v) {
            const Color c = r.color();
            v[0] = c.r;
            v[1] = c.g;
            v[2] = c.b;
            v[3] = c.a;
        },
        [](SpriteRenderer& r, std::span<const float> v) { r.SetColor(Color(v[0], v[1], v[2], v[3])); });
    PropertyBindings::RegisterBool<SpriteRenderer>(
        "m_FlipX", [](const SpriteRenderer& r) { return r.flipX(); },
        [](SpriteRenderer& r, bool value) { r.SetFlipX(value); });
    PropertyBindings::RegisterBool<SpriteRenderer>(
        "m_FlipY", [](const SpriteRenderer& r) { return r.flipY(); },
        [](SpriteRenderer& r, bool value) { r.SetFlipY(value); });
}

Registry& Ready() {
    Registry& registry = State();
    if (!registry.builtInsAdded) {
        // Set before the built-ins go in: each of them passes through Add, which calls Ready again
        // and would otherwise recurse without end.
        registry.builtInsAdded = true;
        AddBuiltIns();
    }
    return registry;
}

}  // namespace

void PropertyBindings::Add(Group group) {
    ENGINE_ASSERT_MAIN_THREAD("PropertyBindings");
    Registry& registry = Ready();
    for (auto& existing : registry.groups) {
        // The same name under another owner is a separate group; both then share a key in byName,
        // and Find chooses between them.
        if (existing->owner != group.owner || existing->name != group.name) continue;
        if (existing->channels == group.channels) {
            // Animators keep pointers to the group: swap the accessors in place.
            existing->read = std::move(group.read);
            existing->write = std::move(group.write);
            return;
        }
        // Other channels would no longer match the entries in byName or the channel indexes
        // already handed out.
        throw ArgumentException("The property group '" + group.name + "' is already registered with other channels.",
                                "channels");
    }
    registry.groups.push_back(std::make_unique<Group>(std::move(group)));
    const Group* added = registry.groups.back().get();
    for (std::size_t i = 0; i < added->channelCount(); ++i)
        registry.byName[ChannelName(*added, i)].push_back(Property{added, static_cast<int>(i)});
}

// Looks at the groups that share the name, in registration order. An exact type match ends the
// search at once; otherwise the last registered group that accepts the object wins, even if an
// earlier one belongs to a closer base. Empty when the name is unknown or no group accepts the
// target.
std::optional<PropertyBindings::Property> PropertyBindings::Find(const Object& target, std::string_view propertyName) {
    Registry& registry = Ready();
    auto found = registry.byName.find(std::string(propertyName));
    if (found == registry.byName.end()) return std::nullopt;
    // Typeid on a reference to a polymorphic object yields its runtime type, not Object.
    const std::type_index exact = typeid(target);
    std::optional<Property> best;
    for (const Property& candidate : found->second) {
        if (candidate.group->owner == exact) return candidate;
        if (candidate.group->accepts(target)) best = candidate;
    }
    return best;
}

// Base types do not count here: "m_Enabled" is registered for Behaviour, but not for a derived
// type without a group of its own, although Find would serve an object of that type.
bool PropertyBindings::IsRegistered(std::type_index type, std::string_view propertyName) {
    Registry& registry = Ready();
    auto found = registry.byName.find(std::string(propertyName));
    if (found == registry.byName.end()) return false;
    for (const Property& candidate : found->second)
        if (candidate.group->owner == type) return true;
    return false;
}

}  // namespace Engine
