#pragma once

// The activity list's notice cells whose look is fixed by their template: they only take their row
// and are tapped as a whole.

#include <cstdint>
#include <memory>

#include "app/notification/ActivityNoticeRow.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Notification {

// Cell is the notice's own class, so that each notice has a row record of its own.
template <class Cell>
class ActivityFixedNoticeCell : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };

    Brivel::AsyncScrollListView::RowKind DataType() const override {
        return Brivel::AsyncScrollListView::RowKind::Of<Data>();
    }
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override {
        if (TakeActivityNotice(currentData, data)) ForceRebuild();
        co_return;
    }

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::Notification
