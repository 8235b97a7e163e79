#include "app/ui/coord/CoordDraftListItem.h"

namespace Tamsine::UI {

Engine::Rx::Observable<CoordDraftListItem::Row> CoordDraftListItem::OnClickObs() { return clickSubject; }
void CoordDraftListItem::Setup(Row data) { itemData = std::move(data); }
void CoordDraftListItem::ClearBadge() {}
void CoordDraftListItem::SetSelect(bool) {}
void CoordDraftListItem::SetThumbBinary(const std::optional<std::vector<std::uint8_t>>&, Engine::DateTime) {}
bool CoordDraftListItem::IsToggleOn() const { return false; }
void CoordDraftListItem::SetToggle(bool) {}
void CoordDraftListItem::ShowToggle(bool) {}
bool CoordDraftListItem::IsSelectShown() const { return false; }
bool CoordDraftListItem::IsThumbShown() const { return false; }
bool CoordDraftListItem::IsToggleShown() const { return false; }
std::string CoordDraftListItem::TimeText() const { return {}; }
void CoordDraftListItem::PressAsFinger() {}
void CoordDraftListItem::OnDestroy() { texture.reset(); }

}  // namespace Tamsine::UI
