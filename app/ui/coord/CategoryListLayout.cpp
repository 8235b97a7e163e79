/*
 * Builds a horizontal row of category icons and tabs by hand, without a layout component, and
 * moves a selection frame over the chosen tab. Setup replaces the whole row and wires the taps; a
 * tap greys all tabs, blackens its own, slides the frame there and then calls the record's action.
 * Selection from code goes through ChangeCategory or SetSelectFrameFromCategory, which place the
 * frame at once and scroll the row instead. The isAll flag keeps the frame hidden while no single
 * category is chosen.
 */
#include "app/ui/coord/CategoryListLayout.h"

#include <algorithm>

#include "app/ui/widget/ExText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {

namespace {

Engine::RectTransform* RectOfCategoryList(Engine::Component* component) {
    return static_cast<Engine::RectTransform*>(component->transform());
}

bool IsThemeRecordOfCategoryList(pb::ItemCategory category) {
    return category == pb::THEME_AVATAR || category == pb::THEME_SCENE;
}

}  // namespace

CategoryListLayout::CategoryListLayout() = default;
CategoryListLayout::~CategoryListLayout() = default;

void CategoryListLayout::Awake() { scroll = GetComponent<Engine::ScrollRect>(); }

void CategoryListLayout::OnDestroy() {
    frameTween.Kill();
    scrollTween.Kill();
    tabSubscriptions.Dispose();
}

float CategoryListLayout::Height() const { return RectOfCategoryList(const_cast<CategoryListLayout*>(this))->rect().height(); }

bool CategoryListLayout::IsShown() const { return gameObject()->activeSelf(); }

std::vector<CategoryListItem*> CategoryListLayout::Tabs() const {
    std::vector<CategoryListItem*> tabs;
    // Tabs that have been destroyed elsewhere are left out, so the result can be shorter than
    // categoryList.
    for (const auto& tab : categoryList)
        if (tab) tabs.push_back(tab.Get());
    return tabs;
}

std::vector<pb::ItemCategory> CategoryListLayout::TabCategories() const {
    std::vector<pb::ItemCategory> categories;
    for (CategoryListItem* tab : Tabs()) categories.push_back(tab->Category());
    return categories;
}

pb::ItemCategory CategoryListLayout::FramedCategory() const {
    // A hidden frame counts as no selection even if framed still points to the tab it last marked.
    if (!select || !select->gameObject()->activeSelf() || !framed) return pb::ITEM_CATEGORY_NONE;
    return framed->Category();
}

// With themes shown, the dress and space icons move to the theme records, and the DRESS and SPACE
// records get none; otherwise the same icon would stand in the row twice.
pb::ItemCategory CategoryListLayout::TargetCategoryIcon(pb::ItemCategory category, bool showTheme) {
    if (!showTheme) return category;
    switch (category) {
        case pb::DRESS:
        case pb::SPACE:
            return pb::ITEM_CATEGORY_NONE;
        case pb::THEME_AVATAR:
            return pb::DRESS;
        case pb::THEME_SCENE:
            return pb::SPACE;
        default:
            return category;
    }
}

float CategoryListLayout::PlaceNext(Engine::RectTransform* rect, float width, float x) {
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width, rect->sizeDelta().y});
    // The pivot is the centre, so the position is the left edge plus half the width. With x 10,
    // width 80 and spacing 4, the centre lies at 50 and the next element starts at 94.
    rect->SetAnchoredPosition({x + width / 2, 0});
    return x + width + spacing;
}

void CategoryListLayout::Setup(const std::vector<CategoryListItemData>& categories, bool showTheme) {
    Engine::RectTransform* parent = itemParent.Get();
    if (!parent) return;
    tabSubscriptions.Dispose();
    // A disposed composite disposes whatever is added to it, so the new row needs a fresh one.
    tabSubscriptions = Engine::CompositeDisposable();
    // Counts down because each destroyed child shortens the list; the indices still to come stay
    // valid. The selection frame is also a child of this parent and is kept.
    for (std::size_t i = parent->childCount(); i-- > 0;) {
        Engine::Transform* child = parent->GetChild(i);
        if (select && child == select->transform()) continue;
        // Gone at once, so that the new row is the only one a caller finds under the parent.
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    categoryList.clear();
    iconCategories.clear();
    // The tab it pointed to has just been destroyed; FramedCategory reports none until a new tab
    // is framed.
    framed = nullptr;

    float x = spacing;
    for (const CategoryListItemData& record : categories) {
        const pb::ItemCategory iconCategory = TargetCategoryIcon(record.ItemCategory, showTheme);
        std::shared_ptr<Engine::Sprite> held;
        if (iconSpriteHolder && iconCategory != pb::ITEM_CATEGORY_NONE) held = iconSpriteHolder->Get(iconCategory);
        // The icon comes before the check for theme records, so with themes shown a THEME_AVATAR
        // record adds the dress icon but no tab.
        if (held && categoryIconPrefab) {
            Engine::GameObject* icon = categoryIconPrefab.Instantiate(parent);
            if (Engine::Transform* holder = icon->transform()->Find("Icon"))
                if (auto* image = holder->gameObject()->GetComponent<Engine::Image>()) image->SetSprite(held);
            icon->SetActive(true);
            auto* rect = static_cast<Engine::RectTransform*>(icon->transform());
            x = PlaceNext(rect, rect->sizeDelta().x, x);
            iconCategories.push_back(iconCategory);
        }
        if (IsThemeRecordOfCategoryList(record.ItemCategory) || !itemPrefab) continue;

        CategoryListItem* tab = itemPrefab.Instantiate(parent);
        // The tab runs this first on a tap, which greys the previous choice before the tab marks
        // itself.
        tab->Setup(record.Name, record.ItemCategory, [this] { Reset(); });
        tab->SetupBadge(record.BadgeType);
        Engine::ObjectRef<CategoryListItem> tabRef(tab);
        const CategoryListItemData::SelectAction onSelect = record.Select;
        // The subscription holds a checked reference and a copy of the action, as the record
        // belongs to the caller's list and the tab may be gone by then.
        tabSubscriptions.Add(tab->ClickObservable().Subscribe([this, tabRef, onSelect](pb::ItemCategory category) {
            if (tabRef) SetSelectFrame(tabRef.Get(), false);
            if (onSelect) onSelect(category);
        }));
        tab->gameObject()->SetActive(true);
        float width = minTabWidth;
        // The label must have its text by now, since its preferred width sets the tab's. A label
        // of 60 with tabPadding 10 asks for 80, and minTabWidth wins if it is larger.
        if (ExText* label = tab->label.Get()) width = std::max(width, label->preferredWidth() + 2 * tabPadding);
        x = PlaceNext(RectOfCategoryList(tab), width, x);
        categoryList.push_back(tabRef);
    }
    // The frame stays behind the tabs' labels.
    if (select) select->transform()->SetAsFirstSibling();
    // x already includes the gap after the last element, so the row ends with the same spacing it
    // starts with.
    parent->SetSizeDelta({x, parent->sizeDelta().y});
}

CategoryListItem* CategoryListLayout::FindTab(pb::ItemCategory category) const {
    for (const auto& tab : categoryList)
        if (tab && tab->EqualCategory(category)) return tab.Get();
    return nullptr;
}

void CategoryListLayout::Reset() {
    for (const auto& tab : categoryList)
        if (tab) tab->OnReset();
}

void CategoryListLayout::ChangeCategory(pb::ItemCategory category) {
    Reset();
    // Hides the row and returns before isAll is touched, so the flag keeps the value of the last
    // ordinary change.
    if (category == pb::THEME_ALL) {
        gameObject()->SetActive(false);
        return;
    }
    // ITEM_CATEGORY_NONE stands for no single category: row and frame are both hidden. Any other
    // category shows the row, and if it has no tab, all tabs stay grey and the frame is left as it
    // was.
    isAll = category == pb::ITEM_CATEGORY_NONE;
    gameObject()->SetActive(!isAll);
    if (isAll && select) select->gameObject()->SetActive(false);
    if (CategoryListItem* tab = FindTab(category)) {
        tab->OnSelect();
        SetSelectFrame(tab, true);
    }
}

void CategoryListLayout::SetSelectFrameFromCategory(pb::ItemCategory category) {
    CategoryListItem* tab = FindTab(category);
    // Checked before Reset, so an unknown category leaves the present choice untouched. Unlike
    // ChangeCategory, this does not change isAll or the row's visibility.
    if (!tab) return;
    Reset();
    tab->OnSelect();
    SetSelectFrame(tab, true);
}

// Instant places the frame directly and scrolls the row towards the tab; otherwise the frame
// slides and the row stays where it is, as the tapped tab is already under the finger.
void CategoryListLayout::SetSelectFrame(CategoryListItem* tab, bool instant) {
    Engine::RectTransform* frame = select.Get();
    if (!frame || !tab) return;
    frame->gameObject()->SetActive(!isAll);
    if (isAll) return;
    framed = tab;
    Engine::RectTransform* tabRect = RectOfCategoryList(tab);
    const Engine::Vector2 tabAt = tabRect->anchoredPosition();
    const float tabWidth = tabRect->sizeDelta().x;
    // Stopped in both cases, or a slide still running would pull the frame away from its new
    // place.
    frameTween.Kill();
    if (instant) {
        frame->SetAnchoredPosition({tabAt.x, frame->anchoredPosition().y});
    } else {
        // The tween outlives this call, so its callbacks check a reference on every step instead
        // of keeping the raw pointer. Only x is animated; y is read back and kept.
        Engine::ObjectRef<Engine::RectTransform> frameRef(frame);
        frameTween = Engine::Tweens::To<float>(
                         [frameRef] { return frameRef ? frameRef->anchoredPosition().x : 0.0f; },
                         [frameRef](float value) {
                             if (frameRef) frameRef->SetAnchoredPosition({value, frameRef->anchoredPosition().y});
                         },
                         tabAt.x, DurationTime)
                         .SetLink(frame);
    }
    // The width changes at once, even while the position is still sliding.
    frame->SetSizeDelta({tabWidth + SelectFrameMargin, frame->sizeDelta().y});
    if (!instant || !scroll || !itemParent) return;
    const float contentWidth = itemParent->rect().width();
    // Guards the division below; an empty or collapsed row is not scrolled.
    if (contentWidth <= 0) return;
    // Left edge of the tab less ScrollLead, as a share of the content width. A tab centred at 300
    // and 100 wide has its edge at 250; with a lead of 50 and a content width of 1000 the target
    // is 0.2. The clamp catches the first tabs, where the lead makes the value negative.
    const float target = std::clamp((tabAt.x - tabWidth / 2 - ScrollLead) / contentWidth, 0.0f, 1.0f);
    scrollTween.Kill();
    Engine::ObjectRef<Engine::ScrollRect> scrollRef = scroll;
    scrollTween = Engine::Tweens::To<float>(
                      [scrollRef] { return scrollRef ? scrollRef->horizontalNormalizedPosition() : 0.0f; },
                      [scrollRef](float value) {
                          if (scrollRef) scrollRef->SetHorizontalNormalizedPosition(value);
                      },
                      target, DurationTime)
                      .SetLink(scroll.Get());
}

}  // namespace Tamsine::UI
