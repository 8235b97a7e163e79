#pragma once

#include <memory>
#include <string>

#include "app/ui/userlist/LikeListRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class UserInfoItem;

namespace LikeList {

// One user who liked the post, with the follow button; the own row has none.
class LikeListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = LikeListItemData;
    static constexpr const char* TemplatePath = "UI/LikeList/LikeListItem";
    static constexpr float RowHeight = 140;
    static constexpr const char* FriendText = "相互フォロー";
    static constexpr const char* FollowingText = "フォロー中";
    static constexpr const char* FollowBackText = "フォローバック";
    static constexpr const char* FollowText = "フォローする";

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<UserInfoItem> userInfo;
    Engine::ObjectRef<Engine::GameObject> followGroup;
    Engine::ObjectRef<ExButton> followStatusBtn;
    Engine::ObjectRef<ExTmpText> followStatusLabel;
    Engine::ObjectRef<ExButton> followBtn;
    Engine::ObjectRef<ExTmpText> followBtnLabel;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }
    // The label of the follow button shown, empty when the follow group is hidden.
    std::string ShownFollowLabel() const;
    // The label for that follow state.
    static const char* FollowLabel(bool following, bool followed);

protected:
    void OnDestroy() override;

private:
    void ShowFollowState(bool following, bool followed);

    std::shared_ptr<Data> currentItem;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable buttons;
    bool created = false;
};

}  // namespace LikeList

// The loading indicator at the end of the like list while the next page loads.
class LikeLoadingItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = LikeLoadingItemData;
    static constexpr const char* TemplatePath = "UI/LikeList/LikeLoadingItem";
    static constexpr float RowHeight = 80;
    static constexpr const char* LoadingText = "読み込み中...";

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
};

// Registers the templates of both cells (once per process).
void RegisterLikeListCellTemplates();

}  // namespace Tamsine::UI
