#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/home/UiEvent.h"
#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/ui/post/PostView.h"
#include "app/user/IClearable.h"
#include "app/utility/input/PinchProcessor.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class IMasterHandler;
class IReadOnlyFollowModel;
class ISceneHandler;
class IToggleModel;
class LayerHandler;
class ThumbTextureFactory;
namespace Audio {
class AudioPlayer;
}
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace UI {
class CollabConfirmView;
class CollabInfoDialog;
class PostRelationGroupItem;
}
}  // namespace Tamsine

namespace Tamsine::Post {
class Model;
class PostAtelier;
class PostThumbInfo;

// Drives the full-screen post viewer over one post list: one rig renders the picture on screen,
// the neighbouring pictures get static thumbnails ahead, the next page is asked for near the end,
// and the viewer's events become likes, favourites, follow changes, dialogs and requests on the
// output streams, which the home scene acts on. Main thread.
class PostPresenter : public User::IClearable {
public:
    using UiEventData = UI::PostView::UiEventData;
    using PostInfoPtr = std::shared_ptr<PostInfo>;
    using BasicProfile = std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>;
    using CheckContinueDraft = std::function<Engine::Task<bool>()>;
    using PostViewOpenAction = std::function<void(UI::PostView*)>;

    // What the present button asks for.
    struct PresentRequest {
        BasicProfile owner;
        bool maySend = false;
        bool isJoinedFan = false;
    };
    struct FanJoinRequest {
        BasicProfile host;
        bool withFollow = false;
    };
    struct ReportPostRequest {
        std::string postId;
        std::string ownerMid;
        std::string ownerName;
    };

    // Post events the home scene handles as its own menu events.
    static const std::map<UiEvent, Home::UiEvent> ToHomeEvent;
    static constexpr std::int32_t ScrollPreloadOffset = 2;
    static constexpr const char* AllViewedText = "コーデをすべて閲覧しました";
    static constexpr float AllViewedToastSeconds = 1.5f;
    static constexpr const char* UnfollowButtonText = "フォローを解除する";
    static constexpr const char* MutualFollowText = "お互いにフォローしています";
    static constexpr const char* FollowingText = "あなたがフォローしています";
    static constexpr const char* DeletePostTitle = "コーデを削除";
    static constexpr const char* DeletePostBody =
        "この操作は取り消せません。\nプロフィール、あなたをフォローしているアカウントのタイムライン、検索結果からコーデが削除されます。";
    static constexpr const char* DeletePostButton = "削除";
    static constexpr const char* CancelButton = "キャンセル";
    static constexpr const char* DeletedToast = "コーデを削除しました";
    static constexpr const char* DeleteFailedToast = "削除に失敗しました";
    static constexpr float OptionToastSeconds = 1.5f;
    static constexpr const char* PinLimitTitle = "固定上限に達しました";
    static constexpr const char* PinLimitBody =
        "このコーデを固定しますか？\nプロフィールに固定できるコーデは\n{0}件までです\nこのコーデを固定すると最も古いコーデ\nと置き換えられます";
    static constexpr const char* PinReplaceButton = "置き換える";

    // Every pointer but the optional ones (audio, scene handler, chooser, draft question) must
    // outlive the presenter.
    PostPresenter(Engine::Guid id, Model& model, ISceneHandler* sceneHandler, LayerHandler& layerHandler,
                  const IMasterHandler* masterHandler, Audio::AudioPlayer* audioPlayer,
                  const IReadOnlyFollowModel& followModel, ThumbTextureFactory& thumbnailFactory,
                  Coord::CoordAvatarSelectPresenter* avatarSelectPresenter, CheckContinueDraft checkContinueDraft);
    ~PostPresenter() override;
    PostPresenter(const PostPresenter&) = delete;
    PostPresenter& operator=(const PostPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    virtual void Dispose();
    // Stops the opening's work and force-closes the viewer.
    void Clear() override;

    // Opens the viewer on the list, or brings the open one to the front.
    Engine::Task<void> OpenListAsync(bool isBackKeyThrough, bool isClear, PostViewOpenAction postViewOpenAction = {});
    // Binds an open viewer to the list again after the list was replaced.
    void ReSetupPostView();
    // -1 while closed.
    std::int32_t GetCurrentIndex() const;
    virtual void SetupHeader(bool isLightUi, const std::string& title, const std::string& subTitle,
                             std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> sortIndex,
                             std::vector<std::string> sortNames);
    virtual void OnBackHeader();
    void SwipeLock(bool isLock);
    void SetDisableUi(bool disable) { isForceUiDisable.SetValue(disable); }
    // Reloads when the viewer shows the first post (or when forced), then scrolls to the top.
    Engine::Task<void> ReloadIfTopAsync(bool forceReload, Engine::CancellationToken token = {});
    void ResetScrollPos(bool isInstantAnim);
    std::optional<SaveData::PostTempDraftData> GetPostDraftData() const;
    // The post as the server has it now; null when none comes back.
    Engine::Task<PostInfoPtr> GetPostInfo(const std::string& postId);
    // Moves the current picture's decorations into the rig until the returned handle is disposed;
    // the flag tells while the decorations still load. An empty handle while nothing is shown.
    std::pair<Engine::Disposable, Engine::Rx::Observable<bool>> GetRenderDecoToTextureInfo();

    PostAtelier* MainPostAtelier() const { return mainPostAtelier.get(); }
    UI::PostView* PostView() const { return postView.Get(); }
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> VIndexRp() const { return vIndexRp; }
    // Null while closed.
    std::optional<Engine::Rx::Observable<UI::PostRelationGroupItem*>> CurrentPostItemObservable() const;
    Engine::GameObject* ViewGameObject() const;
    Model& PostModel() const { return model; }

    // ---- output streams
    Engine::Rx::Observable<std::pair<PostInfoPtr, std::int32_t>> OpenPostSharingObservable() const {
        return openPostSharingSubject;
    }
    Engine::Rx::Observable<PostInfoPtr> LikePostObservable() const { return likePostSubject; }
    Engine::Rx::Observable<Home::UiEvent> MyHomeEventObservable() const { return myHomeEventSubject; }
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<std::pair<std::string, std::int64_t>> OpenLikeListObservable() const {
        return openLikeListSubject;
    }
    Engine::Rx::Observable<PostInfoPtr> OpenCommentObservable() const { return openCommentSubject; }
    Engine::Rx::Observable<std::pair<std::string, PostInfo::PostType>> OpenMixListObservable() const {
        return openMixListSubject;
    }
    Engine::Rx::Observable<std::string> OnTapHashTagObservable() const { return onTapHashTagSubject; }
    Engine::Rx::Observable<PresentRequest> OpenPresentObservable() const { return openPresentSubject; }
    Engine::Rx::Observable<FanJoinRequest> OpenFanJoinDialogObservable() const { return openFanJoinDialogSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTrendListObservable() const { return openTrendListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenRelationListObservable() const { return openRelationListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenFollowListObservable() const { return openFollowListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenNewArrivalListObservable() const {
        return openNewArrivalListSubject;
    }
    Engine::Rx::Observable<std::int32_t> SortChangeObservable() const { return sortChangeSubject; }
    Engine::Rx::Observable<std::string> GotoShopObservable() const { return gotoShopSubject; }
    Engine::Rx::Observable<ReportPostRequest> OpenOptionReportPostObservable() const {
        return openOptionReportPostSubject;
    }
    Engine::Rx::Observable<std::pair<UI::NewPostType, Coord::EditMode>> DraftNewPostObservable() const {
        return draftNewPostSubject;
    }
    Engine::Rx::Observable<std::string> OpenOnePostObservable() const { return openOnePostSubject; }

    // ---- what the viewer calls back (public for the grid presenters and tools that drive it)

    // The post at the index, null outside the list; asks for the next page at one of the last two.
    PostInfoPtr GetSource(std::int32_t verticalIndex);
    // The current post or picture changed.
    void UpdateMain(std::int32_t vIndex, std::int32_t hIndex);
    void InvokeUiEvent(const UiEventData& data);

    // ---- the option menu of a post

    // Report for another user's post; delete, and pin or unpin when the list holds it, for one's own.
    void OpenOption(bool isSelfPost, const std::string& postId, const std::string& targetUserMid,
                    const std::string& userName);
    // Asks before deleting; onSelectDelete runs when the user confirms.
    void OpenOptionDeletePost(const std::string& postId, std::function<void()> onSelectDelete);
    // Pins the post, asking first when the pins are at their limit.
    Engine::Task<void> AddPinProcess(const std::string& postId);

    // ---- mixes and mash-ups of a post (always of its origin post)

    // uiEvent is UiEvent::Mashup or UiEvent::Mix.
    Engine::Task<void> OpenCollabConfirm(UiEvent uiEvent, PostInfoPtr post);
    // Explains the owner's condition; postType is PostInfo::PostType::Mashup or Mix.
    void OpenCollabInfoDialog(PostInfoPtr post, PostInfo::PostType postType);
    // Loads the outfit scene for the collab.
    void ToCollab(std::int64_t avatarId, std::string_view paramKey, const PostInfoPtr& post,
                  std::shared_ptr<PostThumbInfo> hostPicture, BasicProfile hostOwner, const std::string& hostPostId,
                  UI::NewPostType type);
    static std::pair<std::string, Coord::Define::CoordSceneParam> CreateSceneParam(
        std::int64_t avatarId, std::string_view paramKey, const PostInfoPtr& post,
        std::shared_ptr<PostThumbInfo> hostPicture, const BasicProfile& hostOwner, const std::string& hostPostId,
        UI::NewPostType type);

protected:
    virtual Engine::Task<void> OpenInternalAsync(bool isBackKeyThrough, PostViewOpenAction postViewOpenAction);
    // One thumbnail request for the picture at (v, h); by default the factory's.
    virtual void RequestThumbTexture(const PostInfoPtr& post, const std::shared_ptr<PostThumbInfo>& picture,
                                     std::int32_t vIndex, std::int32_t hIndex);
    // The rig's texture went onto the picture at (v, h).
    virtual void OnLiveTextureSet(std::int32_t /*vIndex*/, std::int32_t /*hIndex*/) {}

    void CancelCreateThumbTasks(std::int32_t vIndex);
    void CreateThumbs(std::int32_t vIndex, std::int32_t hIndex);
    void UpdateMainAtelier(std::int32_t vIndex, std::int32_t hIndex);
    void OnTapPost(const PostInfoPtr& post, std::int32_t pictureIndex);
    void OnPinch(const Input::PinchEventData& e);
    void OpenPresent(const PostInfo::UserInfo& owner);
    void OnFollow(const std::pair<std::string, std::string>& follow);
    void PlayLikeEffect(const std::string& postId, std::int64_t previous, std::int64_t current);
    // The view still exists and is not closing.
    bool IsViewOpen() const;
    // The sort picker; its choice goes out on the sort-change stream.
    void OpenSortSelect(std::int32_t selectIndex, std::vector<std::string> sortNames);

    const Engine::Guid id;
    ISceneHandler* const sceneHandler;
    LayerHandler& layerHandler;
    const IMasterHandler* const masterHandler;
    const IReadOnlyFollowModel& followModel;
    Model& model;
    Audio::AudioPlayer* const audioPlayer;
    ThumbTextureFactory& thumbnailFactory;
    Coord::CoordAvatarSelectPresenter* const avatarSelectPresenter;
    Engine::Rx::ReactiveProperty<bool> isForceUiDisable{false};
    // Shared with a render in progress, which may end after the presenter.
    std::shared_ptr<PostAtelier> mainPostAtelier;
    Engine::ObjectRef<UI::PostView> postView;
    Engine::Rx::ReactiveProperty<std::int32_t> vIndexRp{0};

    Engine::Rx::Subject<std::pair<PostInfoPtr, std::int32_t>> openPostSharingSubject;
    Engine::Rx::Subject<PostInfoPtr> likePostSubject;
    Engine::Rx::Subject<Home::UiEvent> myHomeEventSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::pair<std::string, std::int64_t>> openLikeListSubject;
    Engine::Rx::Subject<PostInfoPtr> openCommentSubject;
    Engine::Rx::Subject<std::pair<std::string, PostInfo::PostType>> openMixListSubject;
    Engine::Rx::Subject<std::string> onTapHashTagSubject;
    Engine::Rx::Subject<PresentRequest> openPresentSubject;
    Engine::Rx::Subject<FanJoinRequest> openFanJoinDialogSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTrendListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openRelationListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openFollowListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openNewArrivalListSubject;
    Engine::Rx::Subject<std::int32_t> sortChangeSubject;
    Engine::Rx::Subject<std::string> gotoShopSubject;
    Engine::Rx::Subject<ReportPostRequest> openOptionReportPostSubject;
    Engine::Rx::Subject<std::pair<UI::NewPostType, Coord::EditMode>> draftNewPostSubject;
    Engine::Rx::Subject<std::string> openOnePostSubject;

    // The current opening; replaced by every OpenListAsync, cancelled by Clear.
    std::shared_ptr<Engine::CancellationTokenSource> allCts;
    // The pinch subscription and every screen the presenter opened; screens go with it.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    std::shared_ptr<Engine::CancellationTokenSource> mainAtelierCts = std::make_shared<Engine::CancellationTokenSource>();
    CheckContinueDraft checkContinueDraft;
    bool isPostTouching = false;
    bool hasInvokeSwipeStartEvent = false;
    // Cleared by the destructor: work still running checks it after every await.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

private:
    static Engine::Task<void> OpenListCore(PostPresenter* self, bool isBackKeyThrough, bool isClear,
                                           PostViewOpenAction postViewOpenAction);
    static Engine::Task<void> OpenInternalCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                               bool isBackKeyThrough, PostViewOpenAction postViewOpenAction);
    static Engine::Task<void> UpdateMainAtelierCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                    std::int32_t vIndex, std::int32_t hIndex);
    static Engine::Task<void> PlayLikeEffectCore(std::shared_ptr<bool> alive, PostPresenter* self, std::string postId,
                                                 std::int64_t previous, std::int64_t current);
    static Engine::Task<void> ReloadCore(std::shared_ptr<bool> alive, PostPresenter* self);
    static Engine::Task<void> ReloadIfTopCore(std::shared_ptr<bool> alive, PostPresenter* self, bool forceReload,
                                              Engine::CancellationToken token);
    static Engine::Task<PostInfoPtr> GetPostInfoCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                     std::string postId);
    static Engine::Task<void> OpenSortSelectCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                 std::int32_t selectIndex, std::vector<std::string> sortNames);
    static Engine::Task<void> OpenUnfollowSheetCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                    std::string mid, std::string name);
    // The collab flow (PostPresenterCollab.cpp).
    static Engine::Task<void> OpenCollabConfirmCore(std::shared_ptr<bool> alive, PostPresenter* self, UiEvent uiEvent,
                                                    PostInfoPtr post);
    static Engine::Task<void> StartCollabCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                              Engine::ObjectRef<UI::CollabConfirmView> confirm, bool isMix,
                                              UI::NewPostType type, PostInfoPtr post);
    static Engine::Task<void> OpenCollabInfoDialogCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                       PostInfoPtr post, PostInfo::PostType postType);
    void SubscribeCollabConfirm(UI::CollabConfirmView& view, const PostInfoPtr& post);
    void SubscribeCollabInfoDialog(UI::CollabInfoDialog& dialog, UiEvent uiEvent, const PostInfoPtr& post,
                                   pb::MixMashUpPublishOption::Enum option, bool isFollowing, bool isFollowed);

    // The settings master's pin limit; 3 when it gives none.
    std::int32_t MaxPostPinCount() const;
    static Engine::Task<void> OpenOptionCore(std::shared_ptr<bool> alive, PostPresenter* self, std::int32_t options,
                                             std::string postId, std::string targetUserMid, std::string userName);
    static Engine::Task<void> OpenOptionDeletePostCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                       std::string postId, std::function<void()> onSelectDelete);
    static Engine::Task<void> DeletePostCore(std::shared_ptr<bool> alive, PostPresenter* self, std::string postId,
                                             std::function<void()> onSelectDelete);
    static Engine::Task<void> AddPinCore(std::shared_ptr<bool> alive, PostPresenter* self, std::string postId);

    void BindView(UI::PostView& view);
    void SubscribeView(UI::PostView& view);
    void Like(const PostInfoPtr& post);
    static void Favorite(const std::shared_ptr<IToggleModel>& toggle);
    void OnReturnTop();
    void OnPostRemoved();
    void ClearLiveTextures();

    // The subscriptions of one opened view.
    Engine::CompositeDisposable viewDisposable;
    Engine::CompositeDisposable headerDisposable;
    bool renderFailureLogged = false;
    // The open view has started closing.
    bool viewClosing = false;
    // A confirmation or information dialog is being opened: a second request meanwhile is dropped.
    bool collabConfirmOpening = false;
    bool collabInfoOpening = false;
};

}  // namespace Tamsine::Post
