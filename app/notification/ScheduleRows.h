#pragma once

#include <cstdint>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The rows of the schedule tab: a schedule's picture, the comment button under it, and the closing
// text at the end.
class ScheduleItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string scheduleId, std::string url)
            : AsyncListItemData(id), scheduleId(std::move(scheduleId)), url(std::move(url)) {}
        const std::string scheduleId;
        // The picture's address.
        const std::string url;
    };
};

class ScheduleCommentItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string scheduleId, std::int64_t commentCount)
            : AsyncListItemData(id), scheduleId(std::move(scheduleId)), commentNum(commentCount) {}
        const std::string scheduleId;
        // Whoever opens the comments keeps it current.
        Engine::Rx::ReactiveProperty<std::int64_t> commentNum;
    };
};

class ScheduleTextItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };
};

}  // namespace Tamsine::UI::Notification
