#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {

class LocalCacheLoader;
class UserPrefs;
class WebUrlConfiguration;

namespace Master {
class IMaster;
class ItemRepository;
class ThemeRepository;
class TagCampaignRepository;
class WebUrlRepository;
}  // namespace Master

// The app's master data. It asks the server for changes only when the checksum the server last
// advertised differs from the one it last applied. One instance lives for the whole process.
class MasterHandler {
public:
    // The current session's client; null while no session exists.
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    MasterHandler(ClientGetter getClient, LocalCacheLoader* localCache, UserPrefs* localData,
                  std::shared_ptr<const WebUrlConfiguration> webUrlConfiguration);
    virtual ~MasterHandler();
    MasterHandler(const MasterHandler&) = delete;
    MasterHandler& operator=(const MasterHandler&) = delete;

    Master::ItemRepository& Item() const { return *item; }
    Master::ThemeRepository& Theme() const { return *theme; }
    Master::TagCampaignRepository& TagCampaign() const { return *tagCampaign; }
    Master::WebUrlRepository& WebUrl() const { return *webUrl; }

    // The latest checksum the server advertised.
    void UpdateChecksum(std::string value) { localChecksum = std::move(value); }
    void UpdateLanguageCode(std::string value) { languageCode = std::move(value); }
    const std::string& AppliedChecksum() const { return applyChecksum; }

    // Brings the master data up to date: true at once while the advertised checksum is the
    // applied one; otherwise asks the server, false when there is no session or the call fails.
    virtual Engine::Task<bool> LoadAsync(Engine::CancellationToken cancellation = {});

    // Sent with every master request.
    std::string languageCode;

private:
    template <class T>
    T* RegisterRepository(std::unique_ptr<T> repository);

    ClientGetter getClient;
    LocalCacheLoader* localCache;
    UserPrefs* localData;
    std::vector<std::unique_ptr<Master::IMaster>> repositories;
    bool initialized = false;
    std::string localChecksum;
    std::string applyChecksum;
    Master::ItemRepository* item = nullptr;
    Master::ThemeRepository* theme = nullptr;
    Master::TagCampaignRepository* tagCampaign = nullptr;
    std::unique_ptr<Master::WebUrlRepository> webUrl;
};

}  // namespace Tamsine
