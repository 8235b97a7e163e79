#include "app/userblock/BlockListPresenter.h"

#include "app/userblock/UserBlockModel.h"

namespace Tamsine::UserBlock {

BlockListPresenter::BlockListPresenter(Engine::Guid id, LayerHandler& layerHandler, UserBlockModel& model)
    : id(id), layerHandler(layerHandler), model(model) {}

BlockListPresenter::~BlockListPresenter() { Dispose(); }

void BlockListPresenter::OpenBlockedUserList() {
    if (!IsOpen()) openState.Open();
}

void BlockListPresenter::Close() { openState.Close(); }

void BlockListPresenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::UserBlock
