/*
 * Decides whether the follow and fan club relation between a viewer and a post's owner meets the
 * post's publish option. It reads the owner model's current values once, so an answer does not
 * follow later changes.
 */
#include "app/post/PublishOptionExtension.h"

#include "app/user/ClientUserModel.h"

namespace Tamsine::Post {
namespace {

// A state that is absent counts as false.
bool IsOn(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& state) { return state && state->Value(); }

}  // namespace

bool PublishOptionExtension::CanRelation(pb::MixMashUpPublishOption::Enum option,
                                         const ClientUser::IReadOnlyClientUserModel* ownerInfo) {
    if (option == pb::MixMashUpPublishOption::ALL) return true;
    if (!ownerInfo) return false;
    const bool follows = IsOn(ownerInfo->Follow().IsFollowing());
    const bool followed = IsOn(ownerInfo->Follow().IsFollowed());
    const auto fanStatus = ownerInfo->Basic().FanOfTargetStatus();
    const bool fan = fanStatus && fanStatus->Value() == pb::FanclubJoinStatus::JOINED;
    switch (option) {
        case pb::MixMashUpPublishOption::FOLLOWER: return follows;
        case pb::MixMashUpPublishOption::FRIEND: return follows && followed;
        // Joining the fan club is enough here without any follow; a one-way follow alone is not.
        case pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB: return (follows && followed) || fan;
        case pb::MixMashUpPublishOption::FANCLUB: return fan;
        default: return false;
    }
}

}  // namespace Tamsine::Post
