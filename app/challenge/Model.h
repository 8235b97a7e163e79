#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/challenge/ChallengeTab.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/challenge.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class LocalPushService;
class UserInventoryModel;
class UserItemData;
namespace SaveData {
class NotificationDataAccessor;
}
namespace User {
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Challenge {

// The badges of one tab: something reached, something new.
struct ChallengeTabStatusData {
    bool isClear = false;
    bool isNew = false;
    friend bool operator==(const ChallengeTabStatusData&, const ChallengeTabStatusData&) = default;
};

class IReadOnlyChallengeClientTabStatus {
public:
    virtual ~IReadOnlyChallengeClientTabStatus() = default;
    // The current badges to each new subscriber, then each change.
    virtual Engine::Rx::ReadOnlyReactiveProperty<ChallengeTabStatusData> TabStatusRp() const = 0;
    // A signal each time the tab should be loaded again.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> RequiredUpdateObs() const = 0;
};

class ChallengeClientClientTabStatus final : public IReadOnlyChallengeClientTabStatus {
public:
    Engine::Rx::ReadOnlyReactiveProperty<ChallengeTabStatusData> TabStatusRp() const override { return tabStatusRp; }
    Engine::Rx::Observable<Engine::Rx::Unit> RequiredUpdateObs() const override { return requiredUpdateSubject; }

    // With notify, a badge that turns on asks once for a reload; one turning off never does.
    void UpdateTab(bool isClear, bool isNew, bool shouldNotifyRequiredUpdate);

private:
    Engine::Rx::ReactiveProperty<ChallengeTabStatusData> tabStatusRp{ChallengeTabStatusData{}};
    Engine::Rx::Subject<Engine::Rx::Unit> requiredUpdateSubject;
};

struct ChallengeDispatcher {
    // POST runs the post action, LOGIN the login one; an empty action or another tab runs nothing.
    static void DispatchTab(ChallengeTab tabType, const std::function<void()>& postTabAction,
                            const std::function<void()>& loginTabAction);
};

// The challenges of the signed-in user, their rewards and their reminders. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using ReceiveResult = std::pair<pb::ReceiveChallengeRewardResponse::ResultType, std::shared_ptr<UserItemData>>;

    // Longer groups and lists are cut to these, so building the screen stays bounded.
    static constexpr std::size_t MaxStepsPerGroup = 200;
    static constexpr std::size_t MaxLoginGroups = 50;

    Model(ClientGetter getClient, User::UserWalletModel& wallet, User::UserTicketModel& ticket,
          UserInventoryModel& inventory, LocalPushService& localPushService,
          SaveData::NotificationDataAccessor& notificationDataAccessor);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // True when the reply came without error and the call was not cancelled; only that tab changes.
    Engine::Task<bool> LoadChallenge(ChallengeTab tabType, Engine::CancellationToken cancellationToken = {});
    // (NONE, null) for an id not loaded, one already being received, an error or a cancel.
    Engine::Task<ReceiveResult> ReceiveReward(std::string rewardId, Engine::CancellationToken cancellationToken = {});

    // POST or LOGIN; any other tab throws ArgumentOutOfRangeException.
    IReadOnlyChallengeClientTabStatus& GetChallengeTabStatus(ChallengeTab tabType);
    bool HasAnyClearedChallenge() const;
    RewardInfoPtr FindRewardInfo(const std::string& rewardId) const;
    // Whether a receipt of the id is under way.
    bool IsReceiving(const std::string& rewardId) const { return receiving.contains(rewardId); }

    const std::shared_ptr<LikeChallengeDisplayModel>& LikeDisplayModel() const { return likeDisplayModel; }
    const std::shared_ptr<PostChallengeDisplayModel>& PostDisplayModel() const { return postDisplayModel; }
    const std::shared_ptr<ReactionChallengeDisplayModel>& ReactionDisplayModel() const { return reactionDisplayModel; }
    const std::vector<std::shared_ptr<LoopLoginChallengeDisplayModel>>& LoopLoginDisplayModelList() const {
        return loopLoginChallengeDisplayModelList;
    }
    const std::vector<std::shared_ptr<EventLoginChallengeDisplayModel>>& EventLoginDisplayModelList() const {
        return eventLoginChallengeDisplayModelList;
    }
    // The like group's cool time from the last like group loaded; zero before.
    Engine::TimeSpan NextLikeChallengeInterval() const { return nextLikeChallengeInterval; }

    void ClearPostChallenge();
    void ClearLoginChallenge();
    // Both clears; the badges stay.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

    // The analytics event of a received reward.
    static void TrackReceiveRewardEvent(const std::string& rewardId);

private:
    void UpdateTabStatus(const google::protobuf::RepeatedPtrField<pb::ChallengeTabInfo>& tabInfoList,
                         bool shouldNotifyRequired);
    void BuildPostTab(const pb::GetChallengeDataResponse& response);
    void BuildLoginTab(const pb::GetChallengeDataResponse& response);
    void ScheduleNextLikeChallenge();

    ClientGetter getClient;
    User::UserWalletModel& wallet;
    User::UserTicketModel& ticket;
    UserInventoryModel& inventory;
    LocalPushService& localPushService;
    SaveData::NotificationDataAccessor& notificationDataAccessor;
    std::map<ChallengeTab, ChallengeClientClientTabStatus> challengeTabStatusDict;
    std::shared_ptr<LikeChallengeDisplayModel> likeDisplayModel;
    std::shared_ptr<PostChallengeDisplayModel> postDisplayModel;
    std::shared_ptr<ReactionChallengeDisplayModel> reactionDisplayModel;
    std::vector<std::shared_ptr<LoopLoginChallengeDisplayModel>> loopLoginChallengeDisplayModelList;
    std::vector<std::shared_ptr<EventLoginChallengeDisplayModel>> eventLoginChallengeDisplayModelList;
    Engine::TimeSpan nextLikeChallengeInterval{};
    std::set<std::string> receiving;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool disposed = false;
};

}  // namespace Tamsine::Challenge
