#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/OrderedMap.h"

namespace Tamsine {

class LocalizeConfiguration;
class TextFileLoader;

// Texts by localisation key in the user's language. The texts come from the built-in sheet of the
// language: the resource "Localize/<code>", the raw deflate of a CSV table whose header row names
// the language code in one of its columns. Main thread.
class LocalizeService {
public:
    static constexpr std::string_view ResourcesPath = "Localize";

    LocalizeService(std::shared_ptr<const LocalizeConfiguration> config, std::string awsUrl,
                    Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>& textLoader, TextFileLoader& textFileLoader,
                    Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>& fontLoader,
                    std::function<bool()> isAssetValid);
    ~LocalizeService();
    LocalizeService(const LocalizeService&) = delete;
    LocalizeService& operator=(const LocalizeService&) = delete;

    // The configured language codes, in configuration order.
    std::vector<std::string> GetAvailableLocales() const;
    // Loads currentLanguageCode from the built-in sheet: false for a code the configuration does
    // not offer or a sheet that cannot be read (the texts held stay); true at once when that
    // language's built-in texts are held already.
    Engine::Task<bool> LoadLocalAsync(Engine::CancellationToken cancellation = {});
    // Remote sheets are not read yet: completes false and changes nothing.
    Engine::Task<bool> LoadExternalAsync(Engine::CancellationToken cancellation = {});
    void UpdateAwsServer(std::string url) { awsUrl_ = std::move(url); }
    const std::string& AwsUrl() const { return awsUrl_; }
    void UpdateLanguageCode(std::string code) { currentLanguageCode = std::move(code); }

    // The text of the key; empty when there are no texts yet or the key is absent.
    std::string Get(std::string_view key) const;
    const std::string& LoadedLanguageCode() const { return loadedLanguageCode_; }
    // Empties the texts.
    void Dispose();

    // The language the next load reads.
    std::string currentLanguageCode;

private:
    std::shared_ptr<const LocalizeConfiguration> config_;
    std::string awsUrl_;
    std::function<bool()> isAssetValid_;
    std::string loadedLanguageCode_;
    bool useLocal_ = false;
    std::optional<Brivel::OrderedMap<std::string>> dictionary_;
};

}  // namespace Tamsine
