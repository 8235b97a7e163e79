/*
 * Checks where Paths::FreeSpaceBytes takes its answer from: the value given to SetFreeSpaceMb,
 * then the environment variable, then the file system. The first two outlast a test, so the
 * fixture clears both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/Paths.h"

namespace Engine {
namespace FreeSpaceTesting {

class FreeSpaceTest : public testing::Test {
protected:
    ~FreeSpaceTest() override {
        Paths::SetFreeSpaceMb(std::nullopt);
        ::unsetenv("PLUMETTA_FREESPACEMB");
    }
    ScopedPaths paths;
};

TEST_F(FreeSpaceTest, TheHookThenTheSettingThenTheFileSystem) {
    // Read before either setting is in place, as the reference for the file system answer. The
    // later comparison allows 512 MB because other programs may use the disk meanwhile.
    const std::uint64_t real = Paths::FreeSpaceBytes(Paths::temporaryCachePath());

    ::setenv("PLUMETTA_FREESPACEMB", "100", 1);
    EXPECT_EQ(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), 100u * 1048576u);
    Paths::SetFreeSpaceMb(7);
    EXPECT_EQ(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), 7u * 1048576u);
    EXPECT_EQ(Paths::FreeSpaceBytes("/no/such/folder"), 7u * 1048576u) << "the stand-in holds for any folder";
    // Zero counts as a value, a full disk; only nullopt removes the hook.
    Paths::SetFreeSpaceMb(0);
    EXPECT_EQ(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), 0u);

    Paths::SetFreeSpaceMb(std::nullopt);
    EXPECT_EQ(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), 100u * 1048576u);
    ::setenv("PLUMETTA_FREESPACEMB", "-5", 1);
    EXPECT_NEAR(static_cast<double>(Paths::FreeSpaceBytes(Paths::temporaryCachePath())), static_cast<double>(real),
                512.0 * 1048576)
        << "a negative setting is not a free space";
    ::unsetenv("PLUMETTA_FREESPACEMB");
    EXPECT_THROW(Paths::FreeSpaceBytes("/no/such/folder"), IOException);
}

TEST_F(FreeSpaceTest, HugeMegabytesStayInRange) {
    // Multiplying by 1048576 would wrap past 64 bits, so the result stops at the maximum.
    Paths::SetFreeSpaceMb(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace FreeSpaceTesting
}  // namespace Engine
