#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/user/IClearable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine {
class LocalPushService;
namespace SaveData {
class NotificationDataAccessor;
}
}  // namespace Tamsine

namespace Tamsine::User {

using TicketList = std::shared_ptr<const std::vector<pb::ShopTicket>>;

// Type, number of valid tickets and the soonest expiry among them (0 when none).
using TicketCount = std::tuple<pb::ShopTicketType::Enum, int, std::int64_t>;

class IReadOnlyUserTicketModel {
public:
    virtual ~IReadOnlyUserTicketModel() = default;
    // Valid tickets of every type.
    virtual int GetTotalTicketCount() const = 0;
    // A new property on every call, recounted after each replacement of the tickets and each hour
    // of the server clock; it notifies changed counts only.
    virtual Engine::Rx::ReadOnlyReactiveProperty<int> GetTicketCountProperty() const = 0;
    virtual std::vector<TicketCount> GetTicketCountMap() const = 0;
    // The valid tickets, soonest expiry first.
    virtual std::vector<pb::ShopTicket> GetAllTickets() const = 0;
    // At most `count` valid ticket ids of the type, soonest expiry first, then by id.
    virtual std::vector<std::string> GetValidTicketIds(pb::ShopTicketType::Enum ticketType, int count) const = 0;
};

// The shop tickets by type, replaced by every server answer that carries a whole ticket book, and
// one reminder 6 hours before each distinct expiry. A ticket is valid while the server clock is
// strictly before its expiry. Main thread.
class UserTicketModel final : public IReadOnlyUserTicketModel, public IClearable {
public:
    // The nine types in ascending value order.
    static constexpr std::array<pb::ShopTicketType::Enum, 9> Types{
        pb::ShopTicketType::N,        pb::ShopTicketType::R,        pb::ShopTicketType::SR,
        pb::ShopTicketType::SSR,      pb::ShopTicketType::MS_10,    pb::ShopTicketType::CHOICE_N,
        pb::ShopTicketType::CHOICE_R, pb::ShopTicketType::CHOICE_SR, pb::ShopTicketType::CHOICE_SSR};
    static constexpr const char* ReminderTitle = "🎟本日23:59まで";
    static constexpr const char* ReminderMessage = "有効期限が本日23:59までのチケットがあります";

    UserTicketModel(LocalPushService& pushService, SaveData::NotificationDataAccessor& notificationDataAccessor);

    int GetTotalTicketCount() const override;
    Engine::Rx::ReadOnlyReactiveProperty<int> GetTicketCountProperty() const override;
    std::vector<TicketCount> GetTicketCountMap() const override;
    std::vector<pb::ShopTicket> GetAllTickets() const override;
    std::vector<std::string> GetValidTicketIds(pb::ShopTicketType::Enum ticketType, int count) const override;
    // Every ticket of the type, expired ones too, soonest expiry first, then by id.
    std::vector<pb::ShopTicket> GetTicketIds(pb::ShopTicketType::Enum ticketType) const;
    // The type's observable list; null for a type without an entry.
    const Engine::Rx::ReactiveProperty<TicketList>* Tickets(pb::ShopTicketType::Enum ticketType) const;

    // Replaces every type's tickets and the reminders; nothing for a null book.
    void UpdateTickets(const pb::ShopTicketBook* book);
    // Empties every type; reminders stay scheduled.
    void Clear() override;

private:
    struct State {
        std::array<Engine::Rx::ReactiveProperty<TicketList>, 9> entries;
        // Fires once after a whole replacement, so the counts never see a book half applied.
        Engine::Rx::Subject<Engine::Rx::Unit> replaced;
    };
    static int CountValid(const State& state);
    void NotifyReplaced();

    LocalPushService& pushService_;
    SaveData::NotificationDataAccessor& notificationDataAccessor_;
    // Shared with the count properties handed out, which may outlive the model.
    std::shared_ptr<State> state_;
};

}  // namespace Tamsine::User
