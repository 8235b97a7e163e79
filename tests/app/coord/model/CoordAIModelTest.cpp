/*
 * Draws outfits, rooms and avatar placements from hand-made items and checks which of them may be
 * offered, how many copies are given and where avatars stand. The fixture's Build makes the model
 * with a fixed time and a layout loader that answers at once, Picture and MakePlace prepare the
 * avatars and the layout, and Create runs one list of suggestions. Build has to come first,
 * because Create and direct calls such as Select go through the model it makes. Draws come from
 * one seeded generator, so tests compare sets of results, rates within bounds or several seeds.
 * The last two tests hold the loader's answer back to see what happens while a list is waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/coord/IAvatarInventory.h"
#include "app/coord/model/CoordAIModel.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/room/RoomItemObject.h"
#include "app/user/UserItemData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace CoordAITesting {

using Tamsine::UserItemData;
using Tamsine::Coord::AIData;
using Tamsine::Coord::AvatarAIData;
using Tamsine::Coord::AvatarData;
using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::CoordAiEquippedCountModel;
using Tamsine::Coord::CoordAIModel;
using Tamsine::Coord::FaceParam;
using Items = CoordAIModel::Items;

// Milliseconds, like Day. The model is handed this instead of the real time, so ages are exact: an
// item acquired at Now - 14 * Day is still new and one acquired a millisecond earlier is old.
constexpr std::int64_t Now = 1'800'000'000'000;
constexpr std::int64_t Day = 24LL * 60 * 60 * 1000;

// Owned counts by id; anything else is not owned.
class CountInventory final : public Tamsine::IAvatarInventory {
public:
    std::int32_t GetInventoryItemCount(std::string_view itemId) const override {
        // The map compares whole strings, so the view is copied into a string for the lookup.
        const auto found = owned.find(std::string(itemId));
        return found == owned.end() ? 0 : found->second;
    }
    // Fixed answers, which leave the owned count as the only thing that can limit a draw in these
    // tests.
    std::int32_t GetAvatarEquippedCount(std::string_view) const override { return 0; }
    bool IsInitItem(std::string_view) const override { return false; }

    // Open to the tests, several of which fill it after the model has been built; the model works
    // with this same object.
    std::map<std::string, std::int32_t> owned;
};

// The theme is read from the first part of the id, as T00002 in T00002-A-001-dress. The count
// given here decides whether the item is offered; how many copies my avatars may wear comes from
// CountInventory instead. An acquisition time of 0 makes the item old.
std::shared_ptr<UserItemData> Item(const std::string& id, pb::ItemCategory category, std::int64_t acquired = 0,
                                   int count = 1) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_category(category);
    return std::make_shared<UserItemData>(Tamsine::Proto::ItemMasterRow::Create(std::move(row)), count, acquired, 0,
                                          false);
}

Tamsine::Master::IItemMaster::ItemData Template(const std::string& id, pb::ItemCategory category) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_category(category);
    return Tamsine::Proto::ItemMasterRow::Create(std::move(row));
}

ClientAvatarPosition At(float x) {
    ClientAvatarPosition position;
    position.X = x;
    return position;
}

// Only the nose is set, which is enough to tell a face carried over from one that was put back to
// its default of 0.
FaceParam Face(std::int32_t nose) {
    FaceParam face;
    face.NoseOffset = nose;
    return face;
}

// Keeps the order of the items, so comparisons also check that grouping leaves the order of the
// inventory alone.
std::vector<std::string> Ids(const Items& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->Master->ItemId());
    return ids;
}

// One avatar per category (theme "C00001"), the user's picture of mine, and a layout room
// object with as many slots as asked, placed at x = 100, 200, ...
class CoordAIModelTest : public ::testing::Test {
protected:
    // The same seed before each test repeats the same draws on every run; tests that need several
    // outcomes seed again in a loop.
    void SetUp() override { Engine::Random::InitState(7); }
    // The model goes before the layout object, because its loader hands out a plain pointer to a
    // component of that object.
    void TearDown() override {
        model.reset();
        if (placeHolder) Engine::Object::DestroyImmediate(placeHolder);
    }

    CoordAIModel& Build(Items items) {
        model = std::make_unique<CoordAIModel>(std::move(items), inventory, [] { return Now; });
        // Reads the place member when a layout is asked for, so MakePlace may come after Build.
        // Without MakePlace the answer is null, which stands for a layout that cannot be loaded.
        // The result is ready at once, so no frame has to pass.
        model->SetRoomItemLoader([this](std::string id, Engine::CancellationToken) {
            // Written down before answering, so a test can see which layout was asked for, or that
            // none was.
            loadedTemplates.push_back(id);
            return Engine::Tasks::FromResult(static_cast<Tamsine::RoomItemObject*>(place));
        });
        return *model;
    }
    void MakePlace(int slots) {
        placeHolder = Engine::GameObject::Create("place");
        place = placeHolder->AddComponent<Tamsine::RoomItemObject>();
        for (int i = 0; i < slots; ++i) {
            // Slot 0 is at x 100 and slot 1 at 200, with the same y, angles and scale. None of the
            // x values is 0 or negative, so a placed avatar differs from an unplaced one and from
            // the picture's own places.
            place->position.push_back({100.0f * static_cast<float>(i + 1), 5, 0});
            place->angle.push_back({0, 10, 20});
            place->scale.push_back(1.5f);
        }
    }
    // My avatars (ids 41, 42, ...) then others' (ids 71, ...), indexes front to back.
    void Picture(int mine, int others = 0) {
        // Both lists are made anew. That matters after a list was created for two or more avatars,
        // because the records themselves then carry the drawn slots.
        records.clear();
        avatars.clear();
        for (int i = 0; i < mine + others; ++i) {
            const bool isMine = i < mine;
            // Picture(2, 1) gives 41, 42 and then 71 + 2 - 2 = 71: the numbering of others'
            // avatars starts at 71 however many of mine precede them.
            const std::int64_t id = isMine ? 41 + i : 71 + i - mine;
            // Record i starts at x = -(i + 1), so a kept place reads as -1 or -2. Its face has
            // nose i + 1, which is not 0, so a reset face can be recognised.
            records.push_back(std::make_shared<AvatarAIData>(id, isMine, At(-static_cast<float>(i + 1)),
                                                             std::vector<std::string>{"worn" + std::to_string(i)},
                                                             Face(i + 1)));
            avatars.push_back(std::make_shared<AvatarData>(id, nullptr, isMine, "a", true, i));
        }
        // Together with the order of the lists this tells the model which avatars are mine: the
        // first selfCount records.
        selfCount = mine;
    }
    CoordAIModel::Suggestions Create(bool isMix = false, bool isMashup = false, std::vector<std::string> hidden = {}) {
        // Passes the fixture's records by their shared pointers, so tests can recognise the very
        // record again. The hidden ids are what my avatars outside the list wear; they use up
        // owned copies too.
        auto task = model->CreateAIData(isMix, isMashup, room, records, selfCount, templates, avatars, std::move(hidden));
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // The ids the drawn avatars of mine wear in one suggestion, counted.
    static std::map<std::string, int> MineWearing(const AIData& suggestion, int mine) {
        // Stops at the end of the list when it is shorter than mine, since a suggestion made
        // without a layout holds no avatars.
        std::map<std::string, int> worn;
        for (int i = 0; i < mine && i < static_cast<int>(suggestion.avatarAIDataList.size()); ++i)
            for (const auto& id : suggestion.avatarAIDataList[i]->FashionItemList) ++worn[id];
        return worn;
    }

    Engine::TestClock clock;
    // Declared before the model and so destroyed after it; the model refers to this object while
    // it lives.
    CountInventory inventory;
    std::unique_ptr<CoordAIModel> model;
    Engine::GameObject* placeHolder = nullptr;
    Tamsine::RoomItemObject* place = nullptr;
    std::vector<std::string> loadedTemplates;
    std::vector<std::shared_ptr<AvatarAIData>> records;
    std::vector<std::shared_ptr<AvatarData>> avatars;
    std::int32_t selfCount = 0;
    std::vector<std::string> room{"R00001-S-001-space01"};
    std::vector<Tamsine::Master::IItemMaster::ItemData> templates;
};

// One item for each of 16 categories, all of one theme: eight for the body, five accessories and
// three for the room. With a single candidate each, only the accessories given and the slots are
// left to chance.
Items OnePerCategory() {
    Items items;
    for (const auto& [name, category] : std::vector<std::pair<std::string, pb::ItemCategory>>{
             {"eye", pb::EYE},         {"brow", pb::EYEBROW},   {"nose", pb::NOSE},       {"lip", pb::LIP},
             {"face", pb::FACELINE},   {"skin", pb::SKIN},      {"dress", pb::DRESS},     {"hair", pb::HAIR},
             {"hacc", pb::HAIR_ACC},   {"facc", pb::FACE_ACC},  {"bacc", pb::BODY_ACC},   {"back", pb::BACK_BODY},
             {"front", pb::FRONT_BODY}, {"space", pb::SPACE},   {"top", pb::TOP},         {"bottom", pb::BOTTOM}})
        items.push_back(Item("C00001-A-001-" + name, category));
    return items;
}

TEST(CoordAiEquippedCountModelTest, AnIdIsRefusedOnceEveryOwnedCopyIsCounted) {
    struct Case {
        const char* id;
        std::int32_t owned;
        int counted;
        bool refused;
    };
    // An id is refused when it has been counted and the count has reached the owned number: 2 of 2
    // and 3 of 2 are refused, 1 of 2 is not. One counted with no owned copy, 1 against 0, is
    // refused as well.
    const Case cases[] = {
        {"once-free", 1, 0, false}, {"once-taken", 1, 1, true},  {"twice-one", 2, 1, false},
        {"twice-two", 2, 2, true},  {"twice-three", 2, 3, true}, {"not-owned", 0, 1, true},
        {"many", std::numeric_limits<std::int32_t>::max(), 5, false},
    };
    CountInventory inventory;
    CoordAiEquippedCountModel counts(inventory);
    for (const Case& c : cases) {
        // All cases share one counter, so the table also shows that the ids do not affect each
        // other.
        inventory.owned[c.id] = c.owned;
        for (int i = 0; i < c.counted; ++i) counts.AddEquippedCount(c.id);
    }
    counts.AddEquippedCount("");
    const std::vector<std::string> ngList = counts.GetNgList();
    for (const Case& c : cases)
        EXPECT_EQ(std::find(ngList.begin(), ngList.end(), c.id) != ngList.end(), c.refused) << c.id;
    EXPECT_FALSE(counts.Counts().contains("")) << "an empty id is not counted";
    // Nothing is refused after a reset although the owned numbers stay as they were: the list
    // grows only from ids that were counted.
    counts.Reset();
    EXPECT_TRUE(counts.GetNgList().empty());
}

TEST_F(CoordAIModelTest, FashionTriesTheBodyCategoriesInOrderAndAccessoriesByRateOrTheme) {
    Build(OnePerCategory());
    const std::vector<std::string> body{"C00001-A-001-eye",  "C00001-A-001-brow", "C00001-A-001-nose",
                                        "C00001-A-001-lip",  "C00001-A-001-face", "C00001-A-001-skin",
                                        "C00001-A-001-dress", "C00001-A-001-hair"};
    // A counter of the test's own, so what the draws count can be read here directly.
    CoordAiEquippedCountModel counts(inventory);
    int accessories = 0;
    // Gives 2000 x 5 = 10000 accessory draws. The expected 0.35 then strays by about 0.005, so the
    // bounds 0.31 and 0.39 are wide enough for another seed and still narrow enough to notice a
    // changed rate.
    constexpr int Draws = 2000;
    for (int i = 0; i < Draws; ++i) {
        const auto ids = model->GetRandomFashion(nullptr, counts, false);
        ASSERT_GE(ids.size(), body.size());
        // The body items must come first and in this order; only what follows them varies in
        // number.
        for (std::size_t k = 0; k < body.size(); ++k) ASSERT_EQ(ids[k], body[k]);
        accessories += static_cast<int>(ids.size() - body.size());
    }
    // 35 in 100 of the five accessory categories.
    const double rate = static_cast<double>(accessories) / (Draws * 5);
    EXPECT_GT(rate, 0.31);
    EXPECT_LT(rate, 0.39);
    EXPECT_TRUE(counts.Counts().empty()) << "avatars that are not mine are not counted";

    // With a theme, even an empty one, all five are tried, from the inventory where the theme lacks them.
    const Items emptyTheme;
    // A pointer to an empty theme is not the same as no theme: it switches all five accessory
    // categories on, giving 8 + 5 = 13 ids, and each is then found in the inventory.
    const auto themed = model->GetRandomFashion(&emptyTheme, counts, true);
    ASSERT_EQ(themed.size(), 13u);
    EXPECT_EQ(themed[8], "C00001-A-001-hacc");
    EXPECT_EQ(themed[11], "C00001-A-001-back");
    EXPECT_EQ(themed[12], "C00001-A-001-front");
    EXPECT_EQ(counts.Counts().size(), 13u) << "an avatar of mine counts what it was given";
}

TEST_F(CoordAIModelTest, AnItemIsTakenFromTheThemeFirstAndNeverFromTheNgList) {
    const auto themeDress = Item("T00002-A-001-dress", pb::DRESS);
    Build({Item("C00001-A-001-dress1", pb::DRESS), Item("C00001-A-001-dress2", pb::DRESS), themeDress,
           Item("C00001-A-001-hair", pb::HAIR)});
    // Shares its dress with the inventory, while the hat is in the theme alone.
    const Items theme{themeDress, Item("T00002-A-001-hat", pb::HAIR_ACC)};
    struct Case {
        const char* name;
        pb::ItemCategory category;
        const Items* theme;
        std::vector<std::string> ngList;
        std::set<std::optional<std::string>> allowed;
    };
    // Allowed holds every id that may come out, with nullopt for no item. Without a theme the
    // T00002 dress is allowed too, because it is an ordinary inventory item as well.
    const std::vector<Case> cases = {
        {"theme first", pb::DRESS, &theme, {}, {"T00002-A-001-dress"}},
        {"theme refused -> inventory", pb::DRESS, &theme, {"T00002-A-001-dress"},
         {"C00001-A-001-dress1", "C00001-A-001-dress2"}},
        {"theme lacks it -> inventory", pb::HAIR, &theme, {}, {"C00001-A-001-hair"}},
        {"no theme", pb::DRESS, nullptr, {"C00001-A-001-dress1"}, {"C00001-A-001-dress2", "T00002-A-001-dress"}},
        {"all refused", pb::HAIR, nullptr, {"C00001-A-001-hair"}, {std::nullopt}},
        {"nothing of it", pb::NOSE, &theme, {}, {std::nullopt}},
    };
    for (const Case& c : cases) {
        std::set<std::optional<std::string>> seen;
        // Sixty draws are gathered in a set and the sets must be equal, which fails both when a
        // forbidden id turns up and when an allowed one never does.
        for (int i = 0; i < 60; ++i) seen.insert(model->GetRandomItemIdByCategory(c.category, c.theme, c.ngList));
        EXPECT_EQ(seen, c.allowed) << c.name;
    }
}

TEST_F(CoordAIModelTest, ItemsNoLongerOwnedAreNeverOffered) {
    // The inventory keeps entries whose count fell to 0; counts are read at each draw.
    const auto themeGone = Item("T00002-A-001-dress", pb::DRESS, 0, 0);
    // The same object is kept here and in the model's inventory, so changing its count below is
    // seen without building the model again.
    const auto sold = Item("C00001-A-001-hair", pb::HAIR);
    Build({Item("C00001-A-001-gone", pb::DRESS, 0, 0), Item("C00001-A-001-kept", pb::DRESS), themeGone, sold,
           Item("C00001-A-001-lost", pb::HAIR_ACC, 0, -1), Item("C00001-A-001-space0", pb::SPACE, 0, 0),
           Item("C00001-A-001-space1", pb::SPACE)});
    // Lists just the items with a positive count. The suggestions further down are checked against
    // it, so any id missing from it is one that should not have been offered.
    inventory.owned = {{"C00001-A-001-kept", 1}, {"C00001-A-001-hair", 1}, {"C00001-A-001-space1", 1}};
    const Items theme{themeGone};
    struct Case {
        const char* name;
        pb::ItemCategory category;
        const Items* theme;
        std::optional<std::string> only;
    };
    const Case cases[] = {
        {"inventory", pb::DRESS, nullptr, "C00001-A-001-kept"},
        {"theme holds only an unowned one -> inventory", pb::DRESS, &theme, "C00001-A-001-kept"},
        {"count below 0", pb::HAIR_ACC, nullptr, std::nullopt},
        {"room", pb::SPACE, nullptr, "C00001-A-001-space1"},
    };
    for (const Case& c : cases) {
        std::set<std::optional<std::string>> seen;
        for (int i = 0; i < 40; ++i) seen.insert(model->GetRandomItemIdByCategory(c.category, c.theme, {}));
        EXPECT_EQ(seen, std::set<std::optional<std::string>>{c.only}) << c.name;
    }

    // The count is changed between two draws on the same model. A list of candidates worked out
    // once and kept would still offer the hair here, or would miss it after it is bought back.
    sold->Count.SetValue(0);
    EXPECT_EQ(model->GetRandomItemIdByCategory(pb::HAIR, nullptr, {}), std::nullopt) << "sold while the editor is open";
    sold->Count.SetValue(1);
    EXPECT_EQ(model->GetRandomItemIdByCategory(pb::HAIR, nullptr, {}), "C00001-A-001-hair");

    // Whole suggestions: neither an avatar of mine nor the room gets an unowned item.
    templates = {Template("R00001-S-001-place01", pb::PLACE)};
    MakePlace(1);
    Picture(1);
    // A list has four entries, 0 to 3, so 9 keeps none of them but still counts as a choice. The
    // first entry is then drawn like the rest instead of showing the current picture, whose
    // clothes are not owned here.
    model->Select(9);
    for (int seed = 1; seed <= 5; ++seed) {
        Engine::Random::InitState(seed);
        for (const auto& suggestion : Create()) {
            ASSERT_EQ(suggestion->avatarAIDataList.size(), 1u);
            for (const auto& id : suggestion->avatarAIDataList[0]->FashionItemList)
                EXPECT_TRUE(inventory.owned.contains(id)) << id;
            for (const auto& id : suggestion->RoomItemList) EXPECT_TRUE(inventory.owned.contains(id)) << id;
        }
    }
}

TEST_F(CoordAIModelTest, ThemesAreGroupedByAgeOnceAndOnlyThoseOfFourCategoriesAreUsed) {
    const auto at = [](const std::string& theme, const std::string& name, pb::ItemCategory category, std::int64_t when) {
        return Item(theme + "-A-001-" + name, category, when);
    };
    // Age goes by item and not by theme, so N00001 is split: four items are new and the nose, a
    // millisecond past the limit, forms an old group of its own. The item without a theme belongs
    // to no group.
    Items items{
        // A new theme of four categories; its item acquired exactly at the limit is still new.
        at("N00001", "dress", pb::DRESS, Now - 1 * Day), at("N00001", "hair", pb::HAIR, Now - 14 * Day),
        at("N00001", "eye", pb::EYE, Now), at("N00001", "lip", pb::LIP, Now - 2 * Day),
        // An old theme of four categories, one of them of unknown age.
        at("O00001", "dress", pb::DRESS, Now - 15 * Day), at("O00001", "hair", pb::HAIR, 0),
        at("O00001", "eye", pb::EYE, UserItemData::UnknownAcquisitionTime), at("O00001", "lip", pb::LIP, 1),
        // An old theme of three categories (two dresses).
        at("P00001", "dress1", pb::DRESS, 0), at("P00001", "dress2", pb::DRESS, 0), at("P00001", "hair", pb::HAIR, 0),
        at("P00001", "eye", pb::EYE, 0),
        // One day too old for the new theme.
        at("N00001", "nose", pb::NOSE, Now - 14 * Day - 1),
        Item("no-theme", pb::DRESS, Now),
    };
    Build(items);
    const auto& grouping = model->GetThemeItemList();
    ASSERT_EQ(grouping.NewestItem.size(), 1u);
    EXPECT_EQ(grouping.NewestItem[0].first, "N00001");
    EXPECT_EQ(Ids(grouping.NewestItem[0].second),
              (std::vector<std::string>{"N00001-A-001-dress", "N00001-A-001-hair", "N00001-A-001-eye",
                                        "N00001-A-001-lip"}));
    // Old groups stand in the order their themes first appear among old items: O00001, P00001,
    // then N00001 with the nose alone. Time 0 and the unknown time both count as old.
    ASSERT_EQ(grouping.OldItem.size(), 3u);
    EXPECT_EQ(grouping.OldItem[0].first, "O00001");
    EXPECT_EQ(grouping.OldItem[1].first, "P00001");
    EXPECT_EQ(Ids(grouping.OldItem[2].second), std::vector<std::string>{"N00001-A-001-nose"});
    // Categories are counted, not items: P00001 has four items but two are dresses, which makes
    // three, and the old part of N00001 has one. Only O00001 reaches four.
    EXPECT_EQ(CoordAIModel::GetTargetThemeIdList(grouping.OldItem), std::vector<std::string>{"O00001"});
    EXPECT_EQ(&model->GetThemeItemList(), &grouping) << "grouped once";

    std::map<std::string, int> picked;
    for (int i = 0; i < 400; ++i) {
        // First new or old is drawn, then a theme within it. Each side has one usable theme, so
        // about 200 of the 400 draws fall to each, and the bound of 140 leaves wide room for
        // chance.
        const auto theme = model->GetReplaceThemeItemList();
        ASSERT_TRUE(theme.has_value());
        ASSERT_FALSE(theme->empty());
        ++picked[theme->front()->Master->ItemId().substr(0, 6)];
    }
    EXPECT_FALSE(picked.contains("P00001")) << "a theme of three categories is never used";
    EXPECT_GT(picked["N00001"], 140) << "half of the draws take a new theme";
    EXPECT_GT(picked["O00001"], 140);
}

TEST_F(CoordAIModelTest, WithoutAnEligibleThemeNoThemeIsGiven) {
    // Three categories in all, two of them new and one old, so neither side reaches four. The
    // answer is then no theme rather than an empty one, a difference that decides whether every
    // accessory category is tried.
    Build({Item("P00001-A-001-dress", pb::DRESS, Now), Item("P00001-A-001-hair", pb::HAIR, Now),
           Item("P00001-A-001-eye", pb::EYE, 0)});
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(model->GetReplaceThemeItemList().has_value());
}

TEST_F(CoordAIModelTest, TheFirstListShowsTheCurrentPictureFirst) {
    Build(OnePerCategory());
    Picture(1);
    templates = {Template("R00001-S-001-place01", pb::PLACE)};
    MakePlace(1);
    const auto list = Create();
    // The current picture and three draws. The picture comes first only as long as nothing has
    // been chosen.
    ASSERT_EQ(list.size(), 4u);
    ASSERT_EQ(list[0]->avatarAIDataList.size(), 1u);
    EXPECT_EQ(list[0]->avatarAIDataList[0], records[0]) << "the very record of the picture";
    EXPECT_EQ(list[0]->RoomItemList, room);
    EXPECT_FLOAT_EQ(records[0]->clientAvatarPosition.X, -1) << "one avatar keeps its place";
    for (int i = 1; i < 4; ++i) {
        ASSERT_EQ(list[i]->avatarAIDataList.size(), 1u) << i;
        const AvatarAIData& drawn = *list[i]->avatarAIDataList[0];
        // Slot 0 is at x 100 and the single avatar has index 0, so the offset is 2000 x (1 - 0) =
        // 2000.
        EXPECT_FLOAT_EQ(drawn.clientAvatarPosition.X, 100);
        EXPECT_EQ(drawn.clientAvatarPosition.Offset, 2000);
        EXPECT_EQ(list[i]->RoomItemList,
                  (std::vector<std::string>{"C00001-A-001-space", "C00001-A-001-top", "C00001-A-001-bottom"}));
        // Eight body items are certain, while accessories come on top by chance, so only the lower
        // bound can be checked.
        EXPECT_GE(drawn.FashionItemList.size(), 8u);
        EXPECT_EQ(drawn.faceParam.NoseOffset, 0) << "the outfit model puts the faces back";
    }
    EXPECT_EQ(model->LastItemList(), list);
}

TEST_F(CoordAIModelTest, WithTwoAvatarsThePictureTakesTheDrawnLayoutsSlots) {
    Build(OnePerCategory());
    Picture(2);
    templates = {Template("R00001-S-001-couple01", pb::COUPLE_PLACE)};
    MakePlace(2);
    std::set<float> firstSlotX;
    for (int seed = 1; seed <= 12; ++seed) {
        Engine::Random::InitState(seed);
        // Forgets any choice, so entry 0 is the current picture again. The records are renewed as
        // well, because the list before has written slots into them.
        model->ClearSelect();
        Picture(2);
        const auto list = Create();
        const auto& drawn0 = list[0]->avatarAIDataList;
        ASSERT_EQ(drawn0.size(), 2u);
        EXPECT_EQ(drawn0[0], records[0]);
        // Compared as a set, since which avatar gets which slot is drawn; two avatars on one slot
        // would leave a single value and fail.
        const std::set<float> xs{records[0]->clientAvatarPosition.X, records[1]->clientAvatarPosition.X};
        EXPECT_EQ(xs, (std::set<float>{100, 200})) << "each avatar on its own slot";
        // Front-most (index 0) drawn on top: 2000 x (total - index).
        EXPECT_EQ(records[0]->clientAvatarPosition.Offset, 4000);
        EXPECT_EQ(records[1]->clientAvatarPosition.Offset, 2000);
        EXPECT_FLOAT_EQ(records[0]->clientAvatarPosition.RotateZ, 20);
        EXPECT_FLOAT_EQ(records[0]->clientAvatarPosition.Scale, 1.5f);
        // Gathers where the front avatar stood over twelve seeds. Both 100 and 200 must turn up,
        // which a fixed order of slots would not give.
        firstSlotX.insert(records[0]->clientAvatarPosition.X);
    }
    EXPECT_EQ(firstSlotX.size(), 2u) << "the slot order is drawn";
    EXPECT_EQ(loadedTemplates.front(), "R00001-S-001-couple01");
}

TEST_F(CoordAIModelTest, AChosenSuggestionSurvivesTheNextList) {
    Build(OnePerCategory());
    Picture(1);
    const auto first = Create();
    model->Select(2);
    const auto second = Create();
    // These compare pointers: the chosen entry is the same object as before and the three others
    // are new ones, even if their contents happened to be alike.
    EXPECT_EQ(second[2], first[2]);
    for (const int i : {0, 1, 3}) EXPECT_NE(second[i], first[i]) << i;
    // An entry without avatars is read as null, which also differs from the record, so the line
    // does not reach into an empty list.
    EXPECT_NE(second[0]->avatarAIDataList.empty() ? nullptr : second[0]->avatarAIDataList[0], records[0])
        << "once one is chosen, the first is a draw too";
    model->ClearSelect();
    // With the choice cleared, the first entry holds the picture's own records again.
    EXPECT_EQ(Create()[0]->avatarAIDataList, records);
}

TEST_F(CoordAIModelTest, LayoutsThatCannotBeReadPlaceNobodyOrAtZero) {
    Build(OnePerCategory());
    Picture(3);
    // The offset is included, so an avatar without a slot gets no stacking order either.
    const auto zero = [](const ClientAvatarPosition& p) {
        return p.Scale == 0 && p.X == 0 && p.Y == 0 && p.RotateY == 0 && p.RotateZ == 0 && p.Offset == 0;
    };
    // No template: suggestions without avatars.
    for (const auto& suggestion : Create()) {
        // The current picture is still shown without a layout, so it is passed over; the drawn
        // suggestions are the ones that must be empty.
        if (suggestion->avatarAIDataList == records) continue;
        EXPECT_TRUE(suggestion->avatarAIDataList.empty());
    }
    // A place object that cannot be loaded, then one with fewer slots than avatars.
    templates = {Template("R00001-S-001-triple01", pb::TRIPLE_PLACE)};
    Picture(3);
    model->Select(9);
    // MakePlace has not been called yet, so the loader answers null. The avatars are still there
    // with their clothes, but all of them are at zero.
    for (const auto& suggestion : Create()) {
        ASSERT_EQ(suggestion->avatarAIDataList.size(), 3u);
        for (const auto& avatar : suggestion->avatarAIDataList) EXPECT_TRUE(zero(avatar->clientAvatarPosition));
    }
    // Three avatars draw slots 0, 1 and 2, each a different one, while the layout holds only 0 and
    // 1. So exactly one avatar in each suggestion ends at zero, and it need not be the third.
    MakePlace(2);
    for (const auto& suggestion : Create()) {
        int zeros = 0;
        for (const auto& avatar : suggestion->avatarAIDataList) zeros += zero(avatar->clientAvatarPosition);
        EXPECT_EQ(zeros, 1) << "the avatar that drew the missing slot";
    }
}

TEST_F(CoordAIModelTest, SlotPlacementHoldsTheOffsetToInt32) {
    MakePlace(1);
    struct Case {
        std::int64_t total;
        std::int32_t index;
        std::int32_t offset;
    };
    // The offset is 2000 x (total - index), held within int32: 2000 x (4 - -1) = 10000. In the
    // fourth row the product does not fit even 64 bits, so the limit has to be applied before
    // multiplying. The last row goes past the lower end and stops at the smallest int32.
    const Case cases[] = {
        {1, 0, 2000},
        {4, 0, 8000},
        {4, -1, 10000},
        {std::numeric_limits<std::int64_t>::max() / 4, 0, std::numeric_limits<std::int32_t>::max()},
        {0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordAIModel::SlotPlacement(place, 0, c.total, c.index).Offset, c.offset) << c.total << " " << c.index;
    // A slot below 0 and a missing layout both give the empty placement and are not looked up.
    EXPECT_EQ(CoordAIModel::SlotPlacement(place, -1, 2, 0).Offset, 0);
    EXPECT_EQ(CoordAIModel::SlotPlacement(nullptr, 0, 2, 0).Offset, 0);
}

TEST_F(CoordAIModelTest, OwnedCopiesAreNeverGivenBeyondTheirCountAndCountsStartAfreshPerSuggestion) {
    // "once" is owned once and worn by a hidden avatar of mine; "twice" is owned twice.
    Build({Item("C00001-A-001-once", pb::DRESS), Item("C00001-A-001-twice", pb::DRESS)});
    // The hidden avatar takes the single copy of the one dress, 1 of 1, so that dress is refused
    // from the start. The other may be given twice, which leaves three avatars with 2, 1 and then
    // 0 copies to draw from.
    inventory.owned = {{"C00001-A-001-once", 1}, {"C00001-A-001-twice", 2}};
    templates = {Template("R00001-S-001-triple01", pb::TRIPLE_PLACE)};
    MakePlace(3);
    for (int seed = 1; seed <= 10; ++seed) {
        Engine::Random::InitState(seed);
        Picture(3);
        model->Select(9);
        for (const auto& suggestion : Create(false, false, {"C00001-A-001-once"})) {
            const auto worn = MineWearing(*suggestion, 3);
            EXPECT_FALSE(worn.contains("C00001-A-001-once"));
            // Checked for each suggestion in the list: had the counts carried over from one to the
            // next, the first would use up both copies and the others would find none.
            EXPECT_EQ(worn.count("C00001-A-001-twice") ? worn.at("C00001-A-001-twice") : 0, 2)
                << "two of my avatars get it, the third nothing";
            EXPECT_TRUE(suggestion->avatarAIDataList[2]->FashionItemList.empty());
        }
    }
}

TEST_F(CoordAIModelTest, OthersAvatarsAreDrawnFreelyAndNotCounted) {
    Build({Item("C00001-A-001-once", pb::DRESS)});
    inventory.owned = {{"C00001-A-001-once", 1}};
    templates = {Template("R00001-S-001-couple01", pb::COUPLE_PLACE)};
    MakePlace(2);
    // Record 0 is mine and record 1 is someone else's, which gives the two slots of the layout one
    // avatar of each kind.
    Picture(1, 1);
    model->Select(9);
    const auto list = Create(true, false, {"C00001-A-001-once"});
    for (const auto& suggestion : list) {
        ASSERT_EQ(suggestion->avatarAIDataList.size(), 2u) << "the source post's avatar takes a slot too";
        // The only dress is taken by the hidden avatar, so mine gets nothing. The other's avatar
        // receives the same dress, because the refusal does not apply to it.
        EXPECT_TRUE(suggestion->avatarAIDataList[0]->FashionItemList.empty());
        EXPECT_EQ(suggestion->avatarAIDataList[1]->FashionItemList, std::vector<std::string>{"C00001-A-001-once"});
        EXPECT_EQ(suggestion->RoomItemList, room) << "a mix keeps the source post's room";
    }
    // Stays at 1 after four suggestions: the hidden copy is counted afresh for each one, and
    // giving the dress to the other's avatar adds nothing.
    EXPECT_EQ(model->EquippedCountModel().Counts(), (std::map<std::string, std::int64_t>{{"C00001-A-001-once", 1}}))
        << "only the hidden avatar's copy is counted";
}

TEST_F(CoordAIModelTest, AMashUpKeepsTheSourceRoomAndPlacements) {
    Build(OnePerCategory());
    // Two avatars of mine draw from one item per category. With a single copy each, the first
    // would take it and the second would miss the eight items expected below.
    for (const auto& item : OnePerCategory()) inventory.owned[item->Master->ItemId()] = 2;
    templates = {Template("R00001-S-001-couple01", pb::COUPLE_PLACE)};
    MakePlace(2);
    Picture(2);
    model->Select(9);
    for (const auto& suggestion : Create(false, true)) {
        EXPECT_EQ(suggestion->RoomItemList, room);
        ASSERT_EQ(suggestion->avatarAIDataList.size(), 2u);
        // The places -1 and -2 are those Picture gave the records; a drawn slot would show as 100
        // or 200.
        EXPECT_FLOAT_EQ(suggestion->avatarAIDataList[0]->clientAvatarPosition.X, -1);
        EXPECT_FLOAT_EQ(suggestion->avatarAIDataList[1]->clientAvatarPosition.X, -2);
        EXPECT_GE(suggestion->avatarAIDataList[1]->FashionItemList.size(), 8u);
    }
    EXPECT_TRUE(loadedTemplates.empty()) << "no layout is drawn";
}

TEST_F(CoordAIModelTest, AListStartedWhileAnotherWaitsForItsLayoutKeepsItsOwnInputs) {
    Build(OnePerCategory());
    Picture(1);
    templates = {Template("R00001-S-001-place01", pb::PLACE)};
    MakePlace(1);
    Engine::TaskCompletionSource<Tamsine::RoomItemObject*> pending;
    bool first = true;
    model->SetRoomItemLoader([&](std::string, Engine::CancellationToken) {
        // Only the first request is held back; later ones are answered at once, so the second list
        // does not depend on the first.
        if (std::exchange(first, false)) return pending.GetTask();
        return Engine::Tasks::FromResult(static_cast<Tamsine::RoomItemObject*>(place));
    });
    model->Select(9);
    auto solo = model->CreateAIData(false, false, room, records, 1, templates, avatars, {});
    ASSERT_FALSE(solo.IsCompleted());
    // Differs from the waiting list in its mode and its room, and runs to its end while the first
    // is still held. A mash-up asks for no layout, so it does not wait.
    auto mashup = model->CreateAIData(false, true, {"R00001-S-001-other"}, records, 1, templates, avatars, {});
    ASSERT_TRUE(mashup.IsCompleted());
    // Resumes the first list right here. Were the mode or the room kept in the model, it would now
    // go on as a mash-up and return the kept room instead of the drawn one checked below.
    pending.SetResult(place);
    ASSERT_TRUE(solo.IsCompleted());
    for (const auto& suggestion : solo.Result())
        EXPECT_EQ(suggestion->RoomItemList,
                  (std::vector<std::string>{"C00001-A-001-space", "C00001-A-001-top", "C00001-A-001-bottom"}));
}

TEST_F(CoordAIModelTest, TheModelGoingWhileALayoutLoadsEndsTheListCancelled) {
    Build(OnePerCategory());
    Picture(1);
    templates = {Template("R00001-S-001-place01", pb::PLACE)};
    Engine::TaskCompletionSource<Tamsine::RoomItemObject*> pending;
    model->SetRoomItemLoader([&](std::string, Engine::CancellationToken) { return pending.GetTask(); });
    auto task = model->CreateAIData(false, false, room, records, 1, templates, avatars, {});
    // The list is waiting inside the loader at this point, so the answer that follows resumes it
    // with the model already gone.
    model.reset();
    pending.SetResult(nullptr);
    ASSERT_TRUE(task.IsCompleted());
    // The task must end as cancelled, neither left waiting nor giving a result, and without
    // touching the destroyed model on the way.
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
}

}  // namespace CoordAITesting
