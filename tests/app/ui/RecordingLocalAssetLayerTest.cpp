/*
 * Drives a recording layer through dialogs and a download gauge, then reads back what it recorded.
 * Each request returns a task whose result configures the dialog or gauge; a dialog is announced
 * once its buttons are set, and its entry stays readable after it closes. The gauge takes one
 * start value from its progress and then follows the change stream until it is closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/RecordingLocalAssetLayer.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/IProgress.h"

namespace Tamsine {
namespace RecordingLocalAssetLayerTesting {

using ::testing::ElementsAre;

// Value() is fixed at 0.5, so a recorded 0.5 comes from the read at setup and the other numbers
// come from the changes stream.
class CountedProgress final : public Brivel::Asset::IProgress {
public:
    float Value() const override { return 0.5f; }
    Engine::Rx::Observable<float> OnChangedValue() const override { return changes; }
    void Dispose() override { ++disposed; }
    Engine::Rx::Subject<float> changes;
    int disposed = 0;
};

TEST(RecordingLocalAssetLayerTest, DialogsOpenAtOnceAndTheNewestOpenOneIsPressed) {
    Engine::TestClock clock;
    RecordingLocalAssetLayer layer;
    std::vector<std::string> shown;
    layer.DialogObservable().Subscribe([&](const RecordingLocalAssetLayer::Dialog& dialog) {
        shown.push_back(dialog.title + "|" + dialog.body + "|" + std::to_string(dialog.buttons.size()));
    });
    EXPECT_FALSE(layer.Press(0)) << "no dialog is open";

    auto first = layer.AddDialogAsync(LayerType::Front);
    ASSERT_TRUE(first.IsCompleted());
    first.Result()->AddTitle("A").AddBody("a").SetupTwoButton("yes", "no");
    auto second = layer.AddDialogAsync(LayerType::System);
    second.Result()->AddBody("b").AddPositiveButton("OK");
    EXPECT_THAT(shown, ElementsAre("A|a|2", "|b|1")) << "each once, when its buttons come";

    // Index 1 would fit the older dialog, which has two buttons, but the press goes to the newest
    // and is refused there.
    EXPECT_FALSE(layer.Press(1)) << "the newest has one button";
    ASSERT_TRUE(layer.Press(0));
    std::vector<std::int32_t> late;
    second.Result()->ButtonObs().Subscribe([&](std::int32_t index) { late.push_back(index); });
    EXPECT_THAT(late, ElementsAre(0)) << "a late listener still learns the button";
    // After the press one close leaves nothing open; the first dialog ends closed with pressed
    // still -1.
    ASSERT_TRUE(layer.CloseDialog());
    EXPECT_FALSE(layer.CloseDialog());

    const auto dialogs = layer.Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].pressed, -1);
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[1].layer, LayerType::System);
    EXPECT_EQ(dialogs[1].pressed, 0);
}

TEST(RecordingLocalAssetLayerTest, TheGaugeRecordsItsValuesAndLetsGoOfItsProgress) {
    Engine::TestClock clock;
    RecordingLocalAssetLayer layer;
    auto gauge = layer.AddAssetDownloadAsync().Result();
    EXPECT_TRUE(layer.Exists(LayerType::System, SubLayerType::AssetDownload));
    EXPECT_FALSE(layer.Exists(LayerType::Front, SubLayerType::AssetDownload));
    EXPECT_EQ(layer.AddAssetDownloadAsync().Result(), gauge) << "the open gauge is brought back";

    auto progress = std::make_shared<CountedProgress>();
    gauge->Setup(progress);
    progress->changes.OnNext(0.75f);
    gauge->Close();
    // Arrives after the close, so 1.0 must not join the recorded 0.5 and 0.75.
    progress->changes.OnNext(1.0f);
    EXPECT_THAT(layer.ProgressValues(), ElementsAre(0.5f, 0.75f));
    EXPECT_EQ(progress->disposed, 1);
    EXPECT_FALSE(layer.AssetDownloadOpen());

    auto closedLate = std::make_shared<CountedProgress>();
    // The refused progress is still disposed, and the setup count stays at 1.
    gauge->Setup(closedLate);
    EXPECT_EQ(closedLate->disposed, 1) << "a closed gauge takes no progress";
    EXPECT_EQ(layer.AssetDownloadSetupCount(), 1);
}

}  // namespace RecordingLocalAssetLayerTesting
}  // namespace Tamsine
