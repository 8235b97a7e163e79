#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/ui/coord/CategoryListItem.h"
#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/coord/model/Model.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class RectTransform;
class Texture;
}  // namespace Engine

namespace Tamsine {
class AbstractSubLayer;
}

namespace Tamsine::Coord {
class ThemeInfo;
}

namespace Tamsine::UI {

class CoordListItemData;

// The worn-item row of the list's header.
class ICoordListUsingItemGroup {
public:
    virtual ~ICoordListUsingItemGroup() = default;
    // Marks the listed items as worn now.
    virtual void SetEquipItems(const std::vector<std::string>& itemIds) = 0;
};

// The item list screen of the outfit editor: category tabs, the item grid or the theme list, the
// worn-item side list, the filter bar and both side menus.
class ICoordList {
public:
    using GetElement = std::function<std::shared_ptr<CoordListItemData>(std::int32_t index)>;
    using RentalItems = std::vector<Coord::Model::RentalSelectedItem>;
    // The theme model's list of a tab, shared with its cache.
    using Themes = std::shared_ptr<const std::vector<Coord::ThemeInfo>>;
    using OnItemSelect = std::function<void(const std::string& itemId, bool isRental)>;
    using OnItemDelete = std::function<void(const std::string& itemId)>;

    virtual ~ICoordList() = default;

    // Binds the grid to the model's display list; the scene tab is hidden when isCollab.
    virtual void SetupList(GetElement getElement, bool isCollab) = 0;
    virtual void SetupFilter(bool isOn, const std::string& sortText, const std::string& rarityText,
                             const std::string& searchText) = 0;
    virtual void SetupCategory(const std::vector<std::pair<pb::ItemCategory, CategoryListItem::BadgeType>>& badges,
                               std::function<std::int32_t(pb::ItemCategory)> countByCategory) = 0;
    // Selects the tab and emits the category on CategoryObservable.
    virtual void ChangeCategory(pb::ItemType itemType, pb::ItemCategory category) = 0;
    // Moves only the tab's select frame.
    virtual void SelectCategory(pb::ItemCategory category) = 0;
    virtual void ShowAvatarChangeButton(bool show) = 0;
    virtual void SetAvatarChangeButtonIcon(std::shared_ptr<Engine::Texture> texture) = 0;
    virtual void HideMenuButton() = 0;
    virtual void SetActiveCloseButton(bool active) = 0;
    virtual void SetBgLight(bool isLight) = 0;
    // The height of the tab bar area.
    virtual float GetListSize() const = 0;
    virtual void ChangeShowRoomIcon(bool show) = 0;
    virtual void ChangeShowAvatarIcon(bool show) = 0;
    // A negative position keeps the scroll.
    virtual void UpdateList(std::int32_t count, float position) = 0;
    virtual float GetScrollPos() const = 0;
    virtual void ScrollTop() = 0;
    virtual void ShowThemeList(bool show) = 0;
    virtual void CreateThemeList(const Themes& themes, std::int32_t row) = 0;
    // A negative row keeps the scroll.
    virtual void ReloadThemeList(const Themes& themes, std::int32_t row) = 0;
    virtual void SetCategoryLabel(bool show) = 0;
    virtual void SetCategoryText(const std::string& text) = 0;
    virtual void SetFilterInteractable(pb::ItemCategory category) = 0;
    virtual void SetButtonEffect(pb::ItemCategory category, pb::ItemType itemType, bool isChanged) = 0;
    virtual void OnSideMenuEnable(bool enable, pb::ItemCategory category, bool isChanged) = 0;
    virtual void SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                             const std::string& forceInAnimateId, OnItemDelete onDelete) = 0;
    virtual std::pair<std::string, std::string> GetChangeItemIdPair(std::int32_t from, std::int32_t to) const = 0;
    virtual void ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) = 0;
    virtual void SetRentalItem(const RentalItems& rentalItems, pb::ItemCategory category, OnItemSelect onSelect) = 0;
    virtual void HideRentalItem() = 0;
    virtual void SetRentalItemFrame(const RentalItems& rentalItems) = 0;
    virtual void SetUsingItem(const std::vector<CoordListUsingItemGroup::ItemData>& usingItems,
                              pb::ItemCategory category, OnItemSelect onSelect) = 0;
    virtual void HideUsingItem() = 0;
    // Shown for about two seconds.
    virtual void SetItemName(const std::string& text) = 0;
    virtual void ShowAvatarName(const std::string& text) = 0;
    virtual void SetHistoryButton(bool canUndo, bool canRedo) = 0;
    virtual void AdjustBgHeight(float height) = 0;
    virtual void ResetBgHeight() = 0;
    virtual ICoordListUsingItemGroup& UsingItemGroup() = 0;

    // (item id, isRental)
    virtual Engine::Rx::Observable<std::pair<std::string, bool>> SelectObservable() = 0;
    // The theme list's row.
    virtual Engine::Rx::Observable<std::int32_t> IndexObservable() = 0;
    virtual Engine::Rx::Observable<pb::ItemCategory> CategoryObservable() = 0;
    // The list's own buttons merged with both side menus'.
    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> SortObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> RarityObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> SearchObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ClearObservable() = 0;
    // (from, to)
    virtual Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeEquipListSiblingIndexObs() = 0;
    virtual Engine::Rx::Observable<bool> IsSwipeProcessingObs() = 0;
    // Item ids shown in the grid.
    virtual Engine::Rx::Observable<std::vector<std::string>> OnViewItemObservable() = 0;

    // The category shown now.
    virtual const Engine::Rx::ReadOnlyReactiveProperty<pb::ItemCategory>& CategoryRp() const = 0;
    // Where the tutorial's bubbles point; each may be missing.
    virtual Engine::RectTransform* CategoryTabPos() const = 0;
    virtual Engine::RectTransform* AccessoryListPos() const = 0;
    virtual Engine::RectTransform* TranslateButtonPos() const = 0;
    virtual Engine::RectTransform* FinishButtonPos() const = 0;
    virtual Engine::RectTransform* ItemSelectTutorialPos() const = 0;
    virtual Engine::RectTransform* ChangeAvatarTutorialPos() const = 0;
    // The screen itself: its closing stream, its drawing switch and its object's life.
    virtual AbstractSubLayer& SubLayer() = 0;
};

}  // namespace Tamsine::UI
