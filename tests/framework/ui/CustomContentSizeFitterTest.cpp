/*
 * Pins down how a size fitter's minimum and maximum bend the preferred size that ends up in
 * sizeDelta. The fixture puts a LayoutElement and the fitter on one box, so the element supplies
 * the preference and the fitter turns it into a size. Each test sets limits, runs a layout pass,
 * either at once through LayoutRebuilder or by advancing the clock a frame, and only then reads
 * the rectangle.
 */
#include <gtest/gtest.h>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/CustomContentSizeFitter.h"

namespace Brivel::UI {
namespace {

using namespace Engine;

// A box on an overlay canvas whose preferred size a layout element gives, fitted to it.
class CustomContentSizeFitterTest : public ::testing::Test {
protected:
    CustomContentSizeFitterTest() {
        Screen::SetResolution(800, 800);
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateUI("box", canvasObject->transform());
        rect = static_cast<RectTransform*>(go->transform());
        element = go->AddComponent<LayoutElement>();
        fitter = go->AddComponent<CustomContentSizeFitter>();
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    }

    void Prefer(float width, float height) {
        element->SetPreferredWidth(width);
        element->SetPreferredHeight(height);
    }

    TestClock clock;
    RectTransform* rect = nullptr;
    LayoutElement* element = nullptr;
    CustomContentSizeFitter* fitter = nullptr;
};

TEST_F(CustomContentSizeFitterTest, FittedSizesStayWithinTheLimits) {
    struct Case {
        const char* label;
        float minimum;
        float maximum;
        float preferred;
        float expected;
    };
    // The last two rows fix the order of the decision: with 200 over 100, a preference of 150 is
    // under the minimum and gives 200, while 250 is not and gets cut to 100. No nesting of a plain
    // min and max yields both answers.
    const Case cases[] = {
        {"no limits", 0, 0, 120, 120},
        {"limits of 0 or less are none", -5, -1, 120, 120},
        {"only a minimum lifts", 150, 0, 120, 150},
        {"only a minimum never caps", 150, 0, 400, 400},
        {"only a maximum caps", 0, 100, 120, 100},
        {"only a maximum never lifts", 0, 100, 80, 80},
        {"both, below", 50, 100, 30, 50},
        {"both, within", 50, 100, 70, 70},
        {"both, above", 50, 100, 130, 100},
        {"minimum over maximum, below the minimum", 200, 100, 150, 200},
        {"minimum over maximum, otherwise the maximum", 200, 100, 250, 100},
    };
    for (const auto& c : cases) {
        fitter->SetMinWidth(c.minimum);
        fitter->SetMaxWidth(c.maximum);
        fitter->SetMinHeight(c.minimum);
        fitter->SetMaxHeight(c.maximum);
        // The height is preferred a little larger, so the axes cannot be mixed up.
        Prefer(c.preferred, c.preferred + 1);
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        // An unclamped height keeps its extra 1: 70 within 50 and 100 expects 71. A clamped one
        // lands on the same limit as the width. A row whose preference equals its maximum would
        // break this rule.
        const float expectedHeight = c.expected == c.preferred ? c.preferred + 1 : c.expected;
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.expected) << c.label;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, expectedHeight) << c.label;
    }
}

TEST_F(CustomContentSizeFitterTest, EachAxisHasItsOwnLimits) {
    Prefer(300, 300);
    fitter->SetMaxWidth(120);
    fitter->SetMinHeight(400);
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 120);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 400);
    EXPECT_FLOAT_EQ(fitter->MaxWidth(), 120);
    EXPECT_FLOAT_EQ(fitter->MinHeight(), 400);
    EXPECT_FLOAT_EQ(fitter->MinWidth(), 0);
    EXPECT_FLOAT_EQ(fitter->MaxHeight(), 0);
}

TEST_F(CustomContentSizeFitterTest, SettingALimitAppliesItInTheNextLayoutPass) {
    Prefer(300, 200);
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 300);

    // Only the limit changes between these frames, so the setter itself has to request the new
    // layout.
    fitter->SetMaxWidth(180);
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 180);

    fitter->SetMinHeight(260);
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 260);

    // Zero lifts the limit again, and the width returns to the preferred 300.
    fitter->SetMaxWidth(0);
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 300);
}

}  // namespace
}  // namespace Brivel::UI
