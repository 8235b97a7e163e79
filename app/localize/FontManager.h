#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/config/LocalizeConfiguration.h"
#include "engine/core/SystemInfo.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/text/FontAsset.h"
#include "framework/asset/IAssetLoader.h"

namespace Brivel::Asset {
class FontAsset;
}

namespace Tamsine {

// The text system's base font and the fallbacks a language needs: the locale's extra font (the
// built-in "Fonts/include_<code>" while the content manifest is not valid, else the content
// font named by the code) and a dynamic font made from the platform's system font file of the
// locale. Main thread.
class FontManager {
public:
    static constexpr std::string_view EditorFontAssetPath = "Fonts";
    static constexpr std::string_view DefaultFontName = "Noto Sans";
    static constexpr int SystemFontAtlasSize = 512;

    FontManager(std::shared_ptr<const LocalizeConfiguration> config, Engine::RuntimePlatform platform,
                Brivel::Asset::IAssetLoader<Brivel::Asset::FontAsset>& loader, std::function<bool()> isAssetValid);
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    const std::shared_ptr<Engine::FontAsset>& BaseFont() const { return baseFont_; }
    void SetBaseFont(std::shared_ptr<Engine::FontAsset> font) { baseFont_ = std::move(font); }

    // Sets up the base font's fallbacks for the locale: its extra font first, then its system font.
    // Fails when the content font request fails (cancellation included).
    Engine::Task<void> InitializeAsync(std::string locale, Engine::CancellationToken cancellation = {});
    // The locale's extra font, reused while the locale and the manifest's validity stay as they
    // were when it was loaded; null when there is none.
    Engine::Task<std::shared_ptr<Engine::FontAsset>> LoadLocaleFontAsync(LocalizeConfiguration::Locale entry,
                                                                         Engine::CancellationToken cancellation = {});
    // A dynamic font of face 0 of the file at fontPath with the base font's sampling size and
    // padding; null for an empty path, a missing base font or a file that is no font.
    static std::shared_ptr<Engine::FontAsset> CreateSystemDynamicFont(const std::shared_ptr<Engine::FontAsset>& base,
                                                                      const std::string& fontPath,
                                                                      Engine::GlyphRenderMode mode, int atlasSize);
    // Drops the system font and the fallbacks, and forgets the locale.
    void Clear();
    // Clear, then releases the base font.
    void Dispose();

    const std::string& currentLocale() const { return currentLocale_; }
    bool useLocal() const { return useLocal_; }
    const std::shared_ptr<Engine::FontAsset>& localeFont() const { return localeFont_; }
    const std::shared_ptr<Engine::FontAsset>& dynamicFont() const { return dynamicFont_; }

private:
    // The built-in font resource of the folder "Fonts".
    static std::shared_ptr<Engine::FontAsset> LoadResourceFont(std::string_view name);
    // Unused assets are released as their last holder lets go, so there is nothing to wait for.
    static Engine::Task<void> UnloadUnusedAssetsAsync();

    std::shared_ptr<const LocalizeConfiguration> config_;
    Engine::RuntimePlatform platform_;
    Brivel::Asset::IAssetLoader<Brivel::Asset::FontAsset>& loader_;
    std::function<bool()> isAssetValid_;
    std::string currentLocale_;
    bool useLocal_ = false;
    std::shared_ptr<Engine::FontAsset> localeFont_;
    std::shared_ptr<Engine::FontAsset> dynamicFont_;
    std::shared_ptr<Engine::FontAsset> baseFont_;
    // Read by a load that resumes after the manager is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
