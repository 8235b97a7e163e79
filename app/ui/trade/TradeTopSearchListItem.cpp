/*
 * Fills one reusable list cell from a row's view model and keeps its changing parts up to date.
 * UpdateData drops the previous row's subscriptions, then either empties the cell through Clear or
 * sets up the item, lister, trade icon, deadline and tap. The row's subscriptions are gathered in
 * disposable, and current keeps the row's data alive while they run. Both paths finish with
 * ForceRebuild, after the height and contents have been set.
 */
#include "app/ui/trade/TradeTopSearchListItem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeRowList.h"
#include "app/ui/trade/TradeUserCardBinding.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind TradeTopSearchListItem::DataType() const { return RowKind::Of<Data>(); }

// The row bindings live no longer than the cell object: OnDestroy ends them.
void TradeTopSearchListItem::OnCreate() {}

void TradeTopSearchListItem::OnDestroy() {
    // The subscriptions go before current is released, since the trade icon's callback reads the
    // view model through a raw pointer.
    disposable.Dispose();
    current.reset();
    selectSubject.OnCompleted();
}

// Collapses the cell to height 0. The subscriptions are not touched here: UpdateData has already
// dropped them when it calls this.
void TradeTopSearchListItem::Clear() {
    current.reset();
    ShowTradeRow(*this, 0);
    if (expireAtText) expireAtText->SetText("");
    ForceRebuild();
}

Engine::Task<void> TradeTopSearchListItem::UpdateData(std::shared_ptr<AsyncListItemData> row) {
    // Must come before current is replaced, which may free the old view model. It also stops the
    // old row's counts from being written into the new one.
    disposable.Clear();
    // A null row or one of another type gives null here and ends in Clear, like a row without an
    // item id.
    auto data = std::dynamic_pointer_cast<const Data>(row);
    const Trade::TradeTopSearchViewModel* model = data ? data->viewModel.get() : nullptr;
    if (!model || !model->listedItemMasterData || model->listedItemMasterData->ItemId().empty()) {
        Clear();
        co_return;
    }
    current = data;
    ShowTradeRow(*this, RowHeight);
    const Proto::IItemMasterData& listed = *model->listedItemMasterData;

    if (Item* tile = itemObject.Get()) {
        tile->Setup(listed.ItemId(), listed.Category(), static_cast<pb::ItemRarity_Enum>(listed.Rarity()), nullptr,
                    Tamsine::Size::None, Tamsine::IconSize::L);
        tile->SetOptions(ItemShow::Count);
        // The callbacks hold a reference they check at each call, not a plain pointer, so a tile
        // that is gone is skipped.
        Engine::ObjectRef<Item> tileRef(tile);
        disposable.Add(model->isWishListedItem.Subscribe([tileRef](bool isWish) {
            Item* shown = tileRef.Get();
            if (!shown) return;
            if (isWish)
                shown->AddOptions(ItemShow::WishIcon);
            else
                shown->RemoveOptions(ItemShow::WishIcon);
        }));
        disposable.Add(model->listedItemHavingCount.Subscribe([tileRef](std::int32_t count) {
            // A negative count is shown as 0, so -1 and 0 look the same.
            if (Item* shown = tileRef.Get()) shown->SetCount(count < 0 ? 0 : count, true);
        }));
    }
    if (itemInfoContent) itemInfoContent->Setup(listed, false);

    if (userInfoItem) {
        // Set in both directions, because a reused cell may have been hidden by a row without a
        // lister.
        userInfoItem->gameObject()->SetActive(model->listingUserProfile != nullptr);
        if (model->listingUserProfile) {
            const Engine::ObjectRef<TradeUserInfoItem> infoRef(userInfoItem.Get());
            BindTradeUserCard(
                model->listingUserProfile,
                [infoRef](const TradeUserCardState& user) {
                    if (TradeUserInfoItem* info = infoRef.Get())
                        info->Set(user.name, user.thumb, user.fanOfSelf, user.isFollowing, user.isFollowed,
                                  user.fanOfTarget);
                },
                disposable);
        }
    }

    if (canTradeIcon) {
        // Only wanted items that have a count property are watched. If there are none, the icon
        // stays hidden.
        std::vector<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> counts;
        for (const Trade::TradeWishItemInfo& wanted : model->wishItemMasterDataList)
            if (wanted.HaveCount()) counts.push_back(*wanted.HaveCount());
        canTradeIcon->SetActive(false);
        if (!counts.empty()) {
            Engine::ObjectRef<Engine::GameObject> iconRef(canTradeIcon.Get());
            // Any changed count makes this go through the whole wish list again and ignore the
            // value passed in. One tradable item is enough: with three wanted items and only the
            // second tradable, the icon shows.
            const auto refresh = [iconRef, model](std::int32_t) {
                Engine::GameObject* icon = iconRef.Get();
                if (!icon) return;
                bool canTrade = false;
                for (const Trade::TradeWishItemInfo& wanted : model->wishItemMasterDataList)
                    canTrade = canTrade || (wanted.HaveCount() && wanted.CanTrade());
                icon->SetActive(canTrade);
            };
            for (const auto& count : counts) disposable.Add(count.Subscribe(refresh));
        }
    }

    // Chosen once per update, so the colour and label do not move on with time until the row is
    // set again.
    const PaletteColorProperty& colour =
        TimeUtility::IsRemainOverOneDay(model->expireAt) ? remainOverOneDayColor : remainUnderOneDayColor;
    if (expireAtText) expireAtText->SetText(TradeListedItemContent::ExpireLabel(model->expireAt, colour.ColorCode(), true));
    if (expireAtIcon) expireAtIcon->SetColor(colour.Color());

    if (selectButton) {
        auto subject = selectSubject;
        // The handler shares ownership of the view model, so a tap emits the row it was bound for.
        auto viewModel = data->viewModel;
        disposable.Add(OnClickAsObservable(selectButton.Get()).Subscribe([subject, viewModel](Engine::Rx::Unit) mutable {
            subject.OnNext(viewModel);
        }));
    }

    // Written for false as well, to remove the marks a previous row may have left.
    for (const auto& object : selfTargetObjects)
        if (object) object->SetActive(data->isTargetSelf);

    ForceRebuild();
    co_return;
}

}  // namespace Tamsine::UI
