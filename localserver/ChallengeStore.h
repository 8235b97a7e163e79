#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "proto/challenge.pb.h"

namespace LocalServer {

// Each account's challenges, as GetChallengeData answers them and ReceiveChallengeReward changes
// them. Thread-safe.
class ChallengeStore {
public:
    // Replaces what the account had.
    void Set(const std::string& uid, pb::GetChallengeDataResponse data);
    // The groups of the tab (POST: like, create, reaction_list; LOGIN: login_list,
    // login_event_list) with the tab infos; only the tab infos for another tab or an account
    // without challenges.
    pb::GetChallengeDataResponse Data(const std::string& uid, pb::ChallengeTab::Enum tab) const;

    // A step of the account that waits for its reward, marked Complete; `grant` runs on its item
    // under the store's lock before the mark, and the answer holds the new tab infos. Nothing for
    // an unknown account or id, or a step not in Reward.
    struct Received {
        pb::ItemIdAndAmount item;
        google::protobuf::RepeatedPtrField<pb::ChallengeTabInfo> tabInfos;
    };
    std::optional<Received> Receive(const std::string& uid, const std::string& rewardId,
                                    const std::function<void(const pb::ItemIdAndAmount&)>& grant);

private:
    // POST and LOGIN, clear while a step of the tab waits for its reward, new as seeded.
    static void RefreshTabInfos(pb::GetChallengeDataResponse& data);

    mutable std::mutex mutex_;
    std::map<std::string, pb::GetChallengeDataResponse> data_;
};

}  // namespace LocalServer
