#pragma once

#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The separator above the first message of a local calendar day.
class NativeChatDateItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, Engine::DateTime date) : AsyncListItemData(id), date(date) {}

        // A send time of that day, UTC.
        const Engine::DateTime date;
    };
};

}  // namespace Tamsine::UI::Chat
