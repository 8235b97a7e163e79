/*
 * Checks that the password comes from the environment setting when there is one, and otherwise
 * from a 64-character value that lasts for one install. Each change of environment or paths is
 * followed by a settings reload before the next Load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "framework/core/SecureKey.h"

namespace Brivel {
namespace {

class SecureKeyTest : public testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("PLUMETTA_SECUREKEY");
        Engine::Settings::Reload();
    }
    void TearDown() override {
        ::unsetenv("PLUMETTA_SECUREKEY");
        Engine::Settings::Reload();
    }
    Engine::ScopedPaths paths;
};

TEST_F(SecureKeyTest, ThePasswordIsTheInstallsSecretSetting) {
    ::setenv("PLUMETTA_SECUREKEY", "from the environment", 1);
    Engine::Settings::Reload();
    EXPECT_EQ(SecureKey::Load().Password(), "from the environment");
}

TEST_F(SecureKeyTest, WithoutASettingEachInstallGetsItsOwnLastingValue) {
    const std::string first = SecureKey::Load().Password();
    EXPECT_EQ(first.size(), 64u);
    Engine::Settings::Reload();
    EXPECT_EQ(SecureKey::Load().Password(), first);
    {
        // The nested scope plays a second install, whose value must differ.
        Engine::ScopedPaths otherInstall;
        Engine::Settings::Reload();
        EXPECT_NE(SecureKey::Load().Password(), first);
    }
}

TEST_F(SecureKeyTest, MovingTheRecordLeavesNoPasswordBehind) {
    SecureKey key("pw");
    SecureKey moved = std::move(key);
    EXPECT_EQ(moved.Password(), "pw");
    // The standard leaves a moved-from string unspecified, so this emptiness is a promise of
    // SecureKey itself.
    EXPECT_EQ(key.Password(), "");
}

}  // namespace
}  // namespace Brivel
