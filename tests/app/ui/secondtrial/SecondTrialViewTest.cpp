// The second-avatar introduction screen opened on the UI kit's test screen: what it shows, drawn
// headless and read back, and the reveal of its decorations as the view scrolls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/secondtrial/SecondTrialView.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace SecondTrialViewTesting {
namespace {

using Tamsine::UI::SecondTrialView;

class SecondTrialViewFixture : public UiKitTest::UiKitFixture {
protected:
    SecondTrialViewFixture() { SecondTrialView::RegisterTemplate(); }

    SecondTrialView* Open() {
        view = Keep(Await(layers->AddFirstAsync<SecondTrialView>(Tamsine::LayerType::Back,
                                                                  Tamsine::SubLayerType::IntroNewGLIMM)));
        clock.AdvanceFrames(4);
        return view;
    }
    // Moves the view so that the reveal line (three quarters down the visible area) lies `line`
    // units below the content's top, and lets the scroll event come.
    void ScrollLineTo(float line) {
        const float height = view->viewArea->rect().height();
        view->scrollRect->content()->SetAnchoredPosition({0, line - height * SecondTrialView::ObjectActiveThresholdRate});
        clock.AdvanceFrames(1);
    }
    SecondTrialView::ScrollEffectItem& Last() { return view->scrollEffectItems.back(); }
    float LocalY(const SecondTrialView::ScrollEffectItem& item) const { return item.group->transform()->localPosition().y; }

    SecondTrialView* view = nullptr;
};

TEST_F(SecondTrialViewFixture, TheLastDecorationFadesInOnceItsTopPassesTheLineAndOutWhenItGoesBack) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(view->scrollEffectItems.size(), 2u);
    for (const auto& item : view->scrollEffectItems) EXPECT_EQ(item.group->alpha(), 0);
    auto& last = Last();
    const float top = last.posYFromContentTop;
    const float rest = last.defaultY;
    // Measured on the reference screen below the visible area's top, well below the first one.
    EXPECT_GT(top, view->scrollEffectItems.front().posYFromContentTop + 500);
    EXPECT_TRUE(view->scroller->activeSelf());

    ScrollLineTo(top - 2);
    EXPECT_FALSE(view->scroller->activeSelf()) << "the first scroll hides the hint";
    clock.AdvanceSeconds(1);
    EXPECT_EQ(last.group->alpha(), 0) << "a line short of the top reveals nothing";
    EXPECT_FLOAT_EQ(LocalY(last), rest);

    ScrollLineTo(top + 2);
    // It starts 50 units below its place (the frame of the scroll has moved it a little).
    EXPECT_LT(LocalY(last), rest - SecondTrialView::MoveY + 5);
    EXPECT_GE(LocalY(last), rest - SecondTrialView::MoveY - 0.01f);
    EXPECT_LT(last.group->alpha(), 0.2f);
    clock.AdvanceSeconds(SecondTrialView::Duration / 2);
    EXPECT_GT(last.group->alpha(), 0.3f);
    EXPECT_LT(last.group->alpha(), 0.7f);
    clock.AdvanceSeconds(SecondTrialView::Duration);
    EXPECT_FLOAT_EQ(last.group->alpha(), 1);
    EXPECT_NEAR(LocalY(last), rest, 0.01f);

    // Further down it stays; back above the line it sinks and fades, but stays active.
    ScrollLineTo(top + 200);
    clock.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(last.group->alpha(), 1);
    ScrollLineTo(top - 2);
    clock.AdvanceSeconds(SecondTrialView::Duration + 0.1);
    EXPECT_FLOAT_EQ(last.group->alpha(), 0);
    EXPECT_NEAR(LocalY(last), rest - SecondTrialView::MoveY, 0.01f);
    EXPECT_TRUE(last.group->gameObject()->activeSelf());
}

TEST_F(SecondTrialViewFixture, ClosingMidFadeStopsTheDecorationWhereItStands) {
    ASSERT_NE(Open(), nullptr);
    auto& last = Last();
    ScrollLineTo(last.posYFromContentTop + 2);
    clock.AdvanceSeconds(SecondTrialView::Duration / 2);
    const float alpha = last.group->alpha();
    ASSERT_GT(alpha, 0.1f);
    ASSERT_LT(alpha, 0.9f);
    ASSERT_TRUE(last.sequence.IsActive());
    const float y = LocalY(last);
    view->Close(false);
    EXPECT_FALSE(last.sequence.IsActive());
    EXPECT_FALSE(last.sequence.IsComplete());
    EXPECT_FLOAT_EQ(last.group->alpha(), alpha) << "not completed: still part-way";
    EXPECT_FLOAT_EQ(LocalY(last), y);
}

class SecondTrialViewPictureTest : public ScreenText::ViewPictures<SecondTrialViewFixture> {
protected:
    SecondTrialViewPictureTest() : ViewPictures("secondtrial_") {}
};

TEST_F(SecondTrialViewPictureTest, TheScreenShowsItsTitleHeadingsPicturesAndConfirmButton) {
    ASSERT_NE(Open(), nullptr);
    const std::string waiting = ScreenText::Read(Shot("waiting"));
    EXPECT_EQ(ScreenText::Missing(waiting, {SecondTrialView::Title, SecondTrialView::PreviousHeading, "読み込み中",
                                            SecondTrialView::ConfirmLabel, "スクロール"}),
              std::vector<std::string>{})
        << waiting;

    // Both pictures come and the view is scrolled to its end: the preview, its heading and the
    // last decoration, and no placeholder left.
    view->SetPreviousPostTexture(ScreenText::NumberedPicture(1));
    view->SetNextPostTexture(ScreenText::NumberedPicture(2));
    ScrollLineTo(Last().posYFromContentTop + 2);
    clock.AdvanceSeconds(1);
    const std::string scrolled = ScreenText::Read(Shot("scrolled"));
    EXPECT_EQ(ScreenText::Missing(scrolled, {SecondTrialView::Title, SecondTrialView::NextHeading, "ふたりで並んで投稿しよう",
                                             SecondTrialView::ConfirmLabel}),
              std::vector<std::string>{})
        << scrolled;
    EXPECT_EQ(scrolled.find("読み込み中"), std::string::npos) << scrolled;
    EXPECT_EQ(scrolled.find("スクロール"), std::string::npos) << scrolled;
}

}  // namespace
}  // namespace SecondTrialViewTesting
