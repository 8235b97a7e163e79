#pragma once

#include <cstdint>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class RectTransform;
}

namespace Brivel::AsyncScrollListView {

// The base of a list's cells: a component on a cell template that shows one row kind. The list
// instantiates cells, binds them to rows and recycles them; a cell hangs from the top edge of the
// content, stretched across its width.
class AsyncListCellView : public Engine::MonoBehaviour {
public:
    // The row the cell shows; -1 while unbound.
    int currentIndex = -1;
    // The record the cell was last bound to; 0 while unbound.
    std::uint64_t dataId = 0;
    // Whether dataId names a record: rows numbered from 0 carry the id an unbound cell has.
    bool isBound = false;

    AsyncListCellView();
    ~AsyncListCellView() override;

    // Orders cells by row; a missing other cell orders first.
    virtual int CompareTo(const AsyncListCellView* other) const;
    // The row kind the cell shows (RowKind::Of<Record>()).
    virtual RowKind DataType() const = 0;
    // Once, right after the list has instantiated the cell.
    virtual void OnCreate() = 0;
    // Shows the record. The list starts it and does not wait: the height it measures is the one
    // the synchronous part left (end that part with ForceRebuild). Later work should honour
    // GetAwaitCancellationToken().
    virtual Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) = 0;
    // False keeps the cell from being handed to another row (a voice message while it plays).
    virtual bool CanReuse() { return true; }

    Engine::RectTransform* RectTransform() const;

    // After the cell's height changed later than its binding: on the next frame the list lays
    // its rows out again.
    void ReloadSelf();
    // Stretches the cell across its parent and rebuilds its layout now, twice, so that its
    // height is final before the list measures it.
    void ForceRebuild();
    // Cancelled when the cell is bound again or destroyed.
    Engine::CancellationToken GetAwaitCancellationToken();
    // Cancels the work of the current binding.
    void ReleaseWait();
    // Forgets the binding: dataId 0, currentIndex -1, unbound.
    void ResetDataIdIndex();
    Engine::Rx::Observable<int> ReloadObs() const { return reloadSubject_; }

protected:
    // Hangs the rectangle from the parent's top edge and makes the cancellation source; a cell
    // that overrides it calls it first.
    void Awake() override;

private:
    Engine::Task<void> ReloadAfterFrame();
    void RenewCancellation();

    Engine::Rx::Subject<int> reloadSubject_;
    Engine::CancellationTokenSource cancellation_;
    bool hasCancellation_ = false;
};

}  // namespace Brivel::AsyncScrollListView
