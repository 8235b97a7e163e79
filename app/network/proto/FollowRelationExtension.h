#pragma once

#include <map>
#include <string>

#include "proto/social_enum.pb.h"

namespace Tamsine {

// Labels of another user's relation to the signed-in user.
class FollowRelationExtension {
public:
    FollowRelationExtension() = delete;

    static const std::map<pb::FollowRelation::Enum, std::string>& FollowRelationToLabel();
    // The empty text for NO_RELATION and for numbers the table does not hold.
    static const std::string& ToLabel(pb::FollowRelation::Enum relation);
};

}  // namespace Tamsine
