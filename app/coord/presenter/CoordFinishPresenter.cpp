#include "app/coord/presenter/CoordFinishPresenter.h"

#include <utility>

#include "app/coord/model/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

CoordFinishPresenter::CoordFinishPresenter(Model& model, LayerHandler& layerHandler,
                                           Post::PostCameraManager* cameraManager)
    : model(model), layerHandler(layerHandler), cameraManager(cameraManager) {}

CoordFinishPresenter::~CoordFinishPresenter() {
    *alive = false;
    Dispose();
}

Engine::Task<void> CoordFinishPresenter::OnUiEvent(UiEvent uiEvent, bool isInitialized) {
    calls.push_back("OnUiEvent(" + Engine::Enums::ToString(uiEvent) + ", " + (isInitialized ? "true" : "false") + ")");
    if (!disposed) uiEventSubject.OnNext({uiEvent, isInitialized});
    return Engine::Tasks::CompletedTask();
}

Engine::Task<void> CoordFinishPresenter::OpenConfirm(std::function<void()> onClose) {
    calls.push_back("OpenConfirm");
    return OpenConfirmCore(alive, this, std::move(onClose));
}

Engine::Task<void> CoordFinishPresenter::OpenConfirmCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                         std::function<void()> onClose) {
    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto awaited1 = self->layerHandler.AddAsync<UI::CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm);
    auto* view = co_await awaited1;
    if (!*alive || !view) co_return;
    self->coordConfirm = Engine::ObjectRef<UI::CoordConfirm>(view);
    const Model& model = self->model;
    UI::CoordConfirmCallbacks callbacks;
    callbacks.onClose = std::move(onClose);
    view->Setup(model.IsMix(), model.IsMashup(), !model.RentalShopId().empty(),
                model.DefaultMenuType() == UI::NewPostType::Multi, self->cameraManager, callbacks);
    self->disposable.Add(view->UiEventObservable().Subscribe([self, alive](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));
}

void CoordFinishPresenter::CloseConfirmLayer() {
    calls.push_back("CloseConfirmLayer");
    if (UI::CoordConfirm* view = coordConfirm.Get())
        if (!view->Closed()) view->Close(false);
    coordConfirm = {};
}

UI::CoordConfirm* CoordFinishPresenter::CoordConfirm() const {
    UI::CoordConfirm* view = coordConfirm.Get();
    return view && !view->Closed() ? view : nullptr;
}

void CoordFinishPresenter::OnNetworkError() { calls.push_back("OnNetworkError"); }

void CoordFinishPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    disposable.Dispose();
    if (UI::CoordConfirm* view = coordConfirm.Get())
        if (!view->Closed()) view->Close(true);
    coordConfirm = {};
    uiEventSubject.OnCompleted();
}

}  // namespace Tamsine::Coord
