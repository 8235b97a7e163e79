/*
 * Checks the labels of relations 1 to 3 and the empty label for numbers outside them.
 */
#include <gtest/gtest.h>

#include "app/network/proto/FollowRelationExtension.h"

namespace {

using Tamsine::FollowRelationExtension;

TEST(FollowRelationExtensionTest, LabelsOfEveryRelationAndEmptyForTheRest) {
    const struct {
        int number;
        const char* label;
    } cases[] = {
        {0, ""}, {1, "フォロー中"}, {2, "フォロワー"}, {3, "相互フォロー"}, {4, ""}, {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FollowRelationExtension::ToLabel(static_cast<pb::FollowRelation::Enum>(c.number)), c.label);
    }
    // The size check also fails when the table gains an entry for a number the cases above do not
    // list.
    EXPECT_EQ(FollowRelationExtension::FollowRelationToLabel().size(), 4u);
}

}  // namespace
