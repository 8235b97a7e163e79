/*
 * Checks how the application configuration is built in three ways: by its constructor, from JSON
 * text, and from a named record through Load. A shared helper compares the plain values with the
 * defaults, while the tests themselves check the nested UI, localize, server and web address
 * records, which are null when not loaded. A log capture counts the warnings and errors that bad
 * input leaves behind. The webhook address is taken from the process environment, so the fixture
 * clears that variable around each test.
 */
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "app/config/ApplicationConfiguration.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "app/config/UIConfiguration.h"
#include "app/config/WebUrlConfiguration.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using ConfigTest::ScopedEnvironment;
using Engine::LogType;
using Engine::Testing::LogCapture;

// The two parameters cover the values in which the built-in record differs from a freshly
// constructed object. With the default arguments, the helper expects an empty mixer name and
// SceneType::Unknown, which is also what input that fails to load must give.
void ExpectDefaultValues(const ApplicationConfiguration& configuration, const std::string& audioMixer = "",
                         SceneType firstScene = SceneType::Unknown) {
    EXPECT_EQ(configuration.Fps(), 60);
    EXPECT_EQ(configuration.DefaultSceneType(), firstScene);
    EXPECT_EQ(configuration.BuildNo(), "");
    EXPECT_EQ(configuration.BuildKey(), ClientBuildKey::Production);
    EXPECT_EQ(configuration.BuildBranch(), "");
    EXPECT_FALSE(configuration.EnableLoginScene());
    EXPECT_FALSE(configuration.PushAvailable());
    EXPECT_FALSE(configuration.AppleLoginAvailable());
    EXPECT_EQ(configuration.AudioMixer(), audioMixer);
    EXPECT_EQ(configuration.ProviderWebClientID(), "");
}

class ApplicationConfigurationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the variable is removed before the body
    // runs and put back afterwards. Without this, a webhook set in the developer's shell would
    // make the empty-address checks fail.
    ScopedEnvironment noWebhook{"PLUMETTA_SLACKHOOKURL", nullptr};
};

TEST_F(ApplicationConfigurationTest, ConstructorDefaults) {
    const ApplicationConfiguration configuration;
    ExpectDefaultValues(configuration);
    EXPECT_EQ(configuration.UI(), nullptr);
    EXPECT_EQ(configuration.Localize(), nullptr);
    EXPECT_EQ(configuration.Server(), nullptr);
    EXPECT_EQ(configuration.WebUrl(), nullptr);
    EXPECT_EQ(configuration.SlackHookUrl(), "");
}

TEST_F(ApplicationConfigurationTest, TheBuiltInRecordHasTheDefaultsAndItsRecords) {
    LogCapture log;
    const auto configuration = ApplicationConfiguration::Load();
    // The built-in record names the engine's mixer asset and starts at the title.
    ExpectDefaultValues(configuration, "AudioMixer", SceneType::Title);
    ASSERT_NE(configuration.UI(), nullptr);
    EXPECT_FLOAT_EQ(configuration.UI()->ReferenceResolution().y, 1334);
    ASSERT_NE(configuration.Localize(), nullptr);
    ASSERT_NE(configuration.Server(), nullptr);
    EXPECT_EQ(configuration.Server()->Default().Name(), "local");
    ASSERT_NE(configuration.WebUrl(), nullptr);
    // Loading the outer record also loads the records it names, so an error from a nested load
    // would be caught here too.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ApplicationConfigurationTest, ReadsEveryValue) {
    const auto configuration = ApplicationConfiguration::FromJson(R"({
        "fps": 30, "defaultSceneType": "Home", "buildNo": "1234", "buildKey": "Beta",
        "buildBranch": "release/2.0", "enableLoginScene": true, "pushAvailable": true,
        "appleLoginAvailable": true, "uiConfiguration": "Config/UIConfiguration",
        "webUrlConfiguration": "Config/WebUrlConfiguration", "audioMixer": "MainMixer",
        "providerWebClientID": "client-1.apps"})");
    EXPECT_EQ(configuration.Fps(), 30);
    EXPECT_EQ(configuration.DefaultSceneType(), SceneType::Home);
    EXPECT_EQ(configuration.BuildNo(), "1234");
    EXPECT_EQ(configuration.BuildKey(), ClientBuildKey::Beta);
    EXPECT_EQ(configuration.BuildBranch(), "release/2.0");
    EXPECT_TRUE(configuration.EnableLoginScene());
    EXPECT_TRUE(configuration.PushAvailable());
    EXPECT_TRUE(configuration.AppleLoginAvailable());
    EXPECT_NE(configuration.UI(), nullptr);
    EXPECT_NE(configuration.WebUrl(), nullptr);
    // The JSON has no key for the localize or server record, so both stay null, while the two
    // records that are named get loaded.
    EXPECT_EQ(configuration.Localize(), nullptr);
    EXPECT_EQ(configuration.Server(), nullptr);
    EXPECT_EQ(configuration.AudioMixer(), "MainMixer");
    EXPECT_EQ(configuration.ProviderWebClientID(), "client-1.apps");
}

TEST_F(ApplicationConfigurationTest, BadValuesAreLoggedAndKeepTheDefaults) {
    LogCapture log;
    const auto configuration = ApplicationConfiguration::FromJson(R"({
        "fps": "sixty", "defaultSceneType": "Lobby", "buildKey": 9, "buildNo": 12,
        "enableLoginScene": "yes", "serverConfiguration": "Config/NoSuchRecord", "localize": 3})");
    ExpectDefaultValues(configuration);
    EXPECT_EQ(configuration.Server(), nullptr);
    EXPECT_EQ(configuration.Localize(), nullptr);
    // Six values are of the wrong kind or not a known name, and give one warning apiece. The
    // server value is a well-formed string whose record can't be found, so it counts as the single
    // error instead.
    EXPECT_EQ(log.Count(LogType::Warning), 6u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Config/NoSuchRecord"));

    // Clearing the capture starts the count afresh: one error for the missing record and one for
    // the truncated JSON make two. Both calls still return a usable object holding the constructor
    // defaults.
    log.Clear();
    ExpectDefaultValues(ApplicationConfiguration::Load("Config/NoSuchApplicationConfiguration"));
    ExpectDefaultValues(ApplicationConfiguration::FromJson("{"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(ApplicationConfigurationTest, TheWebhookAddressIsASettingNeverTheRecord) {
    LogCapture log;
    const auto fromRecord =
        ApplicationConfiguration::FromJson(R"({"slackHookUrl": "https://hooks.example/services/T0/B0/recorded"})");
    EXPECT_EQ(fromRecord.SlackHookUrl(), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "slackHookUrl"));
    // The warning may name the key but must not repeat its value, so the address doesn't reach the
    // log. Contains without a log type searches messages of all types.
    EXPECT_FALSE(log.Contains("recorded"));

    // This guard is nested inside the fixture's. It is destroyed first and removes the variable
    // again, and then the fixture restores whatever was set before the test.
    ScopedEnvironment webhook("PLUMETTA_SLACKHOOKURL", "https://hooks.example/services/T1/B1/secret");
    EXPECT_EQ(ApplicationConfiguration().SlackHookUrl(), "https://hooks.example/services/T1/B1/secret");
    EXPECT_EQ(ApplicationConfiguration::Load().SlackHookUrl(), "https://hooks.example/services/T1/B1/secret");
    EXPECT_FALSE(log.Contains("secret"));
}

}  // namespace
}  // namespace Tamsine
