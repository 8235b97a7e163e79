/*
 * Drives the item shop screens from the words of a script and prints what they do as lines of
 * text. Run resolves most commands to a widget on an open screen and clicks it through the
 * widget's own pointer handler; a few call the presenter or the model directly. Output takes two
 * ways: subscriptions made in Shop print stream values as they are emitted, while AfterFrame
 * compares the open screens and worn items with what it saw a frame earlier. Shop builds the
 * presenter on demand, Current only looks it up, and DropPresenter removes it together with its
 * subscriptions. Loads and openings are started without being awaited, so the next command may
 * find their screen not open yet.
 */
#include "tools/shopprobe/UiHarness.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ListData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/master/MasterHandler.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopItemListItem.h"  // before the list content, whose template names it
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/shop/ShopListItem.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/tutorial/TutorialToastObject.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/ui/NativeText.h"
#include "tools/ProbeScreens.h"

namespace ShopProbe {

namespace {

using Tamsine::ItemShop::Presenter;

// Upper bound of one frames command. At 1/60 s a frame, 36000 frames are 600 s of game time.
constexpr int MaxFrames = 36000;

// Accepts a word only if all of it is one non-negative int. "12" gives 12; "12a" is refused
// because parsing stops before the end, "-1" by the sign check, and a number too large for int by
// the error code. The upper bound of the list in question is left to the caller.
int IndexOfUi(const std::string& text, const char* command) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        throw UiUsageError(std::string(command) + " takes an index from 0: " + text);
    return value;
}

// Presses a button through its pointer handler with a left click, not by calling the action behind
// it. A null button or one hidden by an inactive parent is a usage error, so callers may pass
// Get() of an unset reference. The word in what completes the message, as in "no row button to
// press".
void ClickOfUi(Engine::Button* button, const char* what) {
    if (!button || !button->gameObject()->activeInHierarchy())
        throw UiUsageError(std::string("no ") + what + " to press");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

}  // namespace

// The help also documents the printed lines, so a change to a print format or a command below
// needs the matching line changed here.
const char* UiHarness::Commands() {
    return "With --ui, the home harness around the item shop presenter:\n"
           "  home shop                     the shop tab: loads the list, opens it unless it is open\n"
           "  clear | dispose               Clear or Dispose of the scene's presenter\n"
           "  select INDEX                  taps the shop list's row\n"
           "  closedshops                   taps the closed-shops button\n"
           "  closedrow INDEX               asks the archive's row source for the row -> closedrow INDEX ID|none\n"
           "  sort ASC|DESC                 taps the archive's sort toggle\n"
           "  detail ID                     opens the shop's detail as an in-app link does\n"
           "  thumb I                       chooses the detail's model post I\n"
           "  press back|spin|rental|allrented|like|comment|mainpic|item ID\n"
           "  dialog N|back                 answers the top dialog with its button N, or the back key\n"
           "  itemconfirm ok|cancel         answers the open item confirmation\n"
           "  confirm sale SALE_ID|ticket|legal\n"
           "                                the draw confirmation's draw button of the sale, its ticket button\n"
           "                                or its legal link (a blocked confirmation takes no tap)\n"
           "  ticket TYPE                   the ticket-use confirmation's item of that ticket type\n"
           "  result retry|close|return|tap SLOT\n"
           "                                the result screen's footer buttons, or the item tile of a slot from 0\n"
           "  pick ID                       taps the item of the open item picker (choice ticket or spin bonus)\n"
           "  menu avatar                   the rental menu's outfit button\n"
           "  avatar ID|none|curtain        the avatar chooser's row of the avatar, its back button or its curtain\n"
           "  draft SHOP AVATAR,...|-       stores a rental working draft for the shop with those avatars\n"
           "  drafts                        -> draft SHOP AVATAR,...|- per stored rental draft\n"
           "  frames N                      N frames of 1/60 s\n"
           "  state                         -> screens KIND,... (top first), list open|closed\n"
           "Lines as they happen: open KIND, close KIND, dialog BODY | BUTTON,..., toast TEXT, hint TEXT,\n"
           "track EVENT [VALUE], thumb ID, equipped ID,..., count N, stream NAME VALUE (openShopDetailView,\n"
           "openItemDetail, openComment, openTicketDetail), entry NAME ARGS.\n"
           "Draw lines: block on|off (the draw confirmation's input block), web URL (the web pop-up opens),\n"
           "and per result in game seconds since the frame it was first shown: t=T result variant\n"
           "normal|twin single|multi, t=T result back block|none, then t=T result single STATE |\n"
           "view SLOT STATE | open SLOT STATE | header | footer | back none|block | end.\n"
           "Scene lines: scene TYPE KEY=JSON,... (- without arguments) per scene switch; rentalShopParam is\n"
           "{postType, startEditMode, avatarId, rentalShopId, rentalShopItem [[ID, rented]...], rentalEndTime\n"
           "(local yyyy-MM-ddTHH:mm:ss)}.\n";
}

// Keeps references to the app and the shop model, so both must outlive the harness. The parameters
// print and frame are moved into members of the same names; in the body the bare names mean the
// emptied parameters, which is why the lambdas write this->print.
UiHarness::UiHarness(Tamsine::ApplicationOperator& app, Tamsine::ItemShop::Model& shop, Print print, Frame frame)
    : app(app), shop(shop), print(std::move(print)), frame(std::move(frame)) {
    // The stand-in renderer names each picture asked for and draws none.
    thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
        "shopprobe", false, 1,
        [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
            -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
            // A copy, because the name may be shortened below while the queue entry is const.
            std::string asked = entry.id;
            // The factory adds the picture's own id: the line shows the id the presenter gave.
            if (Presenter* current = Current())
                if (Tamsine::UI::GachaDetailView* view = current->DetailView(); view && view->Detail()) {
                    const auto& detail = *view->Detail();
                    // Looks for the model picture whose id, followed by an underscore, starts the
                    // asked name. With ids "s_1" and "s_10", a request for "s_10_x" does not match
                    // "s_1_" and prints as "s_10". Names that match no model of the open detail
                    // are printed unchanged.
                    for (std::size_t i = 0; i < detail.modelList.size(); ++i) {
                        const std::string id = Presenter::ThumbnailId(detail.shopName, detail.shopId, i);
                        if (asked.starts_with(id + "_")) asked = id;
                    }
                }
            this->print("thumb " + asked);
            co_return nullptr;
        });
    // The observer is set on the class, not on an object, and captures this, so the destructor has
    // to take it out again. An event without a value prints no trailing space.
    Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent event, std::string_view value) {
        this->print("track " + Engine::Enums::ToString(event) + (value.empty() ? "" : " " + std::string(value)));
    });
}

// The order matters. The observer and the subscriptions capture this and go first; the presenters
// hold a raw pointer to the thumbnail factory, so they are destroyed before it is disposed.
UiHarness::~UiHarness() {
    Tamsine::UserEventTracker::SetEventObserver({});
    streams.Dispose();
    presenters.clear();
    if (thumbs) thumbs->Dispose();
}

// Never builds anything: the result is null before the first Shop call and again after a dispose.
// Callers that must not create a presenter as a side effect use this instead of Shop.
Presenter* UiHarness::Current() {
    const auto found = presenters.find(sceneId.ToString());
    return found == presenters.end() ? nullptr : found->second.get();
}

// Returns the scene's presenter, building and subscribing to it on first use. The early return
// also keeps the subscriptions to one set; a second set would print each stream line twice.
Presenter& UiHarness::Shop() {
    if (Presenter* current = Current()) return *current;
    Tamsine::User::UserModel& user = *app.UserModel();
    // The database accessor may be null; the presenter then gets a null event counter instead of a
    // member of a null object.
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    auto built = std::make_unique<Presenter>(sceneId, app.Layer(), RentalScenes(), &user.WalletEntity,
                                             &user.TicketEntity, shop, &user.WishEntity, thumbs.get(),
                                             &app.Master()->WebUrl(), db ? &db->TrackEventCountAccessor() : nullptr,
                                             app.ItemDetail(), RentalDrafts(), RentalCampaigns(),
                                             RentalAvatarChooser(), nullptr);
    // The reference stays valid after the move into the map, since only the owning pointer moves
    // and the object stays where it is on the heap. The first subscription below captures it, so
    // it must not outlive the map entry.
    Presenter& presenter = *built;
    presenters[sceneId.ToString()] = std::move(built);
    // The screen is set up after it is announced: the presenter names the shop.
    streams.Add(presenter.OpenShopDetailViewObservable().Subscribe([this, &presenter](Tamsine::UI::GachaDetailView* view) {
        print("stream openShopDetailView " + (view ? presenter.OpenedDetailShopId() : std::string("none")));
    }));
    streams.Add(presenter.OpenItemDetailObservable().Subscribe(
        [this](const std::string& itemId) { print("stream openItemDetail " + itemId); }));
    streams.Add(presenter.OpenCommentObservable().Subscribe([this](const Presenter::CommentRequest& post) {
        // The second half of the request may be null; the line then ends in 0, the same as for a
        // real count of 0.
        print("stream openComment " + post.first + " " + std::to_string(post.second ? post.second->Value() : 0));
    }));
    streams.Add(presenter.OpenTicketDetailObservable().Subscribe(
        [this](Engine::Rx::Unit) { print("stream openTicketDetail unit"); }));
    streams.Add(presenter.CountUpdateObservable().Subscribe(
        [this](std::int32_t count) { print("count " + std::to_string(count)); }));
    streams.Add(presenter.EntryObservable().Subscribe([this](const std::pair<std::string, std::string>& entry) {
        print("entry " + entry.first + " " + entry.second);
    }));
    return presenter;
}

// Gives the open list or throws, and never opens one itself. The presenter can still return a view
// that has closed, so a null check alone is not enough.
Tamsine::UI::ShopListView& UiHarness::List() {
    Presenter* current = Current();
    Tamsine::UI::ShopListView* list = current ? current->ListView() : nullptr;
    if (!list || list->Closed()) throw UiUsageError("no shop list is open (home shop opens it)");
    return *list;
}

// Follows the same rule as List: a missing presenter, a missing view and a closed view all end in
// the same usage error.
Tamsine::UI::ClosedShopView& UiHarness::Archive() {
    Presenter* current = Current();
    Tamsine::UI::ClosedShopView* archive = current ? current->ClosedShopListView() : nullptr;
    if (!archive || archive->Closed()) throw UiUsageError("no closed-shop archive is open (closedshops opens it)");
    return *archive;
}

// Used by the commands that act on the detail, so they fail with a message rather than touch a
// closed view.
Tamsine::UI::GachaDetailView& UiHarness::Detail() {
    Presenter* current = Current();
    Tamsine::UI::GachaDetailView* view = current ? current->DetailView() : nullptr;
    if (!view || view->Closed()) throw UiUsageError("no shop detail is open");
    return *view;
}

// With the list already open this returns before the load, so a repeated home shop neither reloads
// nor reopens. Otherwise the load is started ahead of the opening, and neither is waited for.
void UiHarness::OpenShopTab() {
    Presenter& presenter = Shop();
    if (presenter.IsOpenedList()) return;
    shop.LoadListAsync().Forget();
    presenter.OpenListAsync().Forget();
}

// Subscriptions go before the presenter because one of them holds a reference to it. Clear is used
// rather than Dispose so that the same container can take the subscriptions of the next presenter,
// which Shop builds under the unchanged scene id.
void UiHarness::DropPresenter() {
    streams.Clear();
    presenters.erase(sceneId.ToString());
}

// Expects at least one word. The trial, draw, rental and inventory groups are asked first, so a
// name one of them claims never reaches the chain below. An unknown command returns false, while a
// known one with bad arguments throws UiUsageError.
bool UiHarness::Run(const std::vector<std::string>& words, const std::string& line) {
    const std::string& command = words[0];
    if (RunTrialCommand(words, line)) return true;
    if (RunDrawCommand(words)) return true;
    if (RunRentalCommand(words)) return true;
    if (RunInventoryCommand(words)) return true;
    // The count leaves out the command itself: "select 3" is two words and passes argumentsAre(1).
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw UiUsageError(command + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    };
    if (command == "home") {
        argumentsAre(1);
        if (words[1] != "shop") throw UiUsageError("home takes shop: " + words[1]);
        OpenShopTab();
    } else if (command == "clear") {
        argumentsAre(0);
        // Without a presenter this does nothing and still counts as run; Current is used so that
        // clearing does not build one.
        if (Presenter* current = Current()) current->Clear();
    } else if (command == "dispose") {
        argumentsAre(0);
        if (Presenter* current = Current()) {
            // Dispose runs while the subscriptions are still in place, so what the presenter emits
            // as it shuts down can still be printed. Only then are they dropped.
            current->Dispose();
            DropPresenter();
        }
    } else if (command == "select") {
        argumentsAre(1);
        // The index counts shops in the model's list, not cells on the screen, so the result does
        // not depend on the order of the child objects.
        const int index = IndexOfUi(words[1], "select");
        Tamsine::UI::ShopListView& list = List();
        Tamsine::UI::ShopListItem* row = nullptr;
        // Finds the cell that currently shows the wanted shop by comparing ids. The template cell
        // is left out because it can sit among the children. With three shops, "select 2" looks
        // for the id of shops[2], and "select 3" matches no cell and ends in the error below, as
        // does a shop that has no cell.
        for (Tamsine::UI::ShopListItem* cell : list.GetComponentsInChildren<Tamsine::UI::ShopListItem>())
            if (cell != list.listItemPrefab.Get()) {
                const auto shops = shop.ShopList().Value();
                if (static_cast<std::size_t>(index) < shops.size() && cell->CurrentShopId() == shops[static_cast<std::size_t>(index)]->shopId)
                    row = cell;
            }
        if (!row) throw UiUsageError("no shown shop list row " + words[1]);
        ClickOfUi(row->button.Get(), "row button");
    } else if (command == "closedshops") {
        argumentsAre(0);
        ClickOfUi(List().closedShopButton.Get(), "closed-shops button");
    } else if (command == "closedrow") {
        argumentsAre(1);
        const int index = IndexOfUi(words[1], "closedrow");
        // Called for its check alone: it throws unless the archive is open. After it, Shop is sure
        // to find the existing presenter and does not build a new one.
        Archive();
        const auto row = Shop().ClosedShopRowAt(index);
        print("closedrow " + words[1] + " " + (row ? row->shopId : std::string("none")));
    } else if (command == "sort") {
        argumentsAre(1);
        if (words[1] != "ASC" && words[1] != "DESC") throw UiUsageError("sort takes ASC or DESC: " + words[1]);
        // The comparison above is case-sensitive, so here anything but ASC can only be DESC.
        const auto wanted = words[1] == "ASC" ? pb::GetClosedShopListRequest::ASC : pb::GetClosedShopListRequest::DESC;
        Tamsine::UI::ClosedShopView& archive = Archive();
        Tamsine::UI::ClosedShopSortToggle* found = nullptr;
        if (archive.sortTab)
            for (const auto& toggle : archive.sortTab->toggles)
                if (toggle && toggle->SelectType() == wanted) found = toggle.Get();
        if (!found) throw UiUsageError("the archive has no " + words[1] + " toggle");
        ClickOfUi(found->button.Get(), "sort toggle");
    } else if (command == "detail") {
        argumentsAre(1);
        // Goes through Shop rather than Current, so a detail can be opened without home shop
        // having run first.
        Shop().OpenDetailAsync(words[1]).Forget();
    } else if (command == "thumb") {
        argumentsAre(1);
        Detail().SelectThumb(IndexOfUi(words[1], "thumb"));
    } else if (command == "press") {
        Press(words);
    } else if (command == "dialog") {
        argumentsAre(1);
        AnswerDialog(words[1]);
    } else if (command == "itemconfirm") {
        argumentsAre(1);
        AnswerItemConfirm(words[1]);
    } else if (command == "frames") {
        argumentsAre(1);
        // Zero is valid and runs no frame; 36000 is the last accepted value and 36001 is refused.
        const int frames = IndexOfUi(words[1], "frames");
        if (frames > MaxFrames) throw UiUsageError("frames takes at most " + std::to_string(MaxFrames));
        for (int i = 0; i < frames; ++i) frame();
    } else if (command == "state") {
        argumentsAre(0);
        PrintState();
    } else {
        return false;
    }
    return true;
}

void UiHarness::Press(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : std::string();
    if (!(words.size() == 2 || (words.size() == 3 && what == "item")))
        throw UiUsageError("press takes back, spin, rental, allrented, like, comment, mainpic or item ID");
    // Fetched before the name is looked at, so with no detail open even an unknown name gives the
    // "no shop detail is open" error.
    Tamsine::UI::GachaDetailView& view = Detail();
    if (what == "back") {
        ClickOfUi(view.backButton.Get(), "back button");
    } else if (what == "spin") {
        ClickOfUi(view.spinButton.Get(), "spin button");
    } else if (what == "rental") {
        ClickOfUi(view.rentalButton.Get(), "rental button");
    } else if (what == "allrented") {
        ClickOfUi(view.allRentedButton.Get(), "all-rented button");
    } else if (what == "like" || what == "comment") {
        // Both like and comment hang on the side menu, which may be unset and is checked before
        // either button is read.
        Tamsine::UI::PostSideMenuItem* side = view.sideMenuItem.Get();
        if (!side) throw UiUsageError("the detail has no side menu");
        ClickOfUi(what == "like" ? side->likeButton.Get() : side->commentButton.Get(), "side-menu button");
    } else if (what == "mainpic") {
        ClickOfUi(view.bgButton.Get(), "main picture");
    } else if (what == "item") {
        // The tile is found by item id among the children of the list content, which may be unset.
        // If several tiles carry the id, the last one found is pressed.
        Tamsine::Item* tile = nullptr;
        if (view.itemListContent)
            for (Tamsine::Item* item : view.itemListContent->GetComponentsInChildren<Tamsine::Item>())
                if (item->ItemId() == words[2]) tile = item;
        if (!tile) throw UiUsageError("no shown item tile " + words[2]);
        ClickOfUi(tile->btnMain.Get(), "item tile");
    } else {
        throw UiUsageError("press takes back, spin, rental, allrented, like, comment, mainpic or item ID: " + what);
    }
}

// Answers the uppermost dialog, even when another kind of screen, such as a toast, lies over it.
void UiHarness::AnswerDialog(const std::string& answer) {
    Tamsine::LayerHandler& layers = *app.Layer();
    Tamsine::UI::DialogLayer* top = nullptr;
    // Screens come top first, so the first dialog met is the uppermost and the search can stop
    // there.
    for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(layers))
        if (auto* dialog = dynamic_cast<Tamsine::UI::DialogLayer*>(screen)) {
            top = dialog;
            break;
        }
    if (!top) throw UiUsageError("no dialog is open");
    if (answer == "back") {
        // The back key goes to the layer handler as a whole, not to the dialog found; the search
        // above only makes sure that one is open.
        layers.OnBack();
        return;
    }
    const int index = IndexOfUi(answer, "dialog");
    const auto buttons = Tools::DialogButtons(*top);
    // Buttons count from 0: with two of them 0 and 1 are valid and 2 is refused. The cast is sound
    // because IndexOfUi has already ruled out negative values.
    if (static_cast<std::size_t>(index) >= buttons.size()) throw UiUsageError("the dialog has no button " + answer);
    ClickOfUi(buttons[static_cast<std::size_t>(index)], "dialog button");
}

// Cancel closes the view directly, while ok has to find a button to press. The service and its
// layer may both be null, which counts as no confirmation being open.
void UiHarness::AnswerItemConfirm(const std::string& answer) {
    if (answer != "ok" && answer != "cancel") throw UiUsageError("itemconfirm takes ok or cancel: " + answer);
    Tamsine::ItemDetail::ItemDetailService* service = app.ItemDetail();
    Tamsine::UI::ItemDetailView* view = service ? service->Layer() : nullptr;
    if (!view || view->Closed()) throw UiUsageError("no item confirmation is open");
    if (answer == "cancel") {
        view->Close(false);
        return;
    }
    // The footer's button: the one labelled as the confirmation's.
    for (Tamsine::UI::ExButton* button : view->GetComponentsInChildren<Tamsine::UI::ExButton>())
        if (Tools::LabelOf(*button) == Presenter::ItemConfirmButtonText) {
            ClickOfUi(button, "confirmation button");
            return;
        }
    // Reached when the open item detail shows no button with that label, for instance a plain
    // detail that asks for no confirmation.
    throw UiUsageError("the item detail has no confirmation button");
}

// Reads the screens afresh instead of using shownScreens, so the answer also covers changes made
// since the last frame was watched. Without a presenter the list counts as closed.
void UiHarness::PrintState() {
    std::vector<std::string> kinds;
    for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(*app.Layer()))
        kinds.push_back(Engine::Enums::ToString(screen->SubKey()));
    print("screens " + Tools::JoinedWithCommas(kinds));
    Presenter* current = Current();
    print(std::string("list ") + (current && current->IsOpenedList() ? "open" : "closed"));
}

// Screens are watched first, so within one frame the open and close lines come ahead of the worn
// marks and the draw lines.
void UiHarness::AfterFrame() {
    WatchScreens();
    WatchMarks();
    WatchDraws();
}

// Compares the open screens with those of the last call by object id. If A and B were open and now
// B and C are, it prints "close A" and then "open C"; B prints nothing.
void UiHarness::WatchScreens() {
    Tamsine::LayerHandler* layers = app.Layer();
    if (!layers) return;
    // Keyed by object id and not by kind, so a screen replaced by another object of the same kind
    // prints both a close and an open. The kind name is stored because a closed screen's object
    // can no longer be asked for it.
    std::map<int, std::string> now;
    const auto screens = Tools::OpenScreensTopFirst(*layers);
    for (Tamsine::AbstractSubLayer* screen : screens) now[screen->GetInstanceID()] = Engine::Enums::ToString(screen->SubKey());
    for (const auto& [id, kind] : shownScreens)
        if (!now.contains(id)) print("close " + kind);
    // Bottom first, so that a screen and what opens over it print in that order.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        Tamsine::AbstractSubLayer* screen = *it;
        const int id = screen->GetInstanceID();
        if (shownScreens.contains(id)) continue;
        print("open " + now[id]);
        if (auto* dialog = dynamic_cast<Tamsine::UI::DialogLayer*>(screen)) {
            std::vector<std::string> labels;
            for (Tamsine::UI::ExButton* button : Tools::DialogButtons(*dialog)) labels.push_back(Tools::LabelOf(*button));
            // The dialog's text and labels are read once, when it is first seen; later changes to
            // them print nothing. A missing message gives an empty body before the bar.
            print("dialog " + Tools::OneLine(dialog->message ? dialog->message->text() : std::string()) + " | " +
                  Tools::JoinedWithCommas(labels));
        } else if (auto* toast = dynamic_cast<Tamsine::UI::TopToastLayer*>(screen)) {
            print("toast " + Tools::OneLine(toast->messageText ? toast->messageText->text() : std::string()));
        }
    }
    // A hint's text is set once its overlay has opened.
    std::vector<std::string> hints;
    // Goes over all open screens on each call, not just the new ones, because a hint may get its
    // text some frames after its open line.
    for (Tamsine::AbstractSubLayer* screen : screens)
        if (screen->SubKey() == Tamsine::SubLayerType::TutorialOverlayPopup) {
            // A toast, or a message pop such as the inventory's filter hint.
            std::string text;
            if (auto* toast = screen->GetComponentInChildren<Tamsine::UI::Tutorial::TutorialToastObject>();
                toast && toast->Text())
                text = toast->Text()->text();
            // Tried only when no toast text was found. Among several pops the last one with text
            // wins.
            if (text.empty())
                for (auto* pop : screen->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>())
                    if (pop->Text() && !pop->Text()->text().empty()) text = pop->Text()->text();
            // The overlay is not recorded yet, so an empty hint is looked at again on the next
            // frame.
            if (text.empty()) continue;
            const std::string key = std::to_string(screen->GetInstanceID());
            // One line per overlay object: once its id is recorded, a later change of its text is
            // not printed.
            if (std::find(printedHints.begin(), printedHints.end(), key) == printedHints.end()) {
                printedHints.push_back(key);
                print("hint " + Tools::OneLine(text));
            }
        }
    // Replaced last, since the comparisons above still need the screens of the previous call.
    shownScreens = std::move(now);
}

void UiHarness::WatchMarks() {
    Presenter* current = Current();
    Tamsine::UI::GachaDetailView* view = current ? current->DetailView() : nullptr;
    if (!view || !view->Detail()) {
        // Forgets the marks when no detail is shown, so opening the same shop again prints its
        // line anew.
        lastMarks.clear();
        return;
    }
    std::vector<std::string> worn;
    const auto& detail = *view->Detail();
    // Collects worn items from the avatar rows and then the room rows, so the ids follow the order
    // of the detail's data. Looping over pointers avoids copying the two lists.
    for (const auto* rows : {&detail.avatarDataList, &detail.roomDataList})
        for (const auto& row : *rows)
            for (const auto& group : row.itemGroupData)
                for (const auto& item : group.UserItemData()) {
                    // An equipped item without a record or without master data is printed as "?",
                    // which keeps it visible in the line.
                    const auto record = item->UserItemData().Value();
                    if (item->isEquipped.Value()) worn.push_back(record && record->Master ? record->Master->ItemId() : "?");
                }
    // The shop id is part of the compared text but not of the printed one. Moving to another shop
    // with the same worn items therefore prints again, and a shop "s1" with nothing worn gives
    // "s1:", which differs from the cleared state and so prints once as well.
    const std::string marks = detail.shopId + ":" + Tools::JoinedWithCommas(worn);
    if (marks == lastMarks) return;
    lastMarks = marks;
    print("equipped " + Tools::JoinedWithCommas(worn));
}

}  // namespace ShopProbe
