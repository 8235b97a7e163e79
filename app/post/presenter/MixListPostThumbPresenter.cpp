/*
 * Shows the mixes or mash-ups of one post in a grid whose header is the origin post, list entry 0.
 * InitThumbList stores the list type, opens the grid and then fills the header. Opening a new grid
 * remembers the origin post and connects the grid's count, follow, profile and collab buttons to
 * this presenter. Presses on cells or on the header move the full-screen viewer to the matching
 * list entry and bring it forward, provided the viewer is open.
 */
#include "app/post/presenter/MixListPostThumbPresenter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/post/MixListPostModel.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/post/PostMixListView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/scene/Component.h"

namespace Tamsine::Post {

MixListPostThumbPresenter::MixListPostThumbPresenter(Engine::Guid id, MixListPostModel& model,
                                                     ISceneHandler* sceneHandler, LayerHandler& layerHandler,
                                                     const IMasterHandler* masterHandler,
                                                     Audio::AudioPlayer* audioPlayer,
                                                     const IReadOnlyFollowModel& followModel,
                                                     ThumbTextureFactory& thumbnailFactory,
                                                     Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                                                     CheckContinueDraft checkContinueDraft)
    : PostThumbPresenter(id, model, sceneHandler, layerHandler, masterHandler, audioPlayer, followModel,
                         thumbnailFactory, avatarSelectPresenter, std::move(checkContinueDraft), false),
      mixListModel(model) {}

// Handlers in both containers capture this, so they must end before the members they use are
// destroyed.
MixListPostThumbPresenter::~MixListPostThumbPresenter() {
    disposables.Dispose();
    openPostDisposable.Dispose();
}

Engine::Task<void> MixListPostThumbPresenter::InitThumbList(PostInfo::PostType postType) {
    return InitThumbListCore(alive, this, postType);
}

Engine::Task<void> MixListPostThumbPresenter::InitThumbListCore(std::shared_ptr<bool> alive,
                                                                MixListPostThumbPresenter* self,
                                                                PostInfo::PostType postType) {
    // Stored before the wait because SetupProfile hands it to the grid afterwards.
    self->postListType = postType;
    Engine::Task<void> opening = self->OpenThumbList();
    co_await opening;
    if (!*alive) co_return;
    // Runs for a new grid and for a kept one alike, so the header is refreshed either way. An
    // empty list gives a null post, which SetupProfile accepts.
    self->SetupProfile(self->mixListModel.GetPostInfo(0));
}

Engine::Task<void> MixListPostThumbPresenter::OpenThumbList() { return OpenThumbListCore(alive, this); }

Engine::Task<void> MixListPostThumbPresenter::OpenThumbListCore(std::shared_ptr<bool> alive,
                                                                MixListPostThumbPresenter* self) {
    // A grid that still exists keeps its subscriptions and origin post; neither is set up again.
    if (UI::PostThumbListView* kept = self->Grid()) {
        // Only a grid that was hidden sends the viewer behind it.
        if (kept->TemporaryShow()) {
            self->currentViewMode.SetValue(ViewMode::List);
            if (self->IsViewOpen()) self->postView.Get()->MoveBack();
        }
        co_return;
    }
    // Names the base version on purpose, since the virtual call would land in this override again.
    Engine::Task<void> opening = self->PostThumbPresenter::OpenThumbList();
    co_await opening;
    if (!*alive) co_return;
    UI::PostThumbListView* grid = self->Grid();
    // Dropped as a repeat, or closed meanwhile.
    if (!grid) co_return;
    // The collab list holds its origin first.
    self->originPost = self->mixListModel.GetPostInfo(0);
    // If the grid is of another type, the reference stays empty: nothing is subscribed,
    // MixListView returns null and SetupProfile does nothing.
    auto* mixGrid = dynamic_cast<UI::PostMixListView*>(grid);
    self->postMixListView = Engine::ObjectRef<UI::PostMixListView>(mixGrid);
    if (mixGrid) self->SubscribeGrid(*mixGrid);
}

void MixListPostThumbPresenter::SubscribeGrid(UI::PostMixListView& grid) {
    // Ends the previous grid's subscriptions, the header's among them, while leaving the container
    // usable. Without this the count and button handlers of two grids would run side by side.
    disposables.Clear();
    const Engine::ObjectRef<UI::PostMixListView> gridRef(&grid);
    disposables.Add(Engine::TakeUntilDestroy(mixListModel.TotalCollabCount().AsObservable(), grid)
                        .Subscribe([gridRef](std::int32_t count) {
                            if (UI::PostMixListView* open = gridRef.Get()) open->SetPostCount(count);
                        }));
    disposables.Add(Engine::TakeUntilDestroy(grid.OnFollowObservable(), grid)
                        .Subscribe([this](const std::pair<std::string, std::string>& follow) { OnFollow(follow); }));
    disposables.Add(Engine::TakeUntilDestroy(grid.OpenProfileObservable(), grid)
                        .Subscribe([this](const Engine::Rx::Unit&) {
                            // The profile opened is that of the origin post's owner. With no
                            // origin post or no owner the press is ignored.
                            if (originPost && originPost->ownerUserInfo)
                                openProfileSubject.OnNext(originPost->ownerUserInfo->Basic().Mid());
                        }));
    disposables.Add(Engine::TakeUntilDestroy(grid.OpenMashupObservable(), grid).Subscribe([this](bool allowed) {
        OnCollabButton(allowed, UiEvent::Mashup, PostInfo::PostType::Mashup);
    }));
    disposables.Add(Engine::TakeUntilDestroy(grid.OpenMixObservable(), grid).Subscribe([this](bool allowed) {
        OnCollabButton(allowed, UiEvent::Mix, PostInfo::PostType::Mix);
    }));
}

// uiEvent and postType name the same choice in two types, one for the confirm step and one for the
// info dialog. A press the grid reports as not allowed gets the dialog instead of the
// confirmation.
void MixListPostThumbPresenter::OnCollabButton(bool allowed, UiEvent uiEvent, PostInfo::PostType postType) {
    if (!originPost) return;
    if (!allowed) {
        OpenCollabInfoDialog(originPost, postType);
        return;
    }
    Engine::Task<void> confirming = OpenCollabConfirm(uiEvent, originPost);
    confirming.Forget();
}

void MixListPostThumbPresenter::SetupProfile(const PostInfoPtr& postInfo) {
    // Cleared before the grid check, so an old header handler ends even when no grid is left.
    openPostDisposable.Clear();
    UI::PostMixListView* grid = postMixListView.Get();
    if (!grid) return;
    std::string thumbUrl;
    // The URL stays empty for a null post, a post without pictures or a null first picture.
    if (postInfo) {
        const auto& pictures = postInfo->thumbInfos.Value();
        if (!pictures.empty() && pictures.front()) thumbUrl = pictures.front()->thumbUrl;
    }
    grid->SetupProfile(thumbUrl, postInfo, postListType);
    const Engine::Disposable openPost =
        Engine::TakeUntilDestroy(grid->OpenPostObservable(), *grid).Subscribe([this](const Engine::Rx::Unit&) {
            // Nothing to bring forward while the viewer is closed.
            if (!IsViewOpen()) return;
            // Entry 0 is the origin post, the one this header shows.
            MoveViewerTo(0);
            ShowViewerInFront();
        });
    // Held in two containers for two endings: the next SetupProfile clears the first, a new grid
    // clears the second.
    openPostDisposable.Add(openPost);
    disposables.Add(openPost);
}

void MixListPostThumbPresenter::OnSelect(std::int32_t index) {
    if (!IsViewOpen()) return;
    // Grid cell i is list post i + 1; in 64 bits so no index wraps.
    const std::int64_t count = PostModel().PostGroupInfosCountRp().Value();
    // Clamped to the list. With 5 posts, cell 0 goes to post 1, and cell 4 would be post 5 but
    // stops at 4. With an empty list the inner min gives -1 and the result is 0.
    const std::int64_t target = std::max<std::int64_t>(0, std::min<std::int64_t>(count - 1, std::int64_t{index} + 1));
    MoveViewerTo(static_cast<std::int32_t>(target));
    ShowViewerInFront();
}

}  // namespace Tamsine::Post
