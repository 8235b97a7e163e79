/*
 * Checks the two models that hold a player's currency and tickets. The wallet part feeds balance
 * texts in and records each total published, so the order and number of updates are tested as well
 * as the last value. The ticket part sends whole ticket books through the model, then looks at the
 * reminders that reach push messaging, the order of lists, the counts and what subscribers hear.
 * Server time is process-wide state: the fixture sets it to a fixed moment before each ticket test
 * and resets it afterwards, and expiries are offsets from that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/platform/PushMessaging.h"

namespace WalletTicketTests {
namespace {

using Tamsine::User::UserTicketModel;
using Tamsine::User::UserWalletModel;

// ---- wallet

TEST(UserWalletModelTest, BalancesParseTheWireTextsAndTheTotalFollowsBoth) {
    // Subscribing delivers the current total at once, which is why the recorded list begins with
    // "0" before any balance arrives.
    Engine::TestClock clock;
    UserWalletModel wallet;
    auto total = wallet.TotalPrimaryCoin();
    std::vector<std::string> totals;
    auto sub = total.Subscribe([&](const Engine::Decimal& d) { totals.push_back(d.ToString()); });
    pb::Wallet wire;
    // Only the paid text is set. The free one stays an empty string on the wire and has to read as
    // 0.
    wire.set_primary_paid_coin("1200");
    wallet.UpdateCoin(&wire);
    EXPECT_EQ(wallet.PaidPrimaryCoin().Value().ToString(), "1200");
    EXPECT_EQ(wallet.FreePrimaryCoin().Value().ToString(), "0");
    EXPECT_EQ(wallet.GetTotalCoin().ToString(), "1200");

    // Spaces around a number are accepted. The paid balance does not change here, so the total is
    // published once, as 1230.5.
    wallet.UpdateCoin("1200", " 30.5 ");
    EXPECT_EQ(total.Value().ToString(), "1230.5");
    // Text that is not a number reads as 0 rather than keeping the old balance. The paid side
    // falls first, giving 30.5, then the free side, giving 0.
    wallet.UpdateCoin("garbage", "");
    EXPECT_EQ(wallet.GetTotalCoin().ToString(), "0");
    wallet.UpdateCoin(nullptr);  // ignored
    wallet.UpdateCoin("7", "3");
    // A property made later starts at the current total.
    EXPECT_EQ(wallet.TotalPrimaryCoin().Value().ToString(), "10");
    wallet.Clear();
    // Paid is written before free and each change publishes its own total, so one update can show
    // a value in between: 7 then 10 for "7" and "3", and 3 then 0 for the clear. Swapping the two
    // writes in the model would break this list even though the final totals agree.
    EXPECT_EQ(totals, (std::vector<std::string>{"0", "1200", "1230.5", "30.5", "0", "7", "10", "3", "0"}));
}

// ---- tickets

pb::ShopTicket Ticket(const std::string& id, pb::ShopTicketType::Enum type, std::int64_t expiry) {
    pb::ShopTicket ticket;
    ticket.set_ticket_id(id);
    ticket.set_ticket_type(type);
    ticket.set_expiry_time(expiry);
    ticket.set_item_id("item-" + id);
    return ticket;
}

// Builds a ticket model on a real local database and push service, at a fixed server time. Tests
// pass books through Update and read the outcome from the model or from the reminders held by push
// messaging.
class TicketTest : public ::testing::Test {
protected:
    // Milliseconds, the unit of ticket expiries and of server time here.
    static constexpr std::int64_t hour = 3600000;
    // 2026-01-01T10:00:00Z
    static constexpr std::int64_t now = 1767225600000 + 10 * hour;

    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Engine::Platform::PushMessaging::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(now);
        // The database comes first because the push service and the ticket model are both built on
        // its accessors. The model also refers to the push service, so it is made last.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("ticket-user");
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<UserTicketModel>(*push, db->NotificationDataAccessor());
    }
    void TearDown() override {
        // The model goes before the database whose accessor it was given.
        tickets.reset();
        db.reset();
        Engine::Platform::PushMessaging::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }
    void Update(std::vector<pb::ShopTicket> list) {
        // The book is the complete state, not a change to it: tickets left out of the list are
        // gone after the update.
        pb::ShopTicketBook book;
        for (auto& ticket : list) *book.add_ticket_list() = std::move(ticket);
        tickets->UpdateTickets(&book);
    }
    // Scheduled reminders as "title|message seconds-ahead".
    std::vector<std::string> Reminders() {
        std::vector<std::string> lines;
        // Fire times are turned into distances from the current local time, so tests compare plain
        // durations. The cast drops fractions of a second.
        const auto localNow = Engine::DateTime::Now();
        for (const auto& n : Engine::Platform::PushMessaging::Instance().Scheduled())
            lines.push_back(n.title + "|" + n.body + " " +
                            std::to_string(static_cast<long long>((n.fireTime - localNow).TotalSeconds())));
        return lines;
    }
    static std::string Reminder(long long seconds) {
        return std::string(UserTicketModel::ReminderTitle) + "|" + UserTicketModel::ReminderMessage + " " +
               std::to_string(seconds);
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<UserTicketModel> tickets;
};

// The reminder time is the expiry minus six hours. Tickets a and b share an expiry ten hours ahead
// and so share one reminder at four hours.
TEST_F(TicketTest, OneReminderPerDistinctExpirySixHoursAhead) {
    Update({Ticket("a", pb::ShopTicketType::N, now + 10 * hour), Ticket("b", pb::ShopTicketType::R, now + 10 * hour),
            Ticket("c", pb::ShopTicketType::SR, now + 8 * hour + 999),  // 2 h 0.999 s ahead: truncated
            Ticket("d", pb::ShopTicketType::SSR, now + 5 * hour),       // under 6 h: no reminder
            Ticket("e", pb::ShopTicketType::NONE, now + 20 * hour)});   // no entry: ignored
    // Ticket c gives 8 h 0.999 s - 6 h = 7200.999 s, seen as 7200. The list is not sorted by fire
    // time, so the order of the two entries is part of the check.
    EXPECT_EQ(Reminders(), (std::vector<std::string>{Reminder(4 * 3600), Reminder(2 * 3600)}));
    // The ticket without a reminder still counts; the one without an entry does not.
    EXPECT_EQ(tickets->GetTotalTicketCount(), 4);

    // A new book replaces the reminders of the last one.
    Update({Ticket("f", pb::ShopTicketType::N, now + 7 * hour)});
    EXPECT_EQ(Reminders(), std::vector<std::string>{Reminder(3600)});
    // With the switch off nothing stays scheduled.
    pb::PushSetting setting;
    // The two saves in this test differ only in their second argument, which is the switch being
    // flipped. A book is sent after each save, as the reminders are checked following an update.
    db->NotificationDataAccessor().Save(setting, false, true);
    Update({Ticket("f", pb::ShopTicketType::N, now + 7 * hour)});
    EXPECT_TRUE(Reminders().empty());
    // A null book changes nothing; Clear leaves the reminders alone.
    db->NotificationDataAccessor().Save(setting, true, true);
    Update({Ticket("g", pb::ShopTicketType::N, now + 9 * hour)});
    // The count stays at 1, so null means no news and is not treated like an empty book.
    tickets->UpdateTickets(nullptr);
    EXPECT_EQ(tickets->GetTotalTicketCount(), 1);
    tickets->Clear();
    EXPECT_EQ(tickets->GetTotalTicketCount(), 0);
    EXPECT_EQ(Reminders().size(), 1u);
}

TEST_F(TicketTest, ATicketIsValidStrictlyBeforeItsExpiry) {
    // Three expiries around the present moment: equal to now is already expired, one millisecond
    // later is still valid, one earlier is expired. Only "next" counts.
    Update({Ticket("now", pb::ShopTicketType::N, now), Ticket("next", pb::ShopTicketType::N, now + 1),
            Ticket("old", pb::ShopTicketType::R, now - 1)});
    EXPECT_EQ(tickets->GetTotalTicketCount(), 1);
    EXPECT_EQ(tickets->GetValidTicketIds(pb::ShopTicketType::N, 5), std::vector<std::string>{"next"});
    EXPECT_TRUE(tickets->GetValidTicketIds(pb::ShopTicketType::R, 5).empty());
    // Every ticket of the type, expired ones too, to tell them from none.
    ASSERT_EQ(tickets->GetTicketIds(pb::ShopTicketType::R).size(), 1u);
    EXPECT_TRUE(tickets->GetTicketIds(pb::ShopTicketType::SR).empty());
}

// Two orderings that agree on expiry but differ on ties: the id query sorts equal expiries by id,
// while the full list leaves them as they came.
TEST_F(TicketTest, IdsAndListsComeSoonestFirst) {
    Update({Ticket("t5", pb::ShopTicketType::N, now + 5 * hour), Ticket("t2", pb::ShopTicketType::N, now + 2 * hour),
            Ticket("tb", pb::ShopTicketType::N, now + 3 * hour), Ticket("ta", pb::ShopTicketType::N, now + 3 * hour),
            Ticket("T9", pb::ShopTicketType::N, now + 3 * hour), Ticket("r1", pb::ShopTicketType::R, now + 2 * hour),
            Ticket("c1", pb::ShopTicketType::CHOICE_SSR, now + hour)});
    // Equal expiries by id in byte order ("T9" before "ta").
    EXPECT_EQ(tickets->GetValidTicketIds(pb::ShopTicketType::N, 3), (std::vector<std::string>{"t2", "T9", "ta"}));
    // A limit of zero gives an empty list and does not mean unlimited.
    EXPECT_TRUE(tickets->GetValidTicketIds(pb::ShopTicketType::N, 0).empty());
    std::vector<std::string> all;
    for (const auto& ticket : tickets->GetAllTickets()) all.push_back(ticket.ticket_id());
    // Equal expiries keep map order, then wire order.
    EXPECT_EQ(all, (std::vector<std::string>{"c1", "t2", "r1", "tb", "ta", "T9", "t5"}));

    // The map has an entry for each of nine types even if no ticket was sent for it. An empty type
    // has count 0 and soonest expiry 0, as CHOICE_SR at index 7 shows.
    const auto map = tickets->GetTicketCountMap();
    ASSERT_EQ(map.size(), 9u);
    std::vector<int> types;
    for (const auto& [type, count, soonest] : map) types.push_back(type);
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 10, 20, 21, 22, 23}));
    EXPECT_EQ(map[0], (Tamsine::User::TicketCount{pb::ShopTicketType::N, 5, now + 2 * hour}));
    EXPECT_EQ(map[7], (Tamsine::User::TicketCount{pb::ShopTicketType::CHOICE_SR, 0, 0}));
    EXPECT_EQ(map[8], (Tamsine::User::TicketCount{pb::ShopTicketType::CHOICE_SSR, 1, now + hour}));
}

// The two books are identical, so the second must publish nothing. The list of a type that neither
// book contains is heard once, on subscribing.
TEST_F(TicketTest, AnEmptyTypeStaysQuietAndTheCountFollowsChangesAndHours) {
    std::vector<int> lengths;
    auto sub = tickets->Tickets(pb::ShopTicketType::CHOICE_SR)->Subscribe(
        [&](const Tamsine::User::TicketList& list) { lengths.push_back(static_cast<int>(list->size())); });
    auto count = tickets->GetTicketCountProperty();
    std::vector<int> counts;
    auto countSub = count.Subscribe([&](int n) { counts.push_back(n); });

    // 10:59:59.500 now; one ticket ends at 11:00:00.000, the other later.
    Tamsine::TimeUtility::UpdateServerTime(now + hour - 500);
    Tamsine::TimeUtility::Update();
    Update({Ticket("soon", pb::ShopTicketType::N, now + hour), Ticket("later", pb::ShopTicketType::R, now + 30 * hour)});
    Update({Ticket("soon", pb::ShopTicketType::N, now + hour), Ticket("later", pb::ShopTicketType::R, now + 30 * hour)});
    EXPECT_EQ(lengths, std::vector<int>{0});
    // One count per book: the types it fills are not counted one by one.
    EXPECT_EQ(counts, (std::vector<int>{0, 2}));

    // Past the hour the expired ticket drops out without a new book.
    clock.AdvanceRealTime(1.0);
    // The server time becomes 11:00:00.500, half a second past the first expiry. The recount is
    // driven by this update call, not by a new book.
    Tamsine::TimeUtility::Update();
    EXPECT_EQ(counts, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(count.Value(), 1);
}

// N goes from two tickets to one and CHOICE_R from none to one. Counting after each list would
// publish 1 and then 2, so the total may be computed only when the whole book is in place.
TEST_F(TicketTest, ABookThatSwapsOneTicketForAnotherOfAnotherTypeKeepsTheCountQuiet) {
    Update({Ticket("n1", pb::ShopTicketType::N, now + 5 * hour), Ticket("n2", pb::ShopTicketType::N, now + 6 * hour)});
    auto count = tickets->GetTicketCountProperty();
    std::vector<int> counts;
    auto countSub = count.Subscribe([&](int n) { counts.push_back(n); });
    // n1 spent on a draw that also gave a choice ticket: the N list shrinks before the choice one grows.
    Update({Ticket("n2", pb::ShopTicketType::N, now + 6 * hour), Ticket("c1", pb::ShopTicketType::CHOICE_R, now + hour)});
    EXPECT_EQ(counts, std::vector<int>{2});
    // Emptied at sign-out: one drop to nothing.
    tickets->Clear();
    EXPECT_EQ(counts, (std::vector<int>{2, 0}));
}

}  // namespace
}  // namespace WalletTicketTests
