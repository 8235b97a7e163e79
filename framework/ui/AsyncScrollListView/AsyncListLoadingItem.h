#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Brivel::AsyncScrollListView {

// The row shown while more rows are being loaded; what it shows comes from its template.
class AsyncListLoadingItem : public AsyncListCellView {
public:
    class Data : public AsyncListItemData {
    public:
        // The models pass their running row number.
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };

    RowKind DataType() const override { return RowKind::Of<Data>(); }
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override;
};

}  // namespace Brivel::AsyncScrollListView
