// socialprobe's blocking and reporting: the blocked-accounts list, the report views and the block
// dialog through the report presenter, with the clean-up after a block wired as the home scene
// wires it, and the follow marks the block resets.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/comment/Model.h"
#include "app/fan/Model.h"
#include "app/master/MasterHandler.h"
#include "app/followlist/Model.h"
#include "app/report/Presenter.h"
#include "app/talklist/MessageRequestListModel.h"
#include "app/talklist/Model.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/report/ContentReportToggle.h"
#include "app/ui/report/ContentReportView.h"
#include "app/ui/userlist/UserListUnblockItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/userblock/BlockListPresenter.h"
#include "app/userblock/UserBlockModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "proto/report.pb.h"
#include "tools/OpenScreens.h"
#include "tools/socialprobe/ShownCells.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/socialprobe/Words.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using UnblockItem = Tamsine::UI::UserListUnblockItem;

namespace {

// A name as a JSON string, or a bare word.
std::string NameWord(const std::string& word) {
    // The first character decides: a leading double quote sends the word through ParseText, while
    // a plain word such as Bob comes back unchanged. The empty test has to stand first, because
    // front() on an empty string is undefined.
    return !word.empty() && word.front() == '"' ? UikitProbe::ParseText(word, "name") : word;
}

bool Displayed(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }

template <class Part>
bool Displayed(const Engine::ObjectRef<Part>& part) {
    // An unset reference answers false instead of being followed. The whole hierarchy counts, so a
    // button that is active itself but sits under a hidden parent is not displayed.
    return part && part->gameObject()->activeInHierarchy();
}

std::string ReasonName(pb::ReportReason reason) { return pb::ReportReason_Name(reason); }

}  // namespace

// Builds the block model before the two presenters because both take a reference to it, and the
// comment, fan and talk list models before the subscription whose callback uses them. followModel
// and postEvents are not made here, so they must exist before a block is announced.
void SocialScene::BuildBlocking() {
    auto& user = *app->UserModel();
    auto* network = &app->NetworkEntity();
    // Each call asks the network entity for its client anew, so the models follow a client that is
    // replaced later. The lambda holds a plain pointer into app, which therefore has to outlive
    // the models built with it.
    const auto getClient = [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); };
    // As the home model builds them: one block model shared by the list and the report presenter.
    blockModel = std::make_unique<Tamsine::UserBlock::UserBlockModel>(getClient);
    commentModel = std::make_unique<Tamsine::Comment::Model>(getClient, app->Master()->BannedGiphy());
    fanModel = std::make_unique<Tamsine::Fan::Model>(getClient, user.UserFanEntity);
    talkListModel = std::make_unique<Tamsine::TalkList::Model>(getClient, user.AccountEntity);
    // The home model's clean-up, step by step in its order; each step is told before it runs.
    blockModel->BlockUserObs()
        .Subscribe([this](const std::string& mid) {
            // Holding mid by reference is enough here, since step is called only within this
            // callback and is not stored. The event goes out before the removal it names, so a
            // step that throws is the last one in the log.
            const auto step = [this, &mid](const char* what) { harness.Event(std::string("cleanup ") + what + " " + Word(mid)); };
            step("posts");
            Tamsine::Post::Model::PostEvent postEvent;
            // One event carries the author's mid for all of their posts; whoever listens to
            // postEvents finds the posts to drop.
            postEvent.OneOf = Tamsine::Post::Model::PostEvent::OneOfCase::DeleteByUserMid;
            postEvent.UserMid = mid;
            postEvents.OnNext(postEvent);
            step("follows");
            // Both directions go: the blocked user as someone followed and as a follower. Leaving
            // out either call would keep half of the relation in the follow model.
            followModel->RemoveFollowingUser(mid);
            followModel->RemoveFollowerUser(mid);
            step("comments");
            commentModel->RemoveUserComment(mid);
            step("fans");
            fanModel->RemoveUser(mid);
            step("requests");
            talkListModel->MessageRequestListModel().RemoveUser(mid);
        })
        .AddTo(subscriptions);

    Tamsine::LayerHandler& layers = *app->Layer();
    blockListPresenter = std::make_unique<Tamsine::UserBlock::BlockListPresenter>(Engine::Guid::NewGuid(), layers, *blockModel);
    // The presenter gets the same block model that the clean-up above subscribes to. With a model
    // of its own, a block made from a report view would not reach that clean-up.
    reportPresenter = std::make_unique<Tamsine::Report::Presenter>(Engine::Guid::NewGuid(), layers, user.FollowEntity,
                                                                   user.ReportEntity, *blockModel);
    // This is the presenter's own notice of a block, printed as `blocked`, apart from the
    // `cleanup` lines that come from the block model.
    reportPresenter->BlockUserObs()
        .Subscribe([this](const std::string& mid) { harness.Event("blocked " + Word(mid)); })
        .AddTo(subscriptions);
}

// Tears down the users of the block model before the model itself, since both presenters hold a
// reference to it. Each pointer is tested first, so a call before BuildBlocking, or a second call,
// does nothing. The subscriptions made in BuildBlocking are not ended here; they belong to
// `subscriptions`.
void SocialScene::DisposeBlocking() {
    if (reportPresenter) reportPresenter->Dispose();
    reportPresenter.reset();
    if (blockListPresenter) blockListPresenter->Dispose();
    blockListPresenter.reset();
    if (talkListModel) talkListModel->Dispose();
    talkListModel.reset();
    if (fanModel) fanModel->Dispose();
    fanModel.reset();
    commentModel.reset();
    if (blockModel) blockModel->Dispose();
    blockModel.reset();
}

// The mid is copied into the closure because the presenter may run the action long after the
// command's words are gone. `this` is a plain pointer, so the scene must outlive any view that
// still holds the action.
std::function<void()> SocialScene::BlockAction(const std::string& mid) {
    return [this, mid] { harness.Event("action " + Word(mid)); };
}

// Takes the line if its first word is one of this group's and answers a number; nullopt tells the
// caller that the word is none of these. Bad arguments do not come back as nullopt but end in
// Malformed, which does not return.
std::optional<int> SocialScene::BlockCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "blocklist") {
        BlockListCommand(words);
        // `blocklist scroll end` has already run its frames and waited for the pages by the time
        // it gets here, so it answers 0; the other forms answer 1.
        return words.size() > 1 && words[1] == "scroll" ? 0 : 1;
    }
    if (command == "report") {
        ReportCommand(words);
        return 1;
    }
    if (command == "blockdialog") {
        // The word count is part of the test, so `blockdialog press` presses the button, while
        // `blockdialog press Bob` has three words and opens a dialog for the mid `press`.
        if (words.size() == 2 && (words[1] == "press" || words[1] == "back")) {
            // The lookup also guards `back`: without an open block dialog the line fails here,
            // instead of the back key closing some other screen.
            auto& dialog = FrontBlockDialogOrFail("blockdialog " + words[1]);
            if (words[1] == "press") {
                if (!Displayed(dialog.blockButton)) Malformed("blockdialog press: the dialog shows no block button");
                Tap(dialog.blockButton.Get());
            } else {
                app->Layer()->OnBack();
            }
            return 1;
        }
        if (words.size() != 3) Malformed("blockdialog takes MID NAME, press or back");
        const std::string mid = words[1];
        auto opening = reportPresenter->OpenBlockDialog(mid, NameWord(words[2]), false, BlockAction(mid));
        Await("blockdialog", std::move(opening));
        return 1;
    }
    if (command == "relation") {
        // Arity counts the words after the command, so `relation m1` has exactly one.
        Arity(words, 1, 1);
        const auto& follows = app->UserModel()->FollowEntity;
        const auto following = follows.GetFollowingInfoModel(words[1]);
        const auto followed = follows.GetFollowedInfoModel(words[1]);
        // Either info model may be null for a mid the follow entity does not know; that reads as
        // not following or not followed instead of failing.
        harness.Answer("relation " + Word(words[1]) + " following=" + UikitProbe::Bool(following && following->IsOn().Value()) +
                       " followed=" + UikitProbe::Bool(followed && followed->IsOn().Value()));
        return 0;
    }
    return std::nullopt;
}

void SocialScene::BlockListCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("blocklist takes open, scroll end, unblock MID or back");
    const std::string& what = words[1];
    if (what == "open") {
        Arity(words, 1, 1);
        blockListPresenter->OpenBlockedUserList();
        // OpenBlockedUserList hands back nothing to wait on, so the open list is found by polling
        // BlockList. The second wait then lets the first pages arrive, or stops at a call the
        // script holds.
        AwaitFrames("blocklist open", [this] { return BlockList() != nullptr; });
        AwaitBlockListQuiet("blocklist open");
        return;
    }
    if (what == "scroll") {
        Arity(words, 2, 2);
        if (words[2] != "end") Malformed("blocklist scroll takes end: " + words[2]);
        auto& view = BlockListOrFail("blocklist scroll end");
        // ScrollListToEnd gives the number of frames its movement needs. Reaching the end can make
        // the list ask for another page, hence the wait after it.
        harness.RunFrames(ScrollListToEnd(view.ScrollListView(), "blocklist scroll end"));
        AwaitBlockListQuiet("blocklist scroll end");
        return;
    }
    if (what == "unblock") {
        Arity(words, 2, 2);
        PressUnblock(words[2]);
        return;
    }
    if (what == "back") {
        Arity(words, 1, 1);
        auto& view = BlockListOrFail("blocklist back");
        auto* header = view.header.Get();
        if (!header || !Displayed(header->backButton)) Malformed("blocklist back: the list shows no back button");
        Tap(header->backButton.Get());
        return;
    }
    Malformed("blocklist takes open, scroll end, unblock MID or back: " + what);
}

// The first four forms open a view and wait for the opening to finish; reason, send and back act
// on the front-most report view and fail when there is none.
void SocialScene::ReportCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("report takes user, post, comment, message, reason, send or back");
    const std::string& what = words[1];
    if (what == "user") {
        Arity(words, 3, 3);
        const std::string mid = words[2];
        auto opening = reportPresenter->OpenUserReportView(mid, NameWord(words[3]), BlockAction(mid));
        Await("report user", std::move(opening));
    } else if (what == "post") {
        Arity(words, 3, 3);
        // A post's report takes two ids and neither a name nor a block action, unlike the user,
        // comment and message reports.
        auto opening = reportPresenter->OpenPostReportView(words[2], words[3]);
        Await("report post", std::move(opening));
    } else if (what == "comment" || what == "message") {
        Arity(words, 4, 4);
        const std::string mid = words[3];
        // Both kinds share one word order, as in `report comment c1 m1 Bob`: the reported item's
        // id, its author's mid, then the name.
        auto opening = what == "comment" ? reportPresenter->OpenCommentReportView(words[2], mid, NameWord(words[4]), BlockAction(mid))
                                         : reportPresenter->OpenMessageReportView(words[2], mid, NameWord(words[4]), BlockAction(mid));
        Await("report " + what, std::move(opening));
    } else if (what == "reason") {
        Arity(words, 2, 2);
        pb::ReportReason reason{};
        // The word must be the exact name of the enum value. The `toggles` event prints the same
        // names through ReasonName, so a name from that line can be given back here.
        if (!pb::ReportReason_Parse(words[2], &reason)) Malformed("report reason: no reason " + words[2]);
        auto& view = FrontReportViewOrFail("report reason");
        // Only a displayed toggle matches, so a valid reason that this view does not offer still
        // ends in Malformed below. The first match returns at once.
        for (const auto& toggle : view.toggles)
            if (toggle && toggle->Reason() == reason && Displayed(toggle->button)) return Tap(toggle->button.Get());
        Malformed("report reason: the report view shows no toggle " + words[2]);
    } else if (what == "send") {
        Arity(words, 1, 1);
        auto& view = FrontReportViewOrFail("report send");
        if (!Displayed(view.reportButton)) Malformed("report send: the report view shows no report button");
        Tap(view.reportButton.Get());
    } else if (what == "back") {
        Arity(words, 1, 1);
        // Called for its check alone: it fails the line when no report view is open, before the
        // back key goes to the layer handler.
        FrontReportViewOrFail("report back");
        app->Layer()->OnBack();
    } else {
        Malformed("report takes user, post, comment, message, reason, send or back: " + what);
    }
}

Tamsine::UI::ContentReportView& SocialScene::FrontReportViewOrFail(const std::string& command) const {
    const auto open = Tools::OpenScreens<Tamsine::UI::ContentReportView>(*app->Layer());
    if (open.empty()) Malformed(command + ": no report view is open");
    return *open.back();
}

Tamsine::UI::Block::UserBlockDialog& SocialScene::FrontBlockDialogOrFail(const std::string& command) const {
    const auto open = Tools::OpenScreens<Tamsine::UI::Block::UserBlockDialog>(*app->Layer());
    if (open.empty()) Malformed(command + ": no block dialog is open");
    return *open.back();
}

Tamsine::UI::UserListView* SocialScene::BlockList() const {
    // The presenter can still hold a view that has been closed, so Closed is asked as well; both
    // cases count as no list.
    Tamsine::UI::UserListView* view = blockListPresenter->View();
    return view && !view->Closed() ? view : nullptr;
}

Tamsine::UI::UserListView& SocialScene::BlockListOrFail(const std::string& command) const {
    auto* view = BlockList();
    if (!view) Malformed(command + ": no blocked-accounts list is open");
    return *view;
}

// Waits until the list stops asking for pages. Each round lets the running calls end, then runs
// two frames and compares the call count: 3 before and 4 after means one more page was asked for
// and another round follows, while 3 and 3 with no loading means the list has settled.
void SocialScene::AwaitBlockListQuiet(const std::string& what) {
    harness.RunFrames(1);
    // The list asks for its next page again while its last row stays in view.
    for (int round = 0; round < AwaitFrameLimit; ++round) {
        AwaitFrames(what, [this] {
            // A held call keeps its page loading until a later script line releases it, so the end
            // of loading is required only when nothing is held. Without that exception the wait
            // would run into its limit.
            return !CallsInFlight() && (server->rpcScript().HeldCount() > 0 || !blockModel->IsLoading().Value());
        });
        const std::size_t calls = server->rpcScript().CallCount();
        harness.RunFrames(2);
        if (server->rpcScript().CallCount() == calls && !blockModel->IsLoading().Value()) return;
        if (server->rpcScript().HeldCount() > 0) return;
    }
    // Reached when each of the AwaitFrameLimit rounds ended with a new call or with loading still
    // on, and none held.
    throw Engine::InvalidOperationException(what + " kept asking for pages");
}

void SocialScene::PressUnblock(const std::string& mid) {
    auto& view = BlockListOrFail("blocklist unblock");
    const auto& rows = blockModel->BlockedUserViewList();
    for (int i = 0; i < rows.Count(); ++i) {
        // The rows also hold the loading row, which is another type; the cast gives null for it
        // and the loop moves on.
        const auto* row = dynamic_cast<const UnblockItem::Data*>(rows[i].get());
        if (!row || row->mid != mid) continue;
        UnblockItem* cell = CellOf<UnblockItem>(view, row->id);
        if (!cell) {
            // Brought into view first, as a user scrolls to it.
            view.ScrollListView()->ToIndex(i);
            // The row gets its cell only when the list lays it out, so these frames must pass
            // before the second lookup.
            harness.RunFrames(2);
            cell = CellOf<UnblockItem>(view, row->id);
        }
        // The model does have the row, so the script line is not at fault; that is why this throws
        // instead of calling Malformed.
        if (!cell || !Displayed(cell->unblockButton))
            throw Engine::InvalidOperationException("blocklist unblock: the row of " + mid + " was not laid out");
        return Tap(cell->unblockButton.Get());
    }
    Malformed("blocklist unblock: the list has no row of " + mid);
}

// Compares the open screens with those of the last call, kept in blockDialogs and reportViews, and
// prints the differences. A screen that opens and closes between two calls leaves no event. The
// ids go into `seen` for the caller.
void SocialScene::PollBlockScreens(std::set<std::int32_t>& seen) {
    Tamsine::LayerHandler& layers = *app->Layer();
    // The dialogs first: a report view that waits for a dialog closes after it in the same frame.
    std::set<std::int32_t> dialogsNow;
    for (auto* dialog : Tools::OpenScreens<Tamsine::UI::Block::UserBlockDialog>(layers)) {
        const std::int32_t id = dialog->GetInstanceID();
        seen.insert(id);
        dialogsNow.insert(id);
        // The id was put in dialogsNow before this skip; a known dialog left out of it would be
        // printed as closed below.
        if (blockDialogs.contains(id)) continue;
        const std::string title = dialog->title ? dialog->title->text() : std::string();
        harness.Event("blockdialog title=" + UikitProbe::Text(title) +
                      " optional=" + UikitProbe::Bool(Displayed(dialog->optionalText.Get())));
    }
    for (const std::int32_t id : blockDialogs)
        if (!dialogsNow.contains(id)) harness.Event("blockdialog closed");
    blockDialogs = std::move(dialogsNow);

    std::map<std::int32_t, std::string> reportViewsNow;
    for (auto* view : Tools::OpenScreens<Tamsine::UI::ContentReportView>(layers)) {
        const std::int32_t id = view->GetInstanceID();
        seen.insert(id);
        std::string toggles;
        std::string selected;
        for (const auto& toggle : view->toggles) {
            // Hidden toggles are left out of the list and cannot count as selected. Of several
            // checked ones, the first in the view's order is kept.
            if (!toggle || !toggle->gameObject()->activeInHierarchy()) continue;
            const std::string name = ReasonName(toggle->Reason());
            toggles += (toggles.empty() ? "" : ",") + name;
            if (selected.empty() && toggle->IsChecked()) selected = name;
        }
        const auto before = reportViews.find(id);
        if (before == reportViews.end()) {
            harness.Event("reportview open");
            harness.Event("toggles " + (toggles.empty() ? std::string("-") : toggles));
        }
        // Prints a selection when it differs from the last call's. Unchecking prints nothing but
        // is stored as empty, so choosing the same reason again later prints it again.
        if (!selected.empty() && (before == reportViews.end() || before->second != selected)) harness.Event("selected " + selected);
        reportViewsNow[id] = selected;
    }
    for (const auto& [id, selected] : reportViews)
        if (!reportViewsNow.contains(id)) harness.Event("reportview closed");
    reportViews = std::move(reportViewsNow);
}

// Answers false, and prints nothing, when no list is open.
bool SocialScene::PrintBlockList() const {
    const auto* view = BlockList();
    if (!view) return false;
    const auto& rows = blockModel->BlockedUserViewList();
    bool loading = false;
    for (int i = 0; i < rows.Count(); ++i)
        loading = loading || dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(rows[i].get());
    // The row count includes the loading row: two users and a loading row give rows=3, followed by
    // two `brow` lines with ids and one `brow loading`. `loading` is read from the rows, not from
    // the model's own flag.
    harness.Answer("blocklist rows=" + std::to_string(rows.Count()) + " hasnext=" + UikitProbe::Bool(blockModel->HasNext) +
                   " loading=" + UikitProbe::Bool(loading) + " none=" + (Displayed(view->noneObject.Get()) ? "shown" : "hidden") +
                   " text=" + UikitProbe::Text(view->noneObjectText ? view->noneObjectText->text() : std::string()));
    for (int i = 0; i < rows.Count(); ++i) {
        if (const auto* row = dynamic_cast<const UnblockItem::Data*>(rows[i].get()))
            harness.Answer("brow " + Word(row->dataId) + " " + Word(row->mid) + " name=" + UikitProbe::Text(row->userName));
        else
            harness.Answer("brow loading");
    }
    return true;
}

}  // namespace SocialProbe
