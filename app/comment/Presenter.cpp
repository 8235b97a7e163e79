#include "app/comment/Presenter.h"

#include <utility>

#include "app/comment/Model.h"

namespace Tamsine::Comment {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
                     Stamp::Presenter& stampPresenter, Brivel::Asset::RawImageLoader& rawImageLoader)
    : id(id),
      layerHandler(layerHandler),
      userModel(userModel),
      model(model),
      stampPresenter(stampPresenter),
      rawImageLoader(rawImageLoader) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open(PostInfoPtr postInfo) {
    if (disposed || !postInfo) co_return;
    Close();
    currentPost = std::move(postInfo);
}

void Presenter::Close() {
    if (!currentPost) return;
    currentPost.reset();
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    openUserReportSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Comment
