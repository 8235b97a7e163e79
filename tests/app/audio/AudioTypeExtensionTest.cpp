/*
 * Checks that the None member of each sound enum maps to a name, that the BGM name maps back, and
 * that a number outside its enum makes ToName throw instead of giving a default.
 */
#include <gtest/gtest.h>

#include "app/audio/AudioTypeExtension.h"
#include "engine/core/Exceptions.h"

using namespace Tamsine::Audio;

namespace {

TEST(AudioTypeExtensionTest, EverySoundNameIsEmptySoFar) {
    EXPECT_EQ(AudioTypeExtension::ToName(BgmType::None), "");
    EXPECT_EQ(AudioTypeExtension::ToName(SeType::None), "");
    EXPECT_EQ(AudioTypeExtension::ToName(WindowSeType::None), "");
    EXPECT_EQ(AudioTypeExtension::ToName(UISeType::None), "");
    EXPECT_EQ(AudioTypeExtension::ToName(JingleType::None), "");
    // Starts away from None, so the last check proves that the lookup wrote its result.
    BgmType found = static_cast<BgmType>(5);
    EXPECT_TRUE(AudioTypeExtension::BGMCache().TryGetKey("", found));
    EXPECT_EQ(found, BgmType::None);
}

TEST(AudioTypeExtensionTest, AValueThatIsNoMemberIsNotFound) {
    EXPECT_THROW(AudioTypeExtension::ToName(static_cast<SeType>(1)), Engine::KeyNotFoundException);
    EXPECT_THROW(AudioTypeExtension::ToName(static_cast<UISeType>(-1)), Engine::KeyNotFoundException);
}

}  // namespace
