#pragma once

#include "app/post/presenter/PostThumbPresenter.h"

namespace Tamsine::Post {

class FavoritePostModel;

// The favourites grid: a new grid empties the list and loads it from its first page, with an
// explanation while it holds nothing.
class FavoritePostThumbPresenter final : public PostThumbPresenter {
public:
    static constexpr const char* EmptyText = "コレクション保存したコーデが\n表示されます";

    FavoritePostThumbPresenter(Engine::Guid id, FavoritePostModel& model, ISceneHandler* sceneHandler,
                               LayerHandler& layerHandler, const IMasterHandler* masterHandler,
                               Audio::AudioPlayer* audioPlayer, const IReadOnlyFollowModel& followModel,
                               ThumbTextureFactory& thumbnailFactory,
                               Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                               CheckContinueDraft checkContinueDraft);
    ~FavoritePostThumbPresenter() override;

    Engine::Task<void> OpenThumbList() override;

private:
    static Engine::Task<void> OpenThumbListCore(std::shared_ptr<bool> alive, FavoritePostThumbPresenter* self);

    FavoritePostModel& favoritePostModel;
};

}  // namespace Tamsine::Post
