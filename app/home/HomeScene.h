#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/home/UiEvent.h"
#include "app/home/VisitType.h"
#include "app/scenes/AbstractScene.h"
#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/scene/AppFocusType.h"
#include "proto/activity_notify.pb.h"
#include "proto/news.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class AvatarInfoService;
class MyAvatarProfileEditPresenter;
class ThumbTextureFactory;
namespace User {
class IClearable;
}
namespace ClientUser {
class ClientUserModel;
class IReadOnlyClientUserModel;
class IReadOnlyProfileBasicModel;
}  // namespace ClientUser
namespace Post {
class PostPresenter;
class PostThumbPresenter;
class MixListPostThumbPresenter;
class FavoritePostThumbPresenter;
class PostThumbInfo;
class PostInfo;
}  // namespace Post
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace CoordUsingList {
class CoordUsingListPresenter;
}
namespace ThumbnailDownload {
class ThumbnailDownloadPresenter;
}
namespace PostSharing {
class Presenter;
}
namespace Stamp {
class Presenter;
}
namespace Setting {
class Presenter;
}
namespace Account {
class Presenter;
}
namespace Profile {
class ProfilePostThumbPresenter;
}
namespace Present {
class Presenter;
struct PresentSendDisplayInfo;
}  // namespace Present
namespace UserSearch {
class UserSearchPresenter;
}
namespace NativeChat {
class Presenter;
}
namespace Comment {
class Presenter;
}
namespace LikeList {
class Presenter;
}
namespace FollowList {
class Presenter;
}
namespace Fan {
class Presenter;
}
namespace TalkList {
class Presenter;
}
namespace Notification {
class Presenter;
}
namespace SubMenu {
class Presenter;
}
namespace NewPost {
class Presenter;
}
namespace Ticket {
class Presenter;
}
namespace ItemShop {
class Presenter;
}
namespace Inventory {
class Presenter;
}
namespace GiftBox {
class Presenter;
}
namespace Challenge {
class Presenter;
}
namespace Achievement {
class AchievementPresenter;
}
namespace Report {
class Presenter;
}
namespace UserBlock {
class BlockListPresenter;
}
namespace Trade {
class TradePresenter;
}
namespace Tutorial {
class PostViewTutorialPresenter;
class PostCreateTutorialPresenter;
class ShopTutorialPresenter;
class Model;
}  // namespace Tutorial
}  // namespace Tamsine

namespace Tamsine::UI {
class ItemDetailView;
class PostRelationGroupItem;
class PostView;
}  // namespace Tamsine::UI

namespace Tamsine::SaveData::PromptData {
struct PromptLinkageData;
struct PromptReviewData;
}  // namespace Tamsine::SaveData::PromptData

namespace Tamsine::Home {

class HomeModel;
class Presenter;

// The home scene ("10_Home"), the hub a signed-in user comes back to: its load decides between
// the first-use shop, the second-avatar introduction and the feed, and it builds every feature's
// presenter on first request, wired to the scene's navigation, for the length of one load.
class HomeScene final : public AbstractScene {
public:
    static constexpr const char* SceneFileName = "10_Home";
    static constexpr const char* PostDoneToastMessage = "投稿しました";
    static constexpr Engine::TimeSpan ReloadOnFocusInterval{Engine::TimeSpan::TicksPerMinute * 30};
    static constexpr const char* QuitDialogBody = "アプリケーションを終了します";
    static constexpr const char* QuitDialogOk = "OK";
    static constexpr const char* QuitDialogCancel = "キャンセル";
    static constexpr const char* BalloonStampToast = "吹き出しスタンプです";

    // How one run of the load ended; False: the own profile was missing.
    enum class LoadEnd { Shop, SecondTrial, Feed, False };

    using GetDisposable = std::function<Engine::Disposable()>;
    using ProfileSelectAction = std::function<void()>;
    using ItemSelectAction = std::function<void(const std::string&)>;

    HomeScene();
    ~HomeScene() override;

    // Registers the scene's builder under its name.
    static void Register();

    // Each focus kind the scene was told, as it reacts to it.
    Engine::Rx::Observable<Brivel::SceneManagement::AppFocusType> FocusObservable() const { return focusSubject; }
    // The end of each load, as it is reached; a late subscriber gets the ends so far.
    Engine::Rx::Observable<LoadEnd> LoadEndObservable() const { return loadEndSubject; }
    // The property name of each registry entry built, once it is wired; replayed like the ends.
    Engine::Rx::Observable<std::string> PresenterBuiltObservable() const { return presenterBuiltSubject; }
    // The model bundle of the current load; null before the first load and after unload.
    HomeModel* Model() const;
    // The presenters reset when the main screen changes, in the order they were built.
    const std::vector<User::IClearable*>& ClearableList() const { return clearableList; }

    // ---- navigation
    // Routes one navigation event: asks first whether to end an open trade when the event is a
    // footer tab or the create button (unless shouldCheckTrade is false), keeps the footer
    // selection in step, opens the event's screen and clears the main screens the user leaves.
    // Ends when the route's awaited step has ended.
    Engine::Task<void> InvokeUiEvent(UiEvent uiEvent, bool shouldCheckTrade);
    static constexpr const char* TradeEndDialogBody = "トレードを終了しますか？";
    static constexpr const char* TradeEndDialogOk = "OK";
    static constexpr const char* TradeEndDialogCancel = "キャンセル";
    // Each event the router routes, after the trade question.
    Engine::Rx::Observable<UiEvent> RouteObservable() const { return routeSubject; }
    // The name of each main screen presenter the router clears, without the namespace prefix and
    // with dots: "TalkList.Presenter", "ItemShop.Presenter", "Profile.ProfilePostThumbPresenter",
    // "Notification.Presenter".
    Engine::Rx::Observable<std::string> ClearObservable() const { return clearSubject; }
    // A post viewer's request as the scene acts on it: the action's name and its arguments as text.
    struct ViewerAction {
        std::string name;
        std::vector<std::string> args;
    };
    // Each action a post viewer's request runs, as it starts; a request that leads to nothing
    // (a collab list of a solo post, comments of no post) runs none.
    Engine::Rx::Observable<ViewerAction> ViewerActionObservable() const { return viewerActionSubject; }
    // Switches what a post list shows.
    void InvokeVisit(std::pair<VisitType, std::string> info);
    // Each visit as it is asked for, before it starts.
    Engine::Rx::Observable<std::pair<VisitType, std::string>> VisitObservable() const { return visitSubject; }
    // The hashtag list's title: the tag with exactly one leading "#".
    static std::string HashTagTitle(const std::string& tag);
    Engine::Task<void> OpenProfileAsync(std::string mid, ProfileSelectAction onSelect = {});
    void OpenItemDetail(std::string itemId, bool canGotoShop, ItemSelectAction onSelect, std::string footerButtonLabel,
                        bool interactable);
    void OpenFanList();
    // The own fan club: its members for OpenMyFanMember, its join requests for any other event.
    void OpenMyFanClub(UiEvent uiEvent);
    // The favourite posts' grid, titled "コレクション".
    Engine::Task<void> OpenFavoriteListAsync();
    void OpenPresentItemDetail(const Present::PresentSendDisplayInfo& displayInfo);
    // The present screen for that user when allowed (mutual followers or a club member), else
    // the present rules dialog.
    void OpenPresent(std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel> profile, bool allowed,
                     bool isDirectBuy);
    void OnSelectGiphy(std::string url);
    // ---- the new-post entry (HomeSceneNewPost.cpp)
    static constexpr const char* ContinueDraftDialogBody = "作成が中断されたコーデがあります。\n再開しますか?";
    static constexpr const char* ContinueDraftDialogResume = "再開";
    static constexpr const char* ContinueDraftDialogDiscard = "破棄";
    static constexpr const char* RebuildFailedDialogBody = "再現に失敗しました\n下書きは破棄されます";
    // Asks whether to resume the interrupted outfit, when there is one; true: resume. Any other
    // answer deletes it. False at once without one.
    Engine::Task<bool> CheckContinueDraftPost();
    // Leaves for the outfit scene with this way of starting: the interrupted mix or mash-up
    // rebuilt, the interrupted outfit with the current avatar, or the avatar the user picks.
    void InvokeNewPost(std::pair<UI::NewPostType, Coord::EditMode> item);
    // The same for a link's kind name (a member name as spelled, or its decimal value); any other
    // name starts with Avatar. Asks about the interrupted outfit first.
    Engine::Task<void> InvokeNewPostByTypeName(std::string newPostTypeName);

    // ---- in-app links and activity taps (HomeSceneLinks.cpp)
    // A web address opens the browser; an "app:" link opens its screen; anything else is ignored.
    void HandleAppScheme(std::string link);
    // Opens what a tapped activity row is about, inside a loading scope.
    void TransitionByActivity(pb::Activity activity);

    // ---- the post, comment and news openers (HomeSceneOpeners.cpp)
    // Each opener as it starts, its name and arguments as text: ("OnePost", {postId}),
    // ("PostComment", {postId, commentId}), ("NewsComment", ...), ("ScheduleComment", ...),
    // ("NewsDetail", {newsId}), ("Profile", {mid}), ("ShopDetail", {shopId}), ...
    Engine::Rx::Observable<ViewerAction> OpenerObservable() const { return openerSubject; }
    Engine::Task<void> OpenPostComment(std::string postId, std::string commentId);
    Engine::Task<void> OpenOnePost(std::string postId);
    Engine::Task<void> OpenNewsComment(std::string newsId, std::string commentId);
    Engine::Task<void> OpenScheduleComment(std::string scheduleId, std::string commentId);
    // The news item's pop-up, or a toast when it is no longer published.
    Engine::Task<void> OpenNewsDetail(std::string newsId);
    // Shows one forced news item; false when the step must end here (no pop-up, or an in-app
    // link was followed from it).
    Engine::Task<bool> ForceOpenNewsInternal(pb::NewsInfo newsInfo, Engine::CancellationToken ct);
    // Forced news one after another, then the prompts, then the post toast; the scene's destroy
    // ends it.
    Engine::Task<void> ProcessPostLoadingLayer(bool showPostToast);
    // The sharing screen of one picture of the viewer's post; the viewer does not swipe meanwhile.
    void OpenPostSharing(Post::PostPresenter& presenter, std::shared_ptr<Post::PostInfo> info,
                         std::int32_t thumbIndex);

    // ---- the linkage and review prompts (HomeScenePrompts.cpp)
    // The prompt check of the post-load step: the linkage prompt, then the review prompt, each
    // awaited when due.
    Engine::Task<void> RunPromptCheck(bool showPostToast, Engine::CancellationToken ct);
    Engine::Task<void> OpenLinkageDialog(std::shared_ptr<SaveData::PromptData::PromptLinkageData> data);
    Engine::Task<void> OpenPromptReviewDialog(std::shared_ptr<SaveData::PromptData::PromptReviewData> data);
    // Downloads the packages the feed's posts need, after account creation.
    Engine::Task<void> PreloadAssetDownload();
    // The package names each preload hands to the download, as it starts; replayed like the ends.
    Engine::Rx::Observable<std::vector<std::string>> PreloadObservable() const { return preloadSubject; }

    // ---- the profile and present openers (HomeSceneNavigation.cpp)
    void OpenProfile(std::string mid, ProfileSelectAction onSelect = {});

    void OpenInventorySelectMode(bool isWishList, ItemSelectAction onSelect, std::vector<std::string> excludeIds,
                                 std::string buttonLabel, std::string title, std::string subTitle,
                                 bool isShowAvatarInUseLabel, std::string avatarInUseButtonText);

    // ---- the registry: each built on first request within a load; null during unload
    Post::PostThumbPresenter* MainPostPresenter();
    Post::PostThumbPresenter* HashTagPostPresenter();
    Post::PostThumbPresenter* TrendPostPresenter();
    Post::PostThumbPresenter* NewArrivalPostPresenter();
    Post::MixListPostThumbPresenter* MixListPostPresenter();
    Post::FavoritePostThumbPresenter* FavoritePostPresenter();
    Post::PostPresenter* OnePostPresenter();
    Profile::ProfilePostThumbPresenter* ProfilePresenter();
    // Null while the own profile is missing.
    Home::Presenter* MyHomePresenter();
    PostSharing::Presenter* PostSharingPresenter();
    Present::Presenter* PresentPresenter();
    UserSearch::UserSearchPresenter* UserSearchPresenter();
    NativeChat::Presenter* NativeChatPresenter();
    Stamp::Presenter* StampPresenter();
    Comment::Presenter* CommentPresenter();
    LikeList::Presenter* LikeListPresenter();
    FollowList::Presenter* FollowListPresenter();
    Fan::Presenter* FanPresenter();
    TalkList::Presenter* TalkListPresenter();
    Notification::Presenter* NotificationPresenter();
    SubMenu::Presenter* SubMenuPresenter();
    NewPost::Presenter* NewPostPresenter();
    Ticket::Presenter* TicketPresenter();
    ItemShop::Presenter* ItemShopPresenter();
    Inventory::Presenter* InventoryPresenter();
    GiftBox::Presenter* GiftBoxPresenter();
    Challenge::Presenter* ChallengePresenter();
    Achievement::AchievementPresenter* AchievementAchievementPresenter();
    Report::Presenter* ReportPresenter();
    UserBlock::BlockListPresenter* BlockListPresenter();
    Setting::Presenter* SettingPresenter();
    Account::Presenter* AccountPresenter();
    Trade::TradePresenter* TradePresenter();
    Tutorial::PostViewTutorialPresenter* PostViewTutorialPresenter();
    Tutorial::PostCreateTutorialPresenter* PostCreateTutorialPresenter();
    Tutorial::ShopTutorialPresenter* ShopTutorialPresenter();
    Tamsine::MyAvatarProfileEditPresenter* MyAvatarProfileEditPresenter();
    CoordUsingList::CoordUsingListPresenter* CoordUsingListPresenter();
    ThumbnailDownload::ThumbnailDownloadPresenter* ThumbnailDownloadPresenter();
    Coord::CoordAvatarSelectPresenter* CoordAvatarSelectPresenter();
    Tamsine::ThumbTextureFactory* ThumbFactory();
    Tamsine::AvatarInfoService* AvatarInfoService();

    // One registry slot: the object and the scene id it was built for. The scene's disposables
    // own the object.
    template <class T>
    struct Slot {
        Engine::Guid id;
        T* value = nullptr;
    };

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    Engine::Task<void> Unload() override;
    void OnBack() override;
    void ApplicationFocus(Brivel::SceneManagement::AppFocusType type) override;
    void OnDestroy() override;

private:
    static Engine::Task<bool> LoadCore(HomeScene* self, std::shared_ptr<bool> alive,
                                       Brivel::SceneManagement::SceneArgs args);
    static Engine::Task<void> VisitCore(HomeScene* self, std::shared_ptr<bool> alive,
                                        std::pair<VisitType, std::string> info);
    // ---- the feed visits (HomeSceneVisit.cpp)
    static Engine::Task<void> VisitFeedCore(HomeScene* self, std::shared_ptr<bool> alive, VisitType visitType);
    static Engine::Task<void> VisitHashTagCore(HomeScene* self, std::shared_ptr<bool> alive, std::string tag);
    static Engine::Task<void> OpenPostSharingCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                  Post::PostPresenter* viewer, std::shared_ptr<Post::PostInfo> post,
                                                  std::int32_t thumbIndex);
    // (post id, picture, is a shop post, can go to the shop), as the sharing screen asks.
    using CoordUsingListRequest = std::tuple<std::string, std::shared_ptr<Post::PostThumbInfo>, bool, bool>;
    static Engine::Task<void> OpenCoordUsingListCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                     CoordUsingListRequest request);
    static Engine::Task<void> OpenQuitDialogCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> InvokeUiEventCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                                bool shouldCheckTrade);
    // ---- the router's steps (HomeSceneRouter.cpp)
    // A trade screen is open and the event would leave it: ask first.
    bool ShouldAskTradeEnd(UiEvent uiEvent, bool shouldCheckTrade) const;
    static Engine::Task<void> AskTradeEndCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent);
    // The route of one event; ends when its awaited step has ended.
    static Engine::Task<void> RouteCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                        bool isRepeatedHome);
    static Engine::Task<void> OpenShopListCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> OpenSelfProfileCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> NewPostCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> PostCreateMenuTutorialCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> OpenPostListCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                               std::string title);
    static Engine::Task<void> OpenMyFanClubCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent);
    static Engine::Task<void> OpenFavoriteListCore(HomeScene* self, std::shared_ptr<bool> alive);
    // ---- the profile, item and present openers' steps (HomeSceneNavigation.cpp)
    static Engine::Task<void> OpenProfileCore(HomeScene* self, std::shared_ptr<bool> alive, std::string mid,
                                              ProfileSelectAction onSelect);
    // The header title and light colours of the shown profile for as long as its viewer lives.
    void BindProfileHeader(Profile::ProfilePostThumbPresenter& profile, UI::PostView& viewer, bool followAchievements);
    static Engine::Task<void> OpenItemDetailCore(HomeScene* self, std::shared_ptr<bool> alive, std::string itemId,
                                                 bool canGotoShop, ItemSelectAction onSelect,
                                                 std::string footerButtonLabel, bool interactable);
    void KeepUntilUnload(Engine::ObjectRef<UI::ItemDetailView> view);
    static Engine::Task<void> OpenPresentItemDetailCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                        Present::PresentSendDisplayInfo displayInfo);
    static Engine::Task<void> OpenPresentCore(HomeScene* self, std::shared_ptr<bool> alive,
                                              std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel> profile,
                                              bool isDirectBuy);
    void TrackPostButton();
    // The main screens the user leaves for the footer tab.
    void ClearMainScreens(UiEvent uiEvent);
    // The own profile tab falls back to Home once the own profile is gone.
    void BindSelfProfileFallback();
    void FallBackFromSelfProfile();
    // Starts the activity list again from its first page with its current filter.
    void RefreshActivityList();
    // Refreshes the activity list once, when the screen behind `closed` starts closing.
    void RefreshActivityListOnClosing(Engine::Rx::Observable<Engine::Rx::Unit> closed);
    // Holds a light-colour scope until the screen behind `closed` closes.
    void HoldLightScopeUntil(Engine::Rx::Observable<Engine::Rx::Unit> closed);
    std::string OwnMid() const;

    // ---- the prompts' steps (HomeScenePrompts.cpp)
    static Engine::Task<void> RunPromptCheckCore(HomeScene* self, std::shared_ptr<bool> alive, bool showPostToast,
                                                 Engine::CancellationToken ct);
    static Engine::Task<void> OpenLinkageDialogCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                    std::shared_ptr<SaveData::PromptData::PromptLinkageData> data);
    static Engine::Task<void> OpenPromptReviewDialogCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                         std::shared_ptr<SaveData::PromptData::PromptReviewData> data);
    static Engine::Task<void> PreloadAssetDownloadCore(HomeScene* self, std::shared_ptr<bool> alive);
    void SavePrompts();
    // Replayed like the load's ends.
    Engine::Rx::ReplaySubject<std::vector<std::string>> preloadSubject;

    void BuildModel();
    void SetPromptClocks();
    void CountPostForReview();
    // The event wiring of the feed end.
    void WireLoadEvents();
    // ---- its parts (HomeSceneWiring.cpp)
    void WireFeedTutorials(Post::PostThumbPresenter& main, Home::Presenter& home);
    // The like hint once the notification screen closed with the reward activity chosen.
    void LikeStepAfterNotice(Engine::Rx::Observable<UI::PostRelationGroupItem*> cells,
                             Engine::Rx::Observable<Engine::Rx::Unit> likes, Engine::Rx::Observable<UiEvent> tabChanges);
    void WireProfileEvents(Profile::ProfilePostThumbPresenter& profile);
    void WireNotificationEvents();
    void WireChatEvents();
    void WireMenuAndShopEvents();
    // Once `opening` has ended, refreshes the activity list when the screen `opened` names closes.
    void RefreshActivityListWhenOpened(
        Engine::Task<void> opening,
        std::function<std::optional<Engine::Rx::Observable<Engine::Rx::Unit>>()> opened);
    std::function<void()> MoveFooterFrontAction();
    // The post fetched and shown alone in the one-post viewer; no viewer when the post is gone
    // (after its toast) or the scene went meanwhile.
    struct OnePostShown {
        std::shared_ptr<Post::PostInfo> post;
        Post::PostPresenter* viewer = nullptr;
    };
    Engine::Task<OnePostShown> ShowOnePost(std::string postId);
    // Connects a post viewer presenter to the navigation.
    void SetupAtelier(Post::PostPresenter& presenter);
    void WireMainFeedCounters(Post::PostThumbPresenter& presenter);
    // ---- the new-post entry's steps (HomeSceneNewPost.cpp)
    static Engine::Task<bool> CheckContinueDraftPostCore(HomeScene* self, std::shared_ptr<bool> alive);
    static Engine::Task<void> InvokeNewPostCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                std::pair<UI::NewPostType, Coord::EditMode> item);
    static Engine::Task<void> InvokeNewPostByTypeNameCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                          std::string newPostTypeName);
    // The member of that name or decimal value; nothing for any other text.
    static std::optional<UI::NewPostType> ParseNewPostType(std::string_view name);
    // The outfit scene's arguments so far: the post the main feed shows, when it shows one.
    Brivel::SceneManagement::SceneArgs NewPostSceneArgs();
    void LoadCoordScene(Brivel::SceneManagement::SceneArgs args, std::string_view key, std::any param);
    void LoadNewPostScene(Brivel::SceneManagement::SceneArgs args, std::pair<UI::NewPostType, Coord::EditMode> item,
                          std::int64_t avatarId);
    std::function<Engine::Task<bool>()> DraftCheck();
    template <class Presenter, class List>
    std::unique_ptr<Presenter> MakeViewer(List& list, std::optional<bool> isEmphasizeSelf);
    void ShowPostDoneToast();
    std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()> ClientFactory() const;
    // The header's light colours for a screen opened over the feed, while it is open.
    GetDisposable LightScopeFactory();
    void OpenFanJoinDialog(const std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>& profile);
    void OpenSelectAccount(
        const std::function<void(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>&)>& action);
    void OpenDirectMessage(const std::string& mid);

    void End(LoadEnd end);
    void RemoveSplash();
    Engine::CancellationToken DestroyToken() const;

    // Whether the registry answers now: not while unloading, nor before the first load.
    bool RegistryOpen() const;
    // Hands the object to the scene's disposables and the slot; announces it after `wire`.
    template <class T>
    T* Keep(Slot<T>& slot, const char* name, std::unique_ptr<T> object, const std::function<void(T&)>& wire,
            bool clearable);
    template <class T>
    bool Cached(const Slot<T>& slot) const {
        return RegistryOpen() && slot.value && slot.id == SceneId();
    }
    // Hands the object to the scene's disposables, which dispose and destroy it at unload.
    template <class T>
    T& Own(std::unique_ptr<T> object);

    Engine::Rx::Subject<Brivel::SceneManagement::AppFocusType> focusSubject;
    // Replayed: the switcher announces a scene only once its load is under way.
    Engine::Rx::ReplaySubject<LoadEnd> loadEndSubject;
    Engine::Rx::ReplaySubject<std::string> presenterBuiltSubject;
    Engine::Rx::Subject<UiEvent> routeSubject;
    Engine::Rx::Subject<std::string> clearSubject;
    Engine::Rx::Subject<ViewerAction> viewerActionSubject;
    Engine::Rx::Subject<ViewerAction> openerSubject;
    Engine::Rx::Subject<std::pair<VisitType, std::string>> visitSubject;

    HomeModel* model = nullptr;
    Engine::DateTime unfocusTime;
    // The answer to the open question about the interrupted outfit (-1: none); a second check
    // meanwhile waits for it instead of asking again.
    std::shared_ptr<std::optional<std::int32_t>> draftQuestion;
    Engine::Guid draftQuestionLoad;
    std::optional<Engine::Disposable> hashTagPostDisposable;
    Engine::CancellationTokenSource hashTagCancellationTokenSource;
    Engine::CancellationTokenSource destroyCancellationTokenSource;
    std::vector<User::IClearable*> clearableList;
    Engine::Rx::Subject<Engine::Rx::Unit> openSelfProfileSubject;
    // The own profile's fallback to Home, watching the profile shown last.
    Engine::SerialDisposable selfProfileFallback;
    // Counts the present screen's openings; only the latest one's confirm watch acts.
    std::uint64_t presentOpenings = 0;
    bool unloading = false;
    bool loaded = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // What Own took, destroyed last-built first once the disposables have disposed it.
    std::vector<std::shared_ptr<void>> ownedObjects;
    void ReleaseOwned();

    Slot<Post::PostThumbPresenter> mainPostPresenterCache;
    Slot<Post::PostThumbPresenter> hashTagPostPresenterCache;
    Slot<Post::PostThumbPresenter> trendPostPresenterCache;
    Slot<Post::PostThumbPresenter> newArrivalPostPresenterCache;
    Slot<Present::Presenter> presentPresenterCache;
    Slot<Post::MixListPostThumbPresenter> mixListPostPresenterCache;
    Slot<Post::FavoritePostThumbPresenter> favoritePostPresenterCache;
    Slot<Home::Presenter> myHomePresenterCache;
    Slot<UserSearch::UserSearchPresenter> userSearchPresenterCache;
    Slot<NativeChat::Presenter> nativeChatPresenterCache;
    Slot<Stamp::Presenter> stampPresenterCache;
    Slot<Profile::ProfilePostThumbPresenter> profilePresenterCache;
    Slot<Inventory::Presenter> inventoryPresenterCache;
    Slot<Challenge::Presenter> challengePresenterCache;
    Slot<Achievement::AchievementPresenter> achievementAchievementPresenterCache;
    Slot<LikeList::Presenter> likeListPresenterCache;
    Slot<FollowList::Presenter> followListPresenterCache;
    Slot<Fan::Presenter> fanPresenterCache;
    Slot<TalkList::Presenter> talkListPresenterCache;
    Slot<Comment::Presenter> commentPresenterCache;
    Slot<Notification::Presenter> notificationPresenterCache;
    Slot<Post::PostPresenter> onePostPresenterCache;
    Slot<SubMenu::Presenter> subMenuPresenterCache;
    Slot<NewPost::Presenter> newPostPresenterCache;
    Slot<Ticket::Presenter> ticketPresenterCache;
    Slot<ItemShop::Presenter> itemShopPresenterCache;
    Slot<GiftBox::Presenter> giftBoxPresenterCache;
    Slot<PostSharing::Presenter> postSharingPresenterCache;
    Slot<Report::Presenter> reportPresenterCache;
    Slot<Setting::Presenter> settingPresenterCache;
    Slot<UserBlock::BlockListPresenter> blockListPresenterCache;
    Slot<Trade::TradePresenter> tradePresenterCache;
    Slot<Account::Presenter> accountPresenterCache;
    Slot<Tutorial::PostViewTutorialPresenter> postViewTutorialPresenterCache;
    Slot<Tutorial::PostCreateTutorialPresenter> postCreateTutorialPresenterCache;
    Slot<Tutorial::ShopTutorialPresenter> shopTutorialPresenterCache;
    Slot<Tamsine::MyAvatarProfileEditPresenter> myAvatarProfileEditPresenterCache;
    Slot<CoordUsingList::CoordUsingListPresenter> coordUsingListPresenterCache;
    Slot<ThumbnailDownload::ThumbnailDownloadPresenter> thumbnailDownloadPresenterCache;
    Slot<ThumbTextureFactory> thumbFactoryCache;
    Slot<Tamsine::AvatarInfoService> avatarInfoServiceCache;
    Slot<Coord::CoordAvatarSelectPresenter> avatarSelectPresenterCache;
};

// Here rather than in one source file: every registry file builds through it.
template <class T>
T* HomeScene::Keep(Slot<T>& slot, const char* name, std::unique_ptr<T> object, const std::function<void(T&)>& wire,
                   bool clearable) {
    T* kept = &Own(std::move(object));
    slot.id = SceneId();
    slot.value = kept;
    if (wire) wire(*kept);
    if constexpr (std::is_base_of_v<User::IClearable, T>) {
        if (clearable) clearableList.push_back(kept);
    }
    presenterBuiltSubject.OnNext(name);
    return kept;
}

template <class T>
T& HomeScene::Own(std::unique_ptr<T> object) {
    T& owned = *object;
    std::shared_ptr<T> holder(std::move(object));
    Disposable().Add(Engine::Disposable::Create([weak = std::weak_ptr<T>(holder)] {
        if (const std::shared_ptr<T> kept = weak.lock()) {
            if constexpr (requires { kept->Dispose(); }) kept->Dispose();
        }
    }));
    ownedObjects.push_back(std::move(holder));
    return owned;
}

}  // namespace Tamsine::Home
