#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of the user's post in the trend ranking.
class ActivityListTrendPostItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string thumbUrl) : AsyncListItemData(id), thumbUrl(std::move(thumbUrl)) {}
        const std::string thumbUrl;
    };
};

}  // namespace Tamsine::UI::Notification
