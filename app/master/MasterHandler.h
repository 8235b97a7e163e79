#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "app/master/IMasterHandler.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class IGrpcClient;
}
namespace pb {
class GetMasterResponse;
class MasterData;
}  // namespace pb

namespace Tamsine {

class LocalCacheLoader;
class UserPrefs;
class WebUrlConfiguration;

namespace Master {
class IMaster;
class ItemRepository;
class ThemeRepository;
class PostCampaignRepository;
class TagCampaignRepository;
class SettingRepository;
class BannedGiphyRepository;
class BannedWordGiphySearchRepository;
}  // namespace Master

// The app's master data: the server's tables in memory, one file per table in the encrypted
// local cache ("master/" + table name), and a request to the server only when the checksum the
// server last advertised differs from the one last applied. One instance lives for the whole
// process. Main thread only; the cache and the preference store must outlive it.
//
// Table names become file names: a table whose name is not one segment of A-Z a-z 0-9 _ . -
// (nor "." or "..") is refused, as is a table whose payload is not of its repository's kind.
class MasterHandler : public IMasterHandler {
public:
    static constexpr std::string_view CacheKey = "master";
    // Where the hash of the last applied response is kept.
    static constexpr LocalSaveKey MasterCheckSumSaveKey = LocalSaveKey::MasterChecksum;

    // The current session's client; null while no session exists.
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Any of the services may be null: no session, no cache files, no stored checksum.
    MasterHandler(ClientGetter getClient, LocalCacheLoader* localCache, UserPrefs* localData,
                  std::shared_ptr<const WebUrlConfiguration> webUrlConfiguration);
    ~MasterHandler() override;
    MasterHandler(const MasterHandler&) = delete;
    MasterHandler& operator=(const MasterHandler&) = delete;

    Master::IItemMaster& Item() const override;
    Master::IThemeMaster& Theme() const override;
    Master::IPostCampaignMaster& PostCampaign() const override;
    Master::ITagCampaignMaster& TagCampaign() const override;
    Master::ISettingMaster& Setting() const override;
    Master::IBannedGiphyMaster& BannedGiphy() const override;
    Master::IBannedWordGiphySearchMaster& BannedWordGiphySearch() const override;
    Master::WebUrlRepository& WebUrl() const override;

    // The latest checksum the server advertised.
    void UpdateChecksum(std::string value) { localChecksum = std::move(value); }
    // Sent with every later request.
    void UpdateLanguageCode(std::string value) { languageCode = std::move(value); }

    // Brings the tables up to date: reads the cache once, then true at once while the advertised
    // checksum is the applied one; otherwise asks the server, false when there is no session or
    // the call fails (the checksums stay, so the next load asks again).
    virtual Engine::Task<bool> LoadAsync(Engine::CancellationToken cancellation = {});

    // Empties the tables; the next load reads the cache again and sends nothing unless another
    // checksum has been advertised than the stored one.
    void Clear();
    // Clear, and forgets the stored checksum, so that the next load asks the server.
    void CacheClear();

    // The hash of the last applied response; nothing before one or after a failed cache read.
    const std::optional<std::string>& AppliedChecksum() const { return applyChecksum; }
    const std::optional<std::string>& LocalChecksum() const { return localChecksum; }
    // The registered repositories, in registration order.
    const std::vector<std::unique_ptr<Master::IMaster>>& Repositories() const { return repositories; }
    // Completes when every cache write started so far has ended; it never fails.
    Engine::Task<void> CacheWritesAsync();

    // Applies a fetched response: nothing when its hash is the applied one; otherwise each table
    // in order, written to the cache as now held, then the hash as both checksums and stored.
    // Its rows move into the repositories.
    void ApplyData(pb::GetMasterResponse& response);

    // Whether a table of that name may be kept: one file-name segment of A-Z a-z 0-9 _ . -.
    static bool IsTableName(std::string_view name);

    // Sent with every master request; "" until a language is set.
    std::string languageCode;

private:
    template <class T>
    T* RegisterRepository(std::unique_ptr<T> repository);

    Engine::Task<void> LoadCacheAsync(Engine::CancellationToken cancellation);
    Engine::Task<void> SaveCacheAsync(std::unique_ptr<pb::MasterData> table, Engine::CancellationToken cancellation);
    // SaveCacheAsync of a table already encoded.
    Engine::Task<void> SaveEncodedAsync(std::string name, std::optional<std::vector<std::uint8_t>> bytes,
                                        Engine::CancellationToken cancellation);
    void ApplyData(pb::MasterData table, bool write);
    void StartSave(Engine::Task<void> saving);
    void ForgetChecksums();

    ClientGetter getClient;
    LocalCacheLoader* localCache;
    UserPrefs* localData;
    std::vector<std::unique_ptr<Master::IMaster>> repositories;
    bool initialized = false;
    std::optional<std::string> localChecksum;
    std::optional<std::string> applyChecksum;
    std::vector<Engine::Task<void>> cacheWrites;
    Master::ItemRepository* item = nullptr;
    Master::ThemeRepository* theme = nullptr;
    Master::PostCampaignRepository* postCampaign = nullptr;
    Master::TagCampaignRepository* tagCampaign = nullptr;
    Master::SettingRepository* setting = nullptr;
    Master::BannedGiphyRepository* bannedGiphy = nullptr;
    Master::BannedWordGiphySearchRepository* bannedWordGiphySearch = nullptr;
    std::unique_ptr<Master::WebUrlRepository> webUrl;
    // Cleared on destruction, so a load that resumes afterwards touches nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine
