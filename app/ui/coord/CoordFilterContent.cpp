#include "app/ui/coord/CoordFilterContent.h"

namespace Tamsine::UI {

void CoordFilterContent::Setup(const Coord::Filter::CoordFilterContentModel&) {}
void CoordFilterContent::SetupThumbById(const std::function<std::string(const std::string&)>&) {}
void CoordFilterContent::SetupThumb(const std::vector<std::pair<std::string, std::shared_ptr<Engine::Sprite>>>&) {}
void CoordFilterContent::SetSelect(const std::string&) {}
CoordFilterItem* CoordFilterContent::Find(const std::string&) const { return nullptr; }
void CoordFilterContent::OnDestroy() { cellSubscriptions.Dispose(); }
void CoordFilterContent::OnSelectItem(CoordFilterItem&, bool) {}

}  // namespace Tamsine::UI
