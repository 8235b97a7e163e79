/*
 * Checks how server entries are read, which one is the default, and how their addresses are worked
 * out. An address may hold a ${Name} placeholder that is filled from an environment variable, and
 * the maintenance address depends on the platform that SystemInfo reports. Both are process-wide
 * state, so the tests set them through guards or reset them afterwards.
 */
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "app/config/ServerConfiguration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using ConfigTest::ScopedEnvironment;
using Engine::LogType;
using Engine::RuntimePlatform;
using Engine::SystemInfo;
using Engine::Testing::LogCapture;

class ServerConfigurationTest : public ::testing::Test {
protected:
    // The platform and editor flag are static, so a value left over from one test would change the
    // maintenance address seen by the next. TearDown runs even when an assertion ends the test
    // early.
    void TearDown() override { SystemInfo::Reset(); }
};

TEST_F(ServerConfigurationTest, ReadsServersInAuthoredOrder) {
    const auto configuration = ServerConfiguration::FromJson(R"({"servers": [
        {"name": "dev", "api": "https://api.dev", "reviewApi": "https://review.dev", "secure": true,
         "asset": "https://cdn.dev/", "localizeCsv": "https://sheets.dev/",
         "maintenanceAndroidUrl": "https://m.dev/android", "maintenanceIosUrl": "https://m.dev/ios"},
        {"name": "bare"}]})");
    ASSERT_EQ(configuration.List().size(), 2u);
    const auto& dev = configuration.List()[0];
    EXPECT_EQ(dev.Name(), "dev");
    EXPECT_EQ(dev.ApiServer(), "https://api.dev");
    EXPECT_EQ(dev.ReviewApiServer(), "https://review.dev");
    EXPECT_TRUE(dev.UseSecure());
    EXPECT_EQ(dev.AssetServer(), "https://cdn.dev/");
    EXPECT_EQ(dev.LocalizeCsvServer(), "https://sheets.dev/");
    const auto& bare = configuration.List()[1];
    EXPECT_EQ(bare.Name(), "bare");
    EXPECT_EQ(bare.ApiServer(), "");
    EXPECT_FALSE(bare.UseSecure());
    // Comparing addresses shows that Default returns a reference to the first element of the list,
    // not a copy of it.
    EXPECT_EQ(&configuration.Default(), &dev);
}

TEST_F(ServerConfigurationTest, DefaultOfAnEmptyListIsAnIndexError) {
    EXPECT_THROW(ServerConfiguration().Default(), Engine::IndexOutOfRangeException);
    LogCapture log;
    // A JSON array at the top level is not a usable record: it logs one error and leaves the list
    // empty, so Default throws just as it does on a constructed object.
    EXPECT_THROW(ServerConfiguration::FromJson("[1]").Default(), Engine::IndexOutOfRangeException);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(ServerConfigurationTest, MaintenanceAddressFollowsTheRunningPlatform) {
    const auto configuration = ServerConfiguration::FromJson(
        R"({"servers": [{"maintenanceAndroidUrl": "https://m/android", "maintenanceIosUrl": "https://m/ios"}]})");
    const auto& server = configuration.Default();
    struct Case {
        RuntimePlatform platform;
        bool editor;
        const char* expected;
    };
    // Both editor rows expect the Android address, whichever desktop system they run on. The
    // standalone desktop players have no maintenance address and get an empty string.
    const Case cases[] = {
        {RuntimePlatform::Android, false, "https://m/android"},
        {RuntimePlatform::IPhonePlayer, false, "https://m/ios"},
        {RuntimePlatform::OSXEditor, true, "https://m/android"},
        {RuntimePlatform::WindowsEditor, true, "https://m/android"},
        {RuntimePlatform::LinuxPlayer, false, ""},
        {RuntimePlatform::WindowsPlayer, false, ""},
    };
    // The same server object is asked again after each change, so the address has to be chosen at
    // the time of the call and not when the JSON is read.
    for (const auto& c : cases) {
        SystemInfo::SetPlatform(c.platform);
        SystemInfo::SetIsEditor(c.editor);
        EXPECT_EQ(server.MaintenanceUrl(), c.expected) << Engine::Enums::ToString(c.platform);
    }
    // This build stands in for the phone app.
    SystemInfo::Reset();
    EXPECT_EQ(server.MaintenanceUrl(), "https://m/android");
}

TEST_F(ServerConfigurationTest, AddressesNameSettings) {
    // The placeholder ConfigTestApi is looked up in upper case behind the prefix PLUMETTA_, which
    // is why the variable's name differs from the one in the JSON.
    ScopedEnvironment api("PLUMETTA_CONFIGTESTAPI", "http://127.0.0.1:7001");
    ScopedEnvironment missing("PLUMETTA_CONFIGTESTMISSING", nullptr);
    LogCapture log;
    const auto configuration = ServerConfiguration::FromJson(
        R"({"servers": [{"name": "${ConfigTestApi}", "api": "${ConfigTestApi}", "asset": "${ConfigTestApi}/content/",
                         "localizeCsv": "${ConfigTestMissing}", "maintenanceAndroidUrl": "${unclosed"}]})");
    const auto& server = configuration.Default();
    // Only addresses are expanded, so the name keeps its placeholder as written. In the asset
    // address the text after the placeholder is kept, giving the variable's value followed by
    // /content/. An unset variable gives an empty address and a warning, and a placeholder with no
    // closing brace is left as it is.
    EXPECT_EQ(server.Name(), "${ConfigTestApi}");
    EXPECT_EQ(server.ApiServer(), "http://127.0.0.1:7001");
    EXPECT_EQ(server.AssetServer(), "http://127.0.0.1:7001/content/");
    EXPECT_EQ(server.LocalizeCsvServer(), "");
    EXPECT_EQ(server.MaintenanceUrl(), "${unclosed");
    EXPECT_TRUE(log.Contains(LogType::Warning, "ConfigTestMissing"));
}

TEST_F(ServerConfigurationTest, TheBuiltInRecordHoldsTheLocalServer) {
    ScopedEnvironment api("PLUMETTA_LOCALSERVERAPI", "http://127.0.0.1:6001");
    ScopedEnvironment asset("PLUMETTA_LOCALSERVERASSET", "http://127.0.0.1:6002/");
    const auto configuration = ServerConfiguration::Load();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->Default().Name(), "local");
    EXPECT_EQ(configuration->Default().ApiServer(), "http://127.0.0.1:6001");
    EXPECT_EQ(configuration->Default().AssetServer(), "http://127.0.0.1:6002/");

    // The capture starts after the first load, so the single error counted belongs to the record
    // that doesn't exist.
    LogCapture log;
    EXPECT_EQ(ServerConfiguration::Load("Config/NoSuchServerConfiguration"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

}  // namespace
}  // namespace Tamsine
