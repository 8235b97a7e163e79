#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/trade/TradeListingViewModel.h"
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
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
}
namespace User {
class UserWalletModel;
}
}  // namespace Tamsine

namespace Tamsine::Trade {

// One listing flow: the user's choices step by step, and the listing request at the end. The
// server judges fees, ownership and audiences; CheckCoin only spares a request. Main thread.
class TradeListingModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using ListingResult = pb::ListingResponse::ResultType;

    // The pointers are borrowed and must outlive the model; any may be null.
    TradeListingModel(const Master::IItemMaster* itemMaster, GetClient getClient, IUserInventoryModel* inventoryModel,
                      User::UserWalletModel* walletModel, const ClientUser::IReadOnlyClientUserAvatarModel* avatarModel);
    ~TradeListingModel();
    TradeListingModel(const TradeListingModel&) = delete;
    TradeListingModel& operator=(const TradeListingModel&) = delete;

    // The current flow; null before the first Clear and after Dispose.
    std::shared_ptr<const IReadOnlyTradeListingViewModel> ListingViewModel() const { return viewModel; }

    Engine::Rx::Observable<ListingResult> ListingErrorObservable() const { return listingErrorSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnLackCoinObservable() const { return onLackCoinSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnListingObservable() const { return onListingSubject; }

    // A fresh flow with these fee and terms; a listing call still running is cancelled.
    void Clear(std::int32_t listingFee, std::int32_t listingTermDay, std::int32_t privateListingTermDay);

    // An id the item master does not know chooses nothing.
    void SelectListingItem(const std::string& itemId);
    void UnselectListingItem();
    // Appended; the caller offers only ids not chosen yet. An id the item master does not know is
    // not added.
    void SelectWishItem(const std::string& itemId);
    // Every record of that id goes.
    void UnselectWishItem(const std::string& itemId);
    void SelectListingTarget(pb::TradeOpenType::Enum listingTargetType);
    // Stays chosen when the audience changes away from PRIVATE.
    void SelectTargetUser(std::shared_ptr<const ClientUser::IReadOnlyClientUserModel> clientUserModel);

    // One step on; at Confirm the listing is sent when the diamonds cover the fee. A Next while
    // that listing is still being sent is ignored.
    Engine::Task<void> IncreaseStepAsync(Engine::CancellationToken cancellationToken);
    // One step back; from the first step the flow is left (None), and None stays.
    void DecreaseStep();
    bool IsInProgress() const;
    bool CheckCoin() const;
    // NONE for no client, a failed call or a cancelled one. On SUCCESS the listed item leaves the
    // inventory and the wallet takes the reply's balances.
    Engine::Task<ListingResult> ListingAsync(Engine::CancellationToken cancellationToken);
    bool IsListing() const { return listingInFlight; }

    void Dispose();

private:
    static Engine::Task<void> IncreaseCore(std::shared_ptr<bool> alive, TradeListingModel* self,
                                           Engine::CancellationToken cancellationToken);
    static Engine::Task<ListingResult> ListingCore(std::shared_ptr<bool> alive, TradeListingModel* self,
                                                   Engine::CancellationToken cancellationToken);
    pb::ListingRequest BuildRequest() const;

    const Master::IItemMaster* itemMaster;
    GetClient getClient;
    IUserInventoryModel* inventoryModel;
    User::UserWalletModel* walletModel;
    const ClientUser::IReadOnlyClientUserAvatarModel* avatarModel;
    std::shared_ptr<TradeListingViewModel> viewModel;
    Engine::Rx::Subject<ListingResult> listingErrorSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onLackCoinSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onListingSubject;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource;
    bool listingInFlight = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
