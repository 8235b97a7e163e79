/*
 * Answers questions about the device, the build and the language from layers: a value put in by a
 * setter wins, then a setting or a reading of the machine, then a fixed default. Setter values,
 * cached readings and device ids share one State() object behind one mutex. Getters that go on to
 * Settings let go of that mutex first, while the operating system and device model are read under
 * it. The language and its code both come from CurrentLocale(), worked out anew on each call that
 * no setter value answers.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#ifndef PLUMETTA_PRODUCT_NAME
// Applies only when the build defines no value itself; the same holds for the two versions below.
#define PLUMETTA_PRODUCT_NAME "Plumetta"
#endif
#ifndef PLUMETTA_APP_VERSION
#define PLUMETTA_APP_VERSION "0.1.0"
#endif
#ifndef PLUMETTA_ENGINE_VERSION
#define PLUMETTA_ENGINE_VERSION "0.1.0"
#endif

namespace fs = std::filesystem;

namespace Engine {

namespace {

constexpr SystemLanguage DefaultLanguage = SystemLanguage::Japanese;
// Has to stay the code that LanguageCodes gives for DefaultLanguage, because CurrentLocale()
// returns the two as a pair.
constexpr std::string_view DefaultLanguageCode = "ja";

// One row of a table searched both ways, by code in ParseLocale() and by language in CodeOf(),
// with the first match winning. So "iw" is read as Hebrew, but Hebrew is reported as "he". The
// "zh" rows serve CodeOf() only, since ParseLocale() settles that code before it reaches the
// table.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// The first entry of a language is the code it reports.
constexpr LanguageCode LanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"zh", SystemLanguage::ChineseSimplified},
    {"zh", SystemLanguage::ChineseTraditional},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// The code is the one that was read, not always the table's first for the language: "nb_NO" gives
// Norwegian with "nb", while the setting "Norwegian" gives "no".
struct Locale {
    SystemLanguage language;
    std::string code;
};

// Changes ASCII letters only and ignores the C locale, so the result is the same on every machine
// and the bytes of UTF-8 sequences pass through untouched.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool IsLetters(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Empty text does not count as letters.
    return !text.empty();
}

// "ja_JP.UTF-8", "en-US", "zh_TW", "zh-Hans"; nothing for "C", "POSIX" and text that is no locale.
std::optional<Locale> ParseLocale(std::string_view text) {
    // Drops the encoding and modifier: "ja_JP.UTF-8" becomes "ja_JP". With neither present, end is
    // npos and substr keeps the whole text.
    const auto end = text.find_first_of(".@");
    text = text.substr(0, end);
    // Splits at the first separator only, so "zh_Hant_TW" gives the region "hant_tw"; that is why
    // the script names below are matched as prefixes.
    const auto separator = text.find_first_of("_-");
    const std::string code = Lower(text.substr(0, separator));
    const std::string region = separator == std::string_view::npos ? std::string() : Lower(text.substr(separator + 1));
    // The length test is what turns away "C" and "POSIX", which consist of letters too.
    if (code.size() < 2 || code.size() > 3 || !IsLetters(code)) return std::nullopt;

    // Chinese is the one language here whose region or script picks the enum member; the code
    // stays "zh" in each case.
    if (code == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant"))
            return Locale{SystemLanguage::ChineseTraditional, code};
        if (region == "cn" || region == "sg" || region.starts_with("hans"))
            return Locale{SystemLanguage::ChineseSimplified, code};
        // A bare "zh", or one with another region, stays general Chinese.
        return Locale{SystemLanguage::Chinese, code};
    }
    for (const auto& entry : LanguageCodes)
        if (entry.code == code) return Locale{entry.language, code};
    // A well-formed code without a row still counts as a locale: "cy_GB" gives Unknown with "cy",
    // and CurrentLocale() then does not move on to its default.
    return Locale{SystemLanguage::Unknown, code};
}

std::string CodeOf(SystemLanguage language) {
    for (const auto& entry : LanguageCodes)
        if (entry.language == language) return std::string(entry.code);
    // Reached for a language without a row, such as Unknown, whose code is therefore empty.
    return {};
}

// Tries the text as an enum member name first, then as a locale. Text that is neither is warned
// about on each call and then treated like a missing setting, so the environment decides.
std::optional<Locale> LocaleFromSetting() {
    auto setting = Settings::Get("SystemLanguage");
    if (!setting) return std::nullopt;
    if (auto language = Enums::Parse<SystemLanguage>(*setting)) return Locale{*language, CodeOf(*language)};
    if (auto locale = ParseLocale(*setting)) return locale;
    Debug::LogWarning("Setting \"SystemLanguage\" names no language; the system locale is used.");
    return std::nullopt;
}

// The first variable that is set and not empty decides alone, even when it holds no locale: with
// LC_ALL=C and LANG=en_US.UTF-8 the result is nothing, and LANG is not looked at.
std::optional<Locale> LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return ParseLocale(value);
    }
    return std::nullopt;
}

// Does not see values from the setters; systemLanguage() and languageCode() check those before
// calling it.
Locale CurrentLocale() {
    if (auto locale = LocaleFromSetting()) return *locale;
    if (auto locale = LocaleFromEnvironment()) return *locale;
    return Locale{DefaultLanguage, std::string(DefaultLanguageCode)};
}

std::string ReadOperatingSystem() {
    utsname names{};
    if (::uname(&names) != 0) return "Linux";
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

// Takes the first line of the file without its trailing blanks. A file that is missing, unreadable
// or blank leaves the model empty and so gives "PC".
std::string ReadDeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in) std::getline(in, model);
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r' || model.back() == '\t')) model.pop_back();
    return model.empty() ? std::string("PC") : model;
}

// 16 random bytes, written as 32 hex digits.
std::string NewDeviceId() { return Random::GetSecureHex(16); }

// In the first group an empty optional means that no setter has replaced the value. An empty
// string from a setter is still a value and is returned as such.
struct SystemInfoState {
    std::mutex mutex;
    std::optional<RuntimePlatform> platform;
    std::optional<bool> isEditor;
    std::optional<std::string> appVersion;
    std::optional<std::string> engineVersion;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> deviceModel;
    std::optional<std::string> deviceUniqueIdentifier;
    std::optional<SystemLanguage> systemLanguage;
    std::optional<std::string> languageCode;

    // Readings of the machine, filled on first need. Reset() keeps them, unlike the values above.
    std::optional<std::string> machineOperatingSystem;
    std::optional<std::string> machineDeviceModel;
    // Keyed by folder so that a change of the data folder leads to the id kept there, not to the
    // one from the folder before.
    std::map<fs::path, std::string> deviceIds;  // by data folder
};

// A function-local static is built on the first call, and C++ makes that safe across threads, so
// callers need no set-up order.
SystemInfoState& State() {
    static SystemInfoState state;
    return state;
}

}  // namespace

RuntimePlatform SystemInfo::platform() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.platform.value_or(RuntimePlatform::Android);
}

bool SystemInfo::isEditor() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.isEditor.value_or(false);
}

std::string SystemInfo::appVersion() {
    {
        // The inner block ends the lock before Settings is asked, so a read of the settings file
        // does not hold up other getters.
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.appVersion) return *state.appVersion;
    }
    return Settings::GetOr("AppVersion", PLUMETTA_APP_VERSION);
}

std::string SystemInfo::productName() { return PLUMETTA_PRODUCT_NAME; }

std::string SystemInfo::engineVersion() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.engineVersion) return *state.engineVersion;
    }
    return Settings::GetOr("EngineVersion", PLUMETTA_ENGINE_VERSION);
}

std::string SystemInfo::operatingSystem() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Checked before the reading, so a replaced value never touches the machine.
    if (state.operatingSystem) return *state.operatingSystem;
    if (!state.machineOperatingSystem) state.machineOperatingSystem = ReadOperatingSystem();
    return *state.machineOperatingSystem;
}

std::string SystemInfo::deviceModel() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.deviceModel) return *state.deviceModel;
    if (!state.machineDeviceModel) state.machineDeviceModel = ReadDeviceModel();
    return *state.machineDeviceModel;
}

// Looks for a setter value, then an id already known for the data folder, then the stored file.
// The lock is dropped while the folder is looked up and taken again for the rest.
std::string SystemInfo::deviceUniqueIdentifier() {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.deviceUniqueIdentifier) return *state.deviceUniqueIdentifier;
    }
    const fs::path folder = Paths::persistentDataPath();
    std::optional<std::string> failure;
    std::string id;
    {
        std::lock_guard lock(state.mutex);
        // Lookup and creation share one lock: of two threads asking at the same time, the second
        // finds the first one's entry here and returns the same id.
        if (auto known = state.deviceIds.find(folder); known != state.deviceIds.end()) return known->second;
        try {
            id = Detail::ReadOrCreatePrivateFile(folder / "device_id", NewDeviceId);
        } catch (const std::exception& e) {
            // Without a place to keep it, this run still gets one id of its own.
            failure = ExceptionMessage(e);
            id = NewDeviceId();
        }
        // An id that could not be stored is remembered as well, so later calls return the same one
        // and the error is logged once per folder until Reset().
        state.deviceIds.emplace(folder, id);
    }
    // Logged after the lock has ended, because std::mutex is not recursive and logging code that
    // asked SystemInfo for a value would otherwise block.
    if (failure) Debug::LogError("The device id cannot be kept: " + *failure);
    return id;
}

SystemLanguage SystemInfo::systemLanguage() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.systemLanguage) return *state.systemLanguage;
    }
    return CurrentLocale().language;
}

std::string SystemInfo::languageCode() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.languageCode) return *state.languageCode;
    }
    return CurrentLocale().code;
}

void SystemInfo::SetPlatform(RuntimePlatform value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.platform = value;
}

void SystemInfo::SetIsEditor(bool value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.isEditor = value;
}

void SystemInfo::SetAppVersion(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.appVersion = std::move(value);
}

void SystemInfo::SetEngineVersion(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.engineVersion = std::move(value);
}

void SystemInfo::SetOperatingSystem(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.operatingSystem = std::move(value);
}

void SystemInfo::SetDeviceModel(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.deviceModel = std::move(value);
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.deviceUniqueIdentifier = std::move(value);
}

// Replaces the language only; languageCode() keeps following the locale until SetLanguageCode() is
// called too.
void SystemInfo::SetSystemLanguage(SystemLanguage value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.systemLanguage = value;
}

void SystemInfo::SetLanguageCode(std::string value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.languageCode = std::move(value);
}

void SystemInfo::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.platform.reset();
    state.isEditor.reset();
    state.appVersion.reset();
    state.engineVersion.reset();
    state.operatingSystem.reset();
    state.deviceModel.reset();
    state.deviceUniqueIdentifier.reset();
    state.systemLanguage.reset();
    state.languageCode.reset();
    // Makes the next request go back to the file in the data folder, as a fresh start would.
    state.deviceIds.clear();
}

}  // namespace Engine
