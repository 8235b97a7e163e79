#pragma once

#include <functional>

#include "proto/comment.pb.h"

namespace Tamsine::Comment {

// The one branch on the kind of a comment target.
class CommentDispatcher {
public:
    using Action = std::function<void()>;

    CommentDispatcher() = delete;

    // None runs nothing; a post, news or schedule target runs its action when given. Any other
    // value throws Engine::ArgumentOutOfRangeException for "targetType".
    static void DispatchCommentTargetType(pb::CommentTargetId::TargetCase targetType, const Action& postAction,
                                          const Action& newsAction, const Action& scheduleAction);
};

}  // namespace Tamsine::Comment
