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
    if (openState.IsDisposed() || !postInfo) co_return;
    if (!openState.Open()) co_return;
    currentPost = std::move(postInfo);
}

void Presenter::ResetPost() { currentPost.reset(); }

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(false, openUserReportSubject);
}

}  // namespace Tamsine::Comment
