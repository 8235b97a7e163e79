#include "app/ui/coord/CoordDraftSavedDialog.h"

namespace Tamsine::UI {

CoordDraftSavedDialog::CoordDraftSavedDialog() = default;
CoordDraftSavedDialog::~CoordDraftSavedDialog() = default;
void CoordDraftSavedDialog::RegisterTemplate() {}
void CoordDraftSavedDialog::Setup(const std::optional<std::vector<std::uint8_t>>& thumbBin, bool, std::int32_t,
                                  std::int32_t) {
    SetThumbBinary(thumbBin);
}
void CoordDraftSavedDialog::SetThumbBinary(const std::optional<std::vector<std::uint8_t>>&) {}
std::string CoordDraftSavedDialog::MessageText() const { return {}; }
bool CoordDraftSavedDialog::IsThumbShown() const { return false; }
void CoordDraftSavedDialog::PressEnd() {}
void CoordDraftSavedDialog::PressContinue() {}
Engine::Task<void> CoordDraftSavedDialog::OnOpen() { return AbstractSubLayer::OnOpen(); }
void CoordDraftSavedDialog::OnDestroy() {
    wiring.Dispose();
    texture.reset();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
