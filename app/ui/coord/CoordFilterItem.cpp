#include "app/ui/coord/CoordFilterItem.h"

namespace Tamsine::UI {

void CoordFilterItem::Setup(const std::string& id, const std::string&) { filterId = id; }
void CoordFilterItem::SetOn(bool) {}
void CoordFilterItem::SetIcon(const std::shared_ptr<Engine::Sprite>&) {}
void CoordFilterItem::SetIconById(const std::string&) {}
void CoordFilterItem::SetPicture(const std::shared_ptr<Engine::Texture2D>&) {}
void CoordFilterItem::SetUnavailable() { selectable = false; }
bool CoordFilterItem::IsOn() const { return false; }
std::string CoordFilterItem::LabelText() const { return {}; }
Engine::Color CoordFilterItem::BaseColor() const { return defaultColor; }
void CoordFilterItem::Press() {}

}  // namespace Tamsine::UI
