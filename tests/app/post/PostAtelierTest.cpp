/*
 * Tests the off-screen rig that draws dressed avatars in a room into a texture, from its creation
 * through dressing, room building and decoration to disposal. PostAtelierCreator builds rigs and
 * gives each an index that decides its name and place; UpdateItemsAsync then switches the cameras
 * off, loads, and switches them on once the picture is complete. Many tests cancel, overlap or
 * dispose in the middle of that and check that no object or pooled texture stays behind. Tasks
 * move on only while the content site is run, which Until does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "tests/app/room/RoomContentSite.h"
#include "tests/support/LogCapture.h"

namespace PostAtelierTesting {

using Tamsine::Avatar;
using Tamsine::Post::PostAtelier;
using Tamsine::Post::PostAtelierCreator;
using AvatarParameter = PostAtelier::AvatarParameter;
using RoomParameter = PostAtelier::RoomParameter;

constexpr const char* Dress = "C00001-A-001-dress01";
constexpr const char* Hair = "C00001-A-001-hair01";
constexpr const char* Skin5 = "C00001-A-005-skinc";
constexpr const char* Space = "R00001-S-001-space01";
constexpr const char* Top = "R00001-S-001-top01";
constexpr const char* Music = "R00001-S-001-music01";

// The item list is always set here, even when empty. A parameter without a list, which hides its
// body, has to be written out by hand.
AvatarParameter Wearing(std::vector<std::string> ids, std::optional<Tamsine::Coord::ClientAvatarPosition> position = {}) {
    return {std::move(ids), {}, position};
}

RoomParameter RoomOf(std::vector<std::string> ids) {
    RoomParameter room;
    room.ItemIds = std::move(ids);
    return room;
}

// Runs a content site with a few item packages and points the static creators at it. The fixture
// owns the rigs made through Rig, so tests work with plain pointers.
class PostAtelierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Start({
            RoomContentTesting::AvatarItemPackage(Dress, 10, "b_body", "dressF1@color"),
            RoomContentTesting::AvatarItemPackage(Hair, 20, "b_hair", "hairF1"),
            RoomContentTesting::RoomPackage(Space, 1, {{"bg", 0}, {"bg2", 150}}),
            RoomContentTesting::RoomPackage(Top, 2, {{"BackTop", 5, "RoomBack"}, {"FrontTop", 10005}}),
            RoomContentTesting::RoomPackage(Music, 5, {}),
        }));
        site.master.Add(Dress, pb::DRESS);
        site.master.Add(Hair, pb::HAIR);
        // The skin has a master row but no package: it sets the body's colour and is not attached
        // as an item.
        site.master.Add(Skin5, pb::SKIN);
        site.master.Add(Space, pb::SPACE);
        site.master.Add(Top, pb::TOP);
        site.master.Add(Music, pb::MUSIC);
        Tamsine::AvatarCreator::SetManager(site.asset.get(), nullptr, &site.master);
        Tamsine::RoomCreator::SetManager(site.asset.get(), &site.master);
        PostAtelierCreator::SetManager(&site.master, &site.asset->PostFilter());
        // The next index is shared by the whole process. Without the reset, rig names and
        // positions would depend on the tests that ran before.
        PostAtelierCreator::ResetForTest();
        // The texture count is process-wide too, so tests compare with this starting value rather
        // than with zero.
        pooledBefore = Engine::RenderTexture::temporariesInUse();
    }
    // Rigs go first, while the managers are still set, and the clock step carries out destruction
    // put off to the next frame. The creators hold pointers into `site`, so they are cleared
    // before it stops.
    void TearDown() override {
        rigs.clear();
        site.clock.Advance();
        PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::SetManager(nullptr, nullptr);
        Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        site.Stop();
    }

    // Returns null when no rig was built. Otherwise the pointer stays valid until `rigs` is
    // cleared, even while more rigs are added.
    PostAtelier* Rig(bool self = false, Engine::CancellationToken token = {}) {
        auto create = PostAtelierCreator::CreateSetAsync(self, token);
        EXPECT_TRUE(site.Until([&] { return create.IsCompleted(); }));
        std::unique_ptr<PostAtelier> rig = std::move(create.Result());
        if (!rig) return nullptr;
        rigs.push_back(std::move(rig));
        return rigs.back().get();
    }
    // Runs an update to its end. ASSERT_TRUE leaves only this helper, so a calling test goes on
    // even when the update never completes.
    void Update(PostAtelier& rig, std::vector<AvatarParameter> avatars, RoomParameter room = {},
                Engine::CancellationToken token = {}) {
        auto update = rig.UpdateItemsAsync(std::move(avatars), std::move(room), token);
        ASSERT_TRUE(site.Until([&] { return update.IsCompleted(); }));
        update.Result();
    }
    // The ids come in the order of the attached items, so comparisons check the order as well.
    static std::vector<std::string> Worn(const Avatar* body) {
        std::vector<std::string> ids;
        for (const auto& item : body->AttachItemList()) ids.push_back(item->ItemId());
        return ids;
    }
    // True only if every camera is on. A false result therefore means that at least one is off,
    // not that all are.
    static bool CamerasOn(PostAtelier& rig) {
        for (Engine::Camera* camera : rig.CameraManager()->GetCameras())
            if (!camera->enabled()) return false;
        return true;
    }
    // Counts the requests for an avatar item. The folder is fixed, so this fits just ids that
    // begin with C00001.
    std::size_t Requests(const std::string& id) const {
        return site.Requests("avatar/items/c00001/" + RoomContentTesting::LowerOfRooms(id));
    }

    RoomContentTesting::RoomContentSite site;
    std::vector<std::unique_ptr<PostAtelier>> rigs;
    int pooledBefore = 0;
};

TEST_F(PostAtelierTest, ARigIsARootFarAwayWithFourHiddenBodiesCamerasAndACanvas) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Root(), nullptr);
    EXPECT_EQ(rig->Root()->name(), "AvatarRoot0");
    EXPECT_EQ(rig->RootPos(), Engine::Vector3(0, 3000, 0));
    for (Avatar* body : rig->AvatarBodies()) {
        ASSERT_NE(body, nullptr);
        // The bodies hang under the rig's root, so they move and are destroyed together with it.
        EXPECT_EQ(body->transform()->parent(), rig->Root()->transform());
        EXPECT_FALSE(body->SafeActiveSelf()) << "hidden until dressed";
    }
    for (Engine::Camera* camera : rig->CameraManager()->GetCameras())
        EXPECT_EQ(camera->transform()->localPosition(), Engine::Vector3(0, 5, 0));
    ASSERT_NE(rig->RenderTex(), nullptr);
    EXPECT_EQ(rig->RenderTex()->width(), 750);
    EXPECT_EQ(rig->RenderTex()->height(), 1084);

    auto* canvas = rig->Canvas();
    ASSERT_NE(canvas, nullptr);
    Engine::GameObject* camCanvas = canvas->transform()->parent()->gameObject();
    EXPECT_EQ(camCanvas->name(), "AvatarCamCanvas");
    EXPECT_EQ(Engine::LayerMask::LayerToName(camCanvas->layer()), "UI");
    auto* uiCanvas = camCanvas->GetComponent<Engine::Canvas>();
    ASSERT_NE(uiCanvas, nullptr);
    // The canvas is drawn by the rig's own canvas camera.
    EXPECT_EQ(uiCanvas->worldCamera(), rig->CameraManager()->CanvasCamera());
    auto* rect = static_cast<Engine::RectTransform*>(canvas->transform());
    // Anchors in opposite corners and no size of its own make the canvas fill its parent, whatever
    // size that has.
    EXPECT_EQ(rect->anchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(0, 0));
    EXPECT_EQ(PostAtelierCreator::NextIndex(), 1);
}

// A rig still alive keeps its index: rigs lie 1000 units apart so that cameras culling by layer
// never draw two rigs into one picture.
TEST_F(PostAtelierTest, ARigTakesTheNextIndexNoLivingRigHoldsAndNoneWhenAllAreHeld) {
    // All hundred builds are started before any is awaited. Each has to take its index when it is
    // called, or two of them could end up with the same one.
    std::vector<Engine::Task<std::unique_ptr<PostAtelier>>> creates;
    for (int i = 0; i < 100; ++i) creates.push_back(PostAtelierCreator::CreateSetAsync(false));
    ASSERT_TRUE(site.Until([&] {
        for (auto& create : creates)
            if (!create.IsCompleted()) return false;
        return true;
    }));
    for (auto& create : creates) rigs.push_back(std::move(create.Result()));
    ASSERT_NE(rigs[99], nullptr);
    EXPECT_EQ(rigs[99]->Root()->name(), "AvatarRoot99");
    // The index times 1000 gives x, so rig 99 lies at 99000.
    EXPECT_EQ(rigs[99]->RootPos(), Engine::Vector3(99000, 3000, 0));
    // After 99 the count starts again at 0, although rig 0 still holds that index.
    EXPECT_EQ(PostAtelierCreator::NextIndex(), 0);

    Engine::Testing::LogCapture logs;
    EXPECT_EQ(Rig(), nullptr) << "all hundred are held";
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);

    // Index 0 is held still; rig 5 is disposed and gives its index back.
    rigs[5]->Dispose();
    // The search starts at 0 and passes over the held indices to 5. The disposed rig is still in
    // `rigs`, so it is Dispose, not the destructor, that frees the index.
    PostAtelier* next = Rig();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Root()->name(), "AvatarRoot5");
    EXPECT_EQ(next->RootPos(), Engine::Vector3(5000, 3000, 0));
}

// A token that is already cancelled gives a null result rather than an exception, and whatever was
// begun is taken down again.
TEST_F(PostAtelierTest, ACancelledBuildLeavesNoRig) {
    Engine::CancellationTokenSource source;
    source.Cancel();
    auto create = PostAtelierCreator::CreateSetAsync(false, source.Token());
    ASSERT_TRUE(site.Until([&] { return create.IsCompleted(); }));
    EXPECT_EQ(create.Result(), nullptr);
    // Destroyed objects go at the next frame, so the clock has to move before looking for the
    // root.
    site.clock.Advance();
    EXPECT_EQ(Engine::GameObject::Find("AvatarRoot0"), nullptr);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore);
}

// Parameters and bodies are matched by position in the list. A body without a parameter, or with
// one that has no item list, is hidden, and parameters beyond the last body are ignored.
TEST_F(PostAtelierTest, EachParameterDressesItsBodyAndTheOthersHide) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Tamsine::Coord::ClientAvatarPosition placed;
    placed.X = 2;
    placed.Y = -1;
    placed.Scale = 0.5f;
    placed.RotateY = 180;
    placed.Offset = 3;
    // The second has no item list, the fifth is past the bodies.
    Update(*rig, {Wearing({Skin5, Dress, Hair}), {std::nullopt, {}, {}}, Wearing({Hair}, placed), Wearing({Dress}),
                  Wearing({Hair})});
    const auto bodies = rig->AvatarBodies();
    EXPECT_TRUE(bodies[0]->SafeActiveSelf());
    EXPECT_FALSE(bodies[1]->SafeActiveSelf());
    EXPECT_TRUE(bodies[2]->SafeActiveSelf());
    EXPECT_TRUE(bodies[3]->SafeActiveSelf());
    // The skin id came first in the list but is not among the attached items; it shows up as
    // SkinNo 5 instead.
    EXPECT_EQ(Worn(bodies[0]), (std::vector<std::string>{Dress, Hair}));
    EXPECT_EQ(Worn(bodies[3]), (std::vector<std::string>{Dress}));
    EXPECT_EQ(bodies[0]->SkinNo(), 5);
    EXPECT_EQ(bodies[2]->SkinNo(), 1) << "no skin id: colour 1";
    EXPECT_EQ(bodies[0]->GetLocalPosition(), Engine::Vector3(0, 0, 0)) << "no position: the origin";
    EXPECT_FLOAT_EQ(bodies[0]->GetScale(), 1);
    // Only X and Y go into the position. The Offset of 3 does not appear in z.
    EXPECT_EQ(bodies[2]->GetLocalPosition(), Engine::Vector3(2, -1, 0));
    EXPECT_FLOAT_EQ(bodies[2]->GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(bodies[2]->GetRotateY(), 180);
    EXPECT_TRUE(CamerasOn(*rig));

    // Two parameters now, so the bodies at index 2 and 3 are hidden again although they were
    // dressed before.
    Update(*rig, {Wearing({Dress}), Wearing({Hair})});
    EXPECT_TRUE(bodies[0]->SafeActiveSelf());
    EXPECT_TRUE(bodies[1]->SafeActiveSelf());
    EXPECT_FALSE(bodies[2]->SafeActiveSelf());
    EXPECT_FALSE(bodies[3]->SafeActiveSelf());
    EXPECT_EQ(Worn(bodies[0]), (std::vector<std::string>{Dress})) << "the hair no longer worn is taken off";
}

// Compares item addresses to show that the items are kept and not replaced by equal ones. The
// order does follow the new list: Dress, Hair becomes Hair, Dress.
TEST_F(PostAtelierTest, TheSameIdsAttachNothingAgainButPlacementIsAppliedAgain) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Update(*rig, {Wearing({Dress, Hair})});
    Avatar* body = rig->AvatarBodies()[0];
    std::vector<const Tamsine::AvatarItem*> before;
    for (const auto& item : body->AttachItemList()) before.push_back(item.get());
    // Taken after the first update, so that any further download of the dress would show.
    const std::size_t dressLoads = Requests(Dress);

    Tamsine::Coord::ClientAvatarPosition moved;
    moved.X = 3;
    Update(*rig, {Wearing({Hair, Dress}, moved)});
    std::vector<const Tamsine::AvatarItem*> after;
    for (const auto& item : body->AttachItemList()) after.push_back(item.get());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[1]) << "the same items, reordered to the new list";
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(Requests(Dress), dressLoads);
    EXPECT_EQ(body->GetLocalPosition(), Engine::Vector3(3, 0, 0));
}

// The second call cancels the first while both are still loading. The first then ends without an
// exception and must leave the cameras alone, since the second has not finished its picture.
TEST_F(PostAtelierTest, ASecondUpdateCancelsTheFirstAndOnlyTheSecondPictureShows) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    auto first = rig->UpdateItemsAsync({Wearing({Hair})}, RoomOf({Top}));
    auto second = rig->UpdateItemsAsync({Wearing({Dress})}, RoomOf({Space}));
    ASSERT_TRUE(site.Until([&] { return first.IsCompleted(); }));
    EXPECT_FALSE(CamerasOn(*rig)) << "the first ends without switching the cameras on";
    ASSERT_TRUE(site.Until([&] { return second.IsCompleted(); }));
    first.Result();
    second.Result();
    EXPECT_TRUE(CamerasOn(*rig));
    EXPECT_EQ(Worn(rig->AvatarBodies()[0]), (std::vector<std::string>{Dress}));
    ASSERT_NE(rig->room(), nullptr);
    ASSERT_EQ(rig->room()->RoomItems().size(), 1u);
    EXPECT_EQ(rig->room()->RoomItems()[0].ItemId(), Space);
    // One frame lets the put-off destruction happen; counting earlier could still find the root of
    // the dropped room.
    site.clock.Advance();
    int roomRoots = 0;
    for (std::size_t i = 0; i < rig->Root()->transform()->childCount(); ++i)
        if (rig->Root()->transform()->GetChild(i)->gameObject()->name() == "RoomRoot") ++roomRoots;
    EXPECT_EQ(roomRoots, 1) << "the room built for nothing is gone with its root";
}

TEST_F(PostAtelierTest, TheRoomIsRebuiltUnderANewRootAndHiddenLayersHideWholeItemsButSpaces) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Update(*rig, {}, RoomOf({Space, Top, Music}));
    ASSERT_NE(rig->room(), nullptr);
    // An ObjectRef tests false once its object is destroyed, which makes it fit to watch the old
    // root through the rebuild.
    Engine::ObjectRef<Engine::Transform> firstRoot(rig->room()->Root());
    EXPECT_EQ(firstRoot->gameObject()->name(), "RoomRoot");
    EXPECT_EQ(firstRoot->parent(), rig->Root()->transform());
    EXPECT_EQ(rig->GetAudioItem(), nullptr) << "the music item has no sound";

    RoomParameter hidden = RoomOf({Space, Top});
    // Only the front layer is hidden, yet BackTop, which was set up on RoomBack, goes off as well:
    // one matching layer hides the whole item. A space is exempt from this.
    hidden.HideRoomLayerTypes = {Tamsine::LayerDefine::LayerType::RoomFront};
    Update(*rig, {}, hidden);
    EXPECT_FALSE(firstRoot) << "the old room is destroyed";
    const auto& items = rig->room()->RoomItems();
    ASSERT_EQ(items.size(), 2u);
    for (const auto& renderer : items[0].RoomItemObject()->SpriteRenderers())
        EXPECT_TRUE(renderer->gameObject()->activeSelf()) << "a space is never hidden";
    for (const auto& renderer : items[1].RoomItemObject()->SpriteRenderers())
        EXPECT_FALSE(renderer->gameObject()->activeSelf()) << renderer->gameObject()->name();
}

// Cameras go off as soon as the update is called, before anything has loaded, and a cancelled
// update does not switch them on again. The body keeps the dress from before, and neither the hair
// nor the room is taken over.
TEST_F(PostAtelierTest, ACancelledUpdateLeavesTheCamerasOffAndDestroysWhatItLoaded) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Update(*rig, {Wearing({Dress})});
    EXPECT_TRUE(CamerasOn(*rig));
    Engine::CancellationTokenSource source;
    auto update = rig->UpdateItemsAsync({Wearing({Dress, Hair})}, RoomOf({Space}), source.Token());
    EXPECT_FALSE(CamerasOn(*rig)) << "off from the start of an update";
    source.Cancel();
    ASSERT_TRUE(site.Until([&] { return update.IsCompleted(); }));
    update.Result();
    EXPECT_FALSE(CamerasOn(*rig));
    EXPECT_EQ(Worn(rig->AvatarBodies()[0]), (std::vector<std::string>{Dress}));
    EXPECT_EQ(rig->room(), nullptr);
}

TEST_F(PostAtelierTest, DisposingMidUpdateEndsItQuietlyAndGivesEverythingBack) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Engine::ObjectRef<Engine::GameObject> root(rig->Root());
    auto update = rig->UpdateItemsAsync({Wearing({Dress, Hair})}, RoomOf({Space, Top}));
    // Destroys the rig while its update is still running, so `rig` must not be used after this.
    // The task has to end by itself without reaching into the rig.
    rigs.clear();
    ASSERT_TRUE(site.Until([&] { return update.IsCompleted(); }));
    update.Result();
    site.clock.Advance();
    EXPECT_FALSE(root);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore);
}

TEST_F(PostAtelierTest, DecorationsSizeShaderBackgroundAndTheShot) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Tamsine::Coord::ClientEquippedItem balloon;
    balloon.Category = pb::BALLOON;
    balloon.Id = "b1";
    auto deco = rig->UpdateDecoItemsAsync({balloon});
    ASSERT_TRUE(site.Until([&] { return deco.IsCompleted(); }));
    ASSERT_EQ(rig->Canvas()->DecoItems().size(), 1u);
    rig->ClearCanvas();
    EXPECT_TRUE(rig->Canvas()->DecoItems().empty());

    rig->ChangeRenderTextureSize({256, 256});
    EXPECT_EQ(rig->RenderTex()->width(), 256);
    EXPECT_EQ(rig->RenderTex()->depth(), 32);
    // The rig holds two pooled textures. After the change the count is still two above the start,
    // so the old pair was given back.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2);
    rig->SetCameraBgColor({1, 1, 1, 0});
    EXPECT_EQ(rig->CameraManager()->MainCamera()->backgroundColor(), Engine::Color(1, 1, 1, 0));
    rig->SetCameraPosition({0, 7, 0});
    EXPECT_EQ(rig->CameraManager()->FrontCamera()->transform()->localPosition(), Engine::Vector3(0, 7, 0));
    // Taking the picture leaves the cameras off.
    rig->Shoot();
    EXPECT_FALSE(CamerasOn(*rig));

    // A size the pool refuses leaves the current textures in place.
    const auto current = rig->RenderTex();
    // The refused size throws before the rig lets go of its textures: the same texture is still
    // there and the count is unchanged.
    EXPECT_THROW(rig->ChangeRenderTextureSize({1 << 20, 1 << 20}), Engine::ArgumentException);
    EXPECT_EQ(rig->RenderTex(), current);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2);

    rig->Dispose();
    // A second Dispose must do nothing. Giving the textures back twice would bring the count below
    // where it started.
    rig->Dispose();
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore);
}

}  // namespace PostAtelierTesting
