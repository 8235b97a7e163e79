/*
 * Checks that the reported network reachability follows an environment variable, that a value set
 * by a test overrides it, and that a reset drops the override. The state behind the queries is
 * static, so the fixture resets it on both sides of a test. Table rows run without a reset between
 * them, so a changed variable has to show in the next query.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/platform/NetworkReachability.h"
#include "tests/support/LogCapture.h"

namespace Engine::Platform {
namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override { Reachability::Reset(); }
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests.
    void TearDown() override {
        unsetenv(variable.c_str());
        Reachability::Reset();
    }
    // An empty optional removes the variable instead of setting it to an empty string, and the 1
    // replaces the value of the row before.
    void Configure(const std::optional<std::string>& value) {
        if (value)
            setenv(variable.c_str(), value->c_str(), 1);
        else
            unsetenv(variable.c_str());
    }

    const std::string variable = Settings::EnvironmentName(Reachability::Setting);
};

TEST_F(ReachabilityTest, TheSettingNamesTheReachabilityAndLocalIsTheDefault) {
    struct Case {
        std::optional<std::string> setting;
        NetworkReachability expected;
        bool warned;
    };
    // Matching is case-sensitive: "None" is not "none", so it falls back to local and warns.
    const Case cases[] = {
        {std::nullopt, NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {"none", NetworkReachability::NotReachable, false},
        {"mobile", NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {"local", NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {"None", NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {"wifi", NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(unset)"));
        Testing::LogCapture log;
        Configure(c.setting);
        EXPECT_EQ(Reachability::InternetReachability(), c.expected);
        // Asking twice shows that the warning isn't repeated.
        EXPECT_EQ(Reachability::InternetReachability(), c.expected);
        // An unreadable value is reported once, by the setting's name.
        EXPECT_EQ(log.Count(LogType::Warning), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(log.Contains("Reachability"));
        }
    }
}

TEST_F(ReachabilityTest, ATestsValueWinsOverTheSettingUntilReset) {
    // The variable stays "mobile" throughout, so the carrier answer at the end shows that only the
    // override was dropped.
    Configure("mobile");
    Reachability::Set(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
    Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::Reset();
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace Engine::Platform
