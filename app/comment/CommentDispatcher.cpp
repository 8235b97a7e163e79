/*
 * Runs the callback that matches the kind of a comment's target, synchronously and at most one per
 * call.
 */
#include "app/comment/CommentDispatcher.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Tamsine::Comment {

void CommentDispatcher::DispatchCommentTargetType(pb::CommentTargetId::TargetCase targetType, const Action& postAction,
                                                  const Action& newsAction, const Action& scheduleAction) {
    switch (targetType) {
        // An unset target is a normal input: it returns quietly instead of reaching the throw.
        case pb::CommentTargetId::TARGET_NOT_SET: return;
        case pb::CommentTargetId::kPostId:
            if (postAction) postAction();
            return;
        case pb::CommentTargetId::kNewsId:
            if (newsAction) newsAction();
            return;
        case pb::CommentTargetId::kScheduleId:
            if (scheduleAction) scheduleAction();
            return;
    }
    // The switch has no default, so a value outside its four cases falls through to here.
    throw Engine::ArgumentOutOfRangeException(
        "targetType", "Specified argument was out of the range of valid values. Actual value was " +
                          std::to_string(static_cast<int>(targetType)) + ".");
}

}  // namespace Tamsine::Comment
