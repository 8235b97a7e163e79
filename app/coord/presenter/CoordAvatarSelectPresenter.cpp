#include "app/coord/presenter/CoordAvatarSelectPresenter.h"

#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::Coord {

CoordAvatarSelectPresenter::CoordAvatarSelectPresenter(LayerHandler& layerHandler, AvatarSource source)
    : layerHandler(layerHandler), source(std::move(source)) {}

CoordAvatarSelectPresenter::~CoordAvatarSelectPresenter() { *alive = false; }

Engine::Task<UI::Avatar::AvatarSelectListView*> CoordAvatarSelectPresenter::OpenMyAvatarSelectView(
    bool showResetOption) {
    return OpenCore(alive, this, showResetOption);
}

Engine::Task<UI::Avatar::AvatarSelectListView*> CoordAvatarSelectPresenter::OpenCore(
    std::shared_ptr<bool> alive, CoordAvatarSelectPresenter* self, bool showResetOption) {
    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto awaited1 = self->layerHandler.AddFirstAsync<UI::Avatar::AvatarSelectListView>(
        LayerType::Front, SubLayerType::AvatarSelectView);
    auto* view = co_await awaited1;
    if (!*alive || !view) co_return nullptr;
    ++self->openCount;
    self->shown = self->source ? self->source() : std::vector<std::shared_ptr<AvatarInfo>>{};
    const auto records = self->shown;
    view->Setup([records](int index) { return index >= 0 && index < static_cast<int>(records.size())
                                                  ? records[index]
                                                  : std::shared_ptr<AvatarInfo>(); },
                static_cast<int>(records.size()));
    view->SetTitle("GLIMMを選択");
    if (showResetOption)
        view->SetResetOption(!self->savedResetOptions.empty() && self->savedResetOptions.back());
    co_return view;
}

void CoordAvatarSelectPresenter::SaveCoordResetOption(bool isOn) { savedResetOptions.push_back(isOn); }

}  // namespace Tamsine::Coord
