#pragma once

#include "app/ui/chat/NativeChatItemData.h"

namespace Tamsine::UI::Chat {

// A GIF sticker that may be shown.
class NativeChatGifItem {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string url)
            : NativeChatItemData(std::move(fields)),
              url(std::move(url)) {}

        const std::string url;
    };
};

}  // namespace Tamsine::UI::Chat
