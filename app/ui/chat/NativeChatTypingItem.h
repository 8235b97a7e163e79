#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

class NativeChatUserIcon;

// The partner is typing. Its countdown lives in the record and advances only while the row has a
// cell: a pooled cell is inactive and gets no frames.
class NativeChatTypingItem : public Brivel::AsyncScrollListView::AsyncListCellView {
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

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatTypingItem";
    static constexpr const char* TypingText = "入力中...";

    // Set by the template.
    Engine::ObjectRef<NativeChatUserIcon> userIcon;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return current; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Data> current;
    // The countdown of the bound record runs until it expires once.
    bool counting = false;
};

}  // namespace Tamsine::UI::Chat
