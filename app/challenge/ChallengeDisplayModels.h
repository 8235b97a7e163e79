/*
 * Holds what the challenge displays show: lists of shared steps with their totals, titles and
 * times. The models offer no way to change most of this after construction. The exceptions are a
 * step's status and the like challenge's next start time, which are reactive properties that
 * observers can follow. Getters that return a reference point into the model or the step, so the
 * reference must not outlive it. The last counts rely on each list being ordered with its highest
 * step at the end.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/challenge.pb.h"
#include "proto/common.pb.h"

namespace Tamsine::Challenge {

// One step of a challenge group. Only its status changes after it is built.
class ChallengeRewardInfo {
public:
    // The numbers are written out, so reordering the names does not change their values.
    enum class CategoryType : std::int32_t { Like = 0, Post = 1, Reaction = 2, Login = 3, EventLogin = 4 };

    // Copies what it needs out of `info`, which may be destroyed afterwards.
    ChallengeRewardInfo(CategoryType categoryType, const pb::ChallengeInfo& info);

    CategoryType Category() const { return category; }
    const std::string& RewardId() const { return rewardId; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    std::int32_t ConditionCount() const { return conditionCount; }
    const pb::ItemIdAndAmount& ItemInfo() const { return itemInfo; }
    // Gives the current status to each subscriber, then each change.
    Engine::Rx::ReactiveProperty<pb::Status::Enum>& Status() { return status; }
    // Chosen for a const step. A RewardInfoPtr points to a non-const one, so even a const model
    // leads to the writable property above.
    const Engine::Rx::ReactiveProperty<pb::Status::Enum>& Status() const { return status; }

private:
    CategoryType category;
    std::string rewardId;
    std::string title;
    std::string description;
    std::int32_t conditionCount;
    pb::ItemIdAndAmount itemInfo;
    // Starts with the status from the message, so a subscriber has a value at once.
    Engine::Rx::ReactiveProperty<pb::Status::Enum> status;
};

using RewardInfoPtr = std::shared_ptr<ChallengeRewardInfo>;
using RewardInfoList = std::vector<RewardInfoPtr>;

// ConditionCount of the last (highest) step; 0 without steps.
std::int32_t LastConditionCount(const RewardInfoList& rewards);
// The first step of the id, or null.
RewardInfoPtr FindRewardIn(const RewardInfoList& rewards, const std::string& rewardId);

// The like challenge's steps and total, plus a next start time that can move while the model is in
// use. The total has no setter, so a new total calls for a new model.
class LikeChallengeDisplayModel {
public:
    LikeChallengeDisplayModel(RewardInfoList rewardInfos, std::int32_t totalLikeCount,
                              Engine::DateTime nextLikeChallengeStartTime);

    // The const covers the list and not the steps: a caller can't add or remove one, but can still
    // set its status.
    const RewardInfoList& RewardInfos() const { return rewardInfos; }
    std::int32_t TotalLikeCount() const { return totalLikeCount; }
    // Hands out a read-only view of nextStart, so observers can follow the time while changes go
    // through UpdateNextLikeChallengeStartTime.
    Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> NextLikeChallengeStartTimeRp() const { return nextStart; }

    // True for no steps.
    bool IsAllComplete() const;
    // Observers hear of it only when the time changes.
    void UpdateNextLikeChallengeStartTime(Engine::DateTime time) { nextStart.SetValue(time); }

private:
    RewardInfoList rewardInfos;
    std::int32_t totalLikeCount;
    Engine::Rx::ReactiveProperty<Engine::DateTime> nextStart;
};

// The post challenge's steps and reset time. Unlike in the like model the time is a plain value,
// so nobody is told of a new one; it takes a new model.
class PostChallengeDisplayModel {
public:
    // The list is taken by value and moved in, so a caller that moves its own list in copies no
    // pointers.
    PostChallengeDisplayModel(RewardInfoList infos, Engine::DateTime nextStartTime)
        : rewardInfos(std::move(infos)), nextResetTime(nextStartTime) {}

    const RewardInfoList& RewardInfos() const { return rewardInfos; }
    Engine::DateTime NextResetTime() const { return nextResetTime; }

private:
    RewardInfoList rewardInfos;
    Engine::DateTime nextResetTime;
};

// The reaction challenge's four sub-groups: like, followed, mash-up and mix.
class ReactionChallengeDisplayModel {
public:
    // Each sub-group is passed as title, steps and total, in the order like, followed, mash-up,
    // mix. The one reset time at the end serves all four.
    ReactionChallengeDisplayModel(std::string likeChallengeTitle, RewardInfoList likeRewardInfos,
                                  std::int32_t totalLikeCount, std::string followedChallengeTitle,
                                  RewardInfoList followedRewardInfos, std::int32_t totalFollowedCount,
                                  std::string mashUpChallengeTitle, RewardInfoList mashUpRewardInfos,
                                  std::int32_t totalMashUpCount, std::string mixChallengeTitle,
                                  RewardInfoList mixRewardInfos, std::int32_t totalMixCount,
                                  Engine::DateTime nextResetTime);

    const std::string& LikeChallengeTitle() const { return likeTitle; }
    const RewardInfoList& LikeRewardInfos() const { return likeRewards; }
    std::int32_t TotalLikeCount() const { return likeCount; }
    const std::string& FollowedChallengeTitle() const { return followedTitle; }
    const RewardInfoList& FollowedRewardInfos() const { return followedRewards; }
    std::int32_t TotalFollowedCount() const { return followedCount; }
    const std::string& MashUpChallengeTitle() const { return mashUpTitle; }
    const RewardInfoList& MashUpRewardInfos() const { return mashUpRewards; }
    std::int32_t TotalMashUpCount() const { return mashUpCount; }
    const std::string& MixChallengeTitle() const { return mixTitle; }
    const RewardInfoList& MixRewardInfos() const { return mixRewards; }
    std::int32_t TotalMixCount() const { return mixCount; }
    Engine::DateTime NextResetTime() const { return nextResetTime; }

    // This and the three getters below give the condition of the group's last step: steps of 5, 20
    // and 50 give 50. A group without steps gives 0, so check for that before dividing a total by
    // it. Nothing here caps the total at this count.
    std::int32_t GetLastLikeCount() const { return LastConditionCount(likeRewards); }
    std::int32_t GetLastFollowedCount() const { return LastConditionCount(followedRewards); }
    std::int32_t GetLastMashUpCount() const { return LastConditionCount(mashUpRewards); }
    std::int32_t GetLastMixCount() const { return LastConditionCount(mixRewards); }

    // Searches like, followed, mash-up, then mix.
    bool HasAnyStatus(pb::Status::Enum status) const;
    // Null when none of the four groups has the id. Otherwise the result shares ownership of the
    // step with the model.
    RewardInfoPtr FindRewardInfo(const std::string& rewardId) const;

private:
    // Members are initialised in the order they are declared here, which the constructor's
    // initialiser list follows; keep the two in step.
    std::string likeTitle;
    RewardInfoList likeRewards;
    std::int32_t likeCount;
    std::string followedTitle;
    RewardInfoList followedRewards;
    std::int32_t followedCount;
    std::string mashUpTitle;
    RewardInfoList mashUpRewards;
    std::int32_t mashUpCount;
    std::string mixTitle;
    RewardInfoList mixRewards;
    std::int32_t mixCount;
    Engine::DateTime nextResetTime;
};

// The repeating login challenge's steps and total. It carries no title, term or reset time, and
// nothing in it can be replaced after construction except through the steps themselves.
class LoopLoginChallengeDisplayModel {
public:
    // Inside the parentheses the names mean the parameters and outside them the members, so the
    // list is moved from the argument into the model.
    LoopLoginChallengeDisplayModel(RewardInfoList rewardInfos, std::int32_t totalLoginCount)
        : rewardInfos(std::move(rewardInfos)), totalLoginCount(totalLoginCount) {}

    const RewardInfoList& RewardInfos() const { return rewardInfos; }
    std::int32_t TotalLoginCount() const { return totalLoginCount; }
    std::int32_t GetLastLoginCount() const { return LastConditionCount(rewardInfos); }

private:
    RewardInfoList rewardInfos;
    std::int32_t totalLoginCount;
};

// A login challenge with its own title, description and term. The term is optional and is turned
// into UTC date-times on construction, so the model does not hold on to the message.
class EventLoginChallengeDisplayModel {
public:
    // Without a term both ends stay at the zero date-time.
    EventLoginChallengeDisplayModel(std::string title, std::string description, RewardInfoList rewardInfos,
                                    std::int32_t totalLoginCount, const pb::ChallengeGroup_Term* challengeTerm);

    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const RewardInfoList& RewardInfos() const { return rewardInfos; }
    std::int32_t TotalLoginCount() const { return totalLoginCount; }
    Engine::DateTime TermStart() const { return termStart; }
    Engine::DateTime TermEnd() const { return termEnd; }
    // Gives 0 without steps, as in the other models.
    std::int32_t GetLastLoginCount() const { return LastConditionCount(rewardInfos); }

private:
    std::string title;
    std::string description;
    RewardInfoList rewardInfos;
    std::int32_t totalLoginCount;
    // The constructor sets both ends or neither. The braces give them a defined value when it
    // returns early without a term, so a reader of TermStart and TermEnd has to allow for the zero
    // date-time.
    Engine::DateTime termStart{};
    Engine::DateTime termEnd{};
};

}  // namespace Tamsine::Challenge
