// shopprobe --ui: the reward and rental side of the harness. Taps an item of the open item picker,
// the rental menu's outfit button and the avatar chooser's rows, back button and curtain; stores
// and lists rental working drafts; and gives the presenter a scene handler that prints each scene
// switch with its arguments instead of loading anything.

#include <algorithm>
#include <any>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/SceneType.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemshop/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "app/scenes/ISceneHandler.h"
#include "tools/SceneSwitchPrinter.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/NewRentalPostView.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "app/user/UserModel.h"
#include "engine/core/DateTime.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/LayoutGroup.h"
#include "tools/JsonText.h"
#include "tools/OpenScreens.h"
#include "tools/shopprobe/UiHarness.h"

namespace ShopProbe {

namespace {

using Tamsine::ItemShop::Presenter;
using SceneParam = Tamsine::Coord::Define::CoordSceneParam;

// Clicks through the button's own pointer handler with a left-button event, so the button reacts
// as it does to a user's tap. A button hidden by one of its parents counts as missing, and the
// caller's text names it in the error.
void TapOfRental(Engine::Button* button, const std::string& what) {
    if (!button || !button->gameObject()->activeInHierarchy()) throw UiUsageError("no " + what + " to press");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// An avatar id: a whole number from 1.
std::int64_t AvatarIdOfRental(const std::string& text, const char* command) {
    std::int64_t value = 0;
    // from_chars skips no leading blanks and takes no plus sign, and it reports overflow through
    // the error code instead of throwing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text. "12x" stops after 12 and is refused; "0" and
    // "-3" parse in full and fail the range test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        throw UiUsageError(std::string(command) + " takes avatar ids from 1: " + text);
    return value;
}

// The outfit scene's argument as the probe prints it: the fields a rental post sets.
std::string JsonOfSceneParam(const SceneParam& param) {
    std::string items;
    // Each entry becomes a pair of id and rented flag. Entries a (true) and b (false) give
    // ["a",true],["b",false], and the outer brackets are added below, so an empty list still
    // prints as [].
    for (const auto& [itemId, rented] : param.rentalShopItem)
        items += (items.empty() ? "[" : ",[") + Tools::JsonString(itemId) + "," + (rented ? "true" : "false") + "]";
    // Enum values are written by name and the end time in a fixed pattern down to the second,
    // without a zone. Strings go through JsonString, which does the quoting, so ids must not be
    // quoted here again.
    return "{\"postType\":" + Tools::JsonString(Engine::Enums::ToString(param.postType)) +
           ",\"startEditMode\":" + Tools::JsonString(Engine::Enums::ToString(param.startEditMode)) +
           ",\"avatarId\":" + std::to_string(param.avatarId) +
           ",\"rentalShopId\":" + Tools::JsonString(param.rentalShopId) + ",\"rentalShopItem\":[" + items +
           "],\"rentalEndTime\":" + Tools::JsonString(param.rentalEndTime.ToString("yyyy-MM-ddTHH:mm:ss")) + "}";
}

// A model handed over by value or shared, as the outfit scene takes it; null for another type.
template <class T>
const T* ModelOfScene(const std::any& value) {
    // The pointer form of any_cast returns null on a mismatch instead of throwing, and it matches
    // the stored type exactly. A shared pointer to const and one to non-const are different types
    // and need a test of their own. The result points into the given value or the object it
    // shares, so the value has to outlive it.
    if (const auto* shared = std::any_cast<std::shared_ptr<const T>>(&value)) return shared->get();
    if (const auto* shared = std::any_cast<std::shared_ptr<T>>(&value)) return shared->get();
    return std::any_cast<T>(&value);
}

// Writes a JSON array of quoted strings; an empty list gives [].
std::string JsonOfIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + Tools::JsonString(id);
    return "[" + out + "]";
}

// A new post's argument: only what a new post sets.
std::string JsonOfNewPostParam(const SceneParam& param) {
    return "{\"postType\":" + Tools::JsonString(Engine::Enums::ToString(param.postType)) +
           ",\"startEditMode\":" + Tools::JsonString(Engine::Enums::ToString(param.startEditMode)) +
           ",\"avatarId\":" + std::to_string(param.avatarId) + "}";
}

// Chooses the JSON form by the type stored in the value. The key matters for the outfit scene's
// parameter alone, where it selects the short new-post form. A type not listed here, or a shared
// pointer that holds null, ends as "null", so the scene switch is still printed.
std::string JsonOfSceneArgument(const std::string& key, const std::any& value) {
    using Define = Tamsine::Coord::Define;
    if (const auto* param = ModelOfScene<SceneParam>(value))
        return key == Define::SceneParamNewPost ? JsonOfNewPostParam(*param) : JsonOfSceneParam(*param);
    if (const auto* shop = ModelOfScene<Tamsine::InitialTrial::ShopDetailDisplayModel>(value))
        return "{\"shopId\":" + Tools::JsonString(shop->shopId) + ",\"shopName\":" + Tools::JsonString(shop->shopName) + "}";
    if (const auto* tutorial = ModelOfScene<Tamsine::Coord::CoordSecondAvatarTutorialModel>(value)) {
        // The layer types are turned into names first so that JsonOfIds can write them the same
        // way as the item ids.
        std::vector<std::string> layers;
        for (const auto layer : tutorial->InitRoomParameter().HideRoomLayerTypes) layers.push_back(Engine::Enums::ToString(layer));
        return "{\"addAvatarNumber\":" + std::to_string(tutorial->NewGetAvatarNumber()) +
               ",\"roomItemIds\":" + JsonOfIds(tutorial->InitRoomParameter().ItemIds) +
               ",\"hiddenLayers\":" + JsonOfIds(layers) + "}";
    }
    if (const auto* text = std::any_cast<std::string>(&value)) return Tools::JsonString(*text);
    return "null";
}

// Prints each scene switch with its arguments.
class PrintingScenes final : public Tools::SceneSwitchPrinter {
public:
    explicit PrintingScenes(UiHarness::Print print) : print(std::move(print)) {}

private:
    // Writes the arguments as key=JSON in the order they were passed, with commas between them. A
    // switch without arguments prints "-" in their place.
    void Switched(const std::string& scene, const Tamsine::SceneArgs& args) override {
        std::string joined;
        for (const auto& [key, value] : args) joined += (joined.empty() ? "" : ",") + key + "=" + JsonOfSceneArgument(key, value);
        print("scene " + scene + " " + (joined.empty() ? "-" : joined));
    }
    void Scheme(const std::string& scheme) override { print("scheme " + scheme); }

    // Its own copy of the print function, so that printing does not depend on the lifetime of the
    // one passed in.
    UiHarness::Print print;
};

}  // namespace

// The scene printer plus the avatar chooser's objects. The printer is built before the
// constructor's body and thus exists even when the body returns early; the chooser needs a loaded
// profile and a layer handler, and stays null without them. As the harness keeps the parts, the
// profile has to be there when they are first asked for.
struct UiHarness::RentalParts {
    RentalParts(Tamsine::ApplicationOperator& app, Print print) : scenes(std::move(print)) {
        // Registered ahead of the early return, so the avatar screens' templates are known even
        // when no chooser is built.
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        Tamsine::User::UserModel* user = app.UserModel();
        const auto* own = user ? user->ProfileEntity.MyselfClientUserModel() : nullptr;
        Tamsine::LayerHandler* layers = app.Layer();
        if (!own || !layers) return;
        // The chooser's pictures are not what the probe shows: a plain one for every avatar.
        avatarInfo = std::make_unique<Tamsine::AvatarInfoService>(
            "shopprobe", own->Basic().Avatar(),
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
               Tamsine::ThumbnailCreator::ThumbnailType,
               Engine::CancellationToken) -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // The lambda captures nothing, so this coroutine does not depend on the lambda
                // object if it resumes later. The same small texture is made whatever parameters
                // come in.
                co_return Engine::Texture2D::Create(8, 8);
            });
        Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
        // Takes the info service as a plain pointer, so the service is built first and has to
        // outlive the chooser. The post settings are optional: without a local database null is
        // passed.
        chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(
            Engine::Guid::NewGuid(), *layers, avatarInfo.get(), db ? &db->CoordPostSettingAccessor() : nullptr);
    }
    // The chooser is disposed before the service it points to. Both may be missing after the
    // constructor's early return, hence the tests.
    ~RentalParts() {
        if (chooser) chooser->Dispose();
        if (avatarInfo) avatarInfo->Dispose();
    }

    PrintingScenes scenes;
    std::unique_ptr<Tamsine::AvatarInfoService> avatarInfo;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
};

// Builds the parts on first use. RentalAvatarChooser shares them, so whichever is called first
// creates both the printer and the chooser. The trial and the second-avatar introduction leave
// through this same printer. The pointer stays valid as long as the harness keeps its parts.
Tamsine::ISceneHandler* UiHarness::RentalScenes() {
    if (!rentalParts) rentalParts = std::make_shared<RentalParts>(app, print);
    return &rentalParts->scenes;
}

// The database accessor itself serves as the draft accessor; the pointer conversion keeps null as
// null when the app has no database.
Tamsine::SaveData::ICoordDraftAccessor* UiHarness::RentalDrafts() { return app.LocalDbAccessor(); }

const Tamsine::Master::ITagCampaignMaster* UiHarness::RentalCampaigns() {
    Tamsine::MasterHandler* master = app.Master();
    return master ? &master->TagCampaign() : nullptr;
}

// Null when the parts were built without a profile or a layer handler, so a caller has to be ready
// to work without a chooser.
Tamsine::Coord::CoordAvatarSelectPresenter* UiHarness::RentalAvatarChooser() {
    if (!rentalParts) rentalParts = std::make_shared<RentalParts>(app, print);
    return rentalParts->chooser.get();
}

// Handles the rental words and returns false for others, so the caller can offer them elsewhere.
// The number of arguments is checked before a handler runs, which lets the handlers index the
// words directly.
bool UiHarness::RunRentalCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    // The count leaves out the command word: "draft S 1,2" has three words and two arguments.
    // Extra words are refused, not ignored.
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw UiUsageError(command + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    };
    if (command == "pick") {
        argumentsAre(1);
        Pick(words[1]);
    } else if (command == "menu") {
        argumentsAre(1);
        PressRentalMenu(words[1]);
    } else if (command == "avatar") {
        argumentsAre(1);
        AnswerAvatarChooser(words[1]);
    } else if (command == "draft") {
        argumentsAre(2);
        StoreRentalDraft(words[1], words[2]);
    } else if (command == "drafts") {
        argumentsAre(0);
        PrintRentalDrafts();
    } else {
        return false;
    }
    return true;
}

// Finds the open picker, then the tile. The presenter may still hand out a view that has been
// closed, so Closed() is tested besides null. The choice picker is asked first, and the bonus
// picker is used when no choice picker is open.
void UiHarness::Pick(const std::string& itemId) {
    Presenter* current = Current();
    Tamsine::UI::ShopItemSelectViewBase* picker = nullptr;
    if (current) {
        if (auto* choice = current->ChoiceSelectView(); choice && !choice->Closed())
            picker = choice;
        else if (auto* bonus = current->BonusSelectView(); bonus && !bonus->Closed())
            picker = bonus;
    }
    if (!picker) throw UiUsageError("no item picker is open");
    using Block = Tamsine::UI::ShopItemSelectViewBase::Block;
    // Looks through the avatar block before the scene block and through owned tiles before the
    // others; the first tile with the id is the one tapped.
    for (Block block : {Block::Avatar, Block::Scene})
        for (bool owned : {true, false})
            for (const auto& tile : picker->Tiles(block, owned))
                if (Tamsine::Item* item = tile.item.Get(); item && item->ItemId() == itemId) {
                    // The return follows at once because the tap runs the picker's handlers, which
                    // may change the tiles these loops are walking over.
                    TapOfRental(item->btnMain.Get(), "item tile " + itemId);
                    return;
                }
    throw UiUsageError("the picker shows no item " + itemId);
}

void UiHarness::PressRentalMenu(const std::string& what) {
    if (what != "avatar") throw UiUsageError("menu takes avatar: " + what);
    const auto menus = Tools::OpenScreens<Tamsine::UI::NewRentalPostView>(*app.Layer());
    if (menus.empty()) throw UiUsageError("no rental menu is open");
    // Presses the outfit button of the last menu in the list of open screens, as a tap would, and
    // fails if that button is hidden.
    TapOfRental(menus.back()->coordBtn.Get(), "outfit button");
}

// Answers the last open chooser in one of three ways: its back button (none), the curtain, or the
// row of an avatar. The two words are compared before the number is parsed, so they do not reach
// the id check.
void UiHarness::AnswerAvatarChooser(const std::string& answer) {
    const auto choosers = Tools::OpenScreens<Tamsine::UI::Avatar::AvatarSelectListView>(*app.Layer());
    if (choosers.empty()) throw UiUsageError("no avatar chooser is open");
    Tamsine::UI::Avatar::AvatarSelectListView& chooser = *choosers.back();
    if (answer == "none") {
        TapOfRental(chooser.backButton.Get(), "chooser back button");
        return;
    }
    if (answer == "curtain") {
        // What the layer handler does for a tap on the curtain behind the top screen.
        chooser.OnBackInternal(true);
        return;
    }
    const std::int64_t avatarId = AvatarIdOfRental(answer, "avatar");
    // Walks the rows the layout group has active at the moment. An avatar whose row is not among
    // them is reported as not shown, even if the user has it.
    if (Brivel::UI::LayoutGroup* group = chooser.LayoutGroup())
        for (const auto& [index, listItem] : group->activeItems()) {
            (void)index;
            // The group stores its items under a general type. An item of another class gives null
            // here and is skipped, as is a row that has no record yet.
            auto* row = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(listItem);
            if (row && row->Record() && row->Record()->avatarId == avatarId) {
                // Leaves the loop right after the tap, since choosing an avatar can close the
                // chooser and change the items being walked.
                TapOfRental(row->button.Get(), "avatar row");
                return;
            }
        }
    throw UiUsageError("the chooser shows no avatar " + answer);
}

// Stores a working draft for the shop with one entry per avatar id, in the order given. The ids
// are parsed in full before the database is written, so one bad id means that nothing is stored.
void UiHarness::StoreRentalDraft(const std::string& shopId, const std::string& avatars) {
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    if (!db) throw UiUsageError("no local database to store a draft in");
    std::vector<Tamsine::SaveData::CoordItemDraftData> list;
    // "-": a draft that has no avatar yet.
    if (avatars != "-") {
        std::size_t from = 0;
        // The test includes the end position so that an empty last part is still looked at. "3,"
        // gives 3 and then an empty text, which AvatarIdOfRental refuses instead of dropping it.
        while (from <= avatars.size()) {
            // Without another comma, find returns npos, and min cuts that down to the length. For
            // "12,7" the comma is at 2 and the id is 12; from becomes 3, the end is 4 and the id
            // is 7; from becomes 5 and the loop stops.
            const std::size_t comma = std::min(avatars.find(',', from), avatars.size());
            Tamsine::SaveData::CoordItemDraftData entry;
            entry.AvatarId = AvatarIdOfRental(avatars.substr(from, comma - from), "draft");
            list.push_back(entry);
            from = comma + 1;
        }
    }
    db->RentalPostTempDraftAccessor().SavePostInfo(list, std::nullopt, shopId, {});
}

// Prints one line per stored draft, in the order the collection returns them. Without a database
// it prints nothing, where the draft command throws.
void UiHarness::PrintRentalDrafts() {
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    if (!db) return;
    for (const auto& draft : db->RentalPostTempDraftAccessor().getCollection().FindAll()) {
        std::string avatars;
        for (const auto& entry : draft.CoordItemDraftDataList)
            avatars += (avatars.empty() ? "" : ",") + std::to_string(entry.AvatarId);
        // "?" stands for a draft without a shop id and "-" for one without avatars, the same sign
        // that the draft command takes as input.
        print("draft " + draft.ShopId.value_or("?") + " " + (avatars.empty() ? "-" : avatars));
    }
}

}  // namespace ShopProbe
