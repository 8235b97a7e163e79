/*
 * Keeps the relation labels in one function-local static map, which the lookup shares with callers
 * that want the whole table.
 */
#include "app/network/proto/FollowRelationExtension.h"

namespace Tamsine {

const std::map<pb::FollowRelation::Enum, std::string>& FollowRelationExtension::FollowRelationToLabel() {
    static const std::map<pb::FollowRelation::Enum, std::string> labels{
        {pb::FollowRelation::NO_RELATION, ""},
        {pb::FollowRelation::FOLLOWING, "フォロー中"},
        {pb::FollowRelation::FOLLOWER, "フォロワー"},
        {pb::FollowRelation::FRIEND, "相互フォロー"},
    };
    return labels;
}

const std::string& FollowRelationExtension::ToLabel(pb::FollowRelation::Enum relation) {
    // Returned by reference, so the fallback has to be a static rather than a temporary.
    static const std::string none;
    const auto& labels = FollowRelationToLabel();
    const auto found = labels.find(relation);
    return found == labels.end() ? none : found->second;
}

}  // namespace Tamsine
