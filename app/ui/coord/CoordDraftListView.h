#pragma once

#include "app/coord/view/ICoordDraftListView.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The drafts screen ("UI/Coord/CoordDraftListView", CoordDraftListView 44). The back key reports
// on BackObs.
class CoordDraftListView final : public CoordViewBase, public ICoordDraftListView {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> deleteIconButton;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;

    void Setup(Rows& rows) override { Record("Setup", static_cast<std::int32_t>(rows.Count())); }
    void UpdateDraftCount(std::int32_t count, std::int32_t max) override;
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() override { return backSubject; }
    ExButton* DeleteIconButton() override { return deleteIconButton.Get(); }

protected:
    void OnBack(BackReason reason) override { backSubject.OnNext({}); }
};

}  // namespace Tamsine::UI
