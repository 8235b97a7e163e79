#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/user/IClearable.h"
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

namespace Tamsine::ClientUser {

// The items an avatar wears, as the server lists them.
class AvatarFashionInfo {
public:
    Engine::Rx::ReactiveCollection<pb::EquippedItem> EquippedItems;
};

// One of a user's avatars.
class AvatarData {
public:
    explicit AvatarData(std::int64_t avatarId) : AvatarId(avatarId) {}
    // The avatar as the server describes it: its id, thumbnail address and worn items.
    explicit AvatarData(const pb::UserAvatarInfo& info);

    // An empty address is ignored.
    void SetThumbUrl(const std::string& url) {
        if (!url.empty()) ThumbUrl.SetValue(url);
    }

    std::int64_t AvatarId;
    Engine::Rx::ReactiveProperty<std::string> ThumbUrl{std::string()};
    AvatarFashionInfo FashionInfo;
};

// A user as the client shows them; the own one holds the own avatars, the current one first.
class ClientUserModel {
public:
    Engine::Rx::ReactiveCollection<std::shared_ptr<AvatarData>> Avatars;
};

}  // namespace Tamsine::ClientUser

namespace Tamsine::User {

// The own profile.
class UserProfileModel final : public IClearable {
public:
    ClientUser::ClientUserModel MyselfClientUserModel;
    // Replaces the own avatars by the profile's, in its order.
    void UpdateProfile(const pb::UserProfile& profile);
    void Clear() override { MyselfClientUserModel.Avatars.Clear(); }
};

// The owned items.
class UserInventoryModel final : public IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    explicit UserInventoryModel(ClientGetter getClient) : getClient_(std::move(getClient)) {}

    // Replaces the inventory with every owned item (UserItemService.OwnedItems); a failed call is
    // raised as its GrpcClientException, and without a session InvalidOperationException.
    Engine::Task<void> LoadAsync(Engine::CancellationToken cancellationToken = {});
    const std::vector<pb::OwnedItem>& Items() const { return items_; }
    void Clear() override { items_.clear(); }

private:
    ClientGetter getClient_;
    std::vector<pb::OwnedItem> items_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The wish list.
class UserWishModel final : public IClearable {
public:
    void Clear() override {}
};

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
