/*
 * Checks the list of locales: lookup by key, the order of the keys, the font chosen for a
 * platform, and what is kept of faulty entries. Most tests share one JSON text that repeats a key
 * on purpose, so that lookup and listing can be told apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/LocalizeConfiguration.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::LogType;
using Engine::RuntimePlatform;
using Engine::SystemLanguage;
using Engine::Testing::LogCapture;

// The third entry repeats the key "ja" with another language. Find must return the Japanese entry,
// and a result of Korean would mean that a later duplicate had replaced the first.
const char* const TwoLocales = R"({"locales": [
    {"key": "ja", "language": "Japanese", "additionalFonts": false, "iosFontName": "Hiragino",
     "androidFontName": "NotoSansCJK", "winFontName": "Meiryo", "osxFontName": "HiraginoMac"},
    {"key": "en", "language": "English", "additionalFonts": true},
    {"key": "ja", "language": "Korean"}]})";

TEST(LocalizeConfigurationTest, FindComparesKeysExactlyAndTakesTheFirst) {
    const auto configuration = LocalizeConfiguration::FromJson(TwoLocales);
    const auto ja = configuration.Find("ja");
    ASSERT_TRUE(ja);
    EXPECT_EQ(ja->Language(), SystemLanguage::Japanese);
    EXPECT_FALSE(ja->Additional());
    const auto en = configuration.Find("en");
    ASSERT_TRUE(en);
    EXPECT_EQ(en->Language(), SystemLanguage::English);
    EXPECT_TRUE(en->Additional());
    // Matching is case-sensitive, and an unknown or empty key gives a result that tests as false.
    EXPECT_FALSE(configuration.Find("JA"));
    EXPECT_FALSE(configuration.Find("fr"));
    EXPECT_FALSE(configuration.Find(""));
}

TEST(LocalizeConfigurationTest, AvailableLocalesAreTheKeysInListOrder) {
    // Duplicates are not merged here: the three entries give three keys, although Find can reach
    // only the first "ja".
    EXPECT_EQ(LocalizeConfiguration::FromJson(TwoLocales).GetAvailableLocales(),
              (std::vector<std::string>{"ja", "en", "ja"}));
    EXPECT_TRUE(LocalizeConfiguration().GetAvailableLocales().empty());
    EXPECT_TRUE(LocalizeConfiguration::FromJson(R"({"locales": []})").GetAvailableLocales().empty());
}

TEST(LocalizeConfigurationTest, PlatformFontOfEachPlatform) {
    const auto ja = LocalizeConfiguration::FromJson(TwoLocales).Find("ja");
    ASSERT_TRUE(ja);
    struct Case {
        RuntimePlatform platform;
        const char* expected;
    };
    // The desktop font names are used for the macOS and Windows editors only. The standalone
    // players for the same systems get an empty string, as do Linux and WebGL.
    const Case cases[] = {
        {RuntimePlatform::OSXEditor, "HiraginoMac"}, {RuntimePlatform::WindowsEditor, "Meiryo"},
        {RuntimePlatform::IPhonePlayer, "Hiragino"}, {RuntimePlatform::Android, "NotoSansCJK"},
        {RuntimePlatform::OSXPlayer, ""},            {RuntimePlatform::WindowsPlayer, ""},
        {RuntimePlatform::LinuxPlayer, ""},          {RuntimePlatform::LinuxEditor, ""},
        {RuntimePlatform::WebGLPlayer, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ja->GetPlatformFont(c.platform), c.expected) << Engine::Enums::ToString(c.platform);
}

TEST(LocalizeConfigurationTest, BadEntriesAreLoggedAndLeftOut) {
    LogCapture log;
    const auto configuration = LocalizeConfiguration::FromJson(
        R"({"locales": [{"key": "ja", "language": "Klingon"}, 7, {"key": 5, "language": "English"}]})");
    // An entry with a bad field stays in the list, and only the entry that isn't an object is
    // dropped. The unknown language leaves "ja" in place, the 7 disappears, and the numeric key
    // becomes an empty one, so three warnings leave two locales.
    EXPECT_EQ(configuration.GetAvailableLocales(), (std::vector<std::string>{"ja", ""}));
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"language\""));

    log.Clear();
    EXPECT_TRUE(LocalizeConfiguration::FromJson("not json").GetAvailableLocales().empty());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(LocalizeConfigurationTest, TheBuiltInRecordLoads) {
    const auto configuration = LocalizeConfiguration::Load();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->GetAvailableLocales(), (std::vector<std::string>{"ja", "en", "fr", "id", "pt", "es", "th",
                                                                              "vi", "zh-Hans", "zh-Hant"}));
    ASSERT_TRUE(configuration->Find("ja"));
    EXPECT_EQ(configuration->Find("ja")->Language(), Engine::SystemLanguage::Japanese);
}

}  // namespace
}  // namespace Tamsine
