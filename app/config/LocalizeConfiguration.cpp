#include "app/config/LocalizeConfiguration.h"

#include "app/config/ConfigurationReader.h"

namespace Tamsine {
namespace {

constexpr std::string_view LocalizeRecordName = "LocalizeConfiguration";

}  // namespace

std::string LocalizeConfiguration::Locale::GetPlatformFont(Engine::RuntimePlatform platform) const {
    switch (platform) {
        case Engine::RuntimePlatform::OSXEditor:
            return osxFontName_;
        case Engine::RuntimePlatform::WindowsEditor:
            return winFontName_;
        case Engine::RuntimePlatform::IPhonePlayer:
            return iosFontName_;
        case Engine::RuntimePlatform::Android:
            return androidFontName_;
        default:
            return {};
    }
}

LocalizeConfiguration LocalizeConfiguration::FromJson(std::string_view json) {
    LocalizeConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, LocalizeRecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, LocalizeRecordName);
    for (const auto& entry : reader.Records("locales", "LocalizeConfiguration.Locale")) {
        Locale locale;
        entry.Read("key", locale.key_);
        entry.Read("language", locale.language_);
        entry.Read("additionalFonts", locale.additionalFonts_);
        entry.Read("iosFontName", locale.iosFontName_);
        entry.Read("androidFontName", locale.androidFontName_);
        entry.Read("winFontName", locale.winFontName_);
        entry.Read("osxFontName", locale.osxFontName_);
        configuration.locales_.push_back(std::move(locale));
    }
    return configuration;
}

std::shared_ptr<const LocalizeConfiguration> LocalizeConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, LocalizeRecordName);
    if (!text) return nullptr;
    return std::make_shared<const LocalizeConfiguration>(FromJson(*text));
}

std::optional<LocalizeConfiguration::Locale> LocalizeConfiguration::Find(std::string_view code) const {
    for (const auto& locale : locales_)
        if (locale.key_ == code) return locale;
    return std::nullopt;
}

std::vector<std::string> LocalizeConfiguration::GetAvailableLocales() const {
    std::vector<std::string> keys;
    keys.reserve(locales_.size());
    for (const auto& locale : locales_) keys.push_back(locale.key_);
    return keys;
}

}  // namespace Tamsine
