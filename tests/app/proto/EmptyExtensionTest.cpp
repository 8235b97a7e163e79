/*
 * Pins EmptyExtension::Default() to one shared instance, compared by address, and checks that it
 * encodes to zero bytes.
 */
#include <gtest/gtest.h>

#include "app/network/proto/EmptyExtension.h"

namespace {

using Tamsine::EmptyExtension;

TEST(EmptyExtensionTest, OneSharedInstanceThatEncodesToNothing) {
    const auto& first = EmptyExtension::Default();
    EXPECT_EQ(&first, &EmptyExtension::Default());
    EXPECT_EQ(first.ByteSizeLong(), 0u);
    EXPECT_EQ(first.SerializeAsString(), "");
}

}  // namespace
