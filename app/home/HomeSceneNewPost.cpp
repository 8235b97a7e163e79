/*
 * Starts a new post from the home scene: asks whether a saved draft should be continued, settles
 * the kind of post and the avatar, and loads the coord scene with them. A start by type name
 * passes through the draft question and then InvokeNewPost, which can also be called directly. The
 * load id taken at the start is compared after waits, since the scene object may be alive with
 * another load behind it. The draft question is shared through draftQuestion, so two callers in
 * one load get one dialog.
 */
#include <any>
#include <charconv>
#include <optional>
#include <utility>

#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/coord/Define.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/HomeSceneParam.h"
#include "app/post/HomePostModel.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/scenes/ISceneHandler.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/user/AvatarData.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

// These kinds let the user pick an avatar before the coord scene loads. Other kinds go on with the
// current avatar.
bool AsksForAvatar(UI::NewPostType kind) {
    return kind == UI::NewPostType::Avatar || kind == UI::NewPostType::Choice || kind == UI::NewPostType::History;
}

// The avatar the draft shows first; 0 when it shows none.
std::int64_t FirstShownAvatar(const SaveData::PostTempDraftData& draft) {
    for (const auto& avatar : draft.CoordItemDraftDataList)
        if (avatar.IsShow) return avatar.AvatarId;
    return 0;
}

}  // namespace

// Accepts a member's name or its number written in digits. Anything else gives nullopt, which
// leaves the choice of a fallback to the caller.
std::optional<UI::NewPostType> HomeScene::ParseNewPostType(std::string_view name) {
    if (const std::optional<UI::NewPostType> member = Engine::Enums::Parse<UI::NewPostType>(name)) return member;
    // Digits only: no sign, no spaces, nothing after them.
    if (name.empty()) return std::nullopt;
    // from_chars accepts a leading minus for a signed type, so this test has to come before it.
    for (const char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // A number beyond 32 bits is turned away here: for 99999999999 from_chars reports a range
    // error. One that fits, such as 7, must still belong to a declared member to pass the next
    // test.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    const auto kind = static_cast<UI::NewPostType>(value);
    if (!Engine::Enums::IsDefined(kind)) return std::nullopt;
    return kind;
}

Engine::Task<bool> HomeScene::CheckContinueDraftPost() { return CheckContinueDraftPostCore(this, alive); }

// True means that the user chose to resume and the load is still the same. False covers no draft,
// no dialog, a discard and a load that has ended, so it does not prove that the draft is gone.
Engine::Task<bool> HomeScene::CheckContinueDraftPostCore(HomeScene* self, std::shared_ptr<bool> alive) {
    if (!*alive) co_return false;
    HomeModel* bundle = self->Model();
    if (!bundle || !bundle->HasPostDraftData()) co_return false;
    LayerHandler* layer = self->Layer();
    if (!layer) co_return false;
    const Engine::Guid loadId = self->SceneId();
    const auto sameLoad = [self, alive, loadId] {
        return *alive && self->RegistryOpen() && self->SceneId() == loadId;
    };
    // A question already open for this load is joined, not asked again. The joiner takes its own
    // hold on the answer, so it can still read it after draftQuestion has been reset.
    if (self->draftQuestion && self->draftQuestionLoad == loadId) {
        // The asker that opened the question deletes the draft on discard.
        const std::shared_ptr<std::optional<std::int32_t>> asked = self->draftQuestion;
        Engine::Task<void> waiting = Engine::Tasks::WaitUntil([alive, asked] { return !*alive || asked->has_value(); });
        co_await waiting;
        co_return sameLoad() && asked->value_or(-1) == 0;
    }
    // Shared by the button handlers, the joiners and this coroutine. Empty means still waiting, 0
    // means resume, another button's index means discard, and -1 stands for an end without a
    // button.
    auto answer = std::make_shared<std::optional<std::int32_t>>();
    self->draftQuestion = answer;
    self->draftQuestionLoad = loadId;
    // Ends the question for whoever waits on it, whatever way this ends.
    struct Settle {
        HomeScene* self;
        std::shared_ptr<bool> alive;
        std::shared_ptr<std::optional<std::int32_t>> answer;
        // Runs on an early co_return and on an exception too; without it a joiner could wait until
        // the scene dies. The comparison with answer keeps it from clearing a newer question
        // stored by a later load.
        ~Settle() {
            if (!answer->has_value()) *answer = -1;
            if (*alive && self->draftQuestion == answer) self->draftQuestion.reset();
        }
    } settle{self, alive, answer};
    Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::Front);
    Engine::ObjectRef<UI::DialogLayer> dialog(co_await adding);
    // Without a question the draft stays for the next time.
    if (!*alive || !dialog) co_return false;
    // The scene moved to another load while the dialog was being added, so the question would
    // appear in the wrong place.
    if (!sameLoad()) {
        dialog->Close(true);
        co_return false;
    }
    dialog->AddBody(ContinueDraftDialogBody).SetupTwoButton(ContinueDraftDialogResume, ContinueDraftDialogDiscard);
    self->Disposable().Add(Engine::Disposable::Create([dialog] {
        if (UI::DialogLayer* open = dialog.Get()) open->Close(true);
    }));
    Engine::Disposable listening = dialog->ButtonObs().Subscribe(
        [answer](std::int32_t index) {
            // The first press counts. A second press, or the end of the stream after it, leaves
            // the answer as it is.
            if (!answer->has_value()) *answer = index;
        },
        [answer] {
            if (!answer->has_value()) *answer = -1;
        });
    {
        Engine::Task<void> waiting = Engine::Tasks::WaitUntil([alive, answer] { return !*alive || answer->has_value(); });
        co_await waiting;
    }
    listening.Dispose();
    // A question closed by the load's end is no answer: the draft is kept.
    if (!sameLoad()) co_return false;
    const bool resume = answer->value_or(-1) == 0;
    // Within the same load, everything except 0 discards the draft: a press on button 1 does, and
    // so does the -1 of a dialog that ended with no button pressed.
    if (!resume) {
        if (HomeModel* current = self->Model()) current->DeleteDraftData();
    }
    co_return resume;
}

void HomeScene::InvokeNewPost(std::pair<UI::NewPostType, Coord::EditMode> item) {
    Engine::Task<void> starting = InvokeNewPostCore(this, alive, item);
    starting.Forget();
}

Engine::Task<void> HomeScene::InvokeNewPostByTypeName(std::string newPostTypeName) {
    return InvokeNewPostByTypeNameCore(this, alive, std::move(newPostTypeName));
}

// The requested name matters when no draft is resumed; a resumed draft brings its own type and
// edit mode. A name that ParseNewPostType rejects becomes an avatar post, so a bad name does not
// stop the start.
Engine::Task<void> HomeScene::InvokeNewPostByTypeNameCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                          std::string newPostTypeName) {
    bool resume = false;
    {
        Engine::Task<bool> asking = self->CheckContinueDraftPost();
        resume = co_await asking;
    }
    if (!*alive || !self->RegistryOpen()) co_return;
    HomeModel* bundle = self->Model();
    if (!bundle) co_return;
    if (resume) {
        self->InvokeNewPost({bundle->GetDraftPostType(), bundle->GetEditMode()});
        co_return;
    }
    const UI::NewPostType kind = ParseNewPostType(newPostTypeName).value_or(UI::NewPostType::Avatar);
    self->InvokeNewPost({kind, Coord::EditMode::AvatarOrRoom});
}

// Records which post is in front, so that the way back from the coord scene can lead to it.
// Without a cached main presenter, or with an index that has no post, the args are empty and the
// scene loads without a return post.
SceneArgs HomeScene::NewPostSceneArgs() {
    SceneArgs args;
    if (!model || !Cached(mainPostPresenterCache)) return args;
    const std::int32_t index = mainPostPresenterCache.value->GetCurrentIndex();
    if (const auto shown = model->HomePostModel().GetPostInfo(index))
        args.emplace_back(HomeSceneParam::ReturnFromCoordParamKey, std::any(shown->postId));
    return args;
}

// The parameter travels as std::any, so the reader must cast to exactly the stored type. Both
// callers here store a CoordSceneParam. Without a scene handler nothing is loaded.
void HomeScene::LoadCoordScene(SceneArgs args, std::string_view key, std::any param) {
    args.emplace_back(std::string(key), std::move(param));
    if (ISceneHandler* scenes = Scene()) scenes->LoadScene(SceneType::Coord, std::move(args));
}

void HomeScene::LoadNewPostScene(SceneArgs args, std::pair<UI::NewPostType, Coord::EditMode> item,
                                 std::int64_t avatarId) {
    Coord::Define::CoordSceneParam param;
    param.postType = item.first;
    param.startEditMode = item.second;
    param.avatarId = avatarId;
    LoadCoordScene(std::move(args), Coord::Define::SceneParamNewPost, std::any(std::move(param)));
}

// Takes one of three ways: rebuild a mash-up or mix draft from its source post, go straight on
// with the current avatar, or let the user pick an avatar first.
Engine::Task<void> HomeScene::InvokeNewPostCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                std::pair<UI::NewPostType, Coord::EditMode> item) {
    if (!self->RegistryOpen() || !self->model) co_return;
    const Engine::Guid loadId = self->SceneId();
    // Collected before the first wait, so the post to return to is the one in front at the time of
    // the request.
    SceneArgs args = self->NewPostSceneArgs();
    Post::PostPresenter* onePost = self->OnePostPresenter();
    if (!onePost) co_return;
    // Held by value, so its fields can still be read after the waits below.
    const std::optional<SaveData::PostTempDraftData> draft = onePost->GetPostDraftData();
    const auto sameLoad = [self, alive, loadId] {
        return *alive && self->RegistryOpen() && self->SceneId() == loadId && self->model;
    };

    if (draft && (draft->IsMashUp || draft->IsMix)) {
        Post::PostPresenter::PostInfoPtr source;
        // Without a source id, source stays null and the draft ends in the failure dialog.
        if (draft->CollabPostId && !draft->CollabPostId->empty()) {
            Engine::Task<Post::PostPresenter::PostInfoPtr> fetching = onePost->GetPostInfo(*draft->CollabPostId);
            source = co_await fetching;
            if (!sameLoad()) co_return;
        }
        // A source with two or more pictures is not rebuilt. With thumbCount 1 its first picture
        // goes into the parameter; with 3, or when no source was found, the dialog below reports
        // the failure.
        if (source && source->thumbCount < 2) {
            Coord::Define::CoordSceneParam param;
            const auto& pictures = source->thumbInfos.Value();
            if (!pictures.empty()) param.info = pictures.front();
            param.postId = source->postId;
            if (source->ownerUserInfo) param.targetMid = source->ownerUserInfo->Basic().Mid();
            param.targetMashupOption = source->mashupOption;
            param.targetMixOption = source->mixOption;
            param.postType = item.first;
            param.startEditMode = item.second;
            param.avatarId = FirstShownAvatar(*draft);
            param.isFromDraft = true;
            // A draft with both flags set counts as a mash-up.
            self->LoadCoordScene(std::move(args),
                                 draft->IsMashUp ? Coord::Define::SceneParamMashup : Coord::Define::SceneParamMix,
                                 std::any(std::move(param)));
            co_return;
        }
        LayerHandler* layer = self->Layer();
        if (!layer) co_return;
        Engine::Task<UI::DialogLayer*> showing = layer->ShowSimpleDialog(RebuildFailedDialogBody);
        Engine::ObjectRef<UI::DialogLayer> dialog(co_await showing);
        if (!dialog) co_return;
        if (!sameLoad()) {
            dialog->Close(true);
            co_return;
        }
        self->Disposable().Add(Engine::Disposable::Create([dialog] {
            if (UI::DialogLayer* open = dialog.Get()) open->Close(true);
        }));
        // A button or a close of the dialog within this load discards the draft that cannot be
        // rebuilt. A dialog destroyed without closing (the app going away) leaves it: the store
        // may be gone by then, and the draft is asked about again next time.
        auto deleted = std::make_shared<bool>(false);
        // A button press can be followed by the closing signal, which would call this twice;
        // deleted lets just the first call through. sameLoad keeps a late signal from deleting a
        // draft under another load.
        const auto discard = [self, sameLoad, deleted] {
            if (*deleted || !sameLoad()) return;
            *deleted = true;
            self->model->DeleteDraftData();
        };
        dialog->ButtonObs().Subscribe([discard](std::int32_t) { discard(); });
        dialog->ClosingObservable().Subscribe([discard](bool closing) {
            if (closing) discard();
        });
        co_return;
    }

    // A draft that reaches this point is neither mash-up nor mix, and it skips the picker even for
    // kinds that ask for an avatar. Id 0 is passed when there is no current avatar.
    if (draft || !AsksForAvatar(item.first)) {
        std::int64_t avatarId = 0;
        if (const auto current = self->model->MyAvatarProfileEditModel().UserAvatarModel().GetCurrentReadOnlyAvatar())
            avatarId = current->AvatarId();
        self->LoadNewPostScene(std::move(args), item, avatarId);
        co_return;
    }

    Coord::CoordAvatarSelectPresenter* chooser = self->CoordAvatarSelectPresenter();
    if (!chooser) co_return;
    Engine::Task<UI::Avatar::AvatarSelectListView*> opening =
        chooser->OpenMyAvatarSelectView(item.first == UI::NewPostType::Avatar);
    UI::Avatar::AvatarSelectListView* picker = co_await opening;
    if (!picker) co_return;
    // A picker that arrives after the load has changed belongs to nobody, so it is closed at once.
    if (!sameLoad()) {
        picker->Close(true);
        co_return;
    }
    picker->ShowBackButton(true);
    self->Disposable().Add(Engine::TakeUntilDestroy(picker->ResetOptionObservable(), *picker)
                               .Subscribe([alive, self, loadId](bool isOn) {
                                   // The picker can still send a change after another load has
                                   // begun, and that change must not be saved on the new load's
                                   // behalf.
                                   if (!*alive || self->SceneId() != loadId) return;
                                   if (Coord::CoordAvatarSelectPresenter* open = self->CoordAvatarSelectPresenter())
                                       open->SaveCoordResetOption(isOn);
                               }));
    // Works like the draft answer: empty while waiting, an avatar id after a choice, 0 when the
    // stream ends without one. For example, if the stream completes with no choice, 0 is stored,
    // the wait ends, and the test on avatarId below returns before a scene is loaded.
    auto picked = std::make_shared<std::optional<std::int64_t>>();
    Engine::Disposable picking = picker->SelectObservable().Subscribe(
        [picked](std::int64_t avatarId) {
            if (!picked->has_value()) *picked = avatarId;
        },
        [picked] {
            if (!picked->has_value()) *picked = 0;
        });
    {
        Engine::Task<void> waiting = Engine::Tasks::WaitUntil([alive, picked] { return !*alive || picked->has_value(); });
        co_await waiting;
    }
    picking.Dispose();
    if (!sameLoad()) co_return;
    const std::int64_t avatarId = picked->value_or(0);
    if (avatarId <= 0) co_return;
    self->LoadNewPostScene(std::move(args), item, avatarId);
}

}  // namespace Tamsine::Home
