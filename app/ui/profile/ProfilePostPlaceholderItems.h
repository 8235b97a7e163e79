#pragma once

// The rows of the post area that show no post: the filter has none, a next page loads, the first
// page loads. Binding them changes nothing.

#include <memory>

#include "app/ui/profile/ProfileRows.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI::Profile {

// A row of fixed height for one record kind, with one text.
template <class Record>
class ProfilePlainListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = Record;

    Brivel::AsyncScrollListView::RowKind DataType() const override {
        return Brivel::AsyncScrollListView::RowKind::Of<Data>();
    }
    void OnCreate() override { gameObject()->SetActive(true); }
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>) override;

    float rowHeight = 0;

private:
    bool laidOut = false;
};

class ProfilePostNoneListItem final : public ProfilePlainListItem<ProfilePostNoneListItemData> {
public:
    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfilePostNoneListItem";
    static constexpr const char* NoPostsText = "まだ投稿がありません";
    static void RegisterTemplate();
};

class ProfileLoadingListItem final : public ProfilePlainListItem<ProfileLoadingListItemData> {
public:
    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileLoadingListItem";
    static constexpr const char* LoadingText = "読み込み中...";
    static void RegisterTemplate();
};

class ProfilePostInitLoadingListItem final : public ProfilePlainListItem<ProfilePostInitLoadingListItemData> {
public:
    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfilePostInitLoadingListItem";
    static void RegisterTemplate();
};

}  // namespace Tamsine::UI::Profile
