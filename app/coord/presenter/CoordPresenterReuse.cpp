#include "app/coord/presenter/CoordPresenter.h"

namespace Tamsine::Coord {

Engine::Task<void> CoordPresenter::RecreatePost(UiEvent, EditMode, bool, std::vector<CoordRecreateAvatarParam>,
                                                CoordRecreateRoomParam) {
    co_return;
}

Engine::Task<std::vector<RecreateItemInfo>> CoordPresenter::RecreateCurrentMyAvatar(CoordRecreateAvatarParam) {
    co_return std::vector<RecreateItemInfo>{};
}

void CoordPresenter::LoadAIData() {}
void CoordPresenter::OnAIReload() {}
void CoordPresenter::OnAISelect(std::int32_t, bool) {}
void CoordPresenter::ChangeLogCategory(UiEvent) {}
void CoordPresenter::OnLogCustom(bool) {}
void CoordPresenter::OnBookmark(const std::string&, bool) {}

Engine::Task<std::int64_t> CoordPresenter::OpenLogAvatarSelectView(std::vector<std::vector<pb::EquippedItem>>) {
    co_return 0;
}

Engine::Task<void> CoordPresenter::WaitReuse() { co_return; }

}  // namespace Tamsine::Coord
