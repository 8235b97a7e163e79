// The talk list's rows in the user list screen, drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/app/ui/talklist/TalkListCellsFixture.h"
#include "tests/app/ui/userlist/UserListFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TalkListCellsTesting {
namespace {

// Draws whole lists through the real list screen, so the expected texts include its title beside
// what the cells write.
class TalkListCellsPictureTest : public ScreenText::ViewPictures<UserListTesting::UserListFixture> {
protected:
    TalkListCellsPictureTest() : ViewPictures("talklist_") {}
    // The server time set by the first test is static state, so it is put back here and does not
    // reach later tests.
    ~TalkListCellsPictureTest() override { Tamsine::TimeUtility::Reset(); }

    // The room id is built from the mid, so "mid-ann" gets "room-mid-ann". The caller passes the
    // date in UTC and the cell turns it into local time.
    static std::shared_ptr<TalkListItem::Data> Row(std::uint64_t id, const char* mid, const char* name,
                                                   const char* message, Engine::DateTime date, int unread) {
        auto row = std::make_shared<TalkListItem::Data>(id);
        row->mid = mid;
        row->roomId = std::string("room-") + mid;
        row->userName = name;
        row->loginStatus = pb::LoginStatus::OLINE;
        row->latestMessage = message;
        row->latestMessageDate = date;
        row->unReadCount = unread;
        return row;
    }
};

TEST_F(TalkListCellsPictureTest, TheRequestEntryAndTalkRowsDrawTheirTexts) {
    // Stays in scope until the test ends, so the rows are bound and drawn by Tokyo's calendar.
    LocalZone zone("Asia/Tokyo");
    // 2027-01-02 10:00 in Tokyo.
    Tamsine::TimeUtility::UpdateServerTime(UtcMillis(2027, 1, 2, 1, 0));
    const auto utc = [](int y, int mo, int d, int h, int mi) {
        return Engine::DateTime(y, mo, d, h, mi, 0, Engine::DateTimeKind::Utc);
    };
    UserListView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetupOption(UserListView::Minimum, "メッセージ", "", "");
    Rows rows;
    // 100 is the first count the entry shortens to "99+"; Kana's 120 below draws the same text.
    rows.Add(std::make_shared<MessageRequestItem::Data>(1, 100));
    // The partner's message of today, the user's own of yesterday, a sticker of long ago.
    rows.Add(Row(2, "mid-ann", "Ann", "またあした話そうね", utc(2027, 1, 2, 0, 30), 42));
    // 14:59 UTC on the 1st is 23:59 in Tokyo, one minute before today begins, so the row reads 昨日
    // and not a time. Its count of 0 draws no badge.
    rows.Add(Row(3, "mid-mio", "Mio", "ボイスを送りました", utc(2027, 1, 1, 14, 59), 0));
    // Noon on 5 November in Tokyo. Older dates are written without padding the day, hence
    // "2026/11/5".
    rows.Add(Row(4, "mid-kana", "Kana", "スタンプを受け取りました", utc(2026, 11, 5, 3, 0), 120));
    view->UpdateList(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("rows"), {"メッセージ", "メッセージリクエスト", "99+", "Ann", "mid-ann", "またあした話そうね",
                                                 "09:30", "42", "Mio", "ボイスを送りました", "昨日", "Kana",
                                                 "スタンプを受け取りました", "2026/11/5"}));
}

TEST_F(TalkListCellsPictureTest, TheEntryAloneShowsItsCountUnderTheLimit) {
    UserListView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetupOption(UserListView::Minimum, "メッセージ", "", "");
    Rows entryOnly;
    // 99 is the last count the entry writes in digits, while a talk row already shows "99+" for
    // it.
    entryOnly.Add(std::make_shared<MessageRequestItem::Data>(1, 99));
    view->UpdateList(entryOnly);
    EXPECT_TRUE(ScreenText::Shows(Shot("entry"), {"メッセージリクエスト", "99"}));
}

}  // namespace
}  // namespace TalkListCellsTesting
