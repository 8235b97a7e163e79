#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"

namespace Brivel::Net {
class IGrpcClient;
class RequestArgs;
}  // namespace Brivel::Net

namespace Tamsine::ItemShop {

class DetailData;

// The four shop calls of the item shop model. Each shows the loading mark, may be retried and
// publishes its errors; a call that fails, or ends after Dispose, answers nothing. Main thread.
class ItemShopNetWork {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    explicit ItemShopNetWork(ClientGetter getClient);
    ~ItemShopNetWork();
    ItemShopNetWork(const ItemShopNetWork&) = delete;
    ItemShopNetWork& operator=(const ItemShopNetWork&) = delete;

    Engine::Task<std::optional<pb::GetShopListResponse>> GetShopListAsync();
    // Only a SUCCESS reply; a refused shop answers nothing.
    Engine::Task<std::optional<pb::GetShopDetailResponse>> GetGachaDetailAsync(std::string shopId);
    // The reply whatever its result.
    Engine::Task<std::optional<pb::ShopPurchaseResponse>> GetPurchaseAsync(pb::ShopPurchaseRequest req);
    // The reply whatever its result; the request names the detail's schedule.
    Engine::Task<std::optional<pb::ReceiveShopSpinGaugeRewardResponse>> ReceiveShopSpinBonusAsync(
        std::string shopId, std::string itemId, const DetailData& detailData);

    // Cancels every call under way; later calls answer nothing at once.
    void Dispose();
    bool IsDisposed() const { return cts.IsCancellationRequested(); }

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;
    std::shared_ptr<const Brivel::Net::RequestArgs> Args() const;
    Engine::Task<std::optional<pb::ReceiveShopSpinGaugeRewardResponse>> ReceiveCore(
        pb::ReceiveShopSpinGaugeRewardRequest request);

    ClientGetter getClient;
    Engine::CancellationTokenSource cts;
};

}  // namespace Tamsine::ItemShop
