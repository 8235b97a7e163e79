#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Notification {

// The activity list's day header: "New", "今日", "昨日" or "{0}日前".
class ActivityListHeaderItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string title) : AsyncListItemData(id), title(std::move(title)) {}
        const std::string title;
    };

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::Notification
