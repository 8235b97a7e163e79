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
    // What every message row holds, as the room model hands it over.
    struct Fields {
        std::uint64_t id = 0;
        std::string messageId;
        bool own = false;
        Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp;
        bool isRead = false;
        Engine::DateTime date;
        bool isFromStream = false;
        Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp;
    };

    explicit NativeChatItemData(Fields fields)
        : AsyncListItemData(fields.id),
          messageId(std::move(fields.messageId)),
          own(fields.own),
          thumbUrlRp(std::move(fields.thumbUrlRp)),
          date(fields.date),
          isFromStream(fields.isFromStream),
          permissionTypeRp(std::move(fields.permissionTypeRp)),
          isRead(fields.isRead) {}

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
