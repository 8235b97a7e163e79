#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/localize/FontManager.h"
#include "app/localize/ILocalizeProvider.h"
#include "app/localize/LocalizeCulture.h"
#include "app/localize/LocalizeSheet.h"
#include "app/localize/LocalizeSourceLoader.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/IAssetLoader.h"
#include "framework/asset/TextAsset.h"

namespace Tamsine {

class LocalizeConfiguration;
class TextFileLoader;

// Texts by localisation key in the user's language, the culture of that language and the base
// font with the fallbacks it needs. Texts come from the built-in sheet "Localize/<code>" or from
// the remote sheet at the server record's address. A load of the (code, source) pair held already
// does nothing; another code or the other source loads texts and fonts again and announces the base
// font. A sheet that cannot be read keeps the texts held and does not count as loaded, so the next
// load of that pair reads again. Main thread.
class LocalizeService final : public ILocalizeProvider {
public:
    static constexpr std::string_view ResourcesPath = Localize::LocalizeSourceLoader::ResourcesPath;

    LocalizeService(std::shared_ptr<const LocalizeConfiguration> config, std::string awsUrl,
                    Brivel::Asset::IAssetLoader<Brivel::Asset::TextAsset>& textLoader, TextFileLoader& textFileLoader,
                    Brivel::Asset::IAssetLoader<Brivel::Asset::FontAsset>& fontLoader,
                    std::function<bool()> isAssetValid);
    ~LocalizeService() override;
    LocalizeService(const LocalizeService&) = delete;
    LocalizeService& operator=(const LocalizeService&) = delete;

    // ILocalizeProvider
    Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> RefreshFontObservable() override;
    std::string Get(std::string_view key) const override;
    const Engine::CultureInfo* GetCulture() const override { return cultureInfo_; }
    std::shared_ptr<Engine::FontAsset> GetTmpFontAsset() const override { return fontManager_.BaseFont(); }

    // Empties the texts and releases the fonts.
    void Dispose();
    void UpdateAwsServer(std::string url) { awsUrl_ = std::move(url); }
    void UpdateLanguageCode(std::string code) { currentLanguageCode = std::move(code); }
    // The configured language codes, in configuration order.
    std::vector<std::string> GetAvailableLocales() const;
    // LoadAsync(currentLanguageCode) from the built-in sheet, or from the remote one.
    Engine::Task<bool> LoadLocalAsync(Engine::CancellationToken cancellation = {});
    Engine::Task<bool> LoadExternalAsync(Engine::CancellationToken cancellation = {});
    // False for a code the configuration does not offer, a sheet that could not be read, a font
    // step that failed or a language without a culture; true at once (no event) for the pair held.
    Engine::Task<bool> LoadAsync(std::string code, bool local, Engine::CancellationToken cancellation = {});

    const std::string& AwsUrl() const { return awsUrl_; }
    const std::string& LoadedLanguageCode() const { return loadedLanguageCode_; }
    bool UseLocal() const { return useLocal_; }
    // Whether texts are held (a sheet has been read since the start or the last Dispose).
    bool HasTexts() const { return dictionary_.has_value(); }
    FontManager& Fonts() { return fontManager_; }

    // The language the next load reads.
    std::string currentLanguageCode;

private:
    // Reads the sheet of the source into a new map and keeps it in place of the texts when read.
    Engine::Task<bool> LoadSourceAsync(std::string code, bool local);

    std::shared_ptr<const LocalizeConfiguration> config_;
    Localize::LocalizeSourceLoader sourceLoader_;
    Localize::LocalizeCulture culture_;
    FontManager fontManager_;
    std::function<bool()> isAssetValid_;
    std::string loadedLanguageCode_;
    bool useLocal_ = false;
    std::string awsUrl_;
    const Engine::CultureInfo* cultureInfo_ = nullptr;
    std::optional<Localize::LocalizeDictionary> dictionary_;
    Engine::Rx::Subject<std::shared_ptr<Engine::FontAsset>> refreshSubject_;
    // Read by a load that resumes after the service is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
