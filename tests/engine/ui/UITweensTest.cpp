/*
 * Checks tweens on a canvas group's alpha and a graphic's colour, and the cross-fades that act on
 * the canvas renderer instead. The fixture puts both components on one node, and each test starts
 * an animation, advances the TestClock and compares the value with the one worked out for that
 * time. Linear easing makes the midpoints simple to compute.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

using namespace Engine;
using namespace UiTest;

namespace {

class UITweensTest : public ::testing::Test {
protected:
    // Declaration order matters: the canvas, the node and its components are built top to bottom,
    // each from the ones before.
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    GameObject* node = Node("node", canvas->transform());
    CanvasGroup* group = node->AddComponent<CanvasGroup>();
    Image* image = node->AddComponent<Image>();
};

}  // namespace

TEST_F(UITweensTest, FadesAndColoursReachTheirEndsAlongTheEase) {
    image->SetColor(Color(1, 0, 0, 1));
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    DOFade(image, 0.2f, 1).SetEase(Ease::Linear);
    clock.AdvanceSeconds(0.5, 0.25);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->color().a, 0.6f, 1e-3f);
    EXPECT_NEAR(image->color().r, 1, 1e-6f);  // only the alpha moves
    // 1.1 s have now passed, beyond the 1 s duration, and the values rest exactly on their ends.
    clock.AdvanceSeconds(0.6, 0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(image->color().a, 0.2f);

    // Starts from the current colour, alpha 0.2 included, so halfway the alpha is 0.2 + 0.8 / 2 =
    // 0.6.
    Tween colour = DOColor(image, Color(0, 0, 1, 1), 2).SetEase(Ease::Linear);
    clock.AdvanceSeconds(1, 0.25);
    EXPECT_NEAR(image->color().r, 0.5f, 1e-3f);
    EXPECT_NEAR(image->color().b, 0.5f, 1e-3f);
    EXPECT_NEAR(image->color().a, 0.6f, 1e-3f);
    // The faded colour reaches the mesh in the same frame's canvas update.
    EXPECT_NEAR(image->canvasRenderer()->mesh().colors[0].b, 128, 1);
}

TEST_F(UITweensTest, TweensTargetTheirComponentAndStopWithIt) {
    Tween fade = DOFade(group, 0, 1);
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_FALSE(fade.IsActive());

    Tween colour = DOColor(image, Color::black(), 1);
    clock.Advance();
    // The next frame finds the target gone and ends the tween; its handle can still be asked.
    Object::DestroyImmediate(image);
    clock.Advance();
    EXPECT_FALSE(colour.IsActive());

    // The casts pick the overload, since a bare nullptr would fit both pointer types.
    EXPECT_THROW(DOFade(static_cast<CanvasGroup*>(nullptr), 0, 1), ArgumentNullException);
    EXPECT_THROW(DOFade(static_cast<Graphic*>(nullptr), 0, 1), ArgumentNullException);
    EXPECT_THROW(DOColor(nullptr, Color::black(), 1), ArgumentNullException);
}

TEST_F(UITweensTest, CrossFadesAnimateTheRendererColour) {
    image->CrossFadeAlpha(0, 1, true);
    clock.AdvanceSeconds(0.5, 0.25);
    EXPECT_NEAR(image->canvasRenderer()->GetAlpha(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(image->color().a, 1);  // the graphic's own colour is untouched
    // A new fade replaces the running one; a zero duration applies at once.
    image->CrossFadeColor(Color(0, 1, 0, 0.25f), 0, true, true, true);
    EXPECT_EQ(image->canvasRenderer()->GetColor(), Color(0, 1, 0, 0.25f));
    // Had the first fade survived, this second would have taken the alpha to 0.
    clock.AdvanceSeconds(1, 0.25);
    EXPECT_EQ(image->canvasRenderer()->GetColor(), Color(0, 1, 0, 0.25f));
}
