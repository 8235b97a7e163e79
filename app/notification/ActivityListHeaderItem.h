#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's day header: "New", "今日", "昨日" or "{0}日前".
class ActivityListHeaderItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string title) : AsyncListItemData(id), title(std::move(title)) {}
        const std::string title;
    };
};

}  // namespace Tamsine::UI::Notification
