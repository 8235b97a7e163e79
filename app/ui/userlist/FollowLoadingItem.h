#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

// The loading row at the end of a list while its next page loads; binding changes nothing.
class FollowLoadingItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    struct Data : Brivel::AsyncScrollListView::AsyncListItemData {
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };

    static constexpr float RowHeight = 80;
    static constexpr const char* TemplatePath = "UI/UserList/FollowLoadingItem";
    static constexpr const char* LoadingText = "読み込み中...";

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The same row for the framework's own loading record, which the paged talk requests use.
    static constexpr const char* ListLoadingTemplatePath = "UI/UserList/AsyncListLoadingItem";

    // Registers both templates unless registered.
    static void RegisterTemplate();
};

}  // namespace Tamsine::UI
