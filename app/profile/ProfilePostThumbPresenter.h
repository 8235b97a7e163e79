#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/post/presenter/PostThumbPresenter.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"
#include "proto/profile.pb.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class AbstractSubLayer;
class AvatarInfoService;
class MyAvatarProfileEditModel;
namespace ClientUser {
class IReadOnlyAvatarData;
}
namespace UI::Profile {
class ProfileEditView;
class ProfileView;
}  // namespace UI::Profile
}  // namespace Tamsine

// edit flows: menu, name, id, comment, avatar
namespace Tamsine::UI {
class ProfileIdConfirmView;
namespace Avatar {
class AvatarProfileNameEditView;
}
namespace Profile {
class ProfileCommentEditView;
class ProfileEditIdView;
class ProfileNameEditView;
}  // namespace Profile
}  // namespace Tamsine::UI

// The picture and link flows' types.
namespace Engine {
class Texture2D;
}
namespace Tamsine {
class GalleryImageLoader;
namespace UI::Profile {
class ProfileEditLinkTopView;
class ProfileEditLinkView;
}  // namespace UI::Profile
}  // namespace Tamsine

namespace Tamsine::Profile {

class ProfilePostModel;

// A user's profile with their posts: the profile screen is the post grid, a tapped post opens the
// swipe viewer on the same list, and the screen's buttons become requests on the streams the home
// scene acts on. Main thread.
class ProfilePostThumbPresenter final : public Post::PostThumbPresenter {
public:
    // The profile's select button; empty when the profile offers none.
    using SelectAction = std::function<void()>;
    using FilterType = pb::GetPostListRequest_FilterType;

    struct FollowRequest {
        std::string mid;
        std::string userName;
        // The follower list (true) or the following list (false).
        bool isFollower = false;
    };
    // (mid, name) of the user to report or block.
    using UserTarget = std::pair<std::string, std::string>;

    static constexpr const char* LoadFailedText = "プロフィールを開けませんでした";
    // The first page continues by itself while the list holds no more rows of posts than this.
    static constexpr int FirstPageFollowUpRows = 11;

    // Every reference must outlive the presenter; the pointers as the post presenter takes them.
    ProfilePostThumbPresenter(Engine::Guid id, LayerHandler& layerHandler, const IMasterHandler* masterHandler,
                              ProfilePostModel& model, ThumbTextureFactory& thumbnailFactory,
                              ISceneHandler* sceneHandler, Audio::AudioPlayer* audioPlayer,
                              const IReadOnlyFollowModel& followModel,
                              Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                              CheckContinueDraft checkContinueDraft, AvatarInfoService& avatarInfoService,
                              MyAvatarProfileEditModel& myAvatarProfileEditModel);
    ~ProfilePostThumbPresenter() override;

    // Shows the profile of mid (the one kept behind the viewer again without a request when it is
    // that mid); the screen shows a select button only with onSelect, whose tap runs it and then
    // Clear. An empty mid, or a call once disposed, opens nothing.
    Engine::Task<void> OpenProfile(std::string mid, SelectAction onSelect);
    // Closes the profile screens and the viewer and forgets the lists.
    void Clear() override;
    // The back button's close of the profile screen.
    void Close();
    void Dispose() override;
    // The profile opening; also the way back from the viewer to the profile.
    Engine::Task<void> OpenThumbList() override;

    bool HasProfileView() const { return CurrentProfileView() != nullptr; }
    // The open profile screen lies hidden behind the viewer.
    bool IsProfileViewHidden() const;
    // Brings the profile screen to the front of its layer.
    void MoveFrontProfile();
    const std::string& CurrentMid() const { return currentMid; }
    void SetCurrentMid(std::string mid) { currentMid = std::move(mid); }
    ProfilePostModel& ProfileModel() const { return profileModel; }
    // The open profile screen (not closing), or null.
    UI::Profile::ProfileView* CurrentProfileView() const;
    // The open edit menu, or null.
    UI::Profile::ProfileEditView* CurrentEditView() const;
    // The select action of the open profile, or empty.
    const SelectAction& CurrentSelectAction() const { return selectAction; }

    Engine::Rx::Observable<PresentRequest> OpenPresentObs() const { return openProfilePresentSubject; }
    // The shown mid.
    Engine::Rx::Observable<std::string> OpenMessageObs() const { return openMessageSubject; }
    Engine::Rx::Observable<FollowRequest> OpenFollowSubject() const { return openFollowSubject; }
    Engine::Rx::Observable<BasicProfile> OpenFanJoinDialogObs() const { return openFanJoinSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenFanListObs() const { return openFanListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenDlThumbObs() const { return openDlThumbSubject; }
    // A mid whose achievement history to show.
    Engine::Rx::Observable<std::string> OpenAchievementObs() const { return openAchievementSubject; }
    Engine::Rx::Observable<UserTarget> OpenReportObs() const { return openReportSubject; }
    Engine::Rx::Observable<UserTarget> OpenBlockObs() const { return openBlockSubject; }
    // Fires each time an open profile screen starts closing; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // ---- edit flows: menu, name, id, comment, avatar
    // The edit menu of the own profile.
    Engine::Task<void> OpenProfileEdit();
    // The profile name, the user id with its availability check, and the self-introduction; each
    // stops when its dialog is already open.
    Engine::Task<void> OpenNameEditView();
    Engine::Task<void> OpenIdEditView();
    // The confirmation of a new id: onConfirm after its confirm button closed it, onClose whenever
    // it starts closing (either may be empty).
    Engine::Task<void> OpenIdConfirmView(std::string newId, std::function<void()> onConfirm,
                                         std::function<void()> onClose);
    Engine::Task<void> OpenCommentEditView();
    // Renames one of the own avatars.
    Engine::Task<void> OpenNameEditView(std::shared_ptr<const ClientUser::IReadOnlyAvatarData> avatar);
    // The rename request and its messages; true on SUCCESS.
    Engine::Task<bool> UpdateAvatarName(std::int64_t avatarId, std::string name);
    // Hides the dialog's text fields (showEditText(false)) while any AddDialog dialog or a covering
    // sub-layer is open over it and shows them again when the last one starts closing; lives as
    // long as the dialog.
    void GuardNativeInput(AbstractSubLayer& dialog, std::function<void(bool)> showEditText);
    // The result code's name of every answered edit, once per answer (not the id checks).
    Engine::Rx::Observable<std::string> EditResultObs() const { return editResultSubject; }

    // ---- edit flows: picture and links
    // A picture from the gallery, cropped in the crop frame; the square becomes the own picture.
    Engine::Task<void> OpenThumbEditView();
    // The own link list; its rows and add button open the link dialog.
    Engine::Task<void> OpenLinkEditTopView();
    // Refills the list from the own profile's links.
    void ReloadLinkEditTopView(UI::Profile::ProfileEditLinkTopView& layer);
    // One link: its index in the own profile, or -1 for a new one.
    Engine::Task<void> OpenLinkEditView(int linkId);
    // The message of a link result; SUCCESS closes the dialog.
    void LinkEditPostProcess(UI::Profile::ProfileEditLinkView& layer, pb::UpdateLinksResponse::ResultType result);
    // "リンクを削除しますか？": its "削除" runs onConfirm, anything else does nothing.
    Engine::Task<void> OpenLinkDeleteConfirmDialog(std::function<void()> onConfirm);

protected:
    Engine::Task<void> OpenInternalAsync(bool isBackKeyThrough, PostViewOpenAction postViewOpenAction) override;

private:
    using ViewRef = Engine::ObjectRef<UI::Profile::ProfileView>;

    static Engine::Task<void> OpenProfileCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                              std::string mid, SelectAction onSelect);
    static Engine::Task<void> OpenThumbListCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> LoadFirstPageCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                                ViewRef view, Engine::CancellationToken token);
    static Engine::Task<void> ChangeFilterCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                               ViewRef view, FilterType filter, Engine::CancellationToken token);
    static Engine::Task<void> ReloadAfterRemovalCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                                     ViewRef view, Engine::CancellationToken token);
    static Engine::Task<void> OpenOptionCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> OpenFollowMenuCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                                 Engine::ObjectRef<Engine::RectTransform> anchor);
    static Engine::Task<void> OpenLinkSheetCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> OpenEditMenuCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> ShowSimpleDialogCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                                   std::string message);

    // Step 8's wiring: the screen's buttons and the list's removals.
    void WireScreen(UI::Profile::ProfileView& view);
    // The wiring once the profile is shown: filters, cell updates and posts deleted in the viewer.
    void WireLoadedScreen(UI::Profile::ProfileView& view, Engine::CancellationToken token);
    void OnScreenClosing(const ViewRef& view);
    void CloseEditMenu();
    void OnSelectPost(const std::string& postId);
    void PublishPresent();
    // The shown user's fan-club status as the signed-in user has it; NONE when unknown.
    pb::FanclubJoinStatus::Enum FanStatusOfShown() const;
    void RunFollowMenuAction();
    // A copy of the shown profile for the streams: their receivers keep it after the profile goes.
    BasicProfile ShownProfileCopy() const;
    UserTarget ShownUser() const;
    void ShowSimpleDialog(std::string message);
    bool IsDisposed() const { return profileDisposable->IsDisposed(); }

    ProfilePostModel& profileModel;
    AvatarInfoService& avatarInfoService;
    MyAvatarProfileEditModel& myAvatarProfileEditModel;
    // Every screen and dialog opened here; disposing it closes them.
    std::shared_ptr<Engine::CompositeDisposable> profileDisposable = std::make_shared<Engine::CompositeDisposable>();
    // The subscriptions of the open profile screen; they go with it.
    Engine::CompositeDisposable screenDisposable;
    // The viewer's post-group count while it is open.
    Engine::SerialDisposable viewerCountSubscription;
    ViewRef profileView;
    // The sheets and menus opened from the open profile screen; they close with it.
    std::vector<Engine::ObjectRef<AbstractSubLayer>> screenSheets;
    Engine::ObjectRef<UI::Profile::ProfileEditView> profileEditView;
    std::string currentMid;
    // The mid of the last profile whose opening ran to the end.
    std::string previousMid;
    SelectAction selectAction;
    // A profile screen is being opened and loaded.
    bool profileOpening = false;
    // Filter changes running: a first page arriving meanwhile must not rebind over the newer filter.
    int filterChangesRunning = 0;
    // Each follow-state menu shown; the menu keeps earlier actions, only the latest one runs.
    std::uint64_t followMenuShown = 0;
    Engine::Rx::Subject<PresentRequest> openProfilePresentSubject;
    Engine::Rx::Subject<std::string> openMessageSubject;
    Engine::Rx::Subject<FollowRequest> openFollowSubject;
    Engine::Rx::Subject<BasicProfile> openFanJoinSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openFanListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openDlThumbSubject;
    Engine::Rx::Subject<std::string> openAchievementSubject;
    Engine::Rx::Subject<UserTarget> openReportSubject;
    Engine::Rx::Subject<UserTarget> openBlockSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    // Cleared first by the destructor: work resumed after it touches nothing of the presenter.
    std::shared_ptr<bool> profileAlive = std::make_shared<bool>(true);

    // ---- edit flows: menu, name, id, comment, avatar
    // The running availability check of an open id dialog.
    struct IdCheck;
    void PublishEditResult(std::string resultName);
    // Step 7 of the edit menu: its buttons to the flows, for the menu's life.
    void WireEditMenu(UI::Profile::ProfileEditView& edit);
    Engine::Task<void> SendName(Engine::ObjectRef<UI::Profile::ProfileNameEditView> dialog, std::string name);
    Engine::Task<void> CheckIdOfWindow(Engine::ObjectRef<UI::Profile::ProfileEditIdView> dialog,
                                       std::shared_ptr<IdCheck> check, std::string id);
    Engine::Task<void> SendId(Engine::ObjectRef<UI::Profile::ProfileEditIdView> dialog, std::string id);
    Engine::Task<void> SendComment(Engine::ObjectRef<UI::Profile::ProfileCommentEditView> dialog, std::string comment);
    Engine::Task<void> SendAvatarName(Engine::ObjectRef<UI::Avatar::AvatarProfileNameEditView> dialog,
                                      std::int64_t avatarId, std::string name);
    Engine::Rx::Subject<std::string> editResultSubject;

    // ---- edit flows: picture and links
    static Engine::Task<void> OpenThumbEditCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> ChangeThumbCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                              std::shared_ptr<Engine::Texture2D> square);
    static Engine::Task<void> OpenLinkEditTopCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self);
    static Engine::Task<void> OpenLinkEditCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                               int linkId);
    // `sending` is the dialog's one edit under way; `busy` says so until its answer is handled.
    static Engine::Task<void> SendLinkEditCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                               Engine::ObjectRef<UI::Profile::ProfileEditLinkView> layer,
                                               Engine::Task<pb::UpdateLinksResponse::ResultType> sending,
                                               std::shared_ptr<bool> busy);
    static Engine::Task<void> OpenLinkDeleteConfirmCore(std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self,
                                                        std::function<void()> onConfirm);
    void FollowLinks(UI::Profile::ProfileEditLinkTopView& layer);
    // The result's name to the edit results and its message, if the table has one.
    void ShowLinkResult(pb::UpdateLinksResponse::ResultType result);
    void ShowThumbResult(pb::UpdateThumbResponse::ResultType result);
    // Created on first use; shared only so that this header needs no more than its name.
    std::shared_ptr<GalleryImageLoader> galleryImageLoader;
};

}  // namespace Tamsine::Profile
