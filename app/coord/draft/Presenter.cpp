#include "app/coord/draft/Presenter.h"

#include "app/coord/draft/Model.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::Coord::Draft {

Presenter::Presenter(Engine::Guid id, LayerHandler* layerHandler, Model& model)
    : id(id), layerHandler(layerHandler), model(model) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenDraftMenu() { co_return; }

void Presenter::CloseDraftListView() {}

void Presenter::OnSelectDraftData(std::int32_t, bool) {}

UI::CoordDraftListView* Presenter::DraftListView() const { return draftListView.Get(); }

Presenter::ViewState Presenter::CurrentState() const { return ViewState::None; }

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    *alive = false;
    disposable.Dispose();
    stateMachine.reset();
}

}  // namespace Tamsine::Coord::Draft
