#pragma once

// The row records of the talk list and of the message-request list. Header-only, so that the
// models can make rows without linking the cells.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::UI::TalkList {

// One conversation or one message request. The fields stay writable: a live message updates the
// row in place before it moves.
struct TalkListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit TalkListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    std::string mid;
    std::string roomId;
    std::string thumbUrl;
    std::string userName;
    pb::LoginStatus::Enum loginStatus = pb::LoginStatus::OLINE;
    bool fanOfSelf = false;
    // Empty when the talk has no message.
    std::string latestMessage;
    // UTC; DateTime::MinValue when the talk has no message.
    Engine::DateTime latestMessageDate = Engine::DateTime::MinValue;
    // As the server counts it; the cell shows no badge at 0 or below.
    std::int32_t unReadCount = 0;
};

}  // namespace Tamsine::UI::TalkList

namespace Tamsine::UI {

// The entry at the top of the talk list that opens the message requests.
struct MessageRequestItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    MessageRequestItemData(std::uint64_t id, std::int32_t unreadRequestCount)
        : AsyncListItemData(id), unreadRequestCount(unreadRequestCount) {}

    // As the server counts it; the cell shows no badge at 0 or below.
    std::int32_t unreadRequestCount = 0;
};

}  // namespace Tamsine::UI
