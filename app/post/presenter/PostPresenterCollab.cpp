// The mix and mash-up flow of the post viewer: the confirmation, the start from the fetched origin
// post through the avatar chooser to the outfit scene, and the dialog that explains the owner's
// condition.
#include <any>
#include <optional>
#include <utility>

#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/home/HomeSceneParam.h"
#include "app/master/IMasterHandler.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/post/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/scenes/ISceneHandler.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/collab/CollabConfirmView.h"
#include "app/ui/collab/CollabInfoDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"
#include "framework/ui/LayoutGroup.h"

namespace Tamsine::Post {

namespace {

using Option = pb::MixMashUpPublishOption;

// Shown when the post carries a reason for having no origin, and again when the fetch finds the
// origin gone; other fetch failures use the next text.
constexpr const char* OriginDeletedText = "オリジナルコーデが削除されています";
constexpr const char* FetchFailedText = "コーデ情報が取得できませんでした";
constexpr float CollabToastSeconds = 1.5f;

constexpr const char* MashupInfoTitle = "switch";
constexpr const char* MixInfoTitle = "mix";
constexpr const char* MashupInfoText = "あなたのGLIMMと入れ替えたコーデを作成";
constexpr const char* MixInfoText = "あなたのGLIMMを組み合わせた\n2ショットを作成";
// The condition texts appear only while their condition is unmet; InfoContentOf passes an empty
// string instead once it holds.
constexpr const char* FollowConditionText = "以下の条件で利用できます\n・フォロー";
constexpr const char* MutualConditionText = "以下の条件で利用できます\n・相互フォロー";
constexpr const char* MutualOrFanConditionText =
    "以下のいずれかの条件で利用できます\n・相互フォロー\n・ファンクラブのメンバー";
constexpr const char* FanConditionText = "以下の条件で利用できます\n・ファンクラブのメンバー";
// Chosen when the host already follows the viewer, so that one more follow makes it mutual.
constexpr const char* FollowBackLabel = "フォローバック";
constexpr const char* FollowLabel = "フォローする";

using PostInfoPtr = std::shared_ptr<PostInfo>;

// A stale event of a rebound cell may name a placeholder: no collab starts from it.
bool IsCollabSource(const PostInfoPtr& post) {
    // The null test comes first, so a caller may dereference the post once this returned true.
    return post && post->postType != PostInfo::PostType::DeletedPost && post->postType != PostInfo::PostType::None;
}

// A post without an origin is its own host: origin "a" on post "b" gives "a", an empty origin
// gives "b".
std::string HostPostId(const PostInfo& post) { return post.originPostId.empty() ? post.postId : post.originPostId; }

// Falls back to the post's own first picture, and to an empty string when there is no picture or
// the first entry is null.
std::string HostThumbUrl(const PostInfo& post) {
    if (!post.originThumbUrl.empty()) return post.originThumbUrl;
    const auto& pictures = post.thumbInfos.Value();
    return !pictures.empty() && pictures.front() ? pictures.front()->thumbUrl : std::string();
}

// The names come from the first picture of the post passed in, in their stored order; the list is
// empty when that picture is missing.
std::vector<std::string> HostAvatarNames(const PostInfo& post) {
    std::vector<std::string> names;
    const auto& pictures = post.thumbInfos.Value();
    if (pictures.empty() || !pictures.front()) return names;
    for (const auto& avatar : pictures.front()->postThumbAvatarInfos) names.push_back(avatar.avatarName.Value());
    return names;
}

Option::Enum OptionOf(const PostInfo& post, bool isMashup) { return isMashup ? post.mashupOption : post.mixOption; }

// Reads the value at this moment and does not follow later changes. A missing state counts as
// false.
bool FlagOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& state) { return state && state->Value(); }

// The host's mid, or the tapped post's owner's when the host is unknown.
std::string ProfileMidOf(const PostInfo& post) {
    // An origin user with an empty mid counts as unknown too. The result can still be empty when
    // the owner is missing as well.
    if (post.originUserInfo && !post.originUserInfo->Basic().Mid().empty()) return post.originUserInfo->Basic().Mid();
    return post.ownerUserInfo ? post.ownerUserInfo->Basic().Mid() : std::string();
}

// Any type other than Avatar and Choice is tracked as a history event.
UserEvent ChoiceEventOf(bool isMix, UI::NewPostType type) {
    if (type == UI::NewPostType::Avatar) return isMix ? UserEvent::PairBtnAvatar : UserEvent::SwitchBtnAvatar;
    if (type == UI::NewPostType::Choice) return isMix ? UserEvent::PairBtnChoice : UserEvent::SwitchBtnChoice;
    return isMix ? UserEvent::PairBtnHistory : UserEvent::SwitchBtnHistory;
}

// Whether a row of the chooser shows the avatar: its rows are the user's own avatars.
bool ChooserLists(UI::Avatar::AvatarSelectListView& chooser, std::int64_t avatarId) {
    // Walks only the rows the layout group holds active, so the answer is valid for the moment of
    // the tap and must be asked before the chooser is torn down.
    Brivel::UI::LayoutGroup* group = chooser.LayoutGroup();
    if (!group) return false;
    for (const auto& [index, item] : group->activeItems()) {
        (void)index;
        // The cast yields null for a row of another kind, which is then skipped, as is a row
        // without a record.
        const auto* cell = dynamic_cast<const UI::Avatar::AvatarSelectListItem*>(item);
        if (cell && cell->Record() && cell->Record()->avatarId == avatarId) return true;
    }
    return false;
}

// Holds a presenter's opening flag up until the coroutine that set it ends, however it ends.
class OpeningFlag {
public:
    // In the body the name means the parameter, but it refers to the same bool as the member, so
    // the presenter's flag goes up at once.
    OpeningFlag(std::shared_ptr<bool> alive, bool& flag) : alive(std::move(alive)), flag(flag) { flag = true; }
    ~OpeningFlag() {
        // The flag lives inside the presenter, while the coroutine can end after the presenter is
        // gone. The shared alive value outlasts both, so it is asked before the reference is
        // written through.
        if (*alive) flag = false;
    }
    // A copy would lower the flag when the first of the two is destroyed, while the opening still
    // runs.
    OpeningFlag(const OpeningFlag&) = delete;
    OpeningFlag& operator=(const OpeningFlag&) = delete;

private:
    std::shared_ptr<bool> alive;
    bool& flag;
};

// An empty subText means the viewer already meets the condition. The defaults are what an option
// without a condition of its own gets.
struct InfoContent {
    std::string subText;
    bool showButton = true;
    bool showFanClub = false;
};

// Turns the owner's option and the viewer's relation into the dialog's content. With FRIEND,
// following but not followed gives mutual false, hence the mutual text and a visible button; with
// both true the text is empty and the button stays.
InfoContent InfoContentOf(Option::Enum option, bool isFollowing, bool isFollowed, bool joinedFan) {
    const bool mutual = isFollowing && isFollowed;
    switch (option) {
        case Option::FOLLOWER:
            return {isFollowing ? std::string() : FollowConditionText, true, false};
        case Option::FRIEND:
            return {mutual ? std::string() : MutualConditionText, true, false};
        case Option::FRIEND_WITH_FANCLUB:
            // The condition groups as (mutual || joinedFan), so either one alone empties the text.
            // The fan club part is shown in both cases.
            return {mutual || joinedFan ? std::string() : MutualOrFanConditionText, true, true};
        case Option::FANCLUB:
            // Following plays no part here, so the follow button is hidden and only the fan club
            // part remains.
            return {joinedFan ? std::string() : FanConditionText, false, true};
        default:
            return {};
    }
}

}  // namespace

// ---- the confirmation

Engine::Task<void> PostPresenter::OpenCollabConfirm(UiEvent uiEvent, PostInfoPtr post) {
    // Hands the core a copy of the alive flag beside the raw presenter pointer. The copy sits in
    // the coroutine's frame, so it can still be read after an await during which the presenter
    // went away.
    return OpenCollabConfirmCore(alive, this, uiEvent, std::move(post));
}

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.
Engine::Task<void> PostPresenter::OpenCollabConfirmCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                        UiEvent uiEvent, PostInfoPtr post) {
    if (!IsCollabSource(post) || (uiEvent != UiEvent::Mashup && uiEvent != UiEvent::Mix)) co_return;
    // Any reason other than NONE ends the flow here, before a draft question or a view appears.
    if (post->noOriginPostReason != pb::NoPostReasonType::NONE) {
        self->layerHandler.AddTopToast(OriginDeletedText, CollabToastSeconds).Forget();
        co_return;
    }
    const auto* open =
        self->layerHandler.GetFirst<UI::CollabConfirmView>(LayerType::Front, SubLayerType::CollabConfirmView);
    // Two guards for two spans: the flag covers an opening that is still awaiting, the lookup
    // covers a view that already stands. A view that is already closed does not block a new one.
    if (self->collabConfirmOpening || (open && !open->Closed())) co_return;
    UI::CollabConfirmView* view = nullptr;
    {
        // Lives for this block only. Each early co_return inside lowers the flag as well, so a
        // refused or cancelled opening does not block the next one.
        OpeningFlag opening(alive, self->collabConfirmOpening);
        bool resumeDraft = false;
        // The draft question is an optional callback; without it the flow goes straight to the
        // confirmation.
        if (self->checkContinueDraft) {
            try {
                auto asking = self->checkContinueDraft();
                resumeDraft = co_await asking;
            } catch (const Engine::OperationCanceledException&) {
                // Cancelling the question ends the flow quietly. Other exceptions are not caught
                // here and leave through the task.
                co_return;
            }
            // Nothing may be read through self after an await until this check has passed; the
            // same holds after the other awaits in this flow.
            if (!*alive) co_return;
        }
        if (resumeDraft) {
            // Resuming a draft replaces the collab: the stored type and edit mode are published
            // and no confirmation opens.
            self->draftNewPostSubject.OnNext({self->model.GetDraftPostType(), self->model.GetEditMode()});
            co_return;
        }
        auto adding = self->layerHandler.AddFirstAsync<UI::CollabConfirmView>(
            LayerType::Front, SubLayerType::CollabConfirmView, self->disposable);
        view = co_await adding;
        if (!*alive || !view) co_return;
    }
    // Cleared meanwhile: the flow belongs to an opening that has ended.
    if (self->allCts && self->allCts->IsCancellationRequested()) {
        view->Close(true);
        co_return;
    }
    // Tracked only once the view stands, so refused, cancelled and resumed openings are not
    // counted as a create tap.
    UserEventTracker::TrackEvent(uiEvent == UiEvent::Mix ? UserEvent::PairBtnCreate : UserEvent::SwitchBtnCreate, "");
    view->Setup(uiEvent, HostThumbUrl(*post), post->originUserInfo, HostAvatarNames(*post));
    // Without a master handler the campaign object is switched off.
    view->SetCampaignObjectActive(self->masterHandler && self->masterHandler->TagCampaign().IsExistValidCampaign());
    self->SubscribeCollabConfirm(*view, post);
}

// Wires the confirmation's buttons. The callbacks can fire late, so they test alive before
// touching the presenter and fetch the view through its reference instead of keeping a raw
// pointer.
void PostPresenter::SubscribeCollabConfirm(UI::CollabConfirmView& view, const PostInfoPtr& post) {
    Engine::ObjectRef<UI::CollabConfirmView> viewRef(&view);
    const std::string hostPostId = HostPostId(*post);
    // One start at a time: a second tap while the origin post is fetched or the chooser is open
    // starts nothing.
    auto starting = std::make_shared<bool>(false);
    disposable->Add(
        Engine::TakeUntilDestroy(view.CollabObs(), view)
            .Subscribe([alive = alive, this, viewRef, post, starting](const std::pair<bool, UI::NewPostType>& tap) {
                if (!*alive || *starting) return;
                *starting = true;
                // The flag is raised before this call because the coroutine may already run its
                // first part inside it. The completion callback lowers it again, so after a failed
                // fetch or an abandoned chooser the user can tap once more.
                Engine::Task<void> start = StartCollabCore(alive, this, viewRef, tap.first, tap.second, post);
                start.OnCompleted([starting] { *starting = false; });
                start.Forget();
            }));
    disposable->Add(
        Engine::TakeUntilDestroy(view.ListObs(), view)
            .Take(1)
            .Subscribe([alive = alive, this, viewRef, hostPostId](bool isMix) {
                if (!*alive) return;
                if (UI::CollabConfirmView* open = viewRef.Get()) open->Close(false);
                openMixListSubject.OnNext({hostPostId, isMix ? PostInfo::PostType::Mix : PostInfo::PostType::Mashup});
            }));
    disposable->Add(Engine::TakeUntilDestroy(view.HostPostButtonObs(), view)
                        .Subscribe([alive = alive, this, viewRef, hostPostId](const Engine::Rx::Unit&) {
                            if (!*alive) return;
                            if (UI::CollabConfirmView* open = viewRef.Get()) open->Close(false);
                            openOnePostSubject.OnNext(hostPostId);
                        }));
    disposable->Add(Engine::TakeUntilDestroy(view.HostProfileButtonObs(), view)
                        .Subscribe([alive = alive, this, viewRef, post](const Engine::Rx::Unit&) {
                            if (!*alive) return;
                            if (UI::CollabConfirmView* open = viewRef.Get()) open->Close(false);
                            // The mid is worked out at the tap, from the user data as it is then,
                            // unlike the post id above, which was fixed at subscription.
                            openProfileSubject.OnNext(ProfileMidOf(*post));
                        }));
}

// ---- the start: the origin post as the server has it, then the avatar

Engine::Task<void> PostPresenter::StartCollabCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                  Engine::ObjectRef<UI::CollabConfirmView> confirm, bool isMix,
                                                  UI::NewPostType type, PostInfoPtr post) {
    const std::string hostPostId = HostPostId(*post);
    // The origin is fetched anew, so the collab builds on what the server holds now and not on the
    // picture cached in the tapped post.
    auto fetching = self->model.GetPostAsync(hostPostId);
    const auto [wirePost, result] = co_await fetching;
    if (!*alive) co_return;
    // The wire post is converted only when it is present and the answer is SUCCESS; in all other
    // cases host stays null.
    PostInfoPtr host =
        wirePost && result == pb::GetPostResponse::SUCCESS ? self->model.GetPostInfo(*wirePost) : nullptr;
    // Two ways to be gone: NOT_FOUND leaves host null, while SUCCESS can still carry a deleted
    // post. Both give the deleted text; another failure leaves gone false and gives the fetch
    // text.
    const bool gone =
        result == pb::GetPostResponse::NOT_FOUND || (host && host->postType == PostInfo::PostType::DeletedPost);
    // The order matters: host is tested before it is dereferenced and the list before front() is
    // called. The code below relies on a non-null first picture.
    if (gone || !host || host->postType == PostInfo::PostType::None || host->thumbInfos.Value().empty() ||
        !host->thumbInfos.Value().front()) {
        self->layerHandler.AddTopToast(gone ? OriginDeletedText : FetchFailedText, CollabToastSeconds).Forget();
        co_return;
    }
    // The confirmation may have been destroyed during the fetch; then no chooser is opened.
    if (!self->avatarSelectPresenter || !confirm.Get()) co_return;

    auto opening = self->avatarSelectPresenter->OpenMyAvatarSelectView(type == UI::NewPostType::Avatar);
    UI::Avatar::AvatarSelectListView* chooser = co_await opening;
    if (!*alive || !chooser) co_return;
    Engine::ObjectRef<UI::Avatar::AvatarSelectListView> chooserRef(chooser);
    UI::CollabConfirmView* confirmView = confirm.Get();
    // The confirmation can also close while the chooser is opening. The closing subscriptions
    // below do not exist yet at that point, so the chooser has to be closed by hand.
    if (!confirmView || confirmView->Closed()) {
        chooser->Close(true);
        co_return;
    }
    chooser->ShowBackButton(true);
    // The callback keeps this raw pointer and uses it only while alive holds, so the selector has
    // to live as long as this presenter.
    Coord::CoordAvatarSelectPresenter* selector = self->avatarSelectPresenter;
    self->disposable->Add(
        Engine::TakeUntilDestroy(chooser->ResetOptionObservable(), *chooser).Subscribe([alive, selector](bool isOn) {
            if (*alive) selector->SaveCoordResetOption(isOn);
        }));
    self->disposable->Add(Engine::TakeUntilDestroy(chooser->CurtainCloseObservable(), *chooser)
                              .Subscribe([confirm](const Engine::Rx::Unit&) {
                                  if (UI::CollabConfirmView* open = confirm.Get()) open->Close(false);
                              }));
    // The chooser goes with the confirmation.
    self->disposable->Add(
        Engine::TakeUntilDestroy(confirmView->ClosingObservable(), *chooser).Subscribe([chooserRef](bool closing) {
            if (!closing) return;
            if (auto* open = chooserRef.Get(); open && !open->Closed()) open->Close(true);
        }));
    // Covers a confirmation that is destroyed without having announced its closing. Both handlers
    // may fire, so each tests Closed() before closing the chooser.
    self->disposable->Add(Engine::TakeUntilDestroy(confirmView->OnDestroyAsObservable(), *chooser)
                              .Subscribe([chooserRef](const Engine::Rx::Unit&) {
                                  if (auto* open = chooserRef.Get(); open && !open->Closed()) open->Close(true);
                              }));

    // The first pick, 0 when the chooser ends without one. Checked while the tapped row still
    // stands: an id that is none of the user's avatars is dropped.
    auto picked = std::make_shared<std::optional<std::int64_t>>();
    // picked has three states: no value while waiting, 0 for ended or refused, a positive id for a
    // choice. A tap on 42 stores 42 when a row lists it and 0 when none does.
    Engine::Disposable picking = chooser->SelectObservable().Subscribe(
        [picked, chooserRef](std::int64_t avatarId) {
            // The first answer stands; later ones are ignored until the subscription is disposed.
            if (picked->has_value()) return;
            UI::Avatar::AvatarSelectListView* open = chooserRef.Get();
            // Ids of 0 or below skip the row check and are stored as they are; the test after the
            // wait turns them away. For a positive id, a chooser already gone counts as not
            // listing it.
            if (avatarId > 0 && (!open || !ChooserLists(*open, avatarId))) {
                Engine::Debug::LogWarning("The avatar chooser answered " + std::to_string(avatarId) +
                                          ", none of the user's avatars; the collab does not start.");
                *picked = 0;
                return;
            }
            *picked = avatarId;
        },
        [picked] {
            // The stream's end must not overwrite a pick already made, but without one it has to
            // set a value or the wait would go on.
            if (!picked->has_value()) *picked = 0;
        });
    // The presenter's end is part of the condition, since otherwise the wait could outlast it with
    // nobody left to pick.
    auto waiting = Engine::Tasks::WaitUntil([alive, picked] { return !*alive || picked->has_value(); });
    co_await waiting;
    // This subscription is not in the presenter's disposable, so it is released here, before the
    // alive check, to cover both outcomes.
    picking.Dispose();
    if (!*alive) co_return;
    const std::int64_t avatarId = picked->value_or(0);
    if (avatarId <= 0) co_return;

    UserEventTracker::TrackEvent(ChoiceEventOf(isMix, type), "");
    const auto& hostOwner = host->ownerUserInfo;
    // Two posts feed the hand-over: the tapped one supplies the publish options, the fetched host
    // the picture, owner and id. The two-argument BasicProfile ties the profile to the owner
    // object that contains it; without an owner it stays empty.
    self->ToCollab(avatarId, isMix ? Coord::Define::SceneParamMix : Coord::Define::SceneParamMashup, post,
                   host->thumbInfos.Value().front(),
                   hostOwner ? BasicProfile(hostOwner, &hostOwner->Basic()) : BasicProfile(), host->postId, type);
}

// ---- the hand-over to the outfit scene

void PostPresenter::ToCollab(std::int64_t avatarId, std::string_view paramKey, const PostInfoPtr& post,
                             std::shared_ptr<PostThumbInfo> hostPicture, BasicProfile hostOwner,
                             const std::string& hostPostId, UI::NewPostType type) {
    SceneArgs args;
    // The names are bound to a copy of the returned pair and are not const, so both parts can be
    // moved into the arguments.
    auto [key, param] = CreateSceneParam(avatarId, paramKey, post, std::move(hostPicture), hostOwner, hostPostId, type);
    // std::any gives its content back only under the exact stored type, so the receiving scene
    // must ask for CoordSceneParam under this key.
    args.emplace_back(std::move(key), std::any(std::move(param)));
    // Home shows the viewer's post again after the outfit scene.
    if (const auto current = model.GetPostInfo(GetCurrentIndex()))
        args.emplace_back(Home::HomeSceneParam::ReturnFromCoordParamKey, std::any(current->postId));
    // Without a handler the arguments are dropped and only a warning remains; the viewer stays as
    // it is.
    if (!sceneHandler) {
        Engine::Debug::LogWarning("The post viewer has no scene handler; the collab does not start.");
        return;
    }
    sceneHandler->LoadScene(SceneType::Coord, std::move(args));
}

// The key alone tells mix from mash-up: both options are copied into the parameter whichever one
// was chosen.
std::pair<std::string, Coord::Define::CoordSceneParam> PostPresenter::CreateSceneParam(
    std::int64_t avatarId, std::string_view paramKey, const PostInfoPtr& post,
    std::shared_ptr<PostThumbInfo> hostPicture, const BasicProfile& hostOwner, const std::string& hostPostId,
    UI::NewPostType type) {
    Coord::Define::CoordSceneParam param;
    param.info = std::move(hostPicture);
    param.postId = hostPostId;
    // An unknown owner becomes an empty mid.
    param.targetMid = hostOwner ? hostOwner->Mid() : std::string();
    // A null post leaves both options at the defaults of the parameter type.
    if (post) {
        param.targetMashupOption = post->mashupOption;
        param.targetMixOption = post->mixOption;
    }
    param.postType = type;
    param.avatarId = avatarId;
    return {std::string(paramKey), std::move(param)};
}

// ---- the information dialog

void PostPresenter::OpenCollabInfoDialog(PostInfoPtr post, PostInfo::PostType postType) {
    Engine::Task<void> opening = OpenCollabInfoDialogCore(alive, this, std::move(post), postType);
    opening.Forget();
}

Engine::Task<void> PostPresenter::OpenCollabInfoDialogCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                           PostInfoPtr post, PostInfo::PostType postType) {
    // The same entry checks as for the confirmation, so the dialog does not explain a condition
    // for a post that cannot be used.
    if (!IsCollabSource(post)) co_return;
    if (post->noOriginPostReason != pb::NoPostReasonType::NONE) {
        self->layerHandler.AddTopToast(OriginDeletedText, CollabToastSeconds).Forget();
        co_return;
    }
    if (self->collabInfoOpening) co_return;
    UI::CollabInfoDialog* dialog = nullptr;
    {
        // The flag drops at the end of the block, once the dialog exists and before it is filled.
        OpeningFlag opening(alive, self->collabInfoOpening);
        auto adding = self->layerHandler.AddFirstAsync<UI::CollabInfoDialog>(
            LayerType::Front, SubLayerType::CollabInfoDialog, self->disposable);
        dialog = co_await adding;
        if (!*alive || !dialog) co_return;
    }

    // Any type other than Mashup is treated as a mix, for the texts, the option and the event
    // alike.
    const bool isMashup = postType == PostInfo::PostType::Mashup;
    const UiEvent uiEvent = isMashup ? UiEvent::Mashup : UiEvent::Mix;
    const auto& host = post->originUserInfo;
    const bool isFollowing = host && FlagOf(host->Follow().IsFollowing());
    const bool isFollowed = host && FlagOf(host->Follow().IsFollowed());
    // The status object goes on to the dialog, while joinedFan below is only its value now. A
    // missing host or status counts as not joined.
    UI::CollabInfoDialog::FanStatus fanStatus = host ? host->Basic().FanOfTargetStatus() : std::nullopt;
    const bool joinedFan = fanStatus && fanStatus->Value() == pb::FanclubJoinStatus::JOINED;
    const Option::Enum option = OptionOf(*post, isMashup);
    const InfoContent content = InfoContentOf(option, isFollowing, isFollowed, joinedFan);
    // Example with FRIEND where the host follows the viewer but not the other way round: mutual is
    // false, so the mutual text shows, with the follow-back label on a visible button.
    dialog->SetUp(isMashup ? MashupInfoTitle : MixInfoTitle, isMashup ? MashupInfoText : MixInfoText, content.subText,
                  isFollowed ? FollowBackLabel : FollowLabel, content.showButton, isFollowing, isFollowed,
                  content.showFanClub, fanStatus, HostThumbUrl(*post), host, HostAvatarNames(*post));
    self->SubscribeCollabInfoDialog(*dialog, uiEvent, post, option, isFollowing, isFollowed);
}

void PostPresenter::SubscribeCollabInfoDialog(UI::CollabInfoDialog& dialog, UiEvent uiEvent, const PostInfoPtr& post,
                                              Option::Enum option, bool isFollowing, bool isFollowed) {
    Engine::ObjectRef<UI::CollabInfoDialog> dialogRef(&dialog);
    // Stays empty when the origin user is unknown, which keeps the button below from sending a
    // follow request.
    const std::string hostMid = post->originUserInfo ? post->originUserInfo->Basic().Mid() : std::string();
    // The follow states are those of the opening.
    disposable->Add(Engine::TakeUntilDestroy(dialog.ButtonObs(), dialog)
                        .Subscribe([alive = alive, this, dialogRef, uiEvent, post, option, isFollowing, isFollowed,
                                    hostMid](const Engine::Rx::Unit&) {
                            if (!*alive) return;
                            UI::CollabInfoDialog* open = dialogRef.Get();
                            if (!open || open->Closed()) return;
                            // True only if the viewer did not follow at the opening and there is a
                            // mid to follow.
                            const bool follow = !isFollowing && !hostMid.empty();
                            if (option == Option::FOLLOWER) {
                                // The viewer's own follow is all this option asks for, so the
                                // dialog closes and the confirmation opens without waiting for an
                                // answer to the request.
                                if (follow) model.ChangeFollowing(hostMid);
                                open->Close(false);
                                // Goes through the full entry again, including its guards and the
                                // draft question.
                                Engine::Task<void> confirming = OpenCollabConfirm(uiEvent, post);
                                confirming.Forget();
                            } else if (option == Option::FRIEND || option == Option::FRIEND_WITH_FANCLUB) {
                                // If the host already follows, following back completes the pair
                                // and the flow moves on to the confirmation. If not, the request
                                // is sent, the dialog shows the new status and stays open. FANCLUB
                                // needs no branch here, as its button is hidden.
                                if (follow) {
                                    model.ChangeFollowing(hostMid);
                                    open->ChangeFollowStatus();
                                }
                                // Mutual following holds only when the host follows already.
                                if (!isFollowed) return;
                                open->Close(false);
                                Engine::Task<void> confirming = OpenCollabConfirm(uiEvent, post);
                                confirming.Forget();
                            }
                        }));
    disposable->Add(
        Engine::TakeUntilDestroy(dialog.FanClubButtonObs(), dialog)
            .Subscribe([alive = alive, this, dialogRef, post, option, isFollowing](const Engine::Rx::Unit&) {
                if (!*alive) return;
                if (UI::CollabInfoDialog* open = dialogRef.Get()) open->Close(false);
                const auto& host = post->originUserInfo;
                // Asks for a follow along with the join: FANCLUB while not following gives true,
                // FRIEND_WITH_FANCLUB while following gives false.
                const bool withFollow =
                    !isFollowing && (option == Option::FRIEND_WITH_FANCLUB || option == Option::FANCLUB);
                openFanJoinDialogSubject.OnNext(
                    {host ? BasicProfile(host, &host->Basic()) : BasicProfile(), withFollow});
            }));
    disposable->Add(
        Engine::TakeUntilDestroy(dialog.HostPostButtonObs(), dialog)
            .Subscribe([alive = alive, this, dialogRef, hostPostId = HostPostId(*post)](const Engine::Rx::Unit&) {
                if (!*alive) return;
                if (UI::CollabInfoDialog* open = dialogRef.Get()) open->Close(false);
                openOnePostSubject.OnNext(hostPostId);
            }));
    disposable->Add(Engine::TakeUntilDestroy(dialog.HostProfileButtonObs(), dialog)
                        .Subscribe([alive = alive, this, dialogRef, post](const Engine::Rx::Unit&) {
                            if (!*alive) return;
                            if (UI::CollabInfoDialog* open = dialogRef.Get()) open->Close(false);
                            // As in the confirmation, the profile is looked up at the tap; the
                            // captured shared pointer keeps the post alive until then.
                            openProfileSubject.OnNext(ProfileMidOf(*post));
                        }));
}

}  // namespace Tamsine::Post
