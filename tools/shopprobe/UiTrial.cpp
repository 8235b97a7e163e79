// shopprobe --ui: the first-use trial and the second-avatar introduction in the home harness. The
// trial's model and presenter run over the app's layer facade and item detail service as the home
// load builds them; the introduction starts through the home load's own start function. Both render
// through a thumbnail factory whose stand-in renderer names each picture asked for and the items it
// would draw (and hands back a plain picture), and leave through the harness's printing scene
// handler.

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <any>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/Model.h"
#include "app/initialtrial/Presenter.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/ListData.h"
#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/secondtrial/SecondTrialStart.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"  // before the detail screen, whose tile template names it
#include "app/ui/initialtrial/InitialShopDetailView.h"
#include "app/ui/initialtrial/InitialShopListItem.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "app/ui/secondtrial/SecondTrialView.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "localserver/PostStore.h"
#include "localserver/Server.h"
#include "proto/avatar.pb.h"
#include "tools/OpenScreens.h"
#include "tools/ProbeScreens.h"
#include "tools/shopprobe/UiHarness.h"

namespace ShopProbe {

namespace {

using Tamsine::UI::InitialTrial::InitialShopDetailView;
using Tamsine::UI::InitialTrial::InitialShopListItem;
using Tamsine::UI::InitialTrial::InitialShopView;

// The most frames a second start may take before the probe gives up on it.
constexpr int MaxStartFrames = 36000;
// A parked record the probe stores: larger JSON is not read.
constexpr std::size_t MaxParkJsonBytes = 64 * 1024;

// Sends a left click to the button's own handler, so the screen's reaction starts inside this
// call. Callers pass pointers that may be null: a missing button and a hidden one end in the same
// usage error.
void TapOfTrial(Engine::Button* button, const std::string& what) {
    if (!button || !button->gameObject()->activeInHierarchy()) throw UiUsageError("no " + what + " to press");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// Reads a whole number from 0 and refuses the rest: "2a" leaves a character over, "-1" fails the
// range test, and a value too large for int sets the error code. Callers can therefore convert the
// result to an unsigned size without a further check.
int IndexOfTrial(const std::string& text, const char* command) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        throw UiUsageError(std::string(command) + " takes an index from 0: " + text);
    return value;
}

// Joins with commas; an empty list prints as "-", so the render, detail and framed fields keep
// their place in the line.
std::string JoinedOfTrial(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : ",") + text;
    return out.empty() ? "-" : out;
}

// The ids of every item a render would draw: each avatar's, then the room's.
std::string ItemsOfRender(const Tamsine::ThumbTextureFactory::QueueData& entry) {
    // Keeps the order and the duplicates: two avatars wearing the same item list it twice, which
    // tells a script that both would be drawn.
    std::vector<std::string> ids;
    for (const auto& avatar : entry.avatarParams) ids.insert(ids.end(), avatar.ItemIds.begin(), avatar.ItemIds.end());
    ids.insert(ids.end(), entry.roomParam.ItemIds.begin(), entry.roomParam.ItemIds.end());
    return JoinedOfTrial(ids);
}

// Returns the last open screen of the given type, or null when there is none. Screens of other
// types lying above it do not matter.
template <class Screen>
Screen* TopOfTrial(Tamsine::LayerHandler& layers) {
    const auto open = Tools::OpenScreens<Screen>(layers);
    return open.empty() ? nullptr : open.back();
}

}  // namespace

// Owns what the trial and the introduction share. The thumbnail factory exists from the start; the
// model and the presenter come with "trial load", and the introduction's objects arrive through
// the owned list. Either half works without the other, so a missing model or presenter is a normal
// state here.
struct UiHarness::TrialParts {
    // Registers the three screen templates before a presenter can open one of them, then builds
    // the factory. The renderer keeps this object's address, so the object must stay where it was
    // made.
    explicit TrialParts(UiHarness& harness) : harness(harness) {
        InitialShopView::RegisterTemplate();
        InitialShopDetailView::RegisterTemplate();
        Tamsine::UI::SecondTrialView::RegisterTemplate();
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "shopprobe-trial", false, 1,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // Written through this-> because the plain name would mean the constructor's
                // parameter, which the lambda does not capture. The line is printed when the
                // factory runs the renderer, so a picture served without rendering prints nothing.
                this->harness.print("render " + AskedId(entry.id) + " " + ItemsOfRender(entry));
                // A plain picture, so that the factory keeps it as it keeps a drawn one.
                co_return Engine::Texture2D::Create(8, 8);
            });
    }
    // The alive flag goes down first: the introduction's start asks it through a callback and must
    // hear no while the rest is taken apart. The shared pointer itself still exists during this
    // body, so its expiry alone would come too late.
    ~TrialParts() {
        *alive = false;
        // The presenter holds references to the model and to the factory, so it is disposed and
        // freed before either of them.
        if (presenter) presenter->Dispose();
        presenter.reset();
        if (model) model->Dispose();
        model.reset();
        // The introduction's presenter goes before its model, as the home scene owns them.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->Dispose();
        owned.clear();
        // Last, because the trial's presenter and the introduction were both given this factory.
        thumbs->Dispose();
    }
    // Not copyable: the renderer and the callbacks given to the introduction's start hold this
    // object's address, and a copy would not be the one they reach.
    TrialParts(const TrialParts&) = delete;
    TrialParts& operator=(const TrialParts&) = delete;

    // The id the presenter gave: the factory adds "_" and the picture's own id to a post picture's.
    std::string AskedId(const std::string& asked) const {
        // Without a loaded trial there are no shop pictures to match, as when just the
        // introduction is running, and the id is printed as it came.
        if (!model) return asked;
        for (const auto& entry : model->ShopList().Value()) {
            if (!entry) continue;
            const auto record = model->GetShopDetail(entry->shopId);
            // A shop whose detail is not there yet has no pictures to compare, so the search moves
            // on to the next shop.
            if (!record) continue;
            for (std::size_t i = 0; i < record->modelList.size(); ++i) {
                const std::string id = Tamsine::InitialTrial::Presenter::ThumbnailId(record->shopName, record->shopId, i);
                // The underscore belongs to the comparison. If the presenter's ids were P1 and
                // P12, the asked id P12_7 would begin with P1 but not with P1_, so the match is
                // P12. An id without the added part matches nothing and is returned unchanged
                // below.
                if (asked.starts_with(id + "_")) return id;
            }
        }
        return asked;
    }

    UiHarness& harness;
    // Built in the constructor and kept until the end of the destructor, so code that has the
    // parts can use it without a null test.
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<Tamsine::InitialTrial::Model> model;
    std::unique_ptr<Tamsine::InitialTrial::Presenter> presenter;
    // What the introduction's start hands over for the harness's lifetime, in that order.
    std::vector<std::unique_ptr<Engine::IDisposable>> owned;
    // Shared so that the introduction can hold a weak reference. A late callback then finds either
    // a dead reference or the value false, and does not read freed memory.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Shop id of the cell that "trial select" last tapped. PrintTrial reports it as the open
    // detail's id; while it is empty, the output shows "?".
    std::string selectedShopId;
};

// The help also documents the output lines, including the JSON shapes that JsonOfSceneArgument
// writes for the scene arguments. A change to that function or to PrintTrial needs the same change
// here.
const char* UiHarness::TrialCommands() {
    return "The first-use trial and the second-avatar introduction (the home load's steps):\n"
           "  trial load                    builds the trial's model and presenter once and loads its shops\n"
           "  trial open                    opens the trial's shop list\n"
           "  trial select INDEX            taps the list's cell of that index\n"
           "  trial thumb I                 taps the open detail's model-post picture I\n"
           "  trial next                    taps the open detail's next button\n"
           "  trial close                   closes the trial screen on top\n"
           "  trial print                   -> trialshop INDEX ID shown|hidden per list cell, and for an open detail\n"
           "                                   detail ID select=I tiles avatar=ID:owned|notowned,...|hidden\n"
           "                                   room=ID:owned|notowned,...|hidden framed=ID,...|-\n"
           "  park JSON                     parks a pb.AddAvatarInfo given in protobuf JSON, in its wire encoding\n"
           "  parked                        -> parked yes|no\n"
           "  second start [solo POST_ID] [collab POST_ID]\n"
           "                                the home load's second-avatar steps over those result arguments (posts\n"
           "                                of the server's store), the initial-trial condition left out\n"
           "                                -> second true|false\n"
           "  second confirm                taps the introduction's confirm button\n"
           "Render lines: render ID ITEMS per picture rendered for the trial or the introduction (ITEMS the\n"
           "item ids of its avatars, then its room, or -). Scene lines: newPostParam is {postType,\n"
           "startEditMode, avatarId}, initShopDetailData {shopId, shopName}, addSecondAvatarTutorial\n"
           "{addAvatarNumber, roomItemIds, hiddenLayers}.\n";
}

// Deleter of the trial pointer. It stands after the struct's definition because the delete needs
// the complete type; the order of teardown is in the destructor.
void UiHarness::DropTrial(TrialParts* parts) { delete parts; }

// Creates the parts on first use, without a model or presenter. "second start" comes through here
// too, so the introduction can run when no trial has been loaded.
UiHarness::TrialParts& UiHarness::Trial() {
    if (!trial) trial = std::unique_ptr<TrialParts, void (*)(TrialParts*)>(new TrialParts(*this), &UiHarness::DropTrial);
    return *trial;
}

// Takes the split words and the raw line. The words are enough for the other commands; park needs
// the line, since splitting would lose the spacing inside JSON strings. False means that the
// command belongs to someone else.
bool UiHarness::RunTrialCommand(const std::vector<std::string>& words, const std::string& line) {
    const std::string& command = words[0];
    if (command == "trial") {
        RunTrial(words);
    } else if (command == "park") {
        // The JSON as it stands on the line: its strings may hold spaces.
        const std::size_t at = line.find("park");
        // Skips the four letters of the command word. In a line that starts with park, the rest
        // begins at position 4 with the blank before the JSON, which the parser accepts. A bare
        // "park" gives an empty text, as substr allows a start at the very end.
        Park(at == std::string::npos ? std::string() : line.substr(at + 4));
    } else if (command == "parked") {
        if (words.size() != 1) throw UiUsageError("parked takes 0 arguments");
        Tamsine::TemporaryData* temporary = app.TemporaryData();
        // Tests whether the key is there and does not decode the record, so asking does not use it
        // up. An app without a temporary store answers no.
        print(std::string("parked ") +
              (temporary && temporary->ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData) ? "yes" : "no"));
    } else if (command == "second") {
        RunSecond(words);
    } else {
        return false;
    }
    return true;
}

void UiHarness::RunTrial(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : std::string();
    // These two take a number after the word. The count check below wants exactly three words for
    // them and two for the rest, so words[2] exists wherever it is read later.
    const bool indexed = what == "select" || what == "thumb";
    if (words.size() != (indexed ? 3u : 2u))
        throw UiUsageError("trial takes load, open, select INDEX, thumb I, next, close or print");
    Tamsine::LayerHandler& layers = *app.Layer();
    if (what == "load") {
        TrialParts& parts = Trial();
        // The model and the presenter are built by the first load. A later load keeps them, and
        // with them the open screens, and just asks for the list again.
        if (!parts.model) {
            Tamsine::User::UserModel& user = *app.UserModel();
            Tamsine::INetwork* network = app.Network();
            Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
            if (!db || !app.ItemDetail()) throw UiUsageError("the app has no local store or item detail for the trial");
            parts.model = std::make_unique<Tamsine::InitialTrial::Model>(
                [network]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
                    // The trial's model needs the concrete client class, while the network hands
                    // out its interface. The cast gives null if the client is of another class,
                    // and the lookup is repeated whenever the model asks for a client.
                    return network ? std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()) : nullptr;
                },
                user.InventoryEntity, app.Master()->Item(), app.Master()->BannedGiphy());
            // Takes references to the model and the factory, which is why the destructor drops the
            // presenter first. Its scene switches go to the printing handler shared with the
            // rental commands, so they appear as output lines.
            parts.presenter = std::make_unique<Tamsine::InitialTrial::Presenter>(
                *RentalScenes(), layers, *parts.model, *parts.thumbs, *app.ItemDetail(), db->TrackEventCountAccessor());
        }
        // Runs on after the command returns. The shops are there once the request has completed,
        // so a script has to let frames pass before it relies on the list.
        parts.model->LoadListAsync().Forget();
    } else if (what == "open") {
        TrialParts& parts = Trial();
        // Trial() makes empty parts when none exist, so it is the missing presenter that shows
        // that no load has come first.
        if (!parts.presenter) throw UiUsageError("no trial is loaded (trial load builds it)");
        parts.presenter->OpenShopView().Forget();
    } else if (what == "select") {
        const int index = IndexOfTrial(words[2], "trial select");
        InitialShopView* list = TopOfTrial<InitialShopView>(layers);
        // Folds two cases into one null: no open list, and a list without its scroll group. The
        // message below covers both.
        Brivel::UI::LayoutGroup* group = list && list->scrollGroup ? list->scrollGroup->LayoutGroup() : nullptr;
        if (!group) throw UiUsageError("no trial shop list is open (trial open opens it)");
        // Looks up the cell laid out for that index. An index without an active item, an item of
        // another class and a cell switched off are refused alike, so a script can tap just what
        // the list shows.
        auto* cell = dynamic_cast<InitialShopListItem*>(group->ActiveItem(index));
        if (!cell || !cell->gameObject()->activeSelf()) throw UiUsageError("no shown trial shop cell " + words[2]);
        // The detail that opens is the last tapped shop's.
        Trial().selectedShopId = cell->CurrentShopId();
        TapOfTrial(cell->button.Get(), "trial shop cell");
    } else if (what == "thumb") {
        const int index = IndexOfTrial(words[2], "trial thumb");
        InitialShopDetailView* detail = TopOfTrial<InitialShopDetailView>(layers);
        if (!detail) throw UiUsageError("no trial shop detail is open");
        const auto& copies = detail->Thumbs();
        // The index is known to be 0 or more, so the conversion keeps its value. A slot inside the
        // range can still be empty and is refused as well.
        if (static_cast<std::size_t>(index) >= copies.size() || !copies[static_cast<std::size_t>(index)])
            throw UiUsageError("the trial shop detail has no picture " + words[2]);
        // The button is searched for below the picture's object. If there is none, the null
        // pointer makes TapOfTrial report it.
        TapOfTrial(copies[static_cast<std::size_t>(index)]->GetComponentInChildren<Engine::Button>(), "picture button");
    } else if (what == "next") {
        InitialShopDetailView* detail = TopOfTrial<InitialShopDetailView>(layers);
        if (!detail) throw UiUsageError("no trial shop detail is open");
        TapOfTrial(detail->nextButton.Get(), "next button");
    } else if (what == "close") {
        // Goes from the top screen down and closes the first one that belongs to the trial or the
        // introduction; other screens above it are passed over and stay open. It returns right
        // after closing, since that can change what is open.
        for (Tamsine::AbstractSubLayer* screen : Tools::OpenScreensTopFirst(layers))
            if (dynamic_cast<InitialShopView*>(screen) || dynamic_cast<InitialShopDetailView*>(screen) ||
                dynamic_cast<Tamsine::UI::SecondTrialView*>(screen)) {
                screen->Close(false);
                return;
            }
        throw UiUsageError("no trial screen is open");
    } else if (what == "print") {
        PrintTrial();
    } else {
        throw UiUsageError("trial takes load, open, select INDEX, thumb I, next, close or print: " + what);
    }
}

// Reads the member directly instead of calling Trial(), so that printing creates nothing. Without
// an open list or detail it prints no line at all; with both open, the list's cells come first.
void UiHarness::PrintTrial() {
    Tamsine::LayerHandler& layers = *app.Layer();
    const TrialParts* parts = trial.get();
    if (InitialShopView* list = TopOfTrial<InitialShopView>(layers))
        if (Brivel::UI::LayoutGroup* group = list->scrollGroup ? list->scrollGroup->LayoutGroup() : nullptr) {
            auto cells = group->activeItems();
            // The group does not promise an order by index, so a copy is sorted to give the same
            // output for the same cells. The group's own items stay as they are.
            std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            Tamsine::InitialTrial::Model::Shops shops;
            if (parts && parts->model) shops = parts->model->ShopList().Value();
            for (const auto& [index, item] : cells) {
                // The cells and the shops come from different objects and may disagree for a
                // moment. With three shops, a cell of index 4 prints "?" for its id, and so does a
                // cell whose shop entry is null.
                const bool known = index >= 0 && static_cast<std::size_t>(index) < shops.size() && shops[static_cast<std::size_t>(index)];
                const auto* rect = item ? item->RectTransform() : nullptr;
                // A cell without an item or without its rectangle counts as hidden, so its line is
                // still printed.
                const bool shown = rect && rect->gameObject()->activeSelf();
                print("trialshop " + std::to_string(index) + " " + (known ? shops[static_cast<std::size_t>(index)]->shopId : "?") +
                      " " + (shown ? "shown" : "hidden"));
            }
        }
    InitialShopDetailView* detail = TopOfTrial<InitialShopDetailView>(layers);
    if (!detail) return;
    // The tiles of one section as the user sees them: hidden with their heading.
    const auto section = [&](Engine::GameObject* header, Engine::Transform* root) {
        // "hidden" means that the section's heading is off, while "-" means that the heading is
        // shown with no tile under it.
        if (!header || !header->activeSelf()) return std::string("hidden");
        std::vector<std::string> tiles;
        // The order comes from the detail view, and a tile's parent decides which section it
        // belongs to. An id without a tile is left out, and so is one whose tile sits under the
        // other root.
        for (const std::string& itemId : detail->ItemOrder())
            if (Tamsine::Item* tile = detail->FindItem(itemId); tile && tile->transform()->parent() == root)
                tiles.push_back(itemId + ":" + (tile->HasOption(Tamsine::ItemShow::GetBadge) ? "owned" : "notowned"));
        return JoinedOfTrial(tiles);
    };
    // Collects the framed tiles across both sections, including those under a hidden heading, so
    // this field can name an id that the two section fields do not show.
    std::vector<std::string> framed;
    for (const std::string& itemId : detail->ItemOrder())
        if (Tamsine::Item* tile = detail->FindItem(itemId); tile && tile->HasOption(Tamsine::ItemShow::SelectFrame))
            framed.push_back(itemId);
    const std::string shopId = parts && !parts->selectedShopId.empty() ? parts->selectedShopId : "?";
    print("detail " + shopId + " select=" + std::to_string(detail->ThumbIndex().Value()) + " tiles avatar=" +
          section(detail->avatarHeader.Get(), detail->avatarItemRoot.Get()) +
          " room=" + section(detail->roomHeader.Get(), detail->roomItemRoot.Get()) + " framed=" + JoinedOfTrial(framed));
}

// Checks the text by parsing it as the message and then stores the message's binary form, because
// that encoding is what the store is to hold. Unknown field names make the parser fail, so a
// misspelt field is reported instead of being dropped. The size is tested before the parser sees
// the text.
void UiHarness::Park(const std::string& json) {
    Tamsine::TemporaryData* temporary = app.TemporaryData();
    if (!temporary) throw UiUsageError("the app has no temporary store to park in");
    if (json.size() > MaxParkJsonBytes) throw UiUsageError("park takes at most 65536 bytes of JSON");
    pb::AddAvatarInfo info;
    if (!google::protobuf::util::JsonStringToMessage(json, &info).ok())
        throw UiUsageError("park takes a pb.AddAvatarInfo in protobuf JSON: " + Tools::OneLine(json));
    // A later record replaces an earlier one, as sign-in and a post park them.
    temporary->Add(Tamsine::TemporaryKey::SecondTrialPostData, info.SerializeAsString());
}

// Taps the confirm button of an open introduction, or starts a new one. A start first turns the
// words into scene arguments, then builds the host and runs frames until the task ends, so its
// result line comes before the next command is read.
void UiHarness::RunSecond(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : std::string();
    if (what == "confirm") {
        if (words.size() != 2) throw UiUsageError("second confirm takes no argument");
        Tamsine::UI::SecondTrialView* view = TopOfTrial<Tamsine::UI::SecondTrialView>(*app.Layer());
        if (!view) throw UiUsageError("no second-avatar introduction is open");
        TapOfTrial(view->confirmButton.Get(), "confirm button");
        return;
    }
    if (what != "start") throw UiUsageError("second takes start [solo POST_ID] [collab POST_ID] or confirm");
    // Needed even when no post is named, so that a start behaves the same with and without
    // arguments.
    if (!trialServer) throw UiUsageError("second start needs the probe's server");
    Tamsine::SceneArgs args;
    // Reads the words in pairs from index 2. In "second start solo 5 collab 9", i = 2 gives solo
    // with 5 and i = 4 gives collab with 9. A kind without an id fails the bounds test before the
    // id is read.
    for (std::size_t i = 2; i < words.size(); i += 2) {
        const std::string& kind = words[i];
        if ((kind != "solo" && kind != "collab") || i + 1 >= words.size())
            throw UiUsageError("second start takes [solo POST_ID] [collab POST_ID]");
        const auto stored = trialServer->posts().Stored(words[i + 1]);
        if (!stored) throw UiUsageError("the server has no post " + words[i + 1]);
        // The argument gets a copy of its own, so later changes to the server's store do not reach
        // the post that the introduction is looking at.
        auto post = std::make_shared<const pb::PostInfo>(*stored);
        if (kind == "solo") {
            args.emplace_back(Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey,
                              Tamsine::Home::SoloPostFinishedParam{post});
        } else {
            // Sets the new post and leaves the other fields at their defaults.
            Tamsine::Home::CollabFinishedParam collab;
            collab.newPostInfo = post;
            args.emplace_back(Tamsine::Home::HomeSceneParam::CollabFinishedParamKey, collab);
        }
    }
    // Asked for after the words have been checked, so a mistyped command does not build the parts.
    TrialParts& parts = Trial();
    Tamsine::User::UserModel& user = *app.UserModel();
    Tamsine::INetwork* network = app.Network();
    Tamsine::TemporaryData* temporary = app.TemporaryData();
    if (!temporary) throw UiUsageError("the app has no temporary store");
    // Filled by position, so the entries have to stay in the order in which the host declares its
    // members. Several of them refer to the app and to the trial parts; the last two let the start
    // hand over objects to keep and ask whether the parts still exist.
    Tamsine::SecondTrial::SecondTrialHost host{
        [network]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
            return network ? std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()) : nullptr;
        },
        user.AccountEntity,
        user.ProfileEntity,
        app.Master()->BannedGiphy(),
        app.Master()->Item(),
        *temporary,
        *RentalScenes(),
        *app.Layer(),
        *parts.thumbs,
        [&parts](std::unique_ptr<Engine::IDisposable> piece) { parts.owned.push_back(std::move(piece)); },
        [alive = std::weak_ptr<bool>(parts.alive)] {
            // Locking keeps the flag readable during the test. Once the parts are gone the lock
            // gives null, and during their destructor the flag is already false; both answer no.
            const auto held = alive.lock();
            return held && *held;
        }};
    Engine::Task<bool> starting = Tamsine::SecondTrial::StartSecondTrialAsync(std::move(host), std::move(args));
    // The task moves on while frames run, so this loop drives it instead of blocking. A start that
    // is already complete costs no frame, and MaxStartFrames ends the wait for one that does not
    // complete.
    for (int i = 0; i < MaxStartFrames && !starting.IsCompleted(); ++i) frame();
    if (!starting.IsCompleted()) throw UiUsageError("second start did not finish");
    // Reached with a completed task, so the result can be read at once. False is a regular answer
    // of the start and is printed, while a start that ran out of frames has thrown above.
    print(std::string("second ") + (starting.Result() ? "true" : "false"));
}

}  // namespace ShopProbe
