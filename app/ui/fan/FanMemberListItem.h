#pragma once

#include <memory>
#include <string>

#include "app/ui/fan/FanListRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class UserInfoItem;

// A member of the own fan club, or the owner of a club joined: icon, name cut to its width, the
// fan-of-me mark, the join date and the menu button. A tap elsewhere on the row selects the user.
class FanMemberListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = FanMemberListItemData;

    static constexpr float RowHeight = 140;
    static constexpr float NameMaxWidth = 420;
    static constexpr const char* TemplatePath = "UI/Fan/FanMemberListItem";
    static constexpr const char* MenuLabel = "…";

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<UserInfoItem> userInfo;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<ExButton> menuButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }

    // Registers the row's template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentItem;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI
