#include "app/profile/ProfilePostThumbPresenter.h"

#include "app/profile/ProfilePostModel.h"
#include "app/ui/post/PostThumbListView.h"

namespace Tamsine::Profile {

ProfilePostThumbPresenter::ProfilePostThumbPresenter(
    Engine::Guid id, LayerHandler& layerHandler, const IMasterHandler* masterHandler, ProfilePostModel& model,
    ThumbTextureFactory& thumbnailFactory, ISceneHandler* sceneHandler, Audio::AudioPlayer* audioPlayer,
    const IReadOnlyFollowModel& followModel, Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
    CheckContinueDraft checkContinueDraft, AvatarInfoService& avatarInfoService,
    MyAvatarProfileEditModel& myAvatarProfileEditModel)
    : PostThumbPresenter(id, model, sceneHandler, layerHandler, masterHandler, audioPlayer, followModel,
                         thumbnailFactory, avatarSelectPresenter, std::move(checkContinueDraft), false),
      profileModel(model),
      avatarInfoService(avatarInfoService),
      myAvatarProfileEditModel(myAvatarProfileEditModel) {}

// The base's destructor ends the viewer. The model may be gone by now, so it is left alone.
ProfilePostThumbPresenter::~ProfilePostThumbPresenter() = default;

Engine::Task<void> ProfilePostThumbPresenter::OpenProfile(std::string mid, SelectAction onSelect) {
    if (openState.IsDisposed() || mid.empty()) co_return;
    // Another user's profile replaces the open one; the same user's stays open.
    const bool replaces = HasProfileView() && profileModel.CurrentMid() != mid;
    if ((replaces || !HasProfileView()) && !openState.Open()) co_return;
    profileModel.SetCurrentMid(mid);
    selectAction = std::move(onSelect);
}

bool ProfilePostThumbPresenter::IsProfileViewHidden() const {
    return HasProfileView() && CurrentViewMode().Value() == ViewMode::Post;
}

void ProfilePostThumbPresenter::MoveFrontProfile() {
    if (IsProfileViewHidden()) ShowKeptGrid();
}

void ProfilePostThumbPresenter::CloseProfileView() { openState.Close(); }

void ProfilePostThumbPresenter::ResetProfileView() {
    selectAction = nullptr;
    profileModel.Clear();
}

void ProfilePostThumbPresenter::Clear() {
    CloseProfileView();
    PostThumbPresenter::Clear();
}

void ProfilePostThumbPresenter::Dispose() {
    if (!openState.IsDisposed()) {
        openState.Dispose();
        openMessageSubject.OnCompleted();
        openFollowSubject.OnCompleted();
        openFanJoinDialogSubject.OnCompleted();
        openFanListSubject.OnCompleted();
        openReportSubject.OnCompleted();
        openBlockSubject.OnCompleted();
        openDlThumbSubject.OnCompleted();
        openAchievementSubject.OnCompleted();
    }
    PostThumbPresenter::Dispose();
}

}  // namespace Tamsine::Profile
