#pragma once

#include <cstdint>

#include "engine/rx/ReactiveProperty.h"
#include "proto/news.pb.h"

namespace Tamsine::Notification {

// One news item and its comment count, which the comment screen keeps current.
class NewsInfoModel {
public:
    explicit NewsInfoModel(pb::NewsInfo info, std::int64_t commentCount = 0)
        : info(std::move(info)), commentCount(commentCount) {}

    const pb::NewsInfo& Info() const { return info; }
    Engine::Rx::ReactiveProperty<std::int64_t>& CommentCount() { return commentCount; }

private:
    pb::NewsInfo info;
    Engine::Rx::ReactiveProperty<std::int64_t> commentCount;
};

}  // namespace Tamsine::Notification
