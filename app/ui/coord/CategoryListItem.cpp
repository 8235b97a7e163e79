/*
 * Holds the look and the tap handling of one tab. Setup fills it and may run again on the same
 * object; a tap then runs the owner's action, marks the tab as chosen and emits its category, in
 * that order.
 */
#include "app/ui/coord/CategoryListItem.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

CategoryListItem::CategoryListItem() = default;
CategoryListItem::~CategoryListItem() = default;

void CategoryListItem::Setup(const std::string& text, pb::ItemCategory category, std::function<void()> select) {
    if (ExText* view = label.Get()) {
        view->SetSupportRichText(false);
        view->SetText(text);
    }
    itemCategory = category;
    onSelect = std::move(select);
    // The listener is added once and reads onSelect and itemCategory at the time of the tap, so a
    // repeated Setup changes what a tap does without making it fire twice.
    if (!wired)
        if (ExButton* tap = button.Get()) {
            wired = true;
            tap->onClick().AddListener([this] {
                // The owner's action may grey every tab, this one included, so it has to run
                // before this tab turns black.
                if (onSelect) onSelect();
                OnSelect();
                clickSubject.OnNext(itemCategory);
            });
        }
    SetupBadge(BadgeType::None);
    for (BadgeData& badge : badges)
        if (badge.badgeType != BadgeType::None && badge.badgeObject) badge.badgeObject->SetActive(false);
}

void CategoryListItem::SetupBadge(BadgeType badgeType) {
    const auto given = static_cast<std::int32_t>(badgeType);
    for (BadgeData& badge : badges) {
        if (!badge.badgeObject) continue;
        const auto own = static_cast<std::int32_t>(badge.badgeType);
        // Hidden if the badge has a bit that was not given. Given New (1), a New | Rental badge
        // leaves 3 & ~1 = 2 and hides; given 3, it shows along with the single New and Rental
        // badges. A None badge has no bits and shows for any value.
        badge.badgeObject->SetActive((own & ~given) == 0);
    }
}

void CategoryListItem::OnSelect() {
    selected = true;
    if (ExText* view = label.Get()) {
        view->SetColor(black.Color());
        view->SetFontStyle(Engine::FontStyle::Bold);
    }
}

void CategoryListItem::OnReset() {
    selected = false;
    if (ExText* view = label.Get()) {
        view->SetColor(gray.Color());
        view->SetFontStyle(Engine::FontStyle::Normal);
    }
}

void CategoryListItem::OnDestroy() { clickSubject.OnCompleted(); }

}  // namespace Tamsine::UI
