#include "app/localize/LocalizeSourceLoader.h"

#include <cstring>
#include <vector>

#include "app/asset/TextFileLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf16.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/DataCompressor.h"

namespace Tamsine::Localize {
namespace {

bool IsValidUtf8OfSheet(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        // Eight ASCII bytes at a time: most of a sheet's keys and punctuation.
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (i + length > size) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

// The inflated sheet as UTF-8 text: the bytes themselves when they are valid, else a copy with
// each ill-formed sequence replaced by U+FFFD.
std::string_view SheetText(const std::vector<std::uint8_t>& bytes, std::string& repaired) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsValidUtf8OfSheet(bytes)) return raw;
    repaired = Engine::ToUtf8(Engine::ToUtf16(raw));
    return repaired;
}

}  // namespace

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
    std::vector<std::uint8_t> inflated;
    try {
        inflated = Brivel::DataCompressor::Decompress(bytes);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Localize] The " + std::string(source) + " sheet of " + std::string(locale) +
                                  " cannot be inflated: " + e.what());
        return false;
    }
    std::string repaired;
    return ReadText(SheetText(inflated, repaired), locale, source, result);
}

Engine::Task<bool> LocalizeSourceLoader::LoadLocalAsync(std::string locale, LocalizeDictionary& result) {
    std::optional<Engine::TextAsset> resource = Engine::Resources::Load(std::string(ResourcesPath) + "/" + locale);
    if (!resource) {
        Engine::Debug::LogWarning("[Localize] There is no built-in sheet " + std::string(ResourcesPath) + "/" + locale +
                                  ".");
        co_return false;
    }
    std::vector<std::uint8_t> inflated;
    try {
        Engine::Task<std::vector<std::uint8_t>> inflating = Brivel::DataCompressor::DecompressAsync(resource->bytes());
        inflated = co_await inflating;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Localize] The built-in sheet of " + locale + " cannot be inflated: " + e.what());
        co_return false;
    }
    // The resource is needed no longer than its text.
    resource.reset();
    std::string repaired;
    co_return ReadText(SheetText(inflated, repaired), locale, "built-in", result);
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
    if (!text || text->empty()) {
        Engine::Debug::LogWarning("[Localize] The remote sheet of " + locale + " is missing or empty.");
        co_return false;
    }
    co_return ReadText(*text, locale, "remote", result);
}

Engine::Task<bool> LocalizeSourceLoader::LoadExternalAsync(std::string locale, LocalizeDictionary& result) {
    if (!isAssetValid_ || !isAssetValid_()) {
        Engine::Task<bool> local = LoadLocalAsync(locale, result);
        co_return co_await local;
    }
    std::shared_ptr<Brivel::Asset::TextAsset> asset;
    try {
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
