#pragma once

#include "app/ui/chat/NativeChatItemData.h"

namespace Tamsine::UI::Chat {

// A GIF sticker that may be shown.
class NativeChatGifItem {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(std::uint64_t id, std::string messageId, bool own, Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp,
             bool isRead, Engine::DateTime date, bool isFromStream,
             Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp, std::string url)
            : NativeChatItemData(id, std::move(messageId), own, std::move(thumbUrlRp), isRead, date, isFromStream,
                                 std::move(permissionTypeRp)),
              url(std::move(url)) {}

        const std::string url;
    };
};

}  // namespace Tamsine::UI::Chat
