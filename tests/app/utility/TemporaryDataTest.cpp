/*
 * Plays through a scene change on a keyed store of mixed value types: fill it, empty it, put one
 * flag back and check that nothing else is left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/define/TemporaryKey.h"
#include "app/utility/TemporaryData.h"
#include "engine/core/DateTime.h"

namespace Tamsine {
namespace {

enum class FanStatus : std::int32_t { None = 0, Manager = 2 };

TEST(AppTemporaryDataTest, EnteringTheTitleSceneKeepsOnlyAutoSignedIn) {
    TemporaryData data;
    data.Add(TemporaryKey::AutoSignedIn, true);
    data.Add(TemporaryKey::FanManageStatus, FanStatus::Manager);
    data.Add(TemporaryKey::SecondTrialPostData, std::vector<std::uint8_t>{0x08, 0x01});
    data.Add(TemporaryKey::DisplayTimeForActivityPop, Engine::DateTime(2026, 1, 1, Engine::DateTimeKind::Utc));
    EXPECT_EQ(data.Get<FanStatus>(TemporaryKey::FanManageStatus), FanStatus::Manager);

    // Has to be read before Dispose, which removes it with the rest; false stands in if the key is
    // absent.
    const bool autoSignedIn = data.Get(TemporaryKey::AutoSignedIn, false);
    data.Dispose();
    // The store stays usable after Dispose and takes new entries.
    data.Add(TemporaryKey::AutoSignedIn, autoSignedIn);

    EXPECT_TRUE(data.Get<bool>(TemporaryKey::AutoSignedIn));
    for (auto key : {TemporaryKey::FanManageStatus, TemporaryKey::SecondTrialPostData, TemporaryKey::DisplayTimeForActivityPop})
        EXPECT_FALSE(data.ContainsKey(key));
    // Popping a missing key gives an empty vector and does not throw.
    EXPECT_TRUE(data.Pop<std::vector<std::uint8_t>>(TemporaryKey::SecondTrialPostData).empty());
}

}  // namespace
}  // namespace Tamsine
