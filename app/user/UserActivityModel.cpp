/*
 * Turns each pushed activity summary into observable counts and per-badge flags, and records when
 * a badge was read. A push replaces the counts first and then recomputes the flag of each badge it
 * lists, by handing the pushed timestamp to the accessor under the badge's name. Reading works the
 * other way: the accessor gets a new time under that same name and the flag goes out. The name
 * therefore links the two paths and has to stay the same in both.
 */
#include "app/user/UserActivityModel.h"

#include "app/savedata/ActivityTimestampAccessor.h"
#include "app/utility/time/TimeUtility.h"

namespace Tamsine::User {

ActivitySummary::ActivitySummary(const pb::NotifySummary& summary) {
    const auto& details = summary.activity_details();
    NewCommentCount = details.comment();
    NewCommentReplyCount = details.comment_reply();
    NewLikePostCount = details.like_post();
    NewLikeCommentCount = details.like_comment();
    NewMixCount = details.mix();
    NewMashUpCount = details.mash_up();
    NewReMashUpCount = details.remash_up();
    NewFollowCount = details.follow();
    NewGiftCount = details.giftbox();
}

// True as soon as one count is above 0; zero and negative counts do not qualify.
bool ActivitySummary::IsExistNotify() const {
    for (const std::int32_t count : {NewCommentCount, NewCommentReplyCount, NewLikePostCount, NewLikeCommentCount,
                                     NewMixCount, NewMashUpCount, NewReMashUpCount, NewFollowCount, NewGiftCount})
        if (count > 0) return true;
    return false;
}

UserActivityModel::UserActivityModel(SaveData::ActivityTimestampAccessor& timestampAccessor)
    : timestampAccessor_(timestampAccessor) {}

Engine::TimeSpan UserActivityModel::SummaryUpdateTimeSpan() const { return Engine::TimeSpan::FromMinutes(10); }

std::string UserActivityModel::BadgeName(BadgeType badgeType) {
    switch (badgeType) {
        case pb::NotifyBadge::ACTIVITY:
            return "Activity";
        case pb::NotifyBadge::SHOP:
            return "Shop";
        case pb::NotifyBadge::CHAT:
            return "Chat";
        default:
            return "None";
    }
}

void UserActivityModel::UpdateNotifySummary(const pb::NotifySummary& summary) {
    summary_.SetValue(Summary(summary));
    for (const auto& badge : summary.badge_list()) {
        const int type = badge.badge_type();
        // The type indexes an array of four, so this check has to come before the cast and the
        // lookup: a type of 4 is skipped and the rest of the list still runs.
        if (!IsKnownBadge(type)) continue;
        const auto badgeType = static_cast<BadgeType>(type);
        badges_[static_cast<std::size_t>(type)].SetValue(
            timestampAccessor_.HasUpdate(BadgeName(badgeType), badge.timestamp()));
    }
}

Engine::Rx::ReadOnlyReactiveProperty<bool> UserActivityModel::HasUpdateBadge(BadgeType badgeType) const {
    const int type = badgeType;
    // An unknown type reads as the None badge, which nothing lights.
    return badges_[IsKnownBadge(type) ? static_cast<std::size_t>(type) : 0];
}

void UserActivityModel::ResetBadgeTimestamp(BadgeType badgeType) {
    const int type = badgeType;
    if (!IsKnownBadge(type)) return;
    // Saving first means a later push is compared with this new read time, not with the old one.
    timestampAccessor_.Save(BadgeName(badgeType), TimeUtility::GetCurrentUnixTimestampMillis());
    badges_[static_cast<std::size_t>(type)].SetValue(false);
}

// The Shop badge keeps its flag and its read time.
void UserActivityModel::ResetSummary() {
    summary_.SetValue(Summary());
    ResetBadgeTimestamp(pb::NotifyBadge::ACTIVITY);
    ResetBadgeTimestamp(pb::NotifyBadge::CHAT);
}

}  // namespace Tamsine::User
