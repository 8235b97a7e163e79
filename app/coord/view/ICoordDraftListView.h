#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/utility/SimpleStateMachine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveCollection.h"

namespace Tamsine::Coord::Draft {
struct DraftListItemModel;
}

namespace Tamsine::UI {

class ExButton;
class ICoordDraftSelectState;
class ICoordDraftDeleteState;

// The drafts screen: one row per saved draft, newest first, and its two modes, each a state of
// the presenter's state machine built on this screen.
class ICoordDraftListView {
public:
    using Row = std::shared_ptr<Coord::Draft::DraftListItemModel>;
    using Rows = Engine::Rx::ReactiveCollection<Row>;

    virtual ~ICoordDraftListView() = default;

    // One row per draft; a row whose draft (the same object) leaves the collection goes.
    virtual void Setup(Rows& rows) = 0;
    // "{0}/{1}"
    virtual void UpdateDraftCount(std::int32_t count, std::int32_t max) = 0;
    // The back key or the back button; the screen never closes itself on them.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> BackObs() = 0;
    // The button that starts delete mode.
    virtual ExButton* DeleteIconButton() = 0;
    // The select and delete modes on this screen; each Enter wires the rows and buttons afresh
    // and each Exit undoes it. Built once per opening; they must not outlive the screen's use.
    virtual std::shared_ptr<ICoordDraftSelectState> CreateSelectState() = 0;
    virtual std::shared_ptr<ICoordDraftDeleteState> CreateDeleteState() = 0;
};

// The drafts screen's select mode (title "下書き"): one row chosen, opened for adjusting or
// finishing.
class ICoordDraftSelectState : public SimpleStateMachine::IState {
public:
    using Row = ICoordDraftListView::Row;
    virtual Engine::Rx::Observable<Row> AdjustmentObservable() = 0;
    // Not offered for a draft of several pictures.
    virtual Engine::Rx::Observable<Row> FinishingObservable() = 0;
};

// The drafts screen's delete mode (title "削除する下書きを選択"): rows ticked, then deleted.
class ICoordDraftDeleteState : public SimpleStateMachine::IState {
public:
    using Rows = std::vector<ICoordDraftListView::Row>;
    // The rows ticked and confirmed.
    virtual Engine::Rx::Observable<Rows> DeleteObservable() = 0;
};

}  // namespace Tamsine::UI
