#pragma once

#include "app/coord/view/ICoordDraftListView.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

class CoordDraftListItem;
class CoordDraftListView;

// Select mode of the drafts screen: title "下書き", the count, the delete icon when there are rows,
// the adjust and finish buttons; a tap on a row selects it (finishing is not offered for a draft
// of several pictures). The selected draft is kept across visits.
class CoordDraftSelectState final : public ICoordDraftSelectState {
public:
    explicit CoordDraftSelectState(CoordDraftListView& view);
    ~CoordDraftSelectState() override;

    Engine::Rx::Observable<Row> AdjustmentObservable() override { return adjustmentSubject; }
    Engine::Rx::Observable<Row> FinishingObservable() override { return finishingSubject; }
    void Enter() override;
    void Update() override {}
    void Exit() override;

    void SelectItem(CoordDraftListItem& item, const Row& data);
    const Row& CurrentSelectedData() const { return currentSelectedData; }

private:
    // The row of the kept draft when it still has one, else the first row.
    void SelectKeptOrFirst();

    Engine::ObjectRef<CoordDraftListView> view;
    Row currentSelectedData;
    Engine::Rx::Subject<Row> adjustmentSubject;
    Engine::Rx::Subject<Row> finishingSubject;
    Engine::CompositeDisposable visit;
};

// Delete mode of the drafts screen: title "削除する下書きを選択", every row's check shown, a tap
// ticks or unticks a row, the delete button ("{0}件 削除する") enabled while a row is ticked.
class CoordDraftDeleteState final : public ICoordDraftDeleteState {
public:
    using Row = ICoordDraftListView::Row;

    explicit CoordDraftDeleteState(CoordDraftListView& view);
    ~CoordDraftDeleteState() override;

    Engine::Rx::Observable<Rows> DeleteObservable() override { return deleteSubject; }
    void Enter() override;
    void Update() override {}
    void Exit() override;

    const Engine::Rx::ReactiveCollection<Row>& SelectedDataList() const { return selectedDataList; }

private:
    Engine::ObjectRef<CoordDraftListView> view;
    Engine::Rx::ReactiveCollection<Row> selectedDataList;
    Engine::Rx::Subject<Rows> deleteSubject;
    Engine::CompositeDisposable visit;
};

}  // namespace Tamsine::UI
