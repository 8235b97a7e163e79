/*
 * Runs a chat model against stream responses pushed through chat, calls answered by server and
 * time moved by clock, and checks what comes out. A pushed response is handled within the push, so
 * checks on it follow without waiting, while answers from the server need Await or PumpUntil. What
 * the model publishes is collected by subscriptions into vectors and a counter, what it sends is
 * read back from chat->sent, and what it keeps from its rows and from the cache. The tests that
 * loop over start permissions reuse one model: they set the server up first, then call Dispose to
 * leave the last room, then Open the next.
 */
#include <limits>

#include "app/ui/chat/NativeChatTypingItem.h"
#include "tests/app/chat/NativeChatModelFixture.h"

namespace NativeChatTesting {
namespace {

using Strings = std::vector<std::string>;
using ErrorType = pb::ChatStreamResponse_SendError_ErrorType;
using Permission = pb::ChatMessagePermissionType_Enum;

// The flag defaults to true because that is the notice a room reacts to; the false form is there
// to show that it counts as no event.
pb::ChatStreamResponse Typing(const std::string& from, bool typing = true) {
    pb::ChatStreamResponse response;
    response.mutable_typing()->set_typing(typing);
    response.mutable_typing()->set_from_mid(from);
    return response;
}

// The sender is the one who has read, and the id names the last message read, not the only one.
// Both mutable calls return the same submessage, so the second adds to the first.
pb::ChatStreamResponse ReadMark(const std::string& from, const std::string& messageId) {
    pb::ChatStreamResponse response;
    response.mutable_read_message()->set_from_mid(from);
    response.mutable_read_message()->set_message_id(messageId);
    return response;
}

// The error carries a type and nothing else, neither a conversation nor a message id, so the model
// can tie it to a pending send only by order.
pb::ChatStreamResponse SendError(ErrorType type) {
    pb::ChatStreamResponse response;
    response.mutable_send_error()->set_error_type(type);
    return response;
}

// Records everything the model publishes. Each test starts with p0, a partner message one hour
// before BaseMs, on the server, so messages at or after BaseMs land below it.
class NativeChatModelLiveTest : public NativeChatModelFixture {
protected:
    void SetUp() override {
        server.Add(Info("p0", Partner, BaseMs - HourMs));
        // The callbacks write into this object through the captured pointer. They are set up
        // before a room is opened, so nothing published during the opening is missed.
        errorSub = model->SendErrorObs().Subscribe([this](ErrorType type) { errors.push_back(type); });
        messageSub = model->MessageObs().Subscribe([this](const pb::MessageInfo& m) { messages.push_back(m.message_id()); });
        typingSub = model->TypingObs().Subscribe([this](Engine::Rx::Unit) { ++typings; });
        readSub = model->ReadObs().Subscribe([this](const pb::ReadInfo& r) { reads.push_back(r.message_id()); });
    }
    // The recorders belong to this class and are destroyed before the base fixture with its model,
    // so the callbacks are cut off here, while the vectors they write to still exist.
    void TearDown() override {
        for (auto* sub : {&errorSub, &messageSub, &typingSub, &readSub}) sub->Dispose();
    }
    // Filters what left on the stream by the kind of action, in sending order. The result holds
    // copies, so it stays valid when a test clears chat->sent.
    std::vector<pb::ChatStreamRequest> SentOf(pb::ChatStreamRequest::ActionCase action) const {
        std::vector<pb::ChatStreamRequest> found;
        for (const auto& request : chat->sent)
            if (request.action_case() == action) found.push_back(request);
        return found;
    }
    // The user's own message coming back from the server.
    void Echo(const std::string& id, const std::string& text, std::int64_t ms = BaseMs) {
        // An echo is an ordinary new message that differs only in its sender. The text is passed
        // in because a pending send is settled by comparing type and content, not by id.
        chat->Push(NewMessage(Info(id, Me, ms, pb::ChatMessageType_Enum_MSG_TEXT, text)));
    }

    std::vector<ErrorType> errors;
    Strings messages;
    // A typing event is published as a Unit without any content, so counting is all there is to
    // record.
    int typings = 0;
    Strings reads;
    Engine::Disposable errorSub, messageSub, typingSub, readSub;
};

// Walks the permission through its steps. In the first case REQUIRE_REQUEST turns into
// REQUEST_PENDING with the user's first echo, stays there with the second, and becomes APPROVED
// when the partner writes back.
TEST_F(NativeChatModelLiveTest, ThePermissionMovesOnWithTheEchoesAndThePartnersMessages) {
    struct Step {
        // Goes into the message as the sender's mid, so the two literals have to match Me and
        // Partner; with another value the message would belong to a foreign conversation and be
        // ignored.
        const char* from;
        Permission after;
    };
    struct Case {
        const char* name;
        Permission start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"request, then approval by a reply",
         pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST,
         {{"self", pb::ChatMessagePermissionType_Enum_REQUEST_PENDING},
          {"self", pb::ChatMessagePermissionType_Enum_REQUEST_PENDING},
          {"partner", pb::ChatMessagePermissionType_Enum_APPROVED}}},
        {"a partner message before any request changes nothing",
         pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST,
         {{"partner", pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST}}},
        {"the partner's request waits for the user's answer",
         pb::ChatMessagePermissionType_Enum_APPROVE_PENDING,
         {{"partner", pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
          {"self", pb::ChatMessagePermissionType_Enum_APPROVE_PENDING}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value has to be on the server before Open, since the model takes it over while
        // opening. Dispose then clears what the previous case left in the same model.
        server.permission = c.start;
        model->Dispose();
        ASSERT_TRUE(Open());
        EXPECT_EQ(model->MessagePermissionRp().Value(), c.start);
        int n = 0;
        for (const Step& step : c.steps) {
            ++n;
            chat->Push(NewMessage(Info("m" + std::to_string(n), step.from, BaseMs + n * MinuteMs)));
            // Read straight after the push with no pumping in between: the permission has to move
            // while the message is being handled, not some ticks later.
            EXPECT_EQ(model->MessagePermissionRp().Value(), step.after) << "after message " << n;
        }
    }
}

// The permission changes only when an approval is answered with SUCCESS. A failed or cancelled
// call is reported to the caller as NONE instead of an exception, and leaves APPROVE_PENDING so
// the user can answer again.
TEST_F(NativeChatModelLiveTest, AnsweringARequestApprovesOnSuccessOnlyAndFailuresGiveNone) {
    using Result = pb::UpdateMessagePermissionResponse_Result;
    struct Case {
        const char* name;
        bool approve;
        int serverAnswer;
        bool fail;
        bool cancel;
        // What the caller is told and what the room then holds are separate: a successful
        // rejection gives SUCCESS while the permission stays at APPROVE_PENDING.
        Result result;
        Permission after;
    };
    const Case cases[] = {
        {"approved", true, pb::UpdateMessagePermissionResponse_Result_SUCCESS, false, false,
         pb::UpdateMessagePermissionResponse_Result_SUCCESS, pb::ChatMessagePermissionType_Enum_APPROVED},
        {"approval not done", true, pb::UpdateMessagePermissionResponse_Result_NONE, false, false,
         pb::UpdateMessagePermissionResponse_Result_NONE, pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
        {"approval failed", true, pb::UpdateMessagePermissionResponse_Result_SUCCESS, true, false,
         pb::UpdateMessagePermissionResponse_Result_NONE, pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
        {"approval cancelled", true, pb::UpdateMessagePermissionResponse_Result_SUCCESS, false, true,
         pb::UpdateMessagePermissionResponse_Result_NONE, pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
        // The screen decides what a rejection leads to.
        {"rejected", false, pb::UpdateMessagePermissionResponse_Result_SUCCESS, false, false,
         pb::UpdateMessagePermissionResponse_Result_SUCCESS, pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
        {"rejection failed", false, pb::UpdateMessagePermissionResponse_Result_SUCCESS, true, false,
         pb::UpdateMessagePermissionResponse_Result_NONE, pb::ChatMessagePermissionType_Enum_APPROVE_PENDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.permission = pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
        server.permissionAnswer = c.serverAnswer;
        model->Dispose();
        ASSERT_TRUE(Open());
        const char* method = c.approve ? "ApproveMessagePermission" : "RejectMessagePermission";
        // Armed after Open, so the failure meets the answer under test and not a call of the
        // opening.
        if (c.fail) server.Fail(method);
        Engine::CancellationTokenSource caller;
        // The token is already cancelled when the model receives it, the earliest point at which a
        // caller can give up. The call must still complete with a result.
        if (c.cancel) caller.Cancel();
        auto answering = c.approve ? model->ApproveMessagePermission(caller.Token())
                                   : model->RejectMessagePermission(caller.Token());
        EXPECT_EQ(Await(answering), c.result);
        EXPECT_EQ(model->MessagePermissionRp().Value(), c.after);
        // With a cancelled token the test leaves open whether a request reached the server, so the
        // target is checked for the other cases only. Calls pile up over the loop, hence back()
        // for the latest.
        if (!c.cancel) {
            const auto calls = server.CallsOf(method);
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back().targetMid, Partner);
        }
    }
}

// Sends the room a series of events it must ignore, compares everything with a snapshot, then
// sends the matching events from the partner. The second half proves that the recorders do work,
// so the zeros before it mean something.
TEST_F(NativeChatModelLiveTest, EventsOfOtherConversationsAreIgnored) {
    ASSERT_TRUE(Open());
    const auto rows = Rows();
    const auto items = ItemIds();
    chat->Push(NewMessage(Info("x1", "stranger", BaseMs)));
    chat->Push(Typing("stranger"));
    // p0 is a real message of this room, so only the sender's mid can tell the model that the mark
    // belongs elsewhere.
    chat->Push(ReadMark("stranger", "p0"));
    // Not typing, and the server's keep-alive, are no events of the room either.
    chat->Push(Typing(Partner, false));
    pb::ChatStreamResponse keepAlive;
    keepAlive.set_server_keep_alive(true);
    chat->Push(keepAlive);
    // A message without content has nothing to show.
    pb::MessageInfo empty = Info("x2", Partner, BaseMs);
    empty.clear_content();
    chat->Push(NewMessage(empty));
    // A time no date can hold.
    chat->Push(NewMessage(Info("x3", Partner, std::numeric_limits<std::int64_t>::max())));
    // Rows and items are compared separately because a message can be kept among the items without
    // getting a row.
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(ItemIds(), items);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(typings, 0);
    EXPECT_TRUE(reads.empty());

    chat->Push(Typing(Partner));
    chat->Push(ReadMark(Partner, "p0"));
    chat->Push(NewMessage(Info("m1", Partner, BaseMs)));
    EXPECT_EQ(typings, 1);
    EXPECT_EQ(reads, Strings{"p0"});
    EXPECT_EQ(messages, Strings{"m1"});
    // The row is in the list before the message is published.
    EXPECT_EQ(MessageRowIds().back(), "m1");
    // The flag tells that the row came from the live stream; a later catch-up that brings the same
    // message from the server clears it.
    EXPECT_TRUE(model->MessageDataDic().at("m1")->isFromStream);
}

// Calls SendTyping thirteen times, at seconds 0 to 12. Notices leave at 0, 5 and 10 seconds and
// the calls between them are swallowed; the next could leave at 15, after the loop. In the three
// other permission states nothing leaves at all.
TEST_F(NativeChatModelLiveTest, TypingNoticesLeaveAtMostOncePerFiveSecondsAndOnlyWhenApproved) {
    struct Case {
        Permission permission;
        // Sending times counted from the first keystroke; an empty list means that no notice may
        // leave.
        std::vector<std::int64_t> offsetsMs;
    };
    const Case cases[] = {
        {pb::ChatMessagePermissionType_Enum_APPROVED, {0, 5000, 10000}},
        {pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST, {}},
        {pb::ChatMessagePermissionType_Enum_REQUEST_PENDING, {}},
        {pb::ChatMessagePermissionType_Enum_APPROVE_PENDING, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.permission));
        server.permission = c.permission;
        model->Dispose();
        ASSERT_TRUE(Open());
        chat->sent.clear();
        // The model stamps its notices from the same test clock, which moves only when the test
        // advances it, so the differences can be compared exactly and not within a tolerance.
        const std::int64_t startMs = Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
        // A keystroke every second for 12 seconds.
        for (int second = 0; second <= 12; ++second) {
            model->SendTyping();
            clock.AdvanceSeconds(1, 0.25);
        }
        std::vector<std::int64_t> offsets;
        for (const auto& request : SentOf(pb::ChatStreamRequest::kTyping)) {
            EXPECT_EQ(request.send_mid(), Partner);
            EXPECT_TRUE(request.typing().typing());
            EXPECT_EQ(request.typing().from_mid(), Me);
            offsets.push_back(request.typing().time() - startMs);
        }
        EXPECT_EQ(offsets, c.offsetsMs);
    }
}

// Follows one typing row from being added, through restart and a message of the user, to its end
// by the partner's message, then a second row to its end by expiry.
TEST_F(NativeChatModelLiveTest, TheTypingRowStaysLastRestartsAndGoesWithThePartnersMessage) {
    using Tamsine::UI::Chat::NativeChatTypingItem;
    ASSERT_TRUE(Open());
    // False tells the caller that there is no row to restart, so one has to be added; true means
    // the countdown of the present row was set back.
    EXPECT_FALSE(model->ResetTypingViewExpireTime());
    model->AddTypingViewItem();
    ASSERT_TRUE(model->HasTypingRow());
    // The typing row is always the last one, so it is fetched from the end. The shared pointer
    // keeps the row data alive after it has left the list, which the id comparison further down
    // relies on.
    auto typing = std::dynamic_pointer_cast<NativeChatTypingItem::Data>(model->ListDisplayData()[model->ListDisplayData().Count() - 1]);
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->thumbUrl.Value(), "https://thumb.test/p.png");
    EXPECT_FLOAT_EQ(typing->expiredSec, 5.0f);

    // Another notice restarts the countdown instead of adding a row.
    typing->remainSec = 1.5f;
    EXPECT_TRUE(model->ResetTypingViewExpireTime());
    EXPECT_FLOAT_EQ(typing->remainSec, 5.0f);
    model->AddTypingViewItem();
    auto rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "typing"), 1);

    // The user's own message goes above it; the partner's ends it.
    Echo("o1", "mine", BaseMs + MinuteMs);
    rows = Rows();
    // The word after the id names the kind of row, not its content: the message says "mine", yet
    // its row reads "o1 text".
    EXPECT_EQ(Strings(rows.end() - 2, rows.end()), (Strings{"o1 text", "typing"}));
    chat->Push(NewMessage(Info("p1", Partner, BaseMs + 2 * MinuteMs)));
    EXPECT_EQ(Rows().back(), "p1 text");
    EXPECT_FALSE(model->HasTypingRow());
    rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "typing"), 0);

    // Expiry in the cell removes it too.
    model->AddTypingViewItem();
    auto second = std::dynamic_pointer_cast<NativeChatTypingItem::Data>(model->ListDisplayData()[model->ListDisplayData().Count() - 1]);
    ASSERT_NE(second, nullptr);
    // A new row takes a higher id than the one before, so the two can be told apart although they
    // look the same.
    EXPECT_GT(second->id, typing->id);
    // Calls the action directly, in place of the cell whose countdown has run out.
    second->expiredAction();
    EXPECT_FALSE(model->HasTypingRow());
    EXPECT_EQ(Rows().back(), "p1 text");
    // A later message no longer touches the gone row.
    chat->Push(NewMessage(Info("p2", Partner, BaseMs + 3 * MinuteMs)));
    EXPECT_EQ(Rows().back(), "p2 text");
}

// Dispose has to clear the reference to the typing row along with the list. If it were kept,
// HasTypingRow would still answer true and the next room would refuse to add its own row.
TEST_F(NativeChatModelLiveTest, AResetForgetsTheTypingRowSoTheNextRoomCanShowOne) {
    ASSERT_TRUE(Open());
    model->AddTypingViewItem();
    model->Dispose();
    EXPECT_FALSE(model->HasTypingRow());
    EXPECT_FALSE(model->ResetTypingViewExpireTime());
    ASSERT_TRUE(Open());
    model->AddTypingViewItem();
    EXPECT_TRUE(model->HasTypingRow());
    EXPECT_EQ(Rows().back(), "typing");
}

// A receipt takes two steps. The push only publishes the id; the rows change when UpdateRead is
// called with it, which is why a and b still count as changed here after the push.
TEST_F(NativeChatModelLiveTest, AReadReceiptMarksThatMessageAndTheEarlierOnesOfTheUser) {
    // The letter sets the time: a, b and c fall zero, one and two minutes after BaseMs.
    for (const char* id : {"a", "b", "c"}) server.Add(Info(id, Me, BaseMs + (id[0] - 'a') * MinuteMs));
    ASSERT_TRUE(Open());
    chat->Push(ReadMark(Partner, "b"));
    EXPECT_EQ(reads, Strings{"b"});
    Strings changed;
    for (const auto& row : model->UpdateRead("b")) changed.push_back(row->messageId);
    EXPECT_EQ(changed, (Strings{"a", "b"}));
    EXPECT_TRUE(model->MessageDataDic().at("a")->isRead);
    EXPECT_TRUE(model->MessageDataDic().at("b")->isRead);
    EXPECT_FALSE(model->MessageDataDic().at("c")->isRead);
    std::vector<bool> cached;
    // The cache also holds p0 from the partner, so the list is narrowed to the user's own messages
    // before the flags are compared.
    for (const auto& m : Cache().GetMessage(Partner, 0))
        if (m.FromMid == Me) cached.push_back(m.IsRead);
    EXPECT_EQ(cached, (std::vector<bool>{true, true, false}));
    // Nothing more to change the second time; an id is a value, never part of a query.
    EXPECT_TRUE(model->UpdateRead("b").empty());
    EXPECT_TRUE(model->UpdateRead("c' OR '1'='1").empty());
    EXPECT_FALSE(model->MessageDataDic().at("c")->isRead);
}

// One mark covers everything up to its message: after SendRead("p2") the partner's p0, p1 and p2
// are read in the cache and p3 stays unread. A single request goes out, not one for each message.
TEST_F(NativeChatModelLiveTest, AReadMarkMarksTheCacheAndGoesToThePartner) {
    server.Add(Info("p1", Partner, BaseMs));
    server.Add(Info("p2", Partner, BaseMs + MinuteMs));
    server.Add(Info("p3", Partner, BaseMs + 2 * MinuteMs));
    ASSERT_TRUE(Open());
    model->SendRead("p2");
    const auto marks = SentOf(pb::ChatStreamRequest::kReadMessageId);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].send_mid(), Partner);
    EXPECT_EQ(marks[0].read_message_id(), "p2");
    Strings unread;
    for (const auto& m : Cache().GetMessage(Partner, 0))
        if (!m.IsRead) unread.push_back(m.MessageId);
    EXPECT_EQ(unread, Strings{"p3"});
}

// The bool tells whether the input was accepted, not whether it was delivered. Empty texts and
// voices give false and send nothing, and an empty GIF address is still accepted.
TEST_F(NativeChatModelLiveTest, SendsCarryTheirTypeAndOnlyEmptyTextsAndVoicesAreRefused) {
    struct Case {
        const char* name;
        std::function<bool(Tamsine::NativeChat::Model&)> send;
        bool result;
        // No value means that nothing may reach the stream.
        std::optional<pb::ChatMessageType_Enum> sent;
        const char* content;
    };
    const Case cases[] = {
        {"text", [](auto& m) { return m.SendMessage("hi"); }, true, pb::ChatMessageType_Enum_MSG_TEXT, "hi"},
        {"empty text", [](auto& m) { return m.SendMessage(""); }, false, std::nullopt, ""},
        {"voice", [](auto& m) { return m.SendVoice("https://store.test/v.zip"); }, true,
         pb::ChatMessageType_Enum_MSG_VOICE, "https://store.test/v.zip"},
        {"empty voice", [](auto& m) { return m.SendVoice(""); }, false, std::nullopt, ""},
        {"gif", [](auto& m) { return m.SendGiphy("https://gif.test/a.gif"); }, true, pb::ChatMessageType_Enum_MSG_GIPHY,
         "https://gif.test/a.gif"},
        // The picker's address is sent as it is; the server has the last word.
        {"empty gif", [](auto& m) { return m.SendGiphy(""); }, true, pb::ChatMessageType_Enum_MSG_GIPHY, ""},
    };
    // Without a stream nothing leaves, and the answers stay the same.
    for (const Case& c : cases) EXPECT_EQ(c.send(*model), c.result) << c.name;
    // A send made while no room is open is not tracked either, so it cannot turn into a timeout
    // error after a room is opened.
    EXPECT_EQ(model->PendingSendCount(), 0u);

    ASSERT_TRUE(Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chat->sent.clear();
        EXPECT_EQ(c.send(*model), c.result);
        // Leaves before the checks below, which read the first request sent and the expected type;
        // a refused send has neither.
        if (!c.sent) {
            EXPECT_TRUE(chat->sent.empty());
            continue;
        }
        ASSERT_EQ(chat->sent.size(), 1u);
        EXPECT_EQ(chat->sent[0].send_mid(), Partner);
        EXPECT_EQ(chat->sent[0].new_message().type(), *c.sent);
        EXPECT_EQ(chat->sent[0].new_message().content(), c.content);
    }
    // Nothing is shown before the server sends it back.
    EXPECT_EQ(MessageRowIds(), Strings{"p0"});
}

// A send waits 30 seconds for its echo. At 29 seconds nothing has happened, at 31 the failure is
// out, and 40 seconds later it has not been repeated.
TEST_F(NativeChatModelLiveTest, ASendNotEchoedWithinThirtySecondsFailsAndIsTakenBack) {
    ASSERT_TRUE(Open());
    // With the stream down the message is queued and SendMessage still returns true, so the wait
    // counts from the call and not from the moment of leaving.
    chat->streamOpen = false;
    ASSERT_TRUE(model->SendMessage("lost"));
    EXPECT_EQ(model->PendingSendCount(), 1u);
    clock.AdvanceSeconds(29);
    EXPECT_TRUE(errors.empty());
    clock.AdvanceSeconds(2);
    EXPECT_EQ(errors, std::vector<ErrorType>{pb::ChatStreamResponse_SendError_ErrorType_FAILED});
    // The text must be gone from the queue once it was reported as failed; otherwise it would go
    // out when the stream returns, after the user was told it did not.
    EXPECT_TRUE(chat->queued.empty());
    EXPECT_EQ(model->PendingSendCount(), 0u);
    clock.AdvanceSeconds(40);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(NativeChatModelLiveTest, EchoesAndSendErrorsSettlePendingSendsAndAResetDropsThem) {
    ASSERT_TRUE(Open());
    // An echo settles the send with the same type and content.
    model->SendMessage("one");
    model->SendMessage("two");
    clock.AdvanceSeconds(10);
    // Only the content tells the two sends apart. The echo of "two" settles the second one and
    // leaves the older "one" waiting, so matching is not simply first in, first out.
    Echo("e2", "two");
    EXPECT_EQ(model->PendingSendCount(), 1u);
    // A refusal settles the oldest still waiting.
    chat->Push(SendError(pb::ChatStreamResponse_SendError_ErrorType_NGWORD));
    EXPECT_EQ(model->PendingSendCount(), 0u);
    EXPECT_EQ(errors, std::vector<ErrorType>{pb::ChatStreamResponse_SendError_ErrorType_NGWORD});
    // By now 50 seconds have passed since both sends, well beyond the limit, and the refusal is
    // still the only error: a settled send no longer times out.
    clock.AdvanceSeconds(40);
    EXPECT_EQ(errors.size(), 1u);

    // The next room does not hear of the last one's sends.
    model->SendMessage("three");
    model->Dispose();
    EXPECT_EQ(model->PendingSendCount(), 0u);
    clock.AdvanceSeconds(40);
    EXPECT_EQ(errors.size(), 1u);
    // Dropping a send on reset ends only the wait for its echo. It is not taken back from the
    // stream, unlike a send that has timed out.
    EXPECT_EQ(chat->withdrawCalls, 0);
}

TEST_F(NativeChatModelLiveTest, SendErrorsArePublishedWhateverTheirConversation) {
    ASSERT_TRUE(Open());
    // Nothing was sent from this room: the refusal belongs to another, and the wire does not say.
    chat->Push(SendError(pb::ChatStreamResponse_SendError_ErrorType_FAILED));
    chat->Push(SendError(pb::ChatStreamResponse_SendError_ErrorType_NGWORD));
    // A type without a name in the enum is passed on with its number unchanged; it is neither
    // dropped nor turned into a known one.
    chat->Push(SendError(static_cast<ErrorType>(9)));
    EXPECT_EQ(errors, (std::vector<ErrorType>{pb::ChatStreamResponse_SendError_ErrorType_FAILED,
                                              pb::ChatStreamResponse_SendError_ErrorType_NGWORD, static_cast<ErrorType>(9)}));
}

// Polls at 0, 30, 60 and 90 seconds, which makes the four calls counted below. A failed call keeps
// the last known status and does not stop the poll.
TEST_F(NativeChatModelLiveTest, ThePartnersStatusIsAskedAtOnceAndEveryThirtySeconds) {
    ASSERT_TRUE(Open());
    const auto asked = [&] { return server.CallsOf("GetLoginStatus").size(); };
    clock.Advance();
    // Moving the clock only makes the poll due. The answer still has to come back from the server,
    // so the test pumps until the value appears.
    ASSERT_TRUE(clock.PumpUntil([&] { return model->TargetLoginStatusRp().Value() == pb::LoginStatus_Enum_HOUR_24; }));
    EXPECT_EQ(asked(), 1u);
    EXPECT_EQ(server.CallsOf("GetLoginStatus")[0].targetMid, Partner);

    // A failure is silent; a status this client does not know is "other".
    server.Fail("GetLoginStatus");
    clock.AdvanceSeconds(30);
    ASSERT_TRUE(clock.PumpUntil([&] { return asked() == 2; }));
    EXPECT_EQ(model->TargetLoginStatusRp().Value(), pb::LoginStatus_Enum_HOUR_24);
    server.loginStatus = pb::LoginStatus_Enum_OLINE;
    clock.AdvanceSeconds(30);
    ASSERT_TRUE(clock.PumpUntil([&] { return model->TargetLoginStatusRp().Value() == pb::LoginStatus_Enum_OLINE; }));
    server.loginStatus = 77;
    clock.AdvanceSeconds(30);
    ASSERT_TRUE(clock.PumpUntil([&] { return model->TargetLoginStatusRp().Value() == pb::LoginStatus_Enum_OTHER; }));
    EXPECT_EQ(asked(), 4u);

    // The reset ends the poll.
    model->Dispose();
    // Time for three more polls, had the timer survived.
    clock.AdvanceSeconds(90);
    // The condition never holds, so this pumps for the whole period and gives a stray call the
    // time to reach the server before the count is compared.
    clock.PumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(asked(), 4u);
}

// The screen catches up on each reconnect of the open room, as the chat screen does.
TEST_F(NativeChatModelLiveTest, EachStartOfTheStreamAfterAnOpeningIsAReconnectThatCatchesUp) {
    std::vector<Engine::Task<bool>> refreshes;
    auto sub = model->ReConnectStreamObs().Subscribe([&](Engine::Rx::Unit) { refreshes.push_back(model->Refresh()); });
    // A start with no room open is not a reconnect: there is nothing to catch up with, so nothing
    // is published.
    chat->Start();
    EXPECT_TRUE(refreshes.empty());
    ASSERT_TRUE(Open());

    server.Add(Info("missed", Partner, BaseMs + HourMs));
    chat->Start();
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_TRUE(Await(refreshes[0]));
    EXPECT_EQ(MessageRowIds(), (Strings{"p0", "missed"}));
    chat->Start();
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_TRUE(Await(refreshes[1]));
    EXPECT_EQ(MessageRowIds(), (Strings{"p0", "missed"}));

    model->Dispose();
    chat->Start();
    EXPECT_EQ(refreshes.size(), 2u);
    // This subscription is local and not among those TearDown disposes; its callback refers to
    // refreshes, which ends with the test.
    sub.Dispose();
}

}  // namespace
}  // namespace NativeChatTesting
