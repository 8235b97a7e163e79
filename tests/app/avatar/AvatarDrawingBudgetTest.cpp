#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/AvatarShaders.h"
#include "engine/core/Rect.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogCapture.h"

namespace AvatarDrawingBudgetTesting {

using Engine::GameObject;
using Engine::SpriteRenderer;
using Tamsine::Avatar;
using Tamsine::AvatarItem;

// One world unit square, opaque.
std::shared_ptr<Engine::Sprite> UnitSprite() {
    static const auto texture = [] {
        auto made = Engine::Texture2D::Create(10, 10);
        for (auto& pixel : made->pixelBuffer()) pixel = Engine::Color32(200, 40, 40, 255);
        return made;
    }();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 10, 10), {0.5f, 0.5f}, 10);
}

// A body accessory of `count` unit sprites of that scale on "b_body", and `masks` masks.
struct Accessory {
    std::string id;
    std::unique_ptr<AvatarItem> item;
    std::vector<Engine::ObjectRef<SpriteRenderer>> sprites;
    std::vector<Engine::ObjectRef<Engine::SpriteMask>> masks;

    Accessory(std::string itemId, int count, float scale, int maskCount = 0) : id(std::move(itemId)) {
        GameObject* root = GameObject::Create(id);
        root->AddComponent<Tamsine::AvatarItemConfiguration>()->itemCategory = pb::BODY_ACC;
        GameObject* bone = GameObject::Create("b_body", root->transform());
        for (int i = 0; i < count; ++i) {
            GameObject* node = GameObject::Create("acc_body" + std::to_string(i + 1), bone->transform());
            node->transform()->SetLocalScale({scale, scale, 1});
            auto* renderer = node->AddComponent<SpriteRenderer>();
            renderer->SetSprite(UnitSprite());
            sprites.emplace_back(renderer);
        }
        for (int i = 0; i < maskCount; ++i) {
            auto* mask = GameObject::Create("mask" + std::to_string(i + 1), bone->transform())
                             ->AddComponent<Engine::SpriteMask>();
            mask->SetSprite(UnitSprite());
            masks.emplace_back(mask);
        }
        item = std::make_unique<AvatarItem>(root, id, pb::BODY_ACC);
    }
    template <class List>
    static int Drawn(const List& list) {
        int drawn = 0;
        for (const auto& renderer : list)
            if (renderer && !renderer->forceRenderingOff()) ++drawn;
        return drawn;
    }
    int DrawnSprites() const { return Drawn(sprites); }
    int DrawnMasks() const { return Drawn(masks); }
};

// A dressed body before a 100 x 100 camera of orthographic size 5 about the body's middle: 10
// pixels a unit, a picture of 10,000 pixels.
class AvatarDrawingBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tamsine::AvatarShaders::Register();
        Engine::CameraRenderer::Install(false);
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
        avatar->SetSafeActive(true);
        target = Engine::RenderTexture::Create(100, 100);
        GameObject* node = GameObject::Create("BudgetCamera");
        node->transform()->SetPosition({0, 4.5f, -10});
        camera = node->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(5);
        camera->SetEnabled(false);
        camera->SetTargetTexture(target);
    }

    Accessory& Wear(std::string id, int count, float scale, int masks = 0) {
        worn.push_back(std::make_unique<Accessory>(std::move(id), count, scale, masks));
        avatar->AttachItem(std::move(worn.back()->item));
        return *worn.back();
    }
    // The body's renderers this camera draws.
    int DrawnBodyRenderers() {
        int drawn = 0;
        for (auto* renderer : avatar->MeshRoot()->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
            if (renderer->isActiveAndEnabled() && renderer->sprite() && !renderer->forceRenderingOff()) ++drawn;
        return drawn;
    }

    Engine::TestClock clock;
    Avatar* avatar = nullptr;
    std::shared_ptr<Engine::RenderTexture> target;
    Engine::Camera* camera = nullptr;
    std::vector<std::unique_ptr<Accessory>> worn;
};

TEST_F(AvatarDrawingBudgetTest, AnEverydayOutfitIsDrawnWhole) {
    Engine::Testing::LogCapture log;
    Accessory& bag = Wear("C00001-A-001-bag01", 3, 1, 1);
    camera->Render();
    EXPECT_EQ(bag.DrawnSprites(), 3);
    EXPECT_EQ(bag.DrawnMasks(), 1);
    EXPECT_GT(DrawnBodyRenderers(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

// Sprites past the 256th are not drawn, the body's counting first; the item is warned of once, and
// what it leaves free after it goes, the next item takes.
TEST_F(AvatarDrawingBudgetTest, PastTheRendererCountTheRestIsNotDrawnAndTheItemIsWarnedOfOnce) {
    Engine::Testing::LogCapture log;
    Accessory& crowd = Wear("C00001-A-901-crowd\n[Error] forged", 300, 0.01f, 10);
    Accessory& after = Wear("C00001-A-001-bag01", 5, 0.01f);
    camera->Render();
    const int body = DrawnBodyRenderers();
    EXPECT_GT(body, 0);
    EXPECT_EQ(crowd.DrawnSprites(), static_cast<int>(Avatar::MaxDrawnRenderers) - body);
    for (int i = 0; i < crowd.DrawnSprites(); ++i)
        EXPECT_FALSE(crowd.sprites[i]->forceRenderingOff()) << "in hierarchy order: " << i;
    EXPECT_EQ(crowd.DrawnMasks(), 0) << "masks count as renderers";
    EXPECT_EQ(after.DrawnSprites(), 0) << "nothing left for a later item";
    camera->Render();
    ASSERT_EQ(log.Count(Engine::LogType::Warning), 2u) << "once per item cut, however often drawn";
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "C00001-A-901-crowd\\x0a[Error] forged"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;

    avatar->DetachItem(std::string_view(crowd.id));
    camera->Render();
    EXPECT_EQ(after.DrawnSprites(), 5);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
}

// Sprites over the whole picture: 16 pictures' worth are drawn, the rest not. The camera looks away
// from the body, so that only these cover it.
TEST_F(AvatarDrawingBudgetTest, PastSixteenPicturesOfCoveredPixelsTheRestIsNotDrawn) {
    Engine::Testing::LogCapture log;
    Accessory& sheets = Wear("C00001-A-001-sheet01", 40, 1000);
    camera->transform()->SetPosition({0, 200, -10});
    camera->Render();
    EXPECT_EQ(sheets.DrawnSprites(), static_cast<int>(Avatar::MaxCoveredPictures));
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(sheets.sprites[i]->forceRenderingOff()) << "the first ones: " << i;

    // The same sheets, small enough to cover a tenth of the picture each: all of them fit.
    for (const auto& sprite : sheets.sprites) sprite->transform()->SetLocalScale({1, 1, 1});
    camera->transform()->SetPosition({0, 4.5f, -10});
    camera->Render();
    EXPECT_EQ(sheets.DrawnSprites(), 40);
}

// Pixels are counted in the picture being drawn: a larger picture of the same view has room for
// the same number of sheets, and one that sees none of them takes nothing.
TEST_F(AvatarDrawingBudgetTest, TheBudgetFollowsEachCamerasPicture) {
    Engine::Testing::LogCapture log;
    Accessory& sheets = Wear("C00001-A-001-sheet01", 40, 1000);
    camera->transform()->SetPosition({0, 200, -10});
    target = Engine::RenderTexture::Create(400, 300);
    camera->SetTargetTexture(target);
    camera->Render();
    EXPECT_EQ(sheets.DrawnSprites(), 16);
    camera->SetCullingMask(0);
    camera->Render();
    EXPECT_EQ(sheets.DrawnSprites(), 40) << "a camera that draws none of them cuts none";
}

// Nested scales from content can overflow the float range: such a sprite is not drawn, and costs
// the others nothing.
TEST_F(AvatarDrawingBudgetTest, ASpriteBeyondTheFloatRangeIsNotDrawn) {
    Engine::Testing::LogCapture log;
    Accessory& odd = Wear("C00001-A-001-odd01", 3, 1);
    odd.sprites[0]->transform()->SetLocalScale({std::numeric_limits<float>::infinity(), 1, 1});
    odd.sprites[1]->transform()->SetLocalScale({std::nanf(""), 1, 1});
    camera->Render();
    EXPECT_TRUE(odd.sprites[0]->forceRenderingOff());
    EXPECT_TRUE(odd.sprites[1]->forceRenderingOff());
    EXPECT_FALSE(odd.sprites[2]->forceRenderingOff());
}

TEST_F(AvatarDrawingBudgetTest, AnAvatarGoneLeavesTheCamerasAlone) {
    Wear("C00001-A-001-bag01", 3, 1);
    Engine::Object::DestroyImmediate(avatar->RootObject());
    avatar = nullptr;
    camera->Render();
    SUCCEED() << "drawing after the avatar went touches nothing of it";
}

}  // namespace AvatarDrawingBudgetTesting
