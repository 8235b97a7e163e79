/*
 * Checks how LoadProgress turns two streams of finished counts, downloads and asset loads, into
 * one value from 0 to 1, and when it announces that value. One test pushes a count into each
 * stream and reads the result. The other two record announcements, and they subscribe before the
 * streams are connected so that the first values are caught too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/asset/facade/LoadProgress.h"
#include "engine/core/TestClock.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "tests/support/CaseName.h"

namespace Tamsine {
namespace LoadProgressTesting {

using ::testing::ElementsAre;

// The first two numbers are what the progress expects, the next two what the streams report as
// finished: 2 + 1 finished of 3 + 1 expected give 0.75.
struct ProgressCase {
    std::string name;
    int downloadCount;
    int assetCount;
    float downloaded;
    float loaded;
    float value;
};

class LoadProgressValueTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(LoadProgressValueTest, FinishedOverExpectedWithinZeroAndOne) {
    const ProgressCase& c = GetParam();
    LoadProgress progress(c.downloadCount, c.assetCount);
    Engine::Rx::Subject<float> download;
    Engine::Rx::Subject<float> assetLoad;
    progress.SetObservable(download, assetLoad);
    download.OnNext(c.downloaded);
    assetLoad.OnNext(c.loaded);
    EXPECT_FLOAT_EQ(progress.Value(), c.value);
}

// Nothing expected counts as done instead of dividing by zero; 5 of 2 is held at 1 and -1 of 2 at
// 0.
INSTANTIATE_TEST_SUITE_P(Values, LoadProgressValueTest,
                         testing::Values(ProgressCase{"NothingExpectedIsDone", 0, 0, 0, 0, 1},
                                         ProgressCase{"HalfTheDownloads", 4, 0, 2, 0, 0.5f},
                                         ProgressCase{"DownloadsAndLoadsTogether", 3, 1, 2, 1, 0.75f},
                                         ProgressCase{"MoreFinishedThanExpected", 2, 0, 5, 0, 1},
                                         ProgressCase{"NegativeCount", 2, 0, -1, 0, 0}),
                         [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(LoadProgressTest, ZeroUntilTheFirstCountThenEachChangeIsAnnounced) {
    Engine::TestClock clock;
    LoadProgress progress(2, 0);
    EXPECT_EQ(progress.Value(), 0);
    std::vector<float> announced;
    progress.OnChangedValue().Subscribe([&](float value) { announced.push_back(value); });
    // Reactive properties give their value at once, as the handler's counters do.
    Engine::Rx::ReactiveProperty<float> download(0);
    Engine::Rx::ReactiveProperty<float> assetLoad(0);
    progress.SetObservable(download.AsObservable(), assetLoad.AsObservable());
    download.SetValue(1);
    download.SetValue(2);
    // The 0 stands twice before the first download counts, so a value equal to the last one is
    // announced too; then come 1 / 2 and 2 / 2.
    EXPECT_THAT(announced, ElementsAre(0.0f, 0.0f, 0.5f, 1.0f));

    progress.Dispose();
    // Would pull the value back to 0 if the progress still followed the stream.
    download.SetValue(0);
    EXPECT_EQ(progress.Value(), 1.0f) << "a disposed progress follows nothing";
    EXPECT_EQ(announced.size(), 4u);
}

TEST(LoadProgressTest, NothingExpectedReportsOneOnItsFirstUpdate) {
    Engine::TestClock clock;
    LoadProgress progress(0, 0);
    std::vector<float> announced;
    progress.OnChangedValue().Subscribe([&](float value) { announced.push_back(value); });
    Engine::Rx::ReactiveProperty<float> download(0);
    Engine::Rx::ReactiveProperty<float> assetLoad(0);
    progress.SetObservable(download.AsObservable(), assetLoad.AsObservable());
    // Stops here when nothing was announced, since front() needs a first element.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.front(), 1.0f);
}

}  // namespace LoadProgressTesting
}  // namespace Tamsine
