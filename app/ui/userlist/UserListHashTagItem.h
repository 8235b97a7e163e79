#pragma once

#include <memory>

#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// One hashtag row: the tag name, its post count and, when the row allows it, a delete button.
// A tap on the row emits the record's OnSelectSubject, one on the delete button its OnDeleteSubject.
class UserListHashTagItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = UserListHashTagItemData;
    static constexpr float RowHeight = 96;
    // The width the tag name may take before the count.
    static constexpr float NameMaxWidth = 418;
    static constexpr const char* TemplatePath = "UI/UserList/UserListHashTagItem";

    // Whether campaign rows may show their delete button; only a list that handles hiding a
    // campaign sets it.
    bool CanDeleteCampaign = false;

    // Set by the template.
    Engine::ObjectRef<ExTmpText> nameText;
    Engine::ObjectRef<ExTmpText> countText;
    Engine::ObjectRef<ExButton> selectButton;
    Engine::ObjectRef<ExButton> deleteButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& Current() const { return current; }
    bool IsDeleteShown() const;
    // What a finger on the row or on its delete button does.
    void TapRow();
    void TapDelete();

private:
    void ShowDelete();

    std::shared_ptr<Data> current;
    bool listening = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI
