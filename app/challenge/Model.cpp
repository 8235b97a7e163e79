#include "app/challenge/Model.h"

#include <algorithm>
#include <array>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/NotificationDataAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "framework/net/ChallengeServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Challenge {

namespace {

using InfoList = google::protobuf::RepeatedPtrField<pb::ChallengeInfo>;

// The steps by count, equal counts in reply order, at most MaxStepsPerGroup of them.
RewardInfoList CreateChallengeRewardInfos(ChallengeRewardInfo::CategoryType categoryType, const InfoList& infos) {
    std::vector<const pb::ChallengeInfo*> sorted;
    sorted.reserve(infos.size());
    for (const pb::ChallengeInfo& info : infos) sorted.push_back(&info);
    std::stable_sort(sorted.begin(), sorted.end(), [](const pb::ChallengeInfo* a, const pb::ChallengeInfo* b) {
        return a->condition_num() < b->condition_num();
    });
    if (sorted.size() > Model::MaxStepsPerGroup) {
        Engine::Debug::LogWarning("A challenge group of " + std::to_string(sorted.size()) + " steps is cut to " +
                                  std::to_string(Model::MaxStepsPerGroup));
        sorted.resize(Model::MaxStepsPerGroup);
    }
    RewardInfoList rewards;
    rewards.reserve(sorted.size());
    for (const pb::ChallengeInfo* info : sorted) rewards.push_back(std::make_shared<ChallengeRewardInfo>(categoryType, *info));
    return rewards;
}

Engine::DateTime ChallengeServerTime(std::int64_t millis) { return TimeUtility::ServerTimeToUtcDateTime(millis); }

const pb::ChallengeGroup* FirstOfCategory(const google::protobuf::RepeatedPtrField<pb::ChallengeGroup>& groups,
                                          pb::ChallengeCategory::Enum category) {
    for (const pb::ChallengeGroup& group : groups) {
        if (group.category() == category) return &group;
    }
    return nullptr;
}

}  // namespace

void ChallengeClientClientTabStatus::UpdateTab(bool isClear, bool isNew, bool shouldNotifyRequiredUpdate) {
    const ChallengeTabStatusData current = tabStatusRp.Value();
    if (shouldNotifyRequiredUpdate && ((isNew && !current.isNew) || (isClear && !current.isClear))) {
        requiredUpdateSubject.OnNext(Engine::Rx::Unit{});
    }
    tabStatusRp.SetValue(ChallengeTabStatusData{isClear, isNew});
}

void ChallengeDispatcher::DispatchTab(ChallengeTab tabType, const std::function<void()>& postTabAction,
                                      const std::function<void()>& loginTabAction) {
    switch (tabType) {
        case ChallengeTab::Login:
            if (loginTabAction) loginTabAction();
            break;
        case ChallengeTab::Post:
            if (postTabAction) postTabAction();
            break;
        default:
            break;
    }
}

Model::Model(ClientGetter getClient, User::UserWalletModel& wallet, User::UserTicketModel& ticket,
             UserInventoryModel& inventory, LocalPushService& localPushService,
             SaveData::NotificationDataAccessor& notificationDataAccessor)
    : getClient(std::move(getClient)),
      wallet(wallet),
      ticket(ticket),
      inventory(inventory),
      localPushService(localPushService),
      notificationDataAccessor(notificationDataAccessor) {
    challengeTabStatusDict.try_emplace(ChallengeTab::Post);
    challengeTabStatusDict.try_emplace(ChallengeTab::Login);
}

Model::~Model() { *alive = false; }

Engine::Task<bool> Model::LoadChallenge(ChallengeTab tabType, Engine::CancellationToken cancellationToken) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    pb::GetChallengeDataRequest request;
    request.set_tab(static_cast<pb::ChallengeTab::Enum>(tabType));
    const auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellationToken);
    const std::shared_ptr<bool> living = alive;
    Engine::Task<Brivel::Net::RpcResult<pb::GetChallengeDataResponse>> sending =
        client->ChallengeService().GetChallengeDataAsync(std::move(request), args);
    auto result = co_await sending;
    if (!*living) co_return false;
    if (cancellationToken.IsCancellationRequested() || result.HasError() || !result.Result) co_return false;
    const pb::GetChallengeDataResponse& response = *result.Result;
    UpdateTabStatus(response.tab_info_list(), false);
    ChallengeDispatcher::DispatchTab(
        tabType, [&] { BuildPostTab(response); }, [&] { BuildLoginTab(response); });
    co_return true;
}

void Model::BuildPostTab(const pb::GetChallengeDataResponse& response) {
    ClearPostChallenge();
    using Category = ChallengeRewardInfo::CategoryType;
    if (response.has_like() && response.like().info_list_size() > 0) {
        const pb::ChallengeGroup& like = response.like();
        nextLikeChallengeInterval = Engine::TimeSpan::FromMinutes(like.cool_time_min());
        likeDisplayModel = std::make_shared<LikeChallengeDisplayModel>(
            CreateChallengeRewardInfos(Category::Like, like.info_list()), like.progress(),
            ChallengeServerTime(like.next_start_time()));
    }
    if (response.has_create() && response.create().info_list_size() > 0) {
        const pb::ChallengeGroup& create = response.create();
        postDisplayModel = std::make_shared<PostChallengeDisplayModel>(
            CreateChallengeRewardInfos(Category::Post, create.info_list()), ChallengeServerTime(create.next_start_time()));
    }
    const auto& reactions = response.reaction_list();
    if (reactions.empty()) return;
    struct SubGroup {
        std::string title;
        RewardInfoList rewards;
        std::int32_t count = 0;
    };
    // A category the reply lacks stays an empty sub-group.
    const auto subGroup = [&](pb::ChallengeCategory::Enum category) {
        SubGroup built;
        if (const pb::ChallengeGroup* group = FirstOfCategory(reactions, category)) {
            built.title = group->title();
            built.rewards = CreateChallengeRewardInfos(Category::Reaction, group->info_list());
            built.count = group->progress();
        }
        return built;
    };
    SubGroup like = subGroup(pb::ChallengeCategory::ReactionLike);
    SubGroup followed = subGroup(pb::ChallengeCategory::ReactionFollow);
    SubGroup mashUp = subGroup(pb::ChallengeCategory::ReactionSwitch);
    SubGroup mix = subGroup(pb::ChallengeCategory::ReactionPair);
    reactionDisplayModel = std::make_shared<ReactionChallengeDisplayModel>(
        std::move(like.title), std::move(like.rewards), like.count, std::move(followed.title),
        std::move(followed.rewards), followed.count, std::move(mashUp.title), std::move(mashUp.rewards),
        mashUp.count, std::move(mix.title), std::move(mix.rewards), mix.count,
        ChallengeServerTime(reactions.Get(0).next_start_time()));
}

void Model::BuildLoginTab(const pb::GetChallengeDataResponse& response) {
    ClearLoginChallenge();
    using Category = ChallengeRewardInfo::CategoryType;
    std::size_t groups = 0;
    bool cut = false;
    for (const pb::ChallengeGroup& group : response.login_list()) {
        if (group.info_list_size() == 0) continue;
        if (groups == MaxLoginGroups) {
            cut = true;
            break;
        }
        ++groups;
        loopLoginChallengeDisplayModelList.push_back(std::make_shared<LoopLoginChallengeDisplayModel>(
            CreateChallengeRewardInfos(Category::Login, group.info_list()), group.progress()));
    }
    for (const pb::ChallengeGroup& group : response.login_event_list()) {
        if (group.info_list_size() == 0) continue;
        if (groups == MaxLoginGroups) {
            cut = true;
            break;
        }
        ++groups;
        eventLoginChallengeDisplayModelList.push_back(std::make_shared<EventLoginChallengeDisplayModel>(
            group.title(), group.description(), CreateChallengeRewardInfos(Category::EventLogin, group.info_list()),
            group.progress(), group.has_term() ? &group.term() : nullptr));
    }
    if (cut) {
        Engine::Debug::LogWarning("A login challenge reply is cut to " + std::to_string(MaxLoginGroups) + " groups");
    }
}

void Model::UpdateTabStatus(const google::protobuf::RepeatedPtrField<pb::ChallengeTabInfo>& tabInfoList,
                            bool shouldNotifyRequired) {
    for (const pb::ChallengeTabInfo& info : tabInfoList) {
        const auto entry = challengeTabStatusDict.find(static_cast<ChallengeTab>(info.tab()));
        if (entry == challengeTabStatusDict.end()) continue;  // NONE or a tab this client does not know
        entry->second.UpdateTab(info.clear_badge(), info.new_badge(), shouldNotifyRequired);
    }
}

Engine::Task<Model::ReceiveResult> Model::ReceiveReward(std::string rewardId,
                                                        Engine::CancellationToken cancellationToken) {
    using Result = pb::ReceiveChallengeRewardResponse;
    const RewardInfoPtr rewardInfo = FindRewardInfo(rewardId);
    if (!rewardInfo || receiving.contains(rewardId)) co_return ReceiveResult{Result::NONE, nullptr};
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return ReceiveResult{Result::NONE, nullptr};
    pb::ReceiveChallengeRewardRequest request;
    request.set_id(rewardId);
    const auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellationToken);
    const std::shared_ptr<bool> living = alive;
    receiving.insert(rewardId);
    Engine::Task<Brivel::Net::RpcResult<Result>> sending =
        client->ChallengeService().ReceiveChallengeRewardAsync(std::move(request), args);
    auto result = co_await sending;
    if (!*living) co_return ReceiveResult{Result::NONE, nullptr};
    receiving.erase(rewardId);
    const bool answered = !result.HasError() && result.Result;
    if (answered && result.Result->result() == Result::SUCCESS) TrackReceiveRewardEvent(rewardId);
    if (cancellationToken.IsCancellationRequested() || !answered) co_return ReceiveResult{Result::NONE, nullptr};
    const Result& response = *result.Result;
    if (response.result() != Result::SUCCESS) co_return ReceiveResult{response.result(), nullptr};

    rewardInfo->Status().SetValue(pb::Status::Complete);
    wallet.UpdateCoin(response.has_wallet() ? &response.wallet() : nullptr);
    ticket.UpdateTickets(response.has_ticket_book() ? &response.ticket_book() : nullptr);
    // What was given, for the reward animation: the inventory's entry would be the new total, and
    // a coin or ticket has none.
    std::shared_ptr<UserItemData> itemData;
    if (response.has_item() && !response.item().item_id().empty()) itemData = ItemDataOfChange(inventory.Upsert(response.item()));
    if (rewardInfo->Category() == ChallengeRewardInfo::CategoryType::Like && likeDisplayModel &&
        likeDisplayModel->IsAllComplete()) {
        ScheduleNextLikeChallenge();
    }
    UpdateTabStatus(response.tab_info_list(), true);
    co_return ReceiveResult{Result::SUCCESS, std::move(itemData)};
}

void Model::ScheduleNextLikeChallenge() {
    likeDisplayModel->UpdateNextLikeChallengeStartTime(TimeUtility::UtcNow() + nextLikeChallengeInterval);
    if (!notificationDataAccessor.GetData().LocalChallengePush) return;
    localPushService.AddAndCache(LocalPushType::NewLikeChallenge, true,
                                 {LocalPushService::LocalPushData{"🌟新しいチャレンジ", "コーデにいいねしましょう",
                                                                  nextLikeChallengeInterval}});
}

IReadOnlyChallengeClientTabStatus& Model::GetChallengeTabStatus(ChallengeTab tabType) {
    const auto entry = challengeTabStatusDict.find(tabType);
    if (entry == challengeTabStatusDict.end()) throw Engine::ArgumentOutOfRangeException("tabType");
    return entry->second;
}

bool Model::HasAnyClearedChallenge() const {
    return std::any_of(challengeTabStatusDict.begin(), challengeTabStatusDict.end(),
                       [](const auto& entry) { return entry.second.TabStatusRp().Value().isClear; });
}

RewardInfoPtr Model::FindRewardInfo(const std::string& rewardId) const {
    if (likeDisplayModel) {
        if (RewardInfoPtr found = FindRewardIn(likeDisplayModel->RewardInfos(), rewardId)) return found;
    }
    if (postDisplayModel) {
        if (RewardInfoPtr found = FindRewardIn(postDisplayModel->RewardInfos(), rewardId)) return found;
    }
    if (reactionDisplayModel) {
        if (RewardInfoPtr found = reactionDisplayModel->FindRewardInfo(rewardId)) return found;
    }
    for (const auto& loop : loopLoginChallengeDisplayModelList) {
        if (RewardInfoPtr found = FindRewardIn(loop->RewardInfos(), rewardId)) return found;
    }
    for (const auto& event : eventLoginChallengeDisplayModelList) {
        if (RewardInfoPtr found = FindRewardIn(event->RewardInfos(), rewardId)) return found;
    }
    return nullptr;
}

void Model::ClearPostChallenge() {
    likeDisplayModel = nullptr;
    postDisplayModel = nullptr;
    reactionDisplayModel = nullptr;
}

void Model::ClearLoginChallenge() {
    loopLoginChallengeDisplayModelList.clear();
    eventLoginChallengeDisplayModelList.clear();
}

void Model::Dispose() {
    ClearPostChallenge();
    ClearLoginChallenge();
    disposed = true;
}

void Model::TrackReceiveRewardEvent(const std::string& rewardId) {
    UserEvent event = UserEvent::Unknown;
    if (rewardId == "CH_LIKE_1") {
        event = UserEvent::ChallengeLike011st;
    } else {
        static constexpr std::array<UserEvent, 7> Welcome{
            UserEvent::ChallengeWelcome01, UserEvent::ChallengeWelcome02, UserEvent::ChallengeWelcome03,
            UserEvent::ChallengeWelcome04, UserEvent::ChallengeWelcome05, UserEvent::ChallengeWelcome06,
            UserEvent::ChallengeWelcome07};
        for (std::size_t day = 1; day <= Welcome.size(); ++day) {
            const std::string digit = std::to_string(day);
            if (rewardId == "EC_WELCOME_" + digit || rewardId == "EC_WELCOME_V2_" + digit) event = Welcome[day - 1];
        }
    }
    UserEventTracker::TrackEvent(event, "");
}

}  // namespace Tamsine::Challenge
