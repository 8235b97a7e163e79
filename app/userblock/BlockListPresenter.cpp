#include "app/userblock/BlockListPresenter.h"

#include "app/userblock/UserBlockModel.h"

namespace Tamsine::UserBlock {

BlockListPresenter::BlockListPresenter(Engine::Guid id, LayerHandler& layerHandler, UserBlockModel& model)
    : id(id), layerHandler(layerHandler), model(model) {}

BlockListPresenter::~BlockListPresenter() { Dispose(); }

void BlockListPresenter::OpenBlockedUserList() {
    if (disposed) return;
    isOpen = true;
}

void BlockListPresenter::Close() {
    if (!isOpen) return;
    isOpen = false;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void BlockListPresenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::UserBlock
