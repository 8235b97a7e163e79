#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class Button;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Notification {

// The activity list's notice of gifts waiting in the gift box; a tap opens the gift box.
class ActivityListGiftItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::int32_t giftCount) : AsyncListItemData(id), giftCount(giftCount) {}
        const std::int32_t giftCount;
    };

    static constexpr const char* GiftCountFormat = "受け取れるギフトが{0}件あります";

    // Set by the template.
    Engine::ObjectRef<Engine::Button> openGiftBoxButton;
    Engine::ObjectRef<ExTmpText> giftCountText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // The notice's text for that many gifts.
    static std::string GiftCountText(std::int32_t giftCount);

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::Notification
