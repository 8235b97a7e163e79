#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeTradingViewModel.h"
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

class TradeTopSearchViewModel;

// One trading flow: the wanted item the user gives for another user's listing, and the trade
// request at the end. The server judges fees, audiences and ownership; CheckCoin only spares a
// request. Main thread.
class TradeTradingModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using TradeResult = pb::TradeResponse::ResultType;

    // The pointers are borrowed and must outlive the model; any may be null.
    TradeTradingModel(GetClient getClient, const Master::IItemMaster* itemMaster, IUserInventoryModel* inventoryModel,
                      User::UserWalletModel* walletModel);
    ~TradeTradingModel();
    TradeTradingModel(const TradeTradingModel&) = delete;
    TradeTradingModel& operator=(const TradeTradingModel&) = delete;

    // The current flow; null before the first InitViewModel and after Dispose.
    std::shared_ptr<const IReadOnlyTradeTradingViewModel> TradingViewModel() const { return viewModel; }

    Engine::Rx::Observable<TradeResult> TradeErrorObservable() const { return tradeErrorSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnLackCoinObservable() const { return onLackCoinSubject; }
    // The history entry of a finished trade; nothing when the reply carries none.
    Engine::Rx::Observable<pb::TradeHistoryInfo> OnTradeHistoryObservable() const { return onTradeHistorySubject; }

    // A fresh flow over the row and the fee; the previous one is disposed.
    void InitViewModel(const TradeTopSearchViewModel& topSearchViewModel, std::int32_t tradingFee);
    // A toggle: the chosen id again clears the choice.
    void SelectItem(const std::string& itemId);
    // One step back; from SelectItem the flow is left (None), and None stays.
    void DecreaseTradeStep();
    // One step on; at Confirm the trade is sent when the diamonds cover the fee. The change record
    // of the listed item (amount 1) after a trade, else nothing. A Next while the trade is still
    // being sent is ignored.
    Engine::Task<std::vector<UserItemChange>> IncreaseTradeStepAsync(Engine::CancellationToken cancellationToken);
    bool IsProgressing() const;
    bool CheckCoin() const;
    // NONE on the error stream for no client, a failed or a cancelled call, a refusal's code for a
    // refusal; nothing changes then. On SUCCESS the given item goes, the listed one comes and the
    // wallet takes the reply's balances.
    Engine::Task<std::vector<UserItemChange>> TryTradeAsync(Engine::CancellationToken cancellationToken);
    bool IsTrading() const { return tradeInFlight; }

    void Dispose();

private:
    static Engine::Task<std::vector<UserItemChange>> IncreaseCore(std::shared_ptr<bool> alive, TradeTradingModel* self,
                                                                  Engine::CancellationToken cancellationToken);
    static Engine::Task<std::vector<UserItemChange>> TradeCore(std::shared_ptr<bool> alive, TradeTradingModel* self,
                                                               Engine::CancellationToken cancellationToken);

    GetClient getClient;
    const Master::IItemMaster* itemMaster;
    IUserInventoryModel* inventoryModel;
    User::UserWalletModel* walletModel;
    std::shared_ptr<TradeTradingViewModel> viewModel;
    Engine::Rx::Subject<TradeResult> tradeErrorSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onLackCoinSubject;
    Engine::Rx::Subject<pb::TradeHistoryInfo> onTradeHistorySubject;
    Engine::CancellationTokenSource cancellationTokenSource;
    bool tradeInFlight = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
