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
    if (disposed || mid.empty()) co_return;
    if (hasProfileView && profileModel.CurrentMid() != mid) CloseProfileView();
    profileModel.SetCurrentMid(mid);
    selectAction = std::move(onSelect);
    hasProfileView = true;
}

bool ProfilePostThumbPresenter::IsProfileViewHidden() const {
    return hasProfileView && CurrentViewMode().Value() == ViewMode::Post;
}

void ProfilePostThumbPresenter::MoveFrontProfile() {
    if (IsProfileViewHidden()) ShowKeptGrid();
}

void ProfilePostThumbPresenter::CloseProfileView() {
    if (!hasProfileView) return;
    hasProfileView = false;
    selectAction = nullptr;
    profileModel.Clear();
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void ProfilePostThumbPresenter::Clear() {
    CloseProfileView();
    PostThumbPresenter::Clear();
}

void ProfilePostThumbPresenter::Dispose() {
    if (!disposed) {
        CloseProfileView();
        disposed = true;
        openMessageSubject.OnCompleted();
        openFollowSubject.OnCompleted();
        openFanJoinDialogSubject.OnCompleted();
        openFanListSubject.OnCompleted();
        openReportSubject.OnCompleted();
        openBlockSubject.OnCompleted();
        openDlThumbSubject.OnCompleted();
        openAchievementSubject.OnCompleted();
        closedSubject.OnCompleted();
    }
    PostThumbPresenter::Dispose();
}

}  // namespace Tamsine::Profile
