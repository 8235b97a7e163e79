// The finish presenter's decorations: stickers, balloons, taps, removal, clear, restore and undo.
#include "app/coord/presenter/CoordFinishPresenter.h"

#include "app/ui/coord/CoordConfirm.h"

namespace Tamsine::Coord {

void CoordFinishPresenter::AddDecoCallbacks(UI::CoordConfirmCallbacks&) {}

Engine::Task<void> CoordFinishPresenter::OpenGiphy() { co_return; }

void CoordFinishPresenter::OnSelectGiphy(const std::string&) {}

Engine::Task<void> CoordFinishPresenter::OpenBalloonList() { co_return; }

void CoordFinishPresenter::InitializeDeco() {}

void CoordFinishPresenter::OnAddDeco(const DecoItem&) {}

void CoordFinishPresenter::OnDecoDragStart(Dragger*) {}

Engine::Task<void> CoordFinishPresenter::OnTapDeco(Dragger*) { co_return; }

void CoordFinishPresenter::OnDecoRemove(const std::string&) {}

Engine::Task<void> CoordFinishPresenter::OnDecoClear() { co_return; }

std::vector<DecoHistoryData> CoordFinishPresenter::CreateDecoClearHistory() const { return {}; }

Engine::Task<void> CoordFinishPresenter::OnDecoRestore() { co_return; }

void CoordFinishPresenter::OnDecoPrev() {}

}  // namespace Tamsine::Coord
