// The talk list's conversation row and message-request entry: their dates, badges, cut messages
// and taps.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Utf16.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/talklist/TalkListCellsFixture.h"

namespace TalkListCellsTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;

class TalkListCellsTest : public TalkListCellsFixture {
protected:
    // Asks for activeInHierarchy, so a text counts as hidden when a parent is switched off too. A
    // null text also reads as "(hidden)" and fails the comparison instead of crashing.
    static std::string Shown(Tamsine::UI::ExTmpText* text) {
        return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string("(hidden)");
    }
    // Looks at the badge's own flag, which the count drives, and reads the number only while the
    // badge is on. A stale number under a hidden badge therefore does not matter.
    static std::string BadgeOf(TalkListItem* cell) {
        return cell->badge->activeSelf() ? cell->badgeText->text() : std::string("(hidden)");
    }
    static std::string BadgeOf(MessageRequestItem* cell) {
        return cell->badge->activeSelf() ? cell->countText->text() : std::string("(hidden)");
    }
};

TEST_F(TalkListCellsTest, TheDateReadsTheLocalCalendarAgainstTheServersNow) {
    struct Case {
        const char* zone;
        DateTime message;
        const char* shown;
    };
    // Now is 2027-01-02 10:00 in Tokyo, 2027-01-01 17:00 in Los Angeles.
    const std::int64_t now = UtcMillis(2027, 1, 2, 1, 0);
    // The cases are written in UTC with seconds at 0; each expected text is that instant moved
    // into the case's zone, such as 15:05 on the 1st plus nine hours giving 00:05 on the 2nd.
    const auto utc = [](int y, int mo, int d, int h, int mi) { return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc); };
    const Case cases[] = {
        // Tokyo is UTC+9.
        {"Asia/Tokyo", utc(2027, 1, 1, 15, 5), "00:05"},           // today just after midnight
        {"Asia/Tokyo", utc(2027, 1, 2, 0, 59), "09:59"},           // a minute ago
        {"Asia/Tokyo", utc(2027, 1, 1, 14, 59), "昨日"},            // 23:59 yesterday
        {"Asia/Tokyo", utc(2026, 12, 31, 15, 0), "昨日"},           // 00:00 yesterday
        {"Asia/Tokyo", utc(2026, 12, 31, 14, 59), "2026/12/31"},   // 23:59 the day before yesterday
        {"Asia/Tokyo", utc(2025, 3, 4, 3, 0), "2025/3/4"},
        {"Asia/Tokyo", utc(2027, 1, 3, 3, 0), "12:00"},            // a later date shows its time
        // The same instants by another zone's calendar.
        {"America/Los_Angeles", utc(2027, 1, 1, 10, 0), "02:00"},  // 19:00 yesterday in Tokyo
        {"America/Los_Angeles", utc(2027, 1, 1, 7, 59), "昨日"},    // 23:59 yesterday there
    };
    // The current instant is set once and stays the same for the whole table; what counts as today
    // changes only with the zone.
    Tamsine::TimeUtility::UpdateServerTime(now);
    TalkListItem* cell = Make<TalkListItem>();
    ASSERT_NE(cell, nullptr);
    std::uint64_t id = 0;
    for (const Case& c : cases) {
        // Lives for one pass of the loop and comes before Bind, so both the message's date and the
        // current day are read in the case's own zone.
        LocalZone zone(c.zone);
        auto row = Talk(++id, "m1", "またね");
        row->latestMessageDate = c.message;
        // The same cell takes the rows in turn, so a text left over from the case before would
        // show up as a mismatch.
        Bind(cell, row);
        EXPECT_EQ(Shown(cell->dateText.Get()), c.shown) << c.zone << " " << c.message.ToString("yyyy-MM-dd HH:mm");
    }

    // Without a message there is no date, whatever the record's date.
    LocalZone zone("Asia/Tokyo");
    // The empty message is what hides the date here. The date is the lowest value there is, so the
    // bind must also cope with a record that has no real date.
    auto none = Talk(++id, "m1", "");
    none->latestMessageDate = DateTime::MinValue;
    Bind(cell, none);
    EXPECT_EQ(Shown(cell->dateText.Get()), "(hidden)");
    // This one keeps whatever date Talk gave it, and the empty message still hides the text.
    auto undated = Talk(++id, "m1", "");
    Bind(cell, undated);
    EXPECT_EQ(Shown(cell->dateText.Get()), "(hidden)");
}

TEST_F(TalkListCellsTest, TheRowsBadgeCountsTo99AndTheEntrysTo100) {
    struct Case {
        int count;
        const char* talk;
        const char* request;
    };
    // The two limits differ by one: at 99 the row already shows "99+" while the entry still shows
    // "99", and at 100 both are shortened. Negative counts hide the badge like 0, down to INT_MIN,
    // and INT_MAX is shortened like any other large count.
    const Case cases[] = {
        {INT_MIN, "(hidden)", "(hidden)"}, {-1, "(hidden)", "(hidden)"}, {0, "(hidden)", "(hidden)"},
        {1, "1", "1"},                     {98, "98", "98"},             {99, "99+", "99"},
        {100, "99+", "99+"},               {INT_MAX, "99+", "99+"},
    };
    TalkListItem* talk = Make<TalkListItem>();
    MessageRequestItem* entry = Make<MessageRequestItem>();
    ASSERT_TRUE(talk && entry);
    std::uint64_t id = 0;
    for (const Case& c : cases) {
        Bind(talk, Talk(++id, "m1", "hi", c.count));
        Bind(entry, std::make_shared<MessageRequestItem::Data>(++id, c.count));
        EXPECT_EQ(BadgeOf(talk), c.talk) << c.count;
        EXPECT_EQ(BadgeOf(entry), c.request) << c.count;
    }
    // A count going back to none hides the badge again.
    Bind(talk, Talk(++id, "m1", "hi", 5));
    // The table only climbs from hidden to shown, so the way back, from 5 to 0, needs its own
    // step.
    Bind(talk, Talk(++id, "m1", "hi", 0));
    EXPECT_EQ(BadgeOf(talk), "(hidden)");
}

TEST_F(TalkListCellsTest, ALongMessageIsCutToItsBoxWithAnEllipsis) {
    TalkListItem* cell = Make<TalkListItem>();
    ASSERT_NE(cell, nullptr);
    Brivel::UI::NativeText* text = cell->messageText.Get();
    ASSERT_NE(text, nullptr);
    std::string longMessage;
    const std::string words = "今日のコーデすごくかわいい！色の組み合わせが素敵です。";
    while (Engine::Length16(longMessage) < 300) longMessage += words;
    // One sentence is 27 UTF-16 units, so the loop stops after twelve of them at 324 and this
    // trims the text to exactly 300.
    longMessage = Engine::Substring16(longMessage, 0, 300);

    Bind(cell, Talk(1, "m1", longMessage));
    const std::string cut = text->text();
    // Stops the test before the substr calls below: with fewer than three bytes, size() - 3 would
    // wrap round to a huge position.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // before the dots is an unchanged beginning of the message.
    EXPECT_EQ(longMessage.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << "a prefix of the message: " << cut;
    EXPECT_GT(Engine::Length16(cut), 10) << "more than a few characters fit two lines";
    // The first check measures the height the cut text needs, the second the box itself. Both are
    // needed, since a box that grew with its text would hide a cut that is too long.
    EXPECT_LE(text->preferredHeight(), cell->messageMaxHeight);
    EXPECT_LE(text->rectTransform()->rect().height(), cell->messageMaxHeight) << "the box keeps its size";

    // A short message that fits stays whole, and the long one is cut again when it comes back.
    Bind(cell, Talk(2, "m2", "またね"));
    EXPECT_EQ(text->text(), "またね");
    // Equality with the first cut shows that the cell works from the full message again and not
    // from text an earlier bind had left in it.
    Bind(cell, Talk(3, "m1", longMessage));
    EXPECT_EQ(text->text(), cut);

    // Texts of other users are plain text: markup is drawn as typed.
    Bind(cell, Talk(4, "m3", "<b>太字</b><color=red>赤</color>"));
    // With rich text off the tags are ordinary characters, so the whole string, tags included,
    // must come back from text().
    EXPECT_FALSE(text->supportRichText());
    EXPECT_EQ(text->text(), "<b>太字</b><color=red>赤</color>");
    ASSERT_NE(cell->userInfo->userNameText, nullptr);
    EXPECT_FALSE(cell->userInfo->userNameText->supportRichText());
}

TEST_F(TalkListCellsTest, AHugeMessageIsCutAsTheWholeTextWouldBe) {
    TalkListItem* cell = Make<TalkListItem>();
    ASSERT_NE(cell, nullptr);
    Brivel::UI::NativeText* shown = cell->messageText.Get();
    ASSERT_NE(shown, nullptr);
    // The whole text, cut on a lone text of the row's settings.
    Engine::GameObject* go = Engine::GameObject::CreateUI("Lone", canvas->transform());
    auto* lone = go->AddComponent<Brivel::UI::NativeText>();
    lone->SetRenderType(shown->renderType());
    lone->SetSupportRichText(false);
    lone->SetFontSize(shown->fontSize());
    lone->SetAlignment(shown->alignment());
    lone->SetVerticalOverflow(shown->verticalOverflow());
    // The width decides where lines break and the height how much stays, so the lone text needs
    // both of the row's values to cut at the same place.
    lone->rectTransform()->SetSizeDelta({cell->messageWidth, cell->messageMaxHeight});
    // The text has to be set in full first, because the cut shortens what the component holds at
    // that moment. The result is returned as a copy, so using the lone text again for the next
    // message does not change it.
    const auto wholeCut = [&](const std::string& message) {
        lone->SetText(message);
        Tamsine::TextExtension::DecreaseTextWithinHeight(lone, cell->messageMaxHeight, "...");
        return lone->text();
    };
    // One round is 11 UTF-16 units, counting the emoji as two and the combining mark as one, so
    // 1819 rounds give 20009.
    std::string huge;
    // Surrogate pairs and combining marks on the way, so the head must end on a whole element.
    while (Engine::Length16(huge) < 20000) huge += "か\u3099わいい😀コーデ、";
    // Spaces the line ends swallow: a head past the limit that still fits the box.
    const std::string tallHead = std::string(1500, ' ') + "またね";

    for (const std::string& message : {huge, tallHead}) {
        Bind(cell, Talk(1, "m1", message));
        // Compares the row's result with a cut that saw the entire message, so any shortcut the
        // row takes for long texts must end at the same character.
        EXPECT_EQ(shown->text(), wholeCut(message)) << Engine::Length16(message);
        EXPECT_LE(shown->preferredHeight(), cell->messageMaxHeight);
        // Moves the cell to another, short row, so the next long message starts from a cell that
        // holds something else.
        Bind(cell, Talk(2, "m2", "またね"));
    }
}

TEST_F(TalkListCellsTest, ARowShowsThePartnersCardAndLoadsTheAvatarByItsAddress) {
    TalkListItem* cell = Make<TalkListItem>();
    ASSERT_NE(cell, nullptr);
    auto row = Talk(1, "mid-ann", "hi");
    row->userName = "Ann";
    row->fanOfSelf = true;
    Bind(cell, row);
    Tamsine::UI::UserInfoItem* info = cell->userInfo.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->CurrentUserName(), "Ann");
    EXPECT_EQ(info->midText->text(), "mid-ann");
    EXPECT_TRUE(info->fanIcon->activeSelf());
    // Comparing the whole vector also proves that binding asked for the picture just once.
    EXPECT_EQ(thumbLoads, std::vector<std::string>{"https://cdn.example/mid-ann.png"});
}

TEST_F(TalkListCellsTest, ATapAnnouncesTheBoundRowOnlyWhileOneIsBound) {
    TalkListItem* cell = Make<TalkListItem>();
    MessageRequestItem* entry = Make<MessageRequestItem>();
    ASSERT_TRUE(cell && entry);
    std::vector<std::pair<std::string, std::string>> selected;
    int opened = 0;
    bool selectEnded = false;
    // Each pick carries the mid first and the room id second. The second callback runs when the
    // stream completes, which the end of the test relies on.
    auto selecting = cell->OnSelectObs().Subscribe(
        [&](const std::pair<std::string, std::string>& pick) { selected.push_back(pick); }, [&] { selectEnded = true; });
    auto opening = entry->OpenRequestObs().Subscribe([&](Engine::Rx::Unit) { ++opened; });

    Tap(cell->button.Get());
    EXPECT_TRUE(selected.empty()) << "nothing is bound yet";
    Bind(cell, Talk(1, "m1", "hi"));
    Tap(cell->button.Get());
    Bind(cell, Talk(2, "m2", "hello"));
    Tap(cell->button.Get());
    Tap(cell->button.Get());
    // Tapping m2 twice gives two equal entries: the row does not filter out repeats.
    EXPECT_EQ(selected, (std::vector<std::pair<std::string, std::string>>{
                            {"m1", "room-m1"}, {"m2", "room-m2"}, {"m2", "room-m2"}}));
    // A record of another kind binds nothing, and taps announce nothing.
    Bind(cell, std::make_shared<MessageRequestItem::Data>(3, 4));
    // The cell held m2 before this bind, so a fourth entry here would mean that the old row was
    // still attached.
    Tap(cell->button.Get());
    EXPECT_EQ(selected.size(), 3u);

    Bind(entry, std::make_shared<MessageRequestItem::Data>(1, 4));
    Tap(entry->button.Get());
    Tap(entry->button.Get());
    EXPECT_EQ(opened, 2);

    // The cell's end ends its stream.
    Engine::Object::Destroy(cell->gameObject());
    // The destruction may be carried out only when the frame moves on, so the clock steps once
    // before the stream's end is checked.
    clock.Advance();
    EXPECT_TRUE(selectEnded);
    selecting.Dispose();
    // The entry is still alive here and its callback refers to the local counter, so the
    // subscription has to end before the test body does.
    opening.Dispose();
}

}  // namespace
}  // namespace TalkListCellsTesting
