/*
 * Shows one finished trade from the history and passes the user's taps on as events. OnOpen sets
 * up the header and routes the taps of the child contents into the view's subjects, held in
 * lifetime. SetViewModel fills the labels and contents from an entry, choosing between a completed
 * trade and one that ended without a partner's item, and holds its live streams in bindings. Most
 * of the entry is read once per call; the counterpart's card and the receive state keep following
 * their streams.
 */
#include "app/ui/trade/TradeHistoryView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeUserCardBinding.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

TradeHistoryView::TradeHistoryView() = default;
TradeHistoryView::~TradeHistoryView() = default;

// A status outside the three known ones gives an empty title.
std::string TradeHistoryView::StatusText(pb::TradeHistoryStatus::Enum status) {
    switch (status) {
        case pb::TradeHistoryStatus::COMPLETED:
            return CompletedText;
        case pb::TradeHistoryStatus::CANCELED:
            return CanceledText;
        case pb::TradeHistoryStatus::EXPIRED:
            return ExpiredText;
        default:
            return "";
    }
}

std::string TradeHistoryView::EndTimeText(std::int64_t tradeEndTime) {
    // An end time outside the calendar reads as now rather than overflowing.
    return TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(tradeEndTime));
}

Engine::Task<void> TradeHistoryView::OnOpen() {
    // Keeps a reopened screen from subscribing twice and sending each tap twice.
    lifetime.Clear();
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::Minimum);
        bar->SetText(HeaderText, "");
        bar->SetupColor(true);
        auto back = backSubject;
        bar->BackObservable().Subscribe([back](Engine::Rx::Unit) { back.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
    }
    if (receiveButton) {
        auto receive = receiveSubject;
        OnClickAsObservable(receiveButton.Get())
            .Subscribe([receive](Engine::Rx::Unit) { receive.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    // The listed item and the wanted items share this subject, so a listener gets the id but not
    // which side was tapped.
    auto detail = itemDetailSubject;
    if (listedItemContent)
        listedItemContent->OnSelectItemObservable()
            .Subscribe([detail](const std::string& id) { detail.OnNext(id); })
            .AddTo(lifetime);
    if (TradeWishItemContent* wanted = wishItemContent.Get()) {
        // Cleared once here because SetViewModel sets neither the body nor the label.
        wanted->SetBody("", "");
        wanted->ShowNoItemLabel(false);
        wanted->OnSelectItemObservable().Subscribe([detail](const std::string& id) { detail.OnNext(id); }).AddTo(lifetime);
    }
    if (targetContent) {
        auto profile = profileSubject;
        targetContent->OnUserInfoItemObservable()
            .Subscribe([profile](Engine::Rx::Unit) { profile.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
        auto dm = dmSubject;
        targetContent->OnDmObservable().Subscribe([dm](Engine::Rx::Unit) { dm.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
    }
    return AbstractSubLayer::OnOpen();
}

// A back request of the layer joins the header's back button in one stream, and the reason is
// dropped. Nothing closes here; that is left to whoever listens.
void TradeHistoryView::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

// Takes shared ownership of the entry and detaches the previous one. A null entry stops there and
// leaves the widgets as they were.
void TradeHistoryView::SetViewModel(std::shared_ptr<const Trade::IReadOnlyTradeHistoryViewModel> entry) {
    bindings.Clear();
    viewModel = std::move(entry);
    if (!viewModel) return;
    const auto status = viewModel->TradeStatus();
    const bool completed = status == pb::TradeHistoryStatus::COMPLETED;
    if (titleLabel) {
        titleLabel->SetText(StatusText(status));
        // Only COMPLETED takes the success colour; canceled, expired and unknown entries share the
        // failure colour.
        titleLabel->SetColor(completed ? successColor.Color() : failureColor.Color());
    }
    if (subTitleLabel) subTitleLabel->SetColor(failureSubTitleColor.Color());
    if (endTimeLabel) endTimeLabel->SetText(EndTimeText(viewModel->TradeEndTime()));

    const bool mine = viewModel->IsMyListingTrade();
    if (TradeListedItemContent* listed = listedItemContent.Get()) {
        listed->SetTitle(ListedItemTitle);
        // No add slot and no delete mark: the entry is done.
        if (listed->tradeItemContent) listed->tradeItemContent->SetItem(viewModel->ListedItemMasterData(), false, false);
        listed->SetOption(false, false);
        listed->SetMyListing(mine);
    }
    TradeWishItemContent* wanted = wishItemContent.Get();
    // The title depends on who listed the item: the owner sees what was wanted in return, the
    // other side what it gives.
    if (wanted) wanted->SetTitle(mine ? WantedItemsTitle : GivenItemTitle);

    const Engine::ObjectRef<TradeHistoryView> self(this);
    // The profile can arrive after this call returns, so the view and its target content are
    // looked up each time instead of being captured as pointers.
    const auto showUser = [self](const TradeUserCardState& user) {
        TradeHistoryView* view = self.Get();
        if (view && view->targetContent)
            view->targetContent->SetUser(user.name, user.thumb.url, user.fanOfSelf, user.isFollowing, user.isFollowed,
                                         user.fanOfTarget);
    };
    // A completed trade shows the single item that was traded; any other ending shows the whole
    // wish list instead.
    if (completed) {
        if (wanted) {
            wanted->SetShow(false, true);
            wanted->SetupSelectedItem(viewModel->TradedItemMasterData(), ItemShow::None);
        }
        if (TradeTargetContent* target = targetContent.Get()) {
            target->SetupTradingMode(TradedUserTitle, "", "", false, false, false, false);
            target->SetDm(true);
        }
        // Bound after SetupTradingMode, which is given empty texts: in the reverse order it could
        // wipe a user already shown.
        BindTradeUserCard(viewModel->TradedUserProfile(), showUser, bindings);
    } else {
        if (wanted) {
            wanted->SetShow(true, false);
            wanted->SetupItemList(viewModel->WishItemMasterDataList(), ItemShow::None, false);
        }
        if (targetContent) targetContent->SetupListingMode(viewModel->ListingTargetType());
        // Of the listings that did not complete, only a PRIVATE one gets a user card bound.
        if (viewModel->ListingTargetType() == pb::TradeOpenType::PRIVATE)
            BindTradeUserCard(viewModel->TradedUserProfile(), showUser, bindings);
    }
    // Without a counterpart the row would go on showing whoever it showed before.
    if (targetContent && targetContent->userInfoRoot && !viewModel->TradedUserProfile())
        targetContent->userInfoRoot->SetActive(false);

    const bool expired = status == pb::TradeHistoryStatus::EXPIRED;
    viewModel->CanReceive()
        .Subscribe([self, expired](bool canReceive) {
            TradeHistoryView* view = self.Get();
            if (!view) return;
            if (ExTmpText* sub = view->subTitleLabel.Get()) {
                // The return note needs both conditions. An expired entry that can be received
                // shows the note and the button, a completed one only the button, and once
                // canReceive turns false both are hidden.
                const bool returning = canReceive && expired;
                sub->SetText(returning ? ReturnText : "");
                sub->gameObject()->SetActive(returning);
            }
            if (view->receiveButton) view->receiveButton->gameObject()->SetActive(canReceive);
        })
        .AddTo(bindings);
}

Engine::Task<void> TradeHistoryView::OnClose(bool force) {
    // Stops the entry's streams but keeps the entry itself until the next SetViewModel or
    // OnDestroy.
    bindings.Clear();
    return AbstractSubLayer::OnClose(force);
}

void TradeHistoryView::OnDestroy() {
    // The subscriptions end before the subjects complete, so no handler runs on a view being torn
    // down.
    bindings.Dispose();
    lifetime.Dispose();
    viewModel.reset();
    receiveSubject.OnCompleted();
    itemDetailSubject.OnCompleted();
    profileSubject.OnCompleted();
    dmSubject.OnCompleted();
    backSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
