/*
 * Holds one challenge answer per account and moves a step from Reward to Complete when its item is
 * received. Public reads and changes take the same mutex; the helpers work on the locked data and
 * take no lock themselves. The tab infos are derived again after each receipt, while Set stores
 * what it is given as it stands.
 */
#include "localserver/ChallengeStore.h"

#include <utility>
#include <vector>

namespace LocalServer {
namespace {

// The pointers lead into data and hold until its groups are replaced. A tab other than POST and
// LOGIN gives no groups.
std::vector<pb::ChallengeGroup*> GroupsOfTab(pb::GetChallengeDataResponse& data, pb::ChallengeTab::Enum tab) {
    std::vector<pb::ChallengeGroup*> groups;
    if (tab == pb::ChallengeTab::POST) {
        // mutable_like() would create the group when it is absent, so has_like() is asked first.
        if (data.has_like()) groups.push_back(data.mutable_like());
        if (data.has_create()) groups.push_back(data.mutable_create());
        for (auto& group : *data.mutable_reaction_list()) groups.push_back(&group);
    } else if (tab == pb::ChallengeTab::LOGIN) {
        for (auto& group : *data.mutable_login_list()) groups.push_back(&group);
        for (auto& group : *data.mutable_login_event_list()) groups.push_back(&group);
    }
    return groups;
}

bool TabWaitsForReward(pb::GetChallengeDataResponse& data, pb::ChallengeTab::Enum tab) {
    for (const pb::ChallengeGroup* group : GroupsOfTab(data, tab)) {
        for (const auto& info : group->info_list()) {
            if (info.status() == pb::Status::Reward) return true;
        }
    }
    return false;
}

}  // namespace

void ChallengeStore::Set(const std::string& uid, pb::GetChallengeDataResponse data) {
    std::lock_guard lock(mutex_);
    data_[uid] = std::move(data);
}

pb::GetChallengeDataResponse ChallengeStore::Data(const std::string& uid, pb::ChallengeTab::Enum tab) const {
    std::lock_guard lock(mutex_);
    pb::GetChallengeDataResponse answer;
    const auto found = data_.find(uid);
    if (found == data_.end()) return answer;
    const auto& data = found->second;
    *answer.mutable_tab_info_list() = data.tab_info_list();
    if (tab == pb::ChallengeTab::POST) {
        if (data.has_like()) *answer.mutable_like() = data.like();
        if (data.has_create()) *answer.mutable_create() = data.create();
        *answer.mutable_reaction_list() = data.reaction_list();
    } else if (tab == pb::ChallengeTab::LOGIN) {
        *answer.mutable_login_list() = data.login_list();
        *answer.mutable_login_event_list() = data.login_event_list();
    }
    return answer;
}

void ChallengeStore::RefreshTabInfos(pb::GetChallengeDataResponse& data) {
    // Built aside because the loop still reads the old list for its new badges. A tab with no
    // seeded info is added all the same, with new_badge false.
    google::protobuf::RepeatedPtrField<pb::ChallengeTabInfo> infos;
    for (const auto tab : {pb::ChallengeTab::POST, pb::ChallengeTab::LOGIN}) {
        pb::ChallengeTabInfo info;
        info.set_tab(tab);
        for (const auto& seeded : data.tab_info_list()) {
            if (seeded.tab() == tab) info.set_new_badge(seeded.new_badge());
        }
        info.set_clear_badge(TabWaitsForReward(data, tab));
        *infos.Add() = std::move(info);
    }
    *data.mutable_tab_info_list() = std::move(infos);
}

std::optional<ChallengeStore::Received> ChallengeStore::Receive(
    const std::string& uid, const std::string& rewardId,
    const std::function<void(const pb::ItemIdAndAmount&)>& grant) {
    std::lock_guard lock(mutex_);
    const auto found = data_.find(uid);
    if (found == data_.end()) return std::nullopt;
    auto& data = found->second;
    for (const auto tab : {pb::ChallengeTab::POST, pb::ChallengeTab::LOGIN}) {
        for (pb::ChallengeGroup* group : GroupsOfTab(data, tab)) {
            for (auto& info : *group->mutable_info_list()) {
                if (info.id() != rewardId) continue;
                // The first step with the id decides; a later one with the same id is not looked
                // at.
                if (info.status() != pb::Status::Reward) return std::nullopt;
                // The item is handed over before the mark: if grant throws, the step stays in
                // Reward and can be received again.
                if (grant) grant(info.item());
                info.set_status(pb::Status::Complete);
                // Comes after the mark, or the step just received would still count as waiting and
                // keep clear_badge on.
                RefreshTabInfos(data);
                return Received{info.item(), data.tab_info_list()};
            }
        }
    }
    return std::nullopt;
}

}  // namespace LocalServer
