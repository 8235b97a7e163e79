#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's line between the fixed notices and the activities.
class ActivityListLineItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::Notification
