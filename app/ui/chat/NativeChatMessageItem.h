#pragma once

#include "app/ui/chat/NativeChatItemData.h"

namespace Tamsine::UI::Chat {

// A text message.
class NativeChatMessageItem {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string message)
            : NativeChatItemData(std::move(fields)),
              message(std::move(message)) {}

        const std::string message;
    };
};

}  // namespace Tamsine::UI::Chat
