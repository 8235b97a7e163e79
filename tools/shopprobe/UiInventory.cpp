// shopprobe --ui: the inventory and wish-list screens over the app's user models, layer facade and
// the local server. The avatars the harness's avatarwear dresses are the harness's own, so a
// script sets what is worn without the profile service.

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/filter/FilterDefine.h"
#include "app/filter/FilterModel.h"
#include "app/inventory/Model.h"
#include "app/inventory/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/inventory/InventoryList.h"
#include "app/ui/inventory/InventoryListLayout.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/AvatarData.h"
#include "app/user/UserModel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "proto/item_enum.pb.h"
#include "proto/user.pb.h"
#include "tools/ProbeScreens.h"
#include "tools/shopprobe/UiHarness.h"

namespace ShopProbe {

namespace {

using InventoryPresenterOfProbe = Tamsine::Inventory::Presenter;
using Tamsine::UI::InventoryList;

// Full gRPC path of the wish-list call, in the form slash, package and service, slash, method. The
// failnext command queues its failure under this exact text, so it has to follow the proto file if
// the service or method is renamed there.
constexpr const char* WishListMethodOfInventory = "/pb.UserItemService/GetWishList";

// Splits at commas and drops empty parts, so "a,,b," gives a and b, and "," gives an empty list.
// Spaces are kept as part of a name. Callers rely on the empty case: avatarwear uses it to dress
// an avatar in nothing.
std::vector<std::string> SplitOfInventory(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Joins with commas and prints "-" for an empty list, so that the output line keeps its last
// field. The comma depends on whether something has been written yet, not on the position in the
// list.
std::string JoinedOfInventory(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : ",") + text;
    return out.empty() ? "-" : out;
}

// Turns the command's word into an enum value. "None" is the single spelling for no category: the
// enum's own name ITEM_CATEGORY_NONE parses too, but the second half of the test refuses it along
// with unknown names.
pb::ItemCategory CategoryOfInventory(const std::string& name) {
    if (name == "None") return pb::ITEM_CATEGORY_NONE;
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    if (!pb::ItemCategory_Parse(name, &category) || category == pb::ITEM_CATEGORY_NONE)
        throw UiUsageError("category takes a category name or None: " + name);
    return category;
}

}  // namespace

// Owns what the inventory commands work on. The model keeps a pointer to avatars and the presenter
// is built from the model and the tutorial, so the members stand in order of dependence: C++
// destroys them in reverse. The struct is made on the heap and not moved afterwards, which keeps
// those pointers valid.
struct UiHarness::InventoryParts {
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    std::unique_ptr<Tamsine::Tutorial::InventoryTutorialModel> tutorial;
    std::unique_ptr<Tamsine::Inventory::Model> model;
    std::unique_ptr<InventoryPresenterOfProbe> presenter;
};

// Deleter of the inventory pointer, also run on half-built parts when Inventory() throws, hence
// the tests for a missing presenter or model. The presenter is disposed and freed first because it
// was built on a reference to the model.
void UiHarness::DropInventory(InventoryParts* parts) {
    if (!parts) return;
    if (parts->presenter) parts->presenter->Dispose();
    parts->presenter.reset();
    // Disposed while the avatars and the tutorial still exist; the delete that follows frees the
    // model before them.
    if (parts->model) parts->model->Dispose();
    delete parts;
}

// The help is written by hand beside the parser. A new word in RunInventoryCommand or a changed
// field in PrintInventoryGrid needs its line here as well, since nothing derives one from the
// other.
const char* UiHarness::InventoryCommands() {
    return "The inventory (its presenter over the app's user models):\n"
           "  inventory [giftable] [temp] [inuse]   OpenInventory with canPresentFilter, useTempFilter, in-use marks\n"
           "  wishlist MID [noacquired] [exclude ID,...]   OpenWishListAsync\n"
           "  category NAME|None            chooses the category (None: the all button)\n"
           "  rarity NAME,...               the rarity dialog's result: those rarities on, the others off\n"
           "  sortby NAME                   the sort dialog's result: AcquisitionTime|Release|Possessions|LastUseTime, descending\n"
           "  clearcond                     the clear button\n"
           "  wish ID on|off                the tile's wish toggle (a mark takes no tap)\n"
           "  failnext GetWishList          the server fails the next wish-list call\n"
           "  avatarwear AVATAR ID,...      what an avatar of the user wears\n"
           "  grid                          -> title TEXT, subtitle TEXT|-, empty TEXT|hidden, bar shown|hidden CATEGORY|-,\n"
           "                                   row INDEX ID count=N|- wish=on|off mark=toggle|icon|none inuse=B,\n"
           "                                   acquired ID,...|-, giftable on|off fixed=B\n";
}

// Builds the parts at the first command that needs them and returns the same ones later. Until the
// last step they belong to a local pointer with the same deleter, so a throw on the way frees what
// exists and leaves the member empty, and the next command tries again.
UiHarness::InventoryParts& UiHarness::Inventory() {
    if (inventory) return *inventory;
    auto parts = std::unique_ptr<InventoryParts, void (*)(InventoryParts*)>(new InventoryParts, &UiHarness::DropInventory);
    Tamsine::User::UserModel& user = *app.UserModel();
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    if (!db) throw UiUsageError("the app has no local store for the inventory's hint");
    parts->tutorial = std::make_unique<Tamsine::Tutorial::InventoryTutorialModel>(db->TutorialDataAccessor());
    const Tamsine::Master::IItemMaster* master = &app.Master()->Item();
    Tamsine::INetwork* network = app.Network();
    // The model gets a function for the client instead of the client itself, so the lookup happens
    // when the model asks. Without a network the function answers null. The entities and the
    // avatars are handed over as plain pointers and stay owned by the user model and these parts.
    parts->model = std::make_unique<Tamsine::Inventory::Model>(
        [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network ? network->Client() : nullptr; },
        master, &user.InventoryEntity, &user.WishEntity, &parts->avatars);
    parts->presenter = std::make_unique<InventoryPresenterOfProbe>(sceneId, app.Layer(), *parts->model, parts->tutorial.get(), master);
    // Stored last, so the member holds either nothing or a complete set with a presenter that can
    // be dereferenced without a check.
    inventory = std::move(parts);
    return *inventory;
}

// Returns true for a word it handled and false for one it does not know, which leaves that word to
// the caller. Wrong arguments throw UiUsageError instead. The list must hold at least the command
// word, as it is read without a test.
bool UiHarness::RunInventoryCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    // Handed to the presenter as its selection callback and called after this function has
    // returned. It captures the harness and no local variable, so nothing it uses has gone out of
    // scope by then.
    const auto selectPrint = [this](const std::string& itemId) { print("select " + itemId); };
    if (command == "inventory") {
        bool giftable = false, temp = false, inUse = false;
        // The flags may come in any order, and repeating one changes nothing. An unknown word
        // throws before the presenter is touched, so no screen opens with half of the options.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "giftable")
                giftable = true;
            else if (words[i] == "temp")
                temp = true;
            else if (words[i] == "inuse")
                inUse = true;
            else
                throw UiUsageError("inventory takes giftable, temp and inuse: " + words[i]);
        }
        Inventory().presenter->OpenInventory(selectPrint, giftable, temp, "", "", [this] { print("onclose inventory"); },
                                             inUse);
        return true;
    }
    if (command == "wishlist") {
        if (words.size() < 2) throw UiUsageError("wishlist takes a mid");
        bool noAcquired = false;
        std::vector<std::string> excluded;
        // Starts at 2 because words[1] is the mid. With "wishlist 7 exclude a,b noacquired", index
        // 2 is exclude, the increment takes index 3 as its list, and the loop goes on at 4. An
        // exclude at the end of the line has no list and falls into the error branch.
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (words[i] == "noacquired") {
                noAcquired = true;
            } else if (words[i] == "exclude" && i + 1 < words.size()) {
                excluded = SplitOfInventory(words[++i]);
            } else {
                throw UiUsageError("wishlist takes noacquired and exclude ID,...: " + words[i]);
            }
        }
        // Started without waiting. The true returned below means that the opening has begun, so
        // the server's answer may still be on its way when the next command is read.
        Inventory().presenter->OpenWishListAsync(words[1], selectPrint, noAcquired, std::move(excluded),
                                                 [this] { print("onclose wishlist"); })
            .Forget();
        return true;
    }
    if (command == "failnext") {
        if (words.size() != 2 || words[1] != "GetWishList") throw UiUsageError("failnext takes GetWishList");
        if (!inventoryServer) throw UiUsageError("failnext needs the probe's server");
        // Queues an INTERNAL status for the method in the server's script. Nothing fails at this
        // moment: the outcome waits there until a wish list is requested, so failnext has to come
        // before the wishlist command it is meant for.
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::INTERNAL;
        inventoryServer->rpcScript().Enqueue(WishListMethodOfInventory, failure);
        return true;
    }
    if (command == "avatarwear") {
        if (words.size() != 3) throw UiUsageError("avatarwear takes AVATAR and ID,...");
        pb::UserAvatarInfo avatar;
        try {
            // std::stoll throws one exception type for text without a number and another for a
            // number out of range. Both derive from std::exception, so the single catch turns them
            // into the same usage error.
            avatar.set_avatar_id(std::stoll(words[1]));
        } catch (const std::exception&) {
            throw UiUsageError("avatarwear takes an avatar number: " + words[1]);
        }
        // Registers the outfit in the avatar model that the inventory model points to. "avatarwear
        // 3 ," registers avatar 3 with an empty fashion list. No screen has to be open, since
        // Inventory() builds the parts on demand.
        for (const std::string& id : SplitOfInventory(words[2])) avatar.add_fashion_list()->set_id(id);
        Inventory().avatars.RegisterAvatarFashion(avatar);
        return true;
    }
    const std::vector<std::string> screenCommands{"category", "rarity", "sortby", "clearcond", "wish", "grid"};
    // Unknown words leave here, before Inventory() is called, so a command meant for another part
    // of the harness neither builds the inventory nor fails for lack of a local store.
    if (std::find(screenCommands.begin(), screenCommands.end(), command) == screenCommands.end()) return false;
    InventoryPresenterOfProbe& presenter = *Inventory().presenter;
    InventoryList* screen = presenter.InventoryListView();
    if (!screen) throw UiUsageError("no inventory is open (inventory or wishlist opens it)");
    // May be null. The rarity and sortby branches test it before use; the others do not need it.
    Tamsine::Filter::FilterModel* filter = presenter.CurrentFilter();
    if (command == "category") {
        if (words.size() != 2) throw UiUsageError("category takes NAME or None");
        const pb::ItemCategory category = CategoryOfInventory(words[1]);
        // SetupCategory takes an item type along with the category. A real category determines its
        // type; None has none to derive, so AVATAR is passed with it.
        screen->SetupCategory(category, category == pb::ITEM_CATEGORY_NONE
                                            ? pb::AVATAR
                                            : Tamsine::ItemTypeExtension::GetItemType(category));
    } else if (command == "rarity") {
        if (words.size() != 2 || !filter) throw UiUsageError("rarity takes NAME,...");
        const std::vector<std::string> names = SplitOfInventory(words[1]);
        // The changes go into a copy, which is handed back as a whole once it is complete. A bad
        // name therefore throws with the filter still as it was.
        Tamsine::Filter::FilterDefine::RarityTable table = filter->RarityList();
        for (const std::string& name : names) {
            pb::ItemRarity::Enum rarity{};
            // Just the success of the parse counts here; the parsed value is dropped, because the
            // loop below compares by name.
            if (!pb::ItemRarity_Enum_Parse(name, &rarity)) throw UiUsageError("rarity takes rarity names: " + name);
        }
        // Walks the filter's table, not the given names, so rarities left out are switched off.
        // With three entries and one of them named, one ends up on and two off. A valid rarity
        // that the table lacks adds no entry.
        for (auto& [rarity, on] : table) on = std::find(names.begin(), names.end(), pb::ItemRarity_Enum_Name(rarity)) != names.end();
        filter->SetRarityList(table);
        // The table has to be set before this call, which makes the presenter apply the filter's
        // current state to the list.
        presenter.ApplyFilter();
    } else if (command == "sortby") {
        using Tamsine::Filter::FilterDefine;
        if (words.size() != 2 || !filter) throw UiUsageError("sortby takes NAME");
        const std::vector<std::pair<std::string, FilterDefine::SortType>> names{
            {"AcquisitionTime", FilterDefine::SortType::AcquisitionTime},
            {"Release", FilterDefine::SortType::Release},
            {"Possessions", FilterDefine::SortType::Possessions},
            {"LastUseTime", FilterDefine::SortType::LastUseTime}};
        std::optional<FilterDefine::SortType> chosen;
        for (const auto& [name, type] : names)
            if (name == words[1]) chosen = type;
        if (!chosen) throw UiUsageError("sortby takes AcquisitionTime, Release, Possessions or LastUseTime: " + words[1]);
        FilterDefine::SortTable table = filter->Sort();
        // Clears the direction of the other entries while setting the chosen one, so two sort keys
        // are not active together.
        for (auto& [type, direction] : table) direction = type == *chosen ? FilterDefine::Sort::Desc : FilterDefine::Sort::None;
        filter->SetSort(table);
        presenter.ApplyFilter();
    } else if (command == "clearcond") {
        presenter.ClearCondition();
    } else if (command == "wish") {
        if (words.size() != 3 || (words[2] != "on" && words[2] != "off")) throw UiUsageError("wish takes ID on|off");
        std::vector<Tamsine::Item*> tiles;
        // Gathers the list's visible cells first and the acquired tiles after them. The search
        // below keeps its last match, so an id present in both places means the acquired tile.
        // Rows without a visible cell cannot be found.
        for (auto* cell : screen->inventoryListLayout->VisibleCells()) tiles.push_back(cell);
        for (auto* tile : screen->AcquiredItems()) tiles.push_back(tile);
        Tamsine::Item* found = nullptr;
        for (Tamsine::Item* tile : tiles)
            if (tile->ItemId() == words[1]) found = tile;
        if (!found) throw UiUsageError("no shown tile of " + words[1]);
        // A wish mark takes no tap.
        if (found->wishToggle && found->wishToggle->gameObject()->activeInHierarchy() && found->wishToggle->interactable())
            found->wishToggle->SetIsOn(words[2] == "on");
    } else {
        // The grid command: the word list above lets nothing else come this far.
        PrintInventoryGrid();
    }
    return true;
}

// Prints the open screen in a fixed order for scripts to compare. Title, empty text, category bar
// and acquired tiles are read from the view; the rows come from the model, so they do not depend
// on which cells are laid out.
void UiHarness::PrintInventoryGrid() {
    InventoryParts& parts = Inventory();
    InventoryList* screen = parts.presenter->InventoryListView();
    if (!screen) throw UiUsageError("no inventory is open");
    Tamsine::UI::CommonHeader* header = screen->header.Get();
    print("title " + (header && header->mainText ? Tools::OneLine(header->mainText->text()) : std::string()));
    Tamsine::UI::ExTmpText* sub = header ? header->subText.Get() : nullptr;
    // A subtitle counts when its object is active together with its parents and its text is not
    // empty; otherwise "-" is printed.
    print("subtitle " + (sub && sub->gameObject()->activeInHierarchy() && !sub->text().empty() ? sub->text() : std::string("-")));
    print("empty " + (screen->IsEmptyShown() ? screen->EmptyShownText() : std::string("hidden")));
    Tamsine::UI::CategoryListLayout* bar = screen->categoryListLayout.Get();
    const bool barShown = bar && bar->gameObject()->activeSelf();
    print(std::string("bar ") + (barShown ? "shown " : "hidden ") +
          (barShown ? pb::ItemCategory_Name(bar->FramedCategory()) : std::string("-")));
    const int count = parts.model->GetCount();
    for (int i = 0; i < count; ++i) {
        // A missing row is skipped but keeps its index: with nothing at 1, the output goes from
        // row 0 to row 2.
        const auto row = parts.model->GetData(i);
        if (!row) continue;
        // The number is printed when the tile is set to show it, so "-" (no count shown) differs
        // from 0 (a shown count of zero).
        const bool counted = row->HasOptions(Tamsine::ItemShow::Count);
        // The toggle is tested before the icon, so a row with both options prints toggle.
        const std::string mark = row->HasOptions(Tamsine::ItemShow::WishToggle) ? "toggle"
                                 : row->HasOptions(Tamsine::ItemShow::WishIcon) ? "icon"
                                                                                : "none";
        print("row " + std::to_string(i) + " " + row->ItemId() +
              " count=" + (counted ? std::to_string(row->Count().Value()) : std::string("-")) +
              " wish=" + (row->IsWish().Value() ? "on" : "off") + " mark=" + mark +
              " inuse=" + (row->HasOptions(Tamsine::ItemShow::AvatarInUse) ? "true" : "false"));
    }
    std::vector<std::string> acquired;
    for (Tamsine::Item* tile : screen->AcquiredItems()) acquired.push_back(tile->ItemId());
    print("acquired " + JoinedOfInventory(acquired));
    const Tamsine::Filter::FilterModel* filter = parts.presenter->CurrentFilter();
    // Without a filter both values print as off and false, so the line has the same shape in
    // either case.
    print(std::string("giftable ") + (filter && filter->CanPresentFilter() ? "on" : "off") +
          " fixed=" + (filter && filter->FixCanPresentFilterIsOn() ? "true" : "false"));
}

}  // namespace ShopProbe
