// tradeprobe: the listing screen and the own listings tab.

#include "tools/tradeprobe/Probe.h"

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeUserCards.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"

namespace TradeProbe {

// words[1] picks the verb. The item, wish and user verbs go straight to listingModel, standing in
// for pickers, while target, next and back tap the screen's own buttons, whose observables
// StartListing has tied to the model. A wrong verb or argument count throws UsageError before
// anything is changed.
void Probe::RunListing(const std::vector<std::string>& words) {
    if (words.size() < 2) throw UsageError{"listing takes start, item, unitem, wish, unwish, target, user, next, back or print"};
    const std::string& what = words[1];
    // The count leaves out the two leading words: "listing item X" has three words, so
    // argumentsAre(1) accepts it and "listing item" alone is refused.
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("listing " + what, count)};
    };
    if (what == "start") {
        argumentsAre(0);
        StartListing();
        return;
    }
    if (what == "print") {
        argumentsAre(0);
        PrintListing();
        return;
    }
    // start and print have returned by now, as both must work without an open screen. What follows
    // needs one, and an unknown verb typed while the screen is closed gets this message rather
    // than the list of verbs.
    TradeListingView* screen = listingScreen.Get();
    if (!screen || screen->Closed()) throw UsageError{"the listing screen is not open (listing start)"};
    if (what == "item") {
        argumentsAre(1);
        // As the item picker's choice.
        listingModel->SelectListingItem(words[2]);
    } else if (what == "unitem") {
        argumentsAre(0);
        listingModel->UnselectListingItem();
    } else if (what == "wish") {
        argumentsAre(1);
        listingModel->SelectWishItem(words[2]);
    } else if (what == "unwish") {
        argumentsAre(1);
        listingModel->UnselectWishItem(words[2]);
    } else if (what == "target") {
        argumentsAre(1);
        pb::TradeOpenType::Enum type{};
        // NONE is a name the enum parser accepts, so it has to be refused on its own. The parse
        // comes first because type holds a meaningful value only once it has succeeded.
        if (!pb::TradeOpenType::Enum_Parse(words[2], &type) || type == pb::TradeOpenType::NONE)
            throw UsageError{"listing target takes PUBLIC, FRIEND, FOLLOWER or PRIVATE: " + words[2]};
        // The button stays null when the screen has no selector or no entry carries this audience,
        // and Tap is then handed that null. The model is not touched here: the choice reaches it
        // through OnSelectTradeTargetObservable.
        Tamsine::UI::ExButton* button = nullptr;
        if (Tamsine::UI::TradeTargetSelector* selector = screen->targetSelector.Get())
            for (const auto& entry : selector->targetList)
                if (entry.targetType == type && entry.item) button = entry.item->button.Get();
        Tap(button, "audience button");
    } else if (what == "user") {
        argumentsAre(1);
        // As the user search's choice: the server judges whether that user exists.
        pb::UserProfileSummary summary;
        // Only the mid is filled in, so the other fields of the card's profile come from an empty
        // summary. The account and follow entities are passed along so that the card is made from
        // the signed-in user's side.
        summary.set_mid(words[2]);
        auto& user = *app->UserModel();
        listingModel->SelectTargetUser(
            Tamsine::Trade::MakeTradeUserCard(&summary, user.AccountEntity.Mid(), &user.FollowEntity, &user.UserFanEntity));
    } else if (what == "next") {
        argumentsAre(0);
        Tamsine::UI::ExButton* next = screen->nextButton.Get();
        // The screen has two forward buttons. The confirm button is taken when the next button is
        // missing or inactive in the hierarchy, so one verb serves whichever step is showing.
        // ListingLine looks at the same pair for its next= field.
        if (!next || !next->gameObject()->activeInHierarchy()) next = screen->confirmButton.Get();
        Tap(next, "next button");
    } else if (what == "back") {
        argumentsAre(0);
        Tamsine::UI::ExButton* back = screen->backButton.Get();
        // The header's button is the fallback when the screen's own one is missing or inactive.
        // Without a header, back keeps what it had, which may be an inactive button or null.
        if ((!back || !back->gameObject()->activeInHierarchy()) && screen->header) back = screen->header->backButton.Get();
        Tap(back, "back button");
    } else {
        throw UsageError{"listing takes start, item, unitem, wish, unwish, target, user, next, back or print: " + what};
    }
}

// Resets the model, opens the screen, gives it the fresh view model and wires its observables. The
// order matters: Clear comes before Setup, so that the screen is set up with the view model of the
// new flow.
void Probe::StartListing() {
    // A flow whose screen is open goes on as it is.
    if (TradeListingView* open = listingScreen.Get(); open && !open->Closed()) return;
    // The fee and the terms are those of the last LoadInfo, made at set-up or by the info command,
    // so a changed fee on the server shows in a new flow only after info has run again.
    listingModel->Clear(commonInfo->ListingFee(), commonInfo->ListingTermDay(), commonInfo->PrivateListingTermDay());
    Engine::Task<TradeListingView*> opening = app->Layer()->AddFirstAsync<TradeListingView>(
        Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeListingView);
    // Opening takes frames, so the pump runs them here and the command returns with the screen
    // ready. Result is read only once the task has completed.
    pump.Until([&] { return opening.IsCompleted(); }, "the listing screen did not open");
    TradeListingView* screen = opening.Result();
    if (!screen) throw Engine::InvalidOperationException("the listing screen did not open");
    listingScreen = screen;
    // The subscriptions to an earlier, closed screen are dropped before new ones are added. Clear
    // is used because the same container is filled again below, while the destructor disposes it
    // for good.
    listingStreams.Clear();
    screen->Setup(listingModel->ListingViewModel());
    Tamsine::Trade::TradeListingModel* listing = listingModel.get();
    // The id that comes with the event is ignored: the flow holds a single listing item, and
    // UnselectListingItem needs no argument. Wanted items are several, so the next subscription
    // passes its id on.
    screen->OnUnselectListingItemObservable()
        .Subscribe([listing](const std::string&) { listing->UnselectListingItem(); })
        .AddTo(listingStreams);
    screen->OnUnselectWishItemObservable()
        .Subscribe([listing](const std::string& itemId) { listing->UnselectWishItem(itemId); })
        .AddTo(listingStreams);
    screen->OnSelectTradeTargetObservable()
        .Subscribe([listing](pb::TradeOpenType::Enum type) { listing->SelectListingTarget(type); })
        .AddTo(listingStreams);
    // Going forward is asynchronous, so the task goes to Start and a wait command can see it
    // through. The screen is not closed here; that follows from OnListingObservable, subscribed in
    // BuildModel.
    screen->OnNextObservable()
        .Subscribe([this](Engine::Rx::Unit) { Start(listingModel->IncreaseStepAsync(lifetime.Token())); })
        .AddTo(listingStreams);
    screen->OnBackObservable()
        .Subscribe([this](Engine::Rx::Unit) {
            // Stepping back is synchronous, so the check for the end of the flow can follow at
            // once. Backing out of the first step is what ends the flow here.
            listingModel->DecreaseStep();
            CloseListingIfEnded();
        })
        .AddTo(listingStreams);
}

// The screen goes once the flow has left its steps: backed out of, or the item listed.
void Probe::CloseListingIfEnded() {
    // Both the back handler and the listing-done handler call this, so it must do nothing while
    // the flow is still between steps, and nothing again when the screen is already closed.
    if (listingModel->IsInProgress()) return;
    if (TradeListingView* screen = listingScreen.Get(); screen && !screen->Closed()) screen->Close(false);
}

void Probe::PrintListing() {
    // A model without a view model has no flow to show. A closed screen is no error, since
    // ListingLine can do without one.
    if (!listingModel->ListingViewModel()) throw UsageError{"no listing flow (listing start)"};
    Print(ListingLine(*listingModel, listingScreen.Get()));
}

// The step, items, target and user come from the model, while next= and desc= are read off the
// screen. A null or closed screen therefore still gives a full line, with next=disabled and
// desc=-. Values that are not set print as "-", so the fields keep their places.
std::string ListingLine(const Tamsine::Trade::TradeListingModel& listing, TradeListingView* screen) {
    const auto flow = listing.ListingViewModel();
    if (!flow) return "listing step=None";
    const bool open = screen && !screen->Closed();
    bool enabled = false;
    // A screen closing after the listing offers nothing more.
    if (open && listing.IsInProgress())
        for (Tamsine::UI::ExButton* button : {screen->nextButton.Get(), screen->confirmButton.Get()})
            if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable()) enabled = true;
    const auto& item = flow->ListingItem().Value();
    std::string wants;
    if (const auto& list = flow->WishItems().Value())
        for (const auto& wanted : *list) {
            // An entry without master data prints as "?" instead of being left out, so the number
            // of wants stays right: A, an unknown one and B give "A,?,B".
            const auto& master = wanted ? wanted->ItemMasterData() : nullptr;
            wants += (wants.empty() ? "" : ",") + (master ? master->ItemId() : std::string("?"));
        }
    const auto& user = flow->SelectedUser().Value();
    const Tamsine::UI::ExTmpText* description = open ? screen->descriptionLabel.Get() : nullptr;
    return "listing step=" + Engine::Enums::ToString(flow->ListingStep().Value()) +
           " item=" + (item && !item->ItemId().empty() ? item->ItemId() : std::string("-")) +
           " wants=" + (wants.empty() ? std::string("-") : wants) +
           " target=" + pb::TradeOpenType::Enum_Name(flow->ListingTarget().Value()) +
           " user=" + (user && !user->Basic().Mid().empty() ? user->Basic().Mid() : std::string("-")) +
           " next=" + (enabled ? "enabled" : "disabled") +
           " desc=" + (description ? OneLine(WithoutTags(description->text())) : std::string("-"));
}

// The load verb only starts its task, and the cards appear once the reply has reached the view. So
// cancel, which looks for a shown card, needs a load and a wait before it.
void Probe::RunMyList(const std::vector<std::string>& words) {
    if (words.size() < 2) throw UsageError{"mylist takes load, cancel or print"};
    const std::string& what = words[1];
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("mylist " + what, count)};
    };
    if (what == "load") {
        argumentsAre(0);
        Start(myListModel->LoadListingAsync(lifetime.Token()));
    } else if (what == "cancel") {
        argumentsAre(1);
        // The cancel button of that listing's card: the withdrawal names the card's trade id,
        // never its place in the list.
        const std::int64_t tradeId = ParseTradeId(words[2]);
        Tamsine::UI::TradeTopListingItemView* card = nullptr;
        for (auto* shown : myListView->ShownCards())
            if (shown->Current() && shown->Current()->tradeId == tradeId) card = shown;
        if (!card) throw UsageError{"no listing card of trade " + words[2] + " (mylist load, wait)"};
        // The tap leads through the view's OnCancelObservable, subscribed in BuildScreens, to
        // CancelListingAsync and then to ReportReturned, which prints the items that came back.
        Tap(card->cancelButton.Get(), "cancel button");
    } else if (what == "print") {
        argumentsAre(0);
        PrintMyList();
    } else {
        throw UsageError{"mylist takes load, cancel or print: " + what};
    }
}

// Reads the view and not the model, so the line tells what the tab really shows at this moment.
// Cards without a current listing are passed over.
void Probe::PrintMyList() {
    const Tamsine::UI::TradeTopListingView& view = *myListView;
    // activeInHierarchy also covers a hidden parent, so an object that is itself switched on
    // inside a hidden group counts as not shown. Null counts as hidden too.
    const auto shown = [](const Engine::GameObject* object) { return object && object->activeInHierarchy(); };
    std::string cards;
    for (auto* card : view.ShownCards())
        if (card->Current()) cards += (cards.empty() ? "" : ",") + std::to_string(card->Current()->tradeId);
    std::string limit = "hidden";
    // The word "hidden" doubles as the mark that no label has been found yet, so limitText wins
    // over tradeLimitText when both are shown.
    for (const Tamsine::UI::ExTmpText* label : {view.limitText.Get(), view.tradeLimitText.Get()})
        if (label && shown(label->gameObject()) && limit == "hidden") limit = OneLine(label->text());
    Tamsine::UI::ExButton* start = view.startListingButton.Get();
    // The tab has two start buttons. The second is looked at when the first is missing or hidden,
    // and start=enabled needs the chosen one to be both shown and interactable.
    if (!start || !shown(start->gameObject())) start = view.startListingMultiButton.Get();
    const bool startEnabled = start && shown(start->gameObject()) && start->IsInteractable();
    const Engine::GameObject* slot = view.addObject.Get();
    Print("mylist cards=" + (cards.empty() ? std::string("-") : cards) + " limittext=" + limit +
          " note=" + (shown(view.conditions2Text.Get()) ? "shown" : "hidden") +
          " start=" + (startEnabled ? "enabled" : "disabled") +
          " addslot=" + (shown(slot) ? std::to_string(slot->transform()->GetSiblingIndex()) : std::string("hidden")) +
          " empty=" + TextOfBool(shown(view.noListingRoot.Get())) +
          " restricted=" + TextOfBool(shown(view.cannotListingRoot.Get())));
}

// The arguments are self and a task by value, so both live in the coroutine's frame while it is
// suspended. self is a plain pointer, and the Probe must outlive the task. A withdrawal that
// returns nothing prints nothing.
Engine::Task<void> Probe::ReportReturned(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> cancelling) {
    const std::vector<Tamsine::UserItemChange> returned = co_await cancelling;
    if (returned.empty()) co_return;
    std::string ids;
    for (const auto& change : returned)
        ids += (ids.empty() ? "" : ",") + (change.Master ? change.Master->ItemId() : std::string("?"));
    self->Print("mylist returned " + ids);
}

}  // namespace TradeProbe
