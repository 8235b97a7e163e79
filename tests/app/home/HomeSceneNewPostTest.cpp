// The home scene's way into the outfit scene over a loaded home: the question about the
// interrupted outfit kept in the local database, the rebuild of an interrupted mix or mash-up,
// the avatar picker, and the outfit scene's arguments, read by the outfit scene itself.

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/coord/Define.h"
#include "app/define/SceneType.h"
#include "app/home/HomeSceneParam.h"
#include "app/newpost/Presenter.h"
#include "app/post/HomePostModel.h"
#include "app/post/PostInfo.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/user/AvatarData.h"
#include "app/user/UserModel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/LayoutGroup.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeSceneTests {

using Tamsine::Coord::EditMode;
using Tamsine::UI::NewPostType;
using Param = Tamsine::Coord::Define::CoordSceneParam;
using CoordArgs = Brivel::SceneManagement::SceneArgs;
using Picker = Tamsine::UI::Avatar::AvatarSelectListView;

// The parts are the layer, the body and the button captions, split by bars, and Dialogs() has to
// return exactly this spelling. The line break is kept as a backslash and the letter n, so a real
// newline here would not match. The captions stand in press order: Press(..., 0) is 再開 and
// Press(..., 1) is 破棄.
constexpr const char* ResumeQuestion = "Front |作成が中断されたコーデがあります。\\n再開しますか?|再開,破棄";
constexpr const char* RebuildFailed = "Front |再現に失敗しました\\n下書きは破棄されます|OK";

// The arguments of each outfit scene load.
inline std::vector<CoordArgs>& CoordLoads() {
    // The list lives as long as the process, so it would carry loads from one test into the next.
    // SetUp empties it, and the looping tests empty it again per case, because RunUntilCoord and
    // front() would otherwise answer with the load of an earlier case.
    static std::vector<CoordArgs> loads;
    return loads;
}

// The outfit scene as the switcher loads it, noting its arguments.
class ArgsScene final : public Tamsine::AbstractScene {
protected:
    // The arguments are copied before the base class loads, so a test can read them while the
    // scene is still loading. The pointers that ParamOf returns point into this copy; a further
    // load may move the list's storage and leave them dangling.
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
        CoordLoads().push_back(args);
        return AbstractScene::Load(args);
    }
};

// One avatar of a stored outfit. The flag matters for a rebuilt mix or mash-up, which starts with
// the first shown avatar: hidden 501, shown 502 and shown 503 give 502.
struct DraftAvatar {
    std::int64_t id;
    bool shown;
};

// Most tests here follow one path: Loaded() brings up the home, Draft() may store an interrupted
// outfit, a request is sent to the scene, dialogs or the picker are answered, and RunUntilCoord()
// waits for the outfit scene. ParamOf() and its neighbours then take apart what that scene was
// given.
class HomeSceneNewPostTest : public HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        CoordLoads().clear();
        // Loading the outfit scene by its registered name now creates a bare object with ArgsScene
        // on it. That is how a switch made by the home ends up in CoordLoads().
        Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(Tamsine::SceneType::Coord), [] {
            Engine::GameObject::Create("scene")->AddComponent<ArgsScene>();
        });
        // A mix source of two pictures.
        pb::PostInfo two = FeedPost("p2pics", "two pictures");
        // The picture count is a field of its own and has to agree with the list, so both are set.
        // The post is then entered under the same id with the post store and the social store. A
        // mix from it cannot be rebuilt, while one from "p1" or "p2" can.
        auto* second = two.add_image_list();
        second->set_image_id("p2pics-1");
        two.set_post_image_count(2);
        server->posts().AddPost(two);
        server->social().AddPost("p2pics");
    }

    // Looping tests call this once per case and get a newly loaded home, so a reference from an
    // earlier case must not be used afterwards. The check inside is an EXPECT because a gtest
    // ASSERT cannot stand in a function that returns a value.
    HomeScene& Loaded() {
        SignIn();
        HomeScene& home = LoadHome();
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        return home;
    }
    // The interrupted outfit as the outfit scene keeps it: its first picture.
    void Draft(NewPostType type, EditMode mode, bool isMix = false, bool isMashUp = false,
               std::optional<std::string> collabPostId = std::nullopt, std::vector<DraftAvatar> avatars = {}) {
        // With the defaults this stores a solo outfit without source post or avatars. For the
        // avatars just the id and the shown flag are filled in; the other fields keep their
        // defaults.
        std::vector<Tamsine::SaveData::CoordItemDraftData> items;
        for (const auto& avatar : avatars) {
            Tamsine::SaveData::CoordItemDraftData item;
            item.AvatarId = avatar.id;
            item.IsShow = avatar.shown;
            items.push_back(item);
        }
        // The accessor takes the mash-up flag before the mix flag, the reverse of this helper's
        // own order. Both are bools, so swapping them would compile and store the wrong kind.
        Db().PostTempDraftAccessor().SavePostInfo(items, std::nullopt, type, isMashUp, isMix, collabPostId, mode, 0);
    }
    bool HasDraft() { return Db().PostTempDraftAccessor().HasData(); }
    // Read from the signed-in user's model, so the tests compare with whatever avatar the account
    // has now and need no fixed id.
    std::int64_t CurrentAvatar() {
        const auto* myself = op->UserModel()->ProfileEntity.MyselfClientUserModel();
        return myself->Basic().Avatar().GetCurrentReadOnlyAvatar()->AvatarId();
    }
    // Runs until the outfit scene was loaded, or a while.
    bool RunUntilCoord(int frames = 300) {
        // Frames run one at a time and stop at the first recorded load. A load left over from
        // before makes this return true without running a frame, which is why CoordLoads() has to
        // be empty when the request is made.
        for (int i = 0; i < frames && CoordLoads().empty(); ++i) Run(1);
        return !CoordLoads().empty();
    }
    // The post the main feed shows now.
    static std::string ShownPost(HomeScene& home) {
        // Without a current post the lookup yields null and the result is an empty string. Callers
        // that compare ids therefore check first that it is not empty.
        const auto post = home.Model()->HomePostModel().GetPostInfo(home.MainPostPresenter()->GetCurrentIndex());
        return post ? post->postId : std::string();
    }
    // The keys come in the order the arguments are iterated, so a comparison with a list checks
    // the order, the number and the names at once, and an extra argument fails the test.
    static std::vector<std::string> Keys(const CoordArgs& args) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : args) keys.push_back(key);
        return keys;
    }
    // Gives null for a missing key. The pointer leads into the arguments passed in, so they must
    // outlive it.
    static const std::any* ValueOf(const CoordArgs& args, const std::string& key) {
        for (const auto& [name, value] : args)
            if (name == key) return &value;
        return nullptr;
    }
    static const Param* ParamOf(const CoordArgs& args, const std::string& key) {
        // The pointer form of any_cast answers null for another stored type where the reference
        // form would throw. A null result thus means either a missing key or a value that is not
        // exactly a Param.
        const std::any* value = ValueOf(args, key);
        return value ? std::any_cast<Param>(value) : nullptr;
    }
    static std::string ReturnPostOf(const CoordArgs& args) {
        // A missing argument or one of another type reads as "(none)", which keeps it apart from
        // an argument that is present but holds an empty id.
        const std::any* value = ValueOf(args, Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey);
        const std::string* id = value ? std::any_cast<std::string>(value) : nullptr;
        return id ? *id : std::string("(none)");
    }
    // A picker that was closed can still be listed by the layer, so closed ones are left out. The
    // tests count open pickers, not objects.
    std::vector<Picker*> Pickers() {
        std::vector<Picker*> open;
        for (Picker* picker : op->Layer()->GetAll<Picker>(Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView))
            if (!picker->Closed()) open.push_back(picker);
        return open;
    }
    // Presses the picker's row of the avatar, once its rows are there.
    void Pick(std::int64_t avatarId) {
        // A failed ASSERT leaves this helper but not the calling test. The test goes on and then
        // fails at its own wait for the outfit scene.
        ASSERT_EQ(Pickers().size(), 1u);
        Picker* picker = Pickers().front();
        Tamsine::UI::Avatar::AvatarSelectListItem* row = nullptr;
        // The layout group and its rows may take some frames to appear, so the search is repeated
        // for up to 200 frames, and a frame runs only when the row was not found. The search
        // covers active items, so an avatar whose row is not active is not found.
        for (int i = 0; i < 200 && !row; ++i) {
            if (auto* group = picker->LayoutGroup())
                for (const auto& [index, item] : group->activeItems()) {
                    (void)index;
                    // Items of another class and cells that have no record yet are passed over;
                    // without the null check an unfilled cell would be dereferenced.
                    auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(item);
                    if (cell && cell->Record() && cell->Record()->avatarId == avatarId) row = cell;
                }
            if (!row) Run(1);
        }
        ASSERT_NE(row, nullptr) << "no row of avatar " << avatarId;
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // The left click is handed directly to the row's button, so no screen position or hit test
        // takes part.
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        row->button->OnPointerClick(data);
        Run(1);
    }
    static bool ResetOptionShown(Picker& picker) {
        // The whole parent chain counts: an option area that is active itself but sits under an
        // inactive parent reads as not shown.
        return picker.optionArea && picker.optionArea->activeInHierarchy();
    }
};

TEST_F(HomeSceneNewPostTest, WithoutADraftTheCheckAnswersFalseAtOnceAndAsksNothing) {
    HomeScene& home = Loaded();
    Engine::Task<bool> asking = home.CheckContinueDraftPost();
    // No frame has run since the call, so the answer has to be there synchronously. The frames
    // that follow give a late dialog the chance to show up and fail the test.
    ASSERT_TRUE(asking.IsCompleted());
    EXPECT_FALSE(asking.Result());
    Run(5);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(HomeSceneNewPostTest, ResumeKeepsTheDraftWhileDiscardAndDismissDeleteIt) {
    enum class Answer { Resume, Discard, Dismiss };
    // Closing the dialog without a button counts as discarding. Resume yields true and leaves the
    // draft; 破棄 and the plain close both yield false and delete it.
    for (Answer answer : {Answer::Resume, Answer::Discard, Answer::Dismiss}) {
        SCOPED_TRACE(static_cast<int>(answer));
        HomeScene& home = Loaded();
        Draft(NewPostType::Room, EditMode::Deco);
        Engine::Task<bool> asking = home.CheckContinueDraftPost();
        Run(5);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
        EXPECT_FALSE(asking.IsCompleted());
        if (answer == Answer::Dismiss)
            TopDialog()->Close(false);
        else
            ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), answer == Answer::Resume ? 0 : 1));
        Run(30);
        ASSERT_TRUE(asking.IsCompleted());
        EXPECT_EQ(asking.Result(), answer == Answer::Resume);
        EXPECT_EQ(HasDraft(), answer == Answer::Resume);
        EXPECT_TRUE(Dialogs().empty());
        // Resume leaves its draft behind, so the store is emptied here and the next case starts
        // without one.
        Db().PostTempDraftAccessor().ClearAll();
    }
}

TEST_F(HomeSceneNewPostTest, ASecondCheckWhileTheQuestionIsOpenAsksNothingAndTakesItsAnswer) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        HomeScene& home = Loaded();
        Draft(NewPostType::Room, EditMode::AvatarOrRoom);
        Engine::Task<bool> first = home.CheckContinueDraftPost();
        Run(5);
        Engine::Task<bool> second = home.CheckContinueDraftPost();
        Run(5);
        // One entry in the list shows that the second check put up no dialog of its own. The
        // single press below then has to complete both tasks: button 0 gives true twice and keeps
        // the draft, button 1 gives false twice and deletes it.
        ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), button));
        Run(30);
        ASSERT_TRUE(first.IsCompleted());
        ASSERT_TRUE(second.IsCompleted());
        EXPECT_EQ(first.Result(), button == 0);
        EXPECT_EQ(second.Result(), button == 0);
        EXPECT_EQ(HasDraft(), button == 0);
        // The next check asks again.
        Draft(NewPostType::Room, EditMode::AvatarOrRoom);
        // The shared answer must not outlive its question. The draft is stored anew just before,
        // since button 1 has deleted it and a check without a draft asks nothing.
        home.CheckContinueDraftPost().Forget();
        Run(5);
        EXPECT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
        TopDialog()->Close(false);
        Run(30);
        Db().PostTempDraftAccessor().ClearAll();
    }
}

TEST_F(HomeSceneNewPostTest, AQuestionTheLoadsEndClosesKeepsTheDraft) {
    HomeScene& home = Loaded();
    Draft(NewPostType::Room, EditMode::AvatarOrRoom);
    Engine::Task<bool> asking = home.CheckContinueDraftPost();
    Run(5);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
    // A new load ends the one that owned the question. The waiting task then completes with false,
    // just as after a discard, yet the draft stays, so false alone does not tell a caller that the
    // draft is gone. The old home reference is not used after this.
    LoadHome();
    ASSERT_TRUE(asking.IsCompleted());
    EXPECT_FALSE(asking.Result());
    EXPECT_TRUE(HasDraft());
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(HomeSceneNewPostTest, ASoloDraftResumedFromThePostButtonOpensTheOutfitSceneWithTheCurrentAvatar) {
    struct Case {
        NewPostType type;
        EditMode stored;
        EditMode expected;
    };
    // A picture series resumes from its start; the others keep their edit mode, even the kinds
    // that would ask for an avatar.
    for (const Case& c : {Case{NewPostType::Choice, EditMode::Deco, EditMode::Deco},
                          Case{NewPostType::Avatar, EditMode::Log, EditMode::Log},
                          Case{NewPostType::Multi, EditMode::Deco, EditMode::AvatarOrRoom}}) {
        SCOPED_TRACE(Engine::Enums::ToString(c.type));
        CoordLoads().clear();
        HomeScene& home = Loaded();
        // Avatar 77 is stored as shown, but a resumed solo outfit does not take it over: the
        // argument checked below is the user's current avatar. Only a mix or mash-up reads its
        // avatar from the draft.
        Draft(c.type, c.stored, false, false, std::nullopt, {{77, true}});
        // Taken before the answer, while the home still shows the feed. The outfit scene must get
        // this id back as its return post.
        const std::string shown = ShownPost(home);
        ASSERT_FALSE(shown.empty());
        home.InvokeUiEvent(Tamsine::Home::UiEvent::NewPost, true).Forget();
        Run(5);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
        Run(1);
        EXPECT_TRUE(Pickers().empty());
        // The answer also shuts the new-post menu, and no picker comes between the question and
        // the outfit scene, even for Choice and Avatar.
        EXPECT_FALSE(home.NewPostPresenter()->IsOpen());
        ASSERT_TRUE(RunUntilCoord());
        const CoordArgs& args = CoordLoads().front();
        EXPECT_EQ(Keys(args), (std::vector<std::string>{"ReturnFromCoordParam", "newPostParam"}));
        EXPECT_EQ(ReturnPostOf(args), shown);
        const Param* param = ParamOf(args, "newPostParam");
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postType, c.type);
        EXPECT_EQ(param->startEditMode, c.expected);
        EXPECT_EQ(param->avatarId, CurrentAvatar());
        // A resumed solo outfit is passed as an ordinary new post, without the from-draft mark
        // that a rebuilt mix carries. The draft stays stored after the scene has been opened.
        EXPECT_FALSE(param->isFromDraft);
        EXPECT_TRUE(HasDraft());
    }
}

TEST_F(HomeSceneNewPostTest, AMixOrMashUpDraftOfAOnePicturePostIsRebuiltFromItsSource) {
    for (bool isMashUp : {false, true}) {
        SCOPED_TRACE(isMashUp ? "mashup" : "mix");
        CoordLoads().clear();
        HomeScene& home = Loaded();
        // Exactly one of the two flags is set per case, and it decides the argument's key:
        // mixParam or mashupParam. The avatar must come out as 502, since 501 is hidden and 503 is
        // shown but stands later.
        Draft(NewPostType::History, EditMode::Deco, !isMashUp, isMashUp, "p2", {{501, false}, {502, true}, {503, true}});
        // This entry puts no question to the user: a stored mix or mash-up goes straight to its
        // rebuild, so no dialog is answered before the wait.
        home.InvokeNewPost({NewPostType::History, EditMode::Deco});
        ASSERT_TRUE(RunUntilCoord());
        const CoordArgs& args = CoordLoads().front();
        const std::string key = isMashUp ? "mashupParam" : "mixParam";
        EXPECT_EQ(Keys(args), (std::vector<std::string>{"ReturnFromCoordParam", key}));
        const Param* param = ParamOf(args, key);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postId, "p2");
        EXPECT_EQ(param->targetMid, "other");
        EXPECT_NE(param->info, nullptr);
        EXPECT_EQ(param->postType, NewPostType::History);
        EXPECT_EQ(param->startEditMode, EditMode::Deco);
        EXPECT_EQ(param->avatarId, 502);
        EXPECT_TRUE(param->isFromDraft);
        EXPECT_TRUE(Pickers().empty());
    }
}

TEST_F(HomeSceneNewPostTest, AMixDraftWithoutAShownAvatarStartsWithNone) {
    HomeScene& home = Loaded();
    // The only stored avatar is hidden, so there is no first shown one. The outfit scene still
    // opens, with avatar id 0 for none.
    Draft(NewPostType::Avatar, EditMode::AvatarOrRoom, true, false, "p1", {{501, false}});
    home.InvokeNewPost({NewPostType::Avatar, EditMode::AvatarOrRoom});
    ASSERT_TRUE(RunUntilCoord());
    const Param* param = ParamOf(CoordLoads().front(), "mixParam");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->avatarId, 0);
}

TEST_F(HomeSceneNewPostTest, AMixDraftThatCannotBeRebuiltSaysSoAndIsDeletedWhenTheDialogEnds) {
    struct Case {
        const char* name;
        std::optional<std::string> source;
        bool dismiss;
    };
    // Three ways to fail: a source with two pictures, a source the server does not have, and a
    // draft without a source id. The last case also closes the dialog without its button, which
    // must delete the draft just as OK does.
    for (const Case& c : {Case{"two pictures", "p2pics", false}, Case{"gone", "no-such-post", false},
                          Case{"no source id", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        CoordLoads().clear();
        HomeScene& home = Loaded();
        Draft(NewPostType::Avatar, EditMode::AvatarOrRoom, true, false, c.source, {{501, true}});
        home.InvokeNewPost({NewPostType::Avatar, EditMode::AvatarOrRoom});
        Run(60);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{RebuildFailed});
        // While the dialog is up the draft is still stored; its end deletes it. Deleting it
        // earlier would break the next test, where a dialog that never closes leaves the draft
        // alone.
        EXPECT_TRUE(HasDraft());
        if (c.dismiss)
            TopDialog()->Close(false);
        else
            ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
        Run(10);
        EXPECT_FALSE(HasDraft());
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_TRUE(Pickers().empty());
        EXPECT_TRUE(CoordLoads().empty());
        // The failed rebuild ends where it began: the same home object is still current, with no
        // picker and no outfit scene.
        EXPECT_EQ(Home(), &home);
    }
}

TEST_F(HomeSceneNewPostTest, ARebuildDialogDestroyedWithoutClosingKeepsTheDraft) {
    // As when the app goes away with the dialog up: the store may be gone, nothing is written.
    HomeScene& home = Loaded();
    Draft(NewPostType::Avatar, EditMode::AvatarOrRoom, true, false, "p2pics", {{501, true}});
    home.InvokeNewPost({NewPostType::Avatar, EditMode::AvatarOrRoom});
    Run(60);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{RebuildFailed});
    // Destroying the object bypasses Close. The same dialog ended through Close deletes the draft,
    // as the test before this one shows.
    Engine::Object::DestroyImmediate(TopDialog()->gameObject());
    Run(5);
    EXPECT_TRUE(HasDraft());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(CoordLoads().empty());
}

TEST_F(HomeSceneNewPostTest, WithNoPostShownTheArgumentsHoldOnlyTheOutfitRecord) {
    HomeScene& home = Loaded();
    // Emptying the feed brings the current index to -1. The return argument is then left out
    // altogether; it is not passed with an empty id. Room serves here because it opens the outfit
    // scene without the picker.
    home.MainPostPresenter()->Clear();
    Run(10);
    ASSERT_EQ(home.MainPostPresenter()->GetCurrentIndex(), -1);
    home.InvokeNewPost({NewPostType::Room, EditMode::AvatarOrRoom});
    ASSERT_TRUE(RunUntilCoord());
    EXPECT_EQ(Keys(CoordLoads().front()), std::vector<std::string>{"newPostParam"});
}

TEST_F(HomeSceneNewPostTest, KindsThatAskForAnAvatarOpenThePickerAndGoOnWithThePickedOne) {
    for (NewPostType type : {NewPostType::Avatar, NewPostType::Choice, NewPostType::History}) {
        SCOPED_TRACE(Engine::Enums::ToString(type));
        CoordLoads().clear();
        HomeScene& home = Loaded();
        // The edit mode has to survive the detour through the picker: EditMode::Choice goes in
        // here and is expected unchanged in the arguments after the pick, for all three kinds.
        home.InvokeNewPost({type, EditMode::Choice});
        Run(10);
        ASSERT_EQ(Pickers().size(), 1u);
        // The reset switch only for a fresh avatar outfit.
        EXPECT_EQ(ResetOptionShown(*Pickers().front()), type == NewPostType::Avatar);
        EXPECT_TRUE(Pickers().front()->backButton->gameObject()->activeSelf());
        EXPECT_TRUE(CoordLoads().empty());
        const std::int64_t avatarId = CurrentAvatar();
        Pick(avatarId);
        ASSERT_TRUE(RunUntilCoord());
        const Param* param = ParamOf(CoordLoads().front(), "newPostParam");
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postType, type);
        EXPECT_EQ(param->startEditMode, EditMode::Choice);
        EXPECT_EQ(param->avatarId, avatarId);
    }
}

TEST_F(HomeSceneNewPostTest, ThePickerClosedWithoutAChoiceEndsTheFlowQuietly) {
    HomeScene& home = Loaded();
    home.InvokeNewPost({NewPostType::Avatar, EditMode::AvatarOrRoom});
    Run(10);
    ASSERT_EQ(Pickers().size(), 1u);
    // A second request while the picker is open opens no second one.
    home.InvokeNewPost({NewPostType::Choice, EditMode::AvatarOrRoom});
    Run(10);
    ASSERT_EQ(Pickers().size(), 1u);
    // Closing without a pick is no error: no dialog appears, no outfit scene loads and the home
    // stays. The Choice request made meanwhile is dropped, not kept for later, or a new picker
    // would show up in the frames that follow.
    Pickers().front()->Close(false);
    Run(60);
    EXPECT_TRUE(Pickers().empty());
    EXPECT_TRUE(CoordLoads().empty());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Home(), &home);
}

TEST_F(HomeSceneNewPostTest, ThePickerOrASourceFetchStillOpenAtTheLoadsEndLeadsNowhere) {
    for (bool mix : {false, true}) {
        SCOPED_TRACE(mix ? "mix" : "picker");
        CoordLoads().clear();
        HomeScene& home = Loaded();
        // The source "p2" is one that can be rebuilt, so the missing outfit scene at the end comes
        // from the ended load and not from a failed rebuild.
        if (mix) Draft(NewPostType::Avatar, EditMode::AvatarOrRoom, true, false, "p2", {{501, true}});
        home.InvokeNewPost({NewPostType::Avatar, EditMode::AvatarOrRoom});
        // The picker gets its frames to appear. The mix gets none, so its source fetch is still
        // under way when the next load begins.
        if (!mix) {
            Run(10);
            ASSERT_EQ(Pickers().size(), 1u);
        }
        LoadHome();
        Run(60);
        EXPECT_TRUE(Pickers().empty());
        EXPECT_TRUE(CoordLoads().empty());
        // Ending the load is no answer to anything, so the mix draft is kept. The picker case
        // never stored one, hence false.
        EXPECT_EQ(HasDraft(), mix);
        Db().PostTempDraftAccessor().ClearAll();
    }
}

TEST_F(HomeSceneNewPostTest, ALinksKindNameIsReadAsSpelledOrAsADecimalWithinTheEnum) {
    struct Case {
        std::string name;
        std::optional<NewPostType> direct;  // nothing: the picker opens for Avatar
    };
    // Names match in exact spelling, so "room" is not read. Numbers must be plain digits of an
    // enum value: "2" is Room, while "+2", " 2" and "2x" have extra characters, "9" and "-1" lie
    // outside, and the twenty digits exceed 64 bits. What cannot be read falls back to Avatar and
    // its picker. "0" is read, as None, and goes on directly.
    const std::vector<Case> cases = {
        {"Room", NewPostType::Room},   {"2", NewPostType::Room},      {"5", NewPostType::Theme},
        {"Theme", NewPostType::Theme}, {"0", NewPostType::None},      {"None", NewPostType::None},
        {"", std::nullopt},            {"Bogus", std::nullopt},       {"room", std::nullopt},
        {"9", std::nullopt},           {"-1", std::nullopt},          {"+2", std::nullopt},
        {" 2", std::nullopt},          {"2x", std::nullopt},          {"99999999999999999999", std::nullopt},
        {"Avatar", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        CoordLoads().clear();
        HomeScene& home = Loaded();
        home.InvokeNewPostByTypeName(c.name).Forget();
        Run(10);
        EXPECT_TRUE(Dialogs().empty());
        if (!c.direct) {
            ASSERT_EQ(Pickers().size(), 1u);
            // The reset switch belongs to the Avatar kind, so seeing it confirms the fallback
            // before a row is pressed.
            EXPECT_TRUE(ResetOptionShown(*Pickers().front()));
            Pick(CurrentAvatar());
        } else {
            EXPECT_TRUE(Pickers().empty());
        }
        ASSERT_TRUE(RunUntilCoord());
        const Param* param = ParamOf(CoordLoads().front(), "newPostParam");
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postType, c.direct.value_or(NewPostType::Avatar));
        EXPECT_EQ(param->startEditMode, EditMode::AvatarOrRoom);
    }
}

TEST_F(HomeSceneNewPostTest, ALinkAsksAboutTheDraftFirstAndAResumedMultiKeepsItsEditMode) {
    for (bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resume" : "discard");
        CoordLoads().clear();
        HomeScene& home = Loaded();
        // The draft and the link differ in both kind and edit mode, so the arguments show which
        // one won. Resume gives Multi with Deco; discard gives Room with AvatarOrRoom. From the
        // post button the same Multi draft would restart at AvatarOrRoom.
        Draft(NewPostType::Multi, EditMode::Deco);
        home.InvokeNewPostByTypeName("Room").Forget();
        Run(5);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
        // The link's own request waits for the answer; nothing loads while the question is up.
        EXPECT_TRUE(CoordLoads().empty());
        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), resume ? 0 : 1));
        ASSERT_TRUE(RunUntilCoord());
        EXPECT_TRUE(Pickers().empty());
        const Param* param = ParamOf(CoordLoads().front(), "newPostParam");
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->postType, resume ? NewPostType::Multi : NewPostType::Room);
        EXPECT_EQ(param->startEditMode, resume ? EditMode::Deco : EditMode::AvatarOrRoom);
        EXPECT_EQ(HasDraft(), resume);
        Db().PostTempDraftAccessor().ClearAll();
    }
}

using HomeSceneNewPostPictureTest = OperatorTests::SceneScreens<HomeSceneNewPostTest>;

TEST_F(HomeSceneNewPostPictureTest, TheResumeQuestionShowsItsBodyAndBothButtons) {
    HomeScene& home = Loaded();
    Draft(NewPostType::Room, EditMode::AvatarOrRoom);
    home.CheckContinueDraftPost().Forget();
    Run(10);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{ResumeQuestion});
    // The two lines of the body are looked up separately, since the line break parts them on the
    // picture. This checks what is drawn, where the other tests read the dialog's text from
    // Dialogs().
    EXPECT_TRUE(ScreenText::Shows(Shot("home_resume_draft"), {"作成が中断されたコーデがあります。", "再開しますか?", "再開", "破棄"}));
}

}  // namespace HomeSceneTests
