/*
 * Exercises four stores of outfit settings through a database fixture, looking at each from two
 * sides: the typed value an accessor returns, and the raw JSON documents that Documents lists for
 * the same store. The tests start from an empty store, so the first expectations pin down what a
 * read gives before anything is saved, and whether that read writes. After that come partial
 * writes, overwrites and deletes, which show what a store keeps and what falls back to a default.
 * The reset switches are also measured against the DefaultResetItem table, whose order the
 * expected lists follow.
 */
#include <gtest/gtest.h>

#include "app/coord/Define.h"
#include "tests/app/savedata/DraftStoreFixture.h"

namespace Tamsine::SaveData::CoordSettingStoresTesting {
namespace {

using namespace DraftTesting;
using nlohmann::ordered_json;
using Filter::FilterDefine;
using Tamsine::Coord::PublishOption;
using ResetType = Coord::CoordResetStateAccessor::ResetType;

class CoordSettingStoresTest : public DraftStoreFixture {
protected:
    CoordPostSettingAccessor& PostSetting() { return db->CoordPostSettingAccessor(); }
    ItemSortAccessor& ItemSort() { return db->CoordItemSortAccessor(); }
    Coord::CoordResetItemAccessor& ResetItems() { return db->CoordResetItemAccessor(); }
    Coord::CoordResetStateAccessor& ResetState() { return db->CoordResetStateAccessor(); }

    // The switch the outfit editor uses for each category of its table, in the table's order.
    std::vector<bool> EffectiveSwitches() {
        // A stored document wins even when its value is false; the table's fallback counts only
        // when Get finds nothing. With TOP stored as off, its entry is false although the table
        // says true.
        std::vector<bool> switches;
        for (const auto& [category, fallback] : Tamsine::Coord::Define::DefaultResetItem) {
            const auto stored = ResetItems().Get(category);
            switches.push_back(stored ? stored->IsOn : fallback);
        }
        return switches;
    }
};

TEST_F(CoordSettingStoresTest, PostSettingsStartFromTheDefaultsWithoutWritingThem) {
    const auto setting = PostSetting().Get();
    EXPECT_TRUE(setting.ApplyCoord);
    EXPECT_FALSE(setting.ResetCoord);
    EXPECT_EQ(setting, CoordPostSettingAccessor::PostSettingData{});
    EXPECT_EQ(Documents(PostSetting()), ordered_json::array());

    // The first write of a single flag creates the whole document, with the other members at their
    // defaults.
    PostSetting().SaveApplyCoord(false);
    EXPECT_EQ(Documents(PostSetting()), ordered_json::parse(R"([{"Id":1,"SwitchOption":"All","SwitchWithFan":false,
        "PairOption":"All","PairWithFan":false,"Save":false,"ApplyCoord":false,"ResetCoord":false}])"));
}

// Save covers the publish options, the two fan flags and the Save flag, but neither ApplyCoord nor
// ResetCoord. The chosen data carries the opposite of both stored values (true against false,
// false against true), so a Save that wrote them would show.
TEST_F(CoordSettingStoresTest, EachPostSettingWriteKeepsWhatItDoesNotName) {
    PostSetting().SaveApplyCoord(false);
    PostSetting().SaveCoordReset(true);
    CoordPostSettingAccessor::PostSettingData chosen;
    chosen.SwitchOption = PublishOption::Disable;
    chosen.SwitchWithFan = true;
    chosen.PairOption = PublishOption::Mutual;
    chosen.PairWithFan = true;
    chosen.Save = true;
    chosen.ApplyCoord = true;
    chosen.ResetCoord = false;
    PostSetting().Save(chosen);
    auto stored = PostSetting().Get();
    EXPECT_EQ(stored.SwitchOption, PublishOption::Disable);
    EXPECT_EQ(stored.PairOption, PublishOption::Mutual);
    EXPECT_TRUE(stored.SwitchWithFan && stored.PairWithFan && stored.Save);
    EXPECT_FALSE(stored.ApplyCoord);
    EXPECT_TRUE(stored.ResetCoord);

    // Dropping the flag also puts both options back to All and clears the fan flags, while
    // ApplyCoord and ResetCoord keep the values written on their own.
    PostSetting().DropSaveFlag();
    stored = PostSetting().Get();
    EXPECT_EQ(stored.SwitchOption, PublishOption::All);
    EXPECT_EQ(stored.PairOption, PublishOption::All);
    EXPECT_FALSE(stored.SwitchWithFan || stored.PairWithFan || stored.Save);
    EXPECT_FALSE(stored.ApplyCoord);
    EXPECT_TRUE(stored.ResetCoord);
    // Five writes so far, all to the same document.
    EXPECT_EQ(Documents(PostSetting()).size(), 1u);
}

TEST_F(CoordSettingStoresTest, TheKeptSortOrderIsOneDocumentOfThePairsInOrder) {
    EXPECT_FALSE(ItemSort().GetData());
    ItemSort().SetData({{FilterDefine::SortType::Release, FilterDefine::Sort::Desc}});
    // Replaces the Release entry saved just before instead of adding to it. The list order is part
    // of the data: Possessions has to stay ahead of AcquisitionTime.
    ItemSort().SetData({{FilterDefine::SortType::Possessions, FilterDefine::Sort::Asc},
                        {FilterDefine::SortType::AcquisitionTime, FilterDefine::Sort::None}});
    EXPECT_TRUE(DocumentsHave(Documents(ItemSort()), ordered_json::parse(R"([{"UseSortData":true,"SortDataList":[
        {"SortType":"Possessions","Sort":"Asc"},{"SortType":"AcquisitionTime","Sort":"None"}]}])")));
    const auto data = ItemSort().GetData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->UseSortData);
    EXPECT_EQ(data->SortDataList.size(), 2u);
    ItemSort().ClearData();
    EXPECT_FALSE(ItemSort().GetData());
    // An empty list is still stored data, so GetData returns a value here, whereas after ClearData
    // it returns none.
    ItemSort().SetData({});
    EXPECT_TRUE(ItemSort().GetData()->SortDataList.empty());
}

TEST_F(CoordSettingStoresTest, ResetSwitchesAreKeptPerCategoryAndOthersKeepTheTableDefault) {
    std::vector<bool> defaults;
    for (const auto& entry : Tamsine::Coord::Define::DefaultResetItem) defaults.push_back(entry.second);
    EXPECT_EQ(EffectiveSwitches(), defaults);

    ResetItems().SaveSetting(pb::TOP, false);
    ResetItems().SaveSetting(pb::DRESS, true);
    ResetItems().SaveSetting(pb::PLACE, true);  // no switch: ignored
    // A repeated save updates the document, because the Id is the category's number: DRESS stays
    // the single document with Id 10.
    ResetItems().SaveSetting(pb::DRESS, true);
    EXPECT_TRUE(DocumentsHave(Documents(ResetItems()), ordered_json::parse(R"([
        {"Id":10,"Category":10,"IsOn":true},{"Id":31,"Category":31,"IsOn":false}])")));
    EXPECT_FALSE(ResetItems().Get(pb::PLACE));
    EXPECT_FALSE(ResetItems().Get(pb::BOTTOM));

    auto expected = defaults;
    // These positions follow the order of DefaultResetItem, so reordering or extending that table
    // means adjusting them.
    expected[0] = true;    // Dress
    expected[25] = false;  // Top
    EXPECT_EQ(EffectiveSwitches(), expected);
    EXPECT_TRUE(expected[26]);  // Bottom, never stored, stays on

    // Every category of the table can be switched either way.
    for (const auto& [category, fallback] : Tamsine::Coord::Define::DefaultResetItem)
        ResetItems().SaveSetting(category, !fallback);
    std::vector<bool> flipped;
    for (const bool value : defaults) flipped.push_back(!value);
    EXPECT_EQ(EffectiveSwitches(), flipped);
    // TOP and DRESS were already stored and are overwritten, so the count is one document for each
    // of the 27 table entries, with PLACE still absent.
    EXPECT_EQ(ResetItems().GetAll().size(), 27u);

    ResetItems().DeleteAll();
    EXPECT_EQ(EffectiveSwitches(), defaults);
}

TEST_F(CoordSettingStoresTest, TheResetStateIsWrittenWithItsDefaultOnTheFirstRead) {
    EXPECT_EQ(Coord::CoordResetStateAccessor::GetDefault().ResetType, ResetType::Simple);
    // GetDefault leaves the store empty; the GetState below is the call that inserts the document.
    EXPECT_EQ(Documents(ResetState()), ordered_json::array());
    EXPECT_EQ(ResetState().GetState().ResetType, ResetType::Simple);
    EXPECT_EQ(ResetState().GetState().Id, 1);
    EXPECT_EQ(Documents(ResetState()), ordered_json::parse(R"([{"Id":1,"ResetType":"Simple"}])"));

    ResetState().SetResetType(ResetType::Detail);
    EXPECT_EQ(ResetState().GetState().ResetType, ResetType::Detail);
    EXPECT_EQ(Documents(ResetState()), ordered_json::parse(R"([{"Id":1,"ResetType":"Detail"}])"));
}

// No GetState comes first here, so the setter itself has to create document 1, and ends with
// Detail in it and no second document.
TEST_F(CoordSettingStoresTest, SettingTheResetTypeOnAnEmptyStoreInsertsTheStateFirst) {
    ResetState().SetResetType(ResetType::Detail);
    EXPECT_EQ(Documents(ResetState()), ordered_json::parse(R"([{"Id":1,"ResetType":"Detail"}])"));
}

}  // namespace
}  // namespace Tamsine::SaveData::CoordSettingStoresTesting
