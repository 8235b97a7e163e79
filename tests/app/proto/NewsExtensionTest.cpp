/*
 * Checks the labels of news categories 1 to 10 and the empty label outside that range.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "app/network/proto/NewsExtension.h"

namespace {

using Tamsine::NewsExtension;

TEST(NewsExtensionTest, CategoriesOneToTenHaveLabelsAndTheRestNone) {
    const char* const labels[] = {"",           "サービス情報", "不具合", "ニュース", "キャンペーン", "メンテナンス",
                                  "イベント",   "アップデート", "重要",   "対応完了", "その他",       ""};
    // The index is the category number, so the empty texts at 0 and 11 test both numbers just
    // outside the range.
    for (int number = 0; number < static_cast<int>(std::size(labels)); ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(NewsExtension::ToLabel(static_cast<pb::NewsInfo::Category>(number)), labels[number]);
    }
    EXPECT_EQ(NewsExtension::ToLabel(static_cast<pb::NewsInfo::Category>(-1)), "");
}

}  // namespace
