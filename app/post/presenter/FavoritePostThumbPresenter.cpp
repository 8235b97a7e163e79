/*
 * Opens the favourites grid on top of the shared grid presenter. A grid that was kept is simply
 * shown again with the posts it has. A new one is opened by the base class, after which the list
 * is emptied and loaded afresh, and the grid's empty text follows the loading state.
 */
#include "app/post/presenter/FavoritePostThumbPresenter.h"

#include <utility>

#include "app/post/FavoritePostModel.h"
#include "app/ui/post/PostThumbListView.h"
#include "engine/scene/Component.h"

namespace Tamsine::Post {

// The model goes to the base class and is also kept here under its own type, for the reload in
// OpenThumbListCore.
FavoritePostThumbPresenter::FavoritePostThumbPresenter(Engine::Guid id, FavoritePostModel& model,
                                                       ISceneHandler* sceneHandler, LayerHandler& layerHandler,
                                                       const IMasterHandler* masterHandler,
                                                       Audio::AudioPlayer* audioPlayer,
                                                       const IReadOnlyFollowModel& followModel,
                                                       ThumbTextureFactory& thumbnailFactory,
                                                       Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                                                       CheckContinueDraft checkContinueDraft)
    : PostThumbPresenter(id, model, sceneHandler, layerHandler, masterHandler, audioPlayer, followModel,
                         thumbnailFactory, avatarSelectPresenter, std::move(checkContinueDraft), false),
      favoritePostModel(model) {}

FavoritePostThumbPresenter::~FavoritePostThumbPresenter() = default;

Engine::Task<void> FavoritePostThumbPresenter::OpenThumbList() { return OpenThumbListCore(alive, this); }

// Static, with its own copy of the alive flag, so the coroutine can outlive the presenter. After a
// wait, test the flag before touching self.
Engine::Task<void> FavoritePostThumbPresenter::OpenThumbListCore(std::shared_ptr<bool> alive,
                                                                 FavoritePostThumbPresenter* self) {
    // A kept grid ends the work here, with no clearing and no loading.
    if (self->ShowKeptGrid()) co_return;
    // The qualified name calls the base version directly; a virtual call would come back to this
    // override without end.
    Engine::Task<void> opening = self->PostThumbPresenter::OpenThumbList();
    co_await opening;
    if (!*alive) co_return;
    UI::PostThumbListView* grid = self->Grid();
    // Dropped as a repeat, or closed meanwhile.
    if (!grid) co_return;
    // A new grid always starts from the first page, so a favourite made elsewhere shows.
    self->favoritePostModel.Clear();
    // Not awaited, so opening finishes while the first page is still on its way.
    Engine::Task<void> loading = self->favoritePostModel.Init();
    loading.Forget();
    const Engine::ObjectRef<UI::PostThumbListView> gridRef(grid);
    self->gridDisposable.Add(Engine::TakeUntilDestroy(self->favoritePostModel.IsLoading().AsObservable(), *grid)
                                 .Subscribe([gridRef](bool loading) {
                                     // The handler holds a reference to the grid and not the
                                     // presenter. The text is blank while loading, so the
                                     // explanation doesn't flash up before the posts arrive.
                                     if (UI::PostThumbListView* open = gridRef.Get())
                                         open->SetEmptyText(loading ? std::string() : std::string(EmptyText));
                                 }));
}

}  // namespace Tamsine::Post
