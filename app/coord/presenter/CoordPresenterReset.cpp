#include "app/coord/presenter/CoordPresenter.h"

#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/layer/EmptyLayer.h"

namespace Tamsine::Coord {

void CoordPresenter::OpenItemResetDialog() {}
void CoordPresenter::OpenItemReset() {}
void CoordPresenter::OpenItemResetSetting() {}
void CoordPresenter::OnItemReset(bool isDefault) {}
Engine::Task<void> CoordPresenter::CreateCollaboratorAsync() { co_return; }
Engine::Task<void> CoordPresenter::ChangeCollabMode() { co_return; }
UI::EmptyLayer* CoordPresenter::ItemResetChoice() const { return OpenOrNull(itemResetChoice); }
UI::CoordItemSetting* CoordPresenter::ItemSettingPanel() const { return OpenOrNull(itemSettingPanel); }

}  // namespace Tamsine::Coord
