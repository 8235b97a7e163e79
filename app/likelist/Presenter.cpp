#include "app/likelist/Presenter.h"

#include <algorithm>

#include "app/likelist/Model.h"

namespace Tamsine::LikeList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model)
    : id(id), layerHandler(layerHandler), userModel(userModel), model(model) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open(const std::string& targetPostId, std::int64_t count) {
    if (disposed || targetPostId.empty()) co_return;
    Close();
    isOpen = true;
    postId = targetPostId;
    likeCount = std::max<std::int64_t>(count, 0);
}

void Presenter::Close() {
    if (!isOpen) return;
    isOpen = false;
    postId.clear();
    likeCount = 0;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::LikeList
