/*
 * Feeds hand-built protobuf tables to the master-data repositories and checks what they look up,
 * list, refuse and write back. Small builder functions make the tables, and each test creates its
 * own repositories, so the only state that could pass between tests is the static server time.
 * Tests whose answers depend on the time run on a fixture that stops it at one instant, and their
 * rows are written as offsets from that instant. Update is the way in for every table, and its
 * checksum comparison decides whether later tables in a test take effect.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/BannedGiphyRepository.h"
#include "app/master/BannedWordGiphySearchRepository.h"
#include "app/master/IRepository.h"
#include "app/master/ItemRepository.h"
#include "app/master/PostCampaignRepository.h"
#include "app/master/RepositoryUtility.h"
#include "app/master/SettingRepository.h"
#include "app/master/TagCampaignRepository.h"
#include "app/master/ThemeRepository.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TestClock.h"
#include "proto/master.pb.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace MasterRepositoryTests {
namespace {

using namespace Tamsine::Master;

// Milliseconds since the Unix epoch, so `now + 1` in the cases below is the smallest step there
// is.
constexpr std::int64_t now = 1767225600000;  // 2026-01-01T00:00Z

// The repositories read the server clock; it stands at `now` for every test.
class ServerClockAtNow : public ::testing::Test {
protected:
    // The reset comes before the update so that a time left by an earlier test in the same process
    // has no part in this one.
    void SetUp() override {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(now);
    }
    // The time is static, so without this it would carry over into tests that do not use the
    // fixture.
    void TearDown() override { Tamsine::TimeUtility::ResetAllForTesting(); }

    // As a member it is constructed before SetUp runs, so it is already in place when the server
    // time is set.
    Engine::TestClock clock;
};

// An empty name falls back to the id. Tests that load the same id twice pass a name, since that is
// what tells the two rows apart.
pb::ItemMaster::Data ItemRow(const std::string& id, std::int64_t started, pb::ItemType type = pb::AVATAR,
                             pb::ItemCategory category = pb::DRESS, const std::string& name = "") {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name(name.empty() ? id : name);
    row.set_started_time(started);
    row.set_type(type);
    row.set_category(category);
    return row;
}

pb::MasterData ItemTable(const std::string& name, const std::string& checksum, std::vector<pb::ItemMaster::Data> rows) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    // Taken even when there are no rows: touching the payload sets the table's kind, so an empty
    // list still gives an item table with zero rows and not a table without a payload, which
    // Update refuses.
    auto* payload = table.mutable_item();
    for (auto& row : rows) *payload->add_data_list() = row;
    return table;
}

std::vector<std::string> ItemIds(const std::vector<ItemRepository::ItemData>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row->ItemId());
    return ids;
}

// Ids count up from 1 in the order of the terms, so {{a, b}, {c, d}} becomes p1 and p2, and
// expectations can name a row by its position.
pb::MasterData PostTable(const std::string& checksum, const std::vector<std::array<std::int64_t, 2>>& terms) {
    pb::MasterData table;
    table.set_name("PostCampaignMaster");
    table.set_checksum(checksum);
    int number = 0;
    for (const auto& [start, end] : terms) {
        auto* row = table.mutable_post_campaign()->add_data_list();
        row->set_campaign_id("p" + std::to_string(++number));
        row->set_start_time(start);
        row->set_end_time(end);
    }
    return table;
}

// Times are absolute milliseconds. The tag defaults to 1 so that cases concerned only with time
// can leave it out.
struct TagTerm {
    std::int64_t start;
    std::int64_t end;
    std::int64_t tagId = 1;
};

// The checksum is fixed, so a second table from here would be refused by a repository that already
// took one. Each test therefore updates its tag repository once.
pb::MasterData TagTable(const std::vector<TagTerm>& terms) {
    pb::MasterData table;
    table.set_name("TagCampaignMaster");
    table.set_checksum("c");
    int number = 0;
    for (const auto& term : terms) {
        // The payload is first touched inside the loop, so an empty list of terms leaves the table
        // without a kind.
        auto* row = table.mutable_tag_campaign()->add_data_list();
        row->set_campaign_id("t" + std::to_string(++number));
        row->set_start_time(term.start);
        row->set_end_time(term.end);
        row->set_tag_id(term.tagId);
    }
    return table;
}

template <class Campaigns>
std::vector<std::string> CampaignIds(const Campaigns& campaigns) {
    std::vector<std::string> ids;
    for (const auto& campaign : campaigns) ids.push_back(campaign->campaign_id());
    return ids;
}

// ---- items

struct ReleaseCase {
    const char* name;
    std::int64_t started;
    // Expected only of the lookups by id and of CheckRelease; the lists must hold the row whatever
    // this says.
    bool found;
};

class ItemRelease : public ServerClockAtNow, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ItemRelease, AnItemIsFoundByIdOnlyOnceItsStartHasPassedButIsAlwaysListed) {
    ItemRepository items;
    ASSERT_TRUE(items.Update(ItemTable("ItemMaster", "1", {ItemRow("a", GetParam().started, pb::FACE, pb::EYE)})));
    ItemRepository::ItemData row;
    EXPECT_EQ(items.TryGet("a", row), GetParam().found);
    // The out parameter has to agree with the return value: a row when found, null when not.
    EXPECT_EQ(row != nullptr, GetParam().found);
    EXPECT_EQ(items.GetOrDefault("a") != nullptr, GetParam().found);
    EXPECT_EQ(RepositoryUtility::CheckRelease(GetParam().started), GetParam().found);
    EXPECT_EQ(items.Keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(items.All().size(), 1u);
    // Spelling out the vector type selects the overload, because GetOrDefault also takes an id or
    // a list of categories.
    EXPECT_EQ(ItemIds(items.GetOrDefault(std::vector<pb::ItemType>{pb::FACE})), std::vector<std::string>{"a"});
    EXPECT_EQ(ItemIds(items.GetOrDefault(std::vector<pb::ItemCategory>{pb::EYE})), std::vector<std::string>{"a"});
}

// The comparison is strict: a start equal to `now` is not yet released, unlike a campaign term,
// which includes its start. A start of zero is simply long past, so rows built with 0 count as
// released under this clock.
INSTANTIATE_TEST_SUITE_P(Cases, ItemRelease,
                         ::testing::Values(ReleaseCase{"StartedAMillisecondAgo", now - 1, true},
                                           ReleaseCase{"StartingNow", now, false},
                                           ReleaseCase{"StartingInAMillisecond", now + 1, false},
                                           ReleaseCase{"StartZero", 0, true}),
                         [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(ServerClockAtNow, AnIdUnreleasedInOneSubTableIsFoundInTheNextWhereItIsReleased) {
    ItemRepository items;
    // This start lies a second ahead, so the lookup must pass over the row and go on to the next
    // sub-table instead of stopping at the first matching id.
    ASSERT_TRUE(items.Update(ItemTable("ItemMaster", "1", {ItemRow("x", now + 1000, pb::AVATAR, pb::DRESS, "first")})));
    ASSERT_TRUE(items.Update(ItemTable("ItemMaster_2", "2", {ItemRow("x", now - 1000, pb::AVATAR, pb::DRESS, "second")})));
    ItemRepository::ItemData row;
    ASSERT_TRUE(items.TryGet("x", row));
    EXPECT_EQ(row->Name(), "second");
    // Keys are gathered per sub-table without merging, so an id held by two of them appears twice.
    EXPECT_EQ(items.Keys(), (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(items.GetOrDefault("missing"), nullptr);
    // `row` still points at the "second" item here, so the null below shows that a failed TryGet
    // clears its out parameter.
    EXPECT_FALSE(items.TryGet("missing", row));
    EXPECT_EQ(row, nullptr);
}

TEST_F(ServerClockAtNow, TypeAndCategoryListsKeepSubTableAndRowOrder) {
    ItemRepository items;
    items.Update(ItemTable("ItemMaster", "1",
                           {ItemRow("a", 0, pb::FACE, pb::HAIR), ItemRow("b", 0, pb::AVATAR, pb::DRESS),
                            ItemRow("c", 0, pb::DECO, pb::HAIR)}));
    // The checksum equals that of the first table, yet the rows are taken, because each item
    // sub-table compares only with its own checksum.
    items.Update(ItemTable("ItemMasterB", "1", {ItemRow("d", 0, pb::FACE, pb::EYE)}));
    // The types are asked for as DECO, FACE, but the result follows the rows: a is FACE, c is
    // DECO, and d comes last because its sub-table was added later.
    EXPECT_EQ(ItemIds(items.GetOrDefault(std::vector<pb::ItemType>{pb::DECO, pb::FACE})),
              (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(ItemIds(items.GetOrDefault(std::vector<pb::ItemCategory>{pb::HAIR})), (std::vector<std::string>{"a", "c"}));
    // An empty filter matches nothing; it does not mean "no restriction".
    EXPECT_TRUE(items.GetOrDefault(std::vector<pb::ItemType>{}).empty());
}

// ---- sub-tables

TEST(MasterSubTables, ARepeatedRowKeyTakesTheLastRowInTheFirstPlaceAndIsWrittenBackMerged) {
    ItemRepository items;
    ASSERT_TRUE(items.Update(ItemTable("ItemMaster", "1",
                                       {ItemRow("a", 0, pb::AVATAR, pb::DRESS, "a1"), ItemRow("b", 0),
                                        ItemRow("a", 0, pb::AVATAR, pb::DRESS, "a2")})));
    // The rows a1, b, a2 become a2, b: the last row wins, but it keeps the position where the key
    // was first seen.
    auto all = items.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "a2");
    EXPECT_EQ(all[1]->ItemId(), "b");

    auto written = items.CreateMasterData("ItemMaster");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->name(), "ItemMaster");
    EXPECT_EQ(written->checksum(), "1");
    // Two rows and not three, because the table is rebuilt from the merged rows and not from the
    // message that was loaded.
    ASSERT_EQ(written->item().data_list_size(), 2);
    EXPECT_EQ(written->item().data_list(0).name(), "a2");
    // A name that was never loaded gives null, not an empty table.
    EXPECT_EQ(items.CreateMasterData("ItemMaster_2"), nullptr);
}

// EncodeMasterData and CreateMasterData are two ways to the same table, and this holds them to
// identical bytes. A change to how one of them writes a field has to be matched in the other.
TEST(MasterSubTables, TheWrittenBackBytesAreThoseOfTheTableMessage) {
    std::vector<std::string> ids;
    for (int n = 0; n < 300; ++n) ids.push_back("item-" + std::to_string(n));  // a payload past one length byte
    ItemRepository items;
    std::vector<pb::ItemMaster::Data> rows;
    for (const auto& id : ids) rows.push_back(ItemRow(id, 1767225600000, pb::FACE, pb::EYE, "name of " + id));
    // Gives one row a nested repeated message, so that lengths within lengths are compared too.
    rows[5].mutable_theme_infos()->Add()->set_theme_id("t");
    items.Update(ItemTable("ItemMaster", "a-long-checksum", rows));
    // No checksum and no rows: the encoder must treat empty fields just as protobuf's own
    // serialization does.
    items.Update(ItemTable("ItemMaster_empty", "", {}));
    // An ASSERT here returns from the lambda only, so a failure for one table does not keep the
    // following ones from being compared. The name in each message tells them apart.
    const auto same = [&](const IMaster& repository, const std::string& name) {
        auto encoded = repository.EncodeMasterData(name);
        auto message = repository.CreateMasterData(name);
        ASSERT_TRUE(encoded.has_value()) << name;
        ASSERT_NE(message, nullptr) << name;
        const std::string expected = message->SerializeAsString();
        EXPECT_EQ(std::string(encoded->begin(), encoded->end()), expected) << name;
    };
    same(items, "ItemMaster");
    same(items, "ItemMaster_empty");
    // Clearing keeps the sub-table but drops its rows and checksum, so both calls still answer for
    // this name and must still agree.
    items.Clear();
    same(items, "ItemMaster");
    EXPECT_EQ(items.EncodeMasterData("ItemMaster_3"), std::nullopt);

    // A second payload kind, so the comparison does not rest on the item field alone. The table
    // sets no checksum and is still taken, since the sub-table is new.
    ThemeRepository themes;
    pb::MasterData table;
    table.set_name("ThemeMaster");
    table.mutable_theme()->add_data_list()->set_theme_id("t1");
    themes.Update(table);
    same(themes, "ThemeMaster");
}

TEST(MasterSubTables, ChecksumsDecideWhetherATableReplacesTheRows) {
    ItemRepository items;
    EXPECT_TRUE(items.Repositories().empty());
    // A new sub-table holds no checksum, which differs even from the empty one.
    EXPECT_TRUE(items.Update(ItemTable("ItemMaster", "", {ItemRow("a", 0)})));
    ASSERT_EQ(items.Repositories().size(), 1u);
    EXPECT_EQ(items.Repositories()[0]->Checksum(), std::optional<std::string>(""));

    EXPECT_TRUE(items.Update(ItemTable("ItemMaster", "2", {ItemRow("b", 0)})));
    // Refused although its row differs: only the checksums are compared, so the rows stay those of
    // the previous table.
    EXPECT_FALSE(items.Update(ItemTable("ItemMaster", "2", {ItemRow("c", 0)})));
    EXPECT_EQ(items.Keys(), std::vector<std::string>{"b"});

    items.Clear();
    ASSERT_EQ(items.Repositories().size(), 1u) << "a cleared sub-table stays";
    EXPECT_EQ(items.Repositories()[0]->Checksum(), std::optional<std::string>(""));
    EXPECT_EQ(items.Repositories()[0]->Count(), 0u);
    // After Clear the checksum is the empty string and no longer missing, so a table with an empty
    // checksum counts as already loaded. The same checksum was accepted at the top of the test
    // because the sub-table was new.
    EXPECT_FALSE(items.Update(ItemTable("ItemMaster", "", {ItemRow("d", 0)})));
    EXPECT_TRUE(items.Keys().empty());
}

TEST(MasterSubTables, AListTakenBeforeATableIsReplacedKeepsItsRows) {
    ItemRepository items;
    items.Update(ItemTable("ItemMaster", "1", {ItemRow("a", 0, pb::FACE), ItemRow("b", 0, pb::FACE)}));
    auto all = items.All();
    auto faces = items.GetOrDefault(std::vector<pb::ItemType>{pb::FACE});
    auto keys = items.Keys();
    // Replaces the sub-table's rows while three results are still held. The rows in those lists
    // must stay alive on their own; lists that referred into the repository would now show z or
    // dangle.
    items.Update(ItemTable("ItemMaster", "2", {ItemRow("z", 0)}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->ItemId(), "b");
    EXPECT_EQ(ItemIds(faces), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(items.Keys(), std::vector<std::string>{"z"});
}

TEST(MasterSubTables, ATableOfAnotherKindIsNotTaken) {
    ItemRepository items;
    pb::MasterData themes;
    // The name fits but the payload does not, and it is the payload that decides.
    themes.set_name("ItemMaster");
    themes.set_checksum("1");
    themes.mutable_theme()->add_data_list()->set_theme_id("t");
    EXPECT_FALSE(items.Update(themes));
    // With no payload set the table has no kind at all, and it is refused in the same way.
    pb::MasterData empty;
    empty.set_name("ItemMaster");
    EXPECT_FALSE(items.Update(empty));
    // The refusal comes before a sub-table is made for the name, so not even an empty one remains.
    EXPECT_TRUE(items.Repositories().empty());
    EXPECT_EQ(items.PayloadCase(), pb::MasterData::kItem);
}

TEST(MasterSubTables, EachRepositoryKeysItsRowsByTheirId) {
    ThemeRepository themes;
    pb::MasterData table;
    table.set_name("ThemeMaster");
    table.set_checksum("1");
    // The repeated t1 counts once, which shows that theme_id is the key: three rows in, two out.
    for (const char* id : {"t1", "t2", "t1"}) table.mutable_theme()->add_data_list()->set_theme_id(id);
    ASSERT_TRUE(themes.Update(table));
    EXPECT_EQ(themes.All().size(), 2u);
    EXPECT_EQ(themes.RepositoryKey(), "ThemeMaster");

    BannedWordGiphySearchRepository words;
    // The message is reused, so the theme payload and the checksum must go first. The words table
    // then has an empty checksum, which a new sub-table accepts.
    table.Clear();
    table.set_name("BannedWordGiphySearchMaster");
    for (const char* id : {"w1", "w2"}) {
        auto* entry = table.mutable_banned_word_giphy_search()->add_data_list();
        entry->set_banned_word_giphy_search_id(id);
        entry->add_ban_word_list(std::string("ban-") + id);
    }
    ASSERT_TRUE(words.Update(table));
    ASSERT_EQ(words.All().size(), 2u);
    EXPECT_EQ(words.All()[1]->ban_word_list(0), "ban-w2");
}

// ---- campaigns

struct TermCase {
    const char* name;
    std::int64_t start;
    std::int64_t end;
    bool valid;
};

class CampaignTerm : public ServerClockAtNow, public ::testing::WithParamInterface<TermCase> {};

TEST_P(CampaignTerm, ATermIncludesBothEnds) {
    PostCampaignRepository posts;
    // The same term goes to both campaign repositories, so they are held to one rule for its ends.
    posts.Update(PostTable("1", {{GetParam().start, GetParam().end}}));
    EXPECT_EQ(posts.GetValidCampaign() != nullptr, GetParam().valid);
    TagCampaignRepository tags;
    tags.Update(TagTable({{GetParam().start, GetParam().end}}));
    EXPECT_EQ(tags.IsExistValidCampaign(), GetParam().valid);
    EXPECT_EQ(tags.GetValidCampaigns().size(), GetParam().valid ? 1u : 0u);
}

// A term is valid while start <= now <= end. The first two cases sit exactly on the ends and the
// last two a single millisecond outside them.
INSTANTIATE_TEST_SUITE_P(Cases, CampaignTerm,
                         ::testing::Values(TermCase{"StartsNow", now, now + 10, true},
                                           TermCase{"EndsNow", now - 10, now, true},
                                           TermCase{"StartsInAMillisecond", now + 1, now + 10, false},
                                           TermCase{"EndedAMillisecondAgo", now - 10, now - 1, false}),
                         [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(ServerClockAtNow, ThePostCampaignIsTheRunningOneThatStartedLastTheLaterRowOnATie) {
    PostCampaignRepository posts;
    EXPECT_EQ(posts.GetValidCampaign(), nullptr);
    // p1 and p2 are running and p2 started later, at -20 against -50. p3 started later still but
    // has ended, and p4 has not begun.
    posts.Update(PostTable("1", {{now - 50, now + 50}, {now - 20, now + 10}, {now - 5, now - 1}, {now + 1, now + 9}}));
    ASSERT_NE(posts.GetValidCampaign(), nullptr);
    EXPECT_EQ(posts.GetValidCampaign()->campaign_id(), "p2");
    // The new checksum is needed for the rows to be replaced. p1 and p2 now start together and the
    // later row wins; p3 started earlier and does not compete.
    posts.Update(PostTable("2", {{now - 20, now + 10}, {now - 20, now + 10}, {now - 30, now + 10}}));
    EXPECT_EQ(posts.GetValidCampaign()->campaign_id(), "p2");
}

TEST_F(ServerClockAtNow, HashtagCampaignsRunLatestStartFirstAndByTag) {
    TagCampaignRepository tags;
    // t1 and t3 both start at -30 and t2 at -10, while t4 is still to come. That gives t2, t1, t3,
    // so on a tie the earlier row comes first, the reverse of the post campaign's rule.
    tags.Update(TagTable({{now - 30, now + 5, 7}, {now - 10, now + 5, 7}, {now - 30, now + 5, 8}, {now + 1, now + 5, 7}}));
    // Equal starts keep their order.
    EXPECT_EQ(CampaignIds(tags.GetValidCampaigns()), (std::vector<std::string>{"t2", "t1", "t3"}));
    ASSERT_NE(tags.GetValidCampaign(7), nullptr);
    // Tag 7 has two running campaigns, t1 and t2, and the one that started last is given.
    EXPECT_EQ(tags.GetValidCampaign(7)->campaign_id(), "t2");
    EXPECT_EQ(tags.GetValidCampaign(8)->campaign_id(), "t3");
    EXPECT_EQ(tags.GetValidCampaign(9), nullptr);
    // All is not filtered by time, so t4 is counted as well.
    EXPECT_EQ(tags.All().size(), 4u);
}

struct NextChangeCase {
    const char* name;
    std::vector<TagTerm> terms;
    // The expected absolute time, with two special values: the largest int64 when there are no
    // campaigns and 0 when all of them have ended.
    std::int64_t next;
};

class NextChange : public ServerClockAtNow, public ::testing::WithParamInterface<NextChangeCase> {};

TEST_P(NextChange, IsWhenTheAnswerOfAnyRunningCampaignCanChange) {
    TagCampaignRepository tags;
    // TagTable makes a table without a payload from an empty list, so that case leaves the
    // repository untouched.
    if (!GetParam().terms.empty()) tags.Update(TagTable(GetParam().terms));
    EXPECT_EQ(tags.GetNextChangeValidTime(), GetParam().next);
}

// While campaigns run, the latest of their ends counts: +10 and +20 give +20, and the start at +1
// is left out. When none runs, the nearest start counts: +40 and +30 give +30, whatever the row
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextChange,
    ::testing::Values(
        NextChangeCase{"NoCampaigns", {}, std::numeric_limits<std::int64_t>::max()},
        NextChangeCase{"TwoRunningGiveTheLastEnd", {{now - 5, now + 10}, {now - 5, now + 20}, {now + 1, now + 30}}, now + 20},
        NextChangeCase{"NoneRunningGiveTheNextStart", {{now + 40, now + 50}, {now - 9, now - 1}, {now + 30, now + 60}}, now + 30},
        NextChangeCase{"AllEndedGiveZero", {{now - 20, now - 10}, {now - 9, now - 1}}, 0}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

// ---- settings

pb::MasterData SettingTable(const std::string& name, const std::string& checksum, int images, int pins, int days) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    // The setting payload is a single record and not a list of rows, so a later table can only
    // replace the whole of it.
    table.mutable_setting()->set_max_post_image_count(images);
    table.mutable_setting()->set_max_post_pin_count(pins);
    table.mutable_setting()->set_present_restrict_days(days);
    return table;
}

TEST(SettingRepository, DefaultsWithoutARecordAndTheZeroRuleOfThePinCount) {
    struct Case {
        const char* name;
        bool hasRecord;
        int images, pins, days;
        int expectImages, expectPins, expectDays;
    };
    // The zeros row shows the difference between the getters: a stored 0 is returned as it is for
    // images and days, but the pin count falls back to its default of 3.
    const Case cases[] = {
        {"no record", false, 0, 0, 0, 1, 3, 30},
        {"all set", true, 4, 5, 6, 4, 5, 6},
        {"zeros", true, 0, 0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SettingRepository settings;
        // Without a record no table is loaded at all, so the getters must answer from their
        // defaults.
        if (c.hasRecord) settings.Update(SettingTable("SettingMaster", "1", c.images, c.pins, c.days));
        EXPECT_EQ(settings.MaxPostImageCount(), c.expectImages) << c.name;
        EXPECT_EQ(settings.MaxPostPinCount(), c.expectPins) << c.name;
        EXPECT_EQ(settings.PresentRestrictDays(), c.expectDays) << c.name;
    }
}

TEST(SettingRepository, ASecondSettingTableReplacesTheFirstSubTable) {
    SettingRepository settings;
    EXPECT_EQ(settings.CreateMasterData("SettingMaster"), nullptr);
    ASSERT_TRUE(settings.Update(SettingTable("SettingMaster", "1", 2, 2, 2)));
    ASSERT_TRUE(settings.Update(SettingTable("SettingMasterB", "2", 9, 8, 7)));
    ASSERT_EQ(settings.Repositories().size(), 1u);
    // The key stays that of the first table, although the checksum and the values now come from
    // the second.
    EXPECT_EQ(settings.Repositories()[0]->Key(), "SettingMaster");
    EXPECT_EQ(settings.Repositories()[0]->Checksum(), std::optional<std::string>("2"));
    EXPECT_EQ(settings.Repositories()[0]->Count(), 1u);
    EXPECT_EQ(settings.MaxPostImageCount(), 9);
    // Refused in spite of its new name: there is one sub-table, and its checksum is already "2".
    EXPECT_FALSE(settings.Update(SettingTable("SettingMasterC", "2", 1, 1, 1)));
    EXPECT_EQ(settings.PresentRestrictDays(), 7);

    // The table can be asked for under its own name, although the sub-table's key is still the
    // first one.
    auto written = settings.CreateMasterData("SettingMasterB");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->name(), "SettingMasterB");
    EXPECT_EQ(written->checksum(), "2");
    EXPECT_EQ(written->setting().max_post_pin_count(), 8);

    settings.Clear();
    EXPECT_EQ(settings.Repositories()[0]->Checksum(), std::optional<std::string>(""));
    // Clearing drops the record, so the pin count goes from 8 back to the default.
    EXPECT_EQ(settings.MaxPostPinCount(), 3);
}

// ---- banned GIFs

TEST(BannedGiphyRepository, BansTheIdOfAnAddressInAnySubTable) {
    BannedGiphyRepository banned;
    // Two names make two sub-tables with one id each, so a match on g2 means that the search went
    // past the first.
    for (const auto& [name, id] : {std::pair{"BannedGiphyMaster", "g1"}, std::pair{"BannedGiphyMaster2", "g2"}}) {
        pb::MasterData table;
        table.set_name(name);
        table.set_checksum("1");
        table.mutable_banned_giphy()->add_data_list()->set_giphy_id(id);
        banned.Update(table);
    }
    EXPECT_TRUE(banned.Contains("https://media.giphy.com/media/g2/giphy.gif"));
    // In the address above and in this short form the id is the segment before the last one;
    // neither host nor scheme is needed.
    EXPECT_TRUE(banned.Contains("g1/x"));
    EXPECT_FALSE(banned.Contains("https://media.giphy.com/media/g3/giphy.gif"));
    EXPECT_EQ(banned.Keys(), (std::vector<std::string>{"g1", "g2"}));
    // Created only now, so the logged line can come only from the call below it.
    Engine::Testing::LogCapture logs;
    // The id itself is banned, but without a slash there is no segment to read it from. The answer
    // is false and the input is logged.
    EXPECT_FALSE(banned.Contains("g1"));
    EXPECT_TRUE(logs.Contains("Illegal Giphy URL: g1"));
}

}  // namespace
}  // namespace MasterRepositoryTests
