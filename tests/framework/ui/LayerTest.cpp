/*
 * Builds single layers directly under a bare root, with no stack around them, and checks the
 * canvas, scaler and content area that the constructor sets up. Where sub-layers are needed, a
 * test instantiates them under the content root and adds them to the layer's list by hand, so no
 * coverage or position logic interferes. Dispose shows in the hierarchy after the clock advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerTestScene.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/ICurtainButtonDecorator.h"
#include "framework/ui/Layer.h"

namespace LayerTest {
namespace {

using LayerOf = Brivel::UI::Layer<TestLayer, Kind>;

// Gives each test a fresh root and a 750 by 1334 screen, the same size as the reference resolution
// that most layers here use. The clock is a member, so it exists before the constructor body
// creates the root.
class LayerTest : public ::testing::Test {
protected:
    LayerTest() {
        Screen::SetResolution(750, 1334);
        root = GameObject::CreateUI("root");
    }
    TestClock clock;
    GameObject* root = nullptr;
};

TEST_F(LayerTest, ALayerIsACanvasNamedAfterItsKeyWithAContentAreaFillingIt) {
    // The arguments after the parent are the key, the sorting order, the reference resolution, the
    // render mode, the camera and the plane distance. An overlay layer needs no camera and gets
    // null and 0.
    LayerOf layer(root->transform(), TestLayer::Front, 20, {750, 1334}, RenderMode::ScreenSpaceOverlay, nullptr, 0);

    GameObject* canvasObject = layer.CanvasRoot();
    ASSERT_NE(canvasObject, nullptr);
    EXPECT_EQ(canvasObject->name(), "Front");
    EXPECT_EQ(canvasObject->transform()->parent(), root->transform());
    auto* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder(), 20);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode(), CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_EQ(scaler->referenceResolution(), Vector2(750, 1334));
    EXPECT_EQ(scaler->referencePixelsPerUnit(), 100);
    EXPECT_EQ(layer.Raycaster(), canvasObject->GetComponent<GraphicRaycaster>());

    // The content area is the canvas's only child. Anchors from 0 to 1 with zero offsets stretch
    // it over the whole canvas, whatever size that takes.
    ASSERT_EQ(canvasObject->transform()->childCount(), 1u);
    RectTransform* content = layer.ContentRoot();
    EXPECT_EQ(content->name(), "ContentsArea");
    EXPECT_EQ(content->parent(), canvasObject->transform());
    EXPECT_EQ(content->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(content->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(content->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(content->offsetMax(), Vector2(0, 0));
    EXPECT_TRUE(layer.List().SubLayers().empty());
}

TEST_F(LayerTest, ACameraLayerDrawsPixelPerfectThroughItsCamera) {
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    LayerOf layer(root->transform(), TestLayer::Back, 10, {750, 1334}, RenderMode::ScreenSpaceCamera, camera, 600);
    auto* canvas = layer.CanvasRoot()->GetComponent<Canvas>();
    EXPECT_TRUE(canvas->pixelPerfect());
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->planeDistance(), 600);

    // A world-space layer receives a camera as well, so pixel-perfect drawing must depend on the
    // render mode and not on whether a camera is given.
    LayerOf world(root->transform(), TestLayer::Middle, 15, {100, 100}, RenderMode::WorldSpace, camera, 5);
    EXPECT_FALSE(world.CanvasRoot()->GetComponent<Canvas>()->pixelPerfect());
    EXPECT_EQ(world.CanvasRoot()->GetComponent<Canvas>()->worldCamera(), camera);
}

TEST_F(LayerTest, AnUnsupportedRenderModeIsRefusedAndLeavesNoCanvas) {
    // The cast yields a value for which the layer has no set-up. The constructor throws, so no
    // layer exists that could be disposed; the root must therefore have no child left over from
    // the attempt.
    EXPECT_THROW(LayerOf(root->transform(), TestLayer::Back, 10, {750, 1334}, static_cast<RenderMode>(7), nullptr, 0),
                 ArgumentException);
    EXPECT_EQ(root->transform()->childCount(), 0u);
}

TEST_F(LayerTest, SetActiveLayerSkipsTheIgnoredKindsAndNeverTouchesTheCanvas) {
    LayerOf layer(root->transform(), TestLayer::Back, 10, {750, 1334}, RenderMode::ScreenSpaceOverlay, nullptr, 0);
    // Does by hand what a stack would do: clone the probe under the content root, give it its key
    // and kind, then list it. The kind has to be set because SetActiveLayer compares it with the
    // ignored ones.
    auto make = [&](const char* name, Kind kind) {
        ProbeConfig config;
        config.name = name;
        Probe* probe = ProbeTemplate(config).Instantiate(layer.ContentRoot());
        probe->SetConstParameter(TestLayer::Back, kind, nullptr, Color::clear());
        layer.List().Add(probe);
        return probe;
    };
    Probe* a = make("a", Kind::Home);
    Probe* b = make("b", Kind::Menu);
    Probe* c = make("c", Kind::Home);

    // Both a and c are of kind Home, so ignoring a kind spares every sub-layer of it and not just
    // the first.
    layer.SetActiveLayer(false, {Kind::Home});
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_TRUE(layer.ActiveCanvas());

    // With an empty ignore list the call reaches everything, including the Home probes spared
    // before.
    layer.SetActiveLayer(false, {});
    EXPECT_FALSE(a->gameObject()->activeSelf());
    layer.SetActiveLayer(true, {});
    EXPECT_TRUE(b->gameObject()->activeSelf());

    // The canvas has its own switch. Turning it off leaves each sub-layer's own active flag as it
    // was.
    layer.SetActiveCanvas(false);
    EXPECT_FALSE(layer.ActiveCanvas());
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

TEST_F(LayerTest, DisposeRemovesTheCanvasWithEverySubLayerUnderIt) {
    LayerOf layer(root->transform(), TestLayer::Back, 10, {750, 1334}, RenderMode::ScreenSpaceOverlay, nullptr, 0);
    Probe* probe = ProbeTemplate({}).Instantiate(layer.ContentRoot());
    // The reference turns false once its object is destroyed, whereas the raw probe pointer must
    // not be used after the clock step.
    ObjectRef<Probe> handle(probe);
    layer.Dispose();
    clock.Advance();
    // The layer object itself outlives its canvas here, and its getters return null instead of a
    // pointer to something destroyed.
    EXPECT_EQ(layer.CanvasRoot(), nullptr);
    EXPECT_EQ(layer.ContentRoot(), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_EQ(root->transform()->childCount(), 0u);
}

TEST_F(LayerTest, TheDefaultCurtainDecoratorLeavesTheButtonAlone) {
    auto* button = GameObject::CreateUI("button")->AddComponent<Button>();
    // The transition is set explicitly, so a decorator that replaced it or disabled the button
    // would be noticed.
    button->SetTransition(Selectable::Transition::SpriteSwap);
    Brivel::UI::CurtainButtonDecorator<Button> decorator;
    decorator.Decorate(button);
    EXPECT_EQ(button->transition(), Selectable::Transition::SpriteSwap);
    EXPECT_TRUE(button->interactable());
}

}  // namespace
}  // namespace LayerTest
