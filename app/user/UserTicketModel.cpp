/*
 * Keeps the shop tickets as one immutable list per type, counts and sorts them on demand against
 * the current time, and schedules expiry reminders. UpdateTickets splits a book by type, swaps
 * each list, passes the reminders to the push service and then fires one signal; Clear swaps in
 * empty lists and fires the same signal. Index i of Types and index i of the entries belong
 * together. Expired tickets stay in the lists until the next swap, so methods that want valid ones
 * filter when called.
 */
#include "app/user/UserTicketModel.h"

#include <algorithm>
#include <map>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/NotificationDataAccessor.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"

namespace Tamsine::User {
namespace {

// Six hours, 21,600,000 ms; the LL suffix makes the product 64-bit.
constexpr std::int64_t reminderLeadMillis = 6LL * 60 * 60 * 1000;
// The platform takes delays in 32-bit seconds.
constexpr std::int64_t maxReminderDelayMillis = 2147483647LL * 1000;

// One empty list shared by all entries. With it no entry holds a null pointer, which the loops
// rely on when they dereference Value() unchecked.
const TicketList& EmptyTicketList() {
    static const TicketList empty = std::make_shared<const std::vector<pb::ShopTicket>>();
    return empty;
}

bool IsValidTicket(const pb::ShopTicket& ticket, std::int64_t now) { return now < ticket.expiry_time(); }

// The id breaks ties, because std::sort does not keep equal elements in order: 100/b, 100/a, 90/c
// come out as c, a, b.
bool SoonerThenById(const pb::ShopTicket& a, const pb::ShopTicket& b) {
    if (a.expiry_time() != b.expiry_time()) return a.expiry_time() < b.expiry_time();
    return a.ticket_id() < b.ticket_id();
}

}  // namespace

UserTicketModel::UserTicketModel(LocalPushService& pushService,
                                 SaveData::NotificationDataAccessor& notificationDataAccessor)
    : pushService_(pushService),
      notificationDataAccessor_(notificationDataAccessor),
      state_(std::make_shared<State>()) {
    for (auto& entry : state_->entries) entry = Engine::Rx::ReactiveProperty<TicketList>(EmptyTicketList());
}

// The position in Types selects the entry. The pointer reaches into the model's state, so it must
// not be kept past the model's life.
const Engine::Rx::ReactiveProperty<TicketList>* UserTicketModel::Tickets(pb::ShopTicketType::Enum ticketType) const {
    for (std::size_t i = 0; i < Types.size(); ++i)
        if (Types[i] == ticketType) return &state_->entries[i];
    return nullptr;
}

int UserTicketModel::CountValid(const State& state) {
    const auto now = TimeUtility::GetCurrentUnixTimestampMillis();
    int count = 0;
    for (const auto& entry : state.entries)
        for (const auto& ticket : *entry.Value())
            if (IsValidTicket(ticket, now)) ++count;
    return count;
}

int UserTicketModel::GetTotalTicketCount() const { return CountValid(*state_); }

// Merges two triggers, the replacement signal and the hourly tick, and recounts on each. The tick
// is needed because tickets expire without any call to this model.
Engine::Rx::ReadOnlyReactiveProperty<int> UserTicketModel::GetTicketCountProperty() const {
    std::vector<Engine::Rx::Observable<Engine::Rx::Unit>> sources;
    sources.push_back(state_->replaced);
    sources.push_back(
        TimeUtility::GetHourUpdateObservable(false).Select([](const Engine::DateTime&) { return Engine::Rx::Unit{}; }));
    // Held weakly, so the recount does not keep the tickets alive after the model is gone; from
    // then on a trigger yields 0.
    std::weak_ptr<State> weakState = state_;
    return Engine::Rx::Observable<Engine::Rx::Unit>::Merge(std::move(sources))
        .Select([weakState](const Engine::Rx::Unit&) {
            auto state = weakState.lock();
            return state ? CountValid(*state) : 0;
        })
        .ToReadOnlyReactiveProperty(CountValid(*state_));
}

std::vector<TicketCount> UserTicketModel::GetTicketCountMap() const {
    const auto now = TimeUtility::GetCurrentUnixTimestampMillis();
    std::vector<TicketCount> counts;
    for (std::size_t i = 0; i < Types.size(); ++i) {
        int count = 0;
        std::int64_t soonest = 0;
        for (const auto& ticket : *state_->entries[i].Value()) {
            if (!IsValidTicket(ticket, now)) continue;
            // count == 0 marks the first valid ticket, so the initial 0 is not mistaken for an
            // expiry. Valid expiries 500 and 300 take soonest from 0 to 500 to 300.
            if (count == 0 || ticket.expiry_time() < soonest) soonest = ticket.expiry_time();
            ++count;
        }
        counts.emplace_back(Types[i], count, soonest);
    }
    return counts;
}

std::vector<pb::ShopTicket> UserTicketModel::GetAllTickets() const {
    const auto now = TimeUtility::GetCurrentUnixTimestampMillis();
    std::vector<pb::ShopTicket> all;
    for (const auto& entry : state_->entries)
        for (const auto& ticket : *entry.Value())
            if (IsValidTicket(ticket, now)) all.push_back(ticket);
    // The stable sort keeps tickets of equal expiry in the order gathered: by place in Types, then
    // by place in the book.
    std::stable_sort(all.begin(), all.end(), [](const pb::ShopTicket& a, const pb::ShopTicket& b) {
        return a.expiry_time() < b.expiry_time();
    });
    return all;
}

std::vector<std::string> UserTicketModel::GetValidTicketIds(pb::ShopTicketType::Enum ticketType, int count) const {
    const auto* entry = Tickets(ticketType);
    if (!entry || count <= 0) return {};
    const auto now = TimeUtility::GetCurrentUnixTimestampMillis();
    std::vector<pb::ShopTicket> valid;
    for (const auto& ticket : *entry->Value())
        if (IsValidTicket(ticket, now)) valid.push_back(ticket);
    // Sorted before the cut, so the tickets that expire first are chosen: a count of 2 with
    // expiries 300, 100, 200 gives those of 100 and 200.
    std::sort(valid.begin(), valid.end(), SoonerThenById);
    std::vector<std::string> ids;
    for (const auto& ticket : valid) {
        if (static_cast<int>(ids.size()) >= count) break;
        ids.push_back(ticket.ticket_id());
    }
    return ids;
}

std::vector<pb::ShopTicket> UserTicketModel::GetTicketIds(pb::ShopTicketType::Enum ticketType) const {
    const auto* entry = Tickets(ticketType);
    if (!entry) return {};
    // Sorts a copy, since the stored list is const and shared with its observers.
    std::vector<pb::ShopTicket> all(entry->Value()->begin(), entry->Value()->end());
    std::sort(all.begin(), all.end(), SoonerThenById);
    return all;
}

void UserTicketModel::UpdateTickets(const pb::ShopTicketBook* book) {
    if (!book) return;
    // Grouped first, so each entry is set once with its final list. Tickets of a type outside
    // Types land in the map but are not read again, and add no reminder.
    std::map<int, std::vector<pb::ShopTicket>> byType;
    for (const auto& ticket : book->ticket_list()) byType[ticket.ticket_type()].push_back(ticket);
    // Distinct expiry times of the tickets taken, in first-seen order.
    std::vector<std::int64_t> expiries;
    for (std::size_t i = 0; i < Types.size(); ++i) {
        auto found = byType.find(Types[i]);
        if (found == byType.end()) {
            // A book counts as the whole stock, so a type absent from it is emptied.
            state_->entries[i].SetValue(EmptyTicketList());
            continue;
        }
        // Must run before the vector is moved away below. Expiries 100, 200, 100 leave 100 and
        // 200, so tickets that share an expiry share a reminder.
        for (const auto& ticket : found->second)
            if (std::find(expiries.begin(), expiries.end(), ticket.expiry_time()) == expiries.end())
                expiries.push_back(ticket.expiry_time());
        state_->entries[i].SetValue(std::make_shared<const std::vector<pb::ShopTicket>>(std::move(found->second)));
    }
    std::vector<LocalPushService::LocalPushData> reminders;
    if (notificationDataAccessor_.GetData().GachaTicketTerm) {
        const auto now = TimeUtility::GetCurrentUnixTimestampMillis();
        for (const auto expiry : expiries) {
            // Compared before subtracting: a hostile expiry cannot overflow the delay.
            if (expiry <= now + reminderLeadMillis) continue;
            // An expiry 10 hours away gives a delay of 4 hours, while one 5 hours away was skipped
            // above. The delay is positive here, and the cap keeps it within the platform's limit.
            const std::int64_t delay = std::min(expiry - (now + reminderLeadMillis), maxReminderDelayMillis);
            reminders.push_back({ReminderTitle, ReminderMessage,
                                 Engine::TimeSpan::FromTicks(delay * Engine::TimeSpan::TicksPerMillisecond)});
        }
    }
    // Also without reminders: the channel's earlier ones are cancelled.
    pushService_.Add(LocalPushType::TicketExpire, true, reminders);
    // Comes last: a subscriber may destroy the model, so no member may be used after it.
    NotifyReplaced();
}

void UserTicketModel::Clear() {
    for (auto& entry : state_->entries) entry.SetValue(EmptyTicketList());
    NotifyReplaced();
}

void UserTicketModel::NotifyReplaced() {
    // A subscriber may drop the model: the state is held for the call.
    const std::shared_ptr<State> state = state_;
    state->replaced.OnNext({});
}

}  // namespace Tamsine::User
