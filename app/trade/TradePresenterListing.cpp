/*
 * Opens the listing screen and carries one new listing from choosing an item to its completion.
 * Each opening starts from a fresh listing model; the view's events go to that model, and the
 * model's step decides when to announce success and when to close. Item and user choosers are
 * asked for through the presenter's request streams, and their answers return through callbacks
 * that first check that the listing is still this screen's own. Completion shows a toast and
 * refreshes the top screen behind it.
 */
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"
#include "app/trade/TradePresenterScreens.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Debug.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"

namespace Tamsine::Trade {

namespace {

constexpr const char* ListingItemChooserTitle = "出品するアイテム";
constexpr const char* ListingItemChooserSubTitle = "2個以上所持しているアイテムが表示されます";
constexpr const char* LeaveListingText = "出品手続きを終了します";
constexpr const char* ListedToastText = "出品しました";
constexpr float ListedToastSeconds = 1.5f;

// The comparison relies on the order of the enumerators: a step declared between SelectListingItem
// and Confirm counts as working, and any step outside that range makes the listing screen close.
bool IsWorkingStep(ListingStepType step) {
    return step >= ListingStepType::SelectListingItem && step <= ListingStepType::Confirm;
}

// A list not set yet gives no ids, and a wish that is null or has no master data is skipped:
// wishes A, null, C give A and C.
std::vector<std::string> ChosenWishIds(const IReadOnlyTradeListingViewModel& flow) {
    std::vector<std::string> ids;
    if (const auto& wishes = flow.WishItems().Value())
        for (const auto& wish : *wishes)
            if (wish && wish->ItemMasterData()) ids.push_back(wish->ItemMasterData()->ItemId());
    return ids;
}

}  // namespace

Engine::Task<void> TradePresenter::OpenListingViewAsync() { return OpenListingCore(alive, this); }

Engine::Task<void> TradePresenter::OpenListingCore(Live live, TradePresenter* self) {
    const std::shared_ptr<Engine::CompositeDisposable> keep = self->subscriptions;
    // A listing takes its fee and terms from the loaded trade information.
    if (self->IsDisposed() || !self->layer || !self->model.TradeInfo()) co_return;
    UI::TradeListingView* view = nullptr;
    try {
        UI::TradeListingView::RegisterTemplate();
        Engine::Task<UI::TradeListingView*> adding =
            self->layer->AddFirstAsync<UI::TradeListingView>(LayerType::Back, SubLayerType::TradeListingView, keep);
        // Control returns here after other code has run, so the check below reads live before self
        // and compares keep with the member to notice a Clear.
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The listing screen did not open: ") + error.what());
    }
    // An open listing screen keeps its listing in progress.
    if (!*live || self->IsDisposed() || !view || view->Closed() || keep != self->subscriptions || keep->IsDisposed())
        co_return;

    // Clearing waits until the new view is known to be open; done before the check above, it would
    // throw away the listing of a screen already showing. The model is fetched only after the
    // clear, so the pointer and flow belong to the new listing.
    self->model.ClearListingModel();
    TradeListingModel* listing = &self->model.ListingModel();
    const std::shared_ptr<const IReadOnlyTradeListingViewModel> flow = listing->ListingViewModel();
    if (!flow) {
        view->Close(true);
        co_return;
    }
    view->Setup(flow);
    const Engine::ObjectRef<UI::TradeListingView> ref(view);
    self->listingView = ref;

    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const std::shared_ptr<Engine::CompositeDisposable> wiring = TieToScreen(*view, keep);
    // Answers that come back later (a chooser, a dialog) act only on this screen's own listing.
    const auto current = [live, self, listing, flow, ref] {
        // The checks stop at the first failure, and their order matters: live comes before self,
        // and the view must be open before the listing pointer is followed.
        const UI::TradeListingView* open = ref.Get();
        return *live && !self->IsDisposed() && open && !open->Closed() && listing->ListingViewModel() == flow;
    };

    wiring->Add(view->OnSelectListingItemObservable().Subscribe([self, listing, current](Engine::Rx::Unit) {
        OpenInventoryData request;
        request.onSelect = [listing, current](const std::string& itemId) {
            if (current()) listing->SelectListingItem(itemId);
        };
        request.isWishList = false;
        request.buttonLabel = TradePresenter::OkText;
        request.title = ListingItemChooserTitle;
        request.subTitle = ListingItemChooserSubTitle;
        request.isShowAvatarInUseLabel = true;
        request.avatarInUseButtonText = TradePresenter::AllWornForListingText;
        self->RequestInventory(std::move(request));
    }));
    wiring->Add(view->OnUnselectListingItemObservable().Subscribe(
        [listing](const std::string&) { listing->UnselectListingItem(); }));
    wiring->Add(view->OnSelectWishItemObservable().Subscribe([self, listing, flow, current](Engine::Rx::Unit) {
        OpenInventoryData request;
        request.onSelect = [listing, current](const std::string& itemId) {
            if (current()) listing->SelectWishItem(itemId);
        };
        request.isWishList = true;
        // Collected at each tap, so the list matches the wishes chosen by then: with A and B
        // chosen, the next chooser leaves out both, and after B is taken back only A.
        request.excludeIds = ChosenWishIds(*flow);
        request.buttonLabel = TradePresenter::OkText;
        request.isShowAvatarInUseLabel = false;
        request.avatarInUseButtonText = TradePresenter::AllWornForListingText;
        self->RequestInventory(std::move(request));
    }));
    wiring->Add(view->OnUnselectWishItemObservable().Subscribe(
        [listing](const std::string& itemId) { listing->UnselectWishItem(itemId); }));
    wiring->Add(view->OnSelectItemObservable().Subscribe([self](const std::string& itemId) {
        OpenItemDetailData request;
        request.itemId = itemId;
        request.interactable = true;
        self->RequestItemDetail(std::move(request));
    }));
    wiring->Add(view->OnSelectTradeTargetObservable().Subscribe(
        [listing](pb::TradeOpenType::Enum target) { listing->SelectListingTarget(target); }));
    wiring->Add(view->OnSearchUserObservable().Subscribe([self, listing, current](Engine::Rx::Unit) {
        self->RequestUserList(
            [listing, current](const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>& user) {
                if (current()) listing->SelectTargetUser(user);
            });
    }));
    wiring->Add(view->OpenProfileObservable().Subscribe([self, flow](Engine::Rx::Unit) {
        if (const auto& user = flow->SelectedUser().Value()) self->RequestProfile(user->Basic().Mid());
    }));
    // Nothing here waits for the outcome. A changed step reaches the two step subscriptions below,
    // and the token ties the call to this view's lifetime.
    wiring->Add(view->OnNextObservable().Subscribe(
        [listing, token](Engine::Rx::Unit) { listing->IncreaseStepAsync(token).Forget(); }));
    wiring->Add(view->OnBackObservable().Subscribe([self, listing, flow, current](Engine::Rx::Unit) {
        const ListingStepType step = flow->ListingStep().Value();
        if (step == ListingStepType::SelectListingItem) {
            // Only the first step asks before going back, since later steps merely return within
            // the listing. The step is compared again on OK because it may have moved while the
            // dialog was open. The view is not closed here; that follows from the step leaving the
            // working range.
            self->OpenConfirmPopup({}, LeaveListingText, [listing, flow, current] {
                if (current() && flow->ListingStep().Value() == ListingStepType::SelectListingItem)
                    listing->DecreaseStep();
            }).Forget();
        } else if (IsWorkingStep(step)) {
            listing->DecreaseStep();
        }
    }));
    wiring->Add(listing->ListingErrorObservable().Subscribe(
        [self](TradeListingModel::ListingResult result) { self->OpenListingErrorPopup(result).Forget(); }));
    wiring->Add(listing->OnLackCoinObservable().Subscribe([self](Engine::Rx::Unit) { self->OpenShortPopup().Forget(); }));
    // The toast and the reload come before the close below, which ends these subscriptions.
    wiring->Add(Engine::Rx::Observable<ListingStepType>(flow->ListingStep())
                    .Skip(1)
                    .Where([](ListingStepType step) { return step == ListingStepType::Complete; })
                    .Subscribe([live, self](ListingStepType) {
                        // Skip(1) drops the step delivered on subscribing, so only a later change
                        // to Complete gets here.
                        if (!*live || self->IsDisposed()) return;
                        if (self->layer) self->layer->AddTopToast(ListedToastText, ListedToastSeconds).Forget();
                        // The tab shown reloads from the server. The listing count follows the
                        // own listings as the server now has them, whichever tab that is.
                        UI::TradeTopView* top = self->TopView();
                        if (!top) return;
                        // The tab and the token are read before the forced reload, so top is not
                        // touched after it; the reload may run other handlers, hence the second
                        // look at live.
                        const UI::TradeTopView::TabType shown = top->CurrentTabType().Value();
                        const Engine::CancellationToken topToken = top->GetCancellationTokenOnDestroy();
                        top->SetTabType(shown, true);
                        // With History showing, the reload above refreshes only that tab, so the
                        // own listings are loaded here as well. With Listing showing, they have
                        // just been reloaded and a second load would be redundant.
                        if (*live && !self->IsDisposed() && shown != UI::TradeTopView::TabType::Listing)
                            self->model.TopListingModel().LoadListingAsync(topToken).Forget();
                    }));
    // Without Skip, the current step is handled at once, so a flow that is already outside the
    // working range closes the view during this call. The handler goes through ref because the
    // view may be gone by a later step.
    wiring->Add(Engine::Rx::Observable<ListingStepType>(flow->ListingStep()).Subscribe([ref](ListingStepType step) {
        if (IsWorkingStep(step)) return;
        if (UI::TradeListingView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    }));
    // The subscription above may have closed the view already; the currency display and the light
    // scope are then not set up on it.
    if (wiring->IsDisposed()) co_return;

    SetupDiamondCurrency(view->CurrencyItem(), self->wallet, self->ticket, *wiring);
    self->HoldLightScopeWhile(*view);
}

}  // namespace Tamsine::Trade
