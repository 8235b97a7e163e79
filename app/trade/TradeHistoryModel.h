#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/trade/TradeHistoryViewModel.h"
#include "app/user/UserItemData.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/trade.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}
namespace Tamsine {
class IUserInventoryModel;
namespace Master {
class IItemMaster;
}
namespace User {
class UserWalletModel;
}
}  // namespace Tamsine

namespace Tamsine::Trade {

class TradeTopHistoryViewModel;

// One history entry opened on the receipt screen, and the receipt of what it holds. The server
// judges what may be received. Main thread.
class TradeHistoryModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using ReceiveResult = pb::ReceiveTradeItemResponse::ResultType;

    // The pointers are borrowed and must outlive the model; any may be null.
    TradeHistoryModel(GetClient getClient, const Master::IItemMaster* itemMaster, IUserInventoryModel* inventoryModel,
                      User::UserWalletModel* walletModel);
    ~TradeHistoryModel();
    TradeHistoryModel(const TradeHistoryModel&) = delete;
    TradeHistoryModel& operator=(const TradeHistoryModel&) = delete;

    // The open entry; null before the first InitViewModel and after Dispose.
    std::shared_ptr<const IReadOnlyTradeHistoryViewModel> HistoryViewModel() const { return viewModel; }

    Engine::Rx::Observable<ReceiveResult> ReceiveErrorObservable() const { return receiveErrorSubject; }
    // The user's entries still waiting, as the server counts them after a receipt.
    Engine::Rx::Observable<std::int32_t> NotReceivedTradeCountObservable() const { return notReceivedTradeCountSubject; }

    // The entry of the row; the previous one is disposed.
    void InitViewModel(const TradeTopHistoryViewModel& topHistoryViewModel);
    // The change records of what was received, in the reply's order; nothing on a failure, which
    // the error stream reports (NONE for no client, a failed or a cancelled call). A receipt asked
    // for while one is being sent is ignored.
    Engine::Task<std::vector<UserItemChange>> ReceiveAsync(Engine::CancellationToken cancellationToken);
    bool IsReceiving() const { return receiveInFlight; }

    void Dispose();

private:
    static Engine::Task<std::vector<UserItemChange>> ReceiveCore(std::shared_ptr<bool> alive, TradeHistoryModel* self,
                                                                 Engine::CancellationToken cancellationToken);

    GetClient getClient;
    const Master::IItemMaster* itemMaster;
    IUserInventoryModel* inventoryModel;
    User::UserWalletModel* walletModel;
    Engine::CancellationTokenSource cancellationTokenSource;
    std::shared_ptr<TradeHistoryViewModel> viewModel;
    Engine::Rx::Subject<ReceiveResult> receiveErrorSubject;
    Engine::Rx::Subject<std::int32_t> notReceivedTradeCountSubject;
    bool receiveInFlight = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
