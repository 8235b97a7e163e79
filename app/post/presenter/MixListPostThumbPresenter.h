#pragma once

#include <cstdint>
#include <memory>

#include "app/post/PostInfo.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::UI {
class PostMixListView;
}

namespace Tamsine::Post {

class MixListPostModel;

// The mixes or mash-ups of one post in the collab grid. The list holds the origin post first: the
// grid shows it in its header and lists the rest, so grid cell i is list post i + 1.
class MixListPostThumbPresenter final : public PostThumbPresenter {
public:
    MixListPostThumbPresenter(Engine::Guid id, MixListPostModel& model, ISceneHandler* sceneHandler,
                              LayerHandler& layerHandler, const IMasterHandler* masterHandler,
                              Audio::AudioPlayer* audioPlayer, const IReadOnlyFollowModel& followModel,
                              ThumbTextureFactory& thumbnailFactory,
                              Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                              CheckContinueDraft checkContinueDraft);
    ~MixListPostThumbPresenter() override;

    // After the list's first page: opens the grid for a Mix or Mashup list and fills its header.
    Engine::Task<void> InitThumbList(PostInfo::PostType postType);
    // The grid's header for the origin post (null when the list has none).
    void SetupProfile(const PostInfoPtr& postInfo);

    SubLayerType ThumbViewSubLayerType() const override { return SubLayerType::PostMixListView; }
    Engine::Task<void> OpenThumbList() override;
    void OnSelect(std::int32_t index) override;

    PostInfo::PostType PostListType() const { return postListType; }
    // The open collab grid, or null.
    UI::PostMixListView* MixListView() const { return postMixListView.Get(); }

private:
    static Engine::Task<void> InitThumbListCore(std::shared_ptr<bool> alive, MixListPostThumbPresenter* self,
                                                PostInfo::PostType postType);
    static Engine::Task<void> OpenThumbListCore(std::shared_ptr<bool> alive, MixListPostThumbPresenter* self);
    void SubscribeGrid(UI::PostMixListView& grid);
    void OnCollabButton(bool allowed, UiEvent uiEvent, PostInfo::PostType postType);

    MixListPostModel& mixListModel;
    PostInfo::PostType postListType = PostInfo::PostType::Mix;
    PostInfoPtr originPost;
    // The collab grid's subscriptions, renewed with every new grid.
    Engine::CompositeDisposable disposables;
    // The origin-post button's subscription, renewed by every SetupProfile.
    Engine::CompositeDisposable openPostDisposable;
    Engine::ObjectRef<UI::PostMixListView> postMixListView;
};

}  // namespace Tamsine::Post
