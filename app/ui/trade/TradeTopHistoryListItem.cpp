/*
 * Fills one recycled cell of the trade history list from a row record and reports taps on it.
 * UpdateData drops the subscriptions of the previous row, checks the new record, then either
 * paints the widgets or falls back to Clear. While a row is shown, the other party's card repaints
 * itself from follow and fan-status changes, and the button emits the row's view model through
 * selectSubject. The subscriptions sit in disposable and the record in current, and the
 * subscriptions must end before the record is let go.
 */
#include "app/ui/trade/TradeTopHistoryListItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeRowList.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

namespace {

// An absent property counts as false, so the card can be drawn when the profile offers no follow
// state.
bool FlagOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& flag) { return flag && flag->Value(); }

// Absent status and every value other than JOINED give false.
bool IsJoinedOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>>& status) {
    return status && status->Value() == pb::FanclubJoinStatus::JOINED;
}

void ShowOfHistoryRow(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(show);
}

}  // namespace

// Names the same Data type that UpdateData casts to; the two must stay in step, or each row would
// fail the cast and end up cleared.
RowKind TradeTopHistoryListItem::DataType() const { return RowKind::Of<Data>(); }

// The row bindings live no longer than the cell object: OnDestroy ends them.
void TradeTopHistoryListItem::OnCreate() {}

void TradeTopHistoryListItem::OnDestroy() {
    // Goes before the reset of current: the card callbacks hold a plain pointer into the profile
    // that the record keeps alive.
    disposable.Dispose();
    current.reset();
    selectSubject.OnCompleted();
}

// Does not touch the subscriptions, so the caller has to end them first, as UpdateData does. The
// row is set to height 0 instead of RowHeight.
void TradeTopHistoryListItem::Clear() {
    current.reset();
    ShowTradeRow(*this, 0);
    if (tradeEndAtText) tradeEndAtText->SetText("");
    ForceRebuild();
}

Engine::Task<void> TradeTopHistoryListItem::UpdateData(std::shared_ptr<AsyncListItemData> row) {
    // Cells are reused, so without this the last row's profile changes would still repaint the
    // card, and a tap would also emit the old view model.
    disposable.Clear();
    // Gives null both for a null row and for a record of another type; the checks below turn
    // either into a cleared cell.
    auto data = std::dynamic_pointer_cast<const Data>(row);
    const Trade::TradeTopHistoryViewModel* model = data ? data->viewModel.get() : nullptr;
    const Trade::TradeTopHistoryViewModel::ItemData shown = model ? model->ListShowItemMasterData() : nullptr;
    if (!shown || shown->ItemId().empty()) {
        Clear();
        co_return;
    }
    current = data;
    ShowTradeRow(*this, RowHeight);

    if (Item* tile = itemObject.Get()) {
        tile->Setup(shown->ItemId(), shown->Category(), static_cast<pb::ItemRarity_Enum>(shown->Rarity()), nullptr,
                    Tamsine::Size::None, Tamsine::IconSize::L);
        tile->SetOptions(ItemShow::None);
    }
    if (itemInfoContent) itemInfoContent->Setup(*shown, false);

    const auto& other = model->TradedUserProfileSummary();
    if (userInfoItem) {
        userInfoItem->gameObject()->SetActive(other != nullptr);
        if (other) {
            Engine::ObjectRef<TradeUserInfoItem> infoRef(userInfoItem.Get());
            const auto following = other->Follow().IsFollowing();
            const auto followed = other->Follow().IsFollowed();
            const auto fanStatus = other->Basic().FanOfTargetStatus();
            // The card is kept alive by the row record the cell holds.
            const auto show = [infoRef, card = other.get(), following, followed, fanStatus](auto&&) {
                TradeUserInfoItem* info = infoRef.Get();
                if (!info) return;
                const ClientUser::IReadOnlyProfileBasicModel& basic = card->Basic();
                const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
                info->Set(basic.Name().Value(),
                          UserInfoItem::Thumb{thumb.first, std::shared_ptr<Engine::Texture>(thumb.second)},
                          basic.FanOfSelf(), FlagOf(following), FlagOf(followed), IsJoinedOf(fanStatus));
            };
            // Subscribing to a reactive property delivers its current value at once, which paints
            // the card. With none of the three present nothing would trigger that, so show is
            // called once by hand with a dummy argument.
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

    ShowOfHistoryRow(myListingTradeIcon, model->isMyListingTrade);
    // An end time outside the calendar reads as now rather than overflowing.
    if (tradeEndAtText)
        tradeEndAtText->SetText(TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(model->tradeEndTime)));

    if (selectButton) {
        // The handler holds its own subject and view model copies, not the cell, so a tap emits
        // the row that was bound here.
        auto subject = selectSubject;
        auto viewModel = data->viewModel;
        disposable.Add(OnClickAsObservable(selectButton.Get()).Subscribe([subject, viewModel](Engine::Rx::Unit) mutable {
            subject.OnNext(viewModel);
        }));
    }

    ShowOfHistoryRow(hasReceivedIcon, !model->canReceive);
    ShowOfHistoryRow(notReceivedIcon, model->canReceive);
    // Switches each object on or off, so marks left from the previous row go out; a status without
    // an entry shows none.
    for (const TradeStatusItem& item : tradeStatusItems) ShowOfHistoryRow(item.object, item.status == model->tradeStatus);

    // Comes last so that the layout takes in the texts, icons and row height set above.
    ForceRebuild();
    co_return;
}

}  // namespace Tamsine::UI
