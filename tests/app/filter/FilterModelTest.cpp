/*
 * Checks the filter model through tables of cases: conditions go in through its setters, and the
 * items it keeps, their order and the labels come back out. Filter cases run one item each against
 * a shared set of master rows, while sort cases run one fixed list and compare the ids joined as
 * text. Sorting and labels get a null master, which they must do without. The last tests cover the
 * condition tables themselves: what setting accepts, what loading rejects and what clearing
 * leaves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/filter/FilterDefine.h"
#include "app/filter/FilterModel.h"
#include "app/filter/SortExtension.h"
#include "app/filter/SortTypeExtension.h"
#include "tests/app/filter/FilterTestItems.h"

namespace FilterModelTest {
namespace {

using namespace FilterTesting;
using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterModel;
using Tamsine::Filter::ThemeSortKey;
using Sort = FilterDefine::Sort;
using SortType = FilterDefine::SortType;

// ---- ExecuteFilter: each rule in its order

struct FilterCase {
    const char* name;
    std::function<void(FilterModel&)> set;
    TestItem item;
    bool passes;
    // When false the model gets a null master, so only items that pass without a lookup survive.
    bool withMaster = true;
};

void GiftableOnly(FilterModel& model) { model.SetCanPresentFilter(true); }
// Leaves R out, so the table covers three states: SR is on, SSR and N are off, and an R item finds
// no entry at all.
void OnlySrOn(FilterModel& model) {
    model.SetRarityList({{pb::ItemRarity::SSR, false}, {pb::ItemRarity::SR, true}, {pb::ItemRarity::N, false}});
}

// Rarity needs the closest reading. Under OnlySrOn an R item passes because the table has no entry
// for it, while an SSR item meets an entry that is off and drops. NONE is judged by the N entry,
// and there a missing entry counts as off, so {SR, true} alone drops it. With 9 on and SR off no
// known rarity is on, so even NONE passes. The last case owns one SR item, which the rarity rule
// would keep, so the drop comes from the giftable rule.
const FilterCase FilterCases[] = {
    // Rule 1: non-display categories pass before anything is looked up.
    {"SkinWithoutRowPasses", GiftableOnly, {"skin", pb::SKIN, 0}, true},
    {"FacelineWithoutMasterPasses", nullptr, {"face", pb::FACELINE}, true, false},
    {"PostFilterPasses", OnlySrOn, {"pf", pb::POST_FILTER}, true},
    // Rule 2.
    {"DisplayItemWithoutMasterDropped", nullptr, {"dress"}, false, false},
    {"DisplayItemWithoutRowDropped", nullptr, {"unknown"}, false},
    // Rule 3: giftable keeps items owned at least twice that can be presented and are not initial.
    {"GiftableOwnedOnceDropped", GiftableOnly, {"dress", pb::DRESS, 1}, false},
    {"GiftableOwnedTwicePasses", GiftableOnly, {"dress", pb::DRESS, 2}, true},
    {"GiftableNotPresentableDropped", GiftableOnly, {"nogift", pb::DRESS, 5}, false},
    {"GiftableInitialItemDropped", GiftableOnly, {"init", pb::DRESS, 5}, false},
    {"NotPresentablePassesWithoutGiftable", nullptr, {"nogift", pb::DRESS, 1}, true},
    // Rule 4: ordinal, case-sensitive, no width folding.
    {"SearchFindsASubstring", [](FilterModel& m) { m.SetSearchText("bon D"); }, {"dress"}, true},
    {"SearchIsCaseSensitive", [](FilterModel& m) { m.SetSearchText("ribbon"); }, {"dress"}, false},
    {"SearchDoesNotFoldWidth", [](FilterModel& m) { m.SetSearchText("Ｒｉｂｂｏｎ"); }, {"dress"}, false},
    {"SearchFindsJapanese", [](FilterModel& m) { m.SetSearchText("リボン"); }, {"jp"}, true},
    // Rules 5 to 7.
    {"NoRarityOnPassesAll", nullptr, {"rare"}, true},
    {"OnlySrOnKeepsSr", OnlySrOn, {"sr"}, true},
    {"OnlySrOnDropsAnOffRarity", OnlySrOn, {"ssr"}, false},
    {"ARarityWithoutEntryPasses", OnlySrOn, {"rare"}, true},
    {"RarityNoneDroppedWhenNIsOff", OnlySrOn, {"norarity"}, false},
    {"RarityNonePassesWhenNIsOn", [](FilterModel& m) { m.SetRarityList({{pb::ItemRarity::N, true}}); }, {"norarity"}, true},
    {"RarityNoneDroppedWithoutAnNEntry", [](FilterModel& m) { m.SetRarityList({{pb::ItemRarity::SR, true}}); }, {"norarity"}, false},
    // A rarity outside the table switched on turns no rarity rule on.
    {"AnUnknownRarityOnFiltersNothing",
     [](FilterModel& m) { m.SetRarityList({{static_cast<pb::ItemRarity::Enum>(9), true}, {pb::ItemRarity::SR, false}}); },
     {"norarity"}, true},
    // The giftable rule comes before the rarity rules.
    {"GiftableBeforeRarity", [](FilterModel& m) { m.SetCanPresentFilter(true); OnlySrOn(m); }, {"sr", pb::DRESS, 1}, false},
};

class ExecuteFilterTest : public ::testing::TestWithParam<FilterCase> {
protected:
    // The two trailing flags are presentable, then initial; rows that omit them are presentable
    // and not initial, which the giftable cases for dress rely on. The ids skin, pf and unknown
    // have no row here, and their cases depend on that.
    ExecuteFilterTest() {
        PutRow(master, "dress", "Ribbon Dress", pb::ItemRarity::R);
        PutRow(master, "nogift", "Plain", pb::ItemRarity::R, false);
        PutRow(master, "init", "Starter", pb::ItemRarity::R, true, true);
        PutRow(master, "jp", "赤いリボン", pb::ItemRarity::N);
        PutRow(master, "rare", "Rare", pb::ItemRarity::R);
        PutRow(master, "sr", "Super", pb::ItemRarity::SR);
        PutRow(master, "ssr", "Super S", pb::ItemRarity::SSR);
        PutRow(master, "norarity", "None", pb::ItemRarity::NONE);
    }
    TestSupport::RowItemMaster master;
};

TEST_P(ExecuteFilterTest, AppliesTheFirstRuleThatDecides) {
    FilterModel model(GetParam().withMaster ? &master : nullptr);
    if (GetParam().set) GetParam().set(model);
    const auto items = MakeItems({GetParam().item});
    EXPECT_EQ(model.ExecuteFilter(items).size(), GetParam().passes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rules, ExecuteFilterTest, ::testing::ValuesIn(FilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// b has an R entry that is off and falls out; s is a skin without a row and still passes, keeping
// its place between c and a. The second check shows that the filter does not erase from the list
// it was given.
TEST(FilterModelFilter, KeepsInputOrderAndLeavesTheInputAlone) {
    TestSupport::RowItemMaster master;
    PutRow(master, "a", "A", pb::ItemRarity::SR);
    PutRow(master, "b", "B", pb::ItemRarity::R);
    PutRow(master, "c", "C", pb::ItemRarity::SR);
    FilterModel model(&master);
    model.SetRarityList({{pb::ItemRarity::SR, true}, {pb::ItemRarity::R, false}});
    const auto items = MakeItems({{"c"}, {"b"}, {"s", pb::SKIN}, {"a"}});
    EXPECT_EQ(Ids(model.ExecuteFilter(items)), "c,s,a");
    EXPECT_EQ(Ids(items), "c,b,s,a");
}

// ---- ExecuteSort

// Input order: a, s1, b, c, s2, d, e; s1 and s2 are skins, the rest dresses.
const std::vector<TestItem> SortItems = {
    {"a", pb::DRESS, 3, 500, 10, 0},   {"s1", pb::SKIN, 1, 100, 0, 0},  {"b", pb::DRESS, 1, 200, 30, 900},
    {"c", pb::DRESS, 3, 500, 20, 100}, {"s2", pb::SKIN, 1, 300, 0, 0},  {"d", pb::DRESS, 2, 100, 30, 0},
    {"e", pb::DRESS, 1, 300, 10, 900},
};

struct SortCase {
    const char* name;
    FilterDefine::SortTable sort;
    // An absent list reaches ExecuteSort as a null pointer, an empty one as a pointer to an empty
    // vector; both must mean that nothing is pulled forward.
    std::optional<std::vector<std::string>> newIds;
    std::optional<std::vector<std::string>> firstIds;
    const char* expected;
};

// Builds a table in the four-entry shape the sort dialog answers with, with at most one type
// switched on. Passing None leaves every entry off whatever type is named, as the AllNone cases
// do.
FilterDefine::SortTable Dialog(SortType type, Sort order) {
    FilterDefine::SortTable table{{SortType::AcquisitionTime, Sort::None}, {SortType::Release, Sort::None},
                                  {SortType::Possessions, Sort::None}, {SortType::LastUseTime, Sort::None}};
    // The enum value serves as the index, so the entries above must stand in enum order: Release
    // is 1 and lands on the second one. A type outside 0 to 3 must not be passed.
    table[static_cast<std::size_t>(type)].second = order;
    return table;
}

// Skins lead every result, newest acquisition first, so s2 (300) precedes s1 (100) whatever the
// sort or the lists say. In FirstThenNewThenRest the first ids b (200) and e (300) become e, b;
// missing matches nothing; of the new ids b is already placed, which leaves d; a and c, both 500,
// follow in input order. For the first ids c and a, tied at 500, the list's own order wins over
// input order. With all entries off the rest still gets sorted: d (100), b (200), e (300), then a
// and c.
const SortCase SortCases[] = {
    {"DefaultNewestFirstTiesInInputOrder", FilterDefine::DefaultSort(), {}, {}, "s2,s1,a,c,e,b,d"},
    {"AcquisitionDesc", Dialog(SortType::AcquisitionTime, Sort::Desc), {}, {}, "s2,s1,d,b,e,a,c"},
    {"ReleaseAscLatestFirst", Dialog(SortType::Release, Sort::Asc), {}, {}, "s2,s1,b,d,c,a,e"},
    {"ReleaseDescEarliestFirst", Dialog(SortType::Release, Sort::Desc), {}, {}, "s2,s1,a,e,c,b,d"},
    {"PossessionsAscMostFirst", Dialog(SortType::Possessions, Sort::Asc), {}, {}, "s2,s1,a,c,d,b,e"},
    {"PossessionsDescFewestFirst", Dialog(SortType::Possessions, Sort::Desc), {}, {}, "s2,s1,b,e,d,a,c"},
    // Never-used items follow, newest acquisition first, in both orders.
    {"LastUseAscRecentFirst", Dialog(SortType::LastUseTime, Sort::Asc), {}, {}, "s2,s1,b,e,c,a,d"},
    {"LastUseDescLeastRecentFirst", Dialog(SortType::LastUseTime, Sort::Desc), {}, {}, "s2,s1,c,b,e,a,d"},
    {"AllNoneIsOldestAcquisitionFirst", Dialog(SortType::AcquisitionTime, Sort::None), {}, {}, "s2,s1,d,b,e,a,c"},
    {"UnknownTypeIsNeverActive", {{static_cast<SortType>(9), Sort::Asc}, {SortType::Release, Sort::Desc}}, {}, {},
     "s2,s1,a,e,c,b,d"},
    {"UnknownOrderIsNeverActive", {{SortType::Release, static_cast<Sort>(7)}, {SortType::Possessions, Sort::Asc}}, {}, {},
     "s2,s1,a,c,d,b,e"},
    // First ids by acquisition, their position only breaking ties; an id in both lists is placed once.
    {"FirstThenNewThenRest", FilterDefine::DefaultSort(), std::vector<std::string>{"b", "d"},
     std::vector<std::string>{"b", "e", "missing"}, "s2,s1,e,b,d,a,c"},
    {"FirstIdsOfOneTimeKeepTheirOrder", FilterDefine::DefaultSort(), {}, std::vector<std::string>{"c", "a"},
     "s2,s1,c,a,e,b,d"},
    {"NewIdsNewestFirstBeforeTheSort", Dialog(SortType::Possessions, Sort::Desc), std::vector<std::string>{"d", "a"}, {},
     "s2,s1,a,d,b,e,c"},
    {"SkinsInTheListsStayInFront", FilterDefine::DefaultSort(), std::vector<std::string>{"s1"},
     std::vector<std::string>{"s2"}, "s2,s1,a,c,e,b,d"},
    {"EmptyListsAreNone", FilterDefine::DefaultSort(), std::vector<std::string>{}, std::vector<std::string>{},
     "s2,s1,a,c,e,b,d"},
};

class ExecuteSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(ExecuteSortTest, OrdersGroupsThenTheActiveSortStably) {
    FilterModel model(nullptr);
    model.SetSort(GetParam().sort);
    const auto items = MakeItems(SortItems);
    const auto& newIds = GetParam().newIds;
    const auto& firstIds = GetParam().firstIds;
    EXPECT_EQ(Ids(model.ExecuteSort(items, newIds ? &*newIds : nullptr, firstIds ? &*firstIds : nullptr)),
              GetParam().expected);
    EXPECT_EQ(Ids(items), "a,s1,b,c,s2,d,e");
}

INSTANTIATE_TEST_SUITE_P(Orders, ExecuteSortTest, ::testing::ValuesIn(SortCases),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// Comparing by subtraction would overflow here, since INT64_MIN minus INT64_MAX does not fit in 64
// bits. The item zero leaves its time unset and must land between the two.
TEST(FilterModelSort, ExtremeTimesCompareWithoutWrapping) {
    FilterModel model(nullptr);
    const auto items = MakeItems({{"min", pb::DRESS, 1, INT64_MIN}, {"max", pb::DRESS, 1, INT64_MAX}, {"zero"}});
    EXPECT_EQ(Ids(model.ExecuteSort(items, nullptr, nullptr)), "max,zero,min");
}

// ---- ExecuteThemeSort

struct ThemeCase {
    const char* name;
    FilterDefine::SortTable sort;
    const char* expected;
};

// Ties keep their input order. The default sort weighs the acquisition times 5, 9, 5 and gives t2,
// then t1 before t3; the release times 1, 3, 2 give t2, t3, t1 for Asc and the reverse for Desc.
// Sorts by count or last use leave the themes as they came.
const ThemeCase ThemeCases[] = {
    {"AcquisitionAscLargestFirst", FilterDefine::DefaultSort(), "t2,t1,t3"},
    {"AcquisitionDescSmallestFirst", Dialog(SortType::AcquisitionTime, Sort::Desc), "t1,t3,t2"},
    {"ReleaseAsc", Dialog(SortType::Release, Sort::Asc), "t2,t3,t1"},
    {"ReleaseDesc", Dialog(SortType::Release, Sort::Desc), "t1,t3,t2"},
    {"AllNoneSmallestAcquisitionFirst", Dialog(SortType::AcquisitionTime, Sort::None), "t1,t3,t2"},
    {"PossessionsKeepsTheInput", Dialog(SortType::Possessions, Sort::Asc), "t1,t2,t3"},
    {"LastUseKeepsTheInput", Dialog(SortType::LastUseTime, Sort::Desc), "t1,t2,t3"},
};

class ExecuteThemeSortTest : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ExecuteThemeSortTest, OrdersThemesByTheirTimes) {
    FilterModel model(nullptr);
    model.SetSort(GetParam().sort);
    // The first number is the release time and the second the acquisition time, the other way
    // round from the test items, where acquisition comes first.
    const std::vector<ThemeSortKey> themes{{"t1", "", 1, 5}, {"t2", "", 3, 9}, {"t3", "", 2, 5}};
    std::string ids;
    for (const ThemeSortKey& key : model.ExecuteThemeSort(themes)) ids += (ids.empty() ? "" : ",") + key.Id;
    EXPECT_EQ(ids, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, ExecuteThemeSortTest, ::testing::ValuesIn(ThemeCases),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// ---- labels and IsChanged

struct LabelCase {
    const char* name;
    std::function<void(FilterModel&)> set;
    const char* sortText;
    const char* rarityText;
    const char* filterText;
    bool changed;
};

// The texts and the changed flag do not always agree. A forced giftable filter is not named in the
// filter text and yet counts as changed. With every listed rarity on, the filter text names all
// rarities while the flag stays false. With no sort on, the sort text falls back to the
// acquisition name with nothing after the dash. A missing acquisition entry counts as changed,
// while one at Asc does not, even behind an active release sort.
const LabelCase LabelCases[] = {
    {"Defaults", nullptr, "入手順-新", "すべてのレアリティ", "絞り込み", false},
    {"ReleaseDesc", [](FilterModel& m) { m.SetSort(Dialog(SortType::Release, Sort::Desc)); }, "リリース順-古",
     "すべてのレアリティ", "絞り込み", true},
    {"PossessionsCountNames", [](FilterModel& m) { m.SetSort(Dialog(SortType::Possessions, Sort::Asc)); }, "所持数順-多",
     "すべてのレアリティ", "絞り込み", true},
    {"PossessionsFewest", [](FilterModel& m) { m.SetSort(Dialog(SortType::Possessions, Sort::Desc)); }, "所持数順-少",
     "すべてのレアリティ", "絞り込み", true},
    {"LastUse", [](FilterModel& m) { m.SetSort(Dialog(SortType::LastUseTime, Sort::Asc)); }, "使用順-新",
     "すべてのレアリティ", "絞り込み", true},
    {"AllNone", [](FilterModel& m) { m.SetSort(Dialog(SortType::AcquisitionTime, Sort::None)); }, "入手順-",
     "すべてのレアリティ", "絞り込み", true},
    // Only the acquisition entry decides, not the active sort.
    {"ReleaseActiveButAcquisitionAsc",
     [](FilterModel& m) { m.SetSort({{SortType::Release, Sort::Asc}, {SortType::AcquisitionTime, Sort::Asc}}); },
     "リリース順-新", "すべてのレアリティ", "絞り込み", false},
    {"AcquisitionMissing", [](FilterModel& m) { m.SetSort({{SortType::Release, Sort::Asc}}); }, "リリース順-新",
     "すべてのレアリティ", "絞り込み", true},
    {"OnlySr", OnlySrOn, "入手順-新", "SR", "SR", true},
    {"TwoRaritiesInTableOrder",
     [](FilterModel& m) {
         m.SetRarityList({{pb::ItemRarity::SSR, true}, {pb::ItemRarity::SR, false}, {pb::ItemRarity::N, true}});
     },
     "入手順-新", "SSR,N", "SSR,N", true},
    {"AllRaritiesOn",
     [](FilterModel& m) { m.SetRarityList({{pb::ItemRarity::SSR, true}, {pb::ItemRarity::N, true}}); }, "入手順-新",
     "すべてのレアリティ", "すべてのレアリティ", false},
    // A rarity outside the table is never active: no empty piece, and no change on its own.
    {"UnknownRarityOnWithSr",
     [](FilterModel& m) { m.SetRarityList({{static_cast<pb::ItemRarity::Enum>(9), true}, {pb::ItemRarity::SR, true}, {pb::ItemRarity::N, false}}); },
     "入手順-新", "SR", "SR", true},
    {"OnlyAnUnknownRarityOn",
     [](FilterModel& m) { m.SetRarityList({{static_cast<pb::ItemRarity::Enum>(0), true}, {pb::ItemRarity::SR, false}}); },
     "入手順-新", "すべてのレアリティ", "絞り込み", false},
    {"Giftable", GiftableOnly, "入手順-新", "すべてのレアリティ", "プレゼント可能", true},
    {"ForcedGiftableIsNotNamed",
     [](FilterModel& m) {
         m.SetFixCanPresentFilterIsOn(true);
         m.SetCanPresentFilter(true);
     },
     "入手順-新", "すべてのレアリティ", "絞り込み", true},
    {"Search", [](FilterModel& m) { m.SetSearchText("リボン"); }, "入手順-新", "すべてのレアリティ", "リボン", true},
    {"EverythingJoinedInOrder",
     [](FilterModel& m) {
         // Set in the opposite order to the expected text: the pieces follow a fixed order of
         // giftable, rarity, search, not the order of the calls.
         m.SetSearchText("リボン");
         OnlySrOn(m);
         m.SetCanPresentFilter(true);
     },
     "入手順-新", "SR", "プレゼント可能,SR,リボン", true},
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, ReadsTheConditions) {
    FilterModel model(nullptr);
    if (GetParam().set) GetParam().set(model);
    EXPECT_EQ(model.GetSortText(), GetParam().sortText);
    EXPECT_EQ(model.GetRarityFilterText(), GetParam().rarityText);
    EXPECT_EQ(model.GetFilterText(), GetParam().filterText);
    EXPECT_EQ(model.IsChanged(), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelTest, ::testing::ValuesIn(LabelCases),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The caller's text is used only while no rarity is on. A table holding just N, switched on, has
// all of its entries on, and that counts as every rarity although SSR, SR and R are not listed.
TEST(FilterModelLabels, TheAllOffTextIsTheCallersOnlyWhenEveryRarityIsOff) {
    FilterModel model(nullptr);
    EXPECT_EQ(model.GetRarityFilterText("なし"), "なし");
    model.SetRarityList({{pb::ItemRarity::N, true}});
    EXPECT_EQ(model.GetRarityFilterText("なし"), "すべてのレアリティ");
}

TEST(FilterModelLabels, NumbersOutsideTheTablesHaveEmptyLabels) {
    using Tamsine::Filter::SortExtension;
    using Tamsine::Filter::SortTypeExtension;
    EXPECT_EQ(SortTypeExtension::Name(SortType::Release), "リリース順");
    EXPECT_EQ(SortTypeExtension::Name(static_cast<SortType>(4)), "");
    EXPECT_EQ(SortTypeExtension::Name(static_cast<SortType>(-1)), "");
    EXPECT_EQ(SortExtension::Name(Sort::Desc), "古");
    EXPECT_EQ(SortExtension::CountName(Sort::Desc), "少");
    // None is a real order but has no label either, which is why a sort with nothing on reads 入手順-
    // and stops at the dash.
    for (const Sort sort : {Sort::None, static_cast<Sort>(3), static_cast<Sort>(-2)}) {
        EXPECT_EQ(SortExtension::Name(sort), "");
        EXPECT_EQ(SortExtension::CountName(sort), "");
    }
}

// ---- tables, search text and ClearCondition

TEST(FilterModelConditions, DefaultsAreFreshCopiesInTheirOrder) {
    FilterModel model(nullptr);
    EXPECT_EQ(model.Sort(), (FilterDefine::SortTable{{SortType::AcquisitionTime, Sort::Asc}, {SortType::Release, Sort::None}}));
    EXPECT_EQ(model.RarityList(), (FilterDefine::RarityTable{{pb::ItemRarity::SSR, false},
                                                             {pb::ItemRarity::SR, false},
                                                             {pb::ItemRarity::R, false},
                                                             {pb::ItemRarity::N, false}}));
    // Empties the model's table before asking for the defaults again; a table shared between the
    // two would come back without entries.
    model.SetSort({});
    EXPECT_EQ(FilterDefine::DefaultSort().size(), 2u);
}

// Setting a table drops the later duplicates and keeps the first entry, whereas loading a stored
// one, in the next test, turns the whole table away for the same input.
TEST(FilterModelConditions, ARepeatedKeyKeepsItsFirstEntry) {
    FilterModel model(nullptr);
    model.SetSort({{SortType::Release, Sort::Desc}, {SortType::Release, Sort::Asc}});
    EXPECT_EQ(model.Sort(), (FilterDefine::SortTable{{SortType::Release, Sort::Desc}}));
    EXPECT_EQ(model.GetSortText(), "リリース順-古");
    model.SetRarityList({{pb::ItemRarity::SR, false}, {pb::ItemRarity::SR, true}});
    EXPECT_EQ(model.RarityList(), (FilterDefine::RarityTable{{pb::ItemRarity::SR, false}}));
}

// One bad entry rejects the whole stored table: a repeated type, a type of 4 or an order of 3.
// What replaces it is the default, not the table held before.
TEST(FilterModelConditions, StoredTablesAreTakenOnlyWhenValid) {
    const FilterDefine::SortTable valid{{SortType::LastUseTime, Sort::Desc}};
    const FilterDefine::SortTable invalid[] = {
        {{SortType::Release, Sort::Desc}, {SortType::Release, Sort::Asc}},
        {{static_cast<SortType>(4), Sort::Asc}},
        {{SortType::Release, static_cast<Sort>(3)}},
    };
    FilterModel model(nullptr);
    model.LoadSort(valid);
    EXPECT_EQ(model.Sort(), valid);
    for (const auto& table : invalid) {
        // Puts a non-default sort in place on each pass, so that finding the defaults afterwards
        // proves the bad load reset the model instead of leaving it untouched.
        model.LoadSort(valid);
        model.LoadSort(table);
        EXPECT_EQ(model.Sort(), FilterDefine::DefaultSort());
    }
    // NONE can be an item's rarity but is not accepted as a key in a stored table.
    model.LoadRarityList({{pb::ItemRarity::NONE, true}});
    EXPECT_EQ(model.RarityList(), FilterDefine::DefaultRarity());
    model.LoadRarityList({{pb::ItemRarity::R, true}});
    EXPECT_EQ(model.RarityList(), (FilterDefine::RarityTable{{pb::ItemRarity::R, true}}));
}

TEST(FilterModelConditions, ALongSearchTextIsCutAtFiftyUnitsOnWholeCharacters) {
    FilterModel model(nullptr);
    model.SetSearchText(std::string(60, 'a'));
    EXPECT_EQ(model.SearchText(), std::string(50, 'a'));
    // The emoji takes units 50 and 51: it goes whole.
    model.SetSearchText(std::string(49, 'a') + "\xF0\x9F\x98\x80" + "b");
    // 49 letters and the two units of the emoji make 51, one over the limit; cutting at exactly 50
    // would split the emoji. The b behind it goes too, because the text ends at the cut and later
    // characters do not move up to fill the free unit.
    EXPECT_EQ(model.SearchText(), std::string(49, 'a'));
    model.SetSearchText("リボン");
    EXPECT_EQ(model.SearchText(), "リボン");
}

// The giftable filter is switched on in both passes, so after the clear it equals forced: off when
// it was an ordinary choice, still on when it is fixed. Being on, it also makes IsChanged true
// although everything else is back at its default.
TEST(FilterModelConditions, ClearConditionKeepsAForcedGiftableFilter) {
    for (const bool forced : {false, true}) {
        FilterModel model(nullptr);
        model.SetFixCanPresentFilterIsOn(forced);
        model.SetCanPresentFilter(true);
        model.SetSearchText("リボン");
        model.SetSort(Dialog(SortType::Release, Sort::Asc));
        model.SetRarityList({{pb::ItemRarity::N, true}});
        model.ClearCondition();
        EXPECT_EQ(model.CanPresentFilter(), forced);
        EXPECT_EQ(model.SearchText(), "");
        EXPECT_EQ(model.Sort(), FilterDefine::DefaultSort());
        EXPECT_EQ(model.RarityList(), FilterDefine::DefaultRarity());
        EXPECT_EQ(model.IsChanged(), forced);
    }
}

}  // namespace
}  // namespace FilterModelTest
