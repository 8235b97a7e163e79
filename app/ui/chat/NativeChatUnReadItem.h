/*
 * Declares the cell of a fixed divider row and its record, which adds no fields of its own.
 */
#pragma once

#include <memory>

#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The line above the partner's first unread message.
class NativeChatUnReadItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    // A separate type even without members, because DataType derives the row kind from it; with
    // the base type alone the row would have no kind of its own.
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        using AsyncListItemData::AsyncListItemData;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatUnReadItem";
    static constexpr const char* LineText = "ここから未読メッセージ";

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
};

}  // namespace Tamsine::UI::Chat
