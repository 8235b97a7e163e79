#pragma once

#include "app/ui/chat/NativeChatItemData.h"

namespace Tamsine::UI::Chat {

// A GIF sticker that may no longer be shown: banned, or from an address we do not load from.
class NativeChatDeletedStampItem {
public:
    class Data final : public NativeChatItemData {
    public:
        using NativeChatItemData::NativeChatItemData;
    };
};

}  // namespace Tamsine::UI::Chat
