/*
 * Describes the spring components to the data template system as named fields, each with a type,
 * range arguments, a getter and a setter. Plain values go straight into the members. Links between
 * nodes are written out as paths and read into separate path members, which the components turn
 * into references when they wake, so a template's fields have to be set before that. Register adds
 * the collider, the bone and the manager kinds, on the main thread.
 */
#include "app/avatar/spring/SpringTemplateKinds.h"

#include <optional>
#include <string>
#include <vector>

#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "engine/core/MainThread.h"
#include "engine/scene/DataTemplateKinds.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

using Engine::DataFieldType;
using Resources = const Engine::DataTemplateResources&;
using K = SpringTemplateKinds;

// A float field read into and out of a float member.
template <class T>
void FloatOfSpringKinds(Engine::DataKindBuilder<T>& builder, const char* name, double min, double max, float T::*member) {
    // The getter widens to double without loss, and the setter rounds to the nearest float. The
    // lambdas capture the member pointer by value, so they don't depend on this call's arguments
    // once it returns.
    builder.template Field<double>(
        name, DataFieldType::Float, min, max, [member](const T& c) { return double{c.*member}; },
        [member](T& c, double v, Resources) { c.*member = static_cast<float>(v); });
}

template <class T>
void BoolOfSpringKinds(Engine::DataKindBuilder<T>& builder, const char* name, bool T::*member) {
    builder.template Field<bool>(name, DataFieldType::Bool, 0, 0, [member](const T& c) { return c.*member; },
                                 [member](T& c, bool v, Resources) { c.*member = v; });
}

void RegisterSpringBoneKind() {
    using T = SpringBone;
    Engine::DataKindBuilder<T> builder("SpringBone");
    FloatOfSpringKinds(builder, "radius", 0, K::MaxRadius, &T::radius);
    BoolOfSpringKinds(builder, "isUseEachBoneForceSettings", &T::isUseEachBoneForceSettings);
    FloatOfSpringKinds(builder, "stiffnessForce", 0, K::MaxStiffness, &T::stiffnessForce);
    FloatOfSpringKinds(builder, "dragForce", 0, 1, &T::dragForce);
    // One range serves all three components, -1 to 1 each; the default y of -0.0001 lies well
    // inside it.
    builder.Field<Engine::Vector3>("springForce", DataFieldType::Vector3, -K::MaxForceComponent, K::MaxForceComponent,
                                   [](const T& c) { return c.springForce; },
                                   [](T& c, const Engine::Vector3& v, Resources) { c.springForce = v; });
    BoolOfSpringKinds(builder, "isColliderTarget", &T::isColliderTarget);
    FloatOfSpringKinds(builder, "threshold", 0, 1, &T::threshold);
    BoolOfSpringKinds(builder, "isAnimated", &T::isAnimated);
    FloatOfSpringKinds(builder, "floatingForce", -K::MaxFloatingForce, K::MaxFloatingForce, &T::floatingForce);
    // The lower end of 0.001 keeps zero and negative times out of the range.
    FloatOfSpringKinds(builder, "floatingTime", K::MinFloatingTime, K::MaxFloatingTime, &T::floatingTime);
    FloatOfSpringKinds(builder, "windInfluence", 0, K::MaxWindInfluence, &T::windInfluence);
    // The two directions use different members: the getter works the path out from the stored
    // reference, while the setter only keeps the text in childPath until the bone wakes.
    builder
        .Field<std::string>("child", DataFieldType::NodePath, 0, 0,
                            [](const T& c) -> std::optional<std::string> {
                                // Child() would not do here: it searches the nodes, may store what
                                // it finds and is not const, so writing out a template could
                                // change the bone.
                                const SpringBone* child = c.StoredChild();
                                if (!child) return std::nullopt;
                                std::string path = Engine::DataNodePath::Between(c.transform(), child->transform());
                                // A child without a path from this node is written as no child at
                                // all, the same as a missing one.
                                if (path.empty()) return std::nullopt;
                                return path;
                            },
                            [](T& c, const std::string& v, Resources) { c.childPath = v; })
        .Register();
}

void RegisterSpringColliderKind() {
    using T = SpringCollider;
    Engine::DataKindBuilder<T> builder("SpringCollider");
    // RadiusInternal is no field of its own, because Awake overwrites it with this value.
    FloatOfSpringKinds(builder, "radius", 0, K::MaxRadius, &T::radius);
    builder.Register();
}

void RegisterSpringManagerKind() {
    using T = SpringManager;
    // The two curves and the force providers are not fields. The providers are looked up in the
    // scene when the manager prepares.
    Engine::DataKindBuilder<T> builder("SpringManager");
    FloatOfSpringKinds(builder, "dynamicRatio", 0, 1, &T::dynamicRatio);
    FloatOfSpringKinds(builder, "stiffnessForce", 0, K::MaxStiffness, &T::stiffnessForce);
    FloatOfSpringKinds(builder, "dragForce", 0, 1, &T::dragForce);
    builder
        .Field<std::vector<std::string>>(
            "springBones", DataFieldType::NodePathList, 0, 0,
            [](const T& c) {
                std::vector<std::string> paths;
                // Missing bones and bones without a path are left out, so the result can be
                // shorter than springBones: three entries with the middle one missing give two
                // paths, and the third bone moves up to second place.
                for (const auto& ref : c.springBones)
                    if (const SpringBone* bone = ref.Get()) {
                        auto path = Engine::DataNodePath::Between(c.transform(), bone->transform());
                        if (!path.empty()) paths.push_back(std::move(path));
                    }
                return paths;
            },
            [](T& c, const std::vector<std::string>& v, Resources) { c.springBonePaths = v; })
        .Register();
}

}  // namespace

void SpringTemplateKinds::Register() {
    ENGINE_ASSERT_MAIN_THREAD("SpringTemplateKinds::Register");
    RegisterSpringColliderKind();
    RegisterSpringBoneKind();
    RegisterSpringManagerKind();
}

}  // namespace Tamsine
