#include "app/likelist/Presenter.h"

#include <algorithm>

#include "app/likelist/Model.h"

namespace Tamsine::LikeList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model)
    : id(id), layerHandler(layerHandler), userModel(userModel), model(model) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open(const std::string& targetPostId, std::int64_t count) {
    if (openState.IsDisposed() || targetPostId.empty()) co_return;
    if (!openState.Open()) co_return;
    postId = targetPostId;
    likeCount = std::max<std::int64_t>(count, 0);
}

void Presenter::ResetList() {
    postId.clear();
    likeCount = 0;
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::LikeList
