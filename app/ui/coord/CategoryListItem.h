#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExText;

// One category tab of an item list's tab bar: a label that turns black and bold while chosen, and
// badges by bit.
class CategoryListItem : public Engine::MonoBehaviour {
public:
    // Combined as bits by the owners: New | Rental for a category with both.
    enum class BadgeType : std::int32_t { None = 0, New = 1, Rental = 2 };

    struct BadgeData {
        BadgeType badgeType = BadgeType::None;
        Engine::ObjectRef<Engine::GameObject> badgeObject;
    };

    // Set by the template.
    Engine::ObjectRef<ExText> label;
    Engine::ObjectRef<ExButton> button;
    PaletteColorProperty gray;
    PaletteColorProperty black;
    std::vector<BadgeData> badges;

    CategoryListItem();
    ~CategoryListItem() override;

    // The tab's category on every tap, after the tab turned black.
    Engine::Rx::Observable<pb::ItemCategory> ClickObservable() const { return clickSubject; }
    pb::ItemCategory Category() const { return itemCategory; }

    // The label is plain text; `onSelect` runs first on a tap (the bar greys every tab there).
    void Setup(const std::string& text, pb::ItemCategory category, std::function<void()> onSelect);
    // Shows each badge whose bits all lie within `badgeType`.
    void SetupBadge(BadgeType badgeType);
    void OnSelect();
    void OnReset();
    bool EqualCategory(pb::ItemCategory category) const { return itemCategory == category; }
    // Black and bold.
    bool IsSelected() const { return selected; }

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<pb::ItemCategory> clickSubject;
    pb::ItemCategory itemCategory = pb::ITEM_CATEGORY_NONE;
    std::function<void()> onSelect;
    bool selected = false;
    bool wired = false;
};

constexpr CategoryListItem::BadgeType operator|(CategoryListItem::BadgeType a, CategoryListItem::BadgeType b) {
    return static_cast<CategoryListItem::BadgeType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace Tamsine::UI
