#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/chat.pb.h"

namespace Tamsine::UI::Chat {

// The base of every message row of a chat room.
class NativeChatItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    NativeChatItemData(std::uint64_t id, std::string messageId, bool own,
                       Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp, bool isRead, Engine::DateTime date,
                       bool isFromStream,
                       Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp)
        : AsyncListItemData(id),
          messageId(std::move(messageId)),
          own(own),
          thumbUrlRp(std::move(thumbUrlRp)),
          date(date),
          isFromStream(isFromStream),
          permissionTypeRp(std::move(permissionTypeRp)),
          isRead(isRead) {}

    const std::string messageId;
    // The user sent it.
    const bool own;
    // The partner's thumbnail, shared by every row of the room.
    const Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp;
    // The send time, UTC.
    const Engine::DateTime date;
    // Made from a message that arrived on the chat stream; a catch-up that finds the message
    // clears it.
    bool isFromStream;
    // The room's permission, shared by every row of the room.
    const Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp;
    // Own message: the partner has read it; partner's: the user has seen it.
    bool isRead;
};

}  // namespace Tamsine::UI::Chat
