/*
 * Checks how the curves of a clip reach the properties of components, both those registered by a
 * program and those built in. A curve names a component type, a path from the animator's object
 * and a property; playing the clip through the rig's animator writes the value at the current
 * time. Registration goes through static functions, not through a rig, and has to come before a
 * clip with such a property is played.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "engine/animation/PropertyBindings.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

// A component with a value of its own that animation may set once it is registered.
class Glow : public MonoBehaviour {
public:
    float intensity = 0;
    // Counts the callback, which tells a component that animation has changed its values. One
    // clock step must raise it by one, and not by one for each read or write.
    int applied = 0;
    void OnDidApplyAnimationProperties() override { ++applied; }
};

}  // namespace

TEST(PropertyBindingsTest, RegisteredComponentPropertiesAreAnimated) {
    TestClock clock;
    // The two functions are the whole link to the field: the name used in curves need not match
    // the member's name. A property is looked up by type and name together.
    PropertyBindings::RegisterFloat<Glow>(
        "m_Intensity", [](const Glow& g) { return g.intensity; }, [](Glow& g, float v) { g.intensity = v; });
    EXPECT_TRUE(PropertyBindings::IsRegistered(typeid(Glow), "m_Intensity"));
    EXPECT_FALSE(PropertyBindings::IsRegistered(typeid(Glow), "m_Other"));
    Rig rig;
    auto* glow = rig.head->gameObject()->AddComponent<Glow>();
    auto clip = AnimationClip::Create("glow");
    clip->SetCurve<Glow>("Body/Head", "m_Intensity", AnimationCurve::Linear(0, 0, 1, 2));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    clock.Advance(0.25);
    // The curve rises from 0 to 2 in 1 s, so at 0.25 s it gives 0.5.
    EXPECT_FLOAT_EQ(glow->intensity, 0.5f);
    EXPECT_EQ(glow->applied, 1);
    // A group cannot take over a name that is already registered as a single float for the same
    // type.
    EXPECT_THROW(
        PropertyBindings::RegisterGroup<Glow>(
            "m_Intensity", {"a", "b"}, [](const Glow&, std::span<float>) {}, [](Glow&, std::span<const float>) {}),
        ArgumentException);
}

TEST(PropertyBindingsTest, BuiltInTransformGameObjectAndSpriteRendererProperties) {
    TestClock clock;
    Rig rig;
    auto* sprite = rig.head->gameObject()->AddComponent<SpriteRenderer>();
    // Green and blue differ from 0 and 1, so a write that reset the channels without curves would
    // be seen.
    sprite->SetColor(Color(1, 0.5f, 0.25f, 1));
    auto clip = AnimationClip::Create("all");
    clip->SetCurve<Transform>("Body", "m_LocalScale.y", AnimationCurve::Linear(0, 1, 1, 3));
    clip->SetCurve<Transform>("Body", "localEulerAnglesRaw.z", AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve<SpriteRenderer>("Body/Head", "m_Color.a", AnimationCurve::Linear(0, 1, 1, 0));
    clip->SetCurve<SpriteRenderer>("Body/Head", "m_FlipX", AnimationCurve::Constant(0, 1, 1));
    // The infinite tangent into the second key makes a step: the value holds at 1 until 0.6 s and
    // then drops to 0. At 0.5 s the head is therefore still active, and at 0.75 s it is not.
    clip->SetCurve<GameObject>(
        "Body/Head", "m_IsActive",
        AnimationCurve({Keyframe(0, 1), Keyframe(0.6f, 0, std::numeric_limits<float>::infinity(), 0), Keyframe(1, 0)}));
    clip->SetCurve<Behaviour>("Body/Head", "m_Enabled", AnimationCurve::Constant(0, 1, 0));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    // At 0.5 s the linear curves are half way: scale 1 + 2 * 0.5 = 2, angle 45 and alpha 0.5.
    // Flags come from curves too, with 1 read as true and 0 as false.
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(rig.body->localScale().y, 2.0f);
    EXPECT_EQ(rig.body->localScale().x, 1.0f);
    EXPECT_NEAR(rig.body->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.5f);  // channels no curve names stay
    EXPECT_TRUE(sprite->flipX());
    EXPECT_FALSE(sprite->enabled());  // the first behaviour on the node: the renderer
    EXPECT_TRUE(rig.head->gameObject()->activeSelf());
    clock.Advance(0.25);
    EXPECT_FALSE(rig.head->gameObject()->activeSelf());
}

TEST(PropertyBindingsTest, BlendedRotationIsNormalised) {
    TestClock clock;
    Rig rig;
    auto clip = AnimationClip::Create("turn");
    // Halfway between identity and a half turn around z, component by component.
    clip->SetCurve<Transform>("Body", "m_LocalRotation.z", AnimationCurve::Constant(0, 1, 0.5f));
    clip->SetCurve<Transform>("Body", "m_LocalRotation.w", AnimationCurve::Constant(0, 1, 0.5f));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    clock.Advance(0.25);
    // The curves give z = w = 0.5, a quaternion of length 0.7071 and so not a valid rotation.
    // Dividing by that length gives 0.5 / 0.7071 = 0.7071 for both, a quarter turn around z.
    const Quaternion q = rig.body->localRotation();
    EXPECT_NEAR(q.z, 0.70710678f, 1e-5f);
    EXPECT_NEAR(q.w, 0.70710678f, 1e-5f);
}
