#pragma once

// The row records of the talk list and of the message requests.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::UI {

namespace TalkList {

// A conversation, or a request, with the partner's card and the newest message.
class TalkListItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit TalkListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    std::string mid;
    std::string roomId;
    std::string thumbUrl;
    std::string userName;
    pb::LoginStatus::Enum loginStatus = pb::LoginStatus::OTHER;
    bool fanOfSelf = false;
    // Empty when the room has no message.
    std::string latestMessage;
    // MinValue when the room has no message.
    Engine::DateTime latestMessageDate = Engine::DateTime::MinValue;
    std::int32_t unReadCount = 0;
};

}  // namespace TalkList

// The entry at the top of the talk list that opens the message requests.
class MessageRequestItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    MessageRequestItemData(std::uint64_t id, std::int32_t unreadRequestCount)
        : AsyncListItemData(id), unreadRequestCount(unreadRequestCount) {}

    std::int32_t unreadRequestCount = 0;
};

}  // namespace Tamsine::UI
