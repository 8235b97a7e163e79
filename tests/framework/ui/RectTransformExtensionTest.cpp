/*
 * Checks how the actual size of a UI rectangle is found: from the layout when a size fitter is
 * present, and from the size delta otherwise.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "framework/ui/RectTransformExtension.h"

namespace Brivel::UI {
namespace {

using Engine::GameObject;
using Engine::RectTransform;

TEST(UIRectTransformExtensionTest, TheActualSizeIsMeasuredAfterLayoutAndTheActiveFlagIsPutBack) {
    Engine::TestClock clock;
    GameObject* cell = GameObject::CreateUI("cell");
    auto* rect = static_cast<RectTransform*>(cell->transform());
    auto* group = cell->AddComponent<Engine::HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    auto* fitter = cell->AddComponent<Engine::ContentSizeFitter>();
    // The fitter takes both axes from the group's preferred size, which comes from the single
    // child, so the expected result is 120 by 45.
    fitter->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* child = GameObject::CreateUI("child", cell->transform())->AddComponent<Engine::LayoutElement>();
    child->SetPreferredWidth(120);
    child->SetPreferredHeight(45);
    // Switched off before measuring: the call has to deliver the laid out size for an inactive
    // object too, and leave it inactive afterwards.
    cell->SetActive(false);

    EXPECT_EQ(RectTransformExtension::GetActualRectSize(rect), Engine::Vector2(120, 45));
    EXPECT_FALSE(cell->activeSelf());
    EXPECT_THROW(RectTransformExtension::GetActualRectSize(nullptr), Engine::ArgumentNullException);
}

TEST(UIRectTransformExtensionTest, WithoutAFitterItIsTheSizeDelta) {
    Engine::TestClock clock;
    auto* rect = static_cast<RectTransform*>(GameObject::CreateUI("plain")->transform());
    // No layout component sits on this object, so nothing replaces the 30 by 40 set here.
    rect->SetSizeDelta({30, 40});
    EXPECT_EQ(RectTransformExtension::GetActualRectSize(rect), Engine::Vector2(30, 40));
    EXPECT_TRUE(rect->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Brivel::UI
