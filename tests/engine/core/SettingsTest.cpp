/*
 * Tests Settings, which looks names up in environment variables and in settings.json of the data
 * folder, and SystemInfo, which takes some of its values from there. Both hold state for the whole
 * process, so the fixtures clear it before and after each test, and a second ScopedPaths stands
 * for another install. The file is read once and remembered until Reload or a change of data
 * folder, while environment changes are seen at the next lookup. Further tests check that
 * generated secrets persist, have tight file permissions and stay out of the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace Engine::SettingsTests {
namespace {

using Testing::LogCapture;

// Sets (or, with nothing, unsets) environment variables for one test and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // Not copyable, because two objects would each restore the same variables and the later one
    // could undo newer changes.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    // An empty optional means the variable did not exist, so it is removed again instead of being
    // left behind as an empty string.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name is recorded. A test that sets the same variable twice
        // would otherwise save its own first value as the one to restore.
        if (!saved_.count(name)) {
            // The text is copied at once, since the pointer from getenv may no longer be valid
            // after the setenv below.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The mask drops the file type bits, so the result compares directly with octal modes such as
// 0600.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Reads the bytes unchanged, so a stray line feed at the end of a stored secret would be noticed.
// A file that cannot be opened gives "".
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empty text passes as well, which is why callers check the length too.
bool IsLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class SettingsTest : public testing::Test {
protected:
    // Settings are remembered across tests in the same process, so each test begins and ends by
    // forgetting them.
    void SetUp() override { Settings::Reload(); }
    void TearDown() override { Settings::Reload(); }

    // Writes the file without reloading. Call it before the first lookup, or call Settings::Reload
    // afterwards, or the earlier content stays in force.
    void WriteSettings(const std::string& text) {
        fs::create_directories(paths.persistentDataPath());
        std::ofstream(paths.persistentDataPath() / "settings.json", std::ios::binary) << text;
    }

    // While this object lives, its persistentDataPath is the folder whose settings.json, secrets
    // and device_id the tests look at.
    ScopedPaths paths;
    ScopedEnvironment environment;
};

TEST_F(SettingsTest, ReadsStringsNumbersAndBooleans) {
    // Numbers and booleans come back from Get as text, and the typed getters read the same
    // entries. A nested object has no text form and counts as not set.
    WriteSettings(R"({"ServerName": "local", "Port": 8080, "Ratio": 1.5, "Verbose": true, "Nested": {"a": 1}})");
    LogCapture capture;

    EXPECT_EQ(Settings::Get("ServerName"), "local");
    EXPECT_EQ(Settings::Get("Port"), "8080");
    EXPECT_EQ(Settings::GetInt("Port"), 8080);
    EXPECT_EQ(Settings::Get("Ratio"), "1.5");
    EXPECT_EQ(Settings::GetBool("Verbose"), true);
    EXPECT_EQ(Settings::Get("Nested"), std::nullopt);
    EXPECT_EQ(Settings::Get("Missing"), std::nullopt);
    EXPECT_EQ(Settings::GetOr("Missing", "fallback"), "fallback");
    EXPECT_EQ(Settings::GetOr("ServerName", "fallback"), "local");
    EXPECT_EQ(Settings::GetInt("Missing"), std::nullopt);

    // The one warning belongs to the nested object. The lookups of a missing name add none, not
    // even through GetInt.
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    EXPECT_TRUE(capture.Contains("\"Nested\""));
}

TEST_F(SettingsTest, NoFileMeansNoSettingsAndNoComplaint) {
    LogCapture capture;
    EXPECT_EQ(Settings::Get("Anything"), std::nullopt);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(SettingsEnvironmentNameTest, UpperCasesAndReplacesOtherCharacters) {
    // Every byte that is not an ASCII letter or digit becomes an underscore. The accented letters
    // take two bytes each in UTF-8, so the fifth name gives two underscores, T and two more after
    // the prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"SecureKey", "PLUMETTA_SECUREKEY"},     {"GifKey", "PLUMETTA_GIFKEY"},
        {"web.hook-url", "PLUMETTA_WEB_HOOK_URL"}, {"a1 b", "PLUMETTA_A1_B"},
        {"\xC3\xA9t\xC3\xA9", "PLUMETTA___T__"},  {"", "PLUMETTA_"},
    };
    for (const auto& [name, env] : cases) EXPECT_EQ(Settings::EnvironmentName(name), env) << name;
}

TEST_F(SettingsTest, EnvironmentOverridesTheFile) {
    WriteSettings(R"({"GifKey": "from-file"})");
    EXPECT_EQ(Settings::Get("GifKey"), "from-file");

    // No Reload is needed here: the variable is consulted at each lookup and wins over the file.
    environment.Set("PLUMETTA_GIFKEY", "from-env");
    EXPECT_EQ(Settings::Get("GifKey"), "from-env");

    // A variable that is set but empty counts as absent, so the file's value shows through again.
    environment.Set("PLUMETTA_GIFKEY", "");
    EXPECT_EQ(Settings::Get("GifKey"), "from-file");

    environment.Set("PLUMETTA_ONLYENV", "yes");
    EXPECT_EQ(Settings::Get("OnlyEnv"), "yes");
}

struct MalformedCase {
    const char* name;
    const char* text;
};

// Deriving from the fixture and from WithParamInterface gives parameterised tests the same folder
// and clean-up as the plain ones.
class MalformedSettingsTest : public SettingsTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSettingsTest, IsLoggedWithoutItsValuesAndTakenAsEmpty) {
    WriteSettings(GetParam().text);
    LogCapture capture;
    // Two different names are looked up so that the count below shows the failed read is
    // remembered and not repeated.
    EXPECT_EQ(Settings::Get("SecureKey"), std::nullopt);
    EXPECT_EQ(Settings::Get("Other"), std::nullopt);
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);  // once, not on every lookup
    EXPECT_TRUE(capture.Contains("settings.json"));
    // The parse error must not quote the file, as the text near the fault may be a password. The
    // name of the file is enough to find it.
    EXPECT_FALSE(capture.Contains("hunter2"));
}

// Array and Text are valid JSON but not an object at the top level, and they are treated like
// broken syntax. An existing but empty file also earns a warning, unlike a file that does not
// exist.
INSTANTIATE_TEST_SUITE_P(Files, MalformedSettingsTest,
                         testing::Values(MalformedCase{"TrailingComma", R"({"SecureKey": "hunter2", })"},
                                         MalformedCase{"Unclosed", R"({"SecureKey": "hunter2")"},
                                         MalformedCase{"Array", R"(["hunter2"])"}, MalformedCase{"Text", R"("hunter2")"},
                                         MalformedCase{"Empty", ""}, MalformedCase{"BareWord", "hunter2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ReloadsOnRequestAndWhenTheDataFolderChanges) {
    WriteSettings(R"({"Mode": "first"})");
    EXPECT_EQ(Settings::Get("Mode"), "first");

    WriteSettings(R"({"Mode": "second"})");
    // The file on disk has changed, but the remembered content still answers until Reload.
    EXPECT_EQ(Settings::Get("Mode"), "first");
    Settings::Reload();
    EXPECT_EQ(Settings::Get("Mode"), "second");

    {
        // Moving to another data folder is noticed without a Reload, and so is the return to the
        // first one when this object goes out of scope.
        ScopedPaths other;
        fs::create_directories(other.persistentDataPath());
        std::ofstream(other.persistentDataPath() / "settings.json") << R"({"Mode": "other"})";
        EXPECT_EQ(Settings::Get("Mode"), "other");
    }
    EXPECT_EQ(Settings::Get("Mode"), "second");
}

// An empty optional means the text cannot be read as that type, which is also what decides the
// number of warnings expected.
struct NumberCase {
    const char* text;
    std::optional<int> number;
    std::optional<bool> boolean;
};

class SettingsValueTest : public SettingsTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(SettingsValueTest, ReadsWholeNumbersAndBooleans) {
    const auto& c = GetParam();
    environment.Set("PLUMETTA_VALUE", c.text);
    LogCapture capture;
    EXPECT_EQ(Settings::GetInt("Value"), c.number);
    EXPECT_EQ(Settings::GetBool("Value"), c.boolean);
    // Each getter that cannot read the value logs one warning: "1" gives none, "12" one because it
    // is no boolean, and "maybe" two.
    const std::size_t unreadable = (c.number ? 0 : 1) + (c.boolean ? 0 : 1);
    EXPECT_EQ(capture.Count(LogType::Warning), unreadable);
    // The warning must not contain the value itself, which might be a secret stored under the
    // wrong name.
    EXPECT_FALSE(capture.Contains(c.text));
}

// Spaces around a number are accepted, but the rest must be a whole number that fits an int, so
// "12abc" and 99999999999 are refused. Among these cases only 1 and 0 can be read both ways.
// Boolean words ignore case.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsValueTest,
    testing::Values(NumberCase{"12", 12, std::nullopt}, NumberCase{" 7 ", 7, std::nullopt},
                    NumberCase{"-3", -3, std::nullopt}, NumberCase{"+4", 4, std::nullopt},
                    NumberCase{"1", 1, true}, NumberCase{"0", 0, false}, NumberCase{"1.5", std::nullopt, std::nullopt},
                    NumberCase{"12abc", std::nullopt, std::nullopt},
                    NumberCase{"99999999999", std::nullopt, std::nullopt},
                    NumberCase{"TRUE", std::nullopt, true}, NumberCase{"Off", std::nullopt, false},
                    NumberCase{"yes", std::nullopt, true}, NumberCase{"maybe", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& info) { return Testing::CaseName(info.param.text); });

TEST_F(SettingsTest, SecretIsMadeOnceAndKeptOwnerOnly) {
    const std::string secret = Settings::Secret("DatabasePassword");
    // 64 hexadecimal digits stand for 32 bytes.
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_TRUE(IsLowerHex(secret)) << secret;

    const fs::path folder = paths.persistentDataPath() / "secrets";
    // The folder is closed to other users as well as the file, so they cannot even list the names
    // of the secrets.
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(folder / "DatabasePassword"), 0600u);
    EXPECT_EQ(ReadText(folder / "DatabasePassword"), secret);

    EXPECT_EQ(Settings::Secret("DatabasePassword"), secret);
    // After this the value can only come from the file, so the next line proves that it was really
    // stored.
    Settings::Reload();  // forgets the value held in memory
    EXPECT_EQ(Settings::Secret("DatabasePassword"), secret);

    EXPECT_NE(Settings::Secret("OtherKey"), secret);
    for (const auto& entry : fs::directory_iterator(folder))  // no temporary files left behind
        EXPECT_TRUE(entry.path().filename() == "DatabasePassword" || entry.path().filename() == "OtherKey")
            << entry.path();
}

TEST_F(SettingsTest, SecretDiffersBetweenInstalls) {
    const std::string first = Settings::Secret("SecureKey");
    // From here on a different data folder is in use. The secret remembered for the first folder
    // must not be handed out for the second.
    ScopedPaths otherInstall;
    EXPECT_NE(Settings::Secret("SecureKey"), first);
}

TEST_F(SettingsTest, ConfiguredSecretWinsEnvironmentFirst) {
    WriteSettings(R"({"SecureKey": "file-value", "EmptyKey": ""})");
    EXPECT_EQ(Settings::Secret("SecureKey"), "file-value");
    environment.Set("PLUMETTA_SECUREKEY", "env-value");
    EXPECT_EQ(Settings::Secret("SecureKey"), "env-value");
    // A configured key is used directly; no generated one is written beside it.
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "secrets" / "SecureKey"));

    // An empty setting does not count as a key.
    const std::string generated = Settings::Secret("EmptyKey");
    EXPECT_EQ(generated.size(), 64u);
    EXPECT_EQ(ReadText(paths.persistentDataPath() / "secrets" / "EmptyKey"), generated);
}

TEST_F(SettingsTest, StoredSecretIsTakenAsItIsAndTightened) {
    const fs::path folder = paths.persistentDataPath() / "secrets";
    fs::create_directories(folder);
    std::ofstream(folder / "Provisioned") << "provisioned-value\n";
    // Set explicitly so that the starting mode does not depend on the umask of whoever runs the
    // tests.
    fs::permissions(folder / "Provisioned", fs::perms(0644));

    // The line feed that an editor or echo leaves at the end is not part of the secret. Reading
    // the file also narrows its mode to the owner.
    EXPECT_EQ(Settings::Secret("Provisioned"), "provisioned-value");
    EXPECT_EQ(Mode(folder / "Provisioned"), 0600u);

    // A file holding nothing but a line feed counts as having no secret, and a new one is
    // generated over it.
    std::ofstream(folder / "Blank") << "\n";
    const std::string replaced = Settings::Secret("Blank");
    EXPECT_EQ(replaced.size(), 64u);
    EXPECT_EQ(ReadText(folder / "Blank"), replaced);
}

TEST_F(SettingsTest, SecretNamesAreStrictlyChecked) {
    // The name becomes a file name inside the secrets folder, so separators and the dot entries
    // would lead elsewhere. The explicit length 3 keeps the zero byte in the string; without it
    // the text would end after x.
    const std::string refused[] = {"", ".", "..", "a/b", "../x", "a b", std::string("x\0y", 3), "\xC3\xA9",
                                   std::string(129, 'a'), "a\\b"};
    for (const auto& name : refused) {
        // A plain try block is used because the test also needs the parameter name from the
        // exception.
        try {
            Settings::Secret(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "name");
        }
    }
    // The check comes before any file work, so refused names do not even create the folder.
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "secrets"));

    // The accepted edges: 128 characters is the longest name, and three dots are an ordinary file
    // name, unlike one or two.
    for (const std::string& name : {std::string("a.b-c_D9"), std::string(128, 'k'), std::string("...")})
        EXPECT_EQ(Settings::Secret(name).size(), 64u) << name;
}

TEST_F(SettingsTest, SecretIsNeverLogged) {
    LogCapture capture;
    // The broken file guarantees at least one warning, so the loop over the log entries below has
    // something to examine.
    WriteSettings(R"({"Broken": )");
    const std::string secret = Settings::Secret("LoggedKey");
    Settings::Reload();
    EXPECT_EQ(Settings::Secret("LoggedKey"), secret);
    // With the secret as a configured value, both typed getters fail to read it, which is when a
    // message would be most likely to repeat it.
    environment.Set("PLUMETTA_LOGGEDKEY", secret);
    EXPECT_EQ(Settings::GetInt("LoggedKey"), std::nullopt);
    EXPECT_EQ(Settings::GetBool("LoggedKey"), std::nullopt);

    EXPECT_GT(capture.Count(), 0u);
    for (const auto& entry : capture.Entries())
        EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

TEST_F(SettingsTest, ThreadsAgreeOnOneSecret) {
    // Sized before the threads start, so each one writes to a fixed element of its own.
    std::vector<std::string> values(8);
    std::vector<std::thread> workers;
    for (auto& value : values) workers.emplace_back([&value] { value = Settings::Secret("Shared"); });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), 1u);
    // All threads may try to create the file at the same moment. They must return the value that
    // ended up on disk, or a later run would read a different secret.
    EXPECT_EQ(ReadText(paths.persistentDataPath() / "secrets" / "Shared"), values.front());
}

class SystemInfoTest : public SettingsTest {
protected:
    // The base fixture goes first so that settings are fresh. The locale variables are then
    // removed, as the language tests would otherwise depend on the machine they run on.
    void SetUp() override {
        SettingsTest::SetUp();
        SystemInfo::Reset();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "PLUMETTA_SYSTEMLANGUAGE", "PLUMETTA_APPVERSION",
                                 "PLUMETTA_ENGINEVERSION"})
            environment.Set(name, std::nullopt);
    }
    // Undone in the reverse order of SetUp. The variables themselves come back when the fixture's
    // environment member is destroyed.
    void TearDown() override {
        SystemInfo::Reset();
        SettingsTest::TearDown();
    }
};

TEST_F(SystemInfoTest, DefaultsDescribeThisMachineAsTheAndroidApp) {
    EXPECT_EQ(SystemInfo::platform(), RuntimePlatform::Android);
    EXPECT_FALSE(SystemInfo::isEditor());
    EXPECT_EQ(SystemInfo::appVersion(), "0.1.0");
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::Japanese);
    EXPECT_EQ(SystemInfo::languageCode(), "ja");
    EXPECT_FALSE(SystemInfo::deviceModel().empty());

    // The expected text is built from uname at run time, because it differs from machine to
    // machine.
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(SystemInfo::operatingSystem(),
              std::string(names.sysname) + " " + names.release + " " + names.machine);
}

TEST_F(SystemInfoTest, AppVersionFollowsTheSetting) {
    WriteSettings(R"({"AppVersion": "2.3.4"})");
    EXPECT_EQ(SystemInfo::appVersion(), "2.3.4");
}

TEST_F(SystemInfoTest, EngineVersionFollowsTheSettingElseTheBuild) {
    EXPECT_EQ(SystemInfo::engineVersion(), "0.1.0");
    WriteSettings(R"({"EngineVersion": "2022.3.1"})");
    // The file was read (absent) by the first call.
    Settings::Reload();
    EXPECT_EQ(SystemInfo::engineVersion(), "2022.3.1");
    // Sets up the full order of precedence: a value given to SetEngineVersion beats the
    // environment, which beats the file, which beats the built-in version.
    environment.Set("PLUMETTA_ENGINEVERSION", "7.0");
    EXPECT_EQ(SystemInfo::engineVersion(), "7.0");
    SystemInfo::SetEngineVersion("set");
    EXPECT_EQ(SystemInfo::engineVersion(), "set");
    // Reset drops the value that was set but leaves settings alone, so the environment answers
    // again.
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::engineVersion(), "7.0");
}

TEST_F(SystemInfoTest, DeviceIdIsStablePerInstall) {
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(IsLowerHex(id)) << id;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    const fs::path file = paths.persistentDataPath() / "device_id";
    EXPECT_EQ(ReadText(file), id);
    EXPECT_EQ(Mode(file), 0600u);
    // Forgets the id held in memory, so the next call has to find it in the file.
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    // Another data folder gives another id without a Reset, so the remembered id is tied to its
    // folder.
    ScopedPaths otherInstall;
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), id);
}

// The fixture has already removed the locale variables, so a case lists just the ones it needs.
struct LanguageCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> environment;
    SystemLanguage language;
    const char* code;
};

class SystemLanguageTest : public SystemInfoTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SystemLanguageTest, ComesFromTheSettingOrTheLocale) {
    for (const auto& [name, value] : GetParam().environment) environment.Set(name, value);
    EXPECT_EQ(SystemInfo::systemLanguage(), GetParam().language);
    EXPECT_EQ(SystemInfo::languageCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguageTest,
    testing::Values(
        LanguageCase{"English", {{"LANG", "en_US.UTF-8"}}, SystemLanguage::English, "en"},
        LanguageCase{"Japanese", {{"LANG", "ja_JP.UTF-8"}}, SystemLanguage::Japanese, "ja"},
        LanguageCase{"Traditional", {{"LANG", "zh_TW.UTF-8"}}, SystemLanguage::ChineseTraditional, "zh"},
        LanguageCase{"Simplified", {{"LANG", "zh_CN"}}, SystemLanguage::ChineseSimplified, "zh"},
        LanguageCase{"Chinese", {{"LANG", "zh"}}, SystemLanguage::Chinese, "zh"},
        LanguageCase{"CLocale", {{"LANG", "C.UTF-8"}}, SystemLanguage::Japanese, "ja"},
        LanguageCase{"Posix", {{"LANG", "POSIX"}}, SystemLanguage::Japanese, "ja"},
        LanguageCase{"NotListed", {{"LANG", "eo"}}, SystemLanguage::Unknown, "eo"},
        LanguageCase{"WithModifier", {{"LANG", "de_DE@euro"}}, SystemLanguage::German, "de"},
        LanguageCase{"LcAllFirst", {{"LANG", "en_US"}, {"LC_ALL", "fr_FR.UTF-8"}}, SystemLanguage::French, "fr"},
        LanguageCase{"MessagesBeforeLang", {{"LANG", "en_US"}, {"LC_MESSAGES", "ko_KR"}}, SystemLanguage::Korean,
                     "ko"},
        LanguageCase{"SettingByName", {{"LANG", "fr_FR"}, {"PLUMETTA_SYSTEMLANGUAGE", "English"}},
                     SystemLanguage::English, "en"},
        LanguageCase{"SettingByLocale", {{"PLUMETTA_SYSTEMLANGUAGE", "ko-KR"}}, SystemLanguage::Korean, "ko"},
        LanguageCase{"SettingUnreadable", {{"LANG", "it_IT"}, {"PLUMETTA_SYSTEMLANGUAGE", "??"}},
                     SystemLanguage::Italian, "it"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.label); });

TEST_F(SystemInfoTest, SettersReplaceValuesUntilReset) {
    // Kept for the comparison after Reset, because the model depends on the machine and cannot be
    // written as a literal.
    const std::string machineModel = SystemInfo::deviceModel();
    SystemInfo::SetPlatform(RuntimePlatform::IPhonePlayer);
    SystemInfo::SetIsEditor(true);
    SystemInfo::SetAppVersion("9.9.9");
    SystemInfo::SetOperatingSystem("Android OS 13 / API-33");
    SystemInfo::SetDeviceModel("Pixel 7");
    SystemInfo::SetDeviceUniqueIdentifier("fixed-id");
    SystemInfo::SetSystemLanguage(SystemLanguage::English);
    SystemInfo::SetLanguageCode("en");

    EXPECT_EQ(SystemInfo::platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(SystemInfo::isEditor());
    EXPECT_EQ(SystemInfo::appVersion(), "9.9.9");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "fixed-id");
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(SystemInfo::languageCode(), "en");
    // With an id supplied by hand none is generated, so nothing is written to the data folder.
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "device_id"));

    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::platform(), RuntimePlatform::Android);
    EXPECT_FALSE(SystemInfo::isEditor());
    EXPECT_EQ(SystemInfo::appVersion(), "0.1.0");
    EXPECT_EQ(SystemInfo::deviceModel(), machineModel);
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::Japanese);
    // With the fixed id gone, an id of the generated length appears again.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier().size(), 32u);
}

TEST_F(SettingsTest, ExpandReplacesSettingNamesAndReportsUnsetOnes) {
    // One value comes from the file as text, one from the file as a number and one from the
    // environment, so Expand has to use the same lookup as Get.
    WriteSettings(R"({"Host": "127.0.0.1", "Port": 4000})");
    environment.Set("PLUMETTA_SCHEME", "http");
    // The last field lists the names that were asked for but not set. Such a name expands to
    // nothing, while text that does not form a valid name in closed braces is kept and not
    // reported.
    struct Case {
        const char* text;
        const char* expanded;
        std::vector<std::string> unset;
    } cases[] = {
        {"${Scheme}://${Host}:${Port}/", "http://127.0.0.1:4000/", {}},
        {"${Missing}/x", "/x", {"Missing"}},
        {"$Host ${} ${Ho st} ${Host", "$Host ${} ${Ho st} ${Host", {}},  // not setting names: left as written
        {"", "", {}},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so names reported by an earlier one cannot affect the
        // comparison.
        std::vector<std::string> unset;
        EXPECT_EQ(Settings::Expand(c.text, &unset), c.expanded) << c.text;
        EXPECT_EQ(unset, c.unset) << c.text;
    }
    EXPECT_EQ(Settings::Expand("${Missing}"), "");  // no list asked for
}

}  // namespace
}  // namespace Engine::SettingsTests
