/*
 * Builds the fallback chain of one base font for a locale. InitializeAsync empties the chain, adds
 * the locale's extra font from LoadLocaleFontAsync, then a font made from a matching system file,
 * and records the locale last. The recorded locale and useLocal_ let the next load decide whether
 * the extra font held can serve again.
 */
#include "app/localize/FontManager.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/text/FontLocator.h"
#include "framework/asset/FontAsset.h"

namespace Tamsine {

FontManager::FontManager(std::shared_ptr<const LocalizeConfiguration> config, Engine::RuntimePlatform platform,
                         Brivel::Asset::IAssetLoader<Brivel::Asset::FontAsset>& loader,
                         std::function<bool()> isAssetValid)
    : config_(std::move(config)), platform_(platform), loader_(loader), isAssetValid_(std::move(isAssetValid)) {}

FontManager::~FontManager() {
    *alive_ = false;
}

std::shared_ptr<Engine::FontAsset> FontManager::LoadResourceFont(std::string_view name) {
    return Engine::FontAsset::LoadResource(name);
}

Engine::Task<void> FontManager::UnloadUnusedAssetsAsync() { co_return; }

Engine::Task<void> FontManager::InitializeAsync(std::string locale, Engine::CancellationToken cancellation) {
    // 1.
    if (!baseFont_) baseFont_ = LoadResourceFont(DefaultFontName);
    // Without a base font there is nothing to attach fallbacks to, and the locale stays
    // unrecorded.
    if (!baseFont_) co_return;
    // 2.
    baseFont_->ClearFallbacks();
    // 3.
    const auto entry = config_ ? config_->Find(locale) : std::nullopt;
    if (entry && entry->Additional()) {
        const auto alive = alive_;
        Engine::Task<std::shared_ptr<Engine::FontAsset>> loading = LoadLocaleFontAsync(*entry, cancellation);
        auto font = co_await loading;
        if (!*alive) co_return;
        localeFont_ = std::move(font);
        // The base font is tested again because SetBaseFont or Dispose may have changed it during
        // the wait.
        if (localeFont_ && baseFont_) baseFont_->AddFallback(localeFont_);
    }
    // 4.
    const std::string fontName = entry ? entry->GetPlatformFont(platform_) : std::string();
    if (!fontName.empty() && baseFont_) {
        for (const std::string& path : Engine::FontLocator::ListSystemFontFiles()) {
            // The name may stand anywhere in the file name without its extension, and case counts:
            // "Abc" matches "Abc-Bold.ttf" but not "abc.ttf". The first match ends the search,
            // even when no font could be made from it.
            if (std::filesystem::path(path).stem().string().find(fontName) == std::string::npos) continue;
            dynamicFont_ = CreateSystemDynamicFont(baseFont_, path, Engine::GlyphRenderMode::SDFAA, SystemFontAtlasSize);
            if (dynamicFont_) baseFont_->AddFallback(dynamicFont_);
            break;
        }
    }
    // 5.
    currentLocale_ = locale;
    Engine::Task<void> unloading = UnloadUnusedAssetsAsync();
    co_await unloading;
}

Engine::Task<std::shared_ptr<Engine::FontAsset>> FontManager::LoadLocaleFontAsync(LocalizeConfiguration::Locale entry,
                                                                                  Engine::CancellationToken cancellation) {
    const bool valid = isAssetValid_ && isAssetValid_();
    // useLocal_ is true for a built-in font and valid is true for content, so unequal values mean
    // the source has not changed. A font loaded as built-in (true) is reused while valid is false
    // and replaced once valid turns true.
    if (localeFont_ && currentLocale_ == entry.Key() && useLocal_ != valid) co_return localeFont_;
    if (!valid) {
        useLocal_ = true;
        co_return LoadResourceFont("include_" + entry.Key());
    }
    useLocal_ = false;
    Engine::Task<std::shared_ptr<Brivel::Asset::FontAsset>> loading =
        loader_.LoadAsync(entry.Key(), true).ToTask(cancellation);
    // No member is touched after this wait, so the alive check in InitializeAsync is enough.
    const std::shared_ptr<Brivel::Asset::FontAsset> font = co_await loading;
    co_return font ? font->asset() : nullptr;
}

std::shared_ptr<Engine::FontAsset> FontManager::CreateSystemDynamicFont(const std::shared_ptr<Engine::FontAsset>& base,
                                                                        const std::string& fontPath,
                                                                        Engine::GlyphRenderMode mode, int atlasSize) {
    if (fontPath.empty() || !base) return nullptr;
    return Engine::FontAsset::CreateFontAsset(fontPath, 0, base->samplingPointSize(), base->atlasPadding(), mode,
                                              atlasSize, atlasSize);
}

void FontManager::Clear() {
    if (!baseFont_) return;
    dynamicFont_.reset();
    baseFont_->ClearFallbacks();
    // An empty locale no longer matches a locale's key, so the next load fetches the extra font
    // again.
    currentLocale_.clear();
}

void FontManager::Dispose() {
    Clear();
    baseFont_.reset();
}

}  // namespace Tamsine
