/*
 * Runs the listing screen: taps go out as streams, and what the view model reports is drawn,
 * without this code changing the model. OnOpen wires the parts to the subjects, Setup subscribes
 * to the view model, and a change of step reaches OnStep, which picks the visible blocks and then
 * fits their sizes. Three sets of subscriptions have separate lives: lifetime for the parts,
 * bindings for the view model, and userBindings for the selected user's card.
 */
#include "app/ui/trade/TradeListingView.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeListingProgressContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeUserCardBinding.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

void ShowOfListing(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// For parts held by their component: the component's whole game object is switched, not the
// component alone.
template <class T>
void ShowPartOfListing(const Engine::ObjectRef<T>& part, bool show) {
    if (part) part->gameObject()->SetActive(show);
}

// Ties a part's stream to one of the view's subjects until lifetime is cleared. The handler holds
// a copy of the subject and no pointer to the view; this works only as long as copies of a Subject
// share their subscribers.
template <class T>
void ForwardOfListing(const Engine::Rx::Observable<T>& from, const Engine::Rx::Subject<T>& to,
                      Engine::CompositeDisposable& lifetime) {
    auto subject = to;
    from.Subscribe([subject](const T& value) { subject.OnNext(value); }).AddTo(lifetime);
}

void ForwardClickOfListing(const Engine::ObjectRef<ExButton>& button, const Engine::Rx::Subject<Engine::Rx::Unit>& to,
                           Engine::CompositeDisposable& lifetime) {
    if (button) ForwardOfListing(OnClickAsObservable(button.Get()), to, lifetime);
}

}  // namespace

TradeListingView::TradeListingView() = default;
TradeListingView::~TradeListingView() = default;

UI::CurrencyItem* TradeListingView::CurrencyItem() const { return currencyItem.Get(); }

std::string TradeListingView::DescriptionText(Engine::TimeSpan term) {
    std::string text = DescriptionFormat;
    const std::string slot = "{0}";
    // The format must contain the slot. Without it find returns npos, and replace throws
    // std::out_of_range.
    text.replace(text.find(slot), slot.size(), TimeExtension::ToTerm(term));
    return text;
}

Engine::Task<void> TradeListingView::OnOpen() {
    // Drops the wiring of an earlier opening. Without this, a screen opened twice would send each
    // tap out twice.
    lifetime.Clear();
    if (header) {
        header->SetupOption(CommonHeader::OptionType::Minimum);
        header->SetText(TitleText, "");
        header->SetupColor(true);
        ForwardOfListing(header->BackObservable(), backSubject, lifetime);
    }
    if (listedItemContent) {
        listedItemContent->SetTitle(ListedItemTitle);
        // Deadline and lister stay hidden on this screen; the template's height of 216 for this
        // block counts on that.
        listedItemContent->SetOption(false, false);
        listedItemContent->SetMyListing(false);
        // Item taps from the listed and the wanted side share one stream, while adding and
        // removing have a stream per side.
        ForwardOfListing(listedItemContent->OnSelectItemObservable(), selectItemSubject, lifetime);
        ForwardOfListing(listedItemContent->OnAddItemObservable(), selectListingItemSubject, lifetime);
        ForwardOfListing(listedItemContent->OnUnselectItemObservable(), unselectListingItemSubject, lifetime);
    }
    if (wishItemContent) {
        wishItemContent->SetTitle(WishItemTitle);
        wishItemContent->SetBody("", "");
        wishItemContent->ShowNoItemLabel(false);
        ForwardOfListing(wishItemContent->OnSelectItemObservable(), selectItemSubject, lifetime);
        ForwardOfListing(wishItemContent->OnAddItemObservable(), selectWishItemSubject, lifetime);
        ForwardOfListing(wishItemContent->OnUnselectItemObservable(), unselectWishItemSubject, lifetime);
    }
    if (targetSelector) {
        ForwardOfListing(targetSelector->OnSelectObservable(), selectTargetSubject, lifetime);
        ForwardOfListing(targetSelector->OnSearchUserObservable(), searchUserSubject, lifetime);
        // The user card can be tapped in the selector and in the confirmation's target block; both
        // lead to the same profile stream.
        ForwardOfListing(targetSelector->OnUserInfoItemObservable(), openProfileSubject, lifetime);
    }
    if (targetContent) {
        targetContent->SetDm(false);
        ForwardOfListing(targetContent->OnUserInfoItemObservable(), openProfileSubject, lifetime);
    }
    ForwardClickOfListing(nextButton, nextSubject, lifetime);
    // Confirming is the same signal as Next, so the subscriber has to tell the two apart by the
    // current step.
    ForwardClickOfListing(confirmButton, nextSubject, lifetime);
    // The back button, the header's back and OnBack all end in backSubject. The view only reports
    // the wish to go back and leaves the step as it is.
    ForwardClickOfListing(backButton, backSubject, lifetime);
    return AbstractSubLayer::OnOpen();
}

// The content is at least as tall as the viewport, which may change size any frame.
void TradeListingView::Update() {
    if (scrollContentSize && scrollViewport) scrollContentSize->SetMinHeight(scrollViewport->rect().height());
}

Engine::Task<void> TradeListingView::OnClose(bool force) {
    // Stops the transition and the user card's updates. The view model's bindings stay until the
    // next Setup or OnDestroy.
    StopTransition();
    userBindings.Clear();
    return AbstractSubLayer::OnClose(force);
}

void TradeListingView::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

void TradeListingView::OnDestroy() {
    // Everything that can still call into the view is stopped before the subjects complete, and
    // the base class comes last.
    StopTransition();
    userBindings.Clear();
    bindings.Clear();
    lifetime.Clear();
    viewModel.reset();
    selectListingItemSubject.OnCompleted();
    unselectListingItemSubject.OnCompleted();
    selectWishItemSubject.OnCompleted();
    unselectWishItemSubject.OnCompleted();
    selectItemSubject.OnCompleted();
    selectTargetSubject.OnCompleted();
    searchUserSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    nextSubject.OnCompleted();
    backSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

TradeListingView::ListingStepType TradeListingView::CurrentStep() const {
    // Without a view model the step reads as None, so the callers need no check of their own.
    return viewModel ? viewModel->ListingStep().Value() : ListingStepType::None;
}

void TradeListingView::Setup(std::shared_ptr<const Trade::IReadOnlyTradeListingViewModel> value) {
    // The old model's handlers go before the new model is stored, so none of them can draw its
    // values into the screen. Passing null thus just disconnects the screen.
    bindings.Clear();
    userBindings.Clear();
    // Stored before the subscriptions below, because the handlers read it through the view and a
    // stream may emit as soon as it is subscribed to.
    viewModel = std::move(value);
    if (!viewModel) return;
    // The streams may outlive the screen: each handler looks the screen up first.
    const Engine::ObjectRef<TradeListingView> self(this);
    viewModel->ListingStep()
        .Subscribe([self](ListingStepType step) {
            if (TradeListingView* view = self.Get()) view->OnStep(step);
        })
        .AddTo(bindings);
    viewModel->ListingItem()
        .Subscribe([self](const Trade::IReadOnlyTradeListingViewModel::ItemData&) {
            TradeListingView* view = self.Get();
            if (!view) return;
            view->ShowListedItem();
            view->RefreshNext();
        })
        .AddTo(bindings);
    viewModel->WishItems()
        .Subscribe([self](const Trade::IReadOnlyTradeListingViewModel::WishItemList&) {
            TradeListingView* view = self.Get();
            if (!view) return;
            view->SetupWishItems();
            view->RefreshNext();
        })
        .AddTo(bindings);
    // The term is read again with each change of audience, so the description follows the model's
    // current value.
    viewModel->ListingTarget()
        .Subscribe([self](pb::TradeOpenType::Enum target) {
            TradeListingView* view = self.Get();
            if (!view) return;
            if (view->targetSelector) view->targetSelector->SetIsOn(target);
            if (view->targetContent) view->targetContent->SetupListingMode(target);
            view->RefreshNext();
            if (view->descriptionLabel && view->viewModel)
                view->descriptionLabel->SetText(DescriptionText(view->viewModel->ListingTermTimeSpan()));
        })
        .AddTo(bindings);
    viewModel->SelectedUser()
        .Subscribe([self](const Trade::IReadOnlyTradeListingViewModel::UserCard& user) {
            if (TradeListingView* view = self.Get()) view->BindUser(user);
        })
        .AddTo(bindings);
    // Read once per Setup; a fee that changes later does not reach the label.
    if (feeLabel) feeLabel->SetText(std::to_string(viewModel->ListingFee()));
}

void TradeListingView::OnStep(ListingStepType step) {
    StartTransition(step);
    if (progressContent) progressContent->SetStep(step);
    ShowListedItem();
    // Any step outside this range, such as None, leaves the visible blocks as they were. The test
    // needs the steps to be declared in screen order.
    if (step >= ListingStepType::SelectListingItem && step <= ListingStepType::Confirm) {
        const bool selectItem = step == ListingStepType::SelectListingItem;
        const bool selectWish = step == ListingStepType::SelectWishItems;
        const bool confirm = step == ListingStepType::Confirm;
        ShowPartOfListing(listedItemContent, selectItem || confirm);
        ShowPartOfListing(wishItemContent, selectWish || confirm);
        // The audience step shows neither item block, so the area around them is hidden as well
        // and takes no place in the column.
        ShowOfListing(itemArea, step != ListingStepType::SelectTargetUser);
        ShowOfListing(exchangeMark, confirm);
        ShowPartOfListing(targetSelector, step == ListingStepType::SelectTargetUser);
        for (const auto& object : confirmOnlyObjects) ShowOfListing(object, confirm);
        ShowPartOfListing(nextButton, !confirm);
        ShowPartOfListing(currencyItem, confirm);
        if (header)
            header->SetupOption(confirm ? CommonHeader::OptionType::MainText : CommonHeader::OptionType::Minimum);
    }
    // Comes after the blocks are switched, as the step also decides between large cells and small
    // tiles.
    SetupWishItems();
    if (wishItemContent) {
        if (step == ListingStepType::SelectWishItems)
            wishItemContent->SetBody(WishItemBody, WishItemSubBody);
        else
            wishItemContent->SetBody("", "");
    }
    // Set again on each step, so the toggles match the model when the selector comes into view.
    if (targetSelector && viewModel) targetSelector->SetIsOn(viewModel->ListingTarget().Value());
    RefreshNext();
    // Must follow the switching above, because the padding depends on whether the Next button is
    // active.
    FitBottomPadding();
}

void TradeListingView::StartTransition(ListingStepType step) {
    // The old step is kept aside before it is overwritten, since comparing the two gives the
    // direction. Going from Confirm to SelectTargetUser passes true; going forward or repeating a
    // step passes false.
    const ListingStepType previous = shownStep;
    shownStep = step;
    transition.Play(scrollContent.Get(), scrollContentGroup.Get(), step < previous, this);
}

void TradeListingView::StopTransition() { transition.Stop(); }

void TradeListingView::ShowListedItem() {
    if (!listedItemContent || !viewModel) return;
    // The item can be removed only on the step where it is chosen; on Confirm the same cell is
    // shown without that option.
    listedItemContent->SetItem(viewModel->ListingItem().Value(), CurrentStep() == ListingStepType::SelectListingItem);
}

void TradeListingView::SetupWishItems() {
    if (!wishItemContent || !viewModel) return;
    TradeWishItemContent::ItemInfos infos;
    // A null list leaves infos empty, and the empty list is still passed on, so cells of earlier
    // items do not linger.
    if (const auto& list = viewModel->WishItems().Value()) infos = *list;
    const bool large = CurrentStep() == ListingStepType::SelectWishItems;
    if (large)
        wishItemContent->SetupLargeItemList(infos, true, true);
    else
        wishItemContent->SetupItemList(infos, ItemShow::None, false);
    wishItemContent->SetShow(!large, large);
    // Runs after the cells are filled and switched, because it measures the ones that are active.
    FitWishItemBlock();
}

// The block ends under what it shows: the column of large cells grows with the wanted items, so
// that the screen scrolls to the last cell clear of the Next button; the row of small tiles ends
// the block under it.
void TradeListingView::FitWishItemBlock() {
    auto* block = wishItemContent ? static_cast<Engine::RectTransform*>(wishItemContent->transform()) : nullptr;
    if (!block) return;
    constexpr float margin = 20;
    // Stays the result when the root for the current step is absent, so the block then keeps its
    // height.
    float height = block->sizeDelta().y;
    // Anchored y is negative below the top edge, so its negation is the distance down. A row at
    // -60 with a height of 100 gives 60 + 100 + 20 = 180.
    auto* row = wishItemContent->itemRoot ? static_cast<Engine::RectTransform*>(wishItemContent->itemRoot.Get()) : nullptr;
    auto* column = wishItemContent->largeItemRoot ? static_cast<Engine::RectTransform*>(wishItemContent->largeItemRoot.Get())
                                                  : nullptr;
    // Both hang from the block's top edge.
    if (row && CurrentStep() != ListingStepType::SelectWishItems) height = -row->anchoredPosition().y + row->sizeDelta().y + margin;
    if (column && CurrentStep() == ListingStepType::SelectWishItems) {
        const auto* stack = column->GetComponent<Engine::VerticalLayoutGroup>();
        // Taken from the column's own layout group, so the sum matches how the cells are really
        // spaced.
        const float spacing = stack ? stack->spacing() : 0;
        float cells = 0;
        int shown = 0;
        for (TradeItemContent* cell : wishItemContent->LargeItemObjects()) {
            // Inactive cells take no room and must not add to the height.
            if (!cell || !cell->gameObject()->activeSelf()) continue;
            cells += static_cast<Engine::RectTransform*>(cell->transform())->sizeDelta().y;
            ++shown;
        }
        // There is one gap fewer than cells, and max keeps it from going negative with none shown.
        // Three cells of 200 with a spacing of 10 in a column at -100 give 100 + 600 + 20 + 20 =
        // 740.
        height = -column->anchoredPosition().y + cells + spacing * static_cast<float>(std::max(shown - 1, 0)) + margin;
    }
    // Exact comparison is enough to skip a needless rebuild when the same inputs give the same
    // height.
    if (block->sizeDelta().y == height) return;
    block->SetSizeDelta({block->sizeDelta().x, height});
    // The column lays its blocks out by their sizes, and hears of none of their changes itself.
    Engine::LayoutRebuilder::MarkLayoutForRebuild(block);
}

void TradeListingView::BindUser(const Trade::IReadOnlyTradeListingViewModel::UserCard& user) {
    // Ends the previous user's updates first; otherwise a late one could overwrite the new card.
    userBindings.Clear();
    if (user) {
        const Engine::ObjectRef<TradeListingView> self(this);
        // The callback fills both places that show the user, so the selector and the confirmation
        // carry the same data. The subscriptions go into userBindings and last until the next
        // user, OnClose, Setup or OnDestroy.
        BindTradeUserCard(
            user,
            [self](const TradeUserCardState& shown) {
                TradeListingView* view = self.Get();
                if (!view) return;
                if (view->targetContent)
                    view->targetContent->SetUser(shown.name, shown.thumb.url, shown.fanOfSelf, shown.isFollowing,
                                                 shown.isFollowed, shown.fanOfTarget);
                if (view->targetSelector)
                    view->targetSelector->SetUser(shown.name, shown.thumb.url, shown.fanOfSelf, shown.isFollowing,
                                                  shown.isFollowed, shown.fanOfTarget);
            },
            userBindings);
    } else if (targetSelector) {
        // With no user selected, the selector is given empty values in place of the last user's.
        targetSelector->SetUser("", "", false, false, false, false);
    }
    RefreshNext();
}

void TradeListingView::RefreshNext() {
    // The model decides whether the step is complete; without a model the button is disabled.
    if (nextButton) nextButton->SetInteractable(viewModel && viewModel->CanNextStep());
}

// Room under the content for the floating Next button while it shows.
void TradeListingView::FitBottomPadding() {
    if (!scrollContentLayout) return;
    const float spacing = scrollContentLayout->spacing();
    float bottom = spacing;
    // With the template's spacing of 20 and button height of 100 this gives 20 + 100 + 20 = 140,
    // exactly the height of the button's top edge. On Confirm the button is hidden and 20 remains.
    if (nextButton && nextButton->gameObject()->activeSelf()) bottom += nextButton->GetComponent<Engine::RectTransform>()->rect().height() + spacing;
    Engine::RectOffset padding = scrollContentLayout->padding();
    // Padding is in whole units, so the sum is rounded; the other three sides keep their values.
    padding.bottom = static_cast<int>(std::nearbyint(bottom));
    scrollContentLayout->SetPadding(padding);
}

}  // namespace Tamsine::UI
