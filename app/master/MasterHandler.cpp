#include "app/master/MasterHandler.h"

#include <utility>

#include "app/define/LocalSaveKey.h"
#include "app/master/IMaster.h"
#include "app/master/ItemRepository.h"
#include "app/master/TagCampaignRepository.h"
#include "app/master/ThemeRepository.h"
#include "app/master/WebUrlRepository.h"
#include "app/utility/UserPrefs.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/MasterServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "proto/master.pb.h"

namespace Tamsine {

MasterHandler::MasterHandler(ClientGetter getClient, LocalCacheLoader* localCache, UserPrefs* localData,
                             std::shared_ptr<const WebUrlConfiguration> webUrlConfiguration)
    : getClient(std::move(getClient)), localCache(localCache), localData(localData) {
    item = RegisterRepository(std::make_unique<Master::ItemRepository>());
    theme = RegisterRepository(std::make_unique<Master::ThemeRepository>());
    tagCampaign = RegisterRepository(std::make_unique<Master::TagCampaignRepository>());
    webUrl = std::make_unique<Master::WebUrlRepository>(std::move(webUrlConfiguration));
}

MasterHandler::~MasterHandler() = default;

template <class T>
T* MasterHandler::RegisterRepository(std::unique_ptr<T> repository) {
    for (const auto& registered : repositories)
        if (typeid(*registered) == typeid(T)) return nullptr;
    T* added = repository.get();
    repositories.push_back(std::move(repository));
    return added;
}

Engine::Task<bool> MasterHandler::LoadAsync(Engine::CancellationToken cancellation) {
    // The cached tables are read here once they exist; until then there is nothing to read.
    initialized = true;
    if (!localChecksum.empty() && localChecksum == applyChecksum) co_return true;

    pb::GetMasterRequest request;
    request.set_language_code(languageCode);
    std::shared_ptr<Brivel::Net::IGrpcClient> client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellation);
    Engine::Task<Brivel::Net::RpcResult<pb::GetMasterResponse>> call =
        client->MasterService().GetMasterAsync(std::move(request), std::move(args));
    Brivel::Net::RpcResult<pb::GetMasterResponse> result = co_await call;
    if (result.HasError() || !result.Result) co_return false;

    const std::string& hash = result.Result->hash();
    if (!applyChecksum.empty() && applyChecksum == hash) co_return true;
    localChecksum = hash;
    applyChecksum = hash;
    if (localData) localData->SetString(LocalSaveKey::MasterChecksum, hash);
    co_return true;
}

}  // namespace Tamsine
