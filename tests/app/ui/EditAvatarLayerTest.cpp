/*
 * Drives the avatar editing layer through its own widgets and checks the colour and item controls,
 * the images of the room and the life of the render texture it shares with the camera. Open asks
 * the layer manager for the layer and steps the test clock before a test touches it. The tests on
 * the render texture read the number of temporary textures in use first and compare with that
 * number later, so a texture that is kept too long or given back twice shows up as a difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/develop/EditAvatarLayer.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/app/ui/UiKitFixture.h"

namespace EditAvatarLayerTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::EditAvatarLayer;

class EditAvatarLayerTest : public UiKitTest::UiKitFixture {
protected:
    EditAvatarLayerTest() {
        EditAvatarLayer::RegisterTemplate();
        camera = Engine::GameObject::Create("AvatarCamera")->AddComponent<Engine::Camera>();
    }
    EditAvatarLayer* Open() {
        auto* layer = Keep(Await(layers->AddAsync<EditAvatarLayer>(LayerType::Front, SubLayerType::EditAvatar)));
        // Whatever the opening does on the clock within 0.2 s is over before the test gets the
        // layer.
        clock.AdvanceSeconds(0.2);
        return layer;
    }
    // Clears the lock that all ExButtons share before clicking. Without this, a second press at
    // the same clock time would be dropped, and the colour test presses three buttons without
    // moving the clock.
    void Press(Tamsine::UI::ExButton* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    static std::shared_ptr<Engine::Sprite> SpriteOfTest() {
        return Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(EditAvatarLayerTest, TheColourButtonsAndTheAngleLabel) {
    EditAvatarLayer* layer = Open();
    struct Case {
        Tamsine::UI::ExButton* button;
        Engine::Color color;
    };
    for (const auto& c : {Case{layer->grayBtn.Get(), {206.0f / 255, 206.0f / 255, 206.0f / 255, 1}},
                          Case{layer->blackBtn.Get(), {0, 0, 0, 1}}, Case{layer->whiteBtn.Get(), {1, 1, 1, 1}}}) {
        Press(c.button);
        EXPECT_EQ(layer->background->color(), c.color);
    }
    std::vector<float> angles;
    auto subscription = layer->HeadRotateObservable().Subscribe([&](float value) { angles.push_back(value); });
    layer->headRotateSlider->SetValue(12);
    EXPECT_EQ(layer->headRotateLabel->text(), "12°");
    layer->headRotateSlider->SetValue(-7);
    EXPECT_EQ(layer->headRotateLabel->text(), "-7°");
    // The stream carries the bare slider values, while the label adds the degree sign. Subscribing
    // sends no starting value: the list begins with 12.
    EXPECT_EQ(angles, (std::vector<float>{12, -7}));
}

TEST_F(EditAvatarLayerTest, SetupGivesTheCameraOneTargetOfTheImagesSize) {
    EditAvatarLayer* layer = Open();
    std::vector<std::string> items;
    auto subscription = layer->ItemObservable().Subscribe([&](const std::string& id) { items.push_back(id); });
    layer->itemId->SetText("C00001-A-001-dress01");
    // Before Setup a press on the set button sends no item. The press after Setup sends exactly
    // one, so the early press is not kept and delivered later.
    Press(layer->itemSetBtn.Get());
    EXPECT_TRUE(items.empty());

    const int inUse = Engine::RenderTexture::temporariesInUse();
    // Hides the background first, so that finding it active and white further down proves that
    // Setup cleared the room.
    layer->SetBackground(nullptr);
    layer->Setup(camera);
    const auto target = layer->RenderTexture();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width(), 600);
    EXPECT_EQ(target->height(), 800);
    EXPECT_EQ(target->depth(), EditAvatarLayer::RenderDepthBits);
    EXPECT_EQ(camera->targetTexture(), target);
    EXPECT_EQ(layer->rawAvatarRender->texture(), target.get());
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse + 1);
    // Set up again: still one target.
    layer->Setup(camera);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse + 1);
    // The room is cleared.
    EXPECT_TRUE(layer->background->gameObject()->activeSelf());
    EXPECT_EQ(layer->background->color(), EditAvatarLayer::WhiteBackground);
    EXPECT_FALSE(layer->topFront->gameObject()->activeSelf());

    Press(layer->itemSetBtn.Get());
    EXPECT_EQ(items, std::vector<std::string>{"C00001-A-001-dress01"});

    layer->ReleaseRenderTexture();
    EXPECT_FALSE(layer->RenderTexture());
    EXPECT_FALSE(camera->targetTexture());
    EXPECT_EQ(layer->rawAvatarRender->texture(), nullptr);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
    // A second release must do nothing. If it gave the texture back again, the count would fall to
    // one below the starting number.
    layer->ReleaseRenderTexture();
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
}

TEST_F(EditAvatarLayerTest, ImagesShowExactlyWhenTheyHaveASprite) {
    EditAvatarLayer* layer = Open();
    // Both setters take the back sprite first and the front sprite second, so only the bottom back
    // and the top front have a picture here.
    layer->SetBottom(SpriteOfTest(), nullptr);
    layer->SetTop(nullptr, SpriteOfTest());
    EXPECT_TRUE(layer->bottomBack->gameObject()->activeSelf());
    EXPECT_FALSE(layer->bottomFront->gameObject()->activeSelf());
    EXPECT_FALSE(layer->topBack->gameObject()->activeSelf());
    EXPECT_TRUE(layer->topFront->gameObject()->activeSelf());
    layer->SetBackground(nullptr);
    EXPECT_FALSE(layer->background->gameObject()->activeSelf());
    // Clearing the room is not the same as passing null everywhere: the background becomes active
    // again, while the bottom and top pictures go.
    layer->ClearRoom();
    EXPECT_TRUE(layer->background->gameObject()->activeSelf());
    EXPECT_FALSE(layer->bottomBack->gameObject()->activeSelf());
    EXPECT_FALSE(layer->topFront->gameObject()->activeSelf());
    layer->SetHairButtonLabel("髪: 後ろ");
    EXPECT_EQ(layer->hairBtnLabel->text(), "髪: 後ろ");
}

TEST_F(EditAvatarLayerTest, TheTargetIsReleasedOnCloseAndOnDestruction) {
    const int inUse = Engine::RenderTexture::temporariesInUse();
    EditAvatarLayer* closing = Open();
    closing->Setup(camera);
    closing->Close(false);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(closing->Closed());
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
    EXPECT_FALSE(camera->targetTexture());

    EditAvatarLayer* destroyed = Open();
    destroyed->Setup(camera);
    // Destroy takes effect later, unlike DestroyImmediate, so the clock is stepped before the
    // checks. Close is not called on this path: destruction alone has to return the texture and
    // detach it from the camera.
    Engine::Object::Destroy(destroyed->gameObject());
    clock.Advance();
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
    EXPECT_FALSE(camera->targetTexture());
}

}  // namespace
}  // namespace EditAvatarLayerTesting
