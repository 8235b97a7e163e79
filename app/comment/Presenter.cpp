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

Engine::Task<void> Presenter::OpenThreadTop(pb::CommentTargetId::TargetCase targetType, std::string targetId,
                                            std::string ownerMid, std::int64_t commentCount, PostInfoPtr postInfo) {
    if (openState.IsDisposed() || targetId.empty()) co_return;
    if (targetType == pb::CommentTargetId::kPostId && !postInfo) co_return;
    if (!openState.Open()) co_return;
    currentPost = std::move(postInfo);
    currentTarget = {targetType, std::move(targetId), std::move(ownerMid), commentCount < 0 ? 0 : commentCount};
}

void Presenter::ResetPost() {
    currentPost.reset();
    currentTarget = {};
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(false, openUserReportSubject);
}

}  // namespace Tamsine::Comment
