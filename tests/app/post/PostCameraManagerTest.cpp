/*
 * Checks how PostCameraManager sets up its four cameras, which layers and textures they get for
 * each blur type, and when its two pooled textures are taken and returned. The fixture builds a
 * rig for each camera test, and the blur settings run as a parameterised test whose table holds
 * the expected state. The remaining tests need no rig: they cover the pooled post texture, the
 * decoration canvas with its limit and cancellation, and the parameters that PostThumbInfo derives
 * from its lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerDefine.h"
#include "app/post/Define.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/post/PostThumbInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "tests/engine/render/DrawTestSupport.h"
#include "tests/support/LogCapture.h"

namespace PostCameraManagerTesting {

using Engine::Camera;
using Engine::CameraClearFlags;
using Engine::Color32;
using Engine::LayerMask;
using Tamsine::Post::PostCameraManager;

// A small pooled target, so that pixel probes stay cheap.
std::shared_ptr<Engine::RenderTexture> SmallTexture() { return Engine::RenderTexture::GetTemporary(20, 20, 32); }

class PostCameraManagerTest : public ::testing::Test {
protected:
    // The pool count is noted before Init takes its two textures, and the layers are registered
    // first because masks and sprites look them up by name.
    void SetUp() override {
        Tamsine::LayerDefine::RegisterLayers();
        Engine::CameraRenderer::Install(false);
        pooledBefore = Engine::RenderTexture::temporariesInUse();
        root = Engine::GameObject::Create("Rig");
        manager = root->AddComponent<PostCameraManager>();
        manager->Init(root->transform(), &SmallTexture);
    }
    void TearDown() override {
        // Skipped when the test has already destroyed the rig and set root to null.
        if (root) Engine::Object::DestroyImmediate(root);
    }
    // Sets one bit per layer, at the layer's index: layers 0 and 3 would give 1 + 8 = 9. This is
    // the form cullingMask() is compared in.
    static int Mask(std::initializer_list<const char*> names) {
        int mask = 0;
        for (const char* name : names) mask |= 1 << LayerMask::NameToLayer(name);
        return mask;
    }
    Engine::SpriteRenderer* AddSprite(const char* name, Color32 color, Engine::Vector3 position, const char* layer,
                                      int order) {
        auto* go = Engine::GameObject::Create(name, root->transform());
        go->transform()->SetPosition(position);
        go->SetLayer(LayerMask::NameToLayer(layer));
        auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
        // One texture pixel per world unit makes the sprite 4 units wide, which is 5 pixels in the
        // 20 pixel picture.
        renderer->SetSprite(DrawTest::SpriteOf(DrawTest::Solid(4, 4, color), 1));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    Engine::TestClock clock;
    int pooledBefore = 0;
    Engine::GameObject* root = nullptr;
    PostCameraManager* manager = nullptr;
};

TEST_F(PostCameraManagerTest, FourOrthographicCamerasInDrawingOrderWithTheirFixedSettings) {
    // The order in this list is the drawing order, and the checks below rely on the index.
    const auto cameras = manager->GetCameras();
    const char* names[] = {"BackRoomCam", "MainCam", "FrontRoomCam", "CanvasCam"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(cameras[i], nullptr);
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(cameras[i]->gameObject()->name(), names[i]);
        EXPECT_EQ(cameras[i]->transform()->parent(), root->transform());
        // Depths run from -6 to -3. A camera with a lower depth draws earlier, so the back room
        // comes first and the canvas last.
        EXPECT_FLOAT_EQ(cameras[i]->depth(), -6.0f + i);
        EXPECT_TRUE(cameras[i]->orthographic());
        EXPECT_FLOAT_EQ(cameras[i]->orthographicSize(), 8);
        EXPECT_FLOAT_EQ(cameras[i]->nearClipPlane(), -1);
        EXPECT_FLOAT_EQ(cameras[i]->farClipPlane(), 6);
    }
    EXPECT_EQ(cameras[0], manager->BackgroundCamera());
    EXPECT_EQ(cameras[3], manager->CanvasCamera());
    // The canvas camera draws over a finished picture; clearing would wipe out what the others
    // drew.
    EXPECT_EQ(manager->CanvasCamera()->clearFlags(), CameraClearFlags::Nothing);
    EXPECT_EQ(manager->CanvasCamera()->cullingMask(), Mask({"UI"}));
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2) << "main and back textures";

    // A second Init makes nothing more.
    manager->Init(root->transform(), &SmallTexture);
    // Still just the four cameras; Init has to notice that it has already run.
    EXPECT_EQ(root->transform()->childCount(), 4);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2);
}

// The expected state for one blur type. A camera that is not active is also expected to have no
// target texture.
struct BlurCase {
    const char* name;
    pb::BlurOption_BlurTypeEnum type;
    bool backActive, frontActive;
    CameraClearFlags mainClears;
    // Layers that the main camera draws; a room layer missing here is drawn by the back or front
    // camera instead.
    std::vector<const char*> mainSees;
    // True when the main camera fills the back texture, which the front camera's blend then
    // combines with the blurred front into the main one.
    bool mainDrawsIntoBack;
};

// Joins the rig fixture with the parameter, so every row of the table starts from a fresh rig.
class PostCameraBlurTest : public PostCameraManagerTest, public ::testing::WithParamInterface<BlurCase> {};

TEST_P(PostCameraBlurTest, SettingsFollowTheBlurTypeAndSurviveATextureChange) {
    const BlurCase& c = GetParam();
    manager->SetPostBlurType(c.type, true);
    // The same checks run twice: once on the settings just applied, and once after the texture
    // change at the end of the first round has applied them again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the blur type" : "after a texture change");
        // Fetched anew in each round, because the textures of the round before have been replaced.
        const auto main = manager->MainRenderTexture();
        const auto back = manager->BackRenderTexture();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(manager->BackgroundCamera()->gameObject()->activeSelf(), c.backActive);
        EXPECT_EQ(manager->FrontCamera()->gameObject()->activeSelf(), c.frontActive);
        EXPECT_EQ(manager->BackgroundCamera()->targetTexture(), c.backActive ? main : nullptr);
        EXPECT_EQ(manager->FrontCamera()->targetTexture(), c.frontActive ? main : nullptr);
        // The mask matters only while the camera is active, so an inactive one is not checked.
        if (c.backActive) {
            EXPECT_EQ(manager->BackgroundCamera()->cullingMask(), Mask({"RoomBack"}));
        }
        if (c.frontActive) {
            EXPECT_EQ(manager->FrontCamera()->cullingMask(), Mask({"RoomFront"}));
        }
        int mainMask = 0;
        for (const char* name : c.mainSees) mainMask |= Mask({name});
        EXPECT_EQ(manager->MainCamera()->cullingMask(), mainMask);
        EXPECT_EQ(manager->MainCamera()->clearFlags(), c.mainClears);
        EXPECT_EQ(manager->MainCamera()->targetTexture(), c.mainDrawsIntoBack ? back : main);
        // The decorations go straight into the main texture for every blur type, even when the
        // main camera draws elsewhere.
        EXPECT_EQ(manager->CanvasCamera()->targetTexture(), main);
        EXPECT_EQ(manager->CurrentBlurType(), c.type);
        manager->ChangeRenderTexture(&SmallTexture);
        // main still points to the texture held before the change, so equality would mean that
        // nothing was replaced.
        EXPECT_NE(manager->MainRenderTexture(), main);
    }
    // Two rounds have replaced the pair twice; a missed return would leave more than two in use.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2) << "replaced textures go back";
}

// With None the main camera draws all three layers itself. With BackBlur the back camera fills the
// main texture first, so the main camera must not clear it. With FrontBlur the main camera draws
// into the back texture and leaves RoomFront to the front camera. The name field becomes the
// test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, PostCameraBlurTest,
    ::testing::Values(BlurCase{"None", pb::BlurOption_BlurTypeEnum_NONE, false, false, CameraClearFlags::SolidColor,
                               {"Default", "RoomBack", "RoomFront"}, false},
                      BlurCase{"BackBlur", pb::BlurOption_BlurTypeEnum_BACK_BLUR, true, false, CameraClearFlags::Nothing,
                               {"Default", "RoomFront"}, false},
                      BlurCase{"FrontBlur", pb::BlurOption_BlurTypeEnum_FRONT_BLUR, false, true,
                               CameraClearFlags::SolidColor, {"Default", "RoomBack"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostCameraManagerTest, OnePassDrawsAvatarsAndBothRoomLayersBySortingOrderOnTransparentBlack) {
    const Color32 back(0, 0, 255, 255), avatar(255, 0, 0, 255), front(0, 255, 0, 255), deco(255, 255, 0, 255);
    // Stacked at the picture's centre: the room's back, an avatar over it, the room's front over
    // that; the sorting orders, not the layers, decide.
    AddSprite("Back", back, {0, 0, 0}, "RoomBack", 5);
    // Spans x 0 to 4, so it overlaps the back on 0 to 2 and the front on 2 to 4.
    AddSprite("Avatar", avatar, {2, 0, 0}, "Default", 50);
    AddSprite("Front", front, {4, 0, 0}, "RoomFront", 10005);
    // Spans x -6 to -2, clear of the probed columns, so it cannot disturb the comparison of the
    // other three.
    AddSprite("UiOnly", deco, {-4, 0, 0}, "UI", 0);
    // White is set before the blur type on purpose: applying None must replace it, or the empty
    // probe at the end would be white.
    manager->MainCamera()->SetBackgroundColor({1, 1, 1, 1});
    manager->SetPostBlurType(pb::BlurOption_BlurTypeEnum_NONE, true);
    manager->SetCameraPosition({0, 0, 0});
    manager->Shoot();

    const auto& picture = *manager->MainRenderTexture();
    // One world unit is 20 / 16 pixels; x = 0 is column 10. Back spans x -2..2, the avatar 0..4,
    // the front 2..6.
    EXPECT_PIXEL(picture, 8, 10, back, 0);
    // The centre of column 11 is at x = (11.5 - 10) / 1.25 = 1.2, where back and avatar overlap;
    // order 50 beats 5.
    EXPECT_PIXEL(picture, 11, 10, avatar, 0);
    // The centre of column 14 is at x = 3.6, under both avatar and front; order 10005 beats 50.
    EXPECT_PIXEL(picture, 14, 10, front, 0);
    EXPECT_PIXEL(picture, 10, 18, Color32(0, 0, 0, 0), 0) << "cleared to transparent black again";
    for (Camera* camera : manager->GetCameras()) EXPECT_FALSE(camera->enabled()) << "left off after the shot";
}

TEST_F(PostCameraManagerTest, DisablingClearsThePictureAndDisposingGivesTheTexturesBackOnce) {
    manager->SetRenderEnable();
    for (Camera* camera : manager->GetCameras()) EXPECT_TRUE(camera->enabled());
    AddSprite("Avatar", Color32(255, 0, 0, 255), {0, 0, 0}, "Default", 0);
    manager->SetCameraPosition({0, 0, 0});
    manager->Shoot();
    EXPECT_PIXEL(*manager->MainRenderTexture(), 10, 10, Color32(255, 0, 0, 255), 0);
    manager->SetRenderDisable();
    for (Camera* camera : manager->GetCameras()) EXPECT_FALSE(camera->enabled());
    // Disabling does more than switch the cameras off: the red pixel of the last shot has to be
    // gone from the texture as well.
    EXPECT_PIXEL(*manager->MainRenderTexture(), 10, 10, Color32(0, 0, 0, 0), 0);

    // Returns both textures to the pool and detaches the cameras, which themselves live on until
    // the rig is destroyed.
    manager->Dispose();
    EXPECT_EQ(manager->MainRenderTexture(), nullptr);
    for (Camera* camera : manager->GetCameras()) EXPECT_EQ(camera->targetTexture(), nullptr);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore);
    // Starts capturing just before the destruction, so only errors logged from here on are
    // counted.
    Engine::Testing::LogCapture logs;
    Engine::Object::DestroyImmediate(root);
    root = nullptr;
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u) << "destruction gives back nothing twice";
}

TEST_F(PostCameraManagerTest, PositionsOrthographicSizeAndTheFilterApplyToTheWholeSet) {
    manager->SetCameraPosition({1, 5, 0});
    manager->SetOrthographicSize(4);
    for (Camera* camera : manager->GetCameras()) {
        EXPECT_EQ(camera->transform()->localPosition(), Engine::Vector3(1, 5, 0));
        EXPECT_FLOAT_EQ(camera->orthographicSize(), 4);
    }
    // A material without a shader will do, since the test compares pointers and never takes a
    // shot.
    auto filter = std::make_shared<Engine::Material>(nullptr);
    manager->SetPostEffectMaterial(filter);
    // Under FrontBlur the filter moves to another camera, but the manager must still report the
    // same one.
    manager->SetPostBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR, false);
    EXPECT_EQ(manager->CurrentPostEffectMaterial(), filter) << "kept across a blur change";
    manager->SetPostEffectMaterial(nullptr);
    EXPECT_EQ(manager->CurrentPostEffectMaterial(), nullptr);
}

TEST(PostDefineTest, ThePictureTextureIsPooledAtThePostSizeWithADepthBuffer) {
    Engine::TestClock clock;
    // Other users of the pool may hold textures, so the test compares with this count and not with
    // zero.
    const int before = Engine::RenderTexture::temporariesInUse();
    auto texture = Tamsine::Post::Define::CreatePostRenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 750);
    EXPECT_EQ(texture->height(), 1084);
    EXPECT_EQ(texture->depth(), 32);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before + 1);
    // Whoever calls CreatePostRenderTexture has to return the texture; here that is the test.
    Engine::RenderTexture::ReleaseTemporary(texture);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
}

// All items share one category, so the id alone tells them apart in the checks.
Tamsine::Coord::ClientEquippedItem Deco(const std::string& id) {
    Tamsine::Coord::ClientEquippedItem item;
    item.Category = pb::BALLOON;
    item.Id = id;
    return item;
}

TEST(PostDecoCanvasTest, KeepsTheDecorationsInOrderUpToItsLimitAndClears) {
    Engine::TestClock clock;
    auto* go = Engine::GameObject::CreateUI("PostDecoCanvas");
    auto* canvas = go->AddComponent<Tamsine::UI::PostDecoCanvas>();
    auto setup = canvas->SetupAsync({Deco("a"), Deco("b"), Deco("c")});
    // The setup finishes within the call, so the result can be read without moving the clock.
    ASSERT_TRUE(setup.IsCompleted());
    ASSERT_EQ(canvas->DecoItems().size(), 3u);
    EXPECT_EQ(canvas->DecoItems()[0].Id, "a");
    EXPECT_EQ(canvas->DecoItems()[2].Id, "c");

    std::vector<Tamsine::Coord::ClientEquippedItem> many;
    // Ids run from d0 to d69, six more than the 64 that fit.
    for (int i = 0; i < 70; ++i) many.push_back(Deco("d" + std::to_string(i)));
    Engine::Testing::LogCapture logs;
    auto big = canvas->SetupAsync(many);
    ASSERT_TRUE(big.IsCompleted());
    ASSERT_EQ(canvas->DecoItems().size(), Tamsine::UI::PostDecoCanvas::MaxDecoItems);
    // Index 63 is the last to fit, so the surplus is cut from the end. It also shows that the
    // three earlier items were replaced: had they stayed, the list would end at d60.
    EXPECT_EQ(canvas->DecoItems().back().Id, "d63");
    // One warning for the whole surplus, not one for each of the six dropped items.
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);

    Engine::CancellationTokenSource cancelled;
    // Cancelled before the call, so the setup sees it from the start. The task still completes,
    // and the list it leaves is empty, not the previous 64.
    cancelled.Cancel();
    auto none = canvas->SetupAsync({Deco("x")}, cancelled.Token());
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_TRUE(canvas->DecoItems().empty()) << "the old decorations are cleared, the new ones never come";
    // A cancelled setup does not block the next one; it also gives ClearItems something to remove.
    auto again = canvas->SetupAsync({Deco("y")});
    ASSERT_TRUE(again.IsCompleted());
    canvas->ClearItems();
    EXPECT_TRUE(canvas->DecoItems().empty());
    // There is no fixture here, so the test destroys its own object.
    Engine::Object::DestroyImmediate(go);
}

TEST(PostThumbInfoTest, AvatarsOfThePostComeBeforeThoseOfItsOriginAndTheRoomHidesNoLayer) {
    const auto item = [](const char* id) {
        Tamsine::Coord::ClientEquippedItem equipped;
        equipped.Id = id;
        return equipped;
    };
    Tamsine::Post::PostThumbInfo info;
    // Each avatar gets a single item, whose id is then enough to recognise it in the result.
    info.postThumbAvatarInfos.emplace_back(std::vector{item("own1")}, Tamsine::Coord::ClientAvatarPosition(), 1, "a");
    info.postThumbAvatarInfos.emplace_back(std::vector{item("own2")}, Tamsine::Coord::ClientAvatarPosition(), 2, "b");
    info.originPostThumbAvatarInfos.emplace_back(std::vector{item("origin")}, Tamsine::Coord::ClientAvatarPosition(), 3,
                                                 "c");
    info.roomItems = {item("space"), item("top")};
    info.blurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    info.filterOptionData = Tamsine::Coord::PostFilterOptionData(std::string("sepia"));
    // The two lists are joined into one, the post's own avatars first and in their own order:
    // own1, own2, origin.
    const auto params = info.GetAvatarParams();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0]->fashionItems.front().Id, "own1");
    EXPECT_EQ(params[1]->fashionItems.front().Id, "own2");
    EXPECT_EQ(params[2]->fashionItems.front().Id, "origin");
    const auto room = info.GetRoomParam();
    // Only the ids of the room items are passed on, in the order of roomItems.
    EXPECT_EQ(room.ItemIds, (std::vector<std::string>{"space", "top"}));
    EXPECT_EQ(room.PostBlurOptionData.BlurType(), pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    EXPECT_EQ(room.PostFilterOptionData.FilterId(), "sepia");
    // The layer list stays empty even though a blur type is set.
    EXPECT_TRUE(room.HideRoomLayerTypes.empty());
}

}  // namespace PostCameraManagerTesting
