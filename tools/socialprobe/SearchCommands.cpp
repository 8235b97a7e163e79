// socialprobe's hashtags and search: the search screen (tag and account tabs, or the account picker
// of another feature) and the caption's hashtag picker through their presenters over the app's
// hashtag service and an account search model, as the home scene and the outfit finish screen open
// them, driven by what a user types and taps; the service's cache, post counts and hidden campaigns.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/hashtag/HashTagService.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "app/usersearch/Model.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/core/Guid.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/HashTagStore.h"
#include "localserver/Server.h"
#include "proto/hash_tag.pb.h"
#include "tools/socialprobe/ShownCells.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/socialprobe/Words.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using Tamsine::UI::CoordHashtagSearchView;
using Tamsine::UI::UserListView;
using Tamsine::UserSearch::UserSearchPresenter;
using Row = Brivel::AsyncScrollListView::AsyncListItemData;
using Rows = Engine::Rx::ReactiveCollection<std::shared_ptr<Row>>;

namespace {

using TagItem = Tamsine::UI::UserListHashTagItem;
using CampaignItem = Tamsine::UI::UserListHashTagCampaignItem;
using AccountItem = Tamsine::UI::UserListAccountItem;
using TabType = UserSearchPresenter::TabType;

// The most rows a script may name: far beyond any list a screen keeps.
constexpr int MaxRowIndex = 100000;

template <class Part>
bool Shown(const Part* part) {
    if constexpr (std::is_base_of_v<Engine::GameObject, Part>)
        return part && part->activeInHierarchy();
    else
        return part && part->gameObject()->activeInHierarchy();
}

std::string ShownOrHidden(bool shown) { return shown ? "shown" : "hidden"; }

template <class Text>
std::string TextOf(const Text* text) {
    return text ? text->text() : std::string();
}

const char* KindName(Tamsine::UI::TagDataType type) {
    switch (type) {
        case Tamsine::UI::TagDataType::Normal:
            return "Normal";
        case Tamsine::UI::TagDataType::History:
            return "History";
        case Tamsine::UI::TagDataType::Campaign:
            return "Campaign";
    }
    return "?";
}

std::string ResultName(pb::SearchHashTagResponse::ResultType result) {
    const std::string name = pb::SearchHashTagResponse::ResultType_Name(result);
    return name.empty() ? std::to_string(static_cast<int>(result)) : name;
}

// The field's own text change, as the keyboard's edits reach it.
void TypeInto(Brivel::Input::NativeEditText* field, const std::string& text, const std::string& command) {
    // Each step passes null on: no field gives no fallback and no component, so the check below
    // stops at its first test before field is used. The fallback is also null when the field runs
    // on an implementation other than DefaultEditText.
    auto* fallback = field ? dynamic_cast<Brivel::Input::DefaultEditText*>(&field->Implementation()) : nullptr;
    auto* component = fallback ? fallback->Component() : nullptr;
    if (!component || !component->input || !field->gameObject()->activeInHierarchy())
        Malformed(command + ": the screen shows no text field");
    component->input->SetText(text);
}

// The line of one row as the screen shows it (as the cell draws it when laid out).
template <class View>
std::string RowLine(const View& view, const Row& record) {
    const std::string id = "trow " + std::to_string(record.id);
    if (const auto* row = dynamic_cast<const Tamsine::UI::HeaderItem::Data*>(&record))
        return id + " header " + UikitProbe::Text(row->text);
    if (const auto* row = dynamic_cast<const Tamsine::UI::CautionItem::Data*>(&record))
        return id + " caution " + UikitProbe::Text(row->text);
    if (const auto* row = dynamic_cast<const TagItem::Data*>(&record)) {
        // The record's values are the starting point, and a laid-out cell replaces them with what
        // it draws. A tagCount of 12 gives "12 件" from the record, while a cell whose count is
        // hidden gives empty text, so the same row can print differently once scrolled to.
        std::string name = row->tagName;
        std::string count = std::to_string(row->tagCount) + " 件";
        bool deletable = row->canDelete;
        if (const auto* cell = CellOf<TagItem>(view, row->id)) {
            name = TextOf(cell->nameText.Get());
            count = Shown(cell->countText.Get()) ? TextOf(cell->countText.Get()) : std::string();
            deletable = cell->IsDeleteShown();
        }
        return id + " tag " + KindName(row->tagDataType) + " " + UikitProbe::Text(name) + " count=" + UikitProbe::Text(count) +
               " delete=" + ShownOrHidden(deletable) + " hidden=" + UikitProbe::Bool(row->IsHideCampaign);
    }
    if (const auto* row = dynamic_cast<const CampaignItem::Data*>(&record)) {
        std::string detail = row->detailText;
        bool news = !row->newsId.empty();
        // The cell only overrides whether there is news to open; the id itself is printed from the
        // record in both cases.
        if (const auto* cell = CellOf<CampaignItem>(view, row->id)) {
            detail = TextOf(cell->detailText.Get());
            news = cell->IsOpenNewsShown();
        }
        return id + " campaign " + UikitProbe::Text(detail) + " news=" + (news ? Word(row->newsId) : std::string("none"));
    }
    if (const auto* row = dynamic_cast<const AccountItem::Data*>(&record)) {
        const auto& basic = row->clientUserModel->Basic();
        // Known only from the cell: a row that is not laid out prints select=hidden even where it
        // would show the button once scrolled to.
        bool select = false;
        if (const auto* cell = CellOf<AccountItem>(view, row->id)) select = cell->IsSelectButtonShown();
        return id + " account " + Word(basic.Mid()) + " name=" + UikitProbe::Text(basic.Name().Value()) +
               " select=" + ShownOrHidden(select);
    }
    if (dynamic_cast<const Tamsine::UI::FollowLoadingItem::Data*>(&record) ||
        dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(&record))
        return id + " loading";
    return id + " other";
}

}  // namespace

// Builds the model first, then the two presenters, then subscribes. The model is handed a function
// and not a client, so it asks the network for the client at the time of use. The search presenter
// gets a bare pointer to the model, so the model has to outlive it.
void SocialScene::BuildSearch() {
    auto& user = *app->UserModel();
    auto* network = &app->NetworkEntity();
    Tamsine::HashTag::HashTagService* tags = app->HashTag();
    // Checked once here, as the tag commands and the print later use app->HashTag() without asking
    // again.
    if (!tags) throw Engine::InvalidOperationException("the app built no hashtag service");
    // As the home model builds it.
    searchModel = std::make_unique<Tamsine::UserSearch::Model>(
        [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); },
        user.FollowEntity, user.UserFanEntity);
    Tamsine::UI::CoordHashtagSearchView::RegisterTemplates();
    searchPresenter =
        std::make_unique<UserSearchPresenter>(Engine::Guid::NewGuid(), *app->Layer(), searchModel.get(), tags);
    pickerPresenter =
        std::make_unique<Tamsine::UserSearch::CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), app->Layer(), tags);
    // The home scene's router stands in here: each stream prints.
    searchPresenter->SelectTagObservable()
        .Subscribe([this](const std::string& tag) { harness.Event("selecttag " + UikitProbe::Text(tag)); })
        .AddTo(subscriptions);
    // The pair's second part is an action that may be empty; the line tells whether one came
    // along, and it is not run here.
    searchPresenter->SelectAccountObservable()
        .Subscribe([this](const std::pair<std::string, UserSearchPresenter::SelectAction>& account) {
            harness.Event("selectaccount " + Word(account.first) + (account.second ? " action" : " none"));
        })
        .AddTo(subscriptions);
    searchPresenter->OpenNewsObservable()
        .Subscribe([this](const std::string& newsId) { harness.Event("opennews " + Word(newsId)); })
        .AddTo(subscriptions);
    pickerPresenter->SelectTagObservable()
        .Subscribe([this](const std::string& tag) { harness.Event("pickertag " + UikitProbe::Text(tag)); })
        .AddTo(subscriptions);
}

// The presenters go before the model, as the search presenter was given a pointer to it. The null
// checks let this run after a BuildSearch that stopped halfway, and a second time with no effect
// on the presenters and the model.
void SocialScene::DisposeSearch() {
    if (pickerPresenter) pickerPresenter->Dispose();
    pickerPresenter.reset();
    if (searchPresenter) searchPresenter->Dispose();
    searchPresenter.reset();
    pendingSearchOpening.reset();
    if (searchModel) searchModel->Dispose();
    searchModel.reset();
}

// A closed view the presenter still holds counts as no screen, so that commands after back fail
// with a message instead of acting on it.
UserListView* SocialScene::SearchScreen() const {
    UserListView* view = searchPresenter ? searchPresenter->ListView() : nullptr;
    return view && !view->Closed() ? view : nullptr;
}

CoordHashtagSearchView* SocialScene::PickerScreen() const {
    CoordHashtagSearchView* view = pickerPresenter ? pickerPresenter->ListView() : nullptr;
    return view && !view->Closed() ? view : nullptr;
}

void SocialScene::WatchSearchClosing(Tamsine::AbstractSubLayer& layer, const std::string& kind) {
    // insert reports whether the id is new, so opening the same screen again does not subscribe a
    // second time and print its closing twice. The kind is captured by value, as the handler runs
    // after this call has returned.
    if (!watchedSearchScreens.insert(layer.GetInstanceID()).second) return;
    Engine::TakeUntilDestroy(layer.ClosingObservable(), layer)
        .Subscribe([this, kind](bool closing) {
            if (closing) harness.Event("closed " + kind);
        })
        .AddTo(subscriptions);
}

// Two places can hold an answer back: the call script and the hashtag store. Openings wait on
// their sum, so either of them ends the wait.
int SocialScene::SearchCallsWaiting() const {
    return static_cast<int>(server->rpcScript().HeldCount() + server->hashTags().Waiting());
}

void SocialScene::AwaitSearchQuiet(const std::string& what) {
    // A field change reaches the presenter within a frame; its call goes out after it.
    harness.RunFrames(2);
    // Checked without the frames above, this could pass before any call had gone out and the
    // command would return too soon. Unlike AwaitProfileQuiet it settles once, so a call started
    // by the last frame is not waited for.
    AwaitFrames(what, [this] { return !CallsInFlight(); });
    harness.RunFrames(1);
}

// Gives the rows of the tab that is current at the time of the call; after a tab change they have
// to be asked for again.
Rows& SocialScene::SearchRowsOrFail(const std::string& command) const {
    if (!SearchScreen()) Malformed(command + ": no search screen is open (search open Tag|User, search select)");
    return searchPresenter->DisplayModel(searchPresenter->CurrentTab());
}

// The record of row `word` of `rows` and its cell, brought into view when it is not laid out.
template <class Cell, class View>
std::pair<const typename Cell::Data*, Cell*> SocialScene::RowCellOrFail(View& view, const Rows& rows, const std::string& word,
                                                                       const std::string& command, const char* kind) {
    // Rows count from 0, unlike the links of the link sheet. An index equal to the count is
    // already past the end: with 3 rows, 0 to 2 are accepted.
    const int index = UikitProbe::ParseInt(word, "row", 0, MaxRowIndex);
    if (index >= rows.Count())
        Malformed(command + ": row " + std::to_string(index) + " is past the list's " + std::to_string(rows.Count()) + " rows");
    const auto* row = dynamic_cast<const typename Cell::Data*>(rows[index].get());
    if (!row) Malformed(command + ": row " + std::to_string(index) + " is no " + kind + " row");
    // The cell is found by the record's id, not by its position. When there is none the list is
    // moved and two frames run, since the cell appears as the list lays out the new range.
    Cell* cell = CellOf<Cell>(view, row->id);
    if (!cell) {
        // Brought into view first, as a user scrolls to it.
        if (auto* list = view.ScrollListView()) list->ToIndex(index);
        harness.RunFrames(2);
        cell = CellOf<Cell>(view, row->id);
    }
    // The row exists and is of the right kind by now, so a missing cell is not the script's
    // mistake and is thrown as a different error. Both pointers returned are therefore set.
    if (!cell) throw Engine::InvalidOperationException(command + ": row " + std::to_string(index) + " was not laid out");
    return {row, cell};
}

// Callers may pass null, for example when the header is missing: a button that is absent and one
// that is hidden end in the same message, built from `what`.
void SocialScene::TapShown(Tamsine::UI::ExButton* button, const std::string& command, const std::string& what) {
    if (!button || !button->gameObject()->activeInHierarchy()) Malformed(command + ": the screen shows no " + what);
    Tap(button);
}

// Handles tags, hide, search and picker and returns nothing for other commands, so the caller can
// try elsewhere. As with the profile commands, branches that wait return 0 and those that just act
// return 1.
std::optional<int> SocialScene::SearchCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "tags") {
        // The outer check allows both forms so that words[1] can be read; each form then checks
        // its own number of words.
        Arity(words, 1, 2);
        Tamsine::HashTag::HashTagService& tags = *app->HashTag();
        if (words[1] == "clear") {
            Arity(words, 1, 1);
            tags.Clear();
            return 1;
        }
        if (words[1] == "count") {
            Arity(words, 2, 2);
            const std::string tag = UikitProbe::ParseText(words[2], "tag");
            const std::int64_t count = Await("tags count", tags.GetTargetTagPostCount(tag));
            harness.Answer("count " + std::to_string(count));
            return 0;
        }
        Malformed("tags takes clear or count JSON: " + words[1]);
    }
    if (command == "hide") {
        Arity(words, 1, 1);
        std::int64_t tagId = 0;
        try {
            std::size_t used = 0;
            tagId = std::stoll(words[1], &used);
            // stoll stops at the first character that is no digit, so "12ab" gives 12 with used =
            // 2 while the word has 4 characters. The comparison turns that into an error, and the
            // catch below also takes words with no number and numbers out of range.
            if (used != words[1].size()) throw std::invalid_argument("trailing");
        } catch (const std::exception&) {
            Malformed("hide takes a tag id (a whole number): " + words[1]);
        }
        app->HashTag()->HideCampaign(tagId);
        return 1;
    }
    if (command == "search") return SearchScreenCommand(words);
    if (command == "picker") return PickerCommand(words);
    return std::nullopt;
}

std::optional<int> SocialScene::SearchScreenCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("search takes open, select, type, tab, tap, delete, account or back");
    const std::string& what = words[1];
    if (what == "open" || what == "select") {
        Engine::Task<void> opening;
        if (what == "open") {
            Arity(words, 2, 2);
            // As in profile tab, Malformed ends the command and the value after it only completes
            // the conditional. The words here are Tag and User with capitals, while search tab
            // takes them in lower case.
            const TabType tab = words[2] == "Tag"    ? TabType::HashTag
                                : words[2] == "User" ? TabType::User
                                                     : (Malformed("search open takes Tag or User: " + words[2]), TabType::None);
            opening = searchPresenter->OpenAsync(tab);
        } else {
            Arity(words, 1, 1);
            opening = searchPresenter->OpenSelectAccountModeAsync([this](const std::shared_ptr<Row>& row) {
                const auto* account = dynamic_cast<const AccountItem::Data*>(row.get());
                harness.Event("selected " + (account ? Word(account->clientUserModel->Basic().Mid()) : std::string("none")));
            });
        }
        // A held or delayed first page leaves the opening pending: it is kept until the next one.
        AwaitFrames("search " + what, [this, &opening] { return opening.IsCompleted() || SearchCallsWaiting() > 0; });
        if (opening.IsCompleted()) opening.Result();
        // The task is moved only after its result was read, and kept as a member because it may
        // still be pending when this command returns; storing the next one drops this one.
        pendingSearchOpening = std::make_shared<Engine::Task<void>>(std::move(opening));
        UserListView* view = SearchScreen();
        if (!view) throw Engine::InvalidOperationException("search " + what + ": the search screen did not open");
        WatchSearchClosing(*view, "UserListView");
        AwaitSearchQuiet("search " + what);
        return 0;
    }
    UserListView* view = SearchScreen();
    // Comes before the subcommand is recognised, so an unknown word with no screen open is
    // answered with this message and not with the list of subcommands.
    if (!view) Malformed("search " + what + ": no search screen is open (search open Tag|User, search select)");
    if (what == "type") {
        Arity(words, 2, 2);
        const std::string text = UikitProbe::ParseText(words[2], "text");
        TypeInto(view->header ? view->header->input.Get() : nullptr, text, "search type");
        AwaitSearchQuiet("search type");
        return 0;
    }
    if (what == "tab") {
        Arity(words, 2, 2);
        const TabType tab = words[2] == "tag"    ? TabType::HashTag
                            : words[2] == "user" ? TabType::User
                                                 : (Malformed("search tab takes tag or user: " + words[2]), TabType::None);
        // The tab is found by its drawn label: the type is first turned into its label through
        // TabLabels, then that is compared with the text of the items. Items of another class, or
        // without a text or button, are passed over.
        std::string label;
        for (const auto& [type, text] : UserSearchPresenter::TabLabels())
            if (type == tab) label = text;
        auto* tabs = view->tabSelector.Get();
        if (!Shown(tabs)) Malformed("search tab: the screen shows no tab row");
        for (const auto& item : tabs->TabItems()) {
            const auto* labelled = dynamic_cast<const Tamsine::UI::LabelTabItem*>(item.Get());
            if (labelled && labelled->labelText && labelled->labelText->text() == label && item->button) {
                Tap(item->button.Get());
                AwaitSearchQuiet("search tab");
                return 0;
            }
        }
        Malformed("search tab: the tab row has no tab " + label);
    }
    if (what == "tap" || what == "delete") {
        Arity(words, 2, 2);
        const Rows& rows = SearchRowsOrFail("search " + what);
        const int index = UikitProbe::ParseInt(words[2], "row", 0, MaxRowIndex);
        // An index past the end leaves record null. Both casts below then fail and the last branch
        // is taken, where RowCellOrFail reports the row as past the end, so that message is built
        // in one place.
        const Row* record = index < rows.Count() ? rows[index].get() : nullptr;
        // What a tap means depends on the row: the news button on a campaign, the profile button
        // on an account, the select button on a tag. A delete skips the first two branches, so on
        // such a row it fails with "is no tag row".
        if (what == "tap" && dynamic_cast<const CampaignItem::Data*>(record)) {
            auto [row, cell] = RowCellOrFail<CampaignItem>(*view, rows, words[2], "search tap", "campaign");
            TapShown(cell->openNewsButton.Get(), "search tap " + words[2], "news button on that row");
        } else if (what == "tap" && dynamic_cast<const AccountItem::Data*>(record)) {
            auto [row, cell] = RowCellOrFail<AccountItem>(*view, rows, words[2], "search tap", "account");
            TapShown(cell->openProfileButton.Get(), "search tap " + words[2], "profile button on that row");
        } else {
            auto [row, cell] = RowCellOrFail<TagItem>(*view, rows, words[2], "search " + what, "tag");
            if (what == "tap")
                TapShown(cell->selectButton.Get(), "search tap " + words[2], "button on that row");
            else
                TapShown(cell->deleteButton.Get(), "search delete " + words[2], "delete button on that row");
        }
        AwaitSearchQuiet("search " + what);
        return 0;
    }
    // An account row has two buttons. search tap reaches the profile one, and this command is the
    // way to the select one, which fails when the row does not show it.
    if (what == "account") {
        Arity(words, 3, 3);
        if (words[3] != "profile" && words[3] != "select") Malformed("search account takes N profile|select: " + words[3]);
        const Rows& rows = SearchRowsOrFail("search account");
        auto [row, cell] = RowCellOrFail<AccountItem>(*view, rows, words[2], "search account", "account");
        if (words[3] == "profile")
            TapShown(cell->openProfileButton.Get(), "search account " + words[2], "profile button on that row");
        else
            TapShown(cell->selectButton.Get(), "search account " + words[2], "select button on that row");
        AwaitSearchQuiet("search account");
        return 0;
    }
    if (what == "back") {
        Arity(words, 1, 1);
        auto* header = view->header.Get();
        // No wait follows; the closing is printed by the subscription WatchSearchClosing made when
        // the screen opened.
        TapShown(header ? header->backButton.Get() : nullptr, "search back", "back button");
        return 1;
    }
    Malformed("search takes open, select, type, tab, tap, delete, account or back: " + what);
}

// Follows SearchScreenCommand's order for the picker: open comes first, and the other subcommands
// need its screen. The picker has one row list and no tabs, and its tap and delete act on tag rows
// alone.
std::optional<int> SocialScene::PickerCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("picker takes open, type, tap, delete, done or back");
    const std::string& what = words[1];
    if (what == "open") {
        Arity(words, 1, 1);
        auto opening = pickerPresenter->OpenSelectTagModeAsync();
        AwaitFrames("picker open", [this, &opening] { return opening.IsCompleted() || SearchCallsWaiting() > 0; });
        if (opening.IsCompleted()) opening.Result();
        pendingPickerOpening = std::make_shared<Engine::Task<void>>(std::move(opening));
        CoordHashtagSearchView* view = PickerScreen();
        if (!view) throw Engine::InvalidOperationException("picker open: the picker did not open");
        WatchSearchClosing(*view, "CoordHashtagSearchView");
        AwaitSearchQuiet("picker open");
        return 0;
    }
    CoordHashtagSearchView* view = PickerScreen();
    if (!view) Malformed("picker " + what + ": no picker is open (picker open)");
    if (what == "type") {
        Arity(words, 2, 2);
        TypeInto(view->inputField.Get(), UikitProbe::ParseText(words[2], "text"), "picker type");
        AwaitSearchQuiet("picker type");
        return 0;
    }
    if (what == "tap" || what == "delete") {
        Arity(words, 2, 2);
        // DisplayModel is read at the time of the tap, so the row number means the list as it
        // stands now, which need not be the one printed earlier.
        auto [row, cell] = RowCellOrFail<TagItem>(*view, pickerPresenter->DisplayModel(), words[2], "picker " + what, "tag");
        if (what == "tap")
            TapShown(cell->selectButton.Get(), "picker tap " + words[2], "button on that row");
        else
            TapShown(cell->deleteButton.Get(), "picker delete " + words[2], "delete button on that row");
        AwaitSearchQuiet("picker " + what);
        return 0;
    }
    if (what == "done") {
        Arity(words, 1, 1);
        auto* done = view->doneButton.Get();
        // A done button that is missing or hidden fails; one that is shown but disabled is still
        // handed to Tap, as TapShown does not look at the enabled state.
        TapShown(done ? done->button.Get() : nullptr, "picker done", "done button");
        return 1;
    }
    if (what == "back") {
        Arity(words, 1, 1);
        auto* header = view->header.Get();
        TapShown(header ? header->backButton.Get() : nullptr, "picker back", "back button");
        return 1;
    }
    Malformed("picker takes open, type, tap, delete, done or back: " + what);
}

// Prints the search screen and the picker if open, both when both are, and returns whether there
// was either.
bool SocialScene::PrintSearchScreens() const {
    bool printed = false;
    if (const UserListView* view = SearchScreen()) {
        printed = true;
        const TabType tab = searchPresenter->CurrentTab();
        const Rows& rows = searchPresenter->DisplayModel(tab);
        std::string result;
        // The two tabs have different sources: the account tab has no result code and tells just
        // whether its list exists, while the tag tab prints the result the hashtag service holds
        // now.
        if (tab == TabType::User)
            result = searchModel->AccountDataList().Value() ? "OK" : "NONE";
        else
            result = ResultName(app->HashTag()->TagDataList().Value().result);
        const auto* header = view->header.Get();
        const auto* field = header ? header->input.Get() : nullptr;
        // done, left and color are fixed words here: the line keeps the same fields as the
        // picker's, so both can be read alike. rows counts empty entries too, though the loop
        // below prints no line for them.
        harness.Answer("list result=" + result + " rows=" + std::to_string(rows.Count()) +
                       " none=" + ShownOrHidden(Shown(view->noneObject.Get())) +
                       " text=" + UikitProbe::Text(TextOf(view->noneObjectText.Get())) +
                       " done=disabled field=" + UikitProbe::Text(field ? field->Text() : std::string()) +
                       " left=\"\" color=default");
        for (const auto& row : rows)
            if (row) harness.Answer(RowLine(*view, *row));
    }
    if (const CoordHashtagSearchView* view = PickerScreen()) {
        printed = true;
        const Rows& rows = pickerPresenter->DisplayModel();
        harness.Answer("list result=" + ResultName(app->HashTag()->TagDataList().Value().result) +
                       " rows=" + std::to_string(rows.Count()) + " none=" + ShownOrHidden(view->IsNoneObjectShown()) +
                       " text=" + UikitProbe::Text(TextOf(view->noneObjectText.Get())) +
                       " done=" + (view->IsDoneButtonEnabled() ? "enabled" : "disabled") +
                       " field=" + UikitProbe::Text(view->FieldText()) + " left=" + UikitProbe::Text(view->CountText()) +
                       " color=" + (view->IsCountAtLimit() ? "limit" : "default"));
        for (const auto& row : rows)
            if (row) harness.Answer(RowLine(*view, *row));
    }
    return printed;
}

}  // namespace SocialProbe
