#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "proto/post.pb.h"

namespace Tamsine::UI {
class LabelTabSelector;
}

namespace Tamsine::UI::Profile {

class ProfilePostFilterItem;

// The post tabs: the user's own posts with the filter toggles, or the mixes others made of them.
// The cell keeps its tab and filter across bindings.
class ProfilePostTabListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfilePostTabListItemData;
    using FilterType = pb::GetPostListRequest_FilterType;
    enum class MainTabType : std::int32_t { MyPost = 0, Mixed = 1 };

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfilePostTabListItem";
    static constexpr float TabRowHeight = 90;
    static constexpr float FilterRowHeight = 90;

    // Set by the template.
    std::vector<std::pair<MainTabType, std::string>> tabTypePairs;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<ProfilePostFilterItem> filterItem;

    ProfilePostTabListItem();
    ~ProfilePostTabListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    Engine::Rx::ReadOnlyReactiveProperty<MainTabType> MainTabTypeRp() const { return mainTabTypeRp; }
    Engine::Rx::ReadOnlyReactiveProperty<FilterType> TabTypeRp() const { return tabTypeRp; }
    // What a tap on a main tab does.
    void SelectMainTab(MainTabType type) { mainTabTypeRp.SetValue(type); }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void OnMainTab(MainTabType type);
    float Height() const;

    Engine::Rx::ReactiveProperty<MainTabType> mainTabTypeRp{MainTabType::MyPost};
    Engine::Rx::ReactiveProperty<FilterType> tabTypeRp{pb::GetPostListRequest_FilterType_ALL};
    Engine::CompositeDisposable disposables;
    bool created = false;
};

}  // namespace Tamsine::UI::Profile
