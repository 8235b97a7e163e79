/*
 * Checks the owned tickets screen through its presenter: how tickets are split, sorted and
 * counted, how deadlines read, when the list is rebuilt, and how the screen opens and closes. Most
 * tests give a book, open the screen and compare the ids, badges and counts read from its widgets.
 * The expiry tests run one body over a table of deadlines and zones. The later tests step frames
 * between a request and its effect, because opening and closing take several frames and the
 * presenter may be closed or destroyed in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TicketFixture.h"
#include "app/ticket/Define.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"

namespace TicketTesting {
namespace {

class TicketOwnedListTest : public TicketFixture {};

TEST_F(TicketOwnedListTest, EachTicketGoesToTheTabOfItsTypeSoonestFirstWithCountsAndBadges) {
    PutItem("T-n", pb::ItemRarity::N);
    PutItem("T-cr", pb::ItemRarity::R);
    // The tickets are given out of order on purpose. By expiry the gacha ones run 30, 40, 50
    // hours, which gives n, ms, ssr, and the choice ones 35, 40, which gives cr, cssr. "old" ended
    // one millisecond before Now, so it appears in no list and the N count stays at 1 although two
    // N tickets were given.
    Give({MakeTicket("ssr", pb::ShopTicketType::SSR, Now + 50 * Hour, "SSRチケット"),
          MakeTicket("n", pb::ShopTicketType::N, Now + 30 * Hour, "Nチケット"),
          MakeTicket("cssr", pb::ShopTicketType::CHOICE_SSR, Now + 40 * Hour, "チョイスSSR"),
          MakeTicket("ms", pb::ShopTicketType::MS_10, Now + 40 * Hour, "10連チケット"),
          MakeTicket("cr", pb::ShopTicketType::CHOICE_R, Now + 35 * Hour, "チョイスR"),
          MakeTicket("old", pb::ShopTicketType::N, Now - 1, "期限切れ")});
    ASSERT_NE(Open(), nullptr);

    EXPECT_EQ(Ids(TabType::Gacha), (std::vector<std::string>{"n", "ms", "ssr"}));
    EXPECT_EQ(Ids(TabType::Choice), (std::vector<std::string>{"cr", "cssr"}));
    EXPECT_EQ(Badge(TabType::Gacha), "3");
    EXPECT_EQ(Badge(TabType::Choice), "2");
    EXPECT_FALSE(NoItemShown(TabType::Gacha));
    EXPECT_FALSE(NoItemShown(TabType::Choice));
    EXPECT_EQ(Counts(), (std::vector<std::string>{"N ×1", "R ×0", "SR ×0", "SSR ×1", "MS_10 ×1", "CHOICE_N ×0",
                                                  "CHOICE_R ×1", "CHOICE_SR ×0", "CHOICE_SSR ×1"}));
    // The gacha tab shows first; its list alone is on screen.
    EXPECT_EQ(presenter->View()->CurrentTabType().Value(), TabType::Gacha);
    EXPECT_TRUE(presenter->View()->gachaTicketTab->activeInHierarchy());
    EXPECT_FALSE(presenter->View()->choiceTicketTab->activeInHierarchy());
}

// The icon is settled in steps: the ticket's own item if the master has it, else an icon id chosen
// by the ticket's type, else an empty id. "known" takes the first step, "unknown" the second and
// "bare" the last.
TEST_F(TicketOwnedListTest, ATileShowsTheMasterRowOrElseTheIconOfTheTicketsType) {
    PutItem("S00004-T-001-ticket_sr", pb::ItemRarity::SR);
    Give({MakeTicket("known", pb::ShopTicketType::SR, Now + 30 * Hour, "SR", "S00004-T-001-ticket_sr"),
          MakeTicket("unknown", pb::ShopTicketType::R, Now + 31 * Hour, "R", "S99999-T-001-gone"),
          // No icon of its own either: the tile gets the empty id.
          MakeTicket("bare", pb::ShopTicketType::CHOICE_SSR, Now + 32 * Hour, "C", "S99999-T-001-gone2")});
    ASSERT_NE(Open(), nullptr);
    const auto gacha = Rows(TabType::Gacha);
    ASSERT_EQ(gacha.size(), 2u);
    EXPECT_EQ(gacha[0]->item->ItemId(), "S00004-T-001-ticket_sr");
    EXPECT_EQ(gacha[0]->item->Rarity(), pb::ItemRarity::SR);
    EXPECT_EQ(gacha[1]->item->ItemId(), "S00003-T-001-ticket_r");
    // The fallback icon has no master row in this test, so its rarity is NONE while its category
    // is still TICKET.
    EXPECT_EQ(gacha[1]->item->Rarity(), pb::ItemRarity::NONE);
    EXPECT_EQ(gacha[1]->item->Category(), pb::TICKET);
    const auto choice = Rows(TabType::Choice);
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0]->item->ItemId(), "");

    // A tap on a tile only tells its item id.
    std::vector<std::string> taps;
    // Declared after taps, so the subscription ends before the vector its callback writes to.
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(gacha[1]->OnSelectObservable().Subscribe([&](const std::string& id) { taps.push_back(id); }));
    UiKitTest::Click(gacha[1]->item->btnMain.Get());
    EXPECT_EQ(taps, std::vector<std::string>{"S00003-T-001-ticket_r"});
    EXPECT_NE(presenter->View(), nullptr);
}

// With no tickets the badges are hidden instead of showing 0, while the header still lists its
// nine types, each with a zero.
TEST_F(TicketOwnedListTest, NoTicketShowsBothNoneMarksNoBadgeAndZeroForEveryType) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(NoItemShown(TabType::Gacha));
    EXPECT_TRUE(NoItemShown(TabType::Choice));
    EXPECT_EQ(Badge(TabType::Gacha), std::nullopt);
    EXPECT_EQ(Badge(TabType::Choice), std::nullopt);
    const auto counts = Counts();
    ASSERT_EQ(counts.size(), 9u);
    for (const std::string& count : counts) EXPECT_TRUE(count.ends_with(" ×0")) << count;
}

struct ExpiryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    const char* zone;
    std::int64_t expiry;
    const char* text;
    // Whether the soon colour is expected. It follows the local calendar day, not the number of
    // hours left.
    bool soon;
};

class TicketExpiryTest : public TicketFixture, public ::testing::WithParamInterface<ExpiryCase> {
protected:
    // The zone has to be known while the base is being built. GetParam is static and GoogleTest
    // sets the parameter before it creates the fixture, so it can be called here.
    TicketExpiryTest() : TicketFixture(GetParam().zone) {}
};

// Now is 01:00 UTC, 10:00 in Tokyo, on 2026-01-01.
const ExpiryCase expiryCases[] = {
    {"LaterTodayInTokyo", "JST-9", Now + 10 * Hour + 30 * 60000, "あと10時間", true},
    {"TomorrowWithinADay", "JST-9", Now + 22 * Hour + 30 * 60000, "あと22時間", false},
    {"MoreThanADay", "JST-9", Now + 50 * Hour + 5 * 60000, "2026/1/3 12:05まで", false},
    {"InMinutes", "JST-9", Now + 30 * 60000 + 30000, "あと30分", true},
    {"UnderAMinute", "JST-9", Now + 30000, "あと1分未満", true},
    // The same instant is today in UTC and tomorrow in Tokyo.
    {"TodayByUtc", "UTC0", Now + 22 * Hour + 30 * 60000, "あと22時間", true},
    {"NoEndAtAll", "JST-9", std::numeric_limits<std::int64_t>::max(), "9999/12/31 23:59まで", false},
};

// Two rules meet here. Under a day the text gives the time left, rounded down: 10 h 30 min reads
// as 10 hours. The colour asks whether the deadline is today: from 10:00 in Tokyo, 22 h 30 min
// ends at 08:30 tomorrow and is normal, while in UTC the same instant is 23:30 today and is soon.
// At 50 h 5 min the text turns into a date, January 3 at 12:05, and the largest integer is shown
// as the end of the year 9999.
TEST_P(TicketExpiryTest, TheExpiryReadsAsTheLocalDeadlineInTheSoonColourOnlyForToday) {
    const ExpiryCase& c = GetParam();
    Give({MakeTicket("t", pb::ShopTicketType::N, c.expiry, "チケット")});
    ASSERT_NE(Open(), nullptr);
    const auto rows = Rows(TabType::Gacha);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->expireText->text(), c.text);
    EXPECT_EQ(rows[0]->ExpireSoon(), c.soon);
    const Engine::Color expected = (c.soon ? rows[0]->expireAtSoonColor : rows[0]->expireAtColor).Color();
    EXPECT_EQ(rows[0]->expireText->color(), expected);
    EXPECT_EQ(rows[0]->expireIcon->color(), expected);
    // If the two colours were equal, the checks above would pass whichever one the row had picked.
    EXPECT_NE(rows[0]->expireAtSoonColor.Color(), rows[0]->expireAtColor.Color());
}

INSTANTIATE_TEST_SUITE_P(Cases, TicketExpiryTest, ::testing::ValuesIn(expiryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicketOwnedListTest, ATicketThatRunsOutLeavesTheListAtTheNextHour) {
    Give({MakeTicket("soon", pb::ShopTicketType::N, Now + 30 * 60000, "すぐ切れる"),
          MakeTicket("later", pb::ShopTicketType::R, Now + 30 * Hour, "まだ使える")});
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Ids(TabType::Gacha), (std::vector<std::string>{"soon", "later"}));

    // Run out at 10:30, still listed until the hour turns.
    Pass(40 * 60000);
    EXPECT_EQ(Ids(TabType::Gacha), (std::vector<std::string>{"soon", "later"}));
    // Together 61 minutes have passed, so the clock reads 11:01 and has just crossed the hour that
    // makes the list drop "soon".
    Pass(21 * 60000);
    EXPECT_EQ(Ids(TabType::Gacha), std::vector<std::string>{"later"});
    EXPECT_EQ(Badge(TabType::Gacha), "1");
    // The first header entry is N, the type of the ticket that ran out.
    EXPECT_EQ(Counts()[0], "N ×0");
}

// The rebuild hangs on the total number of tickets. The second book changes two tickets for two
// others with one in common, so the total stays 2 and both the lists and the presenter keep n1 and
// n2. The third book holds one ticket, the total changes, and the screen catches up with
// everything at once.
TEST_F(TicketOwnedListTest, ABookThatKeepsTheTotalLeavesTheListAsItWasAndAChangedOneRebuildsIt) {
    Give({MakeTicket("n1", pb::ShopTicketType::N, Now + 30 * Hour, "N1"),
          MakeTicket("n2", pb::ShopTicketType::N, Now + 31 * Hour, "N2")});
    ASSERT_NE(Open(), nullptr);
    // n1 used, a choice ticket received: two tickets still.
    Give({MakeTicket("n2", pb::ShopTicketType::N, Now + 31 * Hour, "N2"),
          MakeTicket("c1", pb::ShopTicketType::CHOICE_N, Now + 32 * Hour, "C1")});
    clock.AdvanceFrames(2);
    EXPECT_EQ(Ids(TabType::Gacha), (std::vector<std::string>{"n1", "n2"}));
    EXPECT_TRUE(Ids(TabType::Choice).empty());
    EXPECT_EQ(presenter->GachaTickets().size(), 2u);

    Give({MakeTicket("c1", pb::ShopTicketType::CHOICE_N, Now + 32 * Hour, "C1")});
    clock.AdvanceFrames(2);
    EXPECT_TRUE(Ids(TabType::Gacha).empty());
    EXPECT_EQ(Ids(TabType::Choice), std::vector<std::string>{"c1"});
    EXPECT_TRUE(NoItemShown(TabType::Gacha));
    EXPECT_EQ(Badge(TabType::Gacha), std::nullopt);
    EXPECT_EQ(Badge(TabType::Choice), "1");
}

TEST_F(TicketOwnedListTest, ATappedTabShowsItsOwnListAlone) {
    Give({MakeTicket("c", pb::ShopTicketType::CHOICE_SR, Now + 30 * Hour, "C")});
    TicketOwnedListView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto& tabs = view->tabSelector->TabItems();
    ASSERT_EQ(tabs.size(), 2u);
    // The second tab is the choice tab, the only one with a ticket here.
    UiKitTest::Click(tabs[1]->button.Get());
    clock.AdvanceFrames(2);
    EXPECT_EQ(view->CurrentTabType().Value(), TabType::Choice);
    EXPECT_FALSE(view->gachaTicketTab->activeInHierarchy());
    EXPECT_TRUE(view->choiceTicketTab->activeInHierarchy());
    EXPECT_EQ(Ids(TabType::Choice), std::vector<std::string>{"c"});
}

TEST_F(TicketOwnedListTest, OneScreenAtATimeClosedWithThePresenterOrByTheUser) {
    presenter->OpenTicketOwnedListView();
    // The second request comes before any frame has run, while the first view is still on its way,
    // and must not produce a second one.
    presenter->OpenTicketOwnedListView();
    clock.AdvanceFrames(5);
    TicketOwnedListView* view = presenter->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(layers->GetAll<TicketOwnedListView>(LayerType::Front, SubLayerType::TicketOwnedListView).size(), 1u);
    Keep(view);

    // The back key closes it; the presenter opens a fresh one afterwards, on the gacha tab again.
    UiKitTest::Click(view->tabSelector->TabItems()[1]->button.Get());
    layers->handler().OnBack();
    clock.AdvanceFrames(30);
    EXPECT_TRUE(view->Closed());
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->View(), nullptr);
    TicketOwnedListView* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view);
    EXPECT_EQ(again->CurrentTabType().Value(), TabType::Gacha);

    // Disposing the presenter closes the screen at once.
    Keep(again);
    presenter->Dispose();
    EXPECT_TRUE(again->Closed());
    // A disposed presenter ignores further requests, so no view appears even after the frames have
    // run.
    presenter->OpenTicketOwnedListView();
    clock.AdvanceFrames(5);
    EXPECT_EQ(presenter->View(), nullptr);
}

TEST_F(TicketOwnedListTest, APresenterGoneWhileTheScreenComesLeavesNoScreenBehind) {
    presenter->OpenTicketOwnedListView();
    // The presenter is destroyed with its open request still pending. When the view is ready there
    // is no owner for it, so it must not stay on the layer.
    presenter.reset();
    clock.AdvanceFrames(10);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::TicketOwnedListView));

    // Counts that change after the screen went reach nothing.
    Give({MakeTicket("n", pb::ShopTicketType::N, Now + 30 * Hour, "N")});
    clock.AdvanceFrames(2);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::TicketOwnedListView));
}

// The callback destroys the presenter from inside the presenter's own closing notification. The
// presenter therefore must not touch its members after it has sent that notification, and it must
// send it just once.
TEST_F(TicketOwnedListTest, APresenterDestroyedByItsClosingCallbackWhenTheUserLeavesTouchesNothingAfter) {
    Give({MakeTicket("n", pb::ShopTicketType::N, Now + 30 * Hour, "N")});
    TicketOwnedListView* view = Keep(Open());
    ASSERT_NE(view, nullptr);
    int closings = 0;
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        ++closings;
        presenter.reset();
    }));
    layers->handler().OnBack();
    clock.AdvanceFrames(30);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_TRUE(view->Closed());
    // The model lives on; its later books reach no presenter.
    Give({});
    // The empty book takes the total from 1 to 0, a change that would rebuild a living screen, so
    // it shows that the presenter's subscription to the model is gone.
    clock.AdvanceFrames(2);
}

// Unlike a destroyed presenter, this one lives on after closing a view that has not arrived yet,
// so it must also be able to open the screen again.
TEST_F(TicketOwnedListTest, AScreenClosedByItsPresenterWhileComingIsClosedAsItComes) {
    presenter->OpenTicketOwnedListView();
    presenter->Close();
    clock.AdvanceFrames(30);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::TicketOwnedListView));
    EXPECT_FALSE(presenter->IsOpen());
    ASSERT_NE(Open(), nullptr);
}

}  // namespace
}  // namespace TicketTesting
