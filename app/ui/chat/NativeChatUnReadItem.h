#pragma once

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The line above the partner's first unread message.
class NativeChatUnReadItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        using AsyncListItemData::AsyncListItemData;
    };
};

}  // namespace Tamsine::UI::Chat
