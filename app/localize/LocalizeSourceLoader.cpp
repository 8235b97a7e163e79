/*
 * Gets localisation sheets from a built-in resource, a content package or a download, and turns
 * them into entries of the caller's map. The three loads are coroutines that differ in how they
 * obtain the text; they meet in ReadText, which hands it to the sheet reader. Standard exceptions
 * from inflating, downloading or asset loading are caught here and become a warning and false, so
 * the caller decides on the bool alone. A refused sheet leaves the map as it was.
 */
#include "app/localize/LocalizeSourceLoader.h"

#include "app/asset/TextFileLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf16.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/DataCompressor.h"

namespace Tamsine::Localize {

LocalizeSourceLoader::LocalizeSourceLoader(Brivel::Asset::IAssetLoader<Brivel::Asset::TextAsset>& loader,
                                           TextFileLoader& textFileLoader, std::function<bool()> isAssetValid)
    : loader_(loader), textFileLoader_(textFileLoader), isAssetValid_(std::move(isAssetValid)) {}

bool LocalizeSourceLoader::ReadText(std::string_view text, std::string_view locale, std::string_view source,
                                    LocalizeDictionary& result) {
    const LocalizeSheet::Result read = LocalizeSheet::Read(text, locale, result);
    if (!read.ok)
        Engine::Debug::LogWarning("[Localize] The " + std::string(source) + " sheet of " + std::string(locale) +
                                  " cannot be read: " + read.error);
    return read.ok;
}

bool LocalizeSourceLoader::ReadDeflated(std::span<const std::uint8_t> bytes, std::string_view locale,
                                        std::string_view source, LocalizeDictionary& result) {
    std::string text;
    // Inflating reports bad data by throwing, so the exception is turned into the same false that
    // a refused sheet gives.
    try {
        text = Brivel::DataCompressor::DecompressToString(bytes);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Localize] The " + std::string(source) + " sheet of " + std::string(locale) +
                                  " cannot be inflated: " + e.what());
        return false;
    }
    return ReadText(text, locale, source, result);
}

Engine::Task<bool> LocalizeSourceLoader::LoadLocalAsync(std::string locale, LocalizeDictionary& result) {
    // The code goes into the path unchanged, so "ja" loads "Localize/ja"; there is no lower-casing
    // as for the content package.
    std::optional<Engine::TextAsset> resource = Engine::Resources::Load(std::string(ResourcesPath) + "/" + locale);
    if (!resource) {
        Engine::Debug::LogWarning("[Localize] There is no built-in sheet " + std::string(ResourcesPath) + "/" + locale +
                                  ".");
        co_return false;
    }
    std::string text;
    try {
        Engine::Task<std::string> inflating = Brivel::DataCompressor::DecompressToStringAsync(resource->bytes());
        text = co_await inflating;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Localize] The built-in sheet of " + locale + " cannot be inflated: " + e.what());
        co_return false;
    }
    // The resource is needed no longer than its text.
    resource.reset();
    co_return ReadText(text, locale, "built-in", result);
}

Engine::Task<bool> LocalizeSourceLoader::LoadAwsAsync(std::string url, std::string locale,
                                                      LocalizeDictionary& result) {
    std::optional<std::string> text;
    try {
        Engine::Task<std::optional<std::string>> download = textFileLoader_.LoadAsync(url).ToTask();
        text = co_await download;
    } catch (const std::exception& e) {
        // A 304 answer completes without a text.
        Engine::Debug::LogWarning("[Localize] The remote sheet of " + locale + " was not downloaded: " + e.what());
        co_return false;
    }
    // Tested before reading because the sheet reader takes empty text as a sheet without entries
    // and answers ok, which would count as a successful load.
    if (!text || text->empty()) {
        Engine::Debug::LogWarning("[Localize] The remote sheet of " + locale + " is missing or empty.");
        co_return false;
    }
    co_return ReadText(*text, locale, "remote", result);
}

Engine::Task<bool> LocalizeSourceLoader::LoadExternalAsync(std::string locale, LocalizeDictionary& result) {
    // An empty std::function throws when called, so it is tested first; having no check counts as
    // not valid and leads to the built-in sheet.
    if (!isAssetValid_ || !isAssetValid_()) {
        Engine::Task<bool> local = LoadLocalAsync(locale, result);
        co_return co_await local;
    }
    std::shared_ptr<Brivel::Asset::TextAsset> asset;
    try {
        // Just the asset name is lower-cased: "zh-TW" asks for "zh-tw", while `locale` keeps its
        // case because the sheet's header must match it exactly.
        Engine::Task<std::shared_ptr<Brivel::Asset::TextAsset>> loading =
            loader_.LoadAsync(Engine::ToLowerInvariant(locale), false).ToTask();
        asset = co_await loading;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Localize] The content sheet of " + locale + " was not loaded: " + e.what());
        co_return false;
    }
    if (!asset) co_return false;
    co_return ReadDeflated(asset->bytes(), locale, "content", result);
}

}  // namespace Tamsine::Localize
