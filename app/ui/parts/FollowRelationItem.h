#pragma once

#include "engine/scene/MonoBehaviour.h"
#include "proto/social_enum.pb.h"

namespace Tamsine::UI {

class ExTmpText;

// A label of how another user relates to the signed-in user; without its label it changes nothing.
class FollowRelationItem : public Engine::MonoBehaviour {
public:
    ExTmpText* statusLabel = nullptr;

    // Shown with the relation's label, hidden for NO_RELATION.
    void Set(pb::FollowRelation::Enum relationType);
    // Shown when any flag is set; the fan-club mark comes first, then mutual, following, follower.
    void Set(bool isFollowing, bool isFollowed, bool isFanOfTarget);
};

}  // namespace Tamsine::UI
