#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/RectOffset.h"

namespace Engine {
class Component;
}

namespace Brivel::UI {

class IListItem;

// A recycling list or grid on a scroll view's content: any number of elements, cells only for the
// ones in view. Each element's rectangle (the anchored position its cell gets, and its size) is
// kept in a position cache in the content's space; a cell's own size is fed back after it is
// filled. Every frame from the fourth after creation, in the late update and whether the list is
// on screen or not, cells whose element left the viewport grown by 30 units go to a pool, and
// elements that came into view take the first pooled cell or a new one from the factory; at most
// about a hundred cells exist whatever the element size. The group never destroys a cell; cells
// stay children of the content, active or pooled.
//
// The content is anchored at its top edge (vertical) or left edge (horizontal), or at the bottom
// or right edge for a list in reverse order, so for a top-anchored list y runs negative downward.
// Errors from the factory and from a cell's UpdateData are logged and the cell is hidden; an
// error from DataEquals is logged as a warning and counts as no match.
class LayoutGroup : public Engine::MonoBehaviour {
public:
    using RequiredComponents = std::tuple<Engine::RectTransform>;

    enum class Scroll { Horizontal = 0, Vertical = 1 };
    ENGINE_ENUM_IN_CLASS(Scroll, Horizontal, Vertical)

    using CreateItemFunc = std::function<IListItem*()>;

    // Where an index of a looping list falls: the element it shows, how many whole sequences it
    // lies away from 0..count-1, and on which side (+1 after, -1 before, 0 for none).
    struct LoopPosition {
        int dataIndex = 0;
        int loops = 0;
        int sign = 0;
        friend bool operator==(const LoopPosition&, const LoopPosition&) = default;
    };

    LayoutGroup();
    ~LayoutGroup() override;

    // Settings of the screen template.
    // Cells may change their size after being filled; their sizes are measured every frame.
    bool autoResize = false;
    // Anchor preset of every newly created cell.
    Engine::TextAnchor anchor = Engine::TextAnchor::UpperLeft;
    // Distance of the elements from the content's edges; the grid rewrites two of the values.
    Engine::RectOffset padding;
    // Gap between consecutive elements along the scroll axis; in the grid, between columns.
    float spacing = 0;
    // Elements run from the bottom up (vertical) or from right to left (horizontal).
    bool reverse = false;
    // Element indexes wrap: the sequence repeats endlessly both ways.
    bool loop = false;

    // Makes the list live: the scroll axis is horizontal when `horizontal` is set, else vertical
    // (`vertical` is not read). `elementSize` is the size of an element not filled yet, the factory
    // makes new cells. Cells that exist already are neither pooled nor moved.
    // ArgumentNullException without a viewport or a factory.
    void Initialize(bool horizontal, bool vertical, Engine::RectTransform* viewportTransform, int elementCount,
                    Engine::Vector2 elementSize, CreateItemFunc createItem);
    // The data changed: cells whose DataEquals holds for an index of the rendered range move to it
    // without being refilled, the others go to the pool; the next frames fill the gaps.
    void UpdateElementCount(int elementCount);
    // The same after emptying the rendered range: only a cell showing element 0 survives.
    void ForceUpdateElementCount(int elementCount);

    // The element's cached rectangle, shifted by whole sequences for loop indexes; the zero
    // rectangle for an element without a cache entry.
    Engine::Rect GetLocalPosition(int index) const;
    // The element at the viewport's centre (`index` receives it) and its rectangle.
    Engine::Rect GetCenterElementRect(int& index) const;
    // (index, 0, 0) without loop; integer division truncates toward zero.
    LoopPosition LoopIndex(int index) const;

    // The content is longer than the viewport along the scroll axis.
    bool EffectiveScroll() const { return effectiveScroll; }
    // EffectiveScroll, on every computation of the content's size.
    Engine::Rx::Observable<bool> onChangeEffectiveScroll() const { return changeEffectiveScrollSubject; }
    bool Loop() const { return loop; }
    bool Reverse() const { return reverse; }
    bool Initialized() const { return initialized; }

    // State, for owners and diagnostics.
    int count() const { return count_; }
    Scroll scroll() const { return scroll_; }
    Engine::Vector2 size() const { return size_; }
    // Exclusive bounds of the indexes that hold cells.
    int renderingMin() const { return renderingMin_; }
    int renderingMax() const { return renderingMax_; }
    Engine::RectTransform* viewportRect() const { return viewportRect_.Get(); }
    // The cells by ascending element index (with loop an index may be negative or past count).
    std::vector<std::pair<int, IListItem*>> activeItems() const;
    // The cell at an index, or null.
    IListItem* ActiveItem(int index) const;
    std::size_t poolCount() const;

protected:
    // Called by Initialize before the first position pass.
    virtual void OnInitialize(Engine::Vector2 elementSize) = 0;
    // The position pass over elements 0..elementCount-1: entries missing get `elementSize`.
    virtual void SetLocalPosition(int elementCount, Engine::Vector2 elementSize) = 0;
    // Sizes the content for the last element's rectangle and returns its length along the axis.
    virtual float SetContentStretch(const Engine::Rect& lastRect);

    // The content's rectangle (this component's own).
    Engine::RectTransform* RectTransform() const;
    Engine::Vector2 ViewportSize() const;
    // The viewport's height (vertical) or width (horizontal).
    float ViewportLength() const;

    // The position pass resumes where the entries start to differ from the last pass: everything
    // it reads besides the entries goes into the key, and a different key runs the whole pass.
    using PassKey = std::array<float, 10>;
    // Returns the first index to visit; `cursor` (the pass's start) becomes the running position
    // there.
    int BeginPositionPass(int elementCount, const PassKey& key, Engine::Vector2& cursor);
    // Makes the entry (cursor, elementSize) when missing, or moves it to the cursor; returns it.
    const Engine::Rect& PlaceElement(int index, Engine::Vector2 cursor, Engine::Vector2 elementSize);
    // The running position after element `index`.
    void EndElement(int index, Engine::Vector2 cursorAfter);
    void EndPositionPass(int elementCount);
    // The number of entries the cache holds.
    std::size_t PositionCacheCount() const { return cacheCount; }

    void OnDestroy() override;

private:
    struct Cell {
        IListItem* item = nullptr;
        // The component behind the cell: a destroyed cell reads as missing, never as freed memory.
        Engine::ObjectRef<Engine::Component> owner;
        bool Alive() const { return item && owner; }
    };
    struct CacheSlot {
        Engine::Rect rect;
        Engine::Vector2 cursorAfter;
        bool present = false;
    };

    void UpdateList();
    void UpdateLimitRect();
    bool WithinRange(int index, Engine::Vector3 min, Engine::Vector3 max) const;
    bool TryCreate(int index);
    bool TryDelete(int index);
    void AddItem(int index);
    Cell CreateCell();
    void UpdateData(int index, const Cell& cell);
    void ToPool(int index, const Cell& cell);
    void UpdateLocalSize(int index, Engine::Vector2 size);
    void StretchContentSize();
    void PlaceActiveCells();
    // Forgets cells destroyed from outside, refilling their elements when in view.
    void DropDestroyedCells();
    // The live cell at an index; a destroyed one is dropped.
    const Cell* FindActive(int index);

    const Engine::Rect* FindCache(int index) const;
    Engine::Rect* FindCache(int index);
    void ClearCache();
    void GrowCacheTo(int elementCount);

    Engine::PlayerLoopRegistration lateUpdate;
    int createdFrame = 0;

    int count_ = 0;
    Engine::Vector2 size_;
    CreateItemFunc createItemFunc;
    int renderingMin_ = 0;
    int renderingMax_ = 0;
    std::map<int, Cell> activeCells;
    std::deque<Cell> poolCells;
    Scroll scroll_ = Scroll::Vertical;
    Engine::ObjectRef<Engine::RectTransform> viewportRect_;
    Engine::Vector3 limitMin;
    Engine::Vector3 limitMax;
    Engine::Rect oldViewportRect;
    bool effectiveScroll = false;
    Engine::Rx::Subject<bool> changeEffectiveScrollSubject;
    mutable Engine::ObjectRef<Engine::RectTransform> rectTransformCache;
    bool initialized = false;

    // Entries of indexes 0..n-1 in order; others (loop indexes, entries made by a size before the
    // pass reached them) in the sparse map.
    std::vector<CacheSlot> cacheSlots;
    std::map<int, Engine::Rect> sparseCache;
    std::size_t cacheCount = 0;
    // Leading elements whose entries and running positions agree with the last pass's key.
    int validPassCount = 0;
    // The lowest index whose entry changed size (or appeared) since the last pass.
    int dirtyFrom = INT_MAX;
    PassKey lastPassKey{};
    bool hasPassKey = false;
};

}  // namespace Brivel::UI
