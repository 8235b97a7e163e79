/*
 * Turns element sizes into positions, and positions into a sliding window of live cells. A derived
 * class's SetLocalPosition walks the cache through BeginPositionPass, PlaceElement, EndElement and
 * EndPositionPass; StretchContentSize then sizes the content from the last entry, and
 * PlaceActiveCells moves the cells. UpdateList moves renderingMin_ and renderingMax_ by TryDelete
 * and TryCreate, and a newly filled cell feeds its measured size back into the cache. It does
 * nothing until Initialize has supplied a viewport and a factory. Calls into a cell can destroy
 * it, so Alive is tested again after DataEquals and UpdateData.
 */
#include "framework/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/IListItem.h"

namespace Brivel::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// The viewport grown on every side: cells just outside the window stay, so a small scroll does
// not recycle them.
constexpr float LayoutGroupLimitMargin = 30.0f;
// At most about this many indexes hold cells, whatever the element size.
constexpr int LayoutGroupRangeCap = 100;
// The per-frame update starts in this frame after creation, when the scene has laid itself out.
constexpr int LayoutGroupFirstUpdateFrame = 4;

// Exact comparison, no tolerance: any difference in a measured size makes UpdateLocalSize mark the
// element dirty.
bool LayoutGroupSameSize(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Needs a non-null pointer, since rethrowing a null exception_ptr is undefined; the caller passes
// std::current_exception() from inside a handler.
std::string LayoutGroupExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

LayoutGroup::LayoutGroup()
    : lateUpdate(Engine::PlayerLoop::Register(Engine::FramePhase::LateUpdate, [this] {
          // For a group created in frame 10, frames 10 to 13 give differences 0 to 3 and return;
          // frame 14 is the first to update.
          if (!gameObject() || Engine::Time::frameCount() - createdFrame < LayoutGroupFirstUpdateFrame) return;
          UpdateList();
      }, 1)),
      createdFrame(Engine::Time::frameCount()) {}

LayoutGroup::~LayoutGroup() = default;

// The registered callback captures `this`, so the registration is given up as soon as the
// component is destroyed.
void LayoutGroup::OnDestroy() { lateUpdate.Dispose(); }

// Looked up on first use and again whenever the cached reference reads as empty. Null when the
// transform is not a RectTransform, which callers check for.
Engine::RectTransform* LayoutGroup::RectTransform() const {
    if (!rectTransformCache) rectTransformCache = dynamic_cast<Engine::RectTransform*>(transform());
    return rectTransformCache.Get();
}

Vector2 LayoutGroup::ViewportSize() const {
    const Engine::RectTransform* viewport = viewportRect_.Get();
    return viewport ? viewport->rect().size() : Vector2::zero();
}

float LayoutGroup::ViewportLength() const {
    const Vector2 viewport = ViewportSize();
    return scroll_ == Scroll::Vertical ? viewport.y : viewport.x;
}

// A snapshot: later changes to activeCells do not show in it. Destroyed cells are skipped but stay
// in the map, as this method is const; FindActive and DropDestroyedCells remove them.
std::vector<std::pair<int, IListItem*>> LayoutGroup::activeItems() const {
    std::vector<std::pair<int, IListItem*>> items;
    items.reserve(activeCells.size());
    for (const auto& [index, cell] : activeCells)
        if (cell.Alive()) items.emplace_back(index, cell.item);
    return items;
}

IListItem* LayoutGroup::ActiveItem(int index) const {
    const auto found = activeCells.find(index);
    return found != activeCells.end() && found->second.Alive() ? found->second.item : nullptr;
}

std::size_t LayoutGroup::poolCount() const {
    return static_cast<std::size_t>(
        std::count_if(poolCells.begin(), poolCells.end(), [](const Cell& cell) { return cell.Alive(); }));
}

// ---- interfaces

void LayoutGroup::Initialize(bool horizontal, bool vertical, Engine::RectTransform* viewportTransform,
                             int elementCount, Vector2 elementSize, CreateItemFunc createItem) {
    // Both checks come before the first assignment, so a throw leaves an already running list as
    // it was.
    if (!viewportTransform) throw Engine::ArgumentNullException("viewportTransform");
    if (!createItem) throw Engine::ArgumentNullException("createItem");
    scroll_ = horizontal ? Scroll::Horizontal : Scroll::Vertical;
    viewportRect_ = viewportTransform;
    createItemFunc = std::move(createItem);
    count_ = elementCount;
    size_ = elementSize;
    renderingMin_ = renderingMax_ = 0;
    // Must come before the position pass: PlaceElement keeps the size of an entry it finds, so
    // sizes from an earlier Initialize would otherwise survive.
    ClearCache();

    OnInitialize(elementSize);
    UpdateLimitRect();
    SetLocalPosition(count_, elementSize);
    StretchContentSize();

    // The content goes back to its start before UpdateList, because WithinRange tests elements
    // through the content's transform.
    if (auto* content = RectTransform()) content->SetAnchoredPosition(Vector2::zero());
    UpdateList();
    initialized = true;
}

// Live cells are taken in ascending index order, and each looks for the first index of the
// rendered range whose data it already shows. Matches are collected in `kept` while activeCells
// still holds the old keys, so the unmatched cells can be released under those keys before the
// maps are exchanged.
void LayoutGroup::UpdateElementCount(int elementCount) {
    count_ = elementCount;

    // Walked over a copy: a cell's callbacks may reach back into the group.
    const std::vector<std::pair<int, Cell>> current(activeCells.begin(), activeCells.end());
    std::map<int, Cell> kept;
    std::vector<int> released;
    for (const auto& [key, cell] : current) {
        if (!cell.Alive()) continue;
        bool matched = false;
        // Both bounds are included here although they hold no cells themselves: with bounds 3 and
        // 7 the cells sit at 4 to 6, but 3 to 7 are asked. That lets a cell match an element that
        // moved by one place. The range is not clamped to the new count, so DataEquals can receive
        // -1.
        for (int i = renderingMin_; i <= renderingMax_; ++i) {
            bool equals = false;
            try {
                equals = cell.item->DataEquals(i);
            } catch (...) {
                Engine::Debug::LogWarning(
                    "[LayoutGroup] DataEquals failed: " + LayoutGroupExceptionText(std::current_exception()), this);
            }
            // DataEquals may have destroyed the cell; it is then neither kept nor released.
            if (!cell.Alive()) break;
            if (!equals) continue;
            // Two cells showing the same data: the one further up the old order keeps the index.
            if (kept.contains(i)) break;
            kept.emplace(i, cell);
            // The size travels with the cell to its new index, and a changed size marks that index
            // dirty for the pass below.
            UpdateLocalSize(i, cell.item->RectTransform()->sizeDelta());
            matched = true;
            break;
        }
        if (!matched && cell.Alive()) released.push_back(key);
    }
    // Looked up again by key, because an earlier cell's Release may have changed the group.
    for (int key : released)
        if (const Cell* cell = FindActive(key)) ToPool(key, Cell(*cell));
    activeCells = std::move(kept);

    // The order matters: the pass settles the positions, the content length is read from the last
    // one, and the cells are then placed from the cache.
    SetLocalPosition(count_, size_);
    StretchContentSize();
    PlaceActiveCells();

    if (count_ <= 0) {
        renderingMin_ = renderingMax_ = 0;
    } else if (!activeCells.empty()) {
        // Closes the range on the middle kept cell, and UpdateList widens it again from there.
        // With cells kept at 4, 5, 6 and 7, the iterator advances by 2 and both bounds become 6;
        // the walk passes over existing cells and fills the holes between them.
        auto median = activeCells.begin();
        std::advance(median, activeCells.size() / 2);
        renderingMin_ = renderingMax_ = median->first;
    }
}

void LayoutGroup::ForceUpdateElementCount(int elementCount) {
    renderingMin_ = renderingMax_ = 0;
    UpdateElementCount(elementCount);
}

LayoutGroup::LoopPosition LayoutGroup::LoopIndex(int index) const {
    if (!loop) return {index, 0, 0};
    if (index == 0) return {0, 0, 0};
    if (count_ <= 0) return {index, 0, 0};
    // Widened to long long first, so that the absolute value of INT_MIN does not overflow.
    const long long magnitude = std::llabs(static_cast<long long>(index));
    const int loops = static_cast<int>(magnitude / count_);
    // With 5 elements, index 7 gives {2, 1, 1}: element 2, one sequence after.
    if (index > 0) return {static_cast<int>(magnitude % count_), loops, 1};
    const int rest = static_cast<int>(magnitude % count_);
    if (rest == 0) return {0, loops, -1};
    // With 5 elements, index -7 has loops 1 and rest 2, giving {3, 2, -1}: element 3 moved back
    // two sequences, 3 - 10 = -7. An exact multiple such as -5 returns above as {0, 1, -1}, since
    // it needs no extra sequence.
    return {count_ - rest, loops + 1, -1};
}

Rect LayoutGroup::GetLocalPosition(int index) const {
    const LoopPosition position = LoopIndex(index);
    const Rect* entry = FindCache(position.dataIndex);
    Rect rect = entry ? *entry : Rect::zero();
    if (position.loops == 0 || position.sign == 0) return rect;
    const Rect* last = FindCache(count_ - 1);
    if (!last) return rect;
    // One whole sequence: every element with one spacing after it, without the paddings.
    float span;
    // The sign of the span follows the direction of the list. Top-down with top padding 10,
    // spacing 5 and three elements of height 20 at y -10, -35 and -60, it is -60 - 20 + 10 - 5 =
    // -75. Index 3 then lands at -10 - 75 = -85, and index -1, which is element 2 one sequence
    // back, at -60 + 75 = 15.
    if (scroll_ == Scroll::Vertical)
        span = reverse ? spacing + (last->y() + last->height() - static_cast<float>(padding.bottom))
                       : last->y() - last->height() + static_cast<float>(padding.top) - spacing;
    else
        span = reverse ? last->x() - last->width() + static_cast<float>(padding.right) - spacing
                       : spacing + (last->x() + last->width() - static_cast<float>(padding.left));
    const float shift = span * static_cast<float>(position.loops) * static_cast<float>(position.sign);
    if (scroll_ == Scroll::Vertical)
        rect.SetY(rect.y() + shift);
    else
        rect.SetX(rect.x() + shift);
    return rect;
}

Rect LayoutGroup::GetCenterElementRect(int& index) const {
    const Engine::RectTransform* viewport = viewportRect_.Get();
    const Rect r = viewport ? viewport->rect() : Rect::zero();
    // Half the gap plus 2 on either side of the centre line, so a centre that falls into a gap
    // still touches a neighbour: spacing 10 gives a band 14 thick. A spacing below -4 would make
    // it negative and is held at 0.
    const float band = std::max(spacing * 0.5f + 2.0f, 0.0f);
    Vector3 bandMin, bandMax;
    if (scroll_ == Scroll::Vertical) {
        const float cy = r.y() + r.height() * 0.5f;
        bandMin = Vector3(r.xMin(), cy - band, 0);
        bandMax = Vector3(r.xMax(), cy + band, 0);
    } else {
        const float cx = r.x() + r.width() * 0.5f;
        bandMin = Vector3(cx - band, r.yMin(), 0);
        bandMax = Vector3(cx + band, r.yMax(), 0);
    }
    if (viewport) {
        bandMin = viewport->TransformPoint(bandMin);
        bandMax = viewport->TransformPoint(bandMax);
    }
    // The lowest index touching the band wins. With loop it is returned unwrapped, so it may be
    // negative or past the count.
    for (int i = renderingMin_; i <= renderingMax_; ++i) {
        if (!WithinRange(i, bandMin, bandMax)) continue;
        index = i;
        return GetLocalPosition(i);
    }
    // Nothing at the centre: a range that reaches the start answers with the first element, one
    // that reaches the end with the last. When it reaches both, the first wins.
    if (renderingMin_ <= 0) {
        index = 0;
        return GetLocalPosition(0);
    }
    if (renderingMax_ >= count_) {
        index = count_ - 1;
        return GetLocalPosition(count_ - 1);
    }
    index = 0;
    return Rect::zero();
}

// ---- per-frame update

void LayoutGroup::UpdateList() {
    if (!createItemFunc || !viewportRect_ || !RectTransform()) return;
    UpdateLimitRect();
    DropDestroyedCells();

    const auto withinCap = [this] { return std::abs(renderingMax_ - renderingMin_) <= LayoutGroupRangeCap; };
    // A range closed on one kept cell (after a count change) walks outward from its neighbours:
    // the cell itself goes first when it is out of view, or it would stay behind, unreachable.
    if (renderingMin_ == renderingMax_) TryDelete(renderingMin_);
    while (withinCap() && TryDelete(renderingMin_ + 1)) ++renderingMin_;
    while (withinCap() && TryDelete(renderingMax_ - 1)) --renderingMax_;

    if (count_ > 0 && activeCells.empty()) {
        int first = 0;
        while (first < count_ && !WithinRange(first, limitMin, limitMax)) ++first;
        // The bounds start side by side and the walks below open them. If element 4 is the first
        // in view and 5 and 6 follow, the downward walk creates 4 and stops at 3, the upward one
        // creates 5 and 6 and stops at 7. With nothing in view no element qualifies, and the scan
        // repeats on the next update while there are no cells.
        renderingMin_ = first;
        renderingMax_ = first + 1;
    }

    while (withinCap() && TryCreate(renderingMin_)) --renderingMin_;
    while (withinCap() && TryCreate(renderingMax_)) ++renderingMax_;

    if (!autoResize) return;
    bool changed = false;
    for (const auto& [index, cell] : activeCells) {
        if (!cell.Alive()) continue;
        const Vector2 size = cell.item->RectTransform()->sizeDelta();
        // Comparing with the cache first keeps the pass, the content resize and the repositioning
        // away from frames in which no cell changed size.
        const Rect* entry = FindCache(index);
        if (entry && entry->size() == size) continue;
        UpdateLocalSize(index, size);
        changed = true;
    }
    if (!changed) return;
    // The zero size would only reach elements without an entry; existing entries keep their
    // measured sizes.
    SetLocalPosition(count_, Vector2::zero());
    StretchContentSize();
    PlaceActiveCells();
}

void LayoutGroup::UpdateLimitRect() {
    const Engine::RectTransform* viewport = viewportRect_.Get();
    if (!viewport) return;
    const Rect r = viewport->rect();
    if (r == oldViewportRect) return;
    oldViewportRect = r;
    // Kept in world space, because WithinRange compares after transforming the element's corners
    // through the content.
    limitMin = viewport->TransformPoint(
        Vector3(r.xMin() - LayoutGroupLimitMargin, r.yMin() - LayoutGroupLimitMargin, 0));
    limitMax = viewport->TransformPoint(
        Vector3(r.xMax() + LayoutGroupLimitMargin, r.yMax() + LayoutGroupLimitMargin, 0));
}

bool LayoutGroup::WithinRange(int index, Vector3 min, Vector3 max) const {
    const Engine::RectTransform* content = RectTransform();
    if (!content) return false;
    const Rect r = GetLocalPosition(index);
    Vector2 low(r.x(), r.y());
    Vector2 high(r.x() + r.width(), r.y() + r.height());
    // The element's box hangs from its position toward the content's far end.
    if ((scroll_ == Scroll::Vertical && !reverse) || (scroll_ == Scroll::Horizontal && reverse)) {
        // For a top-down list, an element at y -35 with height 20 covers -55 to -35 after the
        // shift.
        const Vector2 shift(r.width(), r.height());
        low = low - shift;
        high = high - shift;
    }
    const Vector3 corner1 = content->TransformPoint(Vector3(low.x, low.y, 0));
    const Vector3 corner2 = content->TransformPoint(Vector3(high.x, high.y, 0));
    // Boxes that merely touch count as overlapping. The test expects corner1 to stay the
    // lower-left corner after the transform.
    return !(max.x < corner1.x || min.x > corner2.x) && !(min.y > corner2.y || max.y < corner1.y);
}

// True means that the walk may go on past this index, whether the cell was there already or has
// just been requested.
bool LayoutGroup::TryCreate(int index) {
    // An empty list shows nothing, also when it loops.
    if (count_ <= 0) return false;
    if (!loop && (index < 0 || index >= count_)) return false;
    if (FindActive(index)) return true;
    if (!WithinRange(index, limitMin, limitMax)) return false;
    // AddItem logs its errors instead of throwing, so one failing element does not stop the walk
    // at its index.
    AddItem(index);
    return true;
}

// False for a missing cell as well as for one in view, so the shrinking loops stop at the first of
// either.
bool LayoutGroup::TryDelete(int index) {
    if (!loop && (index < 0 || index >= count_)) return false;
    const Cell* cell = FindActive(index);
    if (!cell || WithinRange(index, limitMin, limitMax)) return false;
    ToPool(index, Cell(*cell));
    return true;
}

void LayoutGroup::DropDestroyedCells() {
    std::erase_if(poolCells, [](const Cell& cell) { return !cell.Alive(); });
    // Collected first, because erasing and TryCreate both change activeCells during what would be
    // the walk over it. An index at or outside the bounds is left to the walks in UpdateList.
    std::vector<int> lost;
    for (const auto& [index, cell] : activeCells)
        if (!cell.Alive()) lost.push_back(index);
    for (int index : lost) {
        activeCells.erase(index);
        // A cell destroyed by someone else inside the rendered range is replaced.
        if (index > renderingMin_ && index < renderingMax_) TryCreate(index);
    }
}

// The pointer refers to the map's own node: other insertions leave it valid, erasing this index
// does not.
const LayoutGroup::Cell* LayoutGroup::FindActive(int index) {
    const auto found = activeCells.find(index);
    if (found == activeCells.end()) return nullptr;
    if (found->second.Alive()) return &found->second;
    activeCells.erase(found);
    return nullptr;
}

void LayoutGroup::AddItem(int index) {
    Cell cell;
    try {
        if (const Cell* active = FindActive(index)) {
            cell = *active;
        } else {
            // Cells destroyed while pooled are discarded on the way. ToPool appends at the back,
            // so the cell that has waited longest is reused first.
            while (!poolCells.empty() && !cell.Alive()) {
                cell = poolCells.front();
                poolCells.pop_front();
            }
            if (!cell.Alive()) cell = CreateCell();
            // Registered before it is filled: if UpdateData throws, the hidden cell still occupies
            // the index, and TryCreate finds it instead of retrying in every frame.
            activeCells[index] = cell;
        }
        UpdateData(index, cell);
    } catch (...) {
        Engine::Debug::LogException(std::current_exception(), this);
        // When the factory itself failed there is no cell to hide, and logging is all that
        // happens.
        if (cell.Alive())
            if (auto* rect = cell.item->RectTransform()) rect->gameObject()->SetActive(false);
    }
}

LayoutGroup::Cell LayoutGroup::CreateCell() {
    IListItem* item = createItemFunc();
    if (!item) throw Engine::InvalidOperationException("[LayoutGroup] createItemFunc returned no cell.");
    Engine::RectTransform* rect = item->RectTransform();
    if (!rect) throw Engine::InvalidOperationException("[LayoutGroup] The new cell has no RectTransform.");
    auto* owner = dynamic_cast<Engine::Component*>(item);
    // An item that is not a component itself is tracked through its RectTransform, so Alive still
    // notices its destruction.
    Cell cell{item, Engine::ObjectRef<Engine::Component>(owner ? owner : rect)};
    rect->SetParent(RectTransform(), false);
    // The cell stays out here until UpdateData gives it the position of its element.
    rect->SetAnchoredPosition(Vector2(10000, 10000));
    // Measured before the alignment changes the anchors and written back afterwards, so the cell
    // keeps its dimensions. From then on sizeDelta is read as the cell's size.
    const Rect bounds = rect->rect();
    Brivel::RectTransformExtension::SetAlignment(rect, anchor);
    rect->SetSizeDelta(Vector2(bounds.width(), bounds.height()));
    return cell;
}

void LayoutGroup::UpdateData(int index, const Cell& cell) {
    // Only the cell's data uses the wrapped index; the measured size and the position below use
    // the raw one.
    const int dataIndex = loop ? LoopIndex(index).dataIndex : index;
    const bool shown = cell.item->UpdateData(dataIndex);
    if (!cell.Alive()) return;
    Engine::RectTransform* rect = cell.item->RectTransform();
    rect->gameObject()->SetActive(shown);
    // A cell that declines to be shown remains active under its index, so it is not requested
    // again by the next walk.
    if (!shown) return;
    // Rebuilt at once, so that the size read on the next step already reflects the new content.
    if (autoResize && (rect->GetComponent<Engine::LayoutGroup>() || rect->GetComponent<Engine::ContentSizeFitter>()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    UpdateLocalSize(index, rect->sizeDelta());
    SetLocalPosition(count_, Vector2::zero());
    rect->SetAnchoredPosition(GetLocalPosition(index).position());
}

// `cell` must not refer to the entry in activeCells: the erase destroys that entry, and Release is
// still called through `cell` afterwards. Callers therefore pass a copy.
void LayoutGroup::ToPool(int index, const Cell& cell) {
    Engine::RectTransform* rect = cell.item->RectTransform();
    if (rect) rect->gameObject()->SetActive(false);
    poolCells.push_back(cell);
    activeCells.erase(index);
    try {
        // Called last, when pool and map already agree, so a throwing or re-entrant Release finds
        // the bookkeeping complete.
        cell.item->Release();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception(), this);
    }
}

// Reads cached positions only, so it has to follow a position pass.
void LayoutGroup::PlaceActiveCells() {
    for (const auto& [index, cell] : activeCells)
        if (cell.Alive()) cell.item->RectTransform()->SetAnchoredPosition(GetLocalPosition(index).position());
}

// ---- sizes

void LayoutGroup::UpdateLocalSize(int index, Vector2 size) {
    if (Rect* entry = FindCache(index)) {
        // An unchanged size leaves dirtyFrom alone, and the next pass can skip the element.
        if (LayoutGroupSameSize(entry->size(), size)) return;
        entry->SetSize(size);
    } else if (index >= 0 && static_cast<std::size_t>(index) < cacheSlots.size()) {
        CacheSlot& slot = cacheSlots[static_cast<std::size_t>(index)];
        // The position is a placeholder; the pass moves the entry to its cursor, which the dirty
        // mark below ensures.
        slot.rect = Rect(Vector2::zero(), size);
        slot.present = true;
        ++cacheCount;
    } else {
        sparseCache.emplace(index, Rect(Vector2::zero(), size));
        ++cacheCount;
    }
    // Negative loop indexes lie outside the pass, which starts at 0, so they never mark anything
    // dirty.
    if (index >= 0) dirtyFrom = std::min(dirtyFrom, index);
}

void LayoutGroup::StretchContentSize() {
    const float length = SetContentStretch(GetLocalPosition(count_ - 1));
    // Strictly longer: content exactly as long as the viewport does not count as scrolling.
    effectiveScroll = ViewportLength() < length;
    changeEffectiveScrollSubject.OnNext(effectiveScroll);
}

float LayoutGroup::SetContentStretch(const Rect& lastRect) {
    Engine::RectTransform* content = RectTransform();
    if (scroll_ == Scroll::Vertical) {
        // The absolute value serves both directions, as y is negative in a top-down list. A last
        // element at y -60 with height 20 and bottom padding 10 gives a length of 90.
        const float length = std::abs(lastRect.y()) + lastRect.height() + static_cast<float>(padding.bottom);
        if (content) Brivel::RectTransformExtension::TopStretch(content, Vector2(0, 1), length);
        return length;
    }
    const float length = std::abs(lastRect.x()) + lastRect.width() + static_cast<float>(padding.right);
    if (content) Brivel::RectTransformExtension::LeftStretch(content, length);
    return length;
}

// ---- the position cache

const Rect* LayoutGroup::FindCache(int index) const {
    // An index covered by the slots is never sought in the sparse map; GrowCacheTo moves such
    // entries over, so each index has one home. The returned pointer is good only until the slots
    // grow.
    if (index >= 0 && static_cast<std::size_t>(index) < cacheSlots.size()) {
        const CacheSlot& slot = cacheSlots[static_cast<std::size_t>(index)];
        return slot.present ? &slot.rect : nullptr;
    }
    const auto found = sparseCache.find(index);
    return found != sparseCache.end() ? &found->second : nullptr;
}

Rect* LayoutGroup::FindCache(int index) {
    return const_cast<Rect*>(static_cast<const LayoutGroup*>(this)->FindCache(index));
}

void LayoutGroup::ClearCache() {
    cacheSlots.clear();
    sparseCache.clear();
    cacheCount = 0;
    // Zero valid elements force the next pass to start at the beginning, even with nothing marked
    // dirty.
    validPassCount = 0;
    dirtyFrom = INT_MAX;
    hasPassKey = false;
}

void LayoutGroup::GrowCacheTo(int elementCount) {
    // The slots never shrink: after the count drops, the entries behind it keep their sizes and
    // are used again if it rises.
    if (elementCount <= 0 || static_cast<std::size_t>(elementCount) <= cacheSlots.size()) return;
    const int firstNew = static_cast<int>(cacheSlots.size());
    cacheSlots.resize(static_cast<std::size_t>(elementCount));
    // Entries made ahead of the pass move into their slots.
    for (auto it = sparseCache.lower_bound(firstNew);
         it != sparseCache.end() && it->first < elementCount;) {
        // With 5 slots, a sparse entry at 7 and a growth to 10, the entry moves to slot 7.
        // cacheCount stays the same, as it was counted when it was made.
        CacheSlot& slot = cacheSlots[static_cast<std::size_t>(it->first)];
        slot.rect = it->second;
        slot.present = true;
        it = sparseCache.erase(it);
    }
}

int LayoutGroup::BeginPositionPass(int elementCount, const PassKey& key, Vector2& cursor) {
    if (!hasPassKey || key != lastPassKey) {
        validPassCount = 0;
        lastPassKey = key;
        hasPassKey = true;
    }
    GrowCacheTo(elementCount);
    // Everything before the lowest of the three is still right. With 100 valid elements and
    // element 40 resized, the pass starts at 40 with the cursor stored after 39; with none resized
    // and the count raised to 120, it starts at 100.
    const int start = std::max(0, std::min({dirtyFrom, validPassCount, elementCount}));
    if (start > 0) cursor = cacheSlots[static_cast<std::size_t>(start - 1)].cursorAfter;
    return start;
}

// An existing entry keeps its own size and ignores `elementSize`, which is how measured sizes
// outlive later passes. BeginPositionPass must have run first, so that the slot exists.
const Rect& LayoutGroup::PlaceElement(int index, Vector2 cursor, Vector2 elementSize) {
    CacheSlot& slot = cacheSlots[static_cast<std::size_t>(index)];
    if (!slot.present) {
        slot.rect = Rect(cursor, elementSize);
        slot.present = true;
        ++cacheCount;
    } else if (!(slot.rect.position() == cursor)) {
        slot.rect.SetPosition(cursor);
    }
    return slot.rect;
}

// Needed for every visited element, since a later pass may resume right behind any of them and
// reads its cursor from here.
void LayoutGroup::EndElement(int index, Vector2 cursorAfter) {
    cacheSlots[static_cast<std::size_t>(index)].cursorAfter = cursorAfter;
}

void LayoutGroup::EndPositionPass(int elementCount) {
    // May also go down: after a pass over 60 of formerly 100 elements, growing back to 100 places
    // elements 60 to 99 again.
    validPassCount = std::max(elementCount, 0);
    dirtyFrom = INT_MAX;
}

}  // namespace Brivel::UI
