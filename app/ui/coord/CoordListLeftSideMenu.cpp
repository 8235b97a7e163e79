/*
 * Keeps a column of item rows in step with a list of ids and slides that column in and out.
 * SetItemList compares the new ids with the remembered itemList to choose animations, replaces the
 * rows, and only then stores the new list. Rows stand in the reverse order of itemList, so a row's
 * place is turned into an item by counting from the bottom. GetChangeItemIdPair makes that
 * conversion for two sibling places, and ChangeItemListOrder swaps two ids in itemList. The slide
 * works from rest positions recorded in Awake, and whether the column is hidden is read from its
 * current position, not from a flag.
 */
#include "app/ui/coord/CoordListLeftSideMenu.h"

#include <algorithm>

#include "app/coord/Define.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/rx/Factories.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

// Gives -1 for an id that is not in the list, and the first place when an id occurs twice.
std::int32_t IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<std::int32_t>(at - ids.begin());
}

}  // namespace

CoordListLeftSideMenu::CoordListLeftSideMenu() = default;
CoordListLeftSideMenu::~CoordListLeftSideMenu() = default;

void CoordListLeftSideMenu::Awake() {
    disposables.Add(CoordUIEvent::Collect(gameObject(), uiEventSubject, true, true));
    if (nonePrefab) nonePrefab->SetActive(false);
    if (hideBtn) disposables.Add(OnClickAsObservable(hideBtn.Get()).Subscribe([this](Engine::Rx::Unit) { OnHide(); }));
    // The rest positions are taken before any slide has moved the area or the label. IsHidden
    // compares against the first, and OnHide returns to both.
    if (leftArea) defaultLeftAreaPosX = leftArea->localPosition().x;
    if (categoryLabel) defaultCategoryLabelPosX = categoryLabel->localPosition().x;
}

void CoordListLeftSideMenu::OnDestroy() {
    if (sequence) sequence.Kill();
    disposables.Dispose();
    uiEventSubject.OnCompleted();
}

// Without a scroll rect the stream neither emits nor completes, so a subscriber needs no special
// case.
Engine::Rx::Observable<CoordListLeftSideMenu::SiblingChange> CoordListLeftSideMenu::ChangeSiblingIndexObs() const {
    if (!equipListScrollRect) return Engine::Rx::Never<SiblingChange>();
    return equipListScrollRect->ChangeSiblingIndexObs().Select(
        [](const std::pair<int, int>& change) { return SiblingChange{change.first, change.second}; });
}

Engine::Rx::Observable<bool> CoordListLeftSideMenu::IsSwipeProcessing() const {
    if (!equipListScrollRect) return Engine::Rx::Never<bool>();
    return equipListScrollRect->IsSwipeProcessing();
}

Engine::RectTransform* CoordListLeftSideMenu::Content() const {
    return equipListScrollRect ? equipListScrollRect->content() : nullptr;
}

// Top to bottom, empty slots included, since those are rows of the same class set up without an
// id.
std::vector<CoordEquipListItem*> CoordListLeftSideMenu::Rows() const {
    std::vector<CoordEquipListItem*> rows;
    Engine::RectTransform* content = Content();
    if (!content) return rows;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (auto* row = content->GetChild(i)->gameObject()->GetComponent<CoordEquipListItem>()) rows.push_back(row);
    return rows;
}

std::vector<CoordEquipListItem*> CoordListLeftSideMenu::LeavingRows() const {
    std::vector<CoordEquipListItem*> rows;
    for (const auto& row : leaving)
        if (row && !row->gameObject()->IsBeingDestroyed()) rows.push_back(row.Get());
    return rows;
}

void CoordListLeftSideMenu::SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category,
                                        bool isAnimation, const std::string& forceInAnimateId,
                                        DeleteHandler onDelete) {
    const bool accessory = ItemTypeExtension::IsAccessoryType(category);
    // A category that is neither accessory nor layering also gets the layering limit here, but it
    // can never count as full below.
    const std::int32_t maxCount = accessory ? Coord::Define::MaxAccessoryNum : Coord::Define::MaxLayeringNum;
    const auto count = static_cast<std::int32_t>(itemIds.size());
    const bool layering = ItemTypeExtension::IsLayeringRoomType(category);
    const bool isFull = (accessory && count == Coord::Define::MaxAccessoryNum) ||
                        (layering && count == Coord::Define::MaxLayeringNum);
    // This must come before ClearRows, which would destroy the row that is to slide away, and
    // before itemList is overwritten, because GetOutItemIndex reads the old list. Index 0 is the
    // oldest item, whose row is at the bottom.
    if (isAnimation && isFull && GetOutItemIndex(itemIds) == 0) PushOut(maxCount);
    ClearRows();

    Engine::RectTransform* content = Content();
    if (content && coordEquipListItemPrefab) {
        // Slots are made only when rows can be deleted. With a limit of 5 and 3 items, i runs over
        // 3 and 4 and puts two empty rows on top; at or above the limit none are added.
        if (onDelete)
            for (std::int32_t i = count; i < maxCount; ++i)
                coordEquipListItemPrefab.Instantiate(content)->Setup({}, category, ItemShow::None, {}, true);
        const ItemShow flags = accessory || layering ? ItemShow::Bg | ItemShow::Delete : ItemShow::Bg;
        // Walking backwards puts the newest item first under the slots and the oldest last.
        for (auto id = itemIds.rbegin(); id != itemIds.rend(); ++id) {
            CoordEquipListItem* row = coordEquipListItemPrefab.Instantiate(content);
            row->Setup(*id, category, flags, onDelete, count < 2);
            AnimType type = AnimType::None;
            if (isAnimation) {
                // An unknown id fades in, and an id whose index fell gets Normal. Going from {A,
                // B, C} to {B, C, D}, B goes 1 to 0 and C goes 2 to 1, so both get Normal, while D
                // fades in. An id that kept its index or rose stays at None.
                const std::int32_t before = IndexOf(itemList, *id);
                if (before < 0) type = AnimType::FadeIn;
                else if (IndexOf(itemIds, *id) < before) type = AnimType::Normal;
            }
            // The forced id wins over the choice above and applies even when isAnimation is false.
            if (!forceInAnimateId.empty() && *id == forceInAnimateId) type = AnimType::FadeIn;
            row->Animation(type);
        }
    }
    SetScrollHeight(onDelete ? maxCount : 1);
    if (equipListScrollRect) equipListScrollRect->UpdateData();
    // Stored last, since the comparisons above need the previous list.
    itemList = itemIds;
}

// The old bottom row leaves the content and slides down out of sight while the new list comes in.
void CoordListLeftSideMenu::PushOut(std::int32_t maxCount) {
    Engine::RectTransform* content = Content();
    if (!content || static_cast<std::int32_t>(content->childCount()) < maxCount) return;
    // The children run from top to bottom, so in a full column the place maxCount - 1 is the
    // bottom row.
    auto* row = content->GetChild(static_cast<std::size_t>(maxCount - 1))->gameObject()->GetComponent<CoordEquipListItem>();
    if (!row) return;
    auto* rect = static_cast<Engine::RectTransform*>(row->transform());
    // The world position is kept, so the row does not jump when it leaves the content. From here
    // on ClearRows no longer finds it.
    rect->SetParent(content->parent(), true);
    rect->SetLocalScale({1, 1, 1});
    rect->SetSizeDelta({RowSize, RowSize});
    // Nothing on a leaving row may be pressed or dragged.
    if (row->canvasGroup) row->canvasGroup->SetBlocksRaycasts(false);
    if (row->swiperItem) row->swiperItem->isLock = true;
    row->Animation(AnimType::FadeOut);
    // Drops references to rows that are already gone, so the list does not grow with each
    // push-out.
    std::erase_if(leaving, [](const Engine::ObjectRef<CoordEquipListItem>& ref) { return !ref; });
    leaving.emplace_back(row);
}

// The rows go at the end of the frame; until then they wait inactive outside the content, their
// animations stopped, so nothing counts, lays out or tweens them.
void CoordListLeftSideMenu::ClearRows() {
    Engine::RectTransform* content = Content();
    if (!content) return;
    while (content->childCount() > 0) {
        Engine::Transform* child = content->GetChild(content->childCount() - 1);
        if (auto* row = child->gameObject()->GetComponent<CoordEquipListItem>()) row->StopAnimation();
        child->gameObject()->SetActive(false);
        // Moving the child out is what ends the loop. Destroy takes effect later, so childCount
        // would not fall by itself.
        child->SetParent(transform(), false);
        Engine::Object::Destroy(child->gameObject());
    }
}

void CoordListLeftSideMenu::SetScrollHeight(std::int32_t rowCount) {
    if (!equipListScrollRect) return;
    float spacing = RowSpacing;
    float padding = 2 * RowPadding;
    if (Engine::RectTransform* content = Content())
        if (auto* group = content->gameObject()->GetComponent<Engine::VerticalLayoutGroup>()) {
            // The layout group's own values win over the constants, so the height agrees with what
            // the group lays out.
            spacing = group->spacing();
            padding = static_cast<float>(group->padding().top + group->padding().bottom);
        }
    const auto n = static_cast<float>(rowCount);
    auto* rect = static_cast<Engine::RectTransform*>(equipListScrollRect->transform());
    // There is one gap fewer than there are rows. With the constants, 5 rows give 120 * 5 + 8 * 4
    // + 16 = 648, and 1 row gives 136.
    rect->SetSizeDelta({rect->sizeDelta().x, RowSize * n + spacing * (n - 1) + padding});
}

std::int32_t CoordListLeftSideMenu::GetOutItemIndex(const std::vector<std::string>& newItemIds) const {
    for (std::size_t i = 0; i < itemList.size(); ++i)
        if (IndexOf(newItemIds, itemList[i]) < 0) return static_cast<std::int32_t>(i);
    // Here every old id is still present, so an id was moved, not dropped. From {A, B, C} to {B,
    // C, A}, B is now at 0, before A at 2, and the result is 0, the place A left. An unchanged
    // order gives -1.
    for (std::size_t i = 1; i < itemList.size(); ++i) {
        const std::int32_t now = IndexOf(newItemIds, itemList[i]);
        if (now < IndexOf(newItemIds, itemList[i - 1])) return now;
    }
    return -1;
}

std::optional<std::pair<std::string, std::string>> CoordListLeftSideMenu::GetChangeItemIdPair(std::int32_t before,
                                                                                              std::int32_t after) const {
    Engine::RectTransform* content = Content();
    if (!content) return std::nullopt;
    const auto rows = static_cast<std::int64_t>(content->childCount());
    const auto entry = [&](std::int32_t place) -> std::optional<std::string> {
        // Counts from the bottom. With 5 rows and items {A, B, C}, place 4 is index 0 (A) and
        // place 2 is index 2 (C), while place 1 gives 3, past the list, and so is an empty slot.
        // The signed 64-bit type lets an out-of-range place go negative instead of wrapping.
        const std::int64_t index = rows - 1 - place;
        if (index < 0 || index >= static_cast<std::int64_t>(itemList.size())) return std::nullopt;
        return itemList[static_cast<std::size_t>(index)];
    };
    const auto first = entry(before);
    const auto second = entry(after);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

// Changes only the remembered list, not the rows. A later SetItemList with the same order then
// sees nothing moved. If either id is missing, nothing changes.
void CoordListLeftSideMenu::ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) {
    const auto first = std::find(itemList.begin(), itemList.end(), itemId1);
    const auto second = std::find(itemList.begin(), itemList.end(), itemId2);
    if (first != itemList.end() && second != itemList.end()) std::iter_swap(first, second);
}

void CoordListLeftSideMenu::SetCategoryLabel(bool isShow) {
    if (categoryLabel) categoryLabel->gameObject()->SetActive(isShow);
}

// True as soon as the area is left of its rest position, so also during a slide.
bool CoordListLeftSideMenu::IsHidden() const {
    return leftArea && leftArea->localPosition().x < defaultLeftAreaPosX;
}

// How far the label's right edge passes the area's right edge. A label 180 wide at x 8 in an area
// 136 wide gives 52; a negative result means it ends inside.
float CoordListLeftSideMenu::LabelExcess() const {
    if (!categoryLabel || !leftArea) return 0;
    return categoryLabel->rect().width() + categoryLabel->anchoredPosition().x - leftArea->rect().width();
}

void CoordListLeftSideMenu::SetCategoryText(const std::string& text) {
    if (categoryText) categoryText->SetText(text);
    if (!IsHidden() || !categoryLabel) return;
    // The width must follow the new text before LabelExcess reads it. The shift then puts the
    // label's right edge on the area's: at x -44, a width of 200 gives an excess of 20 and a new x
    // of -64.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(categoryLabel.Get());
    const Engine::Vector3 at = categoryLabel->localPosition();
    categoryLabel->SetLocalPosition({at.x - LabelExcess(), at.y, at.z});
}

void CoordListLeftSideMenu::SetEnable(bool enable) {
    if (leftArea) leftArea->gameObject()->SetActive(enable);
}

// The value is added to the current position, so repeated calls add up.
void CoordListLeftSideMenu::SetAnchoredPositionY(float y) {
    if (!leftArea) return;
    const Engine::Vector2 at = leftArea->anchoredPosition();
    leftArea->SetAnchoredPosition({at.x, at.y + y});
}

void CoordListLeftSideMenu::OnHide() {
    if (!leftArea) return;
    // Stops a running slide, so that two sequences never pull the same transforms. A press halfway
    // out finds IsHidden true and brings the column back.
    if (sequence) sequence.Kill();
    const float duration = Coord::Define::DurationTime;
    const Engine::Vector3 area = leftArea->localPosition();
    sequence = Engine::Tweens::Sequence();
    if (!IsHidden()) {
        sequence.Append(Engine::DOLocalMove(leftArea.Get(), {defaultLeftAreaPosX - leftArea->rect().width(), area.y, area.z},
                                            duration));
        if (hideIcon) sequence.Join(Engine::DOLocalRotate(hideIcon.Get(), {0, 0, 180}, duration));
        // The label moves along with the area, so it needs extra travel only for the part that
        // sticks out.
        const float excess = LabelExcess();
        if (excess > 0 && categoryLabel) {
            const Engine::Vector3 label = categoryLabel->localPosition();
            sequence.Join(Engine::DOLocalMove(categoryLabel.Get(), {label.x - excess, label.y, label.z}, duration));
        }
    } else {
        sequence.Append(Engine::DOLocalMove(leftArea.Get(), {defaultLeftAreaPosX, area.y, area.z}, duration));
        if (hideIcon) sequence.Join(Engine::DOLocalRotate(hideIcon.Get(), {0, 0, 0}, duration));
        if (categoryLabel) {
            const Engine::Vector3 label = categoryLabel->localPosition();
            sequence.Join(Engine::DOLocalMove(categoryLabel.Get(), {defaultCategoryLabelPosX, label.y, label.z}, duration));
        }
    }
}

}  // namespace Tamsine::UI
