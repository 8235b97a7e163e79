/*
 * Checks how a scaler turns the screen size, density and chosen mode into the canvas's scale
 * factor, and how the canvas's size follows from it. The screen is global state, so the tests set
 * its resolution before they create a canvas and change it later to see the canvas follow. In the
 * screen-filling cases the size in canvas units times the factor gives the screen in pixels again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace Engine;
using namespace UiTest;

namespace {

// The factor is in pixels per canvas unit: a larger factor means fewer canvas units on the same
// screen.
struct ScreenCase {
    Vector2Int screen;
    float expectedFactor;
};

// One scaler setup tried on two screens. The match value weighs width (0) against height (1) and
// is left at 0 for Expand and Shrink.
struct ScalerCase {
    std::string name;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    // Reference 800 x 600 on a 1600 x 600 screen (ratios 2 and 1), then on 400 x 1200 (0.5 and 2).
    ScreenCase first;
    ScreenCase second;
};

}  // namespace

TEST(CanvasScalerTest, ScaleWithScreenSizeFollowsTheScreenInEveryMatchMode) {
    TestClock clock;
    // Expand takes the smaller of the two ratios and Shrink the larger: on 1600 x 600 that is 1
    // against 2, on 400 x 1200 it is 0.5 against 2.
    const std::vector<ScalerCase> cases = {
        {"match width", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {{1600, 600}, 2}, {{400, 1200}, 0.5f}},
        {"match height", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, {{1600, 600}, 1}, {{400, 1200}, 2}},
        // Halfway in log2: 2^((1 + 0) / 2) and 2^((-1 + 1) / 2).
        {"match half", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {{1600, 600}, 1.41421356f},
         {{400, 1200}, 1}},
        {"expand", CanvasScaler::ScreenMatchMode::Expand, 0, {{1600, 600}, 1}, {{400, 1200}, 0.5f}},
        {"shrink", CanvasScaler::ScreenMatchMode::Shrink, 0, {{1600, 600}, 2}, {{400, 1200}, 2}},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.first.screen.x, c.first.screen.y);
        GameObject* go = GameObject::CreateUI("Canvas");
        auto* canvas = go->AddComponent<Canvas>();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({800, 600});
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        // The same canvas goes through both screens, so the second pass proves that a live canvas
        // follows a change of resolution.
        for (const ScreenCase& screen : {c.first, c.second}) {
            Screen::SetResolution(screen.screen.x, screen.screen.y);
            clock.Advance();
            EXPECT_NEAR(canvas->scaleFactor(), screen.expectedFactor, 1e-4f);
            // The canvas is the screen in canvas units, and still covers the whole screen in pixels.
            ExpectNear(canvas->rectTransform()->sizeDelta(),
                       Vector2(static_cast<float>(screen.screen.x), static_cast<float>(screen.screen.y)) /
                           screen.expectedFactor,
                       0.01f);
            ExpectRect(WorldRect(canvas->rectTransform()),
                       Rect(0, 0, static_cast<float>(screen.screen.x), static_cast<float>(screen.screen.y)), 0.01f);
        }
        // Destroyed at once so that the next case starts without this canvas.
        Object::DestroyImmediate(go);
    }
}

TEST(CanvasScalerTest, ExpandKeepsTheWholeReferenceAreaVisible) {
    TestClock clock;
    Screen::SetResolution(1080, 2400);
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({750, 1334});
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);

    // Taller than the reference: the width decides, the canvas grows in height.
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 750.0f, 1e-5f);
    // The ratios are 1080 / 750 = 1.44 and 2400 / 1334 = 1.80; the smaller wins, which leaves a
    // height of about 1666.7 units, more than the 1334 asked for.
    ExpectNear(canvas->rectTransform()->sizeDelta(), {750, 2400.0f * 750.0f / 1080.0f}, 0.01f);

    // Wider than the reference: the height decides, the canvas grows in width.
    Screen::SetResolution(2048, 1536);
    // Brings the canvas up to date without advancing the clock.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 1536.0f / 1334.0f, 1e-5f);
    // Here the ratios are about 2.73 and 1.15, so the width grows to about 1778.7 units.
    ExpectNear(canvas->rectTransform()->sizeDelta(), {2048.0f * 1334.0f / 1536.0f, 1334}, 0.01f);
    for (int axis = 0; axis < 2; ++axis)
        EXPECT_GE(canvas->rectTransform()->rect().size()[axis] + 0.01f, scaler->referenceResolution()[axis]);
}

TEST(CanvasScalerTest, ConstantModesAndDisabling) {
    TestClock clock;
    Screen::SetResolution(1000, 500);
    Screen::SetDpi(288);
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();

    // No scale mode has been set yet, so this exercises the scaler's default, a constant factor:
    // 1000 x 500 pixels become 500 x 250 units.
    scaler->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectNear(canvas->rectTransform()->sizeDelta(), {500, 250});

    // 288 dpi in points (72 per inch): 4 pixels per canvas unit; sprites keep their pixel density.
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4);
    // 100 * 72 / 96 = 75.
    EXPECT_FLOAT_EQ(canvas->referencePixelsPerUnit(), 100.0f * 72.0f / 96.0f);

    // Disabling the scaler has to undo both values it drove, the factor and the pixels per unit,
    // without waiting for a frame.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_FLOAT_EQ(canvas->referencePixelsPerUnit(), 100);
    ExpectNear(canvas->rectTransform()->sizeDelta(), {1000, 500});
}

TEST(CanvasScalerTest, OnlyRootCanvasesAreScaled) {
    TestClock clock;
    Screen::SetResolution(1600, 1200);
    GameObject* root = GameObject::CreateUI("Root");
    auto* rootCanvas = root->AddComponent<Canvas>();
    GameObject* nested = GameObject::CreateUI("Nested", root->transform());
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    auto* nestedScaler = nested->AddComponent<CanvasScaler>();
    // The factor of 3 must reach neither canvas, since the scaler sits on a nested one.
    nestedScaler->SetScaleFactor(3);
    EXPECT_FLOAT_EQ(rootCanvas->scaleFactor(), 1);
    // A nested canvas reads its root's factor.
    EXPECT_FLOAT_EQ(nestedCanvas->scaleFactor(), 1);
    EXPECT_FALSE(nestedCanvas->isRootCanvas());
    EXPECT_EQ(nestedCanvas->rootCanvas(), rootCanvas);
}
