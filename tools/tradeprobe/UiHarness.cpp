// tradeprobe --ui: the trade presenter, its stream recorder and the lines of what opens and closes.

#include "tools/tradeprobe/UiHarness.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/trade/TradeUserCards.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TradeTopTabSelector.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/ItemGetAnimationLayer.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/user/UserModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "tools/ProbeScreens.h"
#include "tools/SeededProbe.h"
#include "tools/ToolSupport.h"
#include "tools/tradeprobe/Probe.h"

namespace TradeProbe {

namespace {

using Tamsine::Trade::TradePresenter;
using Tamsine::UI::TradeTopView;

// Upper limit of the frames command. At 1/60 s a frame, 36000 frames come to 600 s, so one command
// can play at most ten minutes.
constexpr int MaxFrames = 36000;

// Turns a task with a result into a Task<void>, so that tasks of different result types fit the
// one list that Start fills. The task is taken by value and so lives in the coroutine's own frame
// across the wait. If it fails, co_await rethrows here and the wrapper becomes the faulted task,
// which Busy then finds.
template <class T>
Engine::Task<void> Ignoring(Engine::Task<T> task) {
    T result = co_await task;
    static_cast<void>(result);
}

// The range handed to the parser ends at INT32_MAX, so the cast to int below cannot lose anything.
// The command name is there for the error text; rows, dialog buttons and the frame count share
// this helper.
int IndexOfUi(const std::string& text, const char* command) {
    const auto value = Tools::ParseWholeBetween(text, 0, INT32_MAX);
    if (!value) throw UsageError{std::string(command) + " takes an index from 0: " + text};
    return static_cast<int>(*value);
}

// Null reads as not shown, so callers can pass a part's object without testing it first. Unlike
// ShownUnder, this turns false as soon as a parent is inactive, for example when the part's tab is
// behind another one.
bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }

// Shown as far as `root`: the object and each parent below `root` is active. A tab's parts read so
// while another tab is in front.
bool ShownUnder(const Engine::GameObject* object, const Engine::Transform* root) {
    if (!object) return false;
    // The walk stops before `root`, so the root's own active flag is never read. If `root` is null
    // or not among the parents, the walk runs to the topmost one and checks them all.
    for (const Engine::Transform* at = object->transform(); at && at != root; at = at->parent())
        if (!at->gameObject()->activeSelf()) return false;
    return true;
}

// The back key as the layer stack offers it, top down, to the screens of these three layers: the
// harness's app keeps its start-up splash on the System layer, which would take every offer.
void BackKeyOfUi(Tamsine::LayerHandler& layers) {
    // The first screen that returns true has used the key, and those below it are not asked. A
    // dialog lying over a trade screen is therefore offered the key before that screen.
    for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(layers))
        if (screen->OnBackInternal(false)) return;
}

// These five classes are the ones Press tells apart with its own casts, so keep the two in step: a
// screen accepted here but unknown to Press would match no control and leave "back" with a null
// button.
bool IsTradeScreen(Tamsine::AbstractSubLayer* screen) {
    return dynamic_cast<TradeTopView*>(screen) || dynamic_cast<Tamsine::UI::TradeFilterView*>(screen) ||
           dynamic_cast<Tamsine::UI::TradeListingView*>(screen) || dynamic_cast<Tamsine::UI::TradeTradingView*>(screen) ||
           dynamic_cast<Tamsine::UI::TradeHistoryView*>(screen);
}

// The dash keeps a place for the field, so a printed line has the same number of fields whether or
// not there is a text. A text that is itself "-" prints the same as an empty one.
std::string TextOrDash(const std::string& text) { return text.empty() ? std::string("-") : OneLine(text); }

// The screen's own back control: its back button while shown, else the header's.
Tamsine::UI::ExButton* BackButtonOf(Tamsine::UI::ExButton* own, Tamsine::UI::CommonHeader* header) {
    // The screen's own button wins only while it is shown; one that exists but is hidden falls
    // through to the header's. The result is null when there is no header either.
    if (own && Shown(own->gameObject())) return own;
    return header ? header->backButton.Get() : nullptr;
}

}  // namespace

// The words listed here are matched by hand in Run and Press, and the line formats are built in
// the recorder, PrintState and the watchers below, so a change to any of them needs the same
// change in this text.
const char* UiHarness::Commands() {
    return "With --ui, the trade presenter over the trade bundle on the app's layer facade, with the\n"
           "reward and item-get layers; a recorder prints the presenter's five streams and keeps the last\n"
           "request of each for the script to answer. Commands (besides info, label, wallet and possess;\n"
           "the other commands above need the probe without --ui):\n"
           "  open Search|Listing|History   opens the top screen on that tab, without waiting\n"
           "  tab Search|Listing|History [force]\n"
           "                                selects the open top screen's tab (force: again when it is current)\n"
           "  press back|next|receive|filter|startlisting|switch|additem|addwish|adduser\n"
           "                                taps that control of the trade screen on top: back (its back\n"
           "                                button or the header's; the back key on the filter screen), next\n"
           "                                (Next, or Confirm at the last step), receive (the history entry's\n"
           "                                button), filter, startlisting and switch (the top screen's filter\n"
           "                                button, listings start button and only-can-trade switch), additem\n"
           "                                (the listing screen's item slot or the filter screen's add button),\n"
           "                                addwish (the listing screen's wanted-item slot), adduser (the\n"
           "                                listing screen's user search)\n"
           "  dialog N|back                 answers the top dialog with its button N (from 0) or the back key\n"
           "  row INDEX                     taps the search tab's row INDEX (from 0, a row in view)\n"
           "  hrow INDEX                    taps the history tab's row INDEX\n"
           "  cardcancel TRADEID            taps the cancel button of the listings tab's card of that trade\n"
           "  wanted ID                     taps the wanted item's tile on the open trading screen\n"
           "  target PUBLIC|FRIEND|FOLLOWER|PRIVATE\n"
           "                                taps the listing screen's audience button\n"
           "  pick ID                       answers the last OpenInventory request with the item\n"
           "  chooseuser MID                answers the last OpenUserList request with that user\n"
           "  detailfooter                  presses the footer button of the last OpenItemDetail (a disabled\n"
           "                                one does nothing)\n"
           "  frames N                      N frames of 1/60 s\n"
           "  wait                          frames until no trade call or job is pending, no screen opens or\n"
           "                                closes and no reward or item-get layer plays, two frames running\n"
           "                                (at most 60 s)\n"
           "  print                         -> top open|closed tab=NAME|- historycount=N listingbadge=B\n"
           "                                   startlisting=enabled|disabled, then a listing line and a trading\n"
           "                                   line (as listing print and trading print) per open step screen\n"
           "Lines as they happen:\n"
           "  open KIND | close KIND         a layer of that kind opened, or has closed\n"
           "  dialog TITLE|- | BODY | BUTTON,...   a dialog opened (line breaks as \\n)\n"
           "  toast TEXT                     a top toast opened\n"
           "  stream OpenInventory wish=B exclude=ID,...|- title=TEXT|-\n"
           "  stream OpenItemDetail ID label=TEXT|- interactable=B select=B\n"
           "  stream OpenUserList\n"
           "  stream OpenProfile MID | stream OpenDm MID\n"
           "                                 the presenter's five requests to the home scene\n"
           "  reward rows N                  a reward layer's rows\n"
           "  itemget ID                     an item-get layer's item\n"
           "  rpc METHOD JSON                each trade call the server receives\n";
}

// `app` is kept by reference and must outlive the harness. In the body, `print` and `frame` name
// the parameters, which have already been moved from, so the callbacks have to say this->print to
// reach the member.
UiHarness::UiHarness(Tamsine::ApplicationOperator& app, Print print, Frame frame)
    : app(app), print(std::move(print)), frame(std::move(frame)) {
    // Dereferenced without a test: the app must already have its user model when the harness is
    // built, and likewise its master data, which is used the same way below.
    Tamsine::User::UserModel& user = *app.UserModel();
    // Null while there is no profile of the user's own; the model is then given a null avatar
    // instead of a pointer into the profile.
    const auto* own = user.ProfileEntity.MyselfClientUserModel();
    // The lambda below copies this pointer and asks for the network anew at each call, so a client
    // that is created or replaced after this constructor is still found. Without a network it
    // yields null.
    Tamsine::ApplicationOperator* operatorOfApp = &app;
    // The model is built before the presenter because the presenter is handed a reference to it.
    // The destructor takes the two down in the opposite order.
    model = std::make_unique<Tamsine::Trade::TradeModel>(
        &app.Master()->Item(),
        [operatorOfApp] {
            Tamsine::INetwork* network = operatorOfApp->Network();
            return network ? network->Client() : nullptr;
        },
        &user.InventoryEntity, &user.WalletEntity, &user.AccountEntity, &user.FollowEntity, &user.WishEntity,
        &user.UserFanEntity, own ? &own->Basic().Avatar() : nullptr);
    // The presenter registers the trade screens' templates itself.
    presenter = std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), app.Layer(), *model, &app.Master()->Setting(),
                                                 &user.WalletEntity, &user.TicketEntity, &user.WishEntity, nullptr);
    // The recorder: what the home scene would open for each request.
    streams.Add(presenter->OpenInventoryObservable().Subscribe([this](const TradePresenter::OpenInventoryData& data) {
        // The ids are joined with commas into one field: excluding a1 and b2 prints exclude=a1,b2,
        // and an empty list prints exclude=-.
        std::vector<std::string> excluded;
        for (const auto& id : data.excludeIds) excluded.push_back(OneLine(id));
        this->print(std::string("stream OpenInventory wish=") + TextOfBool(data.isWishList) +
                    " exclude=" + (excluded.empty() ? std::string("-") : Tools::JoinedWithCommas(excluded)) +
                    " title=" + TextOrDash(data.title));
        // A copy is kept for the pick command. A newer request overwrites one that has not been
        // answered, so pick always answers the latest.
        lastInventory = data;
    }));
    streams.Add(presenter->OpenItemDetailObservable().Subscribe([this](const TradePresenter::OpenItemDetailData& data) {
        // select= says whether the request carries a callback. PressDetailFooter needs that
        // callback and a non-empty label, so select=false or label=- in this line means that
        // detailfooter will be refused.
        this->print("stream OpenItemDetail " + OneLine(data.itemId) + " label=" + TextOrDash(data.footerButtonLabel) +
                    " interactable=" + TextOfBool(data.interactable) + " select=" + TextOfBool(data.onSelect != nullptr));
        lastItemDetail = data;
    }));
    streams.Add(presenter->OpenUserListObservable().Subscribe([this](const TradePresenter::OnSelectUser& onSelect) {
        this->print("stream OpenUserList");
        // The stream's value is the callback itself, so there is no separate flag for a pending
        // request: an empty callback means that none is waiting.
        lastUserList = onSelect;
    }));
    // Mids are printed as the opaque ids they are, never opened as anything.
    streams.Add(presenter->OpenProfileObservable().Subscribe(
        [this](const std::string& mid) { this->print("stream OpenProfile " + TextOrDash(mid)); }));
    // Profile and DM requests carry a mid and no callback, so they are printed but not kept: there
    // is nothing a command could answer.
    streams.Add(presenter->OpenDmObservable().Subscribe(
        [this](const std::string& mid) { this->print("stream OpenDm " + TextOrDash(mid)); }));
}

// The subscriptions go first, since their callbacks capture this harness and write to its members.
// The presenter goes before the model it refers to. Disposing and resetting explicitly fixes this
// order whatever order the members are declared in.
UiHarness::~UiHarness() {
    streams.Dispose();
    layerStreams.Dispose();
    if (presenter) presenter->Dispose();
    if (model) model->Dispose();
    presenter.reset();
    model.reset();
}

// The match is exact, capitals included: "search" is a usage error. NameOf gives back the same
// three words, so a tab printed by PrintState can be typed in again.
UiHarness::TabType UiHarness::TabOf(const std::string& name) {
    if (name == "Search") return TabType::Search;
    if (name == "Listing") return TabType::Listing;
    if (name == "History") return TabType::History;
    throw UsageError{"a tab is Search, Listing or History: " + name};
}

const char* UiHarness::NameOf(TabType tab) {
    switch (tab) {
        case TabType::Search:
            return "Search";
        case TabType::Listing:
            return "Listing";
        case TabType::History:
            return "History";
    }
    // Reached for a value outside the three cases, so that the print line still has a word in its
    // place.
    return "?";
}

// Keeps the task alive and returns at once. A failure inside it goes unnoticed until the next call
// of Busy.
void UiHarness::Start(Engine::Task<void> task) { running.push_back(std::move(task)); }

// Tells whether there is still something to wait for, from the cheapest sign to the widest: tasks
// started here, then the loading flags of the three tab models, then the screens. A dialog or
// toast that has finished opening does not count, since a dialog stays until the script answers
// it.
bool UiHarness::Busy() {
    // This has to come before the erase below: a failed task may also count as completed, and
    // would then be dropped together with its error. Result rethrows that error out of Busy.
    for (auto& task : running)
        if (task.IsFaulted()) task.Result();  // the app failed: exit 1
    std::erase_if(running, [](const Engine::Task<void>& task) { return task.IsCompleted(); });
    if (!running.empty()) return true;
    // Work begun by a tap or a tab change does not pass through `running`, so the models' own
    // loading flags are read as well.
    if (model->TopSearchModel().IsLoading().Value() || model->TopHistoryModel().IsLoading().Value() ||
        model->TopListingModel().IsLoading().Value())
        return true;
    // Screens still opening or closing, and the animation layers until they are gone.
    if (Tamsine::LayerHandler* layers = app.Layer())
        for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(*layers))
            if (screen->ShowPlaying() ||
                dynamic_cast<Tamsine::UI::RewardEarnAnimationLayer*>(screen) ||
                dynamic_cast<Tamsine::UI::ItemGetAnimationLayer*>(screen))
                return true;
    return false;
}

// `words` must hold at least the command. True means the command was handled here, false that it
// is none of these; wrong arguments throw UsageError instead. Apart from frames, the commands act
// without playing a frame, so what follows from them shows as later frames run.
bool UiHarness::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    // The count leaves out the command itself: "open Search" is two words and passes with a count
    // of 1.
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1) throw UsageError{Tools::ArgumentCountMessage(command, count)};
    };
    if (command == "open") {
        argumentsAre(1);
        // TabOf runs before the presenter is called, so a wrong tab name throws without opening
        // anything.
        Start(Ignoring(presenter->OpenTopAsync(TabOf(words[1]))));
    } else if (command == "tab") {
        // Two words, or three when the last is exactly "force". "tab Search again" is refused
        // instead of being taken as a plain tab change.
        if (words.size() != 2 && !(words.size() == 3 && words[2] == "force"))
            throw UsageError{"tab takes Search, Listing or History and, optionally, force"};
        const TabType tab = TabOf(words[1]);
        TradeTopView* top = presenter->TopView();
        // The presenter can still hand out a view that has already closed, so null and closed are
        // both tested, as in PrintState.
        if (!top || top->Closed()) throw UsageError{"the top screen is not open (open TAB)"};
        // A third word can only be "force" by now, so the word count alone serves as the flag.
        top->SetTabType(tab, words.size() == 3);
    } else if (command == "press") {
        argumentsAre(1);
        Press(words[1]);
    } else if (command == "dialog") {
        argumentsAre(1);
        AnswerDialog(words[1]);
    } else if (command == "row") {
        argumentsAre(1);
        TapSearchRow(IndexOfUi(words[1], "row"));
    } else if (command == "hrow") {
        argumentsAre(1);
        TapHistoryRow(IndexOfUi(words[1], "hrow"));
    } else if (command == "cardcancel") {
        argumentsAre(1);
        // Trade ids are 64-bit and start at 1 here, so the int helper used for row indices would
        // be too narrow.
        const auto tradeId = Tools::ParseWholeBetween(words[1], 1, INT64_MAX);
        if (!tradeId) throw UsageError{"not a trade id: " + words[1]};
        TapCardCancel(*tradeId);
    } else if (command == "wanted") {
        argumentsAre(1);
        TapWanted(words[1]);
    } else if (command == "target") {
        argumentsAre(1);
        TapTarget(words[1]);
    } else if (command == "pick") {
        argumentsAre(1);
        Pick(words[1]);
    } else if (command == "chooseuser") {
        argumentsAre(1);
        ChooseUser(words[1]);
    } else if (command == "detailfooter") {
        argumentsAre(0);
        PressDetailFooter();
    } else if (command == "frames") {
        argumentsAre(1);
        // Zero is accepted and plays nothing; 36000 is the last accepted count and 36001 is
        // refused before any frame is played.
        const int frames = IndexOfUi(words[1], "frames");
        if (frames > MaxFrames) throw UsageError{"frames takes at most " + std::to_string(MaxFrames)};
        for (int i = 0; i < frames; ++i) frame();
    } else if (command == "print") {
        argumentsAre(0);
        PrintState();
    } else {
        // Not an error: the caller decides what to do with the word. "wait" ends up here too,
        // although Commands lists it, because no branch above takes it.
        return false;
    }
    return true;
}

// Layers of other kinds are skipped, so a dialog or toast lying over a trade screen does not hide
// it from the press commands. Null means that there are no layers or that no trade screen is among
// the open ones.
Tamsine::AbstractSubLayer* UiHarness::TopTradeScreen() {
    Tamsine::LayerHandler* layers = app.Layer();
    if (!layers) return nullptr;
    for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(*layers))
        if (IsTradeScreen(screen)) return screen;
    return nullptr;
}

// The screen is cast to each of the five kinds, and the pointer that is not null decides what a
// word means. A word that does not fit the screen throws through notHere, which names the kind on
// top. A control that fits but is missing reaches Tap as null, together with a name for it.
void UiHarness::Press(const std::string& what) {
    Tamsine::AbstractSubLayer* screen = TopTradeScreen();
    if (!screen) throw UsageError{"no trade screen is open"};
    auto* top = dynamic_cast<TradeTopView*>(screen);
    auto* filter = dynamic_cast<Tamsine::UI::TradeFilterView*>(screen);
    auto* listing = dynamic_cast<Tamsine::UI::TradeListingView*>(screen);
    auto* trading = dynamic_cast<Tamsine::UI::TradeTradingView*>(screen);
    auto* history = dynamic_cast<Tamsine::UI::TradeHistoryView*>(screen);
    const std::string kind = Engine::Enums::ToString(screen->SubKey());
    const auto notHere = [&] { return UsageError{"press " + what + " is no control of the " + kind + " on top"}; };
    if (what == "back") {
        if (filter) {
            // The key is offered to the whole stack from the top, not to the filter screen
            // directly, so a screen lying over it can take the key first.
            BackKeyOfUi(*app.Layer());
            return;
        }
        Tamsine::UI::ExButton* back = nullptr;
        if (top) back = BackButtonOf(nullptr, top->header.Get());
        if (listing) back = BackButtonOf(listing->backButton.Get(), listing->header.Get());
        if (trading) back = BackButtonOf(trading->backButton.Get(), trading->header.Get());
        if (history) back = BackButtonOf(nullptr, history->header.Get());
        Tap(back, "back button");
    } else if (what == "next") {
        // The choice between Next and Confirm follows what is shown. While Next is visible it is
        // tapped; once it is missing or hidden, the same word reaches the screen's Confirm button.
        // The test for neither screen comes before that fallback, which dereferences one of the
        // two.
        Tamsine::UI::ExButton* next = listing ? listing->nextButton.Get() : trading ? trading->nextButton.Get() : nullptr;
        if (!listing && !trading) throw notHere();
        if (!next || !Shown(next->gameObject()))
            next = listing ? listing->confirmButton.Get() : trading->confirmButton.Get();
        Tap(next, "next button");
    } else if (what == "receive") {
        if (!history) throw notHere();
        Tap(history->receiveButton.Get(), "receive button");
    } else if (what == "filter" || what == "switch") {
        if (!top) throw notHere();
        Tamsine::UI::TradeTopSearchView* search = top->SearchView();
        if (!search) throw UsageError{"the top screen has no search tab"};
        if (what == "switch") {
            Tap(search->onlyCanTradeButton.Get(), "only-can-trade switch");
        } else {
            // The pull-down is a wrapper; the tap has to go to the button inside it.
            Tamsine::UI::PullDownButton* pullDown = search->filterButton.Get();
            Tap(pullDown ? pullDown->button.Get() : nullptr, "filter button");
        }
    } else if (what == "startlisting") {
        if (!top) throw notHere();
        Tamsine::UI::TradeTopListingView* tab = top->ListingView();
        Tamsine::UI::ExButton* start = tab ? tab->startListingButton.Get() : nullptr;
        // The tab has two start buttons. The first is used if shown; otherwise the multi button is
        // taken without testing whether it is shown itself.
        if (!start || !Shown(start->gameObject())) start = tab ? tab->startListingMultiButton.Get() : nullptr;
        Tap(start, "start listing button");
    } else if (what == "additem") {
        // The word serves two screens. The filter screen is dealt with first and returns; any
        // screen left that is not the listing screen is refused.
        if (filter) {
            Tap(filter->addItemButton.Get(), "add item button");
            return;
        }
        if (!listing) throw notHere();
        Tamsine::UI::TradeListedItemContent* listed = listing->listedItemContent.Get();
        Tamsine::UI::TradeItemContent* slot = listed ? listed->tradeItemContent.Get() : nullptr;
        Tap(slot ? slot->addItemButton.Get() : nullptr, "item slot");
    } else if (what == "addwish") {
        if (!listing) throw notHere();
        Tamsine::UI::TradeWishItemContent* wanted = listing->wishItemContent.Get();
        Tamsine::UI::ExButton* add = wanted ? wanted->addItemButton.Get() : nullptr;
        // When the single add button is missing or hidden, the large tiles are searched in order
        // and the first visible add button wins. With three tiles, of which the first hides its
        // button, the second tile is tapped. If none is visible, `add` keeps what it had, a hidden
        // button or null.
        if (wanted && (!add || !Shown(add->gameObject())))
            for (Tamsine::UI::TradeItemContent* tile : wanted->LargeItemObjects())
                if (tile && tile->addItemButton && Shown(tile->addItemButton->gameObject())) {
                    add = tile->addItemButton.Get();
                    break;
                }
        Tap(add, "wanted-item slot");
    } else if (what == "adduser") {
        if (!listing) throw notHere();
        Tamsine::UI::TradeTargetSelector* selector = listing->targetSelector.Get();
        Tap(selector ? selector->searchButton.Get() : nullptr, "user search button");
    } else {
        throw UsageError{"press takes back, next, receive, filter, startlisting, switch, additem, addwish or adduser: " +
                         what};
    }
}

// Finds the topmost dialog, passing over layers of other kinds, and answers it by button number or
// with the back key.
void UiHarness::AnswerDialog(const std::string& answer) {
    Tamsine::LayerHandler& layers = *app.Layer();
    Tamsine::UI::DialogLayer* top = nullptr;
    for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(layers))
        if (auto* dialog = dynamic_cast<Tamsine::UI::DialogLayer*>(screen)) {
            top = dialog;
            break;
        }
    if (!top) throw UsageError{"no dialog is open"};
    if (answer == "back") {
        // The test above only makes sure that a dialog is open. The key itself goes down the stack
        // from the top, so a layer over the dialog is asked before it.
        BackKeyOfUi(layers);
        return;
    }
    const int index = IndexOfUi(answer, "dialog");
    // WatchLayer builds the printed labels from the same list, so the numbers follow the printed
    // order: after a line ending in "No,Yes", "dialog 1" taps Yes.
    const auto buttons = Tools::DialogButtons(*top);
    // IndexOfUi has ruled out negative values, so the cast keeps the number. With two buttons, 0
    // and 1 pass and 2 is refused.
    if (static_cast<std::size_t>(index) >= buttons.size()) throw UsageError{"the dialog has no button " + answer};
    Tap(buttons[static_cast<std::size_t>(index)], "dialog button");
}

// A missing top screen, search tab or list each lead to null in `list`, so one test and one
// message cover them all.
void UiHarness::TapSearchRow(int index) {
    TradeTopView* top = presenter->TopView();
    Tamsine::UI::TradeTopSearchView* search = top ? top->SearchView() : nullptr;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = search ? search->listView.Get() : nullptr;
    if (!list) throw UsageError{"the search tab is not open (open Search)"};
    // The list is asked for its active cells, so the row is matched by the index a cell currently
    // carries, not by the cell's place among them. If rows 5 to 12 have cells, "row 3" is refused
    // until the list has been scrolled to it.
    for (auto* cell : list->ActiveCells())
        if (cell && cell->currentIndex == index)
            if (auto* row = dynamic_cast<Tamsine::UI::TradeTopSearchListItem*>(cell)) {
                Tap(row->selectButton.Get(), "search row");
                return;
            }
    throw UsageError{"no search row " + std::to_string(index) + " in view"};
}

void UiHarness::TapHistoryRow(int index) {
    TradeTopView* top = presenter->TopView();
    Tamsine::UI::TradeTopHistoryView* history = top ? top->HistoryView() : nullptr;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = history ? history->listView.Get() : nullptr;
    if (!list) throw UsageError{"the history tab is not open (open History)"};
    // Works as the search rows do; the cast to the history tab's own item type passes over cells
    // of another kind.
    for (auto* cell : list->ActiveCells())
        if (cell && cell->currentIndex == index)
            if (auto* row = dynamic_cast<Tamsine::UI::TradeTopHistoryListItem*>(cell)) {
                Tap(row->selectButton.Get(), "history row");
                return;
            }
    throw UsageError{"no history row " + std::to_string(index) + " in view"};
}

void UiHarness::TapCardCancel(std::int64_t tradeId) {
    TradeTopView* top = presenter->TopView();
    Tamsine::UI::TradeTopListingView* tab = top ? top->ListingView() : nullptr;
    if (!tab) throw UsageError{"the listings tab is not open (open Listing)"};
    // A card may hold no trade at the moment, so Current is tested before its id is read.
    for (auto* card : tab->ShownCards())
        if (card->Current() && card->Current()->tradeId == tradeId) {
            Tap(card->cancelButton.Get(), "cancel button");
            return;
        }
    throw UsageError{"no listing card of trade " + std::to_string(tradeId)};
}

void UiHarness::TapWanted(const std::string& itemId) {
    // Casting a null screen gives null again, so having no trade screen and having another one on
    // top end in the same error.
    auto* trading = dynamic_cast<Tamsine::UI::TradeTradingView*>(TopTradeScreen());
    if (!trading) throw UsageError{"the trading screen is not on top (row INDEX)"};
    Tamsine::UI::TradeWishItemContent* wanted = trading->wishItemContent.Get();
    if (wanted)
        for (Tamsine::Item* tile : wanted->GetComponentsInChildren<Tamsine::Item>())
            if (tile->ItemId() == itemId && Shown(tile->gameObject())) {
                Tap(tile->btnMain.Get(), "wanted item tile");
                return;
            }
    throw UsageError{"no wanted item tile " + itemId + " on the trading screen"};
}

void UiHarness::TapTarget(const std::string& type) {
    auto* listing = dynamic_cast<Tamsine::UI::TradeListingView*>(TopTradeScreen());
    if (!listing) throw UsageError{"the listing screen is not on top (press startlisting)"};
    pb::TradeOpenType::Enum wanted{};
    // The word must be an enumerator's name as the protobuf enum spells it. NONE parses as well
    // but is no audience to choose, so it is refused by hand.
    if (!pb::TradeOpenType::Enum_Parse(type, &wanted) || wanted == pb::TradeOpenType::NONE)
        throw UsageError{"target takes PUBLIC, FRIEND, FOLLOWER or PRIVATE: " + type};
    Tamsine::UI::ExButton* button = nullptr;
    // There is no break, so if two entries had the same type the later one would be tapped.
    // Without a matching entry the button stays null.
    if (Tamsine::UI::TradeTargetSelector* selector = listing->targetSelector.Get())
        for (const auto& entry : selector->targetList)
            if (entry.targetType == wanted && entry.item) button = entry.item->button.Get();
    Tap(button, "audience button");
}

void UiHarness::Pick(const std::string& itemId) {
    if (!lastInventory) throw UsageError{"no OpenInventory request to answer"};
    // Answered once, as the chooser closes with its choice.
    const TradePresenter::OpenInventoryData request = std::move(*lastInventory);
    lastInventory.reset();
    // The id is passed on as typed and is not compared with the request's excludeIds. A request
    // without a callback is used up with no further effect.
    if (request.onSelect) request.onSelect(itemId);
}

void UiHarness::ChooseUser(const std::string& mid) {
    if (!lastUserList) throw UsageError{"no OpenUserList request to answer"};
    // Taken out before the call for the same reason as in Pick. A moved-from callback need not be
    // empty, so the slot is set to null explicitly; otherwise the test above could pass a second
    // time.
    const TradePresenter::OnSelectUser onSelect = std::move(lastUserList);
    lastUserList = nullptr;
    // As the user search's choice: the server judges whether that user exists.
    pb::UserProfileSummary summary;
    summary.set_mid(mid);
    Tamsine::User::UserModel& user = *app.UserModel();
    onSelect(Tamsine::Trade::MakeTradeUserCard(&summary, user.AccountEntity.Mid(), &user.FollowEntity,
                                                &user.UserFanEntity));
}

void UiHarness::PressDetailFooter() {
    // All three are needed: a stored request, a callback to run and a label, without which the
    // detail has no footer button.
    if (!lastItemDetail || !lastItemDetail->onSelect || lastItemDetail->footerButtonLabel.empty())
        throw UsageError{"the last item detail has no footer button"};
    // A disabled button takes no tap; the detail stays.
    if (!lastItemDetail->interactable) return;
    // The callback is given the id from this local copy, since the stored request is already gone
    // by then and may even have been replaced by a new one.
    const TradePresenter::OpenItemDetailData request = std::move(*lastItemDetail);
    lastItemDetail.reset();
    request.onSelect(request.itemId);
}

void UiHarness::PrintState() {
    TradeTopView* top = presenter->TopView();
    if (!top || top->Closed()) {
        // The closed line has the same fields as the open one, so a script can read both in one
        // way.
        print("top closed tab=- historycount=0 listingbadge=false startlisting=disabled");
    } else {
        // These values stand when the tab bar or the tab is missing, or when its counter is
        // hidden. The count stays text because it is copied from the label: a visible counter
        // reading 3 prints historycount=3.
        std::string count = "0";
        bool badge = false;
        if (Tamsine::UI::TradeTopTabSelector* bar = top->tabSelector.Get())
            for (const auto& item : bar->TabItems()) {
                auto* tab = dynamic_cast<Tamsine::UI::TradeTopTabItem*>(item.Get());
                // Tabs are recognised by their label, not by their position. An item of another
                // type gets an empty label, which is meant to match neither name below, and so its
                // null pointer is not followed.
                const std::string label = tab && tab->labelText ? tab->labelText->text() : std::string();
                if (label == TradeTopView::TabLabel(TabType::History) && Shown(tab->countTextRoot.Get()) &&
                    tab->countText)
                    count = tab->countText->text();
                if (label == TradeTopView::TabLabel(TabType::Listing)) badge = Shown(tab->badgeRoot.Get());
            }
        // The listings tab's start button as it reads, also while another tab is in front.
        bool start = false;
        if (Tamsine::UI::TradeTopListingView* tab = top->ListingView())
            for (Tamsine::UI::ExButton* button : {tab->startListingButton.Get(), tab->startListingMultiButton.Get()})
                if (button && ShownUnder(button->gameObject(), tab->transform()) && button->IsInteractable()) start = true;
        print(std::string("top open tab=") + NameOf(top->CurrentTabType().Value()) + " historycount=" + count +
              " listingbadge=" + TextOfBool(badge) + " startlisting=" + (start ? "enabled" : "disabled"));
    }
    // The step screens are looked up apart from the top screen, so their lines print even when the
    // top line says closed.
    if (Tamsine::UI::TradeListingView* listing = presenter->ListingView(); listing && !listing->Closed())
        print(ListingLine(model->ListingModel(), listing));
    if (Tamsine::UI::TradeTradingView* trading = presenter->TradingView(); trading && !trading->Closed())
        print(TradingLine(model->TradingModel(), trading));
}

// Meant to run after each frame, since all lines about screens come from comparing one call with
// the one before: a layer that opens and closes between two calls is never reported. WatchScreens
// goes first so that a layer's "open" line precedes its "itemget" line.
void UiHarness::AfterFrame() {
    WatchScreens();
    // An item-get layer names its item once it plays.
    if (Tamsine::LayerHandler* layers = app.Layer())
        for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(*layers))
            if (auto* itemGet = dynamic_cast<Tamsine::UI::ItemGetAnimationLayer*>(screen)) {
                const int id = itemGet->GetInstanceID();
                const Tamsine::UI::GachaOneResultAnimation* shown = itemGet->gachaOneResultAnimation.Get();
                // A layer whose item is not there yet is passed over and looked at again on the
                // next call. The mark set below is kept by instance id, so each layer prints its
                // item once while it is open.
                if (itemGetPrinted[id] || !shown || !shown->ItemData()) continue;
                itemGetPrinted[id] = true;
                const auto& master = shown->ItemData()->Master;
                print("itemget " + (master ? master->ItemId() : std::string("?")));
            }
}

// Compares the open screens with those of the last call. With 1 and 2 open before and 1 and 3 now,
// it prints the close of 2, then the open of 3, and leaves 1 alone. Without a layer handler it
// returns early and keeps the old list, so no closes are printed.
void UiHarness::WatchScreens() {
    Tamsine::LayerHandler* layers = app.Layer();
    if (!layers) return;
    std::map<int, std::string> now;
    const auto screens = Tools::OpenScreensTopFirst(*layers);
    // Keyed by instance id, not by kind, so that two open dialogs remain two entries.
    for (Tamsine::AbstractSubLayer* screen : screens) now[screen->GetInstanceID()] = Engine::Enums::ToString(screen->SubKey());
    // The kind is taken from the stored text because the closed screen itself may no longer exist.
    for (const auto& [id, kind] : shownScreens)
        if (!now.contains(id)) {
            print("close " + kind);
            // Forgets the mark with the layer, so the map does not keep growing and a later layer
            // with the same id would print its item again.
            itemGetPrinted.erase(id);
        }
    // Bottom first, so that a screen and what opens over it print in that order.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        Tamsine::AbstractSubLayer* screen = *it;
        if (shownScreens.contains(screen->GetInstanceID())) continue;
        print("open " + now[screen->GetInstanceID()]);
        // Called once for a screen, on the call that first sees it, so its contents are printed as
        // they are at that moment.
        WatchLayer(*screen);
    }
    // Replaced last, because both loops above still compare against the earlier list.
    shownScreens = std::move(now);
}

// Prints what a newly opened layer holds. Kinds other than these three add nothing to their "open"
// line; the item-get layer is left to AfterFrame, as its item may come later.
void UiHarness::WatchLayer(Tamsine::AbstractSubLayer& screen) {
    if (auto* dialog = dynamic_cast<Tamsine::UI::DialogLayer*>(&screen)) {
        std::vector<std::string> labels;
        for (Tamsine::UI::ExButton* button : Tools::DialogButtons(*dialog)) labels.push_back(OneLine(Tools::LabelOf(*button)));
        // A title that exists but is hidden counts as none: such a dialog prints "dialog - | BODY
        // | BUTTON,...".
        const bool titled = dialog->title && Shown(dialog->title->gameObject());
        print("dialog " + (titled ? TextOrDash(dialog->title->text()) : std::string("-")) + " | " +
              OneLine(dialog->message ? dialog->message->text() : std::string()) + " | " + Tools::JoinedWithCommas(labels));
    } else if (auto* toast = dynamic_cast<Tamsine::UI::TopToastLayer*>(&screen)) {
        print("toast " + OneLine(toast->messageText ? toast->messageText->text() : std::string()));
    } else if (auto* reward = dynamic_cast<Tamsine::UI::RewardEarnAnimationLayer*>(&screen)) {
        // Its rows are made as it starts playing: at once, or a frame later.
        if (!reward->RewardEarnItems().empty()) {
            print("reward rows " + std::to_string(reward->RewardEarnItems().size()));
        } else {
            // The rows are not there yet, so the count is printed when the layer announces them.
            // The callback captures this harness, and the subscription stays in layerStreams until
            // the destructor disposes it.
            layerStreams.Add(reward->RowsCreatedObservable().Subscribe(
                [this](int rows) { print("reward rows " + std::to_string(rows)); }));
        }
    }
}

}  // namespace TradeProbe
