#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/user/AvatarData.h"
#include "app/user/IClearable.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "app/user/UserWishModel.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/avatar.pb.h"
#include "proto/profile.pb.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::User {

// Favourite posts: what the screens report after each change, and a refusal at the limit.
class UserFavoritePostModel final : public IClearable {
public:
    // (post id, favourited) after each successful change.
    Engine::Rx::Observable<std::pair<std::int64_t, bool>> FavoriteObservable() const { return favoriteSubject_; }
    Engine::Rx::Observable<Engine::Rx::Unit> FavoriteReachLimitObservable() const { return reachLimitSubject_; }

    void NotifyFavorite(std::int64_t postId, bool favorite) { favoriteSubject_.OnNext({postId, favorite}); }
    void NotifyReachLimit() { reachLimitSubject_.OnNext(Engine::Rx::Unit{}); }
    void Clear() override {}

private:
    Engine::Rx::Subject<std::pair<std::int64_t, bool>> favoriteSubject_;
    Engine::Rx::Subject<Engine::Rx::Unit> reachLimitSubject_;
};

}  // namespace Tamsine::User
