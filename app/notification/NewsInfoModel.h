#pragma once

#include <cstdint>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/news.pb.h"

namespace Tamsine::Notification {

// One notice and its comment count, which the comment screens keep current. Every new count is
// written back into the notice, so the two never disagree.
class NewsInfoModel {
public:
    explicit NewsInfoModel(pb::NewsInfo notice) : info(std::move(notice)), commentCountRp(info.comment_count()) {
        writeBack = commentCountRp.Subscribe([this](const std::int64_t& count) { info.set_comment_count(count); });
    }
    NewsInfoModel(const NewsInfoModel&) = delete;
    NewsInfoModel& operator=(const NewsInfoModel&) = delete;
    ~NewsInfoModel() { writeBack.Dispose(); }

    const pb::NewsInfo& Info() const { return info; }
    pb::NewsInfo& Info() { return info; }
    Engine::Rx::ReactiveProperty<std::int64_t>& CommentCount() { return commentCountRp; }

private:
    pb::NewsInfo info;
    Engine::Rx::ReactiveProperty<std::int64_t> commentCountRp;
    Engine::Disposable writeBack;
};

}  // namespace Tamsine::Notification
