// chatprobe's talk list: the app's talk list presenter opened over its layers, its rows and the
// request entry tapped as a user's finger gives it, the request list paged by drags, and what
// changed on both printed after each frame.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/chat/GrpcChatClient.h"
#include "app/nativechat/Presenter.h"
#include "app/talklist/MessageRequestListModel.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/talklist/TalkListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserModel.h"
#include "engine/core/Guid.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"
#include "proto/activity_notify.pb.h"
#include "tools/ListDrags.h"
#include "tools/ScreenPoint.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/Screen.h"
#include "tools/chatprobe/ScriptWords.h"
#include "tools/chatprobe/Talk.h"

namespace ChatProbe {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Tamsine::UI::MessageRequestItem;
using Tamsine::UI::MessageRequestItemData;
using Tamsine::UI::UserListView;
using Tamsine::UI::TalkList::TalkListItem;
using Tamsine::UI::TalkList::TalkListItemData;

// These two texts are also the error messages: alone when the word after the command is missing,
// followed by ": " and the word when it is not one of them.
constexpr const char* TalkForms = "talk takes open, reload, clear, back, tap MID or requests";
constexpr const char* RequestsForms = "requests takes scroll end, tap MID, back or remove MID";
// Drags of `requests scroll end`: at most this many, each over this many frames; then the frames
// the last page has to come in.
constexpr int MaxScrollDrags = 200;
constexpr int FramesPerDrag = 8;
constexpr int FramesAfterScroll = 10;

bool IsShown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }

UserListView* Live(UserListView* view) { return view && !view->Closed() ? view : nullptr; }

// The cell of type Cell bound to the row `id`, or null when that row is not laid out.
template <class Cell>
Cell* CellOf(const UserListView& view, std::uint64_t id) {
    // Both the cell's type and its bound id must fit: a list's rows have cells of more than one
    // type, and a cell not bound now is passed over even when its dataId still reads as the wanted
    // one.
    AsyncScrollListView* list = view.ScrollListView();
    if (!list) return nullptr;
    for (AsyncListCellView* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell); typed && typed->isBound && typed->dataId == id) return typed;
    return nullptr;
}

// The first talk or request row of that partner in the rows.
const TalkListItemData* RowOf(const Tamsine::TalkList::Presenter::RowCollection& rows, const std::string& mid) {
    // The request entry and loading rows fail the cast, as does a null row, so the mid is read on
    // conversation and request rows alone. The pointer belongs to the collection and must not be
    // kept past a change of the rows.
    for (const auto& row : rows)
        if (const auto* talk = dynamic_cast<const TalkListItemData*>(row.get()); talk && talk->mid == mid) return talk;
    return nullptr;
}

template <class Text>
std::string TextOrHidden(const Text* text) {
    return text && text->gameObject()->activeInHierarchy() ? UikitProbe::Text(text->text()) : std::string("hidden");
}

// A badge as its cell draws it, or as the cell's own rule would.
std::string BadgeWord(const std::string& text) { return text.empty() ? std::string("hidden") : UikitProbe::Text(text); }

std::string EntryLine(const UserListView& view, const MessageRequestItemData& row) {
    std::string line = "trow " + std::to_string(row.id) + " request badge=";
    if (const MessageRequestItem* cell = CellOf<MessageRequestItem>(view, row.id))
        return line + (IsShown(cell->badge.Get()) ? TextOrHidden(cell->countText.Get()) : std::string("hidden"));
    return line + BadgeWord(MessageRequestItem::BadgeTextOf(row.unreadRequestCount));
}

struct RowTexts {
    std::string name, message, date, badge;
};

// A conversation or request row's texts: the drawn texts of its cell when it is laid out, else the
// row through the cell's rules (a name or message uncut: their cut needs the cell's box).
RowTexts TextsOf(const UserListView& view, const TalkListItemData& row) {
    // The values from the row stand first and the laid-out cell replaces what it draws. Name and
    // message keep the row's value when the cell lacks that part, while a missing or inactive date
    // or badge prints as hidden.
    std::string name = UikitProbe::Text(row.userName);
    std::string message = UikitProbe::Text(row.latestMessage);
    std::string date = row.latestMessage.empty() ? std::string("hidden")
                                                 : UikitProbe::Text(TalkListItem::DateTextOf(row.latestMessageDate));
    std::string badge = BadgeWord(TalkListItem::BadgeTextOf(row.unReadCount));
    if (const TalkListItem* cell = CellOf<TalkListItem>(view, row.id)) {
        const Tamsine::UI::UserInfoItem* info = cell->userInfo.Get();
        if (info && info->userNameText) name = UikitProbe::Text(info->userNameText->text());
        if (const Brivel::UI::NativeText* text = cell->messageText.Get()) message = UikitProbe::Text(text->text());
        date = TextOrHidden(cell->dateText.Get());
        badge = IsShown(cell->badge.Get()) ? TextOrHidden(cell->badgeText.Get()) : std::string("hidden");
    }
    return {name, message, date, badge};
}

std::string TalkRowLine(const UserListView& view, const TalkListItemData& row) {
    // The row a laid-out cell is bound to is the row itself: its login is the one the cell shows.
    const RowTexts texts = TextsOf(view, row);
    // The mid, room and login come from the row even when its cell is laid out; name, message,
    // date and badge may be the drawn ones.
    return "trow " + std::to_string(row.id) + " " + row.mid + " room=" + row.roomId + " name=" + texts.name +
           " msg=" + texts.message + " date=" + texts.date + " badge=" + texts.badge +
           " login=" + pb::LoginStatus_Enum_Name(row.loginStatus);
}

// Tells the kind of a record by its type. Loading placeholders and kinds not known here still get
// a line with their id, so such a row is not silently left out.
std::string RequestRowLine(const UserListView& view, const AsyncListItemData& record) {
    const std::string id = std::to_string(record.id);
    if (const auto* row = dynamic_cast<const TalkListItemData*>(&record)) {
        const RowTexts texts = TextsOf(view, *row);
        return "rrow " + id + " " + row->mid + " msg=" + texts.message + " badge=" + texts.badge;
    }
    if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(&record)) return "rrow " + id + " loading";
    return "rrow " + id + " other";
}

// Where a finger taps the button: the middle of what shows of it.
Engine::Vector2 TapPoint(Tamsine::UI::ExButton& button) { return Tools::ScreenPointOf(button.transform()); }

}  // namespace

// Builds the talk list on first use and returns the same one after that. The new Talk is handed to
// the member at the very end, so an exception on the way destroys the half-built one through
// Talk's destructor and leaves the next call free to try again.
ChatScene::Talk& ChatScene::EnsureTalk() {
    if (talk) return *talk;
    // The chat screen a tapped row opens, and the native texts the rows draw their messages with.
    EnsureScreen();
    auto made = std::make_unique<Talk>();
    Talk& built = *made;
    Tamsine::User::UserModel& user = *app->UserModel();
    auto* network = &app->NetworkEntity();
    // The client is asked for at each call instead of being kept, so the model and the presenter
    // get the one the network entity gives at that time.
    const auto getClient = [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); };
    built.model = std::make_unique<Tamsine::TalkList::Model>(getClient, user.AccountEntity);
    // The presenter is given the model, so the model is made first; Talk's destructor disposes
    // them in the opposite order.
    built.presenter = std::make_unique<Tamsine::TalkList::Presenter>(Engine::Guid::NewGuid(), *app->Layer(), user,
                                                                     *built.model, user.ActivityEntity, getClient);
    Tamsine::UI::TalkList::TalkListItem::RegisterTemplate();
    Tamsine::UI::MessageRequestItem::RegisterTemplate();
    built.presenter->SelectUserObs()
        .Subscribe([this](const std::pair<std::string, std::string>& row) {
            harness.Event("select " + row.first + " " + row.second);
            OpenChatFromTalk(row.first, row.second);
        })
        .AddTo(built.subscriptions);
    // The chat badge stands raised, as the activity stream raises it: each reset takes it down,
    // and it is raised again for the next.
    Tamsine::User::UserActivityModel& activity = user.ActivityEntity;
    // Raised before subscribing: should the observable hand over its current value at once, that
    // value is true and prints nothing.
    RaiseChatBadge();
    activity.HasUpdateBadge(pb::NotifyBadge::CHAT)
        .Subscribe([this](bool raised) {
            // Raising the badge below can call this handler again with true; the early return ends
            // that, so one reset prints one line.
            if (raised) return;
            harness.Event("badge CHAT");
            RaiseChatBadge();
        })
        .AddTo(built.subscriptions);
    talk = std::move(made);
    return *talk;
}

// Sends a summary with the chat badge alone through the user's activity model, whose
// HasUpdateBadge is what EnsureTalk listens to. The timestamp is a quarter of the largest int64,
// 2305843009213693951, which still leaves room to add to it without overflow.
void ChatScene::RaiseChatBadge() {
    pb::NotifySummary summary;
    pb::NotifyBadge* badge = summary.add_badge_list();
    badge->set_badge_type(pb::NotifyBadge::CHAT);
    // Later than any read time a reset stores.
    badge->set_timestamp(std::numeric_limits<std::int64_t>::max() / 4);
    app->UserModel()->ActivityEntity.UpdateNotifySummary(summary);
}

void ChatScene::OpenChatFromTalk(const std::string& mid, const std::string& roomId) {
    Screen& opened = EnsureScreen();
    // The close handler may run after this scene is gone. It holds its own copy of the shared flag
    // and tests it first, as talk is a member and must not be touched once the scene is destroyed.
    const auto live = alive;
    // As the home scene does: the list's stream, and the list loaded again when the chat closes.
    opened.presenter->Open(mid, roomId, [this, live] {
        if (*live && talk && talk->presenter) talk->presenter->ReloadView().Forget();
    }, talk->presenter->ChatClient());
}

UserListView* ChatScene::TalkView() const { return talk ? Live(talk->presenter->View()) : nullptr; }

UserListView* ChatScene::RequestView() const { return talk ? Live(talk->presenter->RequestListView()) : nullptr; }

// The request list opens over the talk list, so it is looked for first; null means neither is
// open.
UserListView* ChatScene::FrontUserList() const {
    if (UserListView* requests = RequestView()) return requests;
    return TalkView();
}

bool ChatScene::ChatInFront() const {
    // It opens on the Middle layer, above the lists on Back.
    const Tamsine::UI::Chat::NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    return view && !view->Closed();
}

// Returns nothing for a command that is not its own, so the caller can tell it from one that ran.
// Otherwise the result is the number of frames to let pass afterwards: 10 after a scroll, else 1.
// The checks rely on Malformed not returning, as the code after them uses what they tested.
std::optional<int> ChatScene::TalkCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "talk") {
        if (words.size() < 2) Malformed(TalkForms);
        const std::string& what = words[1];
        if (what == "tap") {
            Arity(words, 2, 2);
            return TapTalk(words[2]);
        }
        // An unknown word is refused before the words are counted, so "talk foo bar" is answered
        // with the forms rather than with a wrong number of words.
        if (what != "open" && what != "reload" && what != "clear" && what != "back" && what != "requests")
            Malformed(std::string(TalkForms) + ": " + what);
        Arity(words, 1, 1);
        if (what == "open") {
            // The task is let go, not awaited, so the command returns without waiting for the list
            // to load.
            EnsureTalk().presenter->Open({}).Forget();
        } else if (what == "reload") {
            EnsureTalk().presenter->ReloadView().Forget();
        } else if (what == "clear") {
            EnsureTalk().presenter->Clear();
        } else if (what == "back") {
            if (!TalkView()) Malformed("talk back: the talk list is not open (talk open)");
            // OnBack names no screen, so the talk list must be in front for the step back to be
            // meant for it and not for a screen above.
            if (RequestView() || ChatInFront()) Malformed("talk back: the talk list is not in front");
            app->Layer()->OnBack();
        } else {
            return TapEntry();
        }
        return 1;
    }
    if (command == "requests") {
        if (words.size() < 2) Malformed(RequestsForms);
        const std::string& what = words[1];
        if (what == "scroll") {
            Arity(words, 2, 2);
            if (words[2] != "end") Malformed("requests scroll takes end: " + words[2]);
            ScrollRequestsToEnd();
            return FramesAfterScroll;
        }
        if (what == "tap") {
            Arity(words, 2, 2);
            return TapRequest(words[2]);
        }
        if (what == "back") {
            Arity(words, 1, 1);
            if (!RequestView()) Malformed("requests back: the request list is not open (talk requests)");
            if (ChatInFront()) Malformed("requests back: the request list is not in front");
            app->Layer()->OnBack();
            return 1;
        }
        if (what == "remove") {
            // Works on the model, so the request list need not be open.
            Arity(words, 2, 2);
            // As the home scene does once the chat screen reports an approval or a deletion.
            EnsureTalk().model->MessageRequestListModel().RemoveData(words[2]);
            return 1;
        }
        Malformed(std::string(RequestsForms) + ": " + what);
    }
    return std::nullopt;
}

int ChatScene::TapTalk(const std::string& mid) {
    UserListView* view = TalkView();
    if (!view || RequestView() || ChatInFront()) Malformed("talk tap: the talk list is not in front");
    const auto& rows = talk->presenter->TalkListDisplayData();
    const TalkListItemData* row = rows ? RowOf(*rows, mid) : nullptr;
    if (!row) Malformed("talk tap " + mid + ": the talk list has no row of that partner");
    // The row is handed on as its id and not as a pointer, since TapRow runs frames in which the
    // list may replace its rows.
    return TapRow(*view, row->id, "talk tap " + mid);
}

int ChatScene::TapRequest(const std::string& mid) {
    UserListView* view = RequestView();
    if (!view || ChatInFront()) Malformed("requests tap: the request list is not in front");
    const TalkListItemData* row = RowOf(talk->model->MessageRequestListModel().RequestViewDataList(), mid);
    if (!row) Malformed("requests tap " + mid + ": the request list has no row of that partner");
    return TapRow(*view, row->id, "requests tap " + mid);
}

int ChatScene::TapEntry() {
    UserListView* view = TalkView();
    if (!view || RequestView() || ChatInFront()) Malformed("talk requests: the talk list is not in front");
    const auto& rows = talk->presenter->TalkListDisplayData();
    // The entry is looked for at index 0 alone, and the count is checked before that row is read.
    const bool entry = rows && rows->Count() > 0 && dynamic_cast<const MessageRequestItemData*>((*rows)[0].get());
    if (!entry) Malformed("talk requests: the talk list has no request entry");
    return TapRow(*view, (*rows)[0]->id, "talk requests");
}

int ChatScene::TapRow(UserListView& view, std::uint64_t id, const std::string& what) {
    // The frames run while waiting can close or destroy the list, so it is held by an ObjectRef
    // and looked at again after the wait. The wait ends after AwaitFrameLimit frames even when a
    // button is still busy.
    const Engine::ObjectRef<UserListView> list(&view);
    // A user's next tap comes once the lock of the last one has passed.
    for (int i = 0; Tamsine::UI::ExButton::AnyProcess() && i < AwaitFrameLimit; ++i) harness.RunFrames(1);
    UserListView* still = Live(list.Get());
    Tamsine::UI::ExButton* button = nullptr;
    if (still) {
        if (auto* entry = CellOf<MessageRequestItem>(*still, id))
            button = entry->button.Get();
        else if (auto* row = CellOf<TalkListItem>(*still, id))
            button = row->button.Get();
    }
    if (!button || !button->gameObject()->activeInHierarchy()) Malformed(what + ": that row is not laid out");
    const Engine::Vector2 at = TapPoint(*button);
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // The ranges leave out the far edge: on a screen 720 wide, x runs from 0 to just under 720.
    // Written as a negated condition, the test also refuses a NaN coordinate.
    if (!(at.x >= 0 && at.x < width && at.y >= 0 && at.y < height)) Malformed(what + ": that row is off the screen");
    Engine::InputEvents::PointerDown(0, at);
    // A frame passes between down and up so that the press is handled by itself; the release is
    // left to the frame that the returned 1 asks for.
    harness.RunFrames(1);
    Engine::InputEvents::PointerUp(0, at);
    return 1;
}

void ChatScene::ScrollRequestsToEnd() {
    UserListView* view = RequestView();
    if (!view || ChatInFront()) Malformed("requests scroll end: the request list is not in front");
    const Engine::ObjectRef<UserListView> watched(view);
    const auto lastLaidOut = [&watched] {
        UserListView* shown = Live(watched.Get());
        AsyncScrollListView* list = shown ? shown->ScrollListView() : nullptr;
        // A list that closed during the drags counts as done, which ends them instead of dragging
        // on whatever is behind it.
        if (!list) return true;
        const auto range = list->CurrentDisplayIndexRp().Value();
        // With 20 rows the drags stop at last index 19. When a further page has raised the count
        // to 40 by then, the same index no longer passes and the drags go on.
        return list->DataCount() == 0 || range.second >= list->DataCount() - 1;
    };
    Tools::DragUpUntil(lastLaidOut, [this] { harness.RunFrames(1); }, "requests scroll end",
                       {MaxScrollDrags, FramesPerDrag});
}

// Like WatchScreen, it compares with the state stored at the last call, and that state stands
// still while printing is off.
void ChatScene::WatchTalk() {
    if (!talk || !printing) return;
    Talk& watched = *talk;
    const auto lifecycle = [this](std::optional<int>& last, int now, const std::string& what) {
        if (last && *last != now) harness.Event(what + " closed");
        if (now != 0 && last != now) harness.Event(what + " open");
        last = now != 0 ? std::optional<int>(now) : std::nullopt;
    };
    UserListView* view = TalkView();
    lifecycle(watched.view, view ? view->GetInstanceID() : 0, "talk");
    UserListView* requests = RequestView();
    lifecycle(watched.requests, requests ? requests->GetInstanceID() : 0, "requestlist");

    // The stream the list holds now: its live messages are watched after the list's own handler.
    const std::shared_ptr<Tamsine::Chat::IGrpcChatClient>& current = talk->presenter->ChatClient();
    // The client is kept weakly so that this watch does not keep it alive. An expired one locks to
    // null and so differs from any current client, and the new subscription takes the place of the
    // old one in the serial disposable.
    if (current && current != watched.client.lock()) {
        watched.client = current;
        watched.receiving.SetDisposable(current->ReceiveObs().Subscribe([this](const pb::ChatStreamResponse& response) {
            if (response.has_new_message()) OnTalkMessage(response.new_message());
        }));
    }
    // This also runs once after the client has gone: a last count of 2 prints "refs 0", then refs
    // is cleared and the block is skipped until there is a new client.
    if (!watched.client.expired() || watched.refs) {
        const auto held = std::dynamic_pointer_cast<Tamsine::Chat::GrpcChatClient>(watched.client.lock());
        const std::int32_t refs = held ? held->ReferenceCount() : 0;
        if (watched.refs != refs) harness.Event("refs " + std::to_string(refs));
        watched.refs = refs;
        if (!held) watched.refs.reset();
    }
}

// Prints "scrolled top" when a partner's message has put their row on top while the list stands at
// its start; the early returns leave other cases silent.
void ChatScene::OnTalkMessage(const pb::MessageInfo& message) {
    // Runs after the list's handler: a partner's message has moved their row up by now.
    UserListView* view = TalkView();
    if (!view || message.from_mid() == selfMid || !message.has_content()) return;
    const auto& rows = talk->presenter->TalkListDisplayData();
    if (!rows || rows->Count() == 0) return;
    // The request entry, when there is one, holds index 0, so the moved conversation is looked for
    // at 1. With the entry as the single row, 1 is past the end and moved is null.
    const int top = dynamic_cast<const MessageRequestItemData*>((*rows)[0].get()) ? 1 : 0;
    const auto* moved = top < rows->Count() ? dynamic_cast<const TalkListItemData*>((*rows)[top].get()) : nullptr;
    if (!moved || moved->mid != message.from_mid()) return;
    AsyncScrollListView* list = view->ScrollListView();
    const Brivel::AsyncScrollListView::VerticalScroller* scroller = list ? list->Scroller() : nullptr;
    if (!scroller || scroller->ScrollOffset() > 0 || list->CurrentDisplayIndexRp().Value().first != 0) return;
    harness.Event("scrolled top");
}

void ChatScene::PrintTalk() {
    UserListView* view = TalkView();
    if (!view) return;
    const auto& rows = talk->presenter->TalkListDisplayData();
    AsyncScrollListView* list = view->ScrollListView();
    // A first of -1 stands for a view without a scroll list, unlike the index 0 of a list at its
    // start.
    harness.Answer("talk rows=" + std::to_string(rows ? rows->Count() : 0) + " none=" + ShownHidden(IsShown(view->noneObject.Get())) +
                   " text=" + UikitProbe::Text(view->noneObjectText ? view->noneObjectText->text() : std::string()) +
                   " first=" + std::to_string(list ? list->CurrentDisplayIndexRp().Value().first : -1));
    if (rows) {
        for (const auto& row : *rows) {
            // A row of any other type counts in rows= but prints no line.
            if (const auto* entry = dynamic_cast<const MessageRequestItemData*>(row.get()))
                harness.Answer(EntryLine(*view, *entry));
            else if (const auto* conversation = dynamic_cast<const TalkListItemData*>(row.get()))
                harness.Answer(TalkRowLine(*view, *conversation));
        }
    }
    // The request part needs the talk list open as well, since the method has returned by now
    // without it.
    UserListView* requests = RequestView();
    if (!requests) return;
    const Tamsine::TalkList::MessageRequestListModel& model = talk->model->MessageRequestListModel();
    const auto& requestRows = model.RequestViewDataList();
    // The count, next page and loading state come from the model, so they cover rows that have no
    // cell; none= is read from the view.
    harness.Answer("requests rows=" + std::to_string(requestRows.Count()) + " hasnext=" + Bool(model.HasNext()) +
                   " loading=" + Bool(model.IsLoading().Value()) + " none=" + ShownHidden(IsShown(requests->noneObject.Get())));
    for (const auto& row : requestRows)
        if (row) harness.Answer(RequestRowLine(*requests, *row));
}

}  // namespace ChatProbe
