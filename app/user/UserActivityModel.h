#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/user/IClearable.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/activity_notify.pb.h"

namespace Tamsine::SaveData {
class ActivityTimestampAccessor;
}

namespace Tamsine::User {

// The newest activity counts; all 0 when empty. Equal when all nine counts are.
struct ActivitySummary {
    std::int32_t NewCommentCount = 0;
    std::int32_t NewCommentReplyCount = 0;
    std::int32_t NewLikePostCount = 0;
    std::int32_t NewLikeCommentCount = 0;
    std::int32_t NewMixCount = 0;
    std::int32_t NewMashUpCount = 0;
    std::int32_t NewReMashUpCount = 0;
    std::int32_t NewFollowCount = 0;
    std::int32_t NewGiftCount = 0;

    ActivitySummary() = default;
    // Without activity details every count is 0.
    explicit ActivitySummary(const pb::NotifySummary& summary);
    bool IsExistNotify() const;
    friend bool operator==(const ActivitySummary&, const ActivitySummary&) = default;
};

class IReadOnlyActivity {
public:
    virtual ~IReadOnlyActivity() = default;
    // How long the home footer waits before it shows the activity pop-up again: 10 minutes.
    virtual Engine::TimeSpan SummaryUpdateTimeSpan() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> LastReadActivityTime() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<ActivitySummary> SummaryProperty() const = 0;
};

// The activity counts and badges the activity stream pushes, with the badges' read times kept in
// the local database. Main thread.
class UserActivityModel final : public IReadOnlyActivity, public IClearable {
public:
    using Summary = ActivitySummary;
    using BadgeType = pb::NotifyBadge::BadgeType;

    explicit UserActivityModel(SaveData::ActivityTimestampAccessor& timestampAccessor);

    Engine::TimeSpan SummaryUpdateTimeSpan() const override;
    Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> LastReadActivityTime() const override {
        return lastReadActivityTime_;
    }
    Engine::Rx::ReadOnlyReactiveProperty<Summary> SummaryProperty() const override { return summary_; }
    // Keeps the badge flags and the last read time.
    void Clear() override { summary_.SetValue(Summary()); }

    // Stores the counts, then sets each listed badge's flag against its stored read time. Badges
    // of a type the enumeration lacks are ignored.
    void UpdateNotifySummary(const pb::NotifySummary& summary);
    Engine::Rx::ReadOnlyReactiveProperty<bool> HasUpdateBadge(BadgeType badgeType) const;
    // Stores now (server clock) as the badge's read time and clears its flag.
    void ResetBadgeTimestamp(BadgeType badgeType);
    // Empty counts, and the Activity and Chat badges read now.
    void ResetSummary();
    void UpdateReadActivityTime(Engine::DateTime time) { lastReadActivityTime_.SetValue(time); }

    // The name a badge type's read time is stored under ("Activity", "Shop", "Chat", "None").
    static std::string BadgeName(BadgeType badgeType);

private:
    static constexpr std::size_t badgeTypeCount = 4;
    static bool IsKnownBadge(int badgeType) { return badgeType >= 0 && badgeType < static_cast<int>(badgeTypeCount); }

    SaveData::ActivityTimestampAccessor& timestampAccessor_;
    Engine::Rx::ReactiveProperty<Engine::DateTime> lastReadActivityTime_{Engine::DateTime::MinValue};
    Engine::Rx::ReactiveProperty<Summary> summary_{Summary()};
    std::array<Engine::Rx::ReactiveProperty<bool>, badgeTypeCount> badges_{
        Engine::Rx::ReactiveProperty<bool>(false), Engine::Rx::ReactiveProperty<bool>(false),
        Engine::Rx::ReactiveProperty<bool>(false), Engine::Rx::ReactiveProperty<bool>(false)};
};

}  // namespace Tamsine::User
