#pragma once

#include <functional>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The partner is typing. Its countdown advances only while the row is laid out.
class NativeChatTypingItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::function<void()> expiredAction, Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrl)
            : AsyncListItemData(id), expiredAction(std::move(expiredAction)), thumbUrl(std::move(thumbUrl)) {}

        // Restarts the countdown.
        void Reset() { remainSec = expiredSec; }

        const float expiredSec = 5.0f;
        const std::function<void()> expiredAction;
        const Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrl;
        float remainSec = expiredSec;
    };
};

}  // namespace Tamsine::UI::Chat
