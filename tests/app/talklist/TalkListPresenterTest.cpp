// The talk list presenter on the local server: opening, its rows and empty text, the chat badge,
// the scope it holds, the stream it owns and hands out, and live messages moving rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/talklist/TalkListPresenterFixture.h"

namespace TalkListPresenterTesting {
namespace {

using SocialTesting::StreamLog;
using Strings = std::vector<std::string>;

class TalkListPresenterTest : public TalkListPresenterFixture {
protected:
    // The id joins sender and time, as in "live-a-5000", so two messages from one sender need
    // different times to have different ids. The default time is later than the talks seeded in
    // the tests that use it.
    pb::MessageInfo Message(const std::string& from, const std::string& text, std::int64_t time = 5000) {
        pb::MessageInfo message;
        message.set_message_id("live-" + from + "-" + std::to_string(time));
        message.set_from_mid(from);
        message.set_time(time);
        message.mutable_content()->set_type(pb::ChatMessageType::MSG_TEXT);
        message.mutable_content()->set_content(text);
        return message;
    }
    // Only the content, for messages sent through the server's PeerMessage, which takes the sender
    // and receiver separately.
    static pb::MessageContent Text(const std::string& text) {
        pb::MessageContent content;
        content.set_type(pb::ChatMessageType::MSG_TEXT);
        content.set_content(text);
        return content;
    }
};

TEST_F(TalkListPresenterTest, TheListShowsTheEntryThenTheTalksNewestFirstWithTheTitle) {
    // The times are deliberately out of order, so the expected b, c, a (300, 200, 100) can only
    // come from sorting.
    Seed({{"a", 100, 0}, {"b", 300, 2}, {"c", 200, 0}}, 3);
    OpenList();
    EXPECT_EQ(TalkRows(), (Strings{"request 3", "b 2", "c 0", "a 0"}));
    const auto& rows = *presenter->TalkListDisplayData();
    // Ids run on from 1 over all rows, the request entry included: it has 1 and the talks have 2
    // to 4.
    for (int i = 0; i < rows.Count(); ++i) EXPECT_EQ(rows[i]->id, static_cast<std::uint64_t>(i + 1));
    UserListView* view = presenter->View();
    EXPECT_FALSE(view->IsNoneObjectShown());
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(scopes.held, 1);
}

// No talks at all shows the empty text; requests alone are one row and no empty text.
struct EmptyCase {
    int requests;
    Strings rows;
    bool none;
};

class TalkListEmptyTest : public TalkListPresenterTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(TalkListEmptyTest, TheEmptyTextShowsExactlyWhenThereAreNoRows) {
    Seed({}, GetParam().requests);
    OpenList();
    EXPECT_EQ(TalkRows(), GetParam().rows);
    EXPECT_EQ(presenter->View()->IsNoneObjectShown(), GetParam().none);
}

// Two requests still make a single row, "request 2", and that row is enough to keep the empty text
// away.
INSTANTIATE_TEST_SUITE_P(Lists, TalkListEmptyTest,
                         ::testing::Values(EmptyCase{0, {}, true}, EmptyCase{2, {"request 2"}, false}));

TEST_F(TalkListPresenterTest, TheChatBadgeIsResetOnLoadAndOnCloseButNotAfterAFailedLoad) {
    Seed({{"a", 100, 0}});
    // Raised before the opening, so whether the load reset it can be seen afterwards.
    RaiseChatBadge();
    ASSERT_TRUE(ChatBadge());
    // The scripted failure is used up by one call, so the reload further down gets the server's
    // real answer.
    server->rpcScript().Enqueue(TalksMethod, LocalServer::RpcOutcome{.code = grpc::StatusCode::UNAVAILABLE});
    // This also shows that a failed load does not stop the opening: the helper waits for the view
    // and the stream, and both still come.
    OpenList();
    EXPECT_TRUE(ChatBadge()) << "a failed load keeps the badge";
    EXPECT_TRUE(TalkRows().empty());
    EXPECT_TRUE(presenter->View()->IsNoneObjectShown());

    Run(presenter->ReloadView());
    EXPECT_FALSE(ChatBadge());
    EXPECT_EQ(TalkRows(), (Strings{"a 0"}));

    // A failed reload shows the last rows again and leaves the badge.
    RaiseChatBadge();
    server->rpcScript().Enqueue(TalksMethod, LocalServer::RpcOutcome{.code = grpc::StatusCode::UNAVAILABLE});
    Run(presenter->ReloadView());
    EXPECT_TRUE(ChatBadge());
    EXPECT_EQ(TalkRows(), (Strings{"a 0"}));

    // Closing by the back button and by Clear both reset it.
    presenter->View()->Close(false);
    EXPECT_FALSE(ChatBadge());
    EXPECT_FALSE(presenter->IsOpen());
    // Gives the closed view frames to go away before the list is opened again.
    Frames(10);
    OpenList();
    RaiseChatBadge();
    presenter->Clear();
    EXPECT_FALSE(ChatBadge());
}

TEST_F(TalkListPresenterTest, TheListHoldsOneScopeAndOneStreamUntilItCloses) {
    Seed({{"a", 100, 0}});
    // Subscribed before the opening, so it records every closing signal of the test.
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    OpenList();
    // Keeping this pointer holds the client alive after the list lets go of it. Its reference
    // count can then still be read, and a later client cannot turn up at the same address and make
    // the last comparison meaningless.
    auto first = presenter->ChatClient();
    Run(presenter->Open(scopes.Factory()));
    EXPECT_EQ(scopes.handedOut, 1) << "a second opening keeps the open list and its scope";
    EXPECT_EQ(presenter->ChatClient(), first);
    EXPECT_EQ(CallsOf(TalksMethod), 1u);

    presenter->Clear();
    // The second call finds nothing open; the single closing signal checked below shows that it
    // does not announce the close again.
    presenter->Clear();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->ChatClient(), nullptr);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(dynamic_cast<Tamsine::Chat::GrpcChatClient*>(first.get())->ReferenceCount(), 0);
    // The server learns of the end through the network, so this has to be waited for, unlike the
    // client's own count.
    EXPECT_TRUE(RunUntil([&] { return server->chats().OpenStreamCount() == 0; }));

    Frames(10);
    OpenList();
    EXPECT_NE(presenter->ChatClient(), first) << "each opening has its own stream";
    EXPECT_EQ(scopes.held, 1);
}

// The chat screen opened from a row adds its reference: closing the talk list leaves its stream
// open until the chat lets it go.
TEST_F(TalkListPresenterTest, AChatOpenedFromARowSharesTheStreamPastTheListsClose) {
    Seed({{"a", 100, 0}, {"b", 200, 0}});
    StreamLog<std::pair<std::string, std::string>> selected(presenter->SelectUserObs());
    OpenList();
    std::shared_ptr<Tamsine::Chat::IGrpcChatClient> shared;
    // Plays the part of the chat screen: it takes the client and adds its reference inside the
    // tap's signal, while the list is still open and holds its own.
    auto pick = presenter->SelectUserObs().Subscribe([&](const std::pair<std::string, std::string>&) {
        shared = presenter->ChatClient();
        shared->AddReferenceCount();
    });
    auto* list = ListOf(presenter->View());
    ASSERT_NE(list, nullptr);
    Tamsine::UI::TalkList::TalkListItem* row = nullptr;
    // A cell may have no item at the moment, so that is checked before its mid is read.
    for (auto* cell : list->GetComponentsInChildren<Tamsine::UI::TalkList::TalkListItem>())
        if (cell->CurrentItem() && cell->CurrentItem()->mid == "a") row = cell;
    ASSERT_NE(row, nullptr);
    UiKitTest::Click(row->button.Get());
    pick.Dispose();
    ASSERT_EQ(selected.values.size(), 1u);
    EXPECT_EQ(selected.values[0], std::make_pair(std::string("a"), std::string("room-a")));
    ASSERT_NE(shared, nullptr);
    auto* client = dynamic_cast<Tamsine::Chat::GrpcChatClient*>(shared.get());
    // One reference belongs to the list and one to the handler above.
    EXPECT_EQ(client->ReferenceCount(), 2);

    presenter->Clear();
    EXPECT_EQ(client->ReferenceCount(), 1);
    // Frames run first, so that a stream wrongly closed with the list would have time to show.
    Frames(10);
    EXPECT_EQ(server->chats().OpenStreamCount(), 1u);
    // Gives back the last reference, and with it the stream ends on the server.
    shared->Dispose();
    EXPECT_TRUE(RunUntil([&] { return server->chats().OpenStreamCount() == 0; }));
}

// With the request entry the row goes below it, without one to the very top.
class TalkListLiveMoveTest : public TalkListPresenterTest, public ::testing::WithParamInterface<int> {};

// The parameter is the number of requests seeded. Partner a has the oldest talk and so starts at
// the bottom, at index 2, or 3 below the entry; its message takes it to 0 or 1 and its unread
// count from 4 to 5.
TEST_P(TalkListLiveMoveTest, APartnersMessageMovesTheirRowUpMarkedOnlineAndCountedUp) {
    const bool entry = GetParam() > 0;
    Seed({{"a", 100, 4}, {"b", 300, 0}, {"c", 200, 0}}, GetParam());
    OpenList();
    Strings before{"b 0", "c 0", "a 4"};
    Strings after{"a 5", "b 0", "c 0"};
    if (entry) {
        before.insert(before.begin(), "request 1");
        after.insert(after.begin(), "request 1");
    }
    ASSERT_EQ(TalkRows(), before);
    TalkListItemData* row = TalkRow(entry ? 3 : 2);
    ASSERT_NE(row, nullptr);
    // Set to another status beforehand, so the online mark checked later can only come from the
    // message.
    row->loginStatus = pb::LoginStatus::OTHER;

    // Sent through the server, so the message takes the whole way over the open stream and the
    // rows change some frames later.
    server->chats().PeerMessage("a", Self, Text("こんにちは"));
    ASSERT_TRUE(RunUntil([&] { return TalkRows() == after; }));
    TalkListItemData* moved = TalkRow(entry ? 1 : 0);
    EXPECT_EQ(moved, row) << "the row moves, it is not made anew";
    EXPECT_EQ(moved->latestMessage, "こんにちは");
    EXPECT_EQ(moved->loginStatus, pb::LoginStatus::OLINE);
    EXPECT_GT(moved->latestMessageDate, Engine::DateTime::MinValue);
    EXPECT_EQ(CallsOf(TalksMethod), 1u) << "a known partner moves a row without a reload";
    Frames(3);
    // The cell on screen shows the moved row's new text.
    bool drawn = false;
    for (auto* cell : ListOf(presenter->View())->GetComponentsInChildren<Tamsine::UI::TalkList::TalkListItem>())
        if (cell->CurrentItem() && cell->CurrentItem()->mid == "a") drawn = cell->CurrentItem()->latestMessage == "こんにちは";
    EXPECT_TRUE(drawn);
}

// No request and one request, for the list without and with the entry on top.
INSTANTIATE_TEST_SUITE_P(Entries, TalkListLiveMoveTest, ::testing::Values(0, 1));

// Messages that change no row: the user's own echo and one without content; a message of a
// partner without a row (their room came after the list loaded) loads the list again.
TEST_F(TalkListPresenterTest, OnlyAKnownPartnersMessageWithContentChangesARow) {
    Seed({{"a", 100, 0}, {"b", 300, 0}, {"newcomer", 50, 0}});
    // Starts from the server's real answer and takes the newcomer out, which gives the list as it
    // would have been before their room existed.
    auto before = std::make_shared<pb::GetTalkListResponse>(server->chats().TalkList(Self));
    auto* talks = before->mutable_talk_list();
    // Goes from the end, so that deleting an entry does not shift those still to be looked at.
    for (int i = talks->size() - 1; i >= 0; --i)
        if (talks->Get(i).profile().mid() == "newcomer") talks->DeleteSubrange(i, 1);
    // Replaces one reply only; the later reload gets the full list with the newcomer in it.
    server->rpcScript().ForceNextReply(TalksMethod, before);
    OpenList();
    const Strings shown{"b 0", "a 0"};
    pb::MessageInfo own = Message(Self, "mine");
    pb::MessageInfo empty = Message("a", "");
    // Removes the content field altogether, which is different from a text that is empty.
    empty.clear_content();
    for (const pb::MessageInfo& message : {own, empty}) {
        // Handed straight to the presenter, without the network, so the rows can be compared right
        // after the call.
        presenter->OnReceiveMessage(message);
        EXPECT_EQ(TalkRows(), shown);
        EXPECT_EQ(TalkRow(1)->latestMessage, "from a");
    }
    EXPECT_EQ(CallsOf(TalksMethod), 1u);

    server->chats().PeerMessage("newcomer", Self, Text("はじめまして"));
    // Waits for the rows as well as the second call, since the call is counted before its answer
    // has filled the list.
    ASSERT_TRUE(RunUntil([&] { return CallsOf(TalksMethod) == 2u && TalkRows().size() == 3u; }))
        << ::testing::PrintToString(TalkRows());
    EXPECT_EQ(TalkRows()[0], "newcomer 1");
}

TEST_F(TalkListPresenterTest, TheUnreadCountStopsAtTheLargestNumber) {
    // The server has no talks of its own; the only row comes from the forced reply below.
    Seed({});
    auto reply = std::make_shared<pb::GetTalkListResponse>();
    auto* talk = reply->add_talk_list();
    talk->mutable_profile()->set_mid("a");
    talk->set_room_id("room-a");
    talk->set_unread_count(std::numeric_limits<std::int32_t>::max());
    server->rpcScript().ForceNextReply(TalksMethod, reply);
    OpenList();
    // Adding one to the largest 32-bit value would overflow, so the count has to stay where it is.
    presenter->OnReceiveMessage(Message("a", "one more"));
    ASSERT_NE(TalkRow(0), nullptr);
    EXPECT_EQ(TalkRow(0)->unReadCount, std::numeric_limits<std::int32_t>::max());
}

// Scrolled down, a message moves the row without scrolling; with the first row in view the
// list goes back to the top.
TEST_F(TalkListPresenterTest, AMessageScrollsToTheTopOnlyWhenTheFirstRowWasInView) {
    std::vector<SeedTalk> talks;
    // Times fall from 1000 for t0 to 971 for t29, so the rows keep the order in which they are
    // made and t29 is the last.
    for (int i = 0; i < 30; ++i) talks.push_back({"t" + std::to_string(i), 1000 - i, 0});
    Seed(talks);
    OpenList();
    auto* list = ListOf(presenter->View());
    list->ToIndex(15);
    Frames(5);
    const int scrolled = FirstShown(presenter->View());
    ASSERT_GT(scrolled, 0);
    // The last row jumps to index 0, above the part in view, which is where an unwanted scroll
    // would show.
    presenter->OnReceiveMessage(Message("t29", "late"));
    Frames(5);
    EXPECT_EQ(TalkRows()[0], "t29 1");
    EXPECT_GT(FirstShown(presenter->View()), 0) << "a list scrolled away stays where it is";

    list->ToTop();
    Frames(5);
    ASSERT_EQ(FirstShown(presenter->View()), 0);
    // A different partner, so the top row has to change again while the list stays at index 0.
    presenter->OnReceiveMessage(Message("t20", "later"));
    Frames(5);
    EXPECT_EQ(TalkRows()[0], "t20 1");
    EXPECT_EQ(FirstShown(presenter->View()), 0);
}

TEST_F(TalkListPresenterTest, NothingOpensWhileAnotherUserListHoldsTheBackLayer) {
    Seed({{"a", 100, 0}});
    // A plain user list that does not belong to the presenter takes the place the talk list would
    // use.
    UserListView* other = Await(layers->AddAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView));
    ASSERT_NE(other, nullptr);
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    // The opening completes normally and simply has no effect: no view, stream, scope or request
    // to the server.
    Run(presenter->Open(scopes.Factory()));
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_EQ(presenter->ChatClient(), nullptr);
    EXPECT_EQ(scopes.handedOut, 0);
    EXPECT_EQ(CallsOf(TalksMethod), 0u);
    other->Close(true);
    Frames(5);

    // The open talk list is brought back to the front over a screen opened above it.
    OpenList();
    UserListView* above = Await(layers->AddOverlappingAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView));
    ASSERT_NE(above, nullptr);
    // Makes sure the other screen really is in front, so the next opening has something to change.
    ASSERT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), above);
    Run(presenter->Open(scopes.Factory()));
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView),
              presenter->View());
    // Still one: the second opening reuses the open list and takes no new scope.
    EXPECT_EQ(scopes.handedOut, 1);
}

// Shutdown and re-entrance: the presenter goes while its list loads, from inside a tap's
// handler, and a Clear lands while the load is on its way.
TEST_F(TalkListPresenterTest, ClosingOrDisposingWhileTheListLoadsLeavesNothingBehind) {
    Seed({{"a", 100, 0}});
    // The server holds its answer until Release, which keeps the load pending for as long as the
    // test needs.
    server->rpcScript().Enqueue(TalksMethod, LocalServer::RpcOutcome{.hold = true});
    auto opening = presenter->Open(scopes.Factory());
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(TalksMethod) == 1; }));
    // The view is there before its rows arrive, so there is something for Clear to close.
    ASSERT_NE(presenter->View(), nullptr);
    presenter->Clear();
    // The scope is given back at once, without waiting for the held answer.
    EXPECT_EQ(scopes.held, 0);
    server->rpcScript().Release(TalksMethod);
    // The opening must still complete when the late answer arrives, though its list is gone.
    ASSERT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
    EXPECT_EQ(presenter->ChatClient(), nullptr) << "no stream for a list that closed while loading";
    EXPECT_EQ(presenter->TalkListDisplayData(), nullptr);
    Frames(10);

    server->rpcScript().Enqueue(TalksMethod, LocalServer::RpcOutcome{.hold = true});
    StreamLog<std::pair<std::string, std::string>> selected(presenter->SelectUserObs());
    auto again = presenter->Open(scopes.Factory());
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(TalksMethod) == 1; }));
    // Now the presenter itself is destroyed while its opening is pending. The task is kept by the
    // test, so it can be seen to finish without its presenter.
    presenter.reset();
    EXPECT_EQ(scopes.held, 0);
    // Subscribers are told that no more selections will come.
    EXPECT_TRUE(selected.completed);
    server->rpcScript().Release(TalksMethod);
    ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    Frames(10);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), nullptr);
}

TEST_F(TalkListPresenterTest, APresenterDisposedByATapsHandlerStopsThere) {
    Seed({{"a", 100, 0}});
    OpenList();
    // The handler destroys the presenter while that same presenter is still sending the selection,
    // so nothing of it may be used once the handler returns.
    auto pick = presenter->SelectUserObs().Subscribe([&](const std::pair<std::string, std::string>&) { presenter.reset(); });
    auto* list = ListOf(presenter->View());
    Tamsine::UI::TalkList::TalkListItem* row = nullptr;
    // Only one talk is seeded, so whichever cell has an item is its row.
    for (auto* cell : list->GetComponentsInChildren<Tamsine::UI::TalkList::TalkListItem>())
        if (cell->CurrentItem()) row = cell;
    ASSERT_NE(row, nullptr);
    // The list and row pointers are not used after this click, because the view they belong to
    // closes with the presenter.
    UiKitTest::Click(row->button.Get());
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_TRUE(RunUntil([&] { return server->chats().OpenStreamCount() == 0; }));
}

}  // namespace
}  // namespace TalkListPresenterTesting
