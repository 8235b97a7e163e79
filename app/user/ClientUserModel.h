#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/user/ProfileBasicModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::ClientUser {

class IReadOnlyFollowModel {
public:
    virtual ~IReadOnlyFollowModel() = default;
    // The signed-in user follows this user; absent without a toggle.
    virtual std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> IsFollowing() const = 0;
    // This user follows the signed-in user.
    virtual std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> IsFollowed() const = 0;
};

// The follow toggles towards one user, shared with the follow model's registry.
class FollowModel final : public IReadOnlyFollowModel {
public:
    FollowModel(std::shared_ptr<IToggleModel> following, std::shared_ptr<IToggleModel> followed)
        : following_(std::move(following)), followed_(std::move(followed)) {}

    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> IsFollowing() const override { return StateOf(following_); }
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> IsFollowed() const override { return StateOf(followed_); }
    const std::shared_ptr<IToggleModel>& FollowingToggle() const { return following_; }
    const std::shared_ptr<IToggleModel>& FollowedToggle() const { return followed_; }

private:
    static std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> StateOf(const std::shared_ptr<IToggleModel>& toggle) {
        if (!toggle) return std::nullopt;
        return toggle->IsOn();
    }

    std::shared_ptr<IToggleModel> following_;
    std::shared_ptr<IToggleModel> followed_;
};

class IReadOnlyClientUserModel {
public:
    virtual ~IReadOnlyClientUserModel() = default;
    virtual const IReadOnlyProfileBasicModel& Basic() const = 0;
    virtual const IReadOnlyFollowModel& Follow() const = 0;
};

// One user as the client shows them: the basic profile and the follow state towards them.
// For the signed-in user the toggles are dropped. Main thread.
class ClientUserModel final : public IReadOnlyClientUserModel {
public:
    ClientUserModel(const pb::UserProfile& prof, const std::vector<pb::EquippedItem>& roomItems,
                    UserFanModel* userFanModel, std::shared_ptr<IToggleModel> isFollowing,
                    std::shared_ptr<IToggleModel> isFollowed, bool isSelf);
    // ArgumentNullException without a fan model.
    ClientUserModel(const pb::UserProfileSummary& prof, UserFanModel* userFanModel,
                    std::shared_ptr<IToggleModel> isFollowing, std::shared_ptr<IToggleModel> isFollowed, bool isSelf);

    const IReadOnlyProfileBasicModel& Basic() const override { return *basic_; }
    const IReadOnlyFollowModel& Follow() const override { return follow_; }
    // The owner's writable forms.
    ProfileBasicModel& BasicModel() const { return *basic_; }
    void Dispose() { basic_->Dispose(); }

private:
    std::unique_ptr<ProfileBasicModel> basic_;
    FollowModel follow_;
};

}  // namespace Tamsine::ClientUser
