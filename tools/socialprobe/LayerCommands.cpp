// socialprobe's layer commands: a user list layer the script owns, set up, filled, typed into and
// printed, and the print lines of whichever layer is shown.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"
#include "tools/socialprobe/OwnLayer.h"
#include "tools/socialprobe/ShownCells.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using Tamsine::UI::UserListView;

namespace {

using AccountItem = Tamsine::UI::UserListAccountItem;

struct OptionName {
    const char* name;
    std::int32_t value;
};

// The layer's flags and their combinations, by name.
constexpr OptionName OptionNames[] = {
    {"Tab", UserListView::Tab},
    {"SearchBar", UserListView::SearchBar},
    {"SortBar", UserListView::SortBar},
    {"BackButton", UserListView::BackButton},
    {"NormalInput", UserListView::NormalInput},
    {"HeaderInput", UserListView::HeaderInput},
    {"FooterLess", UserListView::FooterLess},
    {"HeaderSearch", UserListView::HeaderSearch},
    {"TabSort", UserListView::TabSort},
    {"Minimum", UserListView::Minimum},
};

// Joins the named flags with a bitwise or, so "Tab|SortBar" sets the bits of both. Naming a
// combination together with one of its own flags changes nothing, and an unknown name fails the
// whole word.
std::int32_t OptionFlags(const std::string& word) {
    std::int32_t flags = 0;
    for (const std::string& name : UikitProbe::SplitAt(word, '|')) {
        bool known = false;
        for (const auto& option : OptionNames)
            if (name == option.name) {
                flags |= option.value;
                known = true;
            }
        if (!known) Malformed("no layer option named '" + name + "' (Tab, SearchBar, SortBar, BackButton, ...)");
    }
    return flags;
}

bool IsShown(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }

// A GameObject is asked directly, any other part through the object it sits on. The choice needs
// if constexpr, because a plain if would compile both branches for each type. An empty reference
// counts as hidden.
template <class Part>
bool IsShown(const Engine::ObjectRef<Part>& part) {
    if constexpr (std::is_same_v<Part, Engine::GameObject>)
        return part && part->activeInHierarchy();
    else
        return part && part->gameObject()->activeInHierarchy();
}

std::string Shown(bool shown) { return shown ? "shown" : "hidden"; }

// A missing label and an inactive one both read as "hidden", while a visible label with no text
// still goes through Text.
template <class Text>
std::string TextOrHidden(const Text* text) {
    if (!text || !text->gameObject()->activeInHierarchy()) return "hidden";
    return UikitProbe::Text(text->text());
}

// The field `layer type` writes: the header's or the body's.
Brivel::Input::NativeEditText* FieldOf(const UserListView& view, const std::string& which) {
    // A layer without a header gives null rather than an error here; `layer type` then reports the
    // field as not shown.
    if (which == "header") return view.header ? view.header->input.Get() : nullptr;
    if (which == "body") return view.input.Get();
    Malformed("layer type takes body or header: " + which);
}

std::string AccountRowLine(const UserListView& view, const AccountItem::Data& row) {
    const auto& basic = row.clientUserModel->Basic();
    std::string line = "row " + std::to_string(row.id) + " " + basic.Mid() + " name=" + UikitProbe::Text(basic.Name().Value());
    auto* cell = CellOf<AccountItem>(view, row.id);
    auto* info = cell ? cell->userInfoItem.Get() : nullptr;
    // A row outside the laid-out range has no cell, and the width and labels below can be read
    // only from a cell. Unlike FollowRowLine, nothing is worked out from the shared state instead.
    if (!info) return line + " offscreen";
    line += " namewidth=" + UikitProbe::Number(info->NameMaxWidth());
    line += " relation=" + (info->relationItem ? TextOrHidden(info->relationItem->statusLabel) : std::string("hidden"));
    line += " login=" + (info->loginStatusItem ? TextOrHidden(info->loginStatusItem->statusLabel) : std::string("hidden"));
    return line;
}

}  // namespace

// The returned reference is taken from ownLayer, so it must not be used after ownLayer is reset or
// replaced.
UserListView& SocialScene::OwnLayerOrFail(const std::string& command) const {
    // One the back key or its back button closed is gone as well.
    if (!ownLayer || !ownLayer->view || ownLayer->view->Closed()) Malformed(command + ": no layer is open (layer open)");
    return *ownLayer->view;
}

// Keep this order the same as in ShownRows. If they differed, Print would look for the rows of one
// list among the cells of another.
UserListView* SocialScene::ShownLayer() const {
    if (ownLayer && ownLayer->view && !ownLayer->view->Closed()) return ownLayer->view.Get();
    return FollowLayer();
}

// Returns nullopt for any first word but "layer". The subcommand itself counts as an argument for
// Arity: `layer open` has one, and `layer option` has five, with its values in words[2] to
// words[5].
std::optional<int> SocialScene::LayerCommand(const std::vector<std::string>& words) {
    if (words[0] != "layer") return std::nullopt;
    if (words.size() < 2) Malformed("layer takes open, option, rows, select, type, desc or close");
    const std::string& what = words[1];
    if (what == "open") {
        Arity(words, 1, 1);
        auto opening = app->Layer()->AddAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView);
        UserListView* view = Await("layer open", std::move(opening));
        if (!view) throw Engine::InvalidOperationException("the user list layer did not open");
        // Created only once the view has opened, so a failed opening leaves the earlier state in
        // place. It must exist before WatchLayer runs, which stores its subscriptions in it. Each
        // opening starts with fresh rows and an unbound list.
        ownLayer = std::make_unique<OwnLayer>();
        ownLayer->view = view;
        WatchLayer(*view);
        return 1;
    }
    // Every subcommand below needs an open layer, so without one even an unknown subcommand is
    // reported as a missing layer.
    UserListView& view = OwnLayerOrFail("layer " + what);
    if (what == "option") {
        Arity(words, 5, 5);
        view.SetupOption(OptionFlags(words[2]), UikitProbe::ParseText(words[3], "title"),
                         UikitProbe::ParseText(words[4], "count text"), UikitProbe::ParseText(words[5], "placeholder"));
        return 1;
    }
    if (what == "rows") {
        // At least one mid is needed and at most 999 fit, since "rows" takes up one of the
        // arguments.
        Arity(words, 2, 1000);
        // The rows go in before UpdateList, so the first binding already sees all of them.
        for (std::size_t i = 2; i < words.size(); ++i) AddAccountRow(words[i]);
        // The list is bound once; later rows reach it as additions.
        if (!ownLayer->bound) view.UpdateList(ownLayer->rows);
        ownLayer->bound = true;
        return 1;
    }
    if (what == "select") {
        Arity(words, 2, 2);
        if (words[2] != "on" && words[2] != "off") Malformed("layer select takes on or off: " + words[2]);
        view.SetSelectMode(words[2] == "on");
        return 1;
    }
    if (what == "type") {
        Arity(words, 3, 3);
        Brivel::Input::NativeEditText* field = FieldOf(view, words[2]);
        const std::string text = UikitProbe::ParseText(words[3], "text");
        // Text can be set from here only through DefaultEditText and its component. With any other
        // implementation the cast gives null, and the command ends in the message below.
        auto* fallback = field ? dynamic_cast<Brivel::Input::DefaultEditText*>(&field->Implementation()) : nullptr;
        auto* component = fallback ? fallback->Component() : nullptr;
        // A non-null component implies a non-null field, as it was reached through it, so field
        // can be used in the last test without a check of its own.
        if (!component || !component->input || !IsShown(field->gameObject()))
            Malformed("layer type: the " + words[2] + " field is not shown");
        // The field's own text change, as the keyboard's edits reach it.
        component->input->SetText(text);
        return 1;
    }
    if (what == "desc") {
        // The upper limit of three is there for "add", which names a description as well. Showing
        // and hiding take no further word and narrow the limit to two themselves.
        Arity(words, 2, 3);
        if (words[2] == "add") {
            // The size is tested first, so words[3] is not read when it is absent.
            if (words.size() != 4 || words[3] != "FanRequestDesc") Malformed("layer desc add takes FanRequestDesc");
            view.AddDescriptionObject(UserListView::DescriptionKey::FanRequestDesc);
        } else if (words[2] == "show" || words[2] == "hide") {
            Arity(words, 2, 2);
            view.ChangeViewDescriptionObject(words[2] == "show");
        } else {
            Malformed("layer desc takes add FanRequestDesc, show or hide: " + words[2]);
        }
        return 1;
    }
    if (what == "close") {
        Arity(words, 1, 1);
        // The view is closed while ownLayer still exists, because the reference came from it. The
        // reset then drops the rows, users and subscriptions, and later subcommands fail until
        // `layer open` runs again.
        view.Close(false);
        ownLayer.reset();
        return 1;
    }
    Malformed("layer takes open, option, rows, select, type, desc or close: " + what);
}

// Needs ownLayer to be set, as the new user and row are stored there. `layer rows` makes sure of
// that through OwnLayerOrFail.
void SocialScene::AddAccountRow(const std::string& mid) {
    // My own mid is accepted even if the social store does not list it.
    if (!server->social().UserExists(mid) && mid != selfMid) Malformed("layer rows: no seeded user has the mid " + mid);
    // The user as the server shows them to me, registered in the shared follow and fan state as a
    // list of the app registers what it receives.
    const pb::UserProfileSummary card = LocalServer::CardAsSeenBy(server->services(), selfUid, selfMid, mid);
    auto& user = *app->UserModel();
    const bool isSelf = mid == selfMid;
    // There is no follow relation to oneself, so both handles stay null for my own row. For
    // others, the two entries are made from the same relation on the card. The fan status is
    // registered in both cases.
    auto following = isSelf ? nullptr : user.FollowEntity.AddFollowingInfo(mid, card.follow_relation());
    auto followed = isSelf ? nullptr : user.FollowEntity.AddFollowedInfo(mid, card.follow_relation());
    user.UserFanEntity.AddFanStatus(mid, card.fanclub_join_status());
    // The model receives a plain pointer to the app's fan state and takes over both follow
    // handles, which are empty after the move.
    auto model = std::make_shared<Tamsine::ClientUser::ClientUserModel>(card, &user.UserFanEntity, std::move(following),
                                                                         std::move(followed), isSelf);
    ownLayer->users.push_back(model);
    // The id is raised before use, so after row 3 comes row 4 and no id repeats within a layer. A
    // mid given twice therefore gets two rows, each with its own id for CellOf to find. The row
    // and the users list share one model.
    ownLayer->rows.Add(std::make_shared<AccountItem::Data>(++ownLayer->lastRowId, model));
}

void SocialScene::WatchLayer(UserListView& view) {
    // The subscriptions belong to ownLayer, so events from this view stop being recorded when it
    // is reset or replaced.
    view.MoreLoadObs().Subscribe([this](Engine::Rx::Unit) { harness.Event("moreload"); }).AddTo(ownLayer->subscriptions);
    // Its current value is where it starts, not a change.
    view.InputValue()
        .Skip(1)
        .Subscribe([this](const std::string& value) { harness.Event("inputvalue " + UikitProbe::Text(value)); })
        .AddTo(ownLayer->subscriptions);
}

void SocialScene::PrintLayer(const UserListView& view) const {
    const Tamsine::UI::CommonHeader* header = view.header.Get();
    const bool headerField = header && IsShown(header->inputRoot);
    const bool bodyField = IsShown(view.inputRoot);
    // If both fields are visible, the header's is the one reported, and the field= entry below
    // follows the same order. With neither visible, field is null and the placeholder prints as
    // empty text.
    const Brivel::Input::NativeEditText* field = headerField ? header->input.Get() : bodyField ? view.input.Get() : nullptr;
    std::string line = "layer";
    line += " tab=" + Shown(IsShown(view.tabSelector));
    line += " sort=" + Shown(IsShown(view.sortRow));
    line += " back=" + Shown(header && IsShown(header->backButton));
    line += " title=" + (header ? TextOrHidden(header->mainText.Get()) : std::string("hidden"));
    line += " sub=" + (header ? TextOrHidden(header->subText.Get()) : std::string("hidden"));
    line += std::string(" field=") + (headerField ? "header" : bodyField ? "body" : "none");
    line += " placeholder=" + UikitProbe::Text(field ? field->PlaceHolder() : std::string());
    line += " none=" + Shown(IsShown(view.noneObject));
    // This text is printed even while the object itself is hidden, so none=hidden can stand beside
    // a text that is not empty.
    line += " text=" + UikitProbe::Text(view.noneObjectText ? view.noneObjectText->text() : std::string());
    const Engine::GameObject* descriptions = view.descriptionRoot.Get();
    // Gives the number of children and then whether their root is visible: two descriptions under
    // an inactive root print as desc=2:hidden. The count does not depend on visibility, and a
    // missing root prints 0:hidden.
    line += " desc=" + std::to_string(descriptions ? descriptions->transform()->childCount() : 0) + ":" +
            Shown(IsShown(descriptions));
    harness.Answer(line);
}

void SocialScene::Print() {
    // The profile first: the lists it opens lie on top of it.
    const Tamsine::UI::Profile::ProfileView* profile = ProfileScreen();
    if (profile) PrintProfile(*profile);
    // The edit screens lie on top of the profile.
    PrintEditScreens();
    // The blocked-accounts lists overlap every other list.
    const bool blockList = PrintBlockList();
    // The fan club lists and the join dialog, over whatever the follow lists show.
    const bool fans = PrintFanScreens();
    // The search screen and the hashtag picker lie over the lists.
    const bool search = PrintSearchScreens();
    UserListView* view = ShownLayer();
    if (!view) {
        // "layer none" is the answer only when no list layer is open and none of the profile,
        // block list, fan or search screens was printed either. The edit screens have no say in
        // this.
        if (!profile && !blockList && !fans && !search) harness.Answer("layer none");
        return;
    }
    PrintLayer(*view);
    const UserListView::RowCollection* rows = ShownRows();
    if (!rows) return;
    for (const auto& row : *rows) {
        // Empty slots are passed over without a line.
        if (!row) continue;
        // The casts are tried in turn and the first that fits decides the line. FollowRowLine
        // returns nullopt for records that are not its own, which lets loading rows through to the
        // next test. Anything left is printed as "other", so each non-null row gets exactly one
        // line.
        if (const auto* account = dynamic_cast<const AccountItem::Data*>(row.get()))
            harness.Answer(AccountRowLine(*view, *account));
        else if (auto line = FollowRowLine(*view, *row))
            harness.Answer(*line);
        else if (dynamic_cast<const Tamsine::UI::FollowLoadingItem::Data*>(row.get()))
            harness.Answer("row " + std::to_string(row->id) + " loading");
        else
            harness.Answer("row " + std::to_string(row->id) + " other");
    }
}

}  // namespace SocialProbe
