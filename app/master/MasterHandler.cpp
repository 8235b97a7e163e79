/*
 * Loads master tables from the local cache, then from the server, and routes each to the
 * repository whose key begins its name. LoadAsync reads the cache once, compares the advertised
 * and applied checksums, and if they differ or are missing sends the checksums of the held tables
 * and applies the reply. Tables changed by a reply are encoded at once and written back in the
 * background, while those read from the cache are not written again. Any failed cache read drops
 * both checksums, which forces a request. Coroutines that use members after a suspension check a
 * shared alive flag first.
 */
#include "app/master/MasterHandler.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "app/asset/cache/LocalCacheLoader.h"
#include "app/master/BannedGiphyRepository.h"
#include "app/master/BannedWordGiphySearchRepository.h"
#include "app/master/IMaster.h"
#include "app/master/IRepository.h"
#include "app/master/ItemRepository.h"
#include "app/master/PostCampaignRepository.h"
#include "app/master/SettingRepository.h"
#include "app/master/TagCampaignRepository.h"
#include "app/master/ThemeRepository.h"
#include "app/master/WebUrlRepository.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/MasterServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "proto/master.pb.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t mostTableNameBytes = 255;  // a file name's limit

// A refused name in a log line: printable ASCII as it is, anything else as '?', cut short.
std::string LoggedTableName(std::string_view name) {
    std::string shown;
    // The lower bound is exclusive, so a space shows as '?' as well.
    for (unsigned char c : name.substr(0, 80)) shown += c > 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    if (name.size() > 80) shown += "...";
    return shown;
}

// An empty checksum counts as none. Clear leaves empty checksums on the sub-tables, so they are
// treated like tables that were never filled.
bool IsSet(const std::optional<std::string>& checksum) { return checksum && !checksum->empty(); }

// Tells a read that threw (failed) from one that returned no bytes: the first makes the loader
// drop the checksums, the second is only skipped.
struct CacheReadOutcome {
    bool failed = false;
    std::optional<LocalCacheLoader::Bytes> bytes;
};

// Turns an exception into a value, so one bad file does not stop the loader from awaiting the
// other reads. The key is taken by value because the coroutine outlives the caller's temporary.
Engine::Task<CacheReadOutcome> ReadCacheEntry(LocalCacheLoader& cache, std::string key,
                                              Engine::CancellationToken cancellation) {
    CacheReadOutcome outcome;
    try {
        Engine::Task<std::optional<LocalCacheLoader::Bytes>> reading = cache.ReadAsync(key, cancellation);
        outcome.bytes = co_await reading;
    } catch (...) {
        outcome.failed = true;
    }
    co_return outcome;
}

}  // namespace

MasterHandler::MasterHandler(ClientGetter getClient, LocalCacheLoader* localCache, UserPrefs* localData,
                             std::shared_ptr<const WebUrlConfiguration> webUrlConfiguration)
    : getClient(std::move(getClient)), localCache(localCache), localData(localData) {
    // The repositories vector owns these objects and the typed members only point into it.
    // Registration order is also search order: ApplyData takes the first repository whose key
    // begins the table name, so a key that is a prefix of another must come later.
    item = RegisterRepository(std::make_unique<Master::ItemRepository>());
    theme = RegisterRepository(std::make_unique<Master::ThemeRepository>());
    postCampaign = RegisterRepository(std::make_unique<Master::PostCampaignRepository>());
    tagCampaign = RegisterRepository(std::make_unique<Master::TagCampaignRepository>());
    setting = RegisterRepository(std::make_unique<Master::SettingRepository>());
    bannedGiphy = RegisterRepository(std::make_unique<Master::BannedGiphyRepository>());
    bannedWordGiphySearch = RegisterRepository(std::make_unique<Master::BannedWordGiphySearchRepository>());
    // Not registered with the others, so server tables never reach it and Clear leaves it alone.
    webUrl = std::make_unique<Master::WebUrlRepository>(std::move(webUrlConfiguration));
}

// Suspended loads hold their own reference to the flag, so they can still read it once the handler
// is gone.
MasterHandler::~MasterHandler() { *alive = false; }

Master::IItemMaster& MasterHandler::Item() const { return *item; }
Master::IThemeMaster& MasterHandler::Theme() const { return *theme; }
Master::IPostCampaignMaster& MasterHandler::PostCampaign() const { return *postCampaign; }
Master::ITagCampaignMaster& MasterHandler::TagCampaign() const { return *tagCampaign; }
Master::ISettingMaster& MasterHandler::Setting() const { return *setting; }
Master::IBannedGiphyMaster& MasterHandler::BannedGiphy() const { return *bannedGiphy; }
Master::IBannedWordGiphySearchMaster& MasterHandler::BannedWordGiphySearch() const { return *bannedWordGiphySearch; }
Master::WebUrlRepository& MasterHandler::WebUrl() const { return *webUrl; }

template <class T>
T* MasterHandler::RegisterRepository(std::unique_ptr<T> repository) {
    for (const auto& registered : repositories) {
        const Master::IMaster& held = *registered;
        // Compares the dynamic type, so a second repository of the same class is dropped and null
        // returned.
        if (typeid(held) == typeid(T)) return nullptr;
    }
    T* added = repository.get();
    repositories.push_back(std::move(repository));
    return added;
}

bool MasterHandler::IsTableName(std::string_view name) {
    // Dots are allowed characters, so "." and ".." need their own test; a separator fails the loop
    // below, which keeps "a/b" out.
    if (name.empty() || name.size() > mostTableNameBytes || name == "." || name == "..") return false;
    for (char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

Engine::Task<bool> MasterHandler::LoadAsync(Engine::CancellationToken cancellation) {
    // A local copy, since the members may no longer exist when the coroutine resumes.
    const std::shared_ptr<bool> living = alive;
    if (!initialized) {
        Engine::Task<void> reading = LoadCacheAsync(cancellation);
        co_await reading;
        if (!*living) co_return false;
    }
    // Set even when the cache read failed, so later loads do not repeat it; the dropped checksums
    // send this load on to the server.
    initialized = true;
    // Both must be set: two missing checksums do not count as equal, so a fresh handler goes on to
    // the request.
    if (IsSet(localChecksum) && IsSet(applyChecksum) && *localChecksum == *applyChecksum) co_return true;

    pb::GetMasterRequest request;
    request.set_language_code(languageCode);
    for (const auto& repository : repositories) {
        for (const Master::IRepository* table : repository->Repositories()) {
            // Without a checksum there is nothing for the server to compare, so the table is left
            // out of the list.
            if (!IsSet(table->Checksum())) continue;
            auto* entry = request.add_checksum_list();
            entry->set_name(table->Key());
            entry->set_checksum(*table->Checksum());
        }
    }

    // Fetched for each load, because the session may have started or changed since the last one.
    std::shared_ptr<Brivel::Net::IGrpcClient> client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellation);
    Engine::Task<Brivel::Net::RpcResult<pb::GetMasterResponse>> call =
        client->MasterService().GetMasterAsync(std::move(request), std::move(args));
    Brivel::Net::RpcResult<pb::GetMasterResponse> result = co_await call;
    // Must come before any member is touched, since the handler may have been destroyed during the
    // call.
    if (!*living) co_return false;
    if (result.HasError() || !result.Result) co_return false;
    // The response is this call's own: its rows move into the repositories.
    ApplyData(*result.Result);
    co_return true;
}

void MasterHandler::ApplyData(pb::GetMasterResponse& response) {
    // An empty applied checksum never matches, so a response with an empty hash is applied rather
    // than skipped.
    if (IsSet(applyChecksum) && *applyChecksum == response.hash()) return;
    for (auto& table : *response.mutable_modified_list()) ApplyData(std::move(table), true);
    // Set only after all tables are in. Both take the same value, so the next load returns at once
    // until another checksum is advertised.
    localChecksum = response.hash();
    applyChecksum = response.hash();
    if (localData) localData->SetString(MasterCheckSumSaveKey, response.hash());
}

void MasterHandler::ApplyData(pb::MasterData table, bool write) {
    if (!IsTableName(table.name())) {
        Engine::Debug::LogWarning("master table refused: its name is no file name: " + LoggedTableName(table.name()));
        return;
    }
    Master::IMaster* owner = nullptr;
    for (const auto& repository : repositories) {
        if (std::string_view(table.name()).starts_with(repository->RepositoryKey())) {
            owner = repository.get();
            break;
        }
    }
    if (!owner) {
        // No repository wants the table, but a fetched one is still cached as received. When it
        // comes from the cache there is nothing to do.
        if (write) StartSave(SaveCacheAsync(std::make_unique<pb::MasterData>(std::move(table)), {}));
        return;
    }
    // Checked here because Update answers false both for a wrong payload and for an unchanged
    // checksum, and only the first deserves a warning.
    if (table.data_case() != owner->PayloadCase()) {
        Engine::Debug::LogWarning("master table refused: " + table.name() + " holds no " + owner->RepositoryKey() +
                                  " rows");
        return;
    }
    // Copied before the table is moved away, as it is needed for encoding and as the file name.
    std::string name = table.name();
    // The rows as now held, repeated row keys merged, rather than the table received.
    if (owner->Update(std::move(table)) && write && localCache) {
        // Encoded before any suspension, so a later Update cannot alter what this write stores. If
        // encoding gives nothing, SaveEncodedAsync writes nothing.
        auto bytes = owner->EncodeMasterData(name);
        StartSave(SaveEncodedAsync(std::move(name), std::move(bytes), {}));
    }
}

void MasterHandler::StartSave(Engine::Task<void> saving) {
    // Finished writes are dropped on each new save, so the list does not grow with every table
    // ever saved.
    std::erase_if(cacheWrites, [](const Engine::Task<void>& write) { return write.IsCompleted(); });
    if (!saving.IsCompleted()) cacheWrites.push_back(std::move(saving));
}

Engine::Task<void> MasterHandler::SaveCacheAsync(std::unique_ptr<pb::MasterData> table,
                                                 Engine::CancellationToken cancellation) {
    if (!table || !localCache) co_return;
    std::optional<LocalCacheLoader::Bytes> bytes(LocalCacheLoader::Bytes(table->ByteSizeLong()));
    // A failed encoding becomes "no bytes", which leaves the existing file untouched.
    if (!table->SerializeToArray(bytes->data(), static_cast<int>(bytes->size()))) bytes.reset();
    Engine::Task<void> saving = SaveEncodedAsync(table->name(), std::move(bytes), cancellation);
    co_await saving;
}

Engine::Task<void> MasterHandler::SaveEncodedAsync(std::string name, std::optional<std::vector<std::uint8_t>> bytes,
                                                   Engine::CancellationToken cancellation) {
    if (!bytes || !localCache) co_return;
    try {
        Engine::Task<void> writing =
            localCache->WriteAsync(std::string(CacheKey) + "/" + name, std::move(*bytes), cancellation);
        // No member is used after this point, so the write needs no alive check when it resumes.
        co_await writing;
    } catch (...) {
        // An older file, or none, stays; its older checksum makes the server send the table again.
    }
}

Engine::Task<void> MasterHandler::CacheWritesAsync() {
    // A copy, because StartSave may erase from or add to cacheWrites while this waits. Writes
    // started during the wait are not covered.
    std::vector<Engine::Task<void>> pending = cacheWrites;
    for (auto& write : pending) {
        Engine::Task<void> waiting = write;
        try {
            co_await waiting;
        } catch (...) {
        }
    }
}

// With both gone, the equality test in LoadAsync cannot pass and the next comparison leads to a
// request.
void MasterHandler::ForgetChecksums() {
    localChecksum.reset();
    applyChecksum.reset();
}

Engine::Task<void> MasterHandler::LoadCacheAsync(Engine::CancellationToken cancellation) {
    if (!localCache) co_return;
    const std::shared_ptr<bool> living = alive;
    std::vector<std::string> names;
    try {
        const fs::path folder = localCache->SavePath() / std::string(CacheKey);
        std::error_code error;
        // The error_code overload does not throw, so a folder that does not exist yet just means
        // an empty cache and leaves the checksums as they are.
        if (!fs::is_directory(folder, error)) co_return;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder));
        // Directory order is unspecified. Sorting makes the sub-tables appear in the same order on
        // each run, which matters where a lookup takes the first match.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string name = file.filename().string();
            // A left-over temporary of an interrupted write has no table's name.
            if (IsTableName(name)) names.push_back(std::move(name));
        }
    } catch (const std::exception&) {
        // The tables are incomplete now, so matching checksums must not let the load finish
        // without asking the server.
        ForgetChecksums();
        co_return;
    }
    if (names.empty()) co_return;

    // All reads are created before the first is awaited, and their results are kept in file order
    // whichever ends first.
    std::vector<Engine::Task<CacheReadOutcome>> reads;
    reads.reserve(names.size());
    for (const auto& name : names) reads.push_back(ReadCacheEntry(*localCache, std::string(CacheKey) + "/" + name, cancellation));
    std::vector<CacheReadOutcome> outcomes;
    outcomes.reserve(reads.size());
    for (auto& read : reads) {
        Engine::Task<CacheReadOutcome> waiting = read;
        outcomes.push_back(co_await waiting);
    }
    // The last suspension is behind, so one check covers all the member access below.
    if (!*living) co_return;

    for (auto& outcome : outcomes) {
        if (outcome.failed) {
            // Tables applied before the failed one stay, and their checksums go into the request
            // that follows.
            ForgetChecksums();
            co_return;
        }
        if (!outcome.bytes) continue;
        pb::MasterData table;
        // ParseFromArray takes an int length, so the size is checked before the cast.
        if (outcome.bytes->size() > static_cast<std::size_t>(INT32_MAX) ||
            !table.ParseFromArray(outcome.bytes->data(), static_cast<int>(outcome.bytes->size()))) {
            ForgetChecksums();
            co_return;
        }
        // No write, as the table has just come from its file.
        ApplyData(std::move(table), false);
    }
}

void MasterHandler::Clear() {
    initialized = false;
    // Without a preference store, or with nothing stored, this is empty; IsSet then rejects it and
    // the next load asks the server.
    const std::string stored = localData ? localData->GetString(MasterCheckSumSaveKey) : std::string();
    localChecksum = stored;
    applyChecksum = stored;
    for (const auto& repository : repositories) repository->Clear();
}

void MasterHandler::CacheClear() {
    // Has to run first: Clear refills both checksums from the store, which would undo
    // ForgetChecksums. The cache files stay, so the next load still reads them and sends their
    // checksums along.
    Clear();
    ForgetChecksums();
    if (localData) localData->DeleteKey(MasterCheckSumSaveKey);
}

}  // namespace Tamsine
