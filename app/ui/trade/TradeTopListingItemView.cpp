/*
 * Shows one open listing by handing its parts to three child widgets and passing their taps on
 * through subjects. Setup can be called again for another listing: it ends the old bindings,
 * stores the new view model and binds each child that is present. Item taps from the listed item
 * and from the wanted items come out of one stream as item ids. The profile and cancel streams
 * carry no data, so a listener that needs the listing reads Current.
 */
#include "app/ui/trade/TradeTopListingItemView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeUserCardBinding.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

TradeTopListingItemView::TradeTopListingItemView() = default;
TradeTopListingItemView::~TradeTopListingItemView() = default;

void TradeTopListingItemView::OnDestroy() {
    // Bindings end before current is released and before the subjects complete, so no child event
    // arrives in between.
    bindings.Dispose();
    current.reset();
    selectItemSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    cancelSubject.OnCompleted();
}

void TradeTopListingItemView::Setup(ViewModel viewModel) {
    // Without this a second Setup would leave two sets of handlers, and one tap would be emitted
    // twice.
    bindings.Clear();
    current = std::move(viewModel);
    // A null view model ends the bindings and leaves Current null; the child widgets are not
    // touched.
    if (!current) return;
    const Trade::TradeTopListingViewModel& listing = *current;

    auto select = selectItemSubject;
    // Shared by both item widgets below, so listeners cannot tell from the id alone which of the
    // two was tapped.
    const auto forward = [select](const std::string& itemId) mutable { select.OnNext(itemId); };
    if (TradeListedItemContent* listed = listedItemContent.Get()) {
        listed->SetTitle(ListedItemTitle);
        // The user's own open listing: no add slot and no delete mark over the item.
        if (listed->tradeItemContent) listed->tradeItemContent->SetItem(listing.listingItem, false, false);
        listed->SetOption(true, false);
        listed->SetExpireTime(listing.expireTime);
        listed->OnSelectItemObservable().Subscribe(forward).AddTo(bindings);
    }
    if (TradeWishItemContent* wanted = wishItemContent.Get()) {
        wanted->SetTitle(WantedItemsTitle);
        wanted->SetBody(WantedItemsBody, "");
        wanted->ShowNoItemLabel(false);
        wanted->SetShow(true, false);
        wanted->SetupItemList(listing.wishItems, ItemShow::None, false);
        wanted->OnSelectItemObservable().Subscribe(forward).AddTo(bindings);
    }
    if (TradeTargetContent* target = targetContent.Get()) {
        target->SetupListingMode(listing.listingTargetType);
        auto profile = openProfileSubject;
        target->OnUserInfoItemObservable()
            .Subscribe([profile](Engine::Rx::Unit) mutable { profile.OnNext(Engine::Rx::Unit{}); })
            .AddTo(bindings);
        // The user card is bound just for a PRIVATE listing, the case that has a target user to
        // show. The tap binding above is made for every target type.
        if (listing.listingTargetType == pb::TradeOpenType::PRIVATE) {
            // The callback can run on later profile changes, so it holds a reference and checks it
            // each time instead of keeping the raw pointer.
            const Engine::ObjectRef<TradeTargetContent> targetRef(target);
            BindTradeUserCard(
                listing.targetUserProfile,
                [targetRef](const TradeUserCardState& user) {
                    if (TradeTargetContent* shown = targetRef.Get())
                        shown->SetUser(user.name, user.thumb.url, user.fanOfSelf, user.isFollowing, user.isFollowed,
                                       user.fanOfTarget);
                },
                bindings);
        }
    }
    // The tap is only announced; nothing here withdraws the listing or changes what is shown.
    if (ExButton* button = cancelButton.Get()) {
        auto cancel = cancelSubject;
        OnClickAsObservable(button)
            .Subscribe([cancel](Engine::Rx::Unit) mutable { cancel.OnNext(Engine::Rx::Unit{}); })
            .AddTo(bindings);
    }
}

}  // namespace Tamsine::UI
