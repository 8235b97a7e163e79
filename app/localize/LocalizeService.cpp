/*
 * Loads the texts, fonts and culture of a language together and serves them to labels. LoadAsync
 * skips a pair already held, otherwise waits for the font manager and LoadSourceAsync, then sets
 * the culture and announces the base font. LoadSourceAsync swaps in the new dictionary itself, so
 * Get can return new texts before LoadAsync has finished.
 */
#include "app/localize/LocalizeService.h"

#include "app/config/LocalizeConfiguration.h"
#include "engine/core/Debug.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

// Members are initialised in the order the class declares them, so config and isAssetValid are
// copied for the earlier members before their last use moves them away. Reordering the fields
// could hand on an empty value.
LocalizeService::LocalizeService(std::shared_ptr<const LocalizeConfiguration> config, std::string awsUrl,
                                 Brivel::Asset::IAssetLoader<Brivel::Asset::TextAsset>& textLoader,
                                 TextFileLoader& textFileLoader,
                                 Brivel::Asset::IAssetLoader<Brivel::Asset::FontAsset>& fontLoader,
                                 std::function<bool()> isAssetValid)
    : config_(config),
      sourceLoader_(textLoader, textFileLoader, isAssetValid),
      fontManager_(std::move(config), Engine::SystemInfo::platform(), fontLoader, isAssetValid),
      isAssetValid_(std::move(isAssetValid)),
      awsUrl_(std::move(awsUrl)) {}

LocalizeService::~LocalizeService() {
    *alive_ = false;
    Dispose();
}

Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> LocalizeService::RefreshFontObservable() {
    return refreshSubject_;
}

std::string LocalizeService::Get(std::string_view key) const {
    if (!dictionary_) return {};
    const auto found = dictionary_->find(key);
    return found == dictionary_->end() ? std::string() : found->second;
}

void LocalizeService::Dispose() {
    if (dictionary_) dictionary_->clear();
    fontManager_.Dispose();
}

std::vector<std::string> LocalizeService::GetAvailableLocales() const {
    return config_ ? config_->GetAvailableLocales() : std::vector<std::string>{};
}

Engine::Task<bool> LocalizeService::LoadLocalAsync(Engine::CancellationToken cancellation) {
    // LoadAsync takes the code by value, so a later UpdateLanguageCode does not change a load
    // already under way.
    Engine::Task<bool> load = LoadAsync(currentLanguageCode, true, std::move(cancellation));
    co_return co_await load;
}

Engine::Task<bool> LocalizeService::LoadExternalAsync(Engine::CancellationToken cancellation) {
    Engine::Task<bool> load = LoadAsync(currentLanguageCode, false, std::move(cancellation));
    co_return co_await load;
}

Engine::Task<bool> LocalizeService::LoadAsync(std::string code, bool local, Engine::CancellationToken cancellation) {
    // 1.
    const auto entry = config_ ? config_->Find(code) : std::nullopt;
    if (!entry) co_return false;
    // 2.
    if (loadedLanguageCode_ == code && useLocal_ == local) co_return true;
    // 3.
    const auto alive = alive_;
    Engine::Task<void> fonts = fontManager_.InitializeAsync(code, cancellation);
    Engine::Task<bool> sheet = LoadSourceAsync(code, local);
    try {
        Engine::Task<void> both = Engine::Tasks::WhenAll(fonts, sheet);
        co_await both;
    } catch (const std::exception& e) {
        if (*alive) Engine::Debug::LogWarning(std::string("[Localize] The fonts of ") + code + " failed: " + e.what());
        co_return false;
    }
    if (!*alive) co_return false;
    // 4. A sheet that was not read leaves the pair unrecorded, so loading it again reads again.
    const bool read = sheet.Result();
    if (read) loadedLanguageCode_ = code;
    try {
        cultureInfo_ = &culture_.GetCulture(entry->Language());
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[Localize] ") + e.what());
        co_return false;
    }
    if (read) useLocal_ = local;
    // Announced even when the sheet was not read, since the font step has completed by now. No
    // member is used after it, only the local result.
    refreshSubject_.OnNext(fontManager_.BaseFont());
    co_return read;
}

Engine::Task<bool> LocalizeService::LoadSourceAsync(std::string code, bool local) {
    // Lives in the coroutine's frame, because the loader fills it by reference across the wait.
    // The texts held stay in use until the move below.
    Localize::LocalizeDictionary texts;
    const auto alive = alive_;
    bool read = false;
    if (local) {
        Engine::Task<bool> loading = sourceLoader_.LoadLocalAsync(code, texts);
        read = co_await loading;
    } else {
        Engine::Task<bool> loading = sourceLoader_.LoadAwsAsync(awsUrl_, code, texts);
        read = co_await loading;
    }
    if (!*alive || !read) co_return false;
    dictionary_ = std::move(texts);
    co_return true;
}

}  // namespace Tamsine
