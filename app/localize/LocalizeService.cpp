#include "app/localize/LocalizeService.h"

#include "app/config/LocalizeConfiguration.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "framework/core/CsvReader.h"
#include "framework/core/DataCompressor.h"

namespace Tamsine {

LocalizeService::LocalizeService(std::shared_ptr<const LocalizeConfiguration> config, std::string awsUrl,
                                 Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>&, TextFileLoader&,
                                 Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>&,
                                 std::function<bool()> isAssetValid)
    : config_(std::move(config)), awsUrl_(std::move(awsUrl)), isAssetValid_(std::move(isAssetValid)) {}

LocalizeService::~LocalizeService() { Dispose(); }

std::vector<std::string> LocalizeService::GetAvailableLocales() const {
    return config_ ? config_->GetAvailableLocales() : std::vector<std::string>{};
}

Engine::Task<bool> LocalizeService::LoadLocalAsync(Engine::CancellationToken cancellation) {
    const std::string code = currentLanguageCode;
    if (!config_ || !config_->Find(code)) co_return false;
    if (dictionary_ && loadedLanguageCode_ == code && useLocal_) co_return true;
    cancellation.ThrowIfCancellationRequested();
    auto resource = Engine::Resources::Load(std::string(ResourcesPath) + "/" + code);
    if (!resource) co_return false;
    Brivel::OrderedMap<std::string> texts;
    try {
        Engine::Task<std::string> inflating = Brivel::DataCompressor::DecompressToStringAsync(resource->bytes());
        const std::string sheet = co_await inflating;
        Brivel::CsvReader(true).ReadFromRaw(sheet, code, texts);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("The built-in texts of " + code + " could not be read: " + e.what());
        co_return false;
    }
    dictionary_ = std::move(texts);
    loadedLanguageCode_ = code;
    useLocal_ = true;
    co_return true;
}

Engine::Task<bool> LocalizeService::LoadExternalAsync(Engine::CancellationToken cancellation) {
    cancellation.ThrowIfCancellationRequested();
    co_return false;
}

std::string LocalizeService::Get(std::string_view key) const {
    if (!dictionary_) return {};
    const std::string* text = dictionary_->Find(key);
    return text ? *text : std::string();
}

void LocalizeService::Dispose() { dictionary_.reset(); }

}  // namespace Tamsine
