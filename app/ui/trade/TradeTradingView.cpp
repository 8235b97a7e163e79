/*
 * Shows one trade flow step by step and reports the user's input without acting on it.
 * SetViewModel fills the blocks and subscribes to the flow: a new step arrives in OnStep, a new
 * choice in OnSelected, and both refresh the chosen item and the Next button. Subscriptions to the
 * screen's own parts are made in OnOpen and kept in lifetime, while those to the flow are kept in
 * bindings, which each SetViewModel replaces and OnClose drops. Taps leave through the subjects,
 * and the screen changes only when the flow does.
 */
#include "app/ui/trade/TradeTradingView.h"

#include <algorithm>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeUserCardBinding.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

// Two overloads, one for a bare game object and one for a reference to a component, whose game
// object is switched. Both skip a missing part.
void ShowOfTrading(Engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

template <class T>
void ShowOfTrading(const Engine::ObjectRef<T>& part, bool show) {
    if (part) part->gameObject()->SetActive(show);
}

}  // namespace

TradeTradingView::TradeTradingView() = default;
TradeTradingView::~TradeTradingView() = default;

// Replaces the first {0} of the format with the number of days. The format must contain that slot:
// without it find gives npos, and replace throws std::out_of_range.
std::string TradeTradingView::RestrictText(int restrictDay) {
    std::string text = RestrictFormat;
    const std::string slot = "{0}";
    text.replace(text.find(slot), slot.size(), std::to_string(restrictDay));
    return text;
}

// The space kept free below the last block. With a spacing of 20 and a button 100 high it is 20 +
// 100 + 20 = 140 while Next shows, which is just where the button begins above the screen's foot,
// and 20 otherwise.
int TradeTradingView::BottomInset(float spacing, float nextButtonHeight, bool nextShown) {
    return Engine::Mathf::RoundToInt(spacing + (nextShown ? nextButtonHeight + spacing : 0.0f));
}

UI::CurrencyItem* TradeTradingView::CurrencyItem() const { return currencyItem.Get(); }

bool TradeTradingView::IsTransitionRunning() const { return transition.IsRunning(); }

Engine::Task<void> TradeTradingView::OnOpen() {
    // Drops the subscriptions of an earlier opening, which would otherwise emit each tap twice.
    lifetime.Clear();
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::Minimum);
        bar->SetText(HeaderText, "");
        bar->SetupColor(true);
        // The handlers below capture copies of the subjects, not the view, so a listener that
        // closes the screen during a tap does not pull the subject from under the call.
        auto back = backSubject;
        bar->BackObservable().Subscribe([back](Engine::Rx::Unit) { back.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
    }
    if (listedItemContent) listedItemContent->SetTitle(ListedItemTitle);
    if (TradeWishItemContent* wanted = wishItemContent.Get()) {
        wanted->SetTitle(GiveItemTitle);
        wanted->SetBody("", "");
    }
    const Engine::ObjectRef<TradeTradingView> self(this);
    if (listedItemContent) {
        auto detail = itemDetailSubject;
        // Sends false with the id, while the wanted items send true, so the listener knows which
        // block the item was tapped in.
        listedItemContent->OnSelectItemObservable()
            .Subscribe([detail](const std::string& id) { detail.OnNext({id, false}); })
            .AddTo(lifetime);
        auto profile = profileSubject;
        listedItemContent->OnUserInfoItemObservable()
            .Subscribe([profile](Engine::Rx::Unit) { profile.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    if (wishItemContent) {
        auto detail = itemDetailSubject;
        wishItemContent->OnSelectItemObservable()
            .Subscribe([self, detail](const std::string& id) {
                // A restricted account cannot choose: the detail would offer the choice.
                TradeTradingView* view = self.Get();
                if (view && view->canTrade) detail.OnNext({id, true});
            })
            .AddTo(lifetime);
        auto unselect = unselectSubject;
        wishItemContent->OnUnselectItemObservable()
            .Subscribe([unselect](const std::string& id) { unselect.OnNext(id); })
            .AddTo(lifetime);
    }
    if (targetContent) {
        // Feeds the same subject as the user in the listed item's block: both blocks show the
        // listing's user, so the event needs no further data.
        auto profile = profileSubject;
        targetContent->OnUserInfoItemObservable()
            .Subscribe([profile](Engine::Rx::Unit) { profile.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    // Both buttons mean "go on" and emit the same event without saying which was tapped; what it
    // leads to depends on the flow's current step.
    for (ExButton* button : {nextButton.Get(), confirmButton.Get()}) {
        if (!button) continue;
        auto next = nextSubject;
        OnClickAsObservable(button).Subscribe([next](Engine::Rx::Unit) { next.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
    }
    if (backButton) {
        auto back = backSubject;
        OnClickAsObservable(backButton.Get())
            .Subscribe([back](Engine::Rx::Unit) { back.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    // Sets the minimum height as part of opening instead of waiting for the next Update.
    Update();
    return AbstractSubLayer::OnOpen();
}

void TradeTradingView::Update() {
    // The content is at least as tall as the viewport, so short steps still fill the screen.
    if (contentLayoutElement && scrollViewport) contentLayoutElement->SetMinHeight(scrollViewport->rect().height());
}

void TradeTradingView::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

void TradeTradingView::SetViewModel(std::shared_ptr<const Trade::IReadOnlyTradeTradingViewModel> flow, bool canTradeNow,
                                    int restrictDay) {
    // The old flow is let go before anything else changes, so none of its events can reach the
    // blocks while they are refilled.
    bindings.Clear();
    // Forgets the last step, so the first step of the new flow is not taken for a step back,
    // whatever step the previous flow ended on.
    hasStep = false;
    viewModel = std::move(flow);
    canTrade = canTradeNow;
    ShowOfTrading(restrictRoot.Get(), !canTrade);
    if (restrictLabel) restrictLabel->SetText(RestrictText(restrictDay));
    // Without a flow only the restriction notice is updated; the blocks keep what they showed, and
    // nothing is bound.
    if (!viewModel) return;
    const Engine::ObjectRef<TradeTradingView> self(this);

    if (TradeListedItemContent* listed = listedItemContent.Get()) {
        // No add slot and no delete mark: the listing is another user's.
        if (listed->tradeItemContent) listed->tradeItemContent->SetItem(viewModel->ListedItemMasterData(), false, false);
        listed->SetMyListing(false);
        const Engine::ObjectRef<TradeListedItemContent> listedRef(listed);
        viewModel->IsWishListedItem()
            .Subscribe([listedRef](bool isWish) {
                if (TradeListedItemContent* shown = listedRef.Get()) shown->SetWish(isWish);
            })
            .AddTo(bindings);
    }
    // One state fills both blocks, so the name and the follow marks agree between them. The target
    // block takes only the thumbnail's url, the listed item's block the whole thumbnail.
    BindTradeUserCard(
        viewModel->ListingUserProfile(),
        [self](const TradeUserCardState& user) {
            TradeTradingView* view = self.Get();
            if (!view) return;
            if (view->listedItemContent)
                view->listedItemContent->SetUserInfo(user.name, user.thumb, user.fanOfSelf, user.isFollowing,
                                                     user.isFollowed, user.fanOfTarget);
            if (view->targetContent)
                view->targetContent->SetUser(user.name, user.thumb.url, user.fanOfSelf, user.isFollowing,
                                             user.isFollowed, user.fanOfTarget);
        },
        bindings);
    if (wishItemContent) wishItemContent->SetupItemList(viewModel->WishItemMasterDataList(), ItemShow::Count, true);
    if (feeLabel) feeLabel->SetText(std::to_string(viewModel->TradingFee()));
    if (targetContent) targetContent->SetDm(false);

    // Bound after the blocks are filled, since OnStep and OnSelected go on to switch those same
    // blocks.
    viewModel->TradeStep()
        .Subscribe([self](TradeStepType step) {
            if (TradeTradingView* view = self.Get()) view->OnStep(step);
        })
        .AddTo(bindings);
    viewModel->SelectedItemId()
        .Subscribe([self](const std::string& itemId) {
            if (TradeTradingView* view = self.Get()) view->OnSelected(itemId);
        })
        .AddTo(bindings);
}

void TradeTradingView::StopTransition() { transition.Stop(); }

void TradeTradingView::OnStep(TradeStepType step) {
    // A step counts as going back when its enum value is below the last one's, so the order of
    // TradeStepType sets the direction of the transition. The first step after SetViewModel never
    // does.
    const bool back = hasStep && step < lastStep;
    lastStep = step;
    hasStep = true;
    transition.Play(scrollContent.Get(), contentCanvasGroup.Get(), back, this);

    const bool selecting = step == TradeStepType::SelectItem;
    const bool confirming = step == TradeStepType::Confirm;
    // Any step other than these two gets an empty title, and the parts that belong to either step
    // are hidden.
    if (titleLabel) titleLabel->SetText(selecting ? SelectItemText : confirming ? ConfirmText : "");
    if (wishItemContent) wishItemContent->SetShow(selecting, true);
    // The choice is read from the flow, because the chosen item's delete mark depends on the step
    // as well and must be redone even when the choice stays the same.
    ShowSelected(viewModel ? viewModel->SelectedItemId().Value() : std::string(), step);
    if (listedItemContent) listedItemContent->SetOption(false, selecting);
    ShowOfTrading(targetContent, confirming);
    for (const auto& object : confirmOnlyObjects) ShowOfTrading(object.Get(), confirming);
    ShowOfTrading(currencyItem, confirming);
    ShowOfTrading(nextButton, selecting);
    RefreshNext();
    if (Engine::VerticalLayoutGroup* layout = contentLayout.Get()) {
        // Only the bottom changes; the other sides are read from the layout and written back as
        // they were.
        Engine::RectOffset padding = layout->padding();
        // Taken from the button's rectangle, so a resized button needs no change here. Whether the
        // height counts is left to `selecting`.
        const float buttonHeight =
            nextButton ? static_cast<Engine::RectTransform*>(nextButton->transform())->rect().height() : 0.0f;
        padding.bottom = BottomInset(layout->spacing(), buttonHeight, selecting);
        layout->SetPadding(padding);
    }
}

// The counterpart of OnStep: here the choice is new and the step is read from the flow, so
// ShowSelected gets both either way.
void TradeTradingView::OnSelected(const std::string& itemId) {
    ShowSelected(itemId, viewModel ? viewModel->TradeStep().Value() : TradeStepType::None);
    RefreshNext();
}

// Looks the id up among the wanted items and skips entries without master data. An empty id and an
// id not in the list end alike: nothing chosen, and the no-item label shows. The chosen item has
// its delete mark only in the select step.
void TradeTradingView::ShowSelected(const std::string& itemId, TradeStepType step) {
    TradeWishItemContent* wanted = wishItemContent.Get();
    if (!wanted || !viewModel) return;
    std::shared_ptr<const Trade::TradeWishItemInfo> chosen;
    if (!itemId.empty())
        for (const auto& info : viewModel->WishItemMasterDataList())
            if (info && info->ItemMasterData() && info->ItemMasterData()->ItemId() == itemId) {
                chosen = info;
                break;
            }
    wanted->SetupSelectedItem(chosen, step == TradeStepType::SelectItem ? ItemShow::Delete : ItemShow::None);
    wanted->ShowNoItemLabel(chosen == nullptr);
}

// Called after a new step and after a new choice, so the button keeps up with CanNext on either.
// Without a flow it is disabled. The confirm button is not covered.
void TradeTradingView::RefreshNext() {
    if (nextButton) nextButton->SetInteractable(viewModel && viewModel->CanNext());
}

// Lets go of the flow's events but keeps the subscriptions to the screen's own parts. OnOpen does
// not bind the flow again, so a reopened screen needs a new SetViewModel to follow it.
Engine::Task<void> TradeTradingView::OnClose(bool force) {
    bindings.Clear();
    StopTransition();
    return AbstractSubLayer::OnClose(force);
}

void TradeTradingView::OnDestroy() {
    // Dispose rather than Clear: a disposed CompositeDisposable also disposes whatever is added to
    // it later, so no subscription can outlive the view. The subjects complete only after the
    // sources are cut off.
    bindings.Dispose();
    lifetime.Dispose();
    StopTransition();
    viewModel.reset();
    backSubject.OnCompleted();
    nextSubject.OnCompleted();
    itemDetailSubject.OnCompleted();
    unselectSubject.OnCompleted();
    profileSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
