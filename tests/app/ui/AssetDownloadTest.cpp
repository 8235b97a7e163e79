/*
 * Drives the asset download gauge and the common dialog through the ILocalAssetLayer handles, and
 * checks the result on the screens behind them. A hand-moved progress feeds the gauge, and the
 * test clock decides how far the bar has travelled when it is read. The tests cover the handle's
 * whole life: setup, a value changing mid-move, closing, and use after its screen has gone.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/ILocalAssetLayer.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/RectTransform.h"
#include "framework/asset/IProgress.h"

namespace AssetDownloadTest {
namespace {

using Tamsine::ILocalAssetLayer;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Asset::AssetDownload;
using ::testing::ElementsAre;

// A progress the test moves; it counts its disposals.
class SteppedProgress final : public Brivel::Asset::IProgress {
public:
    float Value() const override { return value; }
    Engine::Rx::Observable<float> OnChangedValue() const override { return changes; }
    void Dispose() override { ++disposed; }
    void Set(float next) {
        // Stored before it is announced, so an observer that reads Value() inside its callback
        // sees the new number.
        value = next;
        changes.OnNext(next);
    }

    // Not zero at the start, so the first test can tell that Setup picks up the current value
    // without a change being announced.
    float value = 0.25f;
    int disposed = 0;
    Engine::Rx::Subject<float> changes;
};

class AssetLayerTest : public UiKitTest::UiKitFixture {
protected:
    // Calls go through the interface type, while Screen() looks up the concrete screen for the
    // assertions.
    ILocalAssetLayer& facade() { return *layers; }
    AssetDownload* Screen() { return layers->GetFirst<AssetDownload>(LayerType::System, SubLayerType::AssetDownload); }
};

TEST_F(AssetLayerTest, TheGaugeFollowsItsProgressUntilItCloses) {
    EXPECT_FALSE(facade().Exists(LayerType::System, SubLayerType::AssetDownload));
    auto gauge = Await(facade().AddAssetDownloadAsync());
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(facade().Exists(LayerType::System, SubLayerType::AssetDownload));
    // This pointer is read again after the gauge has closed, so it goes through Keep first.
    AssetDownload* screen = Keep(Screen());
    ASSERT_NE(screen, nullptr);

    auto progress = std::make_shared<SteppedProgress>();
    gauge->Setup(progress);
    // Setup doesn't jump the bar: it still reads 0 here and reaches the progress's 0.25 within the
    // next 0.15 seconds.
    EXPECT_FLOAT_EQ(screen->BarFraction(), 0);
    clock.AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(screen->BarFraction(), 0.25f);
    // The bar draws through its width; the frame's full height stays.
    auto* bar = static_cast<Engine::RectTransform*>(screen->gauge->transform());
    EXPECT_FLOAT_EQ(bar->rect().width(), 0.25f * screen->progressBar->rect().width());
    EXPECT_FLOAT_EQ(bar->rect().height(), screen->progressBar->rect().height());
    progress->Set(0.5f);
    clock.AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(screen->BarFraction(), 0.5f);

    // Opening again brings back the same screen.
    auto again = Await(facade().AddAssetDownloadAsync());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Screen(), screen);

    // Closing through the second handle ends the shared screen: the progress set through the first
    // handle is disposed once and loses its observer.
    again->Close();
    EXPECT_FALSE(facade().Exists(LayerType::System, SubLayerType::AssetDownload)) << "a closed gauge is gone at once";
    EXPECT_EQ(progress->disposed, 1);
    EXPECT_FALSE(progress->changes.HasObservers());
    progress->Set(0.9f);
    clock.Advance();
    // With the subscription gone, the 0.9 announced after closing must not move the bar there.
    EXPECT_LT(screen->BarFraction(), 0.9f);
    clock.AdvanceFrames(3);
    EXPECT_FALSE(facade().Exists(LayerType::System, SubLayerType::AssetDownload));

    // A handle outliving its screen does nothing, but still lets go of a progress given to it.
    auto late = std::make_shared<SteppedProgress>();
    // The first handle's screen is already closed, so Setup has no bar to drive; Close must still
    // dispose this progress exactly once.
    gauge->Setup(late);
    gauge->Close();
    EXPECT_EQ(late->disposed, 1);
}

TEST_F(AssetLayerTest, ANewValueStopsTheMoveUnderWayAndGoesOnFromWhereTheBarStands) {
    auto gauge = Await(facade().AddAssetDownloadAsync());
    AssetDownload* screen = Keep(Screen());
    ASSERT_NE(screen, nullptr);
    auto progress = std::make_shared<SteppedProgress>();
    // Starts at zero so the bar's first move is the one towards 0.3.
    progress->value = 0;
    gauge->Setup(progress);
    progress->Set(0.3f);
    clock.AdvanceFrames(3);
    // Three frames in, the bar is strictly between 0 and 0.3, which shows that the move is still
    // under way when the next value arrives.
    const float interrupted = screen->BarFraction();
    EXPECT_GT(interrupted, 0);
    EXPECT_LT(interrupted, 0.3f);
    progress->Set(0.8f);
    clock.Advance();
    EXPECT_GT(screen->BarFraction(), interrupted);
    // One frame after 0.8 is set, the bar has passed the interrupted point but is below 0.5, so it
    // neither snapped to the new value nor held still until the old move ended.
    EXPECT_LT(screen->BarFraction(), 0.5f);
    clock.AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(screen->BarFraction(), 0.8f);
    gauge->Close();
}

TEST_F(AssetLayerTest, TheDialogHandleFillsTheCommonDialogAndReportsItsButton) {
    auto dialog = Await(facade().AddDialogAsync(LayerType::Front));
    ASSERT_NE(dialog, nullptr);
    Tamsine::UI::DialogLayer* shown = Keep(layers->GetFirst<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog));
    ASSERT_NE(shown, nullptr);
    dialog->AddTitle("T").AddBody("B").SetupTwoButton("yes", "no");
    std::vector<std::int32_t> pressed;
    dialog->ButtonObs().Subscribe([&](std::int32_t index) { pressed.push_back(index); });
    // Fatal on a mismatch, because the next line indexes the second child.
    ASSERT_EQ(shown->contentRoot->childCount(), 2);
    UiKitTest::Click(shown->contentRoot->GetChild(1)->GetComponent<Tamsine::UI::ExButton>());
    clock.AdvanceFrames(3);
    // Indices count from zero in button order, so the second button, "no", reports 1.
    EXPECT_THAT(pressed, ElementsAre(1));
}

}  // namespace
}  // namespace AssetDownloadTest
