#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/InventoryMode.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {
class LayoutGroupGrid;
}

namespace Tamsine::UI {

class CategoryListLayout;
class CommonHeader;
class CoordListItemData;
class ExButton;
class ExTmpText;
class InventoryListLayout;
namespace Filter {
class FilterCategoryList;
}

// The owned-item list or a wish list: the header, the all / avatar / room buttons with the marker
// under the chosen one, the category bar, the sort and filter bar (inventory only), the grid of
// item tiles and, for a wish list, the area of items already acquired above the grid. It only shows
// and emits; the presenter loads, filters and opens the dialogs.
class InventoryList final : public AbstractSubLayer {
public:
    using Mode = Inventory::InventoryMode;
    using Rows = std::vector<std::shared_ptr<CoordListItemData>>;

    static constexpr const char* NotFoundText = "見つかりませんでした";
    static constexpr const char* EmptyWishListText = "登録しているアイテムはありません";
    // The marker is this much wider than its button.
    static constexpr float MarkerMargin = 40;

    // Set by the template.
    Engine::ObjectRef<CategoryListLayout> categoryListLayout;
    Engine::ObjectRef<InventoryListLayout> inventoryListLayout;
    Engine::ObjectRef<Brivel::UI::LayoutGroupGrid> gridLayout;
    Engine::ObjectRef<Engine::RectTransform> filterRect;
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ExTmpText> emptyText;
    Engine::ObjectRef<Engine::RectTransform> acquiredRect;
    Engine::ObjectRef<Engine::GridLayoutGroup> acquiredGrid;
    Engine::ObjectRef<Engine::RectTransform> acquiredParent;
    Engine::Template<Item> itemTemplate;
    Engine::ObjectRef<ExButton> allButton;
    Engine::ObjectRef<ExButton> avatarButton;
    Engine::ObjectRef<ExButton> roomButton;
    Engine::ObjectRef<Filter::FilterCategoryList> filterCategoryList;
    Engine::ObjectRef<Engine::RectTransform> selectMarker;
    PaletteColorProperty white;
    PaletteColorProperty grey;
    Engine::ObjectRef<Engine::RectTransform> filterTutorialRect;

    InventoryList();
    ~InventoryList() override;

    void Open(CoordListItem::GetElement getElement, std::function<void(const std::string&)> select,
              Item::WishHandler onWish, pb::ItemCategory category, pb::ItemType itemType, Mode mode,
              const std::string& title, const std::string& subTitle);
    void SetupCategory(pb::ItemCategory defaultCategory, pb::ItemType targetType);
    // One frame later: the chosen button white, the others grey, the marker tweened under it.
    void SetButtonEffect(pb::ItemType targetType);
    void SetupFilter(const std::string& sort, const std::string& filter);
    void UpdateList(std::int32_t count);
    void AddAcquiredList(const std::optional<Rows>& acquiredList, std::function<void(const std::string&)> onSelect,
                         Item::WishHandler onWish);
    // In place of the empty label's own text, e.g. when the list could not be loaded; none puts the
    // label's own text back.
    void SetEmptyText(std::optional<std::string> text);

    Engine::Rx::Observable<pb::ItemCategory> CategoryObservable() const { return categorySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SortObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> RarityObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> SearchObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> FilterObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ClearObservable() const;
    Engine::RectTransform* FilterTutorialRect() const;

    // What the screen shows now, for tests and tools.
    Mode CurrentMode() const { return mode; }
    bool IsAll() const { return isAll; }
    bool IsEmptyShown() const;
    std::string EmptyShownText() const;
    bool IsAcquiredShown() const;
    // The acquired area's tiles, in order.
    std::vector<Item*> AcquiredItems() const;
    float GridHeight() const;
    // Where the marker ends: the x of the button it marks.
    const ExButton* MarkedButton() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::Task<void> ApplyButtonEffect(pb::ItemType targetType);
    void SetGridHeight(float height);

    Mode mode = Mode::Inventory;
    bool isAll = true;
    float defaultHeight = 0;
    float defaultFilterY = 0;
    float acquiredHeight = 0;
    int defaultPaddingTop = 0;
    std::optional<std::string> emptyOverride;
    Engine::ObjectRef<ExButton> markedButton;
    Engine::Tween markerTween;
    std::vector<Engine::ObjectRef<Item>> acquiredItems;
    Engine::Rx::Subject<pb::ItemCategory> categorySubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
