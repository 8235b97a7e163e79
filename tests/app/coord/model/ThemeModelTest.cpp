/*
 * Checks how ThemeModel groups items by theme, orders the themes and keeps the resulting lists,
 * with hand-filled master rows as its data. A test fills `themes` through Add, and `items`
 * together with `master` through AddItem, then calls Make and reads the model through
 * GetThemeSort, GetThemeItemList or GetThemeInfoList. SortIds and the joined id strings flatten a
 * result, so one comparison covers both its content and its order. The model and the filter are
 * given the addresses of the fixture's rows, so rows and items go in before Make is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/model/ThemeModel.h"
#include "app/filter/FilterModel.h"
#include "tests/app/filter/FilterTestItems.h"
#include "tests/support/RowThemeMaster.h"

namespace ThemeModelTest {
namespace {

using namespace FilterTesting;
using Tamsine::Coord::ThemeModel;
using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterModel;

using ThemeRows = TestSupport::RowThemeMaster;

// The number beside each id is the item's place inside that theme. It is separate from the number
// given to themes.Add, which ranks the theme itself.
std::vector<pb::ItemMaster::ThemeInfo> In(std::vector<std::pair<std::string, std::int32_t>> themes) {
    std::vector<pb::ItemMaster::ThemeInfo> infos;
    for (auto& [id, order] : themes) {
        pb::ItemMaster::ThemeInfo info;
        info.set_theme_id(id);
        info.set_theme_order(order);
        infos.push_back(std::move(info));
    }
    return infos;
}

std::string SortIds(const std::vector<ThemeModel::ThemeSort>& keys) {
    std::string ids;
    for (const auto& key : keys) ids += (ids.empty() ? "" : ",") + key.Id;
    return ids;
}

class ThemeModelTest : public ::testing::Test {
protected:
    // Stores the item and a master row under the same id, so that the model can find the row. The
    // parameter `themes` hides the fixture's member of that name. An item that must have no row is
    // pushed to `items` directly instead.
    void AddItem(const TestItem& item, std::vector<std::pair<std::string, std::int32_t>> themes, bool rental = false,
                 pb::ItemRarity::Enum rarity = pb::ItemRarity::R) {
        items.push_back(MakeItem(item, rental, In(std::move(themes))));
        PutRow(master, item.id, item.id, rarity, true, false, item.category);
    }
    ThemeModel Make() { return ThemeModel(&themes, items, &master); }

    ThemeRows themes;
    TestSupport::RowItemMaster master;
    // Holds the address of `master`, which is declared above it and so is built before it and
    // destroyed after it.
    FilterModel filter{&master};
    Tamsine::Filter::IFilter::Items items;
};

// The rental themes hold the oldest items, at 1 and 5, yet they lead under both sorts. rentB stays
// before rentA because it was added to the master first; newest first would have put 5 ahead of 1.
// Setting the sort swaps just old and new.
TEST_F(ThemeModelTest, RentalThemesLeadInMasterOrderWhateverTheSort) {
    themes.Add("old", "Old", 0);
    themes.Add("rentB", "B", 0);
    themes.Add("new", "New", 0);
    themes.Add("rentA", "A", 0);
    AddItem({"o", pb::DRESS, 1, 1000}, {{"old", 0}});
    AddItem({"n", pb::DRESS, 1, 9000}, {{"new", 0}});
    AddItem({"rb", pb::DRESS, 1, 1}, {{"rentB", 0}}, true);
    AddItem({"ra", pb::HAIR, 1, 5}, {{"rentA", 0}}, true);
    const ThemeModel model = Make();
    EXPECT_EQ(SortIds(model.GetThemeSort(pb::THEME_AVATAR, filter)), "rentB,rentA,new,old");
    filter.SetSort({{FilterDefine::SortType::AcquisitionTime, FilterDefine::Sort::Desc}});
    EXPECT_EQ(SortIds(model.GetThemeSort(pb::THEME_AVATAR, filter)), "rentB,rentA,old,new");
}

TEST_F(ThemeModelTest, TheOrderBreaksTiesWithinOneSecondAndOrderZeroKeepsTheExactTime) {
    themes.Add("two", "Two", 2);
    themes.Add("one", "One", 1);
    themes.Add("zero", "Zero", 0);
    AddItem({"a", pb::DRESS, 1, 5'000'100, 700}, {{"two", 0}});
    AddItem({"b", pb::DRESS, 1, 5'000'900, 700}, {{"one", 0}});
    AddItem({"c", pb::DRESS, 1, 5'000'500, 700}, {{"zero", 0}});
    AddItem({"d", pb::DRESS, 1, 4'000'000, 300}, {{"zero", 0}});
    const auto keys = Make().GetThemeSort(pb::THEME_AVATAR, filter);
    ASSERT_EQ(keys.size(), 3u);
    // Newest first: zero keeps 5,000,500; one is 5,000,000 - 1; two is 5,000,000 - 2.
    EXPECT_EQ(SortIds(keys), "zero,one,two");
    // The theme has two items and its key draws on both: the later acquisition comes from c and
    // the earlier start, 300, from d.
    EXPECT_EQ(keys[0].AcquisitionTime, 5'000'500);
    EXPECT_EQ(keys[0].StartedTime, 300);
    EXPECT_EQ(keys[0].Name, "Zero");
    // b's 5,000,900 drops to the whole second before its theme's order is taken off. The start
    // time loses the order without such rounding: 700 - 1 = 699.
    EXPECT_EQ(keys[1].AcquisitionTime, 4'999'999);
    EXPECT_EQ(keys[1].StartedTime, 699);
    EXPECT_EQ(keys[2].AcquisitionTime, 4'999'998);
}

// Taking 2,000,000,000 off INT64_MIN, or adding it to INT64_MAX through the negative order, would
// overflow, so the keys stop at the ends of the range. Wrapped values would also swap the two
// themes.
TEST_F(ThemeModelTest, ExtremeTimesAndOrdersDoNotWrap) {
    themes.Add("low", "Low", 2'000'000'000);
    themes.Add("high", "High", -2'000'000'000);
    AddItem({"a", pb::DRESS, 1, INT64_MIN, INT64_MIN}, {{"low", 0}});
    AddItem({"b", pb::DRESS, 1, INT64_MAX, INT64_MAX}, {{"high", 0}});
    const auto keys = Make().GetThemeSort(pb::THEME_AVATAR, filter);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Id, "high");
    EXPECT_EQ(keys[0].StartedTime, INT64_MAX);
    EXPECT_EQ(keys[0].AcquisitionTime, INT64_MAX);
    EXPECT_EQ(keys[1].StartedTime, INT64_MIN);
    EXPECT_EQ(keys[1].AcquisitionTime, INT64_MIN);
}

TEST_F(ThemeModelTest, ItemsFollowTheThemeOrderAndAnItemIsListedUnderEachOfItsThemes) {
    themes.Add("t1", "First", 0);
    themes.Add("t2", "Second", 0);
    AddItem({"a"}, {{"t1", 3}, {"t2", 1}});
    // Names t1 twice, at 1 and at 9, and is listed there once, at 1.
    AddItem({"b"}, {{"t1", 1}, {"t1", 9}});
    AddItem({"c"}, {{"t1", 3}});
    // This category is outside the avatar tab but inside THEME_ALL, where order 0 puts the item
    // first. a and c tie at 3 and stay in the order they were added.
    AddItem({"room", pb::TOP}, {{"t1", 0}});
    const ThemeModel model = Make();
    std::string order;
    for (const auto& theme : model.GetThemeItemList(pb::THEME_AVATAR, "t1")) order += theme.Data->ItemId() + ":" + std::to_string(theme.Order) + " ";
    EXPECT_EQ(order, "b:1 a:3 c:3 ");
    const auto list = Make().GetThemeInfoList(pb::THEME_ALL, filter, true);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].ThemeName, "First");
    EXPECT_EQ(Ids((*list)[0].ItemList), "room,b,a,c");
    EXPECT_EQ(Ids((*list)[1].ItemList), "a");
}

TEST_F(ThemeModelTest, AnEmptiedThemeIsLeftOutAndTheKeptListStaysUntilReload) {
    themes.Add("t1", "First", 0);
    themes.Add("t2", "Second", 0);
    AddItem({"a"}, {{"t1", 0}}, false, pb::ItemRarity::SR);
    AddItem({"b"}, {{"t2", 0}}, false, pb::ItemRarity::R);
    ThemeModel model = Make();
    const auto all = model.GetThemeInfoList(pb::THEME_AVATAR, filter, true);
    EXPECT_EQ(all->size(), 2u);
    filter.SetRarityList({{pb::ItemRarity::SR, true}, {pb::ItemRarity::R, false}});
    const auto kept = model.GetThemeInfoList(pb::THEME_AVATAR, filter, false);
    // Pointers are compared: without the reload flag the earlier list object comes back, although
    // the filter now rejects b.
    EXPECT_EQ(kept, all);
    EXPECT_EQ(kept->size(), 2u);
    const auto reloaded = model.GetThemeInfoList(pb::THEME_AVATAR, filter, true);
    EXPECT_NE(reloaded, all);
    ASSERT_EQ(reloaded->size(), 1u);
    EXPECT_EQ((*reloaded)[0].ThemeName, "First");
    EXPECT_EQ(model.GetThemeInfoList(pb::THEME_AVATAR, filter, false), reloaded);
}

TEST_F(ThemeModelTest, TabsTakeTheirCategoriesAndAnyOtherTabIsEmptyAndKept) {
    themes.Add("t", "T", 0);
    AddItem({"dress", pb::DRESS}, {{"t", 0}});
    AddItem({"face", pb::FACELINE}, {{"t", 1}});
    AddItem({"music", pb::MUSIC}, {{"t", 2}});
    // This category belongs to none of the three theme tabs, so the id appears in no result below,
    // THEME_ALL included.
    AddItem({"filter", pb::POST_FILTER}, {{"t", 3}});
    AddItem({"quad", pb::QUAD_PLACE}, {{"t", 4}});
    ThemeModel model = Make();
    const auto idsOf = [&](pb::ItemCategory tab) {
        std::string ids;
        for (const auto& theme : model.GetThemeItemList(tab, "t")) ids += (ids.empty() ? "" : ",") + theme.Data->ItemId();
        return ids;
    };
    EXPECT_EQ(idsOf(pb::THEME_AVATAR), "dress,face");
    EXPECT_EQ(idsOf(pb::THEME_SCENE), "music,quad");
    EXPECT_EQ(idsOf(pb::THEME_ALL), "dress,face,music,quad");
    EXPECT_EQ(idsOf(pb::DRESS), "");
    const auto other = model.GetThemeInfoList(static_cast<pb::ItemCategory>(102), filter, true);
    EXPECT_TRUE(other->empty());
    EXPECT_EQ(model.GetThemeInfoList(static_cast<pb::ItemCategory>(102), filter, false), other);
}

TEST_F(ThemeModelTest, ARentalItemWithoutAMasterRowBelongsToNoTab) {
    themes.Add("own", "Own", 0);
    themes.Add("rent", "Rent", 0);
    AddItem({"mine", pb::DRESS, 1, 10}, {{"own", 0}, {"rent", 0}});
    // Pushed straight to `items`, so that `master` has no row for it; AddItem would have written
    // one.
    items.push_back(MakeItem({"gone", pb::DRESS, 1, 99}, true, In({{"rent", 0}})));
    const ThemeModel model = Make();
    EXPECT_FALSE(model.IsCategoryType(*items.back(), pb::THEME_AVATAR));
    // Counted, it would make "rent" a rental theme acquired at 99.
    const auto keys = model.GetThemeSort(pb::THEME_AVATAR, filter);
    EXPECT_EQ(SortIds(keys), "own,rent");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].AcquisitionTime, 10);
}

}  // namespace
}  // namespace ThemeModelTest
