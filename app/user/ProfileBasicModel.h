#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/user/AvatarData.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/profile.pb.h"
#include "proto/profile_enum.pb.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine {
class UserFanModel;
}

namespace Tamsine::ClientUser {

// One profile link; both values start empty.
class ProfileLinkModel {
public:
    Engine::Rx::ReactiveProperty<std::string> Title{std::string()};
    Engine::Rx::ReactiveProperty<std::string> Url{std::string()};
};

// The profile picture's address and, once loaded, the picture.
using ProfileThumb = std::pair<std::string, std::shared_ptr<Engine::Texture2D>>;

class IReadOnlyProfileBasicModel {
public:
    virtual ~IReadOnlyProfileBasicModel() = default;
    virtual Engine::Rx::ReadOnlyReactiveProperty<ProfileThumb> ThumbUrl() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> Name() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> LoginStatus() const = 0;
    // The fan model's own status of this mid; absent for the own profile.
    virtual std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>> FanOfTargetStatus()
        const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> Id() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> IdEditableDate() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> Comment() const = 0;
    virtual const Engine::Rx::ReactiveCollection<std::shared_ptr<ProfileLinkModel>>& Links() const = 0;
    // The first link's address; empty without links.
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> FirstLink() const = 0;
    virtual const IReadOnlyClientUserAvatarModel& Avatar() const = 0;
    virtual const std::string& Mid() const = 0;
    virtual bool IsSelf() const = 0;
    virtual bool FanOfSelf() const = 0;
};

// A user's basic profile. Owns the loaded profile picture, which it destroys through the engine.
// The own profile's editor writes the lower-case values after the server took them. Main thread.
class ProfileBasicModel final : public IReadOnlyProfileBasicModel {
public:
    // From the full record; the fan model may be null (the own profile).
    ProfileBasicModel(const pb::UserProfile& profile, const std::vector<pb::EquippedItem>& roomItems,
                      UserFanModel* fanModel, bool isSelf);
    // From a card: no comment, links or avatars. ArgumentNullException without a fan model.
    ProfileBasicModel(const pb::UserProfileSummary& profile, UserFanModel* fanModel, bool isSelf);
    ~ProfileBasicModel() override;
    ProfileBasicModel(const ProfileBasicModel&) = delete;
    ProfileBasicModel& operator=(const ProfileBasicModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<ProfileThumb> ThumbUrl() const override { return thumbUrl; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> Name() const override { return name; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> LoginStatus() const override { return loginStatus; }
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>> FanOfTargetStatus()
        const override {
        return fanOfTargetStatus_;
    }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> Id() const override { return id; }
    Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> IdEditableDate() const override { return idEditableDate; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> Comment() const override { return comment; }
    const Engine::Rx::ReactiveCollection<std::shared_ptr<ProfileLinkModel>>& Links() const override { return links; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> FirstLink() const override { return firstLink; }
    const IReadOnlyClientUserAvatarModel& Avatar() const override { return avatar; }
    const std::string& Mid() const override { return mid_; }
    bool IsSelf() const override { return isSelf_; }
    bool FanOfSelf() const override { return fanOfSelf_; }

    // Shows the new pair, then destroys the picture held before (unless it is the new one).
    void SetThumb(const std::string& url, std::shared_ptr<Engine::Texture2D> texture);
    // The links as the wire has them, `order` their position.
    std::vector<pb::ProfileLink> CreateProtoLinkModel() const;
    // Ends the subscriptions, destroys the held picture and completes the thumbnail's observers.
    // Idempotent.
    void Dispose();

    Engine::Rx::ReactiveProperty<ProfileThumb> thumbUrl{ProfileThumb()};
    Engine::Rx::ReactiveProperty<std::string> name{std::string()};
    Engine::Rx::ReactiveProperty<pb::LoginStatus::Enum> loginStatus{pb::LoginStatus::OLINE};
    Engine::Rx::ReactiveProperty<std::string> id{std::string()};
    Engine::Rx::ReactiveProperty<Engine::DateTime> idEditableDate{Engine::DateTime::MinValue};
    Engine::Rx::ReactiveProperty<std::string> comment{std::string()};
    Engine::Rx::ReactiveCollection<std::shared_ptr<ProfileLinkModel>> links;
    Engine::Rx::ReactiveProperty<std::string> firstLink{std::string()};
    ClientUserAvatarModel avatar;

private:
    // Keeps the first link following the link now at position 0.
    void StartFirstLinkRule();
    void FollowFirstLink();

    std::string mid_;
    bool isSelf_ = false;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>> fanOfTargetStatus_;
    bool fanOfSelf_ = false;
    Engine::Disposable firstLinkSubscription_;
    Engine::CompositeDisposable subscriptions_;
    bool disposed_ = false;
};

}  // namespace Tamsine::ClientUser
