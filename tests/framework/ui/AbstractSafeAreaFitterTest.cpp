/*
 * Checks how a layer stack fits its content to the safe area and how fitters and direct requests
 * stretch an element back over the insets. The fixture sets the screen and the safe area before it
 * builds a stack with two layers. A fitter acts when it starts, one frame after its screen is
 * added, and the tests compare the element's offsets before and after that frame. Since an
 * expansion adds to the current offsets, the number of times it is applied matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LayerTestScene.h"
#include "framework/ui/AbstractSafeAreaFitter.h"

namespace LayerTest {
namespace {

using Brivel::UI::ExpansionDirection;
using Fitter = Brivel::UI::AbstractSafeAreaFitter<TestLayer, Kind>;

// A 750 x 1334 screen whose safe area leaves 68 pixels at the bottom and 88 at the top; Back follows
// the safe area, Front does not.
class SafeAreaStackTest : public ::testing::Test {
protected:
    SafeAreaStackTest() {
        Screen::SetResolution(750, 1334);
        // The top inset is what remains of the height: 1334 - 68 - 1178 = 88.
        Screen::SetSafeArea(Rect(0, 68, 750, 1178));
        root = GameObject::CreateUI("Canvases");
        stack = std::make_unique<Stack>(Vector2(750, 1334), root->transform(), Color::clear());
        stack->AddScreenSpaceOverlayLayer(TestLayer::Back, 10, true);
        stack->AddScreenSpaceOverlayLayer(TestLayer::Front, 20, false);
    }

    // A screen with one full-size child element carrying a fitter.
    static Template<Probe> WithFitter(ExpansionDirection direction) {
        // The direction is captured by value, because the template builds the screen after this
        // function has returned.
        return Template<Probe>([direction](Transform* parent) {
            GameObject* go = GameObject::CreateUI("screen", parent);
            Brivel::RectTransformExtension::Stretch(static_cast<RectTransform*>(go->transform()));
            auto* probe = go->AddComponent<Probe>();
            GameObject* element = GameObject::CreateUI("background", go->transform());
            // Stretching to the parent sets the offsets to zero, so what the tests read later
            // comes from the expansion alone.
            Brivel::RectTransformExtension::Stretch(static_cast<RectTransform*>(element->transform()));
            // The direction is set after the component is added; that is early enough because the
            // fitter reads it when it starts, on the next frame.
            element->AddComponent<Fitter>()->direction = direction;
            return probe;
        });
    }
    static RectTransform* Background(Probe* probe) {
        return static_cast<RectTransform*>(probe->transform()->Find("background"));
    }

    // Declared first so that it is destroyed last, after the stack.
    TestClock clock;
    GameObject* root = nullptr;
    std::unique_ptr<Stack> stack;
};

TEST_F(SafeAreaStackTest, ASafeAreaLayerShrinksItsContentIntoTheSafeArea) {
    // The arguments begin with top and bottom; this safe area has the full width, so the last two
    // are zero.
    EXPECT_EQ(stack->SafeAreaSize(), Brivel::UI::SafeAreaSize(88, 68, 0, 0));
    RectTransform* content = stack->GetContentTransform(TestLayer::Back);
    // The content is bounded by anchors given as fractions of the height: 68 / 1334 is about 0.051
    // and (68 + 1178) / 1334 about 0.934.
    EXPECT_NEAR(content->anchorMin().y, 68.0f / 1334, 1e-6);
    EXPECT_NEAR(content->anchorMax().y, 1246.0f / 1334, 1e-6);
    EXPECT_EQ(stack->GetContentTransform(TestLayer::Front)->anchorMin(), Vector2(0, 0));
}

TEST_F(SafeAreaStackTest, AFitterStretchesItsElementOverTheInsetsOnceWhenItStarts) {
    Probe* screen = stack->Add<Probe>(TestLayer::Back, Kind::Home, WithFitter(ExpansionDirection::All), false);
    RectTransform* background = Background(screen);
    EXPECT_EQ(background->offsetMin(), Vector2(0, 0));

    clock.Advance();
    // The lower edge moves down by 68 and the upper edge up by 88, so the background covers the
    // whole screen height again.
    EXPECT_EQ(background->offsetMin(), Vector2(0, -68));
    EXPECT_EQ(background->offsetMax(), Vector2(0, 88));
    // More frames must not repeat the expansion, or the offset would grow by another 68 each time.
    clock.AdvanceFrames(3);
    EXPECT_EQ(background->offsetMin(), Vector2(0, -68));

    // The sub-layer's own request goes through the stack and adds up.
    screen->SafeAreaExpansion(background->gameObject()->GetComponent<Fitter>(), ExpansionDirection::Top);
    // Requests accumulate: the fitter's 88 and this request's 88 make 176.
    EXPECT_EQ(background->offsetMax(), Vector2(0, 176));
}

TEST_F(SafeAreaStackTest, AFitterOnALayerWithoutTheSafeAreaChangesNothing) {
    Probe* screen = stack->Add<Probe>(TestLayer::Front, Kind::Home, WithFitter(ExpansionDirection::All), false);
    clock.Advance();
    // Front already fills the screen, so there is no inset to stretch over, even with direction
    // All.
    EXPECT_EQ(Background(screen)->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(Background(screen)->offsetMax(), Vector2(0, 0));
}

TEST_F(SafeAreaStackTest, AFitterOutsideAnySubLayerOrWithoutDirectionChangesNothing) {
    // This element sits directly in the layer's content with no sub-layer above it, so its fitter
    // finds nobody to pass its request to.
    GameObject* loose = GameObject::CreateUI("loose", stack->GetContentTransform(TestLayer::Back));
    Brivel::RectTransformExtension::Stretch(static_cast<RectTransform*>(loose->transform()));
    loose->AddComponent<Fitter>()->direction = ExpansionDirection::All;
    Probe* screen = stack->Add<Probe>(TestLayer::Back, Kind::Home, WithFitter(ExpansionDirection::None), false);
    clock.Advance();
    EXPECT_EQ(static_cast<RectTransform*>(loose->transform())->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(Background(screen)->offsetMin(), Vector2(0, 0));
}

TEST_F(SafeAreaStackTest, ExpansionRequestsNeedATargetWithARectangle) {
    GameObject* plain = GameObject::Create("plain");
    // A target with a plain transform and a null target are both ignored without an exception.
    stack->SafeAreaExpansion(TestLayer::Back, plain->transform(), ExpansionDirection::All);
    stack->SafeAreaExpansion(TestLayer::Back, nullptr, ExpansionDirection::All);
    GameObject* element = GameObject::CreateUI("element", stack->GetContentTransform(TestLayer::Back));
    auto* image = element->AddComponent<Image>();
    stack->SafeAreaExpansion(TestLayer::Back, image, ExpansionDirection::Bottom);
    // The element starts with its lower left corner at (-50, -50); Bottom lowers y by 68 to -118
    // and leaves x alone. The image is passed as a component, and its object's rectangle is the
    // one that changes.
    EXPECT_EQ(static_cast<RectTransform*>(element->transform())->offsetMin(), Vector2(-50, -118));
}

}  // namespace
}  // namespace LayerTest
