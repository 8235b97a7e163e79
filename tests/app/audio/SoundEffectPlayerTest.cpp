/*
 * Tests the components that connect scene objects to the sound system. SoundEffectPlayer instances
 * hold no player of their own: they pass calls to one shared player, set through a static method
 * and not kept alive by it. A recording player notes the calls as text, so their order and
 * arguments can be compared at once. AudioListenerController is tested by whether anything listens
 * while its object exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/audio/AudioListenerController.h"
#include "app/audio/SoundEffectPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "tests/support/LogCapture.h"

using namespace Tamsine::Audio;

namespace {

class RecordingSePlayer final : public ISePlayer {
public:
    // std::to_string writes six decimals, so a delay of 0.5 is recorded as 0.500000.
    void PlaySe(const std::string& key, float delay) override { calls.push_back("PlaySe " + key + " " + std::to_string(delay)); }
    void StopSe(const std::string& key) override { calls.push_back("StopSe " + key); }
    void PlayJingle(const std::string& key, float delay) override {
        calls.push_back("PlayJingle " + key + " " + std::to_string(delay));
    }
    std::vector<std::string> calls;
};

TEST(SoundEffectPlayerTest, EveryInstanceForwardsToTheOnePlayerWhileItLives) {
    Engine::TestClock clock;
    auto player = std::make_shared<RecordingSePlayer>();
    SoundEffectPlayer::SetStaticMethod(player);
    auto* button = Engine::GameObject::Create("Button")->AddComponent<SoundEffectPlayer>();
    auto* door = Engine::GameObject::Create("Door")->AddComponent<SoundEffectPlayer>();
    button->PlaySe("tap", 0.5f);
    door->StopSe("creak");
    door->PlayJingle("fanfare", 0);
    EXPECT_EQ(player->calls,
              (std::vector<std::string>{"PlaySe tap 0.500000", "StopSe creak", "PlayJingle fanfare 0.000000"}));

    // Drops the last owning reference; the components must notice that the player is gone.
    player.reset();
    button->PlaySe("tap", 0);  // nobody to play it: nothing happens
    // The shared player is static and outlives this test, so it is cleared for the tests that
    // follow.
    SoundEffectPlayer::SetStaticMethod({});
}

TEST(SoundEffectPlayerTest, AnObjectKeepsOneAtMost) {
    Engine::TestClock clock;
    Engine::Testing::LogCapture log;
    auto* object = Engine::GameObject::Create("Button");
    object->AddComponent<SoundEffectPlayer>();
    object->AddComponent<SoundEffectPlayer>();
    // The surplus component is counted after a frame, when its removal has taken effect.
    clock.Advance();
    EXPECT_EQ(object->GetComponents<SoundEffectPlayer>().size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "already has a SoundEffectPlayer"));
}

TEST(AudioListenerControllerTest, ItsObjectHearsTheMix) {
    Engine::TestClock clock;
    EXPECT_FALSE(Engine::AudioListener::isListening());
    auto* object = Engine::GameObject::Create("AudioListener");
    object->AddComponent<AudioListenerController>();
    EXPECT_NE(object->GetComponent<Engine::AudioListener>(), nullptr);
    EXPECT_TRUE(Engine::AudioListener::isListening());
    // Destroys at once, so listening ends without a frame passing.
    Engine::Object::DestroyImmediate(object);
    EXPECT_FALSE(Engine::AudioListener::isListening());
}

}  // namespace
