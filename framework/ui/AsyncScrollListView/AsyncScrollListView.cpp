/*
 * Lays the rows of a bound collection out on a few recycled cells. Whatever needs a cell for a row
 * gets it from AddCellToActivePool, which takes an idle one or instantiates it, binds it when
 * needed and places it by the cached heights. CheckOutBoundsCell returns cells that left the view
 * and fills the edges. The height cache and the cells' currentIndex use the same row numbers, so a
 * collection change shifts both before any layout. Events raised on the way may destroy the list
 * or a cell, hence the repeated tests of destroyed_ and gameObject().
 */
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Vector3.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/R7Debug.h"

namespace Brivel::AsyncScrollListView {

namespace {

// A flatter cell counts as this tall about its centre when tested against the view.
constexpr float MinVisibleHeight = 1;

}  // namespace

AsyncScrollListView::AsyncScrollListView() = default;
AsyncScrollListView::~AsyncScrollListView() = default;

// ---- creation and destruction

void AsyncScrollListView::Awake() {
    for (const CellTemplate& prefab : registerCellViewList) RegisterPrefab(prefab);

    Engine::GameObject* pool = Engine::GameObject::CreateUI("Pool", transform());
    auto* poolRect = static_cast<Engine::RectTransform*>(pool->transform());
    poolRect->SetLocalScale({1, 1, 1});
    poolRect->SetAnchoredPosition3D({0, 0, 0});
    // The pool takes the size of the view, so idle cells have a parent of that size while they
    // wait.
    if (VerticalScroller* scroller = Scroller(); scroller && scroller->View())
        poolRect->SetSizeDelta(scroller->View()->rect().size());
    poolRoot_ = pool;

    if (VerticalScroller* scroller = Scroller()) {
        scrollSubscription_ = scroller->NormalizedPositionObs().Subscribe([this](float) { OnNormalizedPosition(); });
    } else {
        R7Debug::LogError("AsyncScrollListView: no verticalScroller is set", this);
    }
}

void AsyncScrollListView::OnDestroy() {
    // Set before anything is torn down: methods that raise events test it afterwards to stop
    // early.
    destroyed_ = true;
    scrollSubscription_.Dispose();
    subscriptions_.Clear();
    cellSubscriptions_.Clear();
    // Without a collection DataCount() is 0 and RecordAt() gives null, so a late call finds no
    // rows to lay out.
    dataList_.reset();
}

void AsyncScrollListView::OnNormalizedPosition() {
    // The list moves the content itself while it lays out. Such a move must not start another
    // check from here, so it is dropped while the flag is up.
    if (ignoreScrollUpdate_) return;
    ListScope scope = IgnoreScrollUpdateScope();
    CheckOutBoundsCell();
}

ListScope AsyncScrollListView::IgnoreScrollUpdateScope() {
    ignoreScrollUpdate_ = true;
    // The closure holds an object reference and not a bare pointer, because the list may be gone
    // by the time the scope ends.
    return ListScope([self = Engine::ObjectRef<AsyncScrollListView>(this)] {
        if (AsyncScrollListView* list = self.Get()) list->ignoreScrollUpdate_ = false;
    });
}

// ---- templates

void AsyncScrollListView::RegisterPrefab(const CellTemplate& prefab) {
    if (prefab.IsEmpty()) return;
    // Templates are builders: the cell's kind is read from a copy that never wakes.
    Engine::GameObject* holder = Engine::GameObject::CreateUI("TemplateProbe", transform());
    // Must come before the copy is made under it: a copy under an inactive parent is inactive too.
    holder->SetActive(false);
    RowKind kind;
    try {
        Engine::GameObject* copy = prefab.Instantiate(holder->transform());
        if (auto* cell = copy ? copy->GetComponent<AsyncListCellView>() : nullptr) kind = cell->DataType();
    } catch (const std::exception&) {
        // A template whose probing throws is treated like one without a cell: the kind stays empty
        // and nothing is registered.
        kind = RowKind();
    }
    // Takes the probe copy with it, as that is its child. This runs on the failing path as well,
    // so no holder is left in the scene.
    Engine::Object::DestroyImmediate(holder);
    if (!kind.IsRowKind()) return;
    prefabTypeDic_[kind] = prefab;
}

// ---- binding

int AsyncScrollListView::DataCount() const { return dataList_ ? dataList_->Count() : 0; }

AsyncScrollListView::Record AsyncScrollListView::RecordAt(int index) const {
    // Out-of-range rows give null, which callers take as "no such row". The result is a shared
    // pointer by value, so the record outlives a change of the collection made by a handler.
    if (!dataList_ || index < 0 || index >= dataList_->Count()) return nullptr;
    return (*dataList_)[index];
}

void AsyncScrollListView::ReloadAllData(std::optional<Collection> collection, ScrollPos scrollPos) {
    const auto alive = shared_from_this();
    // Comes before the test for a collection, so that passing none still empties the display.
    ResetPool();
    if (!collection) return;
    // The old collection's handlers go first; otherwise its changes would shift rows that now
    // belong to the new one.
    subscriptions_.Clear();
    dataList_ = collection;
    Subscribe(*collection);
    // An empty collection stays subscribed, and its first row arrives later through InsertData.
    if (collection->Count() == 0) return;
    if (scrollPos == ScrollPos::Bottom)
        ToBottom();
    else
        ToTop();
}

void AsyncScrollListView::Subscribe(const Collection& collection) {
    // Each handler keeps the list alive for its length: a subscriber of the list's own streams may
    // destroy it meanwhile.
    subscriptions_.Add(collection.ObserveReset().Subscribe([this](Engine::Rx::Unit) {
        const auto alive = shared_from_this();
        ResetPool();
    }));
    subscriptions_.Add(collection.ObserveAdd().Subscribe([this](const Engine::Rx::CollectionAddEvent<Record>& e) {
        const auto alive = shared_from_this();
        InsertData(e.Value, e.Index);
    }));
    subscriptions_.Add(collection.ObserveMove().Subscribe([this](const Engine::Rx::CollectionMoveEvent<Record>& e) {
        const auto alive = shared_from_this();
        MoveData(e.Value, e.OldIndex, e.NewIndex);
    }));
    subscriptions_.Add(collection.ObserveRemove().Subscribe([this](const Engine::Rx::CollectionRemoveEvent<Record>& e) {
        const auto alive = shared_from_this();
        RemoveData(e.Value, e.Index);
    }));
    subscriptions_.Add(collection.ObserveReplace().Subscribe([this](const Engine::Rx::CollectionReplaceEvent<Record>& e) {
        const auto alive = shared_from_this();
        OnReplace(e.Index, e.OldValue, e.NewValue);
    }));
}

void AsyncScrollListView::OnReplace(int index, const Record& oldValue, const Record& newValue) {
    // A cell shows one row kind only: a record of another kind takes the row as a new row would.
    const bool sameKind = oldValue && newValue && RowKind::OfRecord(*oldValue) == RowKind::OfRecord(*newValue);
    if (sameKind) {
        ReloadByIndex(index);
        return;
    }
    // Removal shifts the later rows up by one and the insertion shifts them down again, so they
    // end on their old numbers. A null record on either side takes this way too.
    RemoveData(oldValue, index);
    if (!destroyed_) InsertData(newValue, index);
}

void AsyncScrollListView::Reload() { ReloadActiveCells(true); }

void AsyncScrollListView::ReloadByDataId(std::uint64_t id) {
    if (!dataList_) return;
    const int count = dataList_->Count();
    for (int i = 0; i < count; ++i) {
        const Record& record = (*dataList_)[i];
        if (record && record->id == id) {
            ReloadByIndex(i);
            // Stops at the first match, and also because the reload raises events that may have
            // changed the collection being walked.
            return;
        }
    }
}

// ---- pools

Engine::Transform* AsyncScrollListView::PoolRoot() const {
    Engine::GameObject* pool = poolRoot_.Get();
    return pool ? pool->transform() : nullptr;
}

void AsyncScrollListView::PruneDestroyed() {
    // Comparisons elsewhere dereference these references without a test, so dead ones have to be
    // dropped first.
    std::erase_if(activePool_, [](const CellRef& cell) { return !cell; });
    for (auto& [kind, idle] : prefabPool_) std::erase_if(idle, [](const CellRef& cell) { return !cell; });
}

std::vector<AsyncListCellView*> AsyncScrollListView::ActiveCells() const {
    // A snapshot of plain pointers in pool order. Callers loop over it while ReturnToPool erases
    // from activePool_, which would break a loop over the pool itself.
    std::vector<AsyncListCellView*> cells;
    for (const CellRef& cell : activePool_)
        if (AsyncListCellView* live = cell.Get()) cells.push_back(live);
    return cells;
}

std::vector<AsyncListCellView*> AsyncScrollListView::IdleCells(const RowKind& kind) const {
    std::vector<AsyncListCellView*> cells;
    if (auto found = prefabPool_.find(kind); found != prefabPool_.end())
        for (const CellRef& cell : found->second)
            if (AsyncListCellView* live = cell.Get()) cells.push_back(live);
    return cells;
}

void AsyncScrollListView::ResetPool() {
    // A scroll still in motion would go on moving content that is about to be emptied.
    if (VerticalScroller* scroller = Scroller()) scroller->StopMove();
    PruneDestroyed();
    for (AsyncListCellView* cell : ActiveCells()) ReturnToPool(cell);
    activePool_.clear();
    cellHeightCache_.clear();
    // Runs after the active cells have been returned, so that they are included. A cell that kept
    // its binding would be shown for a record with the same id without being bound again.
    ResetPooledCellData();
    if (VerticalScroller* scroller = Scroller()) {
        if (Engine::RectTransform* content = scroller->Content()) {
            content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 0);
            content->SetAnchoredPosition({content->anchoredPosition().x, 0});
        }
    }
    // With the active pool empty this publishes (-1, -1).
    NotifyDisplayIndex();
}

void AsyncScrollListView::ResetPooledCellData() {
    for (auto& [kind, idle] : prefabPool_)
        for (const CellRef& cell : idle)
            if (AsyncListCellView* live = cell.Get()) live->ResetDataIdIndex();
}

AsyncListCellView* AsyncScrollListView::GetFromPool(const RowKind& kind, std::uint64_t id) {
    auto found = prefabPool_.find(kind);
    if (found != prefabPool_.end()) {
        auto& idle = found->second;
        std::erase_if(idle, [](const CellRef& cell) { return !cell; });
        // An idle cell still bound to this id comes first, since it can be shown again without new
        // binding work. Failing that, a cell that says it can be reused is taken, and failing that
        // a new one is made.
        auto taken = std::find_if(idle.begin(), idle.end(),
                                  [id](const CellRef& cell) { return cell->isBound && cell->dataId == id; });
        if (taken == idle.end())
            taken = std::find_if(idle.begin(), idle.end(), [](const CellRef& cell) { return cell->CanReuse(); });
        if (taken != idle.end()) {
            AsyncListCellView* cell = taken->Get();
            // The pointer is read out beforehand, as erasing invalidates the iterator. From here
            // until AddCellToActivePool inserts it, the cell is in neither pool.
            idle.erase(taken);
            cell->gameObject()->SetActive(true);
            return cell;
        }
    }
    return CreatePrefab(kind);
}

void AsyncScrollListView::ForgetIdleBinding(const Record& record) {
    if (!record) return;
    auto found = prefabPool_.find(RowKind::OfRecord(*record));
    if (found == prefabPool_.end()) return;
    for (const CellRef& cell : found->second)
        if (AsyncListCellView* idle = cell.Get(); idle && idle->isBound && idle->dataId == record->id) idle->ResetDataIdIndex();
}

AsyncListCellView* AsyncScrollListView::CreatePrefab(const RowKind& kind) {
    // Raised before the lookup, so that a template registered by a handler is found just below.
    onTryGetPrefabSubject_.OnNext(kind);
    if (destroyed_) return nullptr;
    auto found = prefabTypeDic_.find(kind);
    if (found == prefabTypeDic_.end()) {
        R7Debug::LogError(kind.Name() + "が登録されていません。ResistPrefabで事前に登録してください", this);
        return nullptr;
    }
    // Held by value: a registration made by code that runs during instantiation could overwrite
    // the map entry.
    const CellTemplate prefab = found->second;
    Engine::GameObject* copy = prefab.Instantiate(PoolRoot());
    auto* cell = copy ? copy->GetComponent<AsyncListCellView>() : nullptr;
    if (!cell) {
        R7Debug::LogError((copy ? copy->name() : prefab.path()) + "にAsyncListCellViewを継承したコンポーネントをアタッチしてください",
                          this);
        Engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    // A cell that asks for a reload may have changed its height, so the cells are measured and
    // placed again and the edges refilled. These subscriptions last until the list is destroyed,
    // because cells are kept from one collection to the next.
    cellSubscriptions_.Add(cell->ReloadObs().Subscribe([this](int) {
        const auto alive = shared_from_this();
        if (destroyed_) return;
        ReCalculateCellPosition();
        CheckOutBoundsCell();
    }));
    onCreateSubject_.OnNext(cell);
    // A handler of the event, or OnCreate below, may destroy the cell; the caller then gets null
    // instead of a dead cell.
    if (!cell->gameObject()) return nullptr;
    cell->OnCreate();
    return cell->gameObject() ? cell : nullptr;
}

// Moves a cell from the active to the idle pool. Its binding and its cached row height are both
// left alone: the first lets the same row come back without binding, the second keeps the rows
// after it in place. Callers that need a fresh binding call ResetDataIdIndex first.
void AsyncScrollListView::ReturnToPool(AsyncListCellView* cell) {
    if (!cell || !cell->gameObject()) return;
    auto& idle = prefabPool_[cell->DataType()];
    std::erase_if(activePool_, [cell](const CellRef& active) { return active.Get() == cell || !active; });
    // Returning a cell twice must not list it twice, or two rows could later be given the same
    // cell.
    if (std::none_of(idle.begin(), idle.end(), [cell](const CellRef& other) { return other.Get() == cell; }))
        idle.emplace_back(cell);
    cell->transform()->SetParent(PoolRoot(), false);
    cell->gameObject()->SetActive(false);
}

// ---- geometry

float AsyncScrollListView::ViewHeight() const {
    VerticalScroller* scroller = Scroller();
    Engine::RectTransform* view = scroller ? scroller->View() : nullptr;
    // A height of 0 without a view makes the filling loops stop after the first row with a
    // positive height.
    return view ? view->rect().height() : 0;
}

float AsyncScrollListView::CellHeight(AsyncListCellView* cell) {
    Engine::RectTransform* rect = cell->RectTransform();
    return rect ? rect->rect().height() : 0;
}

float AsyncScrollListView::SumOfCachedHeightsBelow(int index) const {
    float sum = 0;
    // "Below" refers to smaller row numbers, which are higher on the screen. With the cache {0:
    // 60, 1: 70, 4: 50}, index 4 gives 130; rows 2 and 3 have no entry and add nothing.
    for (auto it = cellHeightCache_.begin(); it != cellHeightCache_.end() && it->first < index; ++it) sum += it->second;
    return sum;
}

void AsyncScrollListView::CalculateCellPosition(AsyncListCellView* cell) {
    // The cached height includes the gap after the row. With a cellSpace of 10 used as padding and
    // rows 50 tall, each entry is 60 and row 2 sits at -(10 + 60 + 60) = -130.
    cellHeightCache_[cell->currentIndex] = CellHeight(cell) + cellSpace;
    if (Engine::RectTransform* rect = cell->RectTransform())
        rect->SetAnchoredPosition({0, -(TopPadding() + SumOfCachedHeightsBelow(cell->currentIndex))});
}

void AsyncScrollListView::ReCalculateCellPosition() {
    // Measured first, then placed in one walk of the cache: a long list remembers every row it
    // has shown, and summing the rows above each cell apart costs a walk per cell.
    std::vector<AsyncListCellView*> cells = ActiveCells();
    for (AsyncListCellView* cell : cells) cellHeightCache_[cell->currentIndex] = CellHeight(cell) + cellSpace;
    // The walk below only moves forward through the cache, so the cells have to be in row order.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const AsyncListCellView* a, const AsyncListCellView* b) { return a->currentIndex < b->currentIndex; });
    float above = 0;
    auto next = cellHeightCache_.begin();
    for (AsyncListCellView* cell : cells) {
        // Adds the cached rows between the previous cell and this one, including those without a
        // cell. The cell's own height is left for the next cell's turn.
        for (; next != cellHeightCache_.end() && next->first < cell->currentIndex; ++next) above += next->second;
        if (Engine::RectTransform* rect = cell->RectTransform()) rect->SetAnchoredPosition({0, -(TopPadding() + above)});
    }
    AdjustContentSize();
}

void AsyncScrollListView::AdjustContentSize() {
    VerticalScroller* scroller = Scroller();
    Engine::RectTransform* content = scroller ? scroller->Content() : nullptr;
    if (!content) return;
    float sum = 0;
    for (const auto& [index, height] : cellHeightCache_) sum += height;
    // Each entry carries a gap, and the one after the last row is taken off again. Two rows of 50
    // with gap and padding 10 give 10 + 10 + (120 - 10) = 130. A short list still gets the full
    // height of the view.
    const float height = std::max(TopPadding() + BottomPadding() + (sum - cellSpace), ViewHeight());
    content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    scroller->AdjustPosition();
}

bool AsyncScrollListView::IsInViewRect(AsyncListCellView* cell, float scale) const {
    VerticalScroller* scroller = Scroller();
    Engine::RectTransform* view = scroller ? scroller->View() : nullptr;
    Engine::RectTransform* rect = cell ? cell->RectTransform() : nullptr;
    if (!view || !rect) return false;
    float bottom = 0;
    float top = 0;
    bool first = true;
    // The corners are brought into the view's own space, so the test holds however far the content
    // has been scrolled.
    for (const Engine::Vector3& corner : rect->GetWorldCorners()) {
        const float y = view->InverseTransformPoint(corner).y;
        bottom = first ? y : std::min(bottom, y);
        top = first ? y : std::max(top, y);
        first = false;
    }
    // A cell of height 0 centred at 5 is tested as 4.5 to 5.5.
    if (top - bottom < MinVisibleHeight) {
        const float centre = (top + bottom) / 2;
        bottom = centre - MinVisibleHeight / 2;
        top = centre + MinVisibleHeight / 2;
    }
    const Engine::Rect viewRect = view->rect();
    // Merely touching an edge counts as being in view.
    return bottom <= viewRect.yMax() * scale && top >= viewRect.yMin() * scale;
}

// ---- the active cells

AsyncListCellView* AsyncScrollListView::ActiveCellAt(int index) const {
    for (const CellRef& cell : activePool_)
        if (AsyncListCellView* live = cell.Get(); live && live->currentIndex == index) return live;
    return nullptr;
}

void AsyncScrollListView::SortActive() {
    // The comparison dereferences both sides, so dead cells must be gone before sorting.
    std::erase_if(activePool_, [](const CellRef& cell) { return !cell; });
    std::stable_sort(activePool_.begin(), activePool_.end(),
                     [](const CellRef& a, const CellRef& b) { return a->currentIndex < b->currentIndex; });
}

void AsyncScrollListView::NotifyDisplayIndex() {
    const std::vector<AsyncListCellView*> cells = ActiveCells();
    // Takes the ends of the pool as first and last row, which relies on the pool being in row
    // order. Code that could break that order calls SortActive first.
    currentDisplayIndexRp_.SetValue(cells.empty() ? DisplayIndex{-1, -1}
                                                  : DisplayIndex{cells.front()->currentIndex, cells.back()->currentIndex});
}

void AsyncScrollListView::StartUpdate(AsyncListCellView* cell, const Record& record) {
    // Earlier work on the cell is released before the new binding starts, as the cell may be
    // passing from one record to another.
    cell->ReleaseWait();
    // The cell is bound to what it shows: a later display of this row may take it back unbound.
    if (record) {
        cell->dataId = record->id;
        cell->isBound = true;
    }
    // The binding's work is not awaited: a failure is reported, as a faulted task nobody awaits
    // is, whether it comes from the task or from the call that should have made it.
    try {
        cell->UpdateData(record).Forget();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception(), cell);
    }
}

// Makes the row active and returns its cell, or null when there is no record, no cell could be
// made, or a handler destroyed the list or the cell. isFirst tells that the row goes above the
// active ones, where a height not yet known would push them down.
AsyncListCellView* AsyncScrollListView::AddCellToActivePool(int index, bool isFirst) {
    const Record record = RecordAt(index);
    if (!record) return nullptr;
    const RowKind kind = RowKind::OfRecord(*record);
    if (AsyncListCellView* shown = ActiveCellAt(index)) {
        if (shown->DataType() == kind) {
            // A row already on screen is only measured and placed again, not bound; callers that
            // want new content call StartUpdate themselves.
            CalculateCellPosition(shown);
            return shown;
        }
        // A cell never shows a record of another kind.
        shown->ResetDataIdIndex();
        ReturnToPool(shown);
    }
    AsyncListCellView* cell = GetFromPool(kind, record->id);
    if (!cell || destroyed_) return nullptr;

    // An unbound cell always binds, whatever id the row has.
    const bool stillBound = cell->isBound && cell->dataId == record->id;
    VerticalScroller* scroller = Scroller();
    if (Engine::RectTransform* content = scroller ? scroller->Content() : nullptr)
        cell->transform()->SetParent(content, false);
    cell->dataId = record->id;
    cell->isBound = true;
    cell->currentIndex = index;
    if (!stillBound) {
        StartUpdate(cell, record);
        if (!cell->gameObject() || destroyed_) return nullptr;
    }

    // Measured only after the binding has started and the cell sits under the content, since both
    // can affect its height.
    const float delta = CellHeight(cell) + cellSpace;
    bool compensate = false;
    if (isFirst) {
        // A row with a cached height is already counted in the positions of the rows after it.
        // Shifting those again would count it twice.
        const bool known = cellHeightCache_.contains(index);
        if (!known)
            for (AsyncListCellView* active : ActiveCells())
                if (Engine::RectTransform* rect = active->RectTransform())
                    rect->SetAnchoredPosition(rect->anchoredPosition() - Engine::Vector2(0, delta));
        CalculateCellPosition(cell);
        activePool_.insert(activePool_.begin(), CellRef(cell));
        compensate = !known;
    } else {
        CalculateCellPosition(cell);
        activePool_.emplace_back(cell);
    }

    SortActive();
    NotifyDisplayIndex();
    AdjustContentSize();
    // Undoes on screen the shift made above. When an unknown row with a delta of 60 arrives on
    // top, the active cells go from -10 to -70 and the content moves by the same 60. This waits
    // until the content has been resized for the new row.
    if (compensate && scroller) scroller->MoveContentPosY(delta);

    onDisplaySubject_.OnNext({record, cell});
    if (destroyed_ || !cell->gameObject()) return nullptr;
    return cell;
}

AsyncListCellView* AsyncScrollListView::InitAddCell(int index, bool isFirst, float& total) {
    AsyncListCellView* cell = AddCellToActivePool(index, isFirst);
    // Counts the gap as well, so that the total matches the cached height. A row without a cell
    // adds nothing.
    if (cell) total += CellHeight(cell) + cellSpace;
    return cell;
}

void AsyncScrollListView::ReturnUnkept(const std::vector<int>& kept) {
    for (AsyncListCellView* cell : ActiveCells())
        if (std::find(kept.begin(), kept.end(), cell->currentIndex) == kept.end()) ReturnToPool(cell);
    NotifyDisplayIndex();
}

// ---- following the view

void AsyncScrollListView::CheckOutBoundsCell() {
    if (!dataList_ || destroyed_) return;
    const auto alive = shared_from_this();
    // The moves a check makes (the compensation above the view) must not start another check
    // inside this one.
    const bool wasIgnoring = ignoreScrollUpdate_;
    ignoreScrollUpdate_ = true;
    try {
        CheckOutBoundsCellCore();
    } catch (...) {
        // The earlier value is put back, not simply false, since a check can run inside a caller's
        // scope that still needs the flag. This holds when the check throws too.
        ignoreScrollUpdate_ = wasIgnoring;
        throw;
    }
    ignoreScrollUpdate_ = wasIgnoring;
}

void AsyncScrollListView::CheckOutBoundsCellCore() {
    PruneDestroyed();
    const int count = DataCount();
    if (activePool_.empty()) {
        // Nothing is active to extend from, so a starting row has to be found from the scroll
        // offset.
        if (count > 0) RelayoutAtOffset();
        return;
    }

    const std::vector<AsyncListCellView*> cells = ActiveCells();
    const std::size_t n = cells.size();
    std::vector<char> inView(n);
    std::size_t firstInView = n;
    std::size_t lastInView = n;
    AsyncListCellView* upper = nullptr;
    AsyncListCellView* lower = nullptr;
    for (std::size_t p = 0; p < n; ++p) {
        AsyncListCellView* cell = cells[p];
        if (!IsInViewRect(cell)) continue;
        inView[p] = 1;
        if (firstInView == n) firstInView = p;
        lastInView = p;
        const bool hasNeighbours = cell->currentIndex >= 1 && cell->currentIndex <= count - 2;
        // Only the outermost active cells can be extended from, and only when they are in view
        // themselves. With 10 rows and cells 3 to 7 all in view, upper is 3 and lower is 7; if
        // cell 3 is out of view, nothing is missing above.
        if (hasNeighbours && p == 0) upper = cell;
        if (hasNeighbours && p == n - 1) lower = cell;
    }
    // A single cell serves as both anchors whether or not it is in view, so a pass with one active
    // cell does not go back to RelayoutAtOffset.
    if (n == 1) upper = lower = cells[0];
    // The row just beyond each edge of the view stays: it would be taken again at once, and a
    // cell taken from the pool draws itself afresh.
    const auto beyond = [&](std::size_t p) {
        // With cells 3 to 8 active and 5 and 6 in view, rows 4 and 7 stay while 3 and 8 are
        // returned. Both must be direct neighbours by row number, not just in the pool.
        if (n == 1 || lastInView == n) return false;
        if (p + 1 == firstInView) return cells[p]->currentIndex + 1 == cells[firstInView]->currentIndex;
        if (p == lastInView + 1) return cells[p]->currentIndex == cells[lastInView]->currentIndex + 1;
        return false;
    };
    std::vector<AsyncListCellView*> outOfView;
    for (std::size_t p = 0; p < n; ++p)
        if (!inView[p] && !beyond(p)) outOfView.push_back(cells[p]);
    for (AsyncListCellView* cell : outOfView) ReturnToPool(cell);
    if (!outOfView.empty()) NotifyDisplayIndex();

    // Several cells were active and none is in view any more, as after a long jump.
    if (!upper && !lower && activePool_.empty()) {
        if (count > 0) RelayoutAtOffset();
        return;
    }

    // Anchors keep their rows even when returned above, so their indexes stay readable.
    int upperIndex = upper ? upper->currentIndex : -1;
    while (upper && upperIndex >= 1 && !destroyed_) {
        AsyncListCellView* added = AddCellToActivePool(upperIndex - 1, true);
        // The first row found outside the view ends the loop but stays active, as the one row
        // beyond the edge.
        if (!added || !IsInViewRect(added)) break;
        upper = added;
        upperIndex = added->currentIndex;
    }
    int lowerIndex = lower ? lower->currentIndex : -1;
    // The count is read anew on each round, because a display handler may change the collection.
    while (lower && lowerIndex >= 0 && lowerIndex < DataCount() - 1 && !destroyed_) {
        AsyncListCellView* added = AddCellToActivePool(lowerIndex + 1, false);
        if (!added || !IsInViewRect(added)) break;
        lower = added;
        lowerIndex = added->currentIndex;
    }
}

void AsyncScrollListView::RelayoutAtOffset() {
    VerticalScroller* scroller = Scroller();
    const float offset = scroller ? scroller->ScrollOffset() : 0;
    // The row whose cached span holds the offset.
    int row = 0;
    float y = TopPadding();
    for (const auto& [index, height] : cellHeightCache_) {
        // With padding 10 and entries of 60, row 0 spans 10 to 70 and row 1 spans 70 to 130, so an
        // offset of 75 picks row 1. An offset outside all spans falls back to row 0.
        if (offset >= y && offset < y + height) {
            row = index;
            break;
        }
        y += height;
    }
    if (row >= DataCount()) row = 0;
    AsyncListCellView* cell = AddCellToActivePool(row, false);
    // With one active cell the next pass fills above and below it.
    if (cell && !destroyed_) CheckOutBoundsCellCore();
}

// ---- collection changes

void AsyncScrollListView::ReloadByIndex(int index) {
    const Record record = RecordAt(index);
    if (!record) return;
    const RowKind kind = RowKind::OfRecord(*record);
    AsyncListCellView* shown = ActiveCellAt(index);
    if (shown && shown->DataType() != kind) {
        // Only a record of the cell's own kind may be shown on it: the row is laid out afresh.
        shown->ResetDataIdIndex();
        ReturnToPool(shown);
        shown = nullptr;
        // Inside a batch the layout is left to the end of the scope.
        if (!ignoreDisplayUpdate_) ReloadActiveCells();
        return;
    }
    if (!shown) {
        // No idle cell may still claim the row: its next display binds afresh.
        ForgetIdleBinding(record);
        return;
    }
    // Binds even when the cell already shows this id, since the content behind the id may have
    // changed.
    StartUpdate(shown, record);
    if (destroyed_ || ignoreDisplayUpdate_) return;
    ReCalculateCellPosition();
    CheckOutBoundsCell();
}

void AsyncScrollListView::InsertData(const Record& record, int index) {
    // Inserting at 2 turns rows 2 and 3 into 3 and 4 in both the cells and the cache. Row 2 then
    // has no height until it is shown.
    for (AsyncListCellView* cell : ActiveCells())
        if (cell->currentIndex >= index) ++cell->currentIndex;
    std::map<int, float> shifted;
    for (const auto& [row, height] : cellHeightCache_) shifted.emplace(row >= index ? row + 1 : row, height);
    cellHeightCache_ = std::move(shifted);
    if (!ignoreDisplayUpdate_) ReloadActiveCells(false);
    // An idle cell may still be bound to the same id from an earlier display. This makes it forget
    // that, or binds the row again if it is on screen.
    if (record && !destroyed_) ReloadByDataId(record->id);
}

void AsyncScrollListView::RemoveData(const Record& record, int index) {
    // The entry has to go before the shift: removing 2 makes row 3 the new 2, and emplace would
    // not replace an old entry there.
    cellHeightCache_.erase(index);
    if (AsyncListCellView* shown = ActiveCellAt(index)) {
        // Returned before the renumbering, or this cell and the one from the next row would share
        // an index.
        ReturnToPool(shown);
    } else {
        ForgetIdleBinding(record);
    }
    if (destroyed_) return;
    for (AsyncListCellView* cell : ActiveCells())
        if (cell->currentIndex > index) --cell->currentIndex;
    std::map<int, float> shifted;
    for (const auto& [row, height] : cellHeightCache_) shifted.emplace(row > index ? row - 1 : row, height);
    cellHeightCache_ = std::move(shifted);
    if (!ignoreDisplayUpdate_) ReloadActiveCells(false);
}

void AsyncScrollListView::MoveData(const Record& record, int oldIndex, int newIndex) {
    // The moved row may show new content: whatever cell shows or claims it binds afresh.
    if (AsyncListCellView* shown = ActiveCellAt(oldIndex)) {
        shown->ResetDataIdIndex();
        ReturnToPool(shown);
    } else {
        ForgetIdleBinding(record);
    }
    if (destroyed_) return;
    // Its height is forgotten, as a new row's is: a row arriving above the view leaves the rows on
    // screen where they are until it is shown.
    cellHeightCache_.erase(oldIndex);
    // Moving 2 to 5 turns rows 3, 4 and 5 into 2, 3 and 4; moving 5 to 2 turns rows 2, 3 and 4
    // into 3, 4 and 5. Rows outside that range keep their numbers.
    const auto moved = [oldIndex, newIndex](int row) {
        if (oldIndex < newIndex && row > oldIndex && row <= newIndex) return row - 1;
        if (newIndex < oldIndex && row >= newIndex && row < oldIndex) return row + 1;
        return row;
    };
    for (AsyncListCellView* cell : ActiveCells()) cell->currentIndex = moved(cell->currentIndex);
    std::map<int, float> shifted;
    for (const auto& [row, height] : cellHeightCache_) shifted.emplace(moved(row), height);
    cellHeightCache_ = std::move(shifted);
    if (ignoreDisplayUpdate_) return;

    // The other rows keep their cells and bindings: only the moved row is bound, and only when it
    // lands between rows on screen. Above or below them the edge checks take it as they would
    // any row.
    SortActive();
    const std::vector<AsyncListCellView*> cells = ActiveCells();
    // The edge checks extend only from the outermost cells, so a hole between active rows would
    // stay empty unless it is filled here.
    if (!cells.empty() && cells.front()->currentIndex < newIndex && newIndex < cells.back()->currentIndex) {
        AddCellToActivePool(newIndex, false);
        if (destroyed_) return;
    }
    ReCalculateCellPosition();
    CheckOutBoundsCell();
    NotifyDisplayIndex();
}

void AsyncScrollListView::ReloadActiveCells(bool isClearPooledData) {
    if (!dataList_) {
        ResetPool();
        return;
    }
    const auto alive = shared_from_this();
    std::vector<int> kept;
    {
        ListScope scope = IgnoreScrollUpdateScope();
        PruneDestroyed();
        const std::vector<AsyncListCellView*> cells = ActiveCells();
        // Starts from the first active row and not from the top, so a reload keeps its place in
        // the list.
        const int start = cells.empty() ? 0 : std::max(cells.front()->currentIndex, 0);
        const float viewHeight = ViewHeight();
        float total = 0;
        for (int i = start; i < DataCount() && !destroyed_; ++i) {
            kept.push_back(i);
            AsyncListCellView* cell = InitAddCell(i, false, total);
            if (!cell) break;
            // InitAddCell may hand back a cell without binding it, so a reload binds each row
            // explicitly.
            StartUpdate(cell, RecordAt(i));
            if (destroyed_) return;
            // Strictly greater, so the rows go past the view: with a view of 300 and entries of
            // 60, the fifth row gives 300 and a sixth is still added.
            if (total > viewHeight) break;
        }
        ReturnUnkept(kept);
        // Comes after the unneeded cells have been returned, so their bindings are forgotten too.
        if (isClearPooledData) ResetPooledCellData();
        ReCalculateCellPosition();
        CheckOutBoundsCell();
        NotifyDisplayIndex();
    }
}

// ---- jumps

void AsyncScrollListView::ToTop() {
    const auto alive = shared_from_this();
    ListScope scope = IgnoreScrollUpdateScope();
    std::vector<int> kept;
    const float viewHeight = ViewHeight();
    float total = 0;
    for (int i = 0; i < DataCount() && !destroyed_; ++i) {
        // Recorded before the cell is requested, so each row tried counts as kept.
        kept.push_back(i);
        if (!InitAddCell(i, false, total)) break;
        if (total > viewHeight) break;
    }
    if (destroyed_) return;
    // A cell already showing the row below the view keeps it, as the edge checks would.
    if (const int below = kept.empty() ? -1 : kept.back() + 1; below > 0 && ActiveCellAt(below)) {
        kept.push_back(below);
        InitAddCell(below, false, total);
        if (destroyed_) return;
    }
    ReturnUnkept(kept);
    AdjustContentSize();
    // The position is a fraction of the content, so the content gets its final size first. Here 0
    // is the top and 1 the bottom.
    if (VerticalScroller* scroller = Scroller()) scroller->SetNormalizedPosition(0);
}

void AsyncScrollListView::ToBottom() {
    const auto alive = shared_from_this();
    ListScope scope = IgnoreScrollUpdateScope();
    // Forgetting the old heights leaves only the rows added below to make up the content. Rows
    // further up are counted again once they are shown.
    cellHeightCache_.clear();
    std::vector<int> kept;
    const float viewHeight = ViewHeight();
    float total = 0;
    // Runs upwards from the last row, each new row being added above the one before it.
    for (int i = DataCount() - 1; i >= 0 && !destroyed_; --i) {
        kept.push_back(i);
        if (!InitAddCell(i, true, total)) break;
        if (total > viewHeight) break;
    }
    if (destroyed_) return;
    // Must precede the recalculation, which caches the height of each active cell and would bring
    // dropped rows back into the content size.
    ReturnUnkept(kept);
    ReCalculateCellPosition();
    if (VerticalScroller* scroller = Scroller()) scroller->SetNormalizedPosition(1);
}

void AsyncScrollListView::ToIndex(int index) {
    const int count = DataCount();
    if (count == 0) return;
    if (index < 1) {
        ToTop();
        return;
    }
    if (index >= count - 1) {
        ToBottom();
        return;
    }
    const auto alive = shared_from_this();
    ListScope scope = IgnoreScrollUpdateScope();
    // With no heights remembered above it, the requested row becomes the first in the content, and
    // position 0 puts it at the top of the view.
    cellHeightCache_.clear();
    std::vector<int> kept;
    const float viewHeight = ViewHeight();
    float total = 0;
    for (int i = index; i < DataCount() && !destroyed_; ++i) {
        kept.push_back(i);
        if (!InitAddCell(i, false, total)) break;
        if (total > viewHeight) break;
    }
    if (destroyed_) return;
    ReturnUnkept(kept);
    // Too few rows follow to fill the view. With 20 rows of 60, a view of 300 and index 17, the
    // total is only 180, so the list goes to its end instead.
    if (total < viewHeight) {
        ToBottom();
        return;
    }
    AdjustContentSize();
    if (VerticalScroller* scroller = Scroller()) scroller->SetNormalizedPosition(0);
    // Adds the row above the requested one, whose height moves the content along so that the
    // requested row keeps its place.
    CheckOutBoundsCell();
}

// ---- batches

ListScope AsyncScrollListView::IgnoreDisplayUpdateScope(bool isAfterReload) {
    ignoreDisplayUpdate_ = true;
    return ListScope([self = Engine::ObjectRef<AsyncScrollListView>(this), isAfterReload] {
        AsyncScrollListView* list = self.Get();
        if (!list || list->destroyed_) return;
        const auto alive = list->shared_from_this();
        // Lowered before the layout, so that a collection change made by a handler during it is
        // laid out in the usual way.
        list->ignoreDisplayUpdate_ = false;
        if (isAfterReload) {
            list->ReloadActiveCells(false);
        } else {
            // Without a reload the active cells are only measured, placed and topped up at the
            // edges; none of them is bound again just because the batch ended.
            list->ReCalculateCellPosition();
            list->CheckOutBoundsCell();
        }
        if (list->destroyed_) return;
        if (VerticalScroller* scroller = list->Scroller()) scroller->StopMove();
    });
}

}  // namespace Brivel::AsyncScrollListView
