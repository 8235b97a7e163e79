#include "app/coord/presenter/CoordFinishPresenter.h"

#include "app/ui/coord/CoordFilter.h"

namespace Tamsine::Coord {

void CoordFinishPresenter::OpenPostFilter() { OpenPostFilterCore(alive, this).Forget(); }

UI::CoordFilter* CoordFinishPresenter::CoordFilterView() const {
    UI::CoordFilter* open = coordFilter.Get();
    return open && !open->Closed() ? open : nullptr;
}

Engine::Task<void> CoordFinishPresenter::OpenPostFilterCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    co_return;
}

}  // namespace Tamsine::Coord
