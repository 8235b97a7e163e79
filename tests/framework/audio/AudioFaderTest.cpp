/*
 * Checks how AudioFader moves the volume of audio sources over time, using a test scene whose
 * clock is advanced by hand. Fades start through AudioSourceExtension::Fade and sit in one static
 * list, worked through by one fader component that lives on a scene object. The tests therefore
 * look at the volume, the completion callbacks, the list and the object that carries the fader.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/audio/AudioFader.h"
#include "framework/audio/AudioSourceExtension.h"
#include "tests/framework/audio/AudioTestScene.h"

using namespace Brivel::Audio;
using namespace AudioTests;
using Engine::AudioSource;

namespace {

// AudioScene is a base class and so is complete before the members are initialised; that is why
// source can be added to root() right here.
class AudioFaderTest : public ::testing::Test, protected AudioScene {
protected:
    AudioSource* source = root().AddComponent<AudioSource>();
    int completions = 0;
    std::function<void()> Count() {
        return [this] { ++completions; };
    }
};

// The volume moves linearly: half of the 1 second gives 0.5. At 0.995 seconds the distance to the
// target is 0.005, below a hundredth, so the fade ends there.
TEST_F(AudioFaderTest, AFadeCompletesOnceWithinAHundredthOfItsTarget) {
    source->SetVolume(0);
    AudioSourceExtension::Fade(*source, 1, 1.0f, Count());
    EXPECT_EQ(AudioFader::RootObject(), &root());
    clock.Advance(0.5);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4);
    EXPECT_EQ(completions, 0);
    clock.Advance(0.495);
    // Close enough is done: the volume is left where the fade got to.
    EXPECT_NEAR(source->volume(), 0.995f, 1e-4);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(AudioFader::Items().empty());
    clock.AdvanceSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(source->volume(), 0.995f, 1e-4);
}

TEST_F(AudioFaderTest, ATargetOutsideTheVolumeRangeNeverCompletesUntilReplaced) {
    source->SetVolume(0.5f);
    // The volume stops at 1.0 while the target is 1.5. The distance stays at 0.5, so the fade is
    // never close enough to end and remains in the list.
    AudioSourceExtension::Fade(*source, 1.5f, 0.5f, Count());
    clock.AdvanceSeconds(3);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(AudioFader::Items().size(), 1u);

    // The next fade of the source takes its place; the first completion is dropped.
    int replaced = 0;
    AudioSourceExtension::Fade(*source, 0, 0.5f, [&] { ++replaced; });
    ASSERT_EQ(AudioFader::Items().size(), 1u);
    // The new fade starts from the volume the source really has, not from the unreachable target
    // of the old one.
    EXPECT_EQ(AudioFader::Items().front()->startVolume, 1.0f);
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(AudioFaderTest, ADurationOfZeroSetsAtOnceAndEndsARunningFade) {
    AudioSourceExtension::Fade(*source, 0, 1.0f, Count());
    clock.Advance(0.25);
    int immediate = 0;
    // Volume and completion are both done before Fade returns, with no frame needed.
    AudioSourceExtension::Fade(*source, 0.8f, 0, [&] { ++immediate; });
    EXPECT_EQ(source->volume(), 0.8f);
    EXPECT_EQ(immediate, 1);
    // Long enough for the earlier 1 second fade to have finished, had it still been running.
    clock.AdvanceSeconds(2);
    EXPECT_EQ(source->volume(), 0.8f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(AudioFader::Items().empty());
}

TEST_F(AudioFaderTest, FadesRunOnUnscaledTime) {
    // At scale 0 scaled time stands still, so a completion can come from unscaled time alone. The
    // scale is static state, hence the return to 1 at the end.
    Engine::Time::SetTimeScale(0);
    AudioSourceExtension::Fade(*source, 0, 1.0f, Count());
    clock.AdvanceSeconds(1.01);
    EXPECT_EQ(completions, 1);
    Engine::Time::SetTimeScale(1);
}

TEST_F(AudioFaderTest, OneFaderRunsAndAFadeOfAGoneSourceIsDropped) {
    auto* other = Engine::GameObject::Create("Other")->AddComponent<AudioSource>();
    AudioSourceExtension::Fade(*source, 0, 1.0f, Count());
    AudioSourceExtension::Fade(*other, 0, 1.0f, Count());
    // Both sources are served by the fader on root(), the object of the source that was faded
    // first; the other source's object gets none.
    EXPECT_EQ(root().GetComponents<AudioFader>().size(), 1u);
    EXPECT_EQ(other->GetComponent<AudioFader>(), nullptr);

    // A second fader destroys its own object.
    Engine::ObjectRef<Engine::GameObject> intruder = Engine::GameObject::Create("Intruder");
    intruder->AddComponent<AudioFader>();
    clock.Advance();
    EXPECT_FALSE(intruder);
    EXPECT_EQ(AudioFader::RootObject(), &root());

    Engine::Object::DestroyImmediate(other->gameObject());
    clock.AdvanceSeconds(1.1);
    // The single completion belongs to source. The fade whose source was destroyed leaves the list
    // without calling back.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(AudioFader::Items().empty());

    // Without its object the fader is gone; the next fade brings one back.
    auto* survivor = Engine::GameObject::Create("Survivor")->AddComponent<AudioSource>();
    Engine::Object::DestroyImmediate(&root());
    EXPECT_EQ(AudioFader::RootObject(), nullptr);
    AudioSourceExtension::Fade(*survivor, 0, 0.5f, Count());
    // The new fader sits on the object of the source that asked for the fade, as the first one
    // did.
    EXPECT_EQ(AudioFader::RootObject(), survivor->gameObject());
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(completions, 2);
}

// Uses no fixture, because the scene has to end in the middle of the test. The inner block closes
// while a 5 second fade is still in the list, and the engine started afterwards must not find it
// or its fader.
TEST(AudioFaderResetTest, AnEngineShutdownForgetsTheFaderAndItsFades) {
    {
        AudioScene scene;
        auto* source = scene.root().AddComponent<AudioSource>();
        AudioSourceExtension::Fade(*source, 0, 5.0f);
        ASSERT_EQ(AudioFader::Items().size(), 1u);
    }
    Engine::TestClock clock;
    EXPECT_EQ(AudioFader::RootObject(), nullptr);
    EXPECT_TRUE(AudioFader::Items().empty());
}

}  // namespace
