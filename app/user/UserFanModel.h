#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/user/IClearable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/OrderedMap.h"
#include "proto/fanclub.pb.h"
#include "proto/fanclub_enum.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {

// The signed-in user's fan-club status with each user, as screens read it.
class IReadOnlyFanModel {
public:
    virtual ~IReadOnlyFanModel() = default;
    // Both register the mid with NONE when it is new.
    virtual pb::FanclubJoinStatus::Enum GetFanStatus(const std::string& mid) = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> GetFanStatusRp(const std::string& mid) = 0;
};

// One shared fan-club status per mid; joining and leaving ask the server. JOINED arrives only
// from wire records. Main thread.
class UserFanModel final : public IReadOnlyFanModel, public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using Status = pb::FanclubJoinStatus::Enum;

    explicit UserFanModel(ClientGetter getClient);

    Status GetFanStatus(const std::string& mid) override;
    Engine::Rx::ReadOnlyReactiveProperty<Status> GetFanStatusRp(const std::string& mid) override;
    void Clear() override;

    Engine::Rx::ReadOnlyReactiveProperty<Status> AddFanStatus(const std::string& mid, Status fanStatus);
    // The server's answer; NONE without a client, on a failed call or cancellation. SUCCESS makes
    // the status PENDING.
    Engine::Task<pb::RequestJoinFanclubResponse::Result> JoinRequest(const std::string& mid, bool withFollow,
                                                                     Engine::CancellationToken token);
    // SUCCESS makes the status NONE.
    Engine::Task<pb::LeaveFanclubResponse::Result> Leave(const std::string& mid, Engine::CancellationToken token);

private:
    using Registry = Brivel::OrderedMap<Engine::Rx::ReactiveProperty<Status>>;
    Engine::Rx::ReactiveProperty<Status>& Entry(const std::string& mid);

    ClientGetter getClient_;
    // Shared with requests in flight, which set the entry they started with even after Clear.
    std::shared_ptr<Registry> statuses_ = std::make_shared<Registry>();
};

}  // namespace Tamsine
