#include "app/ui/trade/TradeTopSearchListItem.h"

#include <cstdint>
#include <optional>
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
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/render/Texture2D.h"

namespace Tamsine::UI {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

namespace {

bool ValueOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& flag) { return flag && flag->Value(); }

bool JoinedOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>>& status) {
    return status && status->Value() == pb::FanclubJoinStatus::JOINED;
}

}  // namespace

RowKind TradeTopSearchListItem::DataType() const { return RowKind::Of<Data>(); }

// The row bindings live no longer than the cell object: OnDestroy ends them.
void TradeTopSearchListItem::OnCreate() {}

void TradeTopSearchListItem::OnDestroy() {
    disposable.Dispose();
    current.reset();
    selectSubject.OnCompleted();
}

void TradeTopSearchListItem::ShowParts(bool show) {
    Engine::Transform* root = transform();
    for (std::size_t i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(show);
}

void TradeTopSearchListItem::Clear() {
    current.reset();
    // A recycled cell must not go on showing the listing it had: nothing of it stays visible.
    ShowParts(false);
    if (expireAtText) expireAtText->SetText("");
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 0);
    ForceRebuild();
}

Engine::Task<void> TradeTopSearchListItem::UpdateData(std::shared_ptr<AsyncListItemData> row) {
    disposable.Clear();
    auto data = std::dynamic_pointer_cast<const Data>(row);
    const Trade::TradeTopSearchViewModel* model = data ? data->viewModel.get() : nullptr;
    if (!model || !model->listedItemMasterData || model->listedItemMasterData->ItemId().empty()) {
        Clear();
        co_return;
    }
    current = data;
    ShowParts(true);
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, RowHeight);
    const Proto::IItemMasterData& listed = *model->listedItemMasterData;

    if (Item* tile = itemObject.Get()) {
        tile->Setup(listed.ItemId(), listed.Category(), static_cast<pb::ItemRarity_Enum>(listed.Rarity()), nullptr,
                    Tamsine::Size::None, Tamsine::IconSize::L);
        tile->SetOptions(ItemShow::Count);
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
            if (Item* shown = tileRef.Get()) shown->SetCount(count < 0 ? 0 : count, true);
        }));
    }
    if (itemInfoContent) itemInfoContent->Setup(listed, false);

    if (userInfoItem) {
        userInfoItem->gameObject()->SetActive(model->listingUserProfile != nullptr);
        if (const auto& lister = model->listingUserProfile) {
            Engine::ObjectRef<TradeUserInfoItem> infoRef(userInfoItem.Get());
            const auto following = lister->Follow().IsFollowing();
            const auto followed = lister->Follow().IsFollowed();
            const auto fanStatus = lister->Basic().FanOfTargetStatus();
            // The card is kept alive by the row record the cell holds.
            const auto show = [infoRef, card = lister.get(), following, followed, fanStatus](auto&&) {
                TradeUserInfoItem* info = infoRef.Get();
                if (!info) return;
                const ClientUser::IReadOnlyProfileBasicModel& basic = card->Basic();
                const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
                info->Set(basic.Name().Value(), UserInfoItem::Thumb{thumb.first, std::shared_ptr<Engine::Texture>(thumb.second)}, basic.FanOfSelf(),
                          ValueOf(following), ValueOf(followed), JoinedOf(fanStatus));
            };
            bool subscribed = false;
            if (following) {
                disposable.Add(following->Subscribe(show));
                subscribed = true;
            }
            if (followed) {
                disposable.Add(followed->Subscribe(show));
                subscribed = true;
            }
            if (fanStatus) {
                disposable.Add(fanStatus->Subscribe(show));
                subscribed = true;
            }
            if (!subscribed) show(0);
        }
    }

    if (canTradeIcon) {
        std::vector<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> counts;
        for (const Trade::TradeWishItemInfo& wanted : model->wishItemMasterDataList)
            if (wanted.HaveCount()) counts.push_back(*wanted.HaveCount());
        canTradeIcon->SetActive(false);
        if (!counts.empty()) {
            Engine::ObjectRef<Engine::GameObject> iconRef(canTradeIcon.Get());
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

    const PaletteColorProperty& colour =
        TimeUtility::IsRemainOverOneDay(model->expireAt) ? remainOverOneDayColor : remainUnderOneDayColor;
    if (expireAtText) expireAtText->SetText(TradeListedItemContent::ExpireLabel(model->expireAt, colour.ColorCode(), true));
    if (expireAtIcon) expireAtIcon->SetColor(colour.Color());

    if (selectButton) {
        auto subject = selectSubject;
        auto viewModel = data->viewModel;
        disposable.Add(OnClickAsObservable(selectButton.Get()).Subscribe([subject, viewModel](Engine::Rx::Unit) mutable {
            subject.OnNext(viewModel);
        }));
    }

    for (const auto& object : selfTargetObjects)
        if (object) object->SetActive(data->isTargetSelf);

    ForceRebuild();
    co_return;
}

}  // namespace Tamsine::UI
