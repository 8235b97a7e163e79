#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SystemInfo.h"

namespace Tamsine {

// The locales the app offers and their fonts, from the built-in record
// "Config/LocalizeConfiguration":
//   {"locales": [{"key", "language", "additionalFonts", "iosFontName", "androidFontName",
//                 "winFontName", "osxFontName"}, ...]}
// "language" is a member name of Engine::SystemLanguage ("Japanese").
class LocalizeConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/LocalizeConfiguration";

    class Locale {
    public:
        Locale() = default;

        // The language code the app uses for the locale.
        const std::string& Key() const { return key_; }
        // The device language the locale stands for.
        Engine::SystemLanguage Language() const { return language_; }
        // Whether the locale needs extra fonts loaded.
        bool Additional() const { return additionalFonts_; }
        // The font name for the running platform: the macOS or Windows editor's, the iPhone's or
        // Android's; empty for any other platform.
        std::string GetPlatformFont(Engine::RuntimePlatform platform) const;

    private:
        friend class LocalizeConfiguration;

        std::string key_;
        Engine::SystemLanguage language_ = Engine::SystemLanguage::Afrikaans;
        bool additionalFonts_ = false;
        std::string iosFontName_;
        std::string androidFontName_;
        std::string winFontName_;
        std::string osxFontName_;
    };

    LocalizeConfiguration() = default;

    // A text that is no such record logs an error and gives no locales.
    static LocalizeConfiguration FromJson(std::string_view json);
    // The record at path; null (logged) when there is no such resource.
    static std::shared_ptr<const LocalizeConfiguration> Load(std::string_view path = ResourcePath);

    // The first locale whose key is exactly code (case and all), or nothing.
    std::optional<Locale> Find(std::string_view code) const;
    // The keys of all locales, in list order.
    std::vector<std::string> GetAvailableLocales() const;

private:
    std::vector<Locale> locales_;
};

}  // namespace Tamsine
