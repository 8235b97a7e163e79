#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "framework/ui/AsyncScrollListView/ListScope.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {

// The virtualised vertical list every long list of the app shows its rows through. Bound to an
// observable collection of row records, it keeps cells only for the rows that overlap the view
// (plus at most one beyond an edge), recycles cells per row kind, remembers the height of every
// row it has shown and follows each change of the collection without rebuilding.
//
// Row i sits at -(top padding + the cached heights of the rows above it): rows never shown add
// nothing until they are, and a row that appears above the view pushes the scroll offset by its
// height so that the rows on screen stay put.
class AsyncScrollListView : public Engine::MonoBehaviour {
public:
    using Record = std::shared_ptr<AsyncListItemData>;
    using Collection = Engine::Rx::ReactiveCollection<Record>;
    using CellTemplate = Engine::Template<Engine::GameObject>;
    using DisplayIndex = std::pair<int, int>;

    // Settings of the list's template.
    // Gap below each row.
    float cellSpace = 0;
    // The top and bottom padding are cellSpace when set, else topPadding and bottomPadding.
    bool useCellSpaceAsPadding = true;
    float topPadding = 0;
    float bottomPadding = 0;
    Engine::ObjectRef<VerticalScroller> verticalScroller;
    // Registered when the list is created.
    std::vector<CellTemplate> registerCellViewList;

    AsyncScrollListView();
    ~AsyncScrollListView() override;

    // Records the template under the row kind of its cell component, replacing an earlier one. A
    // template without a cell component, or whose cell names no proper row kind, is ignored.
    void RegisterPrefab(const CellTemplate& prefab);
    // Binds a collection and lays it out from the top (None, Top) or the bottom. None empties the
    // display only: an earlier binding stays subscribed.
    void ReloadAllData(std::optional<Collection> collection, ScrollPos scrollPos = ScrollPos::None);
    // Lays the rows on screen out again, forgetting what idle cells were bound to.
    void Reload();
    // Reloads the first row with that record id; nothing when there is none.
    void ReloadByDataId(std::uint64_t id);
    void ToTop();
    void ToBottom();
    void ToIndex(int index);
    // Returns the cells that left the view and binds the rows that came into it.
    void CheckOutBoundsCell();
    void AdjustContentSize();
    // While open, collection changes bind but do not lay out; the end lays out once.
    ListScope IgnoreDisplayUpdateScope(bool isAfterReload = true);
    int DataCount() const;

    // Every new cell, before its OnCreate.
    Engine::Rx::Observable<AsyncListCellView*> OnCreateObs() const { return onCreateSubject_; }
    // The row kind of a cell about to be instantiated; a handler may register its template.
    Engine::Rx::Observable<RowKind> OnTryGetPrefabObs() const { return onTryGetPrefabSubject_; }
    // Each row newly bound to a cell and placed.
    Engine::Rx::Observable<std::pair<Record, AsyncListCellView*>> OnDisplayObs() const { return onDisplaySubject_; }
    // First and last row of the active cells, (-1, -1) when there is none.
    Engine::Rx::ReadOnlyReactiveProperty<DisplayIndex> CurrentDisplayIndexRp() const { return currentDisplayIndexRp_; }

    // What the list holds, for screens and checks.
    std::vector<AsyncListCellView*> ActiveCells() const;
    std::vector<AsyncListCellView*> IdleCells(const RowKind& kind) const;
    const std::map<int, float>& CellHeightCache() const { return cellHeightCache_; }
    Engine::Transform* PoolRoot() const;
    VerticalScroller* Scroller() const { return verticalScroller.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using CellRef = Engine::ObjectRef<AsyncListCellView>;

    ListScope IgnoreScrollUpdateScope();
    void OnNormalizedPosition();
    void Subscribe(const Collection& collection);
    void OnReplace(int index, const Record& oldValue, const Record& newValue);

    void ResetPool();
    void ResetPooledCellData();
    AsyncListCellView* GetFromPool(const RowKind& kind, std::uint64_t id);
    AsyncListCellView* CreatePrefab(const RowKind& kind);
    // An idle cell still bound to the record forgets it, so that its next display binds afresh.
    void ForgetIdleBinding(const Record& record);
    void ReturnToPool(AsyncListCellView* cell);
    void CalculateCellPosition(AsyncListCellView* cell);
    void ReCalculateCellPosition();
    AsyncListCellView* AddCellToActivePool(int index, bool isFirst);
    AsyncListCellView* InitAddCell(int index, bool isFirst, float& total);
    void NotifyDisplayIndex();
    bool IsInViewRect(AsyncListCellView* cell, float scale = 1) const;
    void CheckOutBoundsCellCore();
    // When a step carried every active row out of view: binds the row under the scroll offset.
    void RelayoutAtOffset();
    void ReloadByIndex(int index);
    void InsertData(const Record& record, int index);
    void RemoveData(const Record& record, int index);
    void MoveData(const Record& record, int oldIndex, int newIndex);
    void ReloadActiveCells(bool isClearPooledData = false);
    // Returns every active cell whose row is not in `kept`.
    void ReturnUnkept(const std::vector<int>& kept);
    // Cancels the cell's earlier work and starts showing the record.
    void StartUpdate(AsyncListCellView* cell, const Record& record);

    float TopPadding() const { return useCellSpaceAsPadding ? cellSpace : topPadding; }
    float BottomPadding() const { return useCellSpaceAsPadding ? cellSpace : bottomPadding; }
    float SumOfCachedHeightsBelow(int index) const;
    float ViewHeight() const;
    static float CellHeight(AsyncListCellView* cell);
    // The active cell showing the row, or null.
    AsyncListCellView* ActiveCellAt(int index) const;
    Record RecordAt(int index) const;
    void SortActive();
    void PruneDestroyed();

    std::optional<Collection> dataList_;
    Engine::CompositeDisposable subscriptions_;
    Engine::CompositeDisposable cellSubscriptions_;
    Engine::Disposable scrollSubscription_;
    std::unordered_map<RowKind, CellTemplate, RowKindHash> prefabTypeDic_;
    Engine::ObjectRef<Engine::GameObject> poolRoot_;
    std::unordered_map<RowKind, std::vector<CellRef>, RowKindHash> prefabPool_;
    std::vector<CellRef> activePool_;
    std::map<int, float> cellHeightCache_;
    bool ignoreScrollUpdate_ = false;
    bool ignoreDisplayUpdate_ = false;
    bool destroyed_ = false;
    Engine::Rx::Subject<AsyncListCellView*> onCreateSubject_;
    Engine::Rx::Subject<RowKind> onTryGetPrefabSubject_;
    Engine::Rx::Subject<std::pair<Record, AsyncListCellView*>> onDisplaySubject_;
    Engine::Rx::ReactiveProperty<DisplayIndex> currentDisplayIndexRp_{DisplayIndex{-1, -1}};
};

}  // namespace Brivel::AsyncScrollListView
