#include "app/ui/coord/CoordDraftListStates.h"

#include "app/ui/coord/CoordDraftListView.h"

namespace Tamsine::UI {

CoordDraftSelectState::CoordDraftSelectState(CoordDraftListView& view) : view(&view) {}
CoordDraftSelectState::~CoordDraftSelectState() { visit.Dispose(); }
void CoordDraftSelectState::Enter() {}
void CoordDraftSelectState::Exit() { visit.Clear(); }
void CoordDraftSelectState::SelectItem(CoordDraftListItem&, const Row& data) { currentSelectedData = data; }

CoordDraftDeleteState::CoordDraftDeleteState(CoordDraftListView& view) : view(&view) {}
CoordDraftDeleteState::~CoordDraftDeleteState() { visit.Dispose(); }
void CoordDraftDeleteState::Enter() {}
void CoordDraftDeleteState::Exit() { visit.Clear(); }

}  // namespace Tamsine::UI
