/*
 * Builds the challenge display models from protobuf messages and lists of shared steps, and
 * answers questions about those steps by walking the lists from the front. A step found by its id
 * is the very object the model holds, so a status change made through it shows in the next query.
 * The lists must not contain null pointers, because the steps are used without a check.
 */
#include "app/challenge/ChallengeDisplayModels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/utility/time/TimeUtility.h"

namespace Tamsine::Challenge {

// The category comes from the caller and everything else from the message. The values are copied,
// so the message need not outlive the step. The status seeds a reactive property without earlier
// subscribers.
ChallengeRewardInfo::ChallengeRewardInfo(CategoryType categoryType, const pb::ChallengeInfo& info)
    : category(categoryType),
      rewardId(info.id()),
      title(info.title()),
      description(info.description()),
      conditionCount(info.condition_num()),
      itemInfo(info.item()),
      status(info.status()) {}

std::int32_t LastConditionCount(const RewardInfoList& rewards) {
    // Takes the last entry and does not look for the largest, so the order matters: 10, 50, 100
    // gives 100, while 100, 50, 10 would give 10.
    return rewards.empty() ? 0 : rewards.back()->ConditionCount();
}

RewardInfoPtr FindRewardIn(const RewardInfoList& rewards, const std::string& rewardId) {
    const auto found = std::find_if(rewards.begin(), rewards.end(),
                                    [&](const RewardInfoPtr& reward) { return reward->RewardId() == rewardId; });
    // The caller gets its own share of the step, which therefore stays alive even if the list is
    // dropped.
    return found == rewards.end() ? nullptr : *found;
}

LikeChallengeDisplayModel::LikeChallengeDisplayModel(RewardInfoList rewardInfos, std::int32_t totalLikeCount,
                                                     Engine::DateTime nextLikeChallengeStartTime)
    : rewardInfos(std::move(rewardInfos)), totalLikeCount(totalLikeCount), nextStart(nextLikeChallengeStartTime) {}

bool LikeChallengeDisplayModel::IsAllComplete() const {
    // Only Complete counts, so a single step in another status makes the answer false.
    return std::all_of(rewardInfos.begin(), rewardInfos.end(), [](const RewardInfoPtr& reward) {
        return reward->Status().Value() == pb::Status::Complete;
    });
}

// The four groups arrive as title, steps and total, with the same types each time. Two groups
// swapped by a caller would still compile and show up under the wrong title.
ReactionChallengeDisplayModel::ReactionChallengeDisplayModel(
    std::string likeChallengeTitle, RewardInfoList likeRewardInfos, std::int32_t totalLikeCount,
    std::string followedChallengeTitle, RewardInfoList followedRewardInfos, std::int32_t totalFollowedCount,
    std::string mashUpChallengeTitle, RewardInfoList mashUpRewardInfos, std::int32_t totalMashUpCount,
    std::string mixChallengeTitle, RewardInfoList mixRewardInfos, std::int32_t totalMixCount,
    Engine::DateTime nextResetTime)
    : likeTitle(std::move(likeChallengeTitle)),
      likeRewards(std::move(likeRewardInfos)),
      likeCount(totalLikeCount),
      followedTitle(std::move(followedChallengeTitle)),
      followedRewards(std::move(followedRewardInfos)),
      followedCount(totalFollowedCount),
      mashUpTitle(std::move(mashUpChallengeTitle)),
      mashUpRewards(std::move(mashUpRewardInfos)),
      mashUpCount(totalMashUpCount),
      mixTitle(std::move(mixChallengeTitle)),
      mixRewards(std::move(mixRewardInfos)),
      mixCount(totalMixCount),
      nextResetTime(nextResetTime) {}

bool ReactionChallengeDisplayModel::HasAnyStatus(pb::Status::Enum status) const {
    // The loop goes over pointers to the lists, which avoids copying them and the reference
    // counting that would come with it.
    for (const RewardInfoList* rewards : {&likeRewards, &followedRewards, &mashUpRewards, &mixRewards}) {
        for (const RewardInfoPtr& reward : *rewards) {
            if (reward->Status().Value() == status) return true;
        }
    }
    return false;
}

RewardInfoPtr ReactionChallengeDisplayModel::FindRewardInfo(const std::string& rewardId) const {
    for (const RewardInfoList* rewards : {&likeRewards, &followedRewards, &mashUpRewards, &mixRewards}) {
        // A null result counts as false, so the search moves on to the next group. An id present
        // in both like and mix gives the like step.
        if (RewardInfoPtr found = FindRewardIn(*rewards, rewardId)) return found;
    }
    return nullptr;
}

EventLoginChallengeDisplayModel::EventLoginChallengeDisplayModel(std::string title, std::string description,
                                                                 RewardInfoList rewardInfos,
                                                                 std::int32_t totalLoginCount,
                                                                 const pb::ChallengeGroup_Term* challengeTerm)
    : title(std::move(title)),
      description(std::move(description)),
      rewardInfos(std::move(rewardInfos)),
      totalLoginCount(totalLoginCount) {
    // The term is read here and its pointer is not kept. In this body `title`, `description` and
    // `rewardInfos` name the parameters, which have already been moved from, and not the members.
    if (challengeTerm == nullptr) return;
    termStart = TimeUtility::ServerTimeToUtcDateTime(challengeTerm->start_time());
    termEnd = TimeUtility::ServerTimeToUtcDateTime(challengeTerm->end_time());
}

}  // namespace Tamsine::Challenge
