#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/user/IClearable.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/OrderedMap.h"
#include "framework/net/RpcResult.h"
#include "proto/social.pb.h"
#include "proto/social_enum.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {

// The signed-in user's follow relations as screens read them.
class IReadOnlyFollowModel {
public:
    virtual ~IReadOnlyFollowModel() = default;
    // True and the toggle's state when the mid has a following toggle.
    virtual bool TryGetFollowingInfo(const std::string& mid,
                                     std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followingInfo) const = 0;
    virtual bool TryGetFollowedInfo(const std::string& mid,
                                    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followedInfo) const = 0;
};

// Whom the signed-in user follows and who follows them: one shared pair of toggles per mid.
// Switching "following" asks the server and shows the new state only once it agreed; "followed"
// is display only. Main thread.
class UserFollowModel final : public IReadOnlyFollowModel, public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using MessageCallback = std::function<void(const std::string&)>;

    UserFollowModel(ClientGetter getClient, MessageCallback showMessage);

    bool TryGetFollowingInfo(const std::string& mid,
                             std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followingInfo) const override;
    bool TryGetFollowedInfo(const std::string& mid,
                            std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followedInfo) const override;
    void Clear() override;

    // Registers the server's relation: an existing toggle takes it without a request.
    std::shared_ptr<IToggleModel> AddFollowingInfo(const std::string& mid, pb::FollowRelation::Enum status);
    std::shared_ptr<IToggleModel> AddFollowedInfo(const std::string& mid, pb::FollowRelation::Enum status);
    // Null when the mid has none.
    std::shared_ptr<IToggleModel> GetFollowingInfoModel(const std::string& mid) const;
    std::shared_ptr<IToggleModel> GetFollowedInfoModel(const std::string& mid) const;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> GetFollowingReactiveProperty(const std::string& mid) const;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> GetFollowedReactiveProperty(const std::string& mid) const;

    // Follow or Unfollow without a loading indicator, retries or published errors; without a
    // client a not-reachable error and no request.
    Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> ChangeFollowStatusAsync(const std::string& mid,
                                                                                     bool isFollow,
                                                                                     Engine::CancellationToken token);

    // The text shown after a refused follow or unfollow; empty for none.
    static std::string FollowFailedText(const std::shared_ptr<pb::FollowResponse>& response);

private:
    // Shared with the toggles, whose requests may end after Clear or the model.
    struct State {
        ClientGetter getClient;
        MessageCallback showMessage;
        Brivel::OrderedMap<std::shared_ptr<IToggleModel>> following;
        Brivel::OrderedMap<std::shared_ptr<IToggleModel>> followed;
    };
    static Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> SendFollowAsync(ClientGetter getClient,
                                                                                  std::string mid, bool isFollow,
                                                                                  Engine::CancellationToken token);
    static void OnFollowSuccess(const State& state, const IToggleModel& toggle, const std::string& mid);
    static void ShowMessage(const State& state, const std::string& text);

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
