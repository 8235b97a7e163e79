#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/user/IClearable.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/OrderedMap.h"
#include "framework/net/RpcResult.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {

class IReadOnlyWishModel {
public:
    virtual ~IReadOnlyWishModel() = default;
    virtual bool TryGetWishInfo(const std::string& itemId,
                                std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& wishInfo) const = 0;
    // At least one registered item is wished.
    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> ExistWish() const = 0;
    // The item of each wish or unwish that failed.
    virtual Engine::Rx::Observable<std::string> OnWishFailedObs() const = 0;
};

// The wish list: one shared toggle per item id that changes once the server agreed. Main thread.
class UserWishModel final : public IReadOnlyWishModel, public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using MessageCallback = std::function<void(const std::string&)>;

    explicit UserWishModel(ClientGetter getClient = {}, MessageCallback showMessage = {},
                           MessageCallback showDialog = {});
    ~UserWishModel() override;
    UserWishModel(const UserWishModel&) = delete;
    UserWishModel& operator=(const UserWishModel&) = delete;

    bool TryGetWishInfo(const std::string& itemId,
                        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& wishInfo) const override;
    Engine::Rx::ReadOnlyReactiveProperty<bool> ExistWish() const override;
    Engine::Rx::Observable<std::string> OnWishFailedObs() const override;
    // Empties the registry; the any-wish flag becomes false.
    void Clear() override;

    // An existing toggle takes isWish without a request.
    std::shared_ptr<IToggleModel> AddWishInfo(const std::string& itemId, bool isWish);
    Engine::Rx::ReadOnlyReactiveProperty<bool> AddWishInfoReturnReactiveProperty(const std::string& itemId, bool isWish);
    std::shared_ptr<IToggleModel> GetWishInfoModel(const std::string& itemId) const;
    // Wish or Unwish without a loading indicator, retries or published errors; without a client a
    // not-reachable error and no request.
    Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> ChangeWishStatusAsync(const std::string& itemId, bool isWish,
                                                                                 Engine::CancellationToken token);

private:
    // Shared with the toggles, whose requests may end after Clear or the model.
    struct State {
        ClientGetter getClient;
        MessageCallback showMessage;
        MessageCallback showDialog;
        Brivel::OrderedMap<std::shared_ptr<IToggleModel>> wishes;
        Engine::Rx::Subject<std::string> failed;
        Engine::Rx::ReactiveProperty<bool> existWish{false};
        Engine::CompositeDisposable subscriptions;
    };
    static void RecomputeExistWish(State& state);
    static void OnWishFailed(const State& state, const std::shared_ptr<pb::WishResponse>& response);
    static Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> SendWishAsync(ClientGetter getClient,
                                                                                std::string itemId, bool isWish,
                                                                                Engine::CancellationToken token);

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
