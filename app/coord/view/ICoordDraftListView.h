#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveCollection.h"

namespace Tamsine::Coord::Draft {
struct DraftListItemModel;
}

namespace Tamsine::UI {

class ExButton;

// The drafts screen.
class ICoordDraftListView {
public:
    using Rows = Engine::Rx::ReactiveCollection<std::shared_ptr<Coord::Draft::DraftListItemModel>>;

    virtual ~ICoordDraftListView() = default;

    // One row per draft; rows removed from the collection go.
    virtual void Setup(Rows& rows) = 0;
    // "{0}/{1}"
    virtual void UpdateDraftCount(std::int32_t count, std::int32_t max) = 0;
    // The back key or the back button.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> BackObs() = 0;
    // The button that starts delete mode.
    virtual ExButton* DeleteIconButton() = 0;
};

// The drafts screen's select mode (title "下書き").
class ICoordDraftSelectState {
public:
    using Row = std::shared_ptr<Coord::Draft::DraftListItemModel>;
    virtual ~ICoordDraftSelectState() = default;
    virtual Engine::Rx::Observable<Row> AdjustmentObservable() = 0;
    // Not offered for a draft of several pictures.
    virtual Engine::Rx::Observable<Row> FinishingObservable() = 0;
};

// The drafts screen's delete mode (title "削除する下書きを選択").
class ICoordDraftDeleteState {
public:
    using Rows = std::vector<std::shared_ptr<Coord::Draft::DraftListItemModel>>;
    virtual ~ICoordDraftDeleteState() = default;
    // The rows ticked and confirmed.
    virtual Engine::Rx::Observable<Rows> DeleteObservable() = 0;
};

}  // namespace Tamsine::UI
