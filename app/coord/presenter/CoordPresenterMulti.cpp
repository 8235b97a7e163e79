#include "app/coord/presenter/CoordPresenter.h"

#include <algorithm>
#include <cstdint>

#include "app/coord/model/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/ISettingMaster.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::Coord {

Engine::Task<void> CoordPresenter::OpenMultiPostPreviewAsync() { return OpenMultiPostPreviewAsync(alive, this); }

Engine::Task<void> CoordPresenter::OpenMultiPostPreviewAsync(std::shared_ptr<bool> alive, CoordPresenter* self) {
    Model& model = *self->args.model;
    model.MultiCoordModel().Init();
    const auto pageCount = static_cast<std::int32_t>(model.MultiCoordModel().DraftModels().size());
    const std::int32_t selected = pageCount == 0 ? -1 : std::min(model.CurrentPostIndex(), pageCount - 1);
    const std::int32_t maxCount = self->args.settingMaster ? self->args.settingMaster->MaxPostImageCount() : 1;
    if (UI::MultiCoordPreviewView* open = self->MultiCoordPreview()) {
        open->Setup(pageCount, selected, maxCount, nullptr);
        co_return;
    }
    auto awaited28 = self->args.layerHandler->AddFirstAsync<UI::MultiCoordPreviewView>(
        LayerType::Front, SubLayerType::CoordConnect, self->disposable);
    auto* preview = co_await awaited28;
    if (!*alive || !preview) co_return;
    self->multiCoordPreviewView = Engine::ObjectRef<UI::MultiCoordPreviewView>(preview);
    preview->Setup(pageCount, selected, maxCount, nullptr);
    self->disposable->Add(preview->OnBackObservable().Subscribe([alive, self](const Engine::Rx::Unit&) {
        if (*alive && self->args.leaveCoord) self->args.leaveCoord();
    }));
    self->disposable->Add(preview->SaveDraftButtonObservable().Subscribe([alive, self](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));
}

Engine::Task<void> CoordPresenter::PrepareMultiPostEdit(UI::NewPostType postType, std::int32_t index) {
    co_return;
}

}  // namespace Tamsine::Coord
