/*
 * Checks how a post presenter leads from a request to mix or mash up a post to the outfit scene,
 * or to the dialog explaining why that is not allowed. A test seeds posts through SeedAndMake,
 * sends a UI event with a list index and inspects the dialogs, toasts, tracked events, server
 * calls and scene loads that result. The confirmation comes first, a start button in it fetches
 * the origin post, the avatar chooser follows, and a pick loads the scene. An open dialog blocks
 * another of its kind, so tests close dialogs between cases. The last fixture compares screenshots
 * with the expected texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CollabFixture.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/master/MasterHandler.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostPresenterTesting {
namespace {

// Master data whose hashtag campaigns are running or not, as the test sets.
class CampaignMaster final : public Tamsine::MasterHandler {
public:
    // Campaign queries answer with nothing: empty lists, a null campaign and a next change as far
    // off as the type allows. The running flag alone carries the state under test.
    class Campaigns final : public Tamsine::Master::ITagCampaignMaster {
    public:
        std::vector<Campaign> All() const override { return {}; }
        std::vector<Campaign> GetValidCampaigns() const override { return {}; }
        Campaign GetValidCampaign(std::int64_t) const override { return nullptr; }
        std::int64_t GetNextChangeValidTime() const override { return INT64_MAX; }
        bool IsExistValidCampaign() const override { return running; }
        bool running = false;
    };

    // The base class receives four null arguments, so the tests rely on nothing from this master
    // but TagCampaign.
    CampaignMaster() : MasterHandler(nullptr, nullptr, nullptr, nullptr) {}
    Tamsine::Master::ITagCampaignMaster& TagCampaign() const override { return campaigns; }

    // Mutable because TagCampaign is const in the interface yet has to return a non-const
    // reference to this member.
    mutable Campaigns campaigns;
};

class PostPresenterCollabTest : public CollabFixture {
protected:
    // The new-arrival feed holds `feed` in order; `others` are on the server only.
    RecordingPresenter& SeedAndMake(const std::vector<pb::PostInfo>& feed,
                                    const std::vector<pb::PostInfo>& others = {}) {
        // The ids are collected in feed order, so the position of a post in `feed` is the index
        // that UI events refer to.
        Ids ids;
        for (const auto& post : feed) {
            AddWirePost(post);
            ids.push_back(post.post_id());
        }
        // These posts get no place in the new-arrival list but can still be fetched by id, which
        // is what a mix needs for its origin.
        for (const auto& post : others) AddWirePost(post);
        server->feeds().SetNewPosts(ids);
        server->feeds().SetLimits(LocalServer::FeedLimits{20, 20});
        return MakeCollabPresenter();
    }
    // The confirmation for the listed post at `index`, as the viewer's side menu asks for it.
    Confirm* ConfirmFor(UiEvent uiEvent, std::int32_t index = 0) {
        // The third value is the list index. The result is null unless the confirmation opened, so
        // callers assert it before pressing anything.
        presenter->InvokeUiEvent({uiEvent, 0, index});
        Frames();
        return OneConfirm();
    }
    // OpenOf is asked anew for each kind, because closing a confirmation can take its chooser
    // along. The frames let the closing finish before the next request, which would be ignored
    // while a dialog of the same kind is open.
    void CloseAll() {
        for (auto* confirm : OpenOf<Confirm>()) confirm->Close(true);
        for (auto* info : OpenOf<Info>()) info->Close(true);
        for (auto* chooser : OpenOf<Chooser>()) chooser->Close(true);
        Frames(5);
    }

    // In the tests the host owns the origin and the mixer owns the mix made from it; keeping them
    // apart shows which of the two a result refers to.
    pb::UserProfileSummary host = Profile("host");
    pb::UserProfileSummary mixer = Profile("mixer");
};

// Both entry points, information and confirmation, must stop at the same records. A mix whose
// origin is deleted or blocked says so in a toast, while a placeholder, a record without pictures
// and a null record stay silent.
TEST_F(PostPresenterCollabTest, AGoneOriginToastsAndAPlaceholderRecordOpensNothing) {
    SeedAndMake({Solo("s1", host)});
    pb::PostInfo deleted = Solo("d1", host);
    deleted.set_no_post_reason(pb::NoPostReasonType::DELETED);
    // With nothing but an id set, the record is converted to post type None, unlike the deleted
    // post, which becomes DeletedPost.
    pb::PostInfo pictureless;
    pictureless.set_post_id("e1");
    struct Case {
        const char* name;
        PostInfoPtr post;
        Ids toasts;
    } cases[] = {
        {"the origin deleted",
         Record(MixOf("mx1", mixer, "o1", host, Option::ALL, Option::ALL, pb::NoPostReasonType::DELETED)),
         {OriginDeleted}},
        {"the origin's owner blocked",
         Record(MixOf("mx2", mixer, "o1", host, Option::ALL, Option::ALL, pb::NoPostReasonType::BLOCK)),
         {OriginDeleted}},
        {"a deleted post's placeholder", Record(deleted), {}},
        {"a record without pictures", Record(pictureless), {}},
        {"no record", nullptr, {}},
    };
    // These checks depend on the order of the table: entries 2 and 3 must really be the two
    // placeholder kinds, or their silent cases would prove nothing.
    ASSERT_EQ(cases[2].post->postType, PostInfo::PostType::DeletedPost);
    ASSERT_EQ(cases[3].post->postType, PostInfo::PostType::None);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool info : {false, true}) {
            SCOPED_TRACE(info ? "information" : "confirmation");
            if (info) {
                presenter->OpenCollabInfoDialog(c.post, PostInfo::PostType::Mix);
            } else {
                Engine::Task<void> confirming = presenter->OpenCollabConfirm(UiEvent::Mix, c.post);
                // The task is not awaited; the frames below drive it to its end.
                confirming.Forget();
            }
            Frames();
            EXPECT_TRUE(OpenOf<Confirm>().empty());
            EXPECT_TRUE(OpenOf<Info>().empty());
            EXPECT_EQ(TopToasts(), c.toasts);
            // The wait lets the toast disappear, since TopToasts would otherwise still report it
            // in the next pass.
            clock.AdvanceSeconds(2);
            Frames(5);
        }
    }
    // The refusal comes before the draft question, the usage event and the fetch, so none of them
    // may have happened in any of the ten passes.
    EXPECT_EQ(draftQuestions, 0);
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(CallsOf(GetPost), 0u);
}

TEST_F(PostPresenterCollabTest, AResumedDraftGoesToTheDraftStreamOnceAndNoConfirmationOpens) {
    Tamsine::SaveData::PostTempDraftData draft;
    draft.CurrentType = NewPostType::Choice;
    draft.EditMode = Tamsine::Coord::EditMode::Deco;
    // The draft has to be stored before the request, because the presenter asks about resuming one
    // as the first step of the flow.
    db->PostTempDraftAccessor().Save(draft);
    SeedAndMake({Solo("s1", host)});
    std::vector<std::pair<NewPostType, Tamsine::Coord::EditMode>> drafts;
    auto subscription = presenter->DraftNewPostObservable().Subscribe(
        [&](const std::pair<NewPostType, Tamsine::Coord::EditMode>& d) { drafts.push_back(d); });
    // True stands for resuming the draft, which replaces the whole confirmation flow by one value
    // on the draft stream.
    draftAnswer = true;
    presenter->InvokeUiEvent({UiEvent::Mix, 0, 0});
    Frames();
    EXPECT_EQ(draftQuestions, 1);
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].first, NewPostType::Choice);
    EXPECT_EQ(drafts[0].second, Tamsine::Coord::EditMode::Deco);
    EXPECT_TRUE(OpenOf<Confirm>().empty());
    EXPECT_TRUE(tracked.empty()) << "no confirmation, no usage event";

    // Declined, the confirmation opens.
    draftAnswer = false;
    ASSERT_NE(ConfirmFor(UiEvent::Mix), nullptr);
    // The count is still one from the first round: declining must not send the draft again.
    EXPECT_EQ(drafts.size(), 1u);
    subscription.Dispose();
}

TEST_F(PostPresenterCollabTest, ASecondConfirmationOrInformationDialogIsIgnored) {
    SeedAndMake({Solo("s1", host)});
    // Two in one frame, then one more while the first is open.
    presenter->InvokeUiEvent({UiEvent::Mix, 0, 0});
    // No frame has run since the first request, so no dialog is open yet. The presenter must
    // therefore remember that one is opening, not just look for an open one.
    presenter->InvokeUiEvent({UiEvent::Mashup, 0, 0});
    Frames();
    Confirm* confirm = OneConfirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsMix()) << "the first request is the one shown";
    presenter->InvokeUiEvent({UiEvent::Mashup, 0, 0});
    Frames();
    EXPECT_EQ(OpenOf<Confirm>().size(), 1u);
    // Three requests were made by now, but the two ignored ones must stop before the draft
    // question, so one question and one tracked event remain.
    EXPECT_EQ(draftQuestions, 1) << "nothing is asked while a confirmation is open or opening";
    EXPECT_EQ(TrackedEvents(), std::vector<UserEvent>{UserEvent::PairBtnCreate});

    // The confirmation is still open here and does not hold back the information dialog; the two
    // kinds are blocked separately. A mash-up dialog would be titled \"switch\", so the title
    // tells which request won.
    presenter->InvokeUiEvent({UiEvent::MixLimit, 0, 0});
    presenter->InvokeUiEvent({UiEvent::MashupLimit, 0, 0});
    Frames();
    Info* info = OneInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title->text(), "mix");
    presenter->InvokeUiEvent({UiEvent::MashupLimit, 0, 0});
    Frames();
    EXPECT_EQ(OpenOf<Info>().size(), 1u);
    EXPECT_EQ(info->title->text(), "mix");

    // Once closed, the next request opens again.
    CloseAll();
    // Asking for the other kind shows that closing released the block and that the new dialog was
    // built from the new request.
    ASSERT_NE(ConfirmFor(UiEvent::Mashup), nullptr);
    EXPECT_FALSE(OneConfirm()->IsMix());
}

// The confirmation opens from the feed record alone, and the origin is fetched when a start button
// is pressed. So these failures appear after the press and must leave the confirmation usable.
TEST_F(PostPresenterCollabTest, AnOriginTheServerDoesNotGiveToastsAndOpensNoChooser) {
    pb::PostInfo withdrawn = Solo("o-gone", host);
    withdrawn.set_no_post_reason(pb::NoPostReasonType::WITHDRAW);
    // The server never gets o-missing, holds o-gone as withdrawn and has a valid o1. The last two
    // cases can therefore fail only through the scripted status codes.
    SeedAndMake({MixOf("mx-missing", mixer, "o-missing", host), MixOf("mx-gone", mixer, "o-gone", host),
                 MixOf("mx-1", mixer, "o1", host), MixOf("mx-2", mixer, "o1", host)},
                {withdrawn, Solo("o1", host)});
    struct Case {
        const char* name;
        std::int32_t index;
        std::optional<grpc::StatusCode> failure;
        const char* toast;
    } cases[] = {
        {"not found", 0, std::nullopt, OriginDeleted},
        {"withdrawn", 1, std::nullopt, OriginDeleted},
        {"unavailable", 2, grpc::StatusCode::UNAVAILABLE, FetchFailed},
        {"internal", 3, grpc::StatusCode::INTERNAL, FetchFailed},
    };
    // Runs on across the cases: each press must add exactly one call, so a retry, for instance
    // after UNAVAILABLE, would show up as a count that is too high.
    std::size_t fetches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is queued before the press that triggers the call. The first two cases queue
        // nothing and get the server's own answer.
        if (c.failure) server->rpcScript().Enqueue(GetPost, LocalServer::RpcOutcome{.code = *c.failure});
        Confirm* confirm = ConfirmFor(UiEvent::Mix, c.index);
        ASSERT_NE(confirm, nullptr);
        Press(confirm->avatarBtn.Get());
        Settle();
        Frames();
        EXPECT_EQ(CallsOf(GetPost), ++fetches);
        EXPECT_EQ(TopToasts(), Ids{c.toast});
        EXPECT_TRUE(OpenOf<Chooser>().empty());
        EXPECT_TRUE(scenes.loads.empty());
        EXPECT_EQ(OpenOf<Confirm>().size(), 1u) << "the confirmation stays";
        CloseAll();
        // Lets the toast run out, so the next case sees only its own.
        clock.AdvanceSeconds(2);
        Frames(5);
    }
    // o1 is requested twice because a start after a failed fetch asks the server again.
    EXPECT_EQ(RequestsOf(GetPost),
              (Ids{"post_id: \"o-missing\"", "post_id: \"o-gone\"", "post_id: \"o1\"", "post_id: \"o1\""}));
}

// Covers three ways to leave the chooser without picking: its back button, which keeps the
// confirmation, closing the confirmation, and the curtain, which closes both. None of them may
// load a scene.
TEST_F(PostPresenterCollabTest, TheChooserClosedWithoutAPickEndsTheFlowAndGoesWithTheConfirmation) {
    SeedAndMake({Solo("s1", host)});
    Confirm* confirm = ConfirmFor(UiEvent::Mashup);
    ASSERT_NE(confirm, nullptr);
    Press(confirm->choiceBtn.Get());
    Settle();
    Frames();
    Chooser* chooser = OneChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(Shown(chooser->backButton.Get()));
    EXPECT_FALSE(Shown(chooser->optionArea.Get())) << "the reset option is only for a start from an avatar";
    Press(chooser->backButton.Get());
    Frames(30);
    EXPECT_TRUE(OpenOf<Chooser>().empty());
    EXPECT_EQ(OpenOf<Confirm>().size(), 1u) << "the confirmation stays";
    EXPECT_TRUE(scenes.loads.empty());
    // The start has an event of its own, but it is sent only after a pick; backing out leaves just
    // the one for the opened confirmation.
    EXPECT_EQ(TrackedEvents(), std::vector<UserEvent>{UserEvent::SwitchBtnCreate});

    // The next start runs again; the reset option's changes are stored.
    Press(confirm->avatarBtn.Get());
    Settle();
    Frames();
    chooser = OneChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(Shown(chooser->optionArea.Get()));
    EXPECT_FALSE(selector->GetCoordResetOption());
    // The toggle writes through to the selector at once; no pick is needed for the choice to be
    // kept.
    chooser->resetToggle->SetIsOn(true);
    Frames(2);
    EXPECT_TRUE(selector->GetCoordResetOption());

    // Closing the confirmation takes the chooser with it; nothing starts.
    confirm->Close(false);
    // Closed with false here, the confirmation gets sixty frames, against the five CloseAll allows
    // after closing with true.
    Frames(60);
    EXPECT_TRUE(OpenOf<Chooser>().empty());
    EXPECT_TRUE(OpenOf<Confirm>().empty());
    EXPECT_TRUE(scenes.loads.empty());
    // One fetch for the choice start and one for the avatar start; the origin is fetched anew
    // although the confirmation stayed the same.
    EXPECT_EQ(CallsOf(GetPost), 2u);

    // A tap on the chooser's curtain closes both.
    confirm = ConfirmFor(UiEvent::Mashup);
    ASSERT_NE(confirm, nullptr);
    Press(confirm->historyBtn.Get());
    Settle();
    Frames();
    ASSERT_NE(OneChooser(), nullptr);
    Engine::Button* curtain = nullptr;
    // The curtain has no member to reach it by, so it is looked up by object name among the
    // buttons active in the hierarchy. If several match, the last one found is used.
    for (auto* button : canvasRoot->GetComponentsInChildren<Engine::Button>())
        if (button->gameObject()->name() == "curtain" && button->gameObject()->activeInHierarchy()) curtain = button;
    ASSERT_NE(curtain, nullptr);
    Press(curtain);
    Frames(60);
    EXPECT_TRUE(OpenOf<Chooser>().empty());
    EXPECT_TRUE(OpenOf<Confirm>().empty());
    EXPECT_TRUE(scenes.loads.empty());
}

// Two events are expected per start: the create event when the confirmation opens and the start
// event once an avatar is picked. For mash-up with the history button that is SwitchBtnCreate,
// then SwitchBtnHistory.
TEST_F(PostPresenterCollabTest, EachStartTracksItsEventAndHandsItsKindToTheOutfitScene) {
    SeedAndMake({Solo("s1", host)});
    ASSERT_NE(Open(), nullptr);
    struct Case {
        UiEvent uiEvent;
        int button;  // avatar, choice, history
        NewPostType type;
        UserEvent create;
        UserEvent start;
        const char* key;
    } cases[] = {
        {UiEvent::Mix, 0, NewPostType::Avatar, UserEvent::PairBtnCreate, UserEvent::PairBtnAvatar, "mixParam"},
        {UiEvent::Mix, 1, NewPostType::Choice, UserEvent::PairBtnCreate, UserEvent::PairBtnChoice, "mixParam"},
        {UiEvent::Mix, 2, NewPostType::History, UserEvent::PairBtnCreate, UserEvent::PairBtnHistory, "mixParam"},
        {UiEvent::Mashup, 0, NewPostType::Avatar, UserEvent::SwitchBtnCreate, UserEvent::SwitchBtnAvatar,
         "mashupParam"},
        {UiEvent::Mashup, 1, NewPostType::Choice, UserEvent::SwitchBtnCreate, UserEvent::SwitchBtnChoice,
         "mashupParam"},
        {UiEvent::Mashup, 2, NewPostType::History, UserEvent::SwitchBtnCreate, UserEvent::SwitchBtnHistory,
         "mashupParam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.button));
        // The recorders pile up over the cases, so they are emptied to let each case compare its
        // complete event list and its single scene load.
        tracked.clear();
        scenes.loads.clear();
        Confirm* confirm = ConfirmFor(c.uiEvent);
        ASSERT_NE(confirm, nullptr);
        Press((c.button == 0 ? confirm->avatarBtn : c.button == 1 ? confirm->choiceBtn : confirm->historyBtn).Get());
        Settle();
        Frames();
        EXPECT_EQ(TrackedEvents(), std::vector<UserEvent>{c.create}) << "nothing before the pick";
        ChooseAvatar(42);
        EXPECT_EQ(TrackedEvents(), (std::vector<UserEvent>{c.create, c.start}));
        for (const auto& [event, value] : tracked) EXPECT_EQ(value, "");
        ASSERT_EQ(scenes.loads.size(), 1u);
        EXPECT_EQ(scenes.loads[0].type, Tamsine::SceneType::Coord);
        // The entry is looked up by key, as an open viewer adds a second argument to the load.
        const Param* param = ParamOf(scenes.loads[0], c.key);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postType, c.type);
        EXPECT_EQ(param->avatarId, 42);
        // Without closing, the next request would be ignored and the old confirmation would be
        // pressed again.
        CloseAll();
    }
}

TEST_F(PostPresenterCollabTest, TheSceneArgumentsCarryTheHostAndTheViewersPostWhenThereIsOne) {
    // The mix and mash-up options of s1 differ, and s0 has another owner, so swapped options or a
    // wrong list index would show in the parameters.
    SeedAndMake({Solo("s0", mixer), Solo("s1", host, Option::FOLLOWER, Option::FRIEND_WITH_FANCLUB)});
    // The viewer closed: only the collab entry.
    Engine::Task<void> confirming = presenter->OpenCollabConfirm(UiEvent::Mashup, list->GetPostInfo(1));
    confirming.Forget();
    Frames();
    Confirm* confirm = OneConfirm();
    ASSERT_NE(confirm, nullptr);
    Press(confirm->historyBtn.Get());
    Settle();
    Frames();
    ChooseAvatar(41);
    ASSERT_EQ(scenes.loads.size(), 1u);
    // With no viewer open there is no post for home to return to, so the return key must be absent
    // altogether.
    EXPECT_EQ(KeysOf(scenes.loads[0]), Ids{"mashupParam"});
    CloseAll();

    // The viewer on the second post: home is to show it again.
    ASSERT_NE(Open(), nullptr);
    // One page leads from s0 to s1, which then is both the viewer's post and the target of the
    // request at index 1.
    Swipe(Page);
    ASSERT_EQ(Current(), 1);
    confirm = ConfirmFor(UiEvent::Mix, 1);
    ASSERT_NE(confirm, nullptr);
    Press(confirm->avatarBtn.Get());
    Settle();
    Frames();
    ChooseAvatar(41);
    ASSERT_EQ(scenes.loads.size(), 2u);
    const auto& load = scenes.loads[1];
    ASSERT_EQ(KeysOf(load), (Ids{"mixParam", Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey}));
    // The pointer form of any_cast gives null when the argument holds another type, so a wrong
    // type fails the assertion instead of throwing.
    const auto* back = std::any_cast<std::string>(&load.args[1].second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, "s1");
    const Param* param = ParamOf(load, "mixParam");
    ASSERT_NE(param, nullptr);
    ASSERT_NE(param->info, nullptr);
    EXPECT_EQ(param->info->thumbUrl, "https://cdn.test/s1-0.png") << "the fetched post's first picture";
    EXPECT_EQ(param->postId, "s1");
    EXPECT_EQ(param->targetMid, "host");
    EXPECT_EQ(param->targetMixOption, Option::FOLLOWER);
    EXPECT_EQ(param->targetMashupOption, Option::FRIEND_WITH_FANCLUB);
    EXPECT_EQ(param->postType, NewPostType::Avatar);
    EXPECT_EQ(param->avatarId, 41);
    // A collab start carries fixed values here: editing begins at the avatar or room step, nothing
    // comes from a draft and the rental shop fields stay empty.
    EXPECT_EQ(param->startEditMode, Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_FALSE(param->isFromDraft);
    EXPECT_TRUE(param->rentalShopId.empty());
    EXPECT_TRUE(param->rentalShopItem.empty());
}

// What leaves the dialog refers to the origin: o1 instead of mx1, and host instead of mixer. The
// options are the exception and come from the tapped mix.
TEST_F(PostPresenterCollabTest, AMixPostsCollabTargetsItsOriginPostAndItsOwner) {
    SeedAndMake({MixOf("mx1", mixer, "o1", host, Option::FRIEND, Option::FOLLOWER)}, {Solo("o1", host)});
    std::vector<std::pair<std::string, PostInfo::PostType>> lists;
    Ids onePosts;
    Ids profiles;
    auto s1 = presenter->OpenMixListObservable().Subscribe(
        [&](const std::pair<std::string, PostInfo::PostType>& l) { lists.push_back(l); });
    auto s2 = presenter->OpenOnePostObservable().Subscribe([&](const std::string& id) { onePosts.push_back(id); });
    auto s3 = presenter->OpenProfileObservable().Subscribe([&](const std::string& mid) { profiles.push_back(mid); });

    // A pointer to member lets the table name the button, although the confirmation it belongs to
    // is created anew in each pass.
    struct Hand {
        const char* name;
        UiEvent uiEvent;
        Engine::ObjectRef<Tamsine::UI::ExButton> Confirm::*button;
    } hands[] = {{"list of mixes", UiEvent::Mix, &Confirm::listBtn},
                 {"list of mash-ups", UiEvent::Mashup, &Confirm::listBtn},
                 {"host post", UiEvent::Mix, &Confirm::hostPostButton},
                 {"host profile", UiEvent::Mix, &Confirm::hostProfileButton}};
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.name);
        Confirm* confirm = ConfirmFor(h.uiEvent);
        ASSERT_NE(confirm, nullptr);
        Press((confirm->*h.button).Get());
        Frames(40);
        EXPECT_TRUE(OpenOf<Confirm>().empty()) << "each hand-over closes the confirmation";
    }
    // The list button is the same in both modes; the kind of the open confirmation decides which
    // list is asked for.
    EXPECT_EQ(lists, (std::vector<std::pair<std::string, PostInfo::PostType>>{{"o1", PostInfo::PostType::Mix},
                                                                              {"o1", PostInfo::PostType::Mashup}}));
    EXPECT_EQ(onePosts, Ids{"o1"});
    EXPECT_EQ(profiles, Ids{"host"});

    Confirm* confirm = ConfirmFor(UiEvent::Mix);
    ASSERT_NE(confirm, nullptr);
    Press(confirm->avatarBtn.Get());
    Settle();
    Frames();
    ChooseAvatar(41);
    // The four hand-overs before fetched nothing, so the whole request log consists of this one
    // start.
    EXPECT_EQ(RequestsOf(GetPost), Ids{"post_id: \"o1\""});
    ASSERT_EQ(scenes.loads.size(), 1u);
    const Param* param = ParamOf(scenes.loads[0], "mixParam");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->postId, "o1");
    EXPECT_EQ(param->targetMid, "host");
    ASSERT_NE(param->info, nullptr);
    EXPECT_EQ(param->info->thumbUrl, "https://cdn.test/o1-0.png");
    // The permissions are those of the tapped mix, not of its origin.
    EXPECT_EQ(param->targetMixOption, Option::FRIEND);
    EXPECT_EQ(param->targetMashupOption, Option::FOLLOWER);
    s1.Dispose();
    s2.Dispose();
    s3.Dispose();
}

// ---- the information dialog

TEST_F(PostPresenterCollabTest, TheInformationDialogShowsEachOptionsConditionForEachRelation) {
    SeedAndMake({Solo("s1", host)});
    using FR = pb::FollowRelation;
    using Fan = pb::FanclubJoinStatus;
    // The relation is seen from the viewer: FOLLOWING means the viewer follows the host, FOLLOWER
    // that the host follows the viewer, and FRIEND both.
    struct Relation {
        const char* name;
        FR::Enum relation;
        Fan::Enum fan;
    } relations[] = {{"stranger", FR::NO_RELATION, Fan::NONE},
                     {"I follow", FR::FOLLOWING, Fan::NONE},
                     {"follows me", FR::FOLLOWER, Fan::NONE},
                     {"mutual", FR::FRIEND, Fan::NONE},
                     {"joined fan", FR::NO_RELATION, Fan::JOINED}};
    const std::string follow = "以下の条件で利用できます\n・フォロー";
    const std::string mutual = "以下の条件で利用できます\n・相互フォロー";
    const std::string either = "以下のいずれかの条件で利用できます\n・相互フォロー\n・ファンクラブのメンバー";
    const std::string fan = "以下の条件で利用できます\n・ファンクラブのメンバー";
    struct Row {
        int option;
        std::string lines[5];  // per relation above
        bool followPart;
        bool fanPart;
    } rows[] = {
        {Option::FOLLOWER, {follow, "", follow, "", follow}, true, false},
        {Option::FRIEND, {mutual, mutual, mutual, "", mutual}, true, false},
        {Option::FRIEND_WITH_FANCLUB, {either, either, either, "", ""}, true, true},
        {Option::FANCLUB, {fan, fan, fan, fan, ""}, false, true},
        {Option::NONE, {"", "", "", "", ""}, true, false},
        {Option::ALL, {"", "", "", "", ""}, true, false},
        {Option::DISABLE, {"", "", "", "", ""}, true, false},
        {99, {"", "", "", "", ""}, true, false},
    };
    int hostIndex = 0;
    for (const Row& row : rows) {
        for (int r = 0; r < 5; ++r) {
            const Relation& rel = relations[r];
            SCOPED_TRACE("option " + std::to_string(row.option) + ", " + rel.name);
            // A host of its own, so that no earlier case's follow state carries over.
            const std::string mid = "h" + std::to_string(hostIndex++);
            // The index was already raised, so h0 gives a mix, h1 a mash-up and so on. With five
            // relations per row the alternation shifts from row to row: \"stranger\" is a mix in
            // the first row and a mash-up in the second.
            const bool mashup = hostIndex % 2 == 0;
            const auto option = static_cast<Option::Enum>(row.option);
            // Both options get the same value, so the expected line does not depend on whether
            // this pass asks for mix or mash-up.
            auto post = Record(Solo("i" + mid, Profile(mid, rel.relation, rel.fan), option, option));
            presenter->OpenCollabInfoDialog(post, mashup ? PostInfo::PostType::Mashup : PostInfo::PostType::Mix);
            Frames();
            Info* info = OneInfo();
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->title->text(), mashup ? "switch" : "mix");
            EXPECT_EQ(info->text->text(), mashup ? "あなたのGLIMMと入れ替えたコーデを作成"
                                                 : "あなたのGLIMMを組み合わせた\n2ショットを作成");
            const std::string& line = row.lines[r];
            EXPECT_EQ(Shown(info->subText.Get()), !line.empty());
            if (!line.empty()) {
                EXPECT_EQ(info->subText->text(), line);
            }
            // The two directions are separate: whether the viewer follows picks the button that
            // shows, and whether the host follows picks the label. For a mutual relation the label
            // is still the follow-back one, though its button is hidden.
            const bool following = rel.relation == FR::FOLLOWING || rel.relation == FR::FRIEND;
            const bool followed = rel.relation == FR::FOLLOWER || rel.relation == FR::FRIEND;
            EXPECT_EQ(info->buttonLabel->text(), followed ? "フォローバック" : "フォローする");
            EXPECT_EQ(Shown(info->button.Get()), row.followPart && !following);
            EXPECT_EQ(Shown(info->followingButton.Get()), row.followPart && following);
            EXPECT_EQ(Shown(info->fanClubButton.Get()), row.fanPart);
            info->Close(true);
            Frames(3);
        }
    }
    // Forty dialogs were opened and none of them may have sent a follow by itself.
    EXPECT_EQ(CallsOf(Follow), 0u);
}

// After the follow the condition is judged again. A host who already follows becomes mutual, which
// meets FRIEND, so the confirmation opens. With a host who does not follow back, the viewer's
// follow alone is not enough, and the dialog stays with its following look.
TEST_F(PostPresenterCollabTest, TheFollowButtonFollowsAndGoesOnToTheConfirmationOnlyWhenTheConditionThenHolds) {
    using FR = pb::FollowRelation;
    struct Case {
        const char* name;
        Option::Enum option;
        FR::Enum relation;
        bool confirms;
    } cases[] = {
        {"follower only, not followed", Option::FOLLOWER, FR::NO_RELATION, true},
        {"mutual, follow back", Option::FRIEND, FR::FOLLOWER, true},
        {"mutual or fan, follow back", Option::FRIEND_WITH_FANCLUB, FR::FOLLOWER, true},
        {"mutual, the host does not follow", Option::FRIEND, FR::NO_RELATION, false},
        {"mutual or fan, the host does not follow", Option::FRIEND_WITH_FANCLUB, FR::NO_RELATION, false},
    };
    std::vector<pb::PostInfo> feed;
    for (int i = 0; i < 5; ++i)
        feed.push_back(Solo("f" + std::to_string(i), Profile("fh" + std::to_string(i), cases[i].relation),
                            cases[i].option, cases[i].option));
    // The sixth post has no condition to meet and serves the last part of the test, where the
    // follow button must do nothing.
    feed.push_back(Solo("f5", Profile("fh5"), Option::ALL, Option::ALL));
    // The hosts, fh0 to fh5, are registered with the server's social part so that the follow
    // requests have a target there.
    for (int i = 0; i < 6; ++i) server->social().AddUser("fh" + std::to_string(i));
    SeedAndMake(feed);
    std::size_t follows = 0;
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Even cases ask for a mix and odd ones for a mash-up; the confirmation that follows must
        // keep that kind, which is checked below with the same rule.
        presenter->InvokeUiEvent({i % 2 ? UiEvent::MashupLimit : UiEvent::MixLimit, 0, i});
        Frames();
        Info* info = OneInfo();
        ASSERT_NE(info, nullptr);
        Press(info->button.Get());
        Settle();
        Frames(40);
        ASSERT_EQ(CallsOf(Follow), ++follows);
        EXPECT_EQ(RequestsOf(Follow).back(), "mid: \"fh" + std::to_string(i) + "\"");
        // Feed order equals case order, so index i is the host of this case. The state itself may
        // be null, hence the check before its value is read.
        const auto following = list->GetPostInfo(i)->originUserInfo->Follow().IsFollowing();
        EXPECT_TRUE(following && following->Value()) << "the host is followed";
        if (c.confirms) {
            EXPECT_TRUE(OpenOf<Info>().empty());
            Confirm* confirm = OneConfirm();
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->IsMix(), i % 2 == 0);
        } else {
            EXPECT_EQ(OpenOf<Info>().size(), 1u) << "mutual following does not hold yet";
            EXPECT_TRUE(OpenOf<Confirm>().empty());
            EXPECT_FALSE(Shown(info->button.Get()));
            EXPECT_TRUE(Shown(info->followingButton.Get())) << "the following look";
        }
        CloseAll();
    }

    // An option without a follow condition: the button does nothing.
    presenter->InvokeUiEvent({UiEvent::MixLimit, 0, 5});
    Frames();
    Info* info = OneInfo();
    ASSERT_NE(info, nullptr);
    // The button is visible for this option, so a press does reach it. The follow count must stay
    // at the five made above and the dialog must remain.
    Press(info->button.Get());
    Settle();
    Frames(20);
    EXPECT_EQ(CallsOf(Follow), follows);
    EXPECT_EQ(OpenOf<Info>().size(), 1u);
    EXPECT_TRUE(OpenOf<Confirm>().empty());
}

// The fan club, host post and host profile buttons end the dialog and pass the request on through
// streams. Even a join that includes a follow sends no follow request from here; the flag in the
// join request merely says that one is wanted.
TEST_F(PostPresenterCollabTest, TheInformationDialogsOtherButtonsHandOverToTheHomeScene) {
    using FR = pb::FollowRelation;
    SeedAndMake({Solo("c0", Profile("ch0"), Option::FANCLUB, Option::FANCLUB),
                 Solo("c1", Profile("ch1", FR::FOLLOWING), Option::FANCLUB, Option::FANCLUB),
                 Solo("c2", Profile("ch2"), Option::FRIEND_WITH_FANCLUB, Option::FRIEND_WITH_FANCLUB),
                 MixOf("c3", mixer, "o1", Profile("ch3"), Option::FANCLUB, Option::FANCLUB)},
                {Solo("o1", Profile("ch3"))});
    std::vector<Presenter::FanJoinRequest> joins;
    Ids onePosts;
    Ids profiles;
    auto s1 = presenter->OpenFanJoinDialogObservable().Subscribe(
        [&](const Presenter::FanJoinRequest& r) { joins.push_back(r); });
    auto s2 = presenter->OpenOnePostObservable().Subscribe([&](const std::string& id) { onePosts.push_back(id); });
    auto s3 = presenter->OpenProfileObservable().Subscribe([&](const std::string& mid) { profiles.push_back(mid); });
    // The assertions inside leave just this lambda when they fail, not the test, so the checks on
    // the collected values below still run.
    const auto pressOn = [&](std::int32_t index, Engine::ObjectRef<Tamsine::UI::ExButton> Info::*button) {
        presenter->InvokeUiEvent({UiEvent::MixLimit, 0, index});
        Frames();
        Info* info = OneInfo();
        ASSERT_NE(info, nullptr);
        Press((info->*button).Get());
        Frames(40);
        EXPECT_TRUE(OpenOf<Info>().empty());
    };
    for (std::int32_t i = 0; i < 3; ++i) pressOn(i, &Info::fanClubButton);
    ASSERT_EQ(joins.size(), 3u);
    // withFollow is true where the viewer does not follow the host yet. That holds for ch0 and
    // ch2, while ch1 is already followed.
    const std::pair<const char*, bool> expected[] = {{"ch0", true}, {"ch1", false}, {"ch2", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(joins[i].host, nullptr);
        EXPECT_EQ(joins[i].host->Mid(), expected[i].first);
        EXPECT_EQ(joins[i].withFollow, expected[i].second) << i;
    }
    // The post at index 3 is a mix, so its host is the owner of the origin: o1 and ch3 are
    // expected, not c3 and the mixer.
    pressOn(3, &Info::hostPostButton);
    pressOn(3, &Info::hostProfileButton);
    EXPECT_EQ(onePosts, Ids{"o1"});
    EXPECT_EQ(profiles, Ids{"ch3"});
    EXPECT_EQ(CallsOf(Follow), 0u);
    s1.Dispose();
    s2.Dispose();
    s3.Dispose();
}

// The dialog reads the follow state when it opens and does not update while it is shown. The same
// request after closing must then reflect the new state.
TEST_F(PostPresenterCollabTest, FollowStatesAreThoseOfTheOpeningAndAFollowMadeMeanwhileShowsNextTime) {
    server->social().AddUser("fh");
    SeedAndMake({Solo("s1", Profile("fh", pb::FollowRelation::NO_RELATION), Option::FOLLOWER, Option::FOLLOWER)});
    presenter->InvokeUiEvent({UiEvent::MixLimit, 0, 0});
    Frames();
    Info* info = OneInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Shown(info->subText.Get()));
    // Followed from elsewhere while the dialog is open.
    list->ChangeFollowing("fh");
    Settle();
    Frames();
    EXPECT_TRUE(Shown(info->subText.Get()));
    EXPECT_TRUE(Shown(info->button.Get()));
    CloseAll();
    presenter->InvokeUiEvent({UiEvent::MixLimit, 0, 0});
    Frames();
    info = OneInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(Shown(info->subText.Get()));
    EXPECT_FALSE(Shown(info->button.Get()));
    EXPECT_TRUE(Shown(info->followingButton.Get()));
}

TEST_F(PostPresenterCollabTest, TheCampaignMarkShowsWhileAHashtagCampaignRuns) {
    SeedAndMake({Solo("s1", host)});
    // Lives on the stack while the presenter keeps using it, so the presenter is reset at the end
    // of the test, before this object is destroyed.
    CampaignMaster master;
    // Replaces the presenter from SeedAndMake by one that is given the campaign master; list,
    // layers and selector are those the fixture already made.
    presenter = std::make_unique<RecordingPresenter>(Engine::Guid::NewGuid(), *list, &scenes, *layers, &master, nullptr,
                                                     follows, *thumbs, selector.get(), nullptr);
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "none running");
        // Set before the confirmation opens, and changed between two openings with the same
        // presenter, so a mark remembered from the first would fail the second pass.
        master.campaigns.running = running;
        Confirm* confirm = ConfirmFor(UiEvent::Mashup);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(Shown(confirm->campaignObject.Get()), running);
        CloseAll();
    }
    presenter.reset();
}

TEST_F(PostPresenterCollabTest, DestroyingThePresenterWithTheFlowPendingEndsQuietly) {
    SeedAndMake({Solo("s1", host)});
    Confirm* confirm = ConfirmFor(UiEvent::Mix);
    ASSERT_NE(confirm, nullptr);
    // The fetch is on its way when the presenter goes.
    server->rpcScript().Enqueue(GetPost, LocalServer::RpcOutcome{.hold = true});
    Press(confirm->avatarBtn.Get());
    Frames(5);
    presenter.reset();
    // The reply is let through only after the presenter is gone, so the waiting flow resumes
    // without its owner. It must then end without a chooser or a scene load.
    server->rpcScript().Release(GetPost);
    Settle();
    Frames(60);
    EXPECT_TRUE(OpenOf<Chooser>().empty());
    EXPECT_TRUE(OpenOf<Confirm>().empty()) << "the confirmation goes with the presenter";
    EXPECT_TRUE(scenes.loads.empty());
}

// ---- pictures

class PostPresenterCollabPictureTest : public PostPresenterCollabTest {
protected:
    void SetUp() override {
        // The skip returns before the base fixture is set up, so `pictures` stays empty and marks
        // that nothing was built.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        PostPresenterCollabTest::SetUp();
        pictures.emplace();
    }
    void TearDown() override {
        // TearDown runs even after a skip in SetUp. With no pictures the base was never set up, so
        // its TearDown must not run either.
        if (!pictures) return;
        // Released before the base goes, the reverse of the order in SetUp.
        pictures.reset();
        PostPresenterCollabTest::TearDown();
    }
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(PostPresenterCollabPictureTest, TheConfirmationAndTheInformationDialogAreDrawnWithTheirTexts) {
    // The host follows the viewer and asks for mutual following, so the condition is unmet and the
    // information dialog has both a condition line and the follow-back label to draw.
    SeedAndMake({Solo("s1", Profile("host", pb::FollowRelation::FOLLOWER), Option::FRIEND, Option::FRIEND)});
    ASSERT_NE(ConfirmFor(UiEvent::Mix), nullptr);
    // Gives the dialog time to finish opening, so the picture shows its texts in place.
    Frames(60);
    const auto confirmFile = ScreenText::NativeTextPictures::Shot("post_presenter_collab_confirm");
    ASSERT_FALSE(confirmFile.empty());
    EXPECT_TRUE(ScreenText::Shows(confirmFile, {"mix", "name of host", "Aoi"})) << "the host and its avatars";
    CloseAll();

    presenter->InvokeUiEvent({UiEvent::MixLimit, 0, 0});
    Frames(60);
    ASSERT_NE(OneInfo(), nullptr);
    const auto infoFile = ScreenText::NativeTextPictures::Shot("post_presenter_collab_info");
    // An empty file name means that no picture was taken, and there would be nothing to read the
    // texts from.
    ASSERT_FALSE(infoFile.empty());
    EXPECT_TRUE(ScreenText::Shows(infoFile, {"あなたのGLIMMを組み合わせた", "2ショットを作成",
                                             "以下の条件で利用できます", "相互フォロー", "フォローバック"}));
}

}  // namespace
}  // namespace PostPresenterTesting
