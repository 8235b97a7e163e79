#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/localize/LocalizeSheet.h"
#include "engine/tasks/Task.h"
#include "framework/asset/IAssetLoader.h"

namespace Brivel::Asset {
class TextAsset;
}

namespace Tamsine {
class TextFileLoader;
}

namespace Tamsine::Localize {

// Finds and reads localisation sheets: the built-in resource "Localize/<code>" and the content
// package's text asset named by the lower-case code (both raw deflate of UTF-8 CSV), and the
// remote sheet at an address (plain CSV). Each load fills the given map, which must outlive the
// load, and answers whether the sheet was read. Main thread.
class LocalizeSourceLoader {
public:
    static constexpr std::string_view ResourcesPath = "Localize";

    LocalizeSourceLoader(Brivel::Asset::IAssetLoader<Brivel::Asset::TextAsset>& loader, TextFileLoader& textFileLoader,
                         std::function<bool()> isAssetValid);

    // The built-in sheet.
    Engine::Task<bool> LoadLocalAsync(std::string locale, LocalizeDictionary& result);
    // The remote sheet: false for an empty address, a failed download or an empty text.
    Engine::Task<bool> LoadAwsAsync(std::string url, std::string locale, LocalizeDictionary& result);
    // The content package's sheet while the content manifest is valid, else the built-in one.
    Engine::Task<bool> LoadExternalAsync(std::string locale, LocalizeDictionary& result);

    // Inflates a deflated sheet and reads it; false (with a warning naming `source`) when either fails.
    static bool ReadDeflated(std::span<const std::uint8_t> bytes, std::string_view locale, std::string_view source,
                             LocalizeDictionary& result);
    // Reads a sheet; false (with a warning naming `source`) when it is refused.
    static bool ReadText(std::string_view text, std::string_view locale, std::string_view source,
                         LocalizeDictionary& result);

private:
    Brivel::Asset::IAssetLoader<Brivel::Asset::TextAsset>& loader_;
    TextFileLoader& textFileLoader_;
    std::function<bool()> isAssetValid_;
};

}  // namespace Tamsine::Localize
