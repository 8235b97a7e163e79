// The second-avatar introduction opened by its presenter on the layers of the UI kit's test
// screen: its two pictures, the confirm tap that leaves for the outfit scene, and the start the
// home load runs over a parked record.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/define/LayerDefine.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeSceneParam.h"
#include "app/scenes/ISceneHandler.h"
#include "app/secondtrial/SecondTrialModel.h"
#include "app/secondtrial/SecondTrialPresenter.h"
#include "app/secondtrial/SecondTrialStart.h"
#include "app/ui/secondtrial/SecondTrialView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserProfileModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/render/Texture2D.h"
#include "tests/app/TestAccount.h"
#include "tests/app/secondtrial/SecondTrialSamples.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RowItemMaster.h"

namespace SecondTrialTesting {
namespace {

using Tamsine::SceneArgs;
using Tamsine::SecondTrial::SecondTrialModel;
using Tamsine::SecondTrial::SecondTrialPresenter;
using Tamsine::UI::SecondTrialView;

// Keeps every scene request.
class RecordingScenes final : public Tamsine::ISceneHandler {
public:
    // One recorded request. The args are moved in whole, so a test can unpack them after the tap
    // that sent them has returned.
    struct Load {
        Tamsine::SceneType type;
        SceneArgs args;
    };
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    // The request is stored before onLoad runs, so it is still counted when the callback destroys
    // the object that asked for the scene.
    void LoadScene(Tamsine::SceneType type, SceneArgs args) override {
        loads.push_back({type, std::move(args)});
        if (onLoad) onLoad();
    }
    // The load parameter is dropped and onLoad isn't run here. A test that relies on the callback
    // needs the code under test to use the two-argument overload.
    void LoadScene(Tamsine::SceneType type, Tamsine::SceneLoadParam, SceneArgs args) override {
        loads.push_back({type, std::move(args)});
    }
    // The additive scene calls complete without recording anything, so awaiting one never holds a
    // test up and leaves no trace in loads.
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, SceneArgs) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}
    std::vector<Load> loads;
    // Runs inside each request, as a scene switch that ends the home scene would.
    std::function<void()> onLoad;
};

// What one picture was asked to show, copied out of the factory's queue entry so that it can be
// compared after the entry is gone. avatars holds one list of item ids per avatar, in drawing
// order.
struct Render {
    std::string id;
    std::vector<std::vector<std::string>> avatars;
    std::vector<std::string> room;
    std::vector<Tamsine::LayerDefine::LayerType> hidden;
};

class SecondTrialPresenterTest : public UiKitTest::UiKitFixture {
protected:
    // The profile starts with avatar 11 wearing hair-a, which the preview places beside the added
    // avatar. The factory gets a drawing function that notes the request in renders and returns a
    // blank 8 by 8 texture, so no real avatar is drawn.
    SecondTrialPresenterTest() {
        profile.UpdateProfile(ProfileWith({AvatarOf(11, {"hair-a"})}));
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "second-trial", false, 2,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // The avatars start empty because their ids sit one level deeper than the room's.
                // The loop below collects one list for each avatar.
                Render render{entry.id, {}, entry.roomParam.ItemIds, entry.roomParam.HideRoomLayerTypes};
                for (const auto& avatar : entry.avatarParams) render.avatars.push_back(avatar.ItemIds);
                renders.push_back(std::move(render));
                // drawNothing is read at each draw, not when the factory is built, so a test may
                // set it in its body as long as that happens before the opening.
                return Engine::Tasks::FromResult(drawNothing ? Tamsine::ThumbnailCreator::TexturePtr()
                                                             : Engine::Texture2D::Create(8, 8));
            });
    }
    // The order follows who uses whom: the presenter holds references to the layers and the
    // factory, so it goes first. The two frames let work queued by the closing layers run while
    // the factory still exists, and the factory is disposed last.
    ~SecondTrialPresenterTest() override {
        presenter.reset();
        if (layers) layers->Dispose();
        clock.AdvanceFrames(2);
        thumbs->Dispose();
    }

    // Scene arguments as they look after a solo post is finished. The post id "mine" gives the
    // item ids mine-hair and mine-room, which the first picture is checked against.
    static SceneArgs SoloArgs() {
        return {{Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey,
                 Tamsine::Home::SoloPostFinishedParam{Shared(PostOf("mine", 1))}}};
    }
    // The model over a solo result, the preview of avatar 22 (number 3) in its room.
    void Prepare() {
        // The previous post has to come from the arguments, as the model's client getter returns
        // null. The presenter is built last, over a model that already holds both pictures'
        // parameters.
        ASSERT_TRUE(Await(model.TrySetPreviousPostThumbInfo(SoloArgs(), {})));
        pb::AddAvatarInfo info = AddedAvatar(22, 3, {"hair-b"}, {"room-wall", "room-floor"});
        model.SetNextPostThumbCreateParams(info);
        presenter = std::make_unique<SecondTrialPresenter>(scenes, *layers, model, *thumbs);
    }
    // OpenAsync is awaited first, then four frames are run so that the opening and its pictures
    // settle before a test looks. The result is null when no screen is open.
    SecondTrialView* Open() {
        Await(presenter->OpenAsync({}));
        clock.AdvanceFrames(4);
        return presenter->View();
    }
    // Tells whether a cached texture is still held by someone. Cache entries without data are
    // passed over, which covers pictures that were never drawn.
    bool AnyPictureInUse() const {
        for (const auto& cached : thumbs->Caches())
            if (cached.data && cached.data->IsUsed()) return true;
        return false;
    }

    // Members are destroyed in reverse order, so presenter stays below scenes, model and thumbs,
    // which it refers to, and renders stays above the factory whose drawing function writes to it.
    RecordingScenes scenes;
    AppTesting::TestAccount account{"test-user"};
    NoBannedGifs banned;
    Tamsine::User::UserProfileModel profile;
    // The getter yields a null client, so nothing can be fetched. The account id equals the
    // default owner in PostOf and the mid in ProfileWith, so posts, profile and account belong to
    // one user.
    SecondTrialModel model{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, account, banned, profile};
    std::vector<Render> renders;
    bool drawNothing = false;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<SecondTrialPresenter> presenter;
};

// Two openings in a row give four renders. The ids must differ between the openings as well as
// within one, and the textures count as used only while a screen is open.
TEST_F(SecondTrialPresenterTest, EachOpeningRendersBothPicturesUnderFreshIdsAndHoldsThemWhileTheScreenLives) {
    Prepare();
    SecondTrialView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_NE(renders[0].id, renders[1].id);
    // The previous post as it was drawn, then the two avatars side by side in the added room.
    EXPECT_EQ(renders[0].avatars, (std::vector<std::vector<std::string>>{{"mine-hair"}}));
    // The room id comes from the post itself, while the second picture below takes its room from
    // the added-avatar record.
    EXPECT_EQ(renders[0].room, (std::vector<std::string>{"mine-room"}));
    EXPECT_TRUE(renders[0].hidden.empty());
    // The profile's avatar 11 comes first and the added avatar 22 second.
    EXPECT_EQ(renders[1].avatars, (std::vector<std::vector<std::string>>{{"hair-a"}, {"hair-b"}}));
    EXPECT_EQ(renders[1].room, (std::vector<std::string>{"room-wall", "room-floor"}));
    // The record lists no hidden layers, so RoomFront is added on the way to the factory. The
    // previous post's picture above hides none.
    EXPECT_EQ(renders[1].hidden, (std::vector<Tamsine::LayerDefine::LayerType>{Tamsine::LayerDefine::LayerType::RoomFront}));
    ASSERT_NE(view->previousPostRawImage->texture(), nullptr);
    ASSERT_NE(view->nextPostRawImage->texture(), nullptr);
    EXPECT_FALSE(view->previousPlaceholder->activeSelf());
    EXPECT_FALSE(view->nextPlaceholder->activeSelf());
    EXPECT_TRUE(AnyPictureInUse());

    // While it is open a further opening opens and renders nothing.
    Await(presenter->OpenAsync({}));
    // The same four frames as in Open, so a second screen or a late render would have had time to
    // show up.
    clock.AdvanceFrames(4);
    EXPECT_EQ(renders.size(), 2u);
    EXPECT_EQ(presenter->View(), view);

    // Closing the view directly, not through the presenter, must still clear the presenter's View
    // and release both textures.
    view->Close(true);
    clock.AdvanceFrames(4);
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_FALSE(AnyPictureInUse());

    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(renders.size(), 4u);
    // Compares renders 2 and 3 of the second opening with 0 and 1 of the first.
    for (std::size_t i = 2; i < 4; ++i)
        for (std::size_t j = 0; j < 2; ++j) EXPECT_NE(renders[i].id, renders[j].id) << i << " reused " << j;
}

// The tap must send exactly one request with two arguments in a fixed order: the outfit scene's
// parameters, then the tutorial model. Both names are compared as literal text, so a renamed key
// fails here.
TEST_F(SecondTrialPresenterTest, ConfirmLeavesForTheOutfitSceneWithTheAddedAvatarAndItsRoom) {
    Prepare();
    SecondTrialView* view = Open();
    ASSERT_NE(view, nullptr);
    UiKitTest::Click(view->confirmButton.Get());
    ASSERT_EQ(scenes.loads.size(), 1u);
    const auto& load = scenes.loads[0];
    EXPECT_EQ(load.type, Tamsine::SceneType::Coord);
    ASSERT_EQ(load.args.size(), 2u);
    EXPECT_EQ(load.args[0].first, "newPostParam");
    EXPECT_EQ(load.args[1].first, "addSecondAvatarTutorial");
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // type fails the next assertion.
    const auto* param = std::any_cast<Tamsine::Coord::Define::CoordSceneParam>(&load.args[0].second);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->postType, Tamsine::UI::NewPostType::Avatar);
    EXPECT_EQ(param->startEditMode, Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_EQ(param->avatarId, 22);
    // Only the avatar id is set: the scene starts on a new post, with neither an existing post id
    // nor its info.
    EXPECT_TRUE(param->postId.empty());
    EXPECT_EQ(param->info, nullptr);
    // any_cast matches the stored type exactly, so the argument has to be a shared_ptr to the
    // non-const model.
    const auto* tutorial =
        std::any_cast<std::shared_ptr<Tamsine::Coord::CoordSecondAvatarTutorialModel>>(&load.args[1].second);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(*tutorial, nullptr);
    // This is the avatar's number from the record, 3, not its id, 22.
    EXPECT_EQ((*tutorial)->NewGetAvatarNumber(), 3);
    EXPECT_EQ((*tutorial)->InitRoomParameter().ItemIds, (std::vector<std::string>{"room-wall", "room-floor"}));
    EXPECT_EQ((*tutorial)->InitRoomParameter().HideRoomLayerTypes,
              (std::vector<Tamsine::LayerDefine::LayerType>{Tamsine::LayerDefine::LayerType::RoomFront}));
}

TEST_F(SecondTrialPresenterTest, WithoutAnotherAvatarThePreviewHasTheAddedOneAloneAndConfirmStillWorks) {
    // Replaces the profile that the constructor filled, and does so before Prepare builds the
    // preview. Without avatar 11 the second picture holds one list, not an empty one followed by
    // hair-b.
    profile.UpdateProfile(ProfileWith({}));
    Prepare();
    SecondTrialView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[1].avatars, (std::vector<std::vector<std::string>>{{"hair-b"}}));
    UiKitTest::Click(view->confirmButton.Get());
    ASSERT_EQ(scenes.loads.size(), 1u);
    const auto* param = std::any_cast<Tamsine::Coord::Define::CoordSceneParam>(&scenes.loads[0].args[0].second);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->avatarId, 22);
}

// Covers a scene switch that destroys the presenter while its own tap handler is still on the call
// stack. After LoadScene returns, that handler must not touch the presenter's members.
TEST_F(SecondTrialPresenterTest, ASceneSwitchThatEndsThePresenterInsideTheTapIsSafe) {
    Prepare();
    // The view is read after the presenter is gone, so the pointer goes through Keep first.
    SecondTrialView* view = Keep(Open());
    ASSERT_NE(view, nullptr);
    // reset runs within LoadScene, after the request has been stored, so the count below is still
    // one.
    scenes.onLoad = [this] { presenter.reset(); };
    UiKitTest::Click(view->confirmButton.Get());
    clock.AdvanceFrames(4);
    EXPECT_EQ(scenes.loads.size(), 1u);
    EXPECT_TRUE(view->Closed());
    EXPECT_FALSE(AnyPictureInUse());
}

// A null texture is a normal result here: both pictures are requested, the placeholders stay
// active, and confirm works without them.
TEST_F(SecondTrialPresenterTest, PicturesThatDoNotComeLeaveThePlaceholdersAndTheBackKeyLeavesTheScreenOpen) {
    drawNothing = true;
    Prepare();
    SecondTrialView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(renders.size(), 2u);
    EXPECT_TRUE(view->previousPlaceholder->activeSelf());
    EXPECT_TRUE(view->nextPlaceholder->activeSelf());
    EXPECT_EQ(view->previousPostRawImage->texture(), nullptr);
    // The back key must not close this screen. Ten frames leave room for a closing to finish, so
    // an unchanged View means that none was started.
    layers->OnBack();
    clock.AdvanceFrames(10);
    EXPECT_EQ(presenter->View(), view);
    UiKitTest::Click(view->confirmButton.Get());
    EXPECT_EQ(scenes.loads.size(), 1u);
}

TEST_F(SecondTrialPresenterTest, DisposeClosesTheScreenAndEndsTheConfirmTap) {
    Prepare();
    SecondTrialView* view = Keep(Open());
    ASSERT_NE(view, nullptr);
    // Called twice on purpose: a second Dispose must change nothing.
    presenter->Dispose();
    presenter->Dispose();
    clock.AdvanceFrames(4);
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_TRUE(view->Closed());
    EXPECT_FALSE(AnyPictureInUse());
    // Opening after Dispose completes without a view. The render count stays at the two from the
    // first opening, so no picture was requested either.
    Await(presenter->OpenAsync({}));
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_EQ(renders.size(), 2u);
    EXPECT_TRUE(scenes.loads.empty());
}

// The start the home load runs, over a parked record and the item master.
class SecondTrialStartTest : public SecondTrialPresenterTest {
protected:
    // The master knows four ids, each of a different type. Ids the tests use beyond these, such as
    // made-up and nope, have no row, and that is how the filtering is checked.
    SecondTrialStartTest() {
        for (const auto& [id, type] : std::vector<std::pair<std::string, pb::ItemType>>{
                 {"hair-b", pb::AVATAR}, {"face-b", pb::FACE}, {"room-wall", pb::SCENE}, {"room-deco", pb::DECO}}) {
            pb::ItemMaster::Data row;
            row.set_item_id(id);
            row.set_type(type);
            items.Put(row);
        }
    }
    // Builds a host over the fixture's members, mostly by reference, and starts the flow as the
    // home load does. Objects the flow creates are handed to owned_, so they outlive the call and
    // can be disposed in the destructor.
    Engine::Task<bool> Start(SceneArgs args) {
        Tamsine::SecondTrial::SecondTrialHost host{
            [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
            account,
            profile,
            banned,
            items,
            temporary,
            scenes,
            *layers,
            *thumbs,
            [this](std::unique_ptr<Engine::IDisposable> owned) { owned_.push_back(std::move(owned)); },
            [] { return true; }};
        return Tamsine::SecondTrial::StartSecondTrialAsync(std::move(host), std::move(args), {});
    }
    // Runs before the base destructor, so what the start created ends while layers and factory
    // still exist. All objects are disposed first and then destroyed from the newest to the
    // oldest.
    ~SecondTrialStartTest() override {
        for (auto& owned : owned_) owned->Dispose();
        while (!owned_.empty()) owned_.pop_back();
        clock.AdvanceFrames(2);
    }

    TestSupport::RowItemMaster items;
    Tamsine::TemporaryData temporary;
    std::vector<std::unique_ptr<Engine::IDisposable>> owned_;
};

// The filter looks at the item's type as well as its presence. Of the avatar's items, made-up has
// no row and room-wall is a SCENE item, so hair-b and face-b remain. Of the room's, nope has no
// row and room-deco is DECO, so only room-wall remains.
TEST_F(SecondTrialStartTest, AParkedRecordOpensTheScreenWithOnlyTheItemsTheMasterKnows) {
    pb::AddAvatarInfo info = AddedAvatar(22, 3, {"hair-b", "face-b", "made-up", "room-wall"}, {"room-wall", "room-deco", "nope"});
    // The record is parked as serialized bytes in a string, the form the start reads back.
    temporary.Add(Tamsine::TemporaryKey::SecondTrialPostData, info.SerializeAsString());
    EXPECT_TRUE(Await(Start(SoloArgs())));
    // A successful start consumes the record, so the next home load doesn't open the introduction
    // again.
    EXPECT_FALSE(temporary.ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData));
    clock.AdvanceFrames(4);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[1].avatars, (std::vector<std::vector<std::string>>{{"hair-a"}, {"hair-b", "face-b"}}));
    EXPECT_EQ(renders[1].room, (std::vector<std::string>{"room-wall"}));
}

// Separates two reasons for not starting. With no record nothing is created. With a record but no
// previous post the start also returns false, yet leaves the record in place.
TEST_F(SecondTrialStartTest, WithoutAPreviousPostOrARecordNothingOpensAndARecordStaysParked) {
    // No record: nothing is built at all.
    EXPECT_FALSE(Await(Start(SoloArgs())));
    EXPECT_TRUE(owned_.empty());
    // No post to start from (no client either): the record waits for a later load.
    temporary.Add(Tamsine::TemporaryKey::SecondTrialPostData, AddedAvatar(22, 3, {"hair-b"}, {}).SerializeAsString());
    // Empty arguments carry no finished post and the null client can't fetch one.
    EXPECT_FALSE(Await(Start({})));
    EXPECT_TRUE(temporary.ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData));
    EXPECT_TRUE(renders.empty());
}

// Unlike a missing previous post, an unreadable record would fail on every later load too, so it
// is removed and a warning is logged.
TEST_F(SecondTrialStartTest, ARecordThatCannotBeReadIsDroppedWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(Tamsine::TemporaryData&)> park;
    };
    const std::vector<Case> cases = {
        {"bytes that do not parse", [](Tamsine::TemporaryData& t) { t.Add(Tamsine::TemporaryKey::SecondTrialPostData, std::string("\xff\xff\xff", 3)); }},
        {"more than 64 KiB",
         [](Tamsine::TemporaryData& t) {
             // One item id of 65,536 characters fills 64 KiB by itself, and the other fields take
             // the serialized record over it. The bytes still parse, so only the size can be the
             // reason for dropping them.
             pb::AddAvatarInfo big = AddedAvatar(22, 3, {std::string(64 * 1024, 'x')}, {});
             t.Add(Tamsine::TemporaryKey::SecondTrialPostData, big.SerializeAsString());
         }},
        {"a value of another type", [](Tamsine::TemporaryData& t) { t.Add(Tamsine::TemporaryKey::SecondTrialPostData, 7); }},
    };
    // The cases share one temporary store, so each must leave the key removed before the next one
    // parks its value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a warning from an earlier case can't satisfy a later
        // one.
        Engine::Testing::LogCapture log;
        c.park(temporary);
        EXPECT_FALSE(Await(Start(SoloArgs())));
        EXPECT_FALSE(temporary.ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData));
        bool warned = false;
        // Only part of the message is matched, so its wording may change around that phrase. Other
        // log entries are allowed.
        for (const auto& entry : log.Entries()) warned |= entry.message.find("second-avatar data") != std::string::npos;
        EXPECT_TRUE(warned);
        EXPECT_TRUE(renders.empty());
    }
}

}  // namespace
}  // namespace SecondTrialTesting
