// socialprobe's fan clubs: the own club's members and requests and the joined clubs through the fan
// presenter, as the home scene opens them, driven by taps on their tabs, sort buttons and rows; the
// option dialog, the leave confirmation and the join dialog; the signed-in user's fan-club flags.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <google/protobuf/util/json_util.h>

#include "app/application/ApplicationOperator.h"
#include "app/fan/FanDefine.h"
#include "app/fan/Model.h"
#include "app/fan/Presenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanMemberListItem.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/fan/FanRequestListItem.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserModel.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "localserver/ChatStore.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"
#include "proto/fanclub.pb.h"
#include "tools/OpenScreens.h"
#include "tools/socialprobe/OwnLayer.h"
#include "tools/socialprobe/ShownCells.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/socialprobe/Words.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using MemberItem = Tamsine::UI::FanMemberListItem;
using RequestItem = Tamsine::UI::FanRequestListItem;
using Tamsine::Fan::TabStatus;

namespace {

// The titles the home scene gives the two lists.
constexpr const char* MyFanClubTitle = "Myファンクラブ";
constexpr const char* FanListTitle = "参加中のファンクラブ";
// The tab labels, as the own club's tab row shows them.
constexpr const char* FanTabLabel = "ファン";
constexpr const char* RequestTabLabel = "リクエスト";
// A request row turns red when no more than this is left.
const Engine::TimeSpan AlertTime = Engine::TimeSpan::FromDays(1);

// A null reference counts as hidden. Activity is read through the hierarchy, so a part that is
// itself active still reads as hidden when a parent object is switched off.
template <class Part>
bool Shown(const Engine::ObjectRef<Part>& part) {
    // A GameObject is asked directly; other parts are asked through the object they sit on. The
    // choice has to be made at compile time, because each branch uses calls that the other kind of
    // type need not have.
    if constexpr (std::is_same_v<Part, Engine::GameObject>)
        return part && part->activeInHierarchy();
    else
        return part && part->gameObject()->activeInHierarchy();
}

std::string ShownWord(bool shown) { return shown ? "shown" : "hidden"; }

// Works for any type with a text() getter. A null reference gives an empty string, so the printing
// code can pass optional labels without checking them first.
template <class Text>
std::string TextOf(const Engine::ObjectRef<Text>& text) {
    return text ? text->text() : std::string();
}

// Two unrelated row types stand for loading, so both casts are tried. A null row gives false,
// since dynamic_cast of a null pointer yields null.
bool IsLoadingRow(const Brivel::AsyncScrollListView::AsyncListItemData* row) {
    return dynamic_cast<const Tamsine::UI::FollowLoadingItem::Data*>(row) ||
           dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(row);
}

}  // namespace

// The presenter works on the app's own layer and follow entity and on fanModel, the same model
// that FanRows and AwaitFanQuiet read. That is how the commands here see what the presenter loads.
void SocialScene::BuildFans() {
    auto& user = *app->UserModel();
    fanPresenter = std::make_unique<Tamsine::Fan::Presenter>(Engine::Guid::NewGuid(), *app->Layer(), user.FollowEntity,
                                                             *fanModel);
}

// The presenter is disposed before the profiles its join dialogs were opened with, and each
// profile is disposed before its last reference here is dropped. A second call finds a null
// presenter and empty containers and does nothing.
void SocialScene::DisposeFans() {
    if (fanPresenter) fanPresenter->Dispose();
    fanPresenter.reset();
    pendingFanOpening.reset();
    for (const auto& profile : joinProfiles) profile->Dispose();
    joinProfiles.clear();
    joinToggles.clear();
}

// Null means no usable list. fan back does not set fanScreen back to None, so after a list has
// closed it is the Closed check that stops later commands from touching the old view.
Tamsine::UI::UserListView* SocialScene::FanListLayer() const {
    if (fanScreen == FanScreen::None || !fanView || fanView->Closed()) return nullptr;
    return fanView.Get();
}

// For commands that need an open list. It relies on Malformed not returning: the dereference after
// it is reached only with a view.
Tamsine::UI::UserListView& SocialScene::FanListLayerOrFail(const std::string& command) const {
    auto* view = FanListLayer();
    if (!view) Malformed(command + ": no fan club list is open (fan my Fan|Request, fan joined)");
    return *view;
}

// Gives the model's collection behind the shown list, or null exactly when FanListLayer gives
// null. For the own club the model's current tab decides, not the tab row on screen. PressFanRow
// also uses positions in this collection as scroll positions.
const Tamsine::UI::UserListView::RowCollection* SocialScene::FanRows() const {
    if (!FanListLayer()) return nullptr;
    if (fanScreen == FanScreen::Joined) return &fanModel->FanList();
    return fanModel->CurrentTab() == TabStatus::Request ? &fanModel->RequestList() : &fanModel->MemberList();
}

// Called after a tap, an opening or a scroll, so that the next command sees a settled list. The
// first frame lets the action issue its calls before anything is measured; otherwise the list
// could look quiet too early.
void SocialScene::AwaitFanQuiet(const std::string& what) {
    harness.RunFrames(1);
    // The list asks for its next page again while its last row stays in view: quiet is when two
    // frames pass without a call and without loading.
    for (int round = 0; round < AwaitFrameLimit; ++round) {
        // Loading may still be on when the script holds a reply, because that page cannot finish
        // until the reply is let go. Without a held reply, both the calls and the loading flag
        // must come to rest.
        AwaitFrames(what, [this] {
            return !CallsInFlight() && (server->rpcScript().HeldCount() > 0 || !fanModel->IsLoading().Value());
        });
        // The count is compared across two frames. If it was 4 before and is 5 after, the list has
        // asked for another page and the loop goes round again; if it is still 4 and nothing
        // loads, the list is quiet.
        const std::size_t calls = server->rpcScript().CallCount();
        harness.RunFrames(2);
        if (server->rpcScript().CallCount() == calls && !fanModel->IsLoading().Value()) return;
        // With a held reply the wait ends here even if loading is on or new calls were made, since
        // further rounds would not release it.
        if (server->rpcScript().HeldCount() > 0) return;
    }
    // Reached only when every round saw a new call or renewed loading, with no reply held. The
    // bound keeps a list that pages endlessly from hanging the script.
    throw Engine::InvalidOperationException(what + " kept asking for pages");
}

// The list layer the presenter opened: the front-most one that is neither the script's own nor the
// blocked-accounts list.
void SocialScene::TakeFanList(FanScreen screen, const std::string& what) {
    const Tamsine::UI::UserListView* own = ownLayer && ownLayer->view ? ownLayer->view.Get() : nullptr;
    const Tamsine::UI::UserListView* blocked = BlockList();
    Tamsine::UI::UserListView* found = nullptr;
    // There is no break, so a later match replaces an earlier one and the last list in the order
    // of OpenScreens is taken.
    for (auto* view : Tools::OpenScreens<Tamsine::UI::UserListView>(*app->Layer()))
        if (view != own && view != blocked) found = view;
    // Thrown before the two assignments below, so a failed opening leaves the earlier fanView and
    // fanScreen as they were.
    if (!found) throw Engine::InvalidOperationException(what + ": the list did not open");
    fanView = Engine::ObjectRef<Tamsine::UI::UserListView>(found);
    fanScreen = screen;
}

// An empty result means the first word is not one of this function's commands; wrong arguments to
// a known command go to Malformed instead. words must not be empty. Arity does not count the
// command itself: fan my Request is three words and passes as two.
std::optional<int> SocialScene::FanCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "fanstatus") {
        Arity(words, 1, 1);
        pb::UserFanclubSummary summary;
        // The JSON may come as a quoted script text, which is unescaped first, or bare. A JSON
        // object starts with a brace, so the leading quote tells the two apart.
        const std::string json = words[1].starts_with('"') ? UikitProbe::ParseText(words[1], "summary") : words[1];
        const auto parsed = google::protobuf::util::JsonStringToMessage(json, &summary);
        if (!parsed.ok()) {
            const std::string why(parsed.message());
            // Only the first line of the parser's message is kept. If it has no line break, find
            // gives npos and substr keeps the whole text.
            Malformed("fanstatus: not a UserFanclubSummary in JSON: " + why.substr(0, why.find('\n')));
        }
        harness.Answer("status " + std::to_string(static_cast<std::int32_t>(Tamsine::Fan::FanDefine::GetStatus(summary))));
        return 0;
    }
    if (command == "fanoption") {
        Arity(words, 1, 1);
        const auto open = Tools::OpenScreens<Tamsine::UI::FanOptionDialog>(*app->Layer());
        if (open.empty()) Malformed("fanoption: no fan option dialog is open");
        auto& dialog = *open.back();
        // The comma expression reports an unknown word and then supplies a null pointer merely to
        // give the conditional its type; that value is not used, as Malformed does not return.
        Tamsine::UI::ExButton* button = words[1] == "delete"     ? dialog.deleteBtn.Get()
                                        : words[1] == "withdraw" ? dialog.withdrawBtn.Get()
                                                                 : (Malformed("fanoption takes delete or withdraw: " + words[1]), nullptr);
        // A button that exists but is inactive is refused, so a script can press only what the
        // dialog really shows for this club.
        if (!button || !button->gameObject()->activeInHierarchy())
            Malformed("fanoption: the dialog shows no " + words[1] + " button");
        Tap(button);
        AwaitFanQuiet("fanoption " + words[1]);
        return 1;
    }
    if (command == "joindialog") {
        Arity(words, 1, 1);
        if (words[1] != "press") Malformed("joindialog takes press: " + words[1]);
        const auto open = Tools::OpenScreens<Tamsine::UI::FanJoinDialog>(*app->Layer());
        if (open.empty()) Malformed("joindialog press: no join dialog is open");
        auto* button = open.back()->joinBtn.Get();
        if (!button || !button->gameObject()->activeInHierarchy()) Malformed("joindialog press: the dialog shows no join button");
        Tap(button);
        AwaitFanQuiet("joindialog press");
        return 1;
    }
    if (command != "fan") return std::nullopt;
    if (words.size() < 2) Malformed("fan takes my, joined, tab, sort, scroll, accept, reject, menu, join or back");
    const std::string& what = words[1];
    if (what == "my") {
        Arity(words, 2, 2);
        // These words are case-sensitive and capitalised, unlike those of fan tab, which takes fan
        // and request in lower case.
        const TabStatus tab = words[2] == "Fan"       ? TabStatus::Fan
                              : words[2] == "Request" ? TabStatus::Request
                                                      : (Malformed("fan my takes Fan or Request: " + words[2]), TabStatus::Fan);
        auto opening = fanPresenter->OpenMyFanClub(
            MyFanClubTitle, tab, {}, [this](const std::string& mid) { harness.Event("select " + Word(mid)); }, {});
        // A held first page leaves the opening pending: it is kept until the next opening.
        const auto done = [this, &opening] { return opening.IsCompleted() || server->rpcScript().HeldCount() > 0; };
        // The lambda holds opening by reference, so this wait has to finish before the next line
        // moves opening away.
        AwaitFrames("fan my", done);
        pendingFanOpening = std::make_shared<decltype(opening)>(std::move(opening));
        TakeFanList(FanScreen::MyClub, "fan my");
        AwaitFanQuiet("fan my");
        return 0;
    }
    if (what == "joined") {
        Arity(words, 1, 1);
        fanPresenter->OpenFanList(FanListTitle, {}, [this](const std::string& mid) { harness.Event("select " + Word(mid)); },
                                  {});
        // The layer comes a frame or more later; its first page after that.
        AwaitFrames("fan joined", [this] {
            // Leaves out the same two layers as TakeFanList, so that the wait does not end on a
            // list which TakeFanList would then pass over.
            for (auto* view : Tools::OpenScreens<Tamsine::UI::UserListView>(*app->Layer()))
                if (view != BlockList() && !(ownLayer && ownLayer->view.Get() == view)) return true;
            return false;
        });
        TakeFanList(FanScreen::Joined, "fan joined");
        AwaitFanQuiet("fan joined");
        return 0;
    }
    if (what == "tab") {
        Arity(words, 2, 2);
        const char* label = words[2] == "fan"       ? FanTabLabel
                            : words[2] == "request" ? RequestTabLabel
                                                    : (Malformed("fan tab takes fan or request: " + words[2]), "");
        auto& view = FanListLayerOrFail("fan tab");
        auto* tabs = view.tabSelector.Get();
        if (!tabs || !tabs->gameObject()->activeInHierarchy()) Malformed("fan tab: the list shows no tab row");
        // Tabs are found by the text drawn on them, so fan looks for ファン and request for リクエスト.
        // Tabs of another type, without a label or without a button are passed over.
        for (const auto& item : tabs->TabItems()) {
            const auto* labelled = dynamic_cast<const Tamsine::UI::LabelTabItem*>(item.Get());
            if (labelled && labelled->labelText && labelled->labelText->text() == label && item->button) {
                Tap(item->button.Get());
                AwaitFanQuiet("fan tab");
                return 0;
            }
        }
        Malformed(std::string("fan tab: the tab row has no tab ") + label);
    }
    if (what == "sort") {
        Arity(words, 2, 2);
        if (words[2] != "asc" && words[2] != "desc") Malformed("fan sort takes asc or desc: " + words[2]);
        auto& view = FanListLayerOrFail("fan sort");
        auto* sort = view.sortRow.Get();
        // A missing sort row and a missing button both end as null here, so the single check below
        // covers them together with a hidden button.
        auto* button = sort ? (words[2] == "asc" ? sort->ascButton.Get() : sort->descButton.Get()) : nullptr;
        if (!button || !button->gameObject()->activeInHierarchy()) Malformed("fan sort: the list shows no sort row");
        Tap(button);
        AwaitFanQuiet("fan sort");
        return 0;
    }
    if (what == "scroll") {
        Arity(words, 2, 2);
        if (words[2] != "end") Malformed("fan scroll takes end: " + words[2]);
        auto& view = FanListLayerOrFail("fan scroll end");
        // ScrollListToEnd gives the number of frames to run for the scroll. Only then is the list
        // waited on, since reaching the last row can call for the next page.
        harness.RunFrames(ScrollListToEnd(view.ScrollListView(), "fan scroll end"));
        AwaitFanQuiet("fan scroll end");
        return 0;
    }
    if (what == "accept" || what == "reject") {
        Arity(words, 2, 2);
        PressFanRow(words[2], what);
        AwaitFanQuiet("fan " + what);
        return 1;
    }
    if (what == "menu") {
        Arity(words, 2, 2);
        PressFanRow(words[2], what);
        // The option dialog opens over a few frames.
        AwaitFrames("fan menu", [this] { return !Tools::OpenScreens<Tamsine::UI::FanOptionDialog>(*app->Layer()).empty(); });
        return 1;
    }
    if (what == "join") {
        Arity(words, 2, 3);
        // Four words mean the optional last one was given: fan join MID follow. Anything else in
        // that place is refused, not ignored.
        if (words.size() == 4 && words[3] != "follow") Malformed("fan join takes MID [follow]: " + words[3]);
        OpenJoinDialog(words[2], words.size() == 4);
        return 1;
    }
    if (what == "back") {
        Arity(words, 1, 1);
        auto& view = FanListLayerOrFail("fan back");
        auto* header = view.header.Get();
        if (!header || !Shown(header->backButton)) Malformed("fan back: the list shows no back button");
        Tap(header->backButton.Get());
        return 1;
    }
    Malformed("fan takes my, joined, tab, sort, scroll, accept, reject, menu, join or back: " + what);
}

void SocialScene::OpenJoinDialog(const std::string& mid, bool withFollow) {
    if (mid == selfMid || !server->social().UserExists(mid)) Malformed("fan join: no seeded user other than me has the mid " + mid);
    // The user as the server shows them to me, with the follow marks registered as the profile
    // screen registers them before it offers the join.
    pb::UserProfileSummary card = LocalServer::CardAsSeenBy(server->services(), selfUid, selfMid, mid);
    // A card of a person leaves the player code out; the profile the dialog opens from has it.
    if (card.player_code().empty())
        if (const auto person = server->chats().FindPerson(mid)) card.set_player_code(person->code);
    auto& user = *app->UserModel();
    // The returned handles are kept in joinToggles until DisposeFans. Follow marks and fan status
    // go in before the profile is built and the dialog opened, so both start from the registered
    // state.
    joinToggles.push_back(user.FollowEntity.AddFollowingInfo(mid, card.follow_relation()));
    joinToggles.push_back(user.FollowEntity.AddFollowedInfo(mid, card.follow_relation()));
    user.UserFanEntity.AddFanStatus(mid, card.fanclub_join_status());
    // The profile is given a pointer to the app's fan entity, not a copy. It is kept in
    // joinProfiles so that it can be disposed in DisposeFans.
    auto profile = std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(card, &user.UserFanEntity, false);
    joinProfiles.push_back(profile);
    fanPresenter->OpenFanJoinDialog(profile, withFollow);
    AwaitFrames("fan join", [this] { return !Tools::OpenScreens<Tamsine::UI::FanJoinDialog>(*app->Layer()).empty(); });
}

// Finds the row by mid in the model's data, then its cell by the row's id, because only rows near
// the view have cells. The first matching row is pressed. accept and reject look at request rows,
// any other part at member rows.
void SocialScene::PressFanRow(const std::string& mid, const std::string& part) {
    auto& view = FanListLayerOrFail("fan " + part);
    const auto* rows = FanRows();
    const bool request = part == "accept" || part == "reject";
    for (int i = 0; rows && i < rows->Count(); ++i) {
        const auto* record = (*rows)[i].get();
        std::uint64_t id = 0;
        if (request) {
            const auto* row = dynamic_cast<const RequestItem::Data*>(record);
            // Null records, loading rows and rows of the other kind fail the cast and are skipped
            // here too.
            if (!row || row->Mid != mid) continue;
            id = row->id;
        } else {
            const auto* row = dynamic_cast<const MemberItem::Data*>(record);
            if (!row || row->Mid != mid) continue;
            id = row->id;
        }
        // A lambda because the lookup runs twice: the cell for this id may exist only after the
        // list has scrolled to it.
        const auto cellOf = [&]() -> Tamsine::UI::ExButton* {
            if (request) {
                auto* cell = CellOf<RequestItem>(view, id);
                if (!cell) return nullptr;
                return part == "accept" ? cell->acceptButton.Get() : cell->rejectButton.Get();
            }
            auto* cell = CellOf<MemberItem>(view, id);
            return cell ? cell->menuButton.Get() : nullptr;
        };
        Tamsine::UI::ExButton* button = cellOf();
        if (!button) {
            // Brought into view first, as a user scrolls to it.
            view.ScrollListView()->ToIndex(i);
            harness.RunFrames(2);
            button = cellOf();
        }
        if (!button) throw Engine::InvalidOperationException("fan " + part + ": the row of " + mid + " was not laid out");
        // Still no button after scrolling is an error of the run and throws above; a button that
        // is there but hidden is reported as a mistake in the script.
        if (!button->gameObject()->activeInHierarchy()) Malformed("fan " + part + ": the row of " + mid + " shows no such button");
        return Tap(button);
    }
    Malformed("fan " + part + ": the shown list has no " + (request ? "request" : "member") + " row of " + mid);
}

bool SocialScene::PrintFanScreens() const {
    bool printed = false;
    if (const auto* view = FanListLayer()) {
        printed = true;
        // Safe to dereference: FanRows is null only when FanListLayer is, and that was just
        // checked.
        const auto& rows = *FanRows();
        const char* tab = fanScreen == FanScreen::Joined                 ? "joined"
                          : fanModel->CurrentTab() == TabStatus::Request ? "request"
                                                                         : "fan";
        harness.Answer(std::string("fanlist tab=") + tab + " rows=" + std::to_string(rows.Count()) +
                       " none=" + ShownWord(Shown(view->noneObject)) + " text=" + UikitProbe::Text(TextOf(view->noneObjectText)) +
                       " desc=" + ShownWord(Shown(view->descriptionRoot)));
        for (int i = 0; i < rows.Count(); ++i) {
            const auto* record = rows[i].get();
            // An empty slot prints no line but is still counted in rows=, so that number can be
            // higher than the number of frow lines.
            if (!record) continue;
            const std::string id = std::to_string(record->id);
            if (const auto* row = dynamic_cast<const MemberItem::Data*>(record)) {
                // As drawn when laid out; else what the cell would draw.
                const auto* cell = CellOf<MemberItem>(*view, row->id);
                const std::string date = cell ? TextOf(cell->dateText) : Tamsine::TimeExtension::FormatDateTime(row->Date);
                harness.Answer("frow " + id + " " + Word(row->Mid) + " name=" + UikitProbe::Text(row->UserName) +
                               " date=" + UikitProbe::Text(date) + " remain=none color=none");
            } else if (const auto* row = dynamic_cast<const RequestItem::Data*>(record)) {
                const auto* cell = CellOf<RequestItem>(*view, row->id);
                std::string date, remain, color;
                if (cell) {
                    date = TextOf(cell->dateText);
                    remain = TextOf(cell->remainText);
                    const Engine::Color drawn = cell->remainText ? cell->remainText->color() : Engine::Color();
                    // The drawn colour is compared with the cell's own red and gray settings, so
                    // none means it matches neither of them.
                    color = drawn == cell->redColor.Color() ? "red" : drawn == cell->grayColor.Color() ? "gray" : "none";
                } else {
                    date = Tamsine::TimeExtension::FormatDateTime(row->Date);
                    remain = "あと" + Tamsine::TimeExtension::ToRemainingTimeString(row->Expire);
                    // Uses the one-day AlertTime: a request with 20 hours left is given as red,
                    // one with three days left as gray.
                    color = Tamsine::TimeExtension::IsTimeLeft(row->Expire, AlertTime) ? "red" : "gray";
                }
                harness.Answer("frow " + id + " " + Word(row->Mid) + " name=" + UikitProbe::Text(row->UserName) +
                               " date=" + UikitProbe::Text(date) + " remain=" + UikitProbe::Text(remain) + " color=" + color);
            } else if (IsLoadingRow(record)) {
                harness.Answer("frow " + id + " loading");
            } else {
                harness.Answer("frow " + id + " other");
            }
        }
    }
    // Runs whether or not a list is open, and prints a line for each open join dialog.
    for (auto* dialog : Tools::OpenScreens<Tamsine::UI::FanJoinDialog>(*app->Layer())) {
        printed = true;
        // A visible follow status wins over the plain follow label, so when both are shown only
        // the status and its text are printed.
        std::string follow = Shown(dialog->followStatus)  ? "status:" + UikitProbe::Text(TextOf(dialog->followStatusLabel))
                             : Shown(dialog->followLabel) ? std::string("label")
                                                          : std::string("none");
        harness.Answer("joindialog name=" + UikitProbe::Text(TextOf(dialog->userName)) +
                       " id=" + UikitProbe::Text(TextOf(dialog->userId)) +
                       " label=" + UikitProbe::Text(TextOf(dialog->joinBtnLabel)) + " follow=" + follow);
    }
    return printed;
}

}  // namespace SocialProbe
