#pragma once

#include "app/ui/chat/NativeChatItemData.h"

namespace Tamsine::UI::Chat {

// A text message.
class NativeChatMessageItem {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(std::uint64_t id, std::string messageId, bool own, Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp,
             bool isRead, Engine::DateTime date, bool isFromStream,
             Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp,
             std::string message)
            : NativeChatItemData(id, std::move(messageId), own, std::move(thumbUrlRp), isRead, date, isFromStream,
                                 std::move(permissionTypeRp)),
              message(std::move(message)) {}

        const std::string message;
    };
};

}  // namespace Tamsine::UI::Chat
