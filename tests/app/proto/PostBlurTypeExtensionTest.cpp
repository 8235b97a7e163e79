/*
 * Checks the conversion between blur types and their text ids in both directions, including ids
 * and numbers that match no member.
 */
#include <gtest/gtest.h>

#include "app/network/proto/PostBlurTypeExtension.h"

namespace {

using Tamsine::PostBlurTypeExtension;

TEST(PostBlurTypeExtensionTest, IdsAreMemberNamesAndRoundTrip) {
    const struct {
        pb::BlurOption::BlurTypeEnum type;
        const char* id;
    } cases[] = {
        {pb::BlurOption::NONE, "None"},
        {pb::BlurOption::BACK_BLUR, "BackBlur"},
        {pb::BlurOption::FRONT_BLUR, "FrontBlur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(PostBlurTypeExtension::ToId(c.type), c.id);
        EXPECT_EQ(PostBlurTypeExtension::ToEnum(PostBlurTypeExtension::ToId(c.type)), c.type);
    }
}

// Matching is exact: a change of case, an underscore or a trailing space is enough to give NONE,
// and a digit is not read as a number.
TEST(PostBlurTypeExtensionTest, OtherIdsGiveNone) {
    for (const char* id : {"", "backblur", "BACKBLUR", "frontBlur", "BACK_BLUR", "1", "BackBlur "}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(PostBlurTypeExtension::ToEnum(id), pb::BlurOption::NONE);
    }
}

// This direction does not round-trip: 7 becomes "7", but ToEnum() does not accept decimal text.
TEST(PostBlurTypeExtensionTest, UnnamedNumberGivesItsDecimalText) {
    EXPECT_EQ(PostBlurTypeExtension::ToId(static_cast<pb::BlurOption::BlurTypeEnum>(7)), "7");
}

}  // namespace
