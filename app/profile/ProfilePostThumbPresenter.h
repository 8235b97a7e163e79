#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/post/presenter/PostThumbPresenter.h"
#include "app/utility/screen/ScreenOpenState.h"

namespace Tamsine {
class AvatarInfoService;
class MyAvatarProfileEditModel;
}  // namespace Tamsine

namespace Tamsine::Profile {

class ProfilePostModel;

// A user's profile with their posts: the profile view in front of the post grid and its swipe
// viewer, with the requests of the profile's buttons on its streams. Main thread.
class ProfilePostThumbPresenter final : public Post::PostThumbPresenter {
public:
    // The profile's select button; empty when the profile offers none.
    using SelectAction = std::function<void()>;

    struct FollowRequest {
        std::string mid;
        std::string userName;
        bool isFollower = false;
    };
    // (mid, name) of the user to report or block.
    using UserTarget = std::pair<std::string, std::string>;

    // Every reference must outlive the presenter; the pointers as the post presenter takes them.
    ProfilePostThumbPresenter(Engine::Guid id, LayerHandler& layerHandler, const IMasterHandler* masterHandler,
                              ProfilePostModel& model, ThumbTextureFactory& thumbnailFactory,
                              ISceneHandler* sceneHandler, Audio::AudioPlayer* audioPlayer,
                              const IReadOnlyFollowModel& followModel,
                              Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                              CheckContinueDraft checkContinueDraft, AvatarInfoService& avatarInfoService,
                              MyAvatarProfileEditModel& myAvatarProfileEditModel);
    ~ProfilePostThumbPresenter() override;

    // Makes mid the current profile and opens the profile view, replacing an open one; the view
    // shows a select button only when onSelect is given. An empty mid, or a call once disposed,
    // leaves no profile view.
    Engine::Task<void> OpenProfile(std::string mid, SelectAction onSelect);
    // Closes the profile view and its swipe viewer and forgets the lists.
    void Clear() override;
    // The back button's close of the profile view; the lists stay.
    void Close() { CloseProfileView(); }
    void Dispose() override;

    bool HasProfileView() const { return openState.IsOpen(); }
    // The open profile view lies behind the swipe viewer.
    bool IsProfileViewHidden() const;
    // Brings the profile view in front of the swipe viewer.
    void MoveFrontProfile();
    // The select action of the open profile, or empty.
    const SelectAction& CurrentSelectAction() const { return selectAction; }
    ProfilePostModel& ProfileModel() const { return profileModel; }

    Engine::Rx::Observable<PresentRequest> OpenPresentObs() const { return OpenPresentObservable(); }
    Engine::Rx::Observable<std::string> OpenMessageObs() const { return openMessageSubject; }
    Engine::Rx::Observable<FollowRequest> OpenFollowSubject() const { return openFollowSubject; }
    Engine::Rx::Observable<BasicProfile> OpenFanJoinDialogObs() const { return openFanJoinDialogSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenFanListObs() const { return openFanListSubject; }
    Engine::Rx::Observable<UserTarget> OpenReportObs() const { return openReportSubject; }
    Engine::Rx::Observable<UserTarget> OpenBlockObs() const { return openBlockSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenDlThumbObs() const { return openDlThumbSubject; }
    // A mid whose achievement history to show.
    Engine::Rx::Observable<std::string> OpenAchievementObs() const { return openAchievementSubject; }
    // Fires each time an open profile view ends; every stream of its own completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

private:
    // Puts the presenter's own fields back to closed.
    void ResetProfileView();
    void CloseProfileView();

    ProfilePostModel& profileModel;
    [[maybe_unused]] AvatarInfoService& avatarInfoService;
    [[maybe_unused]] MyAvatarProfileEditModel& myAvatarProfileEditModel;
    Engine::Rx::Subject<std::string> openMessageSubject;
    Engine::Rx::Subject<FollowRequest> openFollowSubject;
    Engine::Rx::Subject<BasicProfile> openFanJoinDialogSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openFanListSubject;
    Engine::Rx::Subject<UserTarget> openReportSubject;
    Engine::Rx::Subject<UserTarget> openBlockSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openDlThumbSubject;
    Engine::Rx::Subject<std::string> openAchievementSubject;
    SelectAction selectAction;
    ScreenOpenState openState{[this] { ResetProfileView(); }};
};

}  // namespace Tamsine::Profile
