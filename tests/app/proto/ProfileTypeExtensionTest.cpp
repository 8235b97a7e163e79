/*
 * Checks the label shown for each login status and the empty label for a number without one.
 */
#include <gtest/gtest.h>

#include "app/network/proto/ProfileTypeExtension.h"

namespace {

using Tamsine::ProfileTypeExtension;

TEST(ProfileTypeExtensionTest, LabelsOfEveryLoginStatusAndEmptyForTheRest) {
    const struct {
        pb::LoginStatus::Enum status;
        const char* label;
    } cases[] = {
        {pb::LoginStatus::OLINE, "オンライン"},  {pb::LoginStatus::HOUR_24, "24時間以内"},
        {pb::LoginStatus::DAY_3, "3日以内"},     {pb::LoginStatus::WEEK_1, "1週間以内"},
        {pb::LoginStatus::WEEK_2, "2週間以内"},  {pb::LoginStatus::MONTH_1, "1か月以内"},
        {pb::LoginStatus::OTHER, "1か月以上"},   {static_cast<pb::LoginStatus::Enum>(7), ""},
    };
    // The cast to int makes a failure print the status number.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(ProfileTypeExtension::ToLabel(c.status), c.label);
    }
    // Seven labelled statuses and a size of 7 leave no room for an entry the cases miss; the
    // number 7 itself is the one tested without a label.
    EXPECT_EQ(ProfileTypeExtension::LoginStatusToLabel().size(), 7u);
}

}  // namespace
