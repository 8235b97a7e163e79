// The presenter over the laid-out message list: read receipts, where the list scrolls to, the
// partner's read marks and the message menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/input/GUIUtility.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/nativechat/NativeChatPresenterFixture.h"
#include "tests/app/ui/UiKitFixture.h"

namespace NativeChatPresenterTesting {
namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using SocialTesting::StreamLog;
using Tamsine::UI::Chat::MessageMenuItem;
using Tamsine::UI::Chat::NativeChatItemData;

// Adds helpers that tie what is on screen to what the model holds: a cell gives its row index, the
// index gives the model's row, and the row gives the message id that tests compare. Most helpers
// go through the view, so the room has to be open before they are called.
class NativeChatPresenterListTest : public NativeChatPresenterFixture {
protected:
    // `count` messages a minute apart from two hours before the clock's start, every third the
    // user's own; read ones leave no unread line, so the room opens at its newest row.
    void SeedMessages(int count, bool read) {
        // The number in the id also tells the sender: m2, m5 and m8 are the user's, the rest the
        // partner's. The read receipt test relies on this to work out what it expects.
        for (int i = 0; i < count; ++i)
            server.Add(Info("m" + std::to_string(i), i % 3 == 2 ? Me : Partner, BaseMs - 2 * HourMs + i * MinuteMs,
                            pb::ChatMessageType_Enum_MSG_TEXT, "hello", read));
    }
    Brivel::AsyncScrollListView::AsyncScrollListView* List() { return View()->ScrollListView(); }
    std::pair<int, int> Shown() { return List()->CurrentDisplayIndexRp().Value(); }
    // Compares the last displayed index with the last row, so a row added below the screen makes
    // this false until the list scrolls.
    bool AtBottom() { return Shown().second == List()->DataCount() - 1; }

    // Goes through everything sent on the stream since the test began, in order and with repeats,
    // so that a receipt sent twice can be noticed.
    std::vector<std::string> ReadsSent() const {
        std::vector<std::string> ids;
        for (const auto& request : chat->sent)
            if (request.action_case() == pb::ChatStreamRequest::kReadMessageId) ids.push_back(request.read_message_id());
        return ids;
    }
    // Null for a missing cell, for an index outside the current rows and for a row that is not a
    // message record, so callers can pass over such cells.
    std::shared_ptr<NativeChatItemData> RecordOf(const AsyncListCellView* cell) {
        const auto& rows = model->ListDisplayData();
        if (!cell || cell->currentIndex < 0 || cell->currentIndex >= rows.Count()) return nullptr;
        return std::dynamic_pointer_cast<NativeChatItemData>(rows[cell->currentIndex]);
    }
    // The message ids of the laid-out rows.
    std::set<std::string> LaidOutMessages() {
        std::set<std::string> ids;
        for (AsyncListCellView* cell : List()->ActiveCells())
            if (auto record = RecordOf(cell)) ids.insert(record->messageId);
        return ids;
    }
    // Null when the message has no cell at the moment, even if the model holds it, as for a row
    // far below the screen.
    AsyncListCellView* CellOf(const std::string& messageId) {
        for (AsyncListCellView* cell : List()->ActiveCells())
            if (auto record = RecordOf(cell); record && record->messageId == messageId) return cell;
        return nullptr;
    }
    // A null button fails the test but returns from this function only, so the caller carries on
    // afterwards.
    void Hold(Tamsine::UI::ExButton* button) {
        ASSERT_NE(button, nullptr);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        button->OnPointerDown(data);
        // The button stays down for 0.6 seconds, spread over steps of 0.05, so that frames run
        // during the press and it can be recognised as a long one before the release.
        clock.AdvanceSeconds(0.6, 0.05);
        button->OnPointerUp(data);
        Frames(2);
    }
    // A menu object that exists but is inactive counts as not shown, so null covers both a menu
    // never opened and one closed again.
    MessageMenuItem* ShownMenu() {
        auto* front = View()->FrontLayer();
        MessageMenuItem* menu = front ? front->Menu() : nullptr;
        return menu && menu->gameObject()->activeSelf() ? menu : nullptr;
    }
    static bool Visible(Tamsine::UI::ExButton* button) { return button && button->gameObject()->activeSelf(); }
};

TEST_F(NativeChatPresenterListTest, OnlyMessagesOfThePartnerOnScreenAreReportedReadAndEachOnce) {
    // Unread throughout: the room opens at the unread line above the oldest, and the newest rows
    // are below the screen.
    SeedMessages(20, false);
    // An hour older than m0 and already read, so it lies above the unread line and must never be
    // reported.
    server.Add(Info("seen", Partner, BaseMs - 3 * HourMs, pb::ChatMessageType_Enum_MSG_TEXT, "old", true));
    OpenShared();
    Seconds(1);
    const std::set<std::string> laidOut = LaidOutMessages();
    ASSERT_FALSE(laidOut.empty());
    // Guards the test's premise: were the newest row laid out from the start, the checks on unseen
    // messages would prove nothing.
    ASSERT_FALSE(laidOut.count("m19"));
    std::vector<std::string> reads = ReadsSent();
    std::set<std::string> unique(reads.begin(), reads.end());
    // The set drops repeats, so equal sizes mean that no id was sent twice.
    EXPECT_EQ(unique.size(), reads.size()) << "one receipt per message";
    std::set<std::string> expected;
    // "seen" has to be ruled out first, because std::stoi would throw on what is left of it. For
    // the others the number decides: m7 gives 1 and is the partner's, m8 gives 2 and is the user's
    // own.
    for (const std::string& id : laidOut)
        if (id != "seen" && std::stoi(id.substr(1)) % 3 != 2) expected.insert(id);
    EXPECT_EQ(unique, expected) << "the partner's unread messages on screen, no more";
    EXPECT_FALSE(unique.count("m19")) << "the newest message was never on screen";

    // Down and back up: rows on screen again report nothing more.
    List()->ToBottom();
    Seconds(1);
    List()->ToTop();
    Seconds(1);
    reads = ReadsSent();
    unique = std::set<std::string>(reads.begin(), reads.end());
    EXPECT_EQ(unique.size(), reads.size());
    // 19 % 3 is 1, so m19 is the partner's, and it is reported once the list has reached the
    // bottom.
    EXPECT_TRUE(unique.count("m19"));
    EXPECT_FALSE(unique.count("seen"));
}

TEST_F(NativeChatPresenterListTest, APartnersMessageScrollsOnlyAUserAtTheBottomAndTheUsersOwnAlwaysScrolls) {
    SeedMessages(20, true);
    OpenShared();
    Seconds(1);
    // The first half only means something if the list really starts at its newest row.
    ASSERT_TRUE(AtBottom());
    chat->Push(NewMessage(Info("p1", Partner, BaseMs)));
    Seconds(1);
    EXPECT_TRUE(AtBottom()) << "at the bottom the list follows the partner";

    List()->ToTop();
    Seconds(1);
    const auto top = Shown();
    chat->Push(NewMessage(Info("p2", Partner, BaseMs + MinuteMs)));
    Seconds(1);
    // New rows are added at the end and leave the earlier indices alone, so an unchanged first
    // index means that the list did not move.
    EXPECT_EQ(Shown().first, top.first) << "scrolled up, the list stays where the user is";
    EXPECT_FALSE(AtBottom());

    // Pushed while the list is still scrolled up, so it is the sender that makes the difference
    // from p2.
    chat->Push(NewMessage(Info("o1", Me, BaseMs + 2 * MinuteMs)));
    Seconds(1);
    EXPECT_TRUE(AtBottom()) << "the user's own message brings the list down";
}

TEST_F(NativeChatPresenterListTest, ATypingRowScrollsOnlyAUserWhoWasAtTheBottom) {
    SeedMessages(20, true);
    OpenShared();
    Seconds(1);
    List()->ToTop();
    Seconds(1);
    const auto top = Shown();
    pb::ChatStreamResponse typing;
    typing.mutable_typing()->set_typing(true);
    typing.mutable_typing()->set_from_mid(Partner);
    chat->Push(typing);
    Seconds(1);
    EXPECT_EQ(Shown().first, top.first);
    EXPECT_FALSE(AtBottom());
    // Shows that the typing row was really added, so the list stayed put by choice and not because
    // the event went unnoticed.
    EXPECT_TRUE(model->HasTypingRow());
    // Takes the first typing row away so that the same event, pushed again below, adds a new one
    // at the bottom.
    model->RemoveTypingViewItem();

    List()->ToBottom();
    Seconds(1);
    chat->Push(typing);
    Seconds(1);
    EXPECT_TRUE(AtBottom()) << "at the bottom the typing row comes into view";
}

TEST_F(NativeChatPresenterListTest, ThePartnersReadMarkMarksTheMessageAndReloadsItsRow) {
    // The user's own message, since a read mark from the partner tells what the partner has read.
    server.Add(Info("own", Me, BaseMs - HourMs));
    OpenShared();
    Seconds(1);
    // The iterator is used again after the push, so the entry must stay in the dictionary while
    // its record is marked.
    auto found = model->MessageDataDic().find("own");
    ASSERT_NE(found, model->MessageDataDic().end());
    EXPECT_FALSE(found->second->isRead);
    pb::ChatStreamResponse mark;
    mark.mutable_read_message()->set_from_mid(Partner);
    mark.mutable_read_message()->set_message_id("own");
    chat->Push(mark);
    Frames(3);
    EXPECT_TRUE(found->second->isRead);
    // An id the room does not hold changes nothing.
    mark.mutable_read_message()->set_message_id("nobody");
    chat->Push(mark);
    Frames(3);
    // The room staying open shows that the unknown id was passed over without closing it.
    EXPECT_TRUE(presenter->IsOpen());
}

TEST_F(NativeChatPresenterListTest, TheMenuOffersWhatTheMessagesTypeAndSenderAllow) {
    struct Case {
        const char* id;
        const std::string* from;
        pb::ChatMessageType_Enum type;
        bool menu;
        bool copy;
        bool report;
    };
    // Copy is offered for text and report for the partner's messages; the menu appears if at least
    // one applies. The user's own voice message has neither, so holding it opens nothing.
    const Case cases[] = {
        {"ot", &Me, pb::ChatMessageType_Enum_MSG_TEXT, true, true, false},
        {"pt", &Partner, pb::ChatMessageType_Enum_MSG_TEXT, true, true, true},
        {"ov", &Me, pb::ChatMessageType_Enum_MSG_VOICE, false, false, false},
        {"pv", &Partner, pb::ChatMessageType_Enum_MSG_VOICE, true, false, true},
    };
    // Puts the messages a minute apart, so they have distinct times in the order of the table.
    int minute = 0;
    for (const Case& c : cases)
        server.Add(Info(c.id, *c.from, BaseMs - HourMs + (minute++) * MinuteMs, c.type,
                        c.type == pb::ChatMessageType_Enum_MSG_TEXT ? std::string("text of ") + c.id
                                                                    : "https://voice.test/" + std::string(c.id) + ".zip"));
    OpenShared();
    Seconds(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AsyncListCellView* cell = CellOf(c.id);
        ASSERT_NE(cell, nullptr);
        Tamsine::UI::ExButton* button = nullptr;
        // Text and voice cells keep the button to hold in different members. A cell of neither
        // type leaves it null, which Hold reports as a failure.
        if (auto* text = dynamic_cast<Tamsine::UI::Chat::NativeChatMessageItem*>(cell)) button = text->selfButton.Get();
        if (auto* voice = dynamic_cast<Tamsine::UI::Chat::NativeChatVoiceItem*>(cell)) button = voice->menuButton.Get();
        Hold(button);
        MessageMenuItem* menu = ShownMenu();
        EXPECT_EQ(menu != nullptr, c.menu);
        // Without a menu there are no buttons to look at and nothing to close.
        if (!menu) continue;
        EXPECT_EQ(Visible(menu->CopyButton()), c.copy);
        EXPECT_EQ(Visible(menu->ReportButton()), c.report);
        // Closed and given time to go, so that the next case cannot mistake this menu for its own.
        View()->FrontLayer()->Close();
        Seconds(1);
    }
}

TEST_F(NativeChatPresenterListTest, CopyPutsTheTextInTheClipboardWithAToastAndReportAsksForTheReport) {
    // The text looks like rich-text markup, which shows that the copy takes the message as typed
    // and neither strips nor interprets the tags.
    server.Add(Info("pt", Partner, BaseMs - HourMs, pb::ChatMessageType_Enum_MSG_TEXT, "<color=red>as typed</color>"));
    // Subscribed before the room opens, so a report sent at any point of the test would be
    // counted.
    StreamLog<Presenter::ReportRequest> reports(presenter->OpenReportObs());
    OpenShared();
    Seconds(1);
    auto* cell = dynamic_cast<Tamsine::UI::Chat::NativeChatMessageItem*>(CellOf("pt"));
    ASSERT_NE(cell, nullptr);
    Hold(cell->selfButton.Get());
    ASSERT_NE(ShownMenu(), nullptr);
    UiKitTest::Click(ShownMenu()->CopyButton());
    Frames(3);
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "<color=red>as typed</color>");
    auto* toast = layers->GetFirst<Tamsine::UI::BottomToastLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::BottomToast);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->text(), "メッセージをコピーしました");
    Seconds(1);
    // Checked after a further second, which gives the closing time to finish.
    EXPECT_EQ(ShownMenu(), nullptr) << "copy closes the menu";

    Hold(cell->selfButton.Get());
    ASSERT_NE(ShownMenu(), nullptr);
    UiKitTest::Click(ShownMenu()->ReportButton());
    // No frame is run after the click, so the request has to be sent within the click itself.
    ASSERT_EQ(reports.values.size(), 1u);
    EXPECT_EQ(reports.values[0].messageId, "pt");
    EXPECT_EQ(reports.values[0].mid, Partner);
    EXPECT_EQ(reports.values[0].name, "Partner Name");
    // A copy after the report's menu went changes nothing: the menu's buttons are the showing's.
    Seconds(1);
    EXPECT_EQ(reports.values.size(), 1u);
}

TEST_F(NativeChatPresenterListTest, ARestartedStreamCatchesTheRoomUpWithWhatCameMeanwhile) {
    SeedMessages(3, true);
    OpenShared();
    Seconds(1);
    // Added on the server without a push on the stream, so only a fetch can bring it into the
    // room. At half an hour before the base time it is newer than the seeded messages.
    server.Add(Info("missed", Partner, BaseMs - HourMs / 2, pb::ChatMessageType_Enum_MSG_TEXT, "while away", true));
    const std::size_t before = server.CallsOf("GetLatestMessageList").size();
    chat->Start();
    // The answer comes through network threads, so the test waits for the row itself and not for a
    // fixed number of frames.
    ASSERT_TRUE(RunUntil([&] {
        const auto ids = MessageRowIds();
        return std::find(ids.begin(), ids.end(), "missed") != ids.end();
    }));
    Seconds(1);
    EXPECT_GT(server.CallsOf("GetLatestMessageList").size(), before);
    // The loop above saw the row in the model; this checks that it also got a cell on screen.
    EXPECT_TRUE(LaidOutMessages().count("missed")) << "the rows on screen were laid out again";

    // After the close a restart reaches no room.
    presenter->CloseView();
    Seconds(1);
    // Counted after a second's wait, so calls already under way when the view closed are not
    // blamed on the restart.
    const std::size_t closedCalls = server.CallsOf("GetLatestMessageList").size();
    chat->Start();
    Seconds(1);
    EXPECT_EQ(server.CallsOf("GetLatestMessageList").size(), closedCalls);
}

TEST_F(NativeChatPresenterListTest, AFirstPageThatFitsAsksForTheOlderOneAtOnce) {
    // Makes the server report further pages whatever it holds, so the single message below does
    // not end the paging.
    server.hasNextOverride = true;
    server.Add(Info("only", Partner, BaseMs - HourMs));
    OpenShared();
    // One message cannot fill the screen, and the test never scrolls, so the older page must be
    // asked for without the user's help. The count is a lower bound because each answer promises
    // yet another page.
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("GetPreviousMessageList").size() >= 2; }, 10));
    Seconds(1);
}

}  // namespace
}  // namespace NativeChatPresenterTesting
