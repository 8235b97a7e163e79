#pragma once

#include <memory>
#include <vector>

#include "app/ui/coord/CategoryListItem.h"
#include "app/ui/coord/CategoryListItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Tamsine {
class CategorySpriteHolder;
}

namespace Tamsine::UI {

// The horizontally scrolling row of category tabs with a select frame under the chosen tab and
// group icons between the tabs. The owner builds the records; the bar lays them out in order and
// calls a record's Select only when the user taps its tab.
class CategoryListLayout : public Engine::MonoBehaviour {
public:
    // The frame is this much wider than its tab.
    static constexpr float SelectFrameMargin = 32;
    // A tab chosen by the program is scrolled so that this much of the row shows before it.
    static constexpr float ScrollLead = 120;
    static constexpr float DurationTime = 0.2f;

    // Set by the template. Tabs and icons are laid out left to right from `itemParent`'s left
    // edge, `spacing` apart; a tab is its label's width plus `tabPadding` on each side.
    Engine::Template<CategoryListItem> itemPrefab;
    Engine::ObjectRef<Engine::RectTransform> itemParent;
    Engine::ObjectRef<Engine::RectTransform> select;
    Engine::Template<Engine::GameObject> categoryIconPrefab;
    std::shared_ptr<const CategorySpriteHolder> iconSpriteHolder;
    float spacing = 8;
    float tabPadding = 24;
    float minTabWidth = 80;

    CategoryListLayout();
    ~CategoryListLayout() override;

    // The bar's own height.
    float Height() const;
    void Setup(const std::vector<CategoryListItemData>& categories, bool showTheme);
    // ThemeAll hides the bar and changes nothing else; None hides it and the frame.
    void ChangeCategory(pb::ItemCategory category);
    void SetSelectFrameFromCategory(pb::ItemCategory category);
    void Reset();
    void SetSelectFrame(CategoryListItem* tab, bool instant);
    static pb::ItemCategory TargetCategoryIcon(pb::ItemCategory category, bool showTheme);

    // What the bar shows now.
    std::vector<CategoryListItem*> Tabs() const;
    // The categories of the tabs, in order.
    std::vector<pb::ItemCategory> TabCategories() const;
    // The icons' categories, in the order they stand between the tabs.
    const std::vector<pb::ItemCategory>& IconCategories() const { return iconCategories; }
    // The tab the frame marks, or None while the frame is hidden.
    pb::ItemCategory FramedCategory() const;
    bool IsAll() const { return isAll; }
    bool IsShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CategoryListItem* FindTab(pb::ItemCategory category) const;
    float PlaceNext(Engine::RectTransform* rect, float width, float x);

    Engine::ObjectRef<Engine::ScrollRect> scroll;
    bool isAll = false;
    std::vector<Engine::ObjectRef<CategoryListItem>> categoryList;
    std::vector<pb::ItemCategory> iconCategories;
    Engine::ObjectRef<CategoryListItem> framed;
    Engine::CompositeDisposable tabSubscriptions;
    Engine::Tween frameTween;
    Engine::Tween scrollTween;
};

}  // namespace Tamsine::UI
