/*
 * Checks that a theme row answers id and name from the message it holds, and that unset texts read
 * as empty.
 */
#include <gtest/gtest.h>

#include "app/network/proto/IThemeMasterData.h"
#include "app/network/proto/ThemeMasterRow.h"

namespace {

using Tamsine::Proto::IThemeMasterData;
using Tamsine::Proto::ThemeMasterRow;

TEST(ThemeMasterRowTest, ViewHoldsIdAndNameAndTheRowKeepsItsOrder) {
    pb::ThemeMaster::Data data;
    data.set_theme_id("t1");
    data.set_name("Spring");
    data.set_order(4);
    const auto row = ThemeMasterRow::Create(data);
    const IThemeMasterData& view = *row;

    EXPECT_EQ(view.ThemeId(), "t1");
    EXPECT_EQ(view.Name(), "Spring");
    // The order is read through Row(), on the row itself and not on the view.
    EXPECT_EQ(row->Row().order(), 4);
    // Equal addresses show that the name is not copied.
    EXPECT_EQ(&view.Name(), &row->Row().name());
}

TEST(ThemeMasterRowTest, UnsetRowReadsAsEmptyTexts) {
    const ThemeMasterRow row{pb::ThemeMaster::Data()};
    EXPECT_EQ(row.ThemeId(), "");
    EXPECT_EQ(row.Name(), "");
}

}  // namespace
