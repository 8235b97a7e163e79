/*
 * Checks how the model turns the inventory, the item master, the stored new marks, the wish list
 * and a shop's items into list items, and how it filters, orders and badges them by category. The
 * fixture fills the site's stores first; each test then builds a model from them, and the argument
 * of Build selects an ordinary visit, a rental shop or the initial trial. Changes made after Build
 * show which values stay live, such as counts, and which are fixed, such as the new badges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelItemsTesting {

using ModelTesting::Ids;
using Tamsine::ItemShow;
using Tamsine::Coord::Model;
using BadgeType = Tamsine::UI::CategoryListItem::BadgeType;

// A small catalogue: two dresses, an initial hair and nose, a backdrop, theme items and rental
// items the user does not own.
class ModelItemsTest : public testing::Test {
protected:
    void SetUp() override {
        // The dresses are added against id order, so a sorted result cannot come from the order of
        // insertion.
        site.master.Add("D-2", pb::DRESS);
        site.master.Add("D-1", pb::DRESS);
        site.master.Add("H-init", pb::HAIR, true);
        site.master.Add("N-init", pb::NOSE, true);
        site.master.Add("S-1", pb::SPACE);
        site.master.Add("T00086-S-002-space", pb::SPACE);
        site.master.Add("TA-1", pb::THEME_AVATAR);
        site.master.Add("TA-2", pb::THEME_AVATAR);
        site.master.Add("R-dress", pb::DRESS);
        site.master.Add("R-top", pb::TOP);
        // The shop rows carry a theme id and a number, and are added in the reverse of the order
        // the trial test expects.
        site.master.Add("shop-b", pb::DRESS, false, pb::ItemRarity::SR, "theme-b", 1);
        site.master.Add("shop-a2", pb::HAIR_ACC, false, pb::ItemRarity::R, "theme-a", 2);
        site.master.Add("shop-a1", pb::SPACE, false, pb::ItemRarity::R, "theme-a", 1);
        // Each entry is an id, a count and an acquisition time. The last id is owned but has no
        // master row, while the R- and shop- rows are left unowned.
        site.Own({{"D-2", 2, 50}, {"D-1", 1, 40}, {"H-init", 1, 10}, {"N-init", 1, 10}, {"S-1", 1, 30},
                  {"T00086-S-002-space", 1, 20}, {"TA-1", 1, 5}, {"TA-2", 1, 6}, {"no-row", 3, 1}});
        // These two stored marks are the source of the new badges in the tests below.
        site.db->NewGetItemIdCache().Save("D-1");
        site.db->NewGetItemIdCache().Save("S-1");
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    ModelTesting::ModelSite site;
};

TEST_F(ModelItemsTest, OwnedItemsBecomeListItemsInIdOrderWithTheirMarksAndBadges) {
    auto model = site.Build();
    EXPECT_EQ(Ids(model->AllItems()), (std::vector<std::string>{"D-1", "D-2", "H-init", "N-init", "S-1",
                                                                 "T00086-S-002-space", "TA-1", "TA-2"}))
        << "an owned id without a master row gets no entry";
    struct Case {
        const char* id;
        ItemShow flags;
    };
    // The count flag does not depend on the amount: D-1 has it with a count of 1, while the
    // backdrop S-1, also with 1, does not.
    for (const Case& c : {Case{"D-1", ItemShow::Bg | ItemShow::Count | ItemShow::NewBadge},
                          Case{"D-2", ItemShow::Bg | ItemShow::Count},
                          Case{"H-init", ItemShow::Bg},
                          Case{"S-1", ItemShow::Bg | ItemShow::NewBadge}}) {
        const auto item = model->FindOwnedItem(c.id);
        ASSERT_TRUE(item) << c.id;
        EXPECT_EQ(item->ShowFlag(), c.flags) << c.id;
        EXPECT_FALSE(item->IsRentalShopItem()) << c.id;
    }
    const auto dress = model->FindOwnedItem("D-2");
    EXPECT_EQ(dress->Count().Value(), 2);
    EXPECT_EQ(dress->AcquisitionTime(), 50);
    EXPECT_EQ(dress->StartedTime(), 1000);
    EXPECT_EQ(dress->Rarity(), pb::ItemRarity::N);
    // The count is the inventory's own: a later grant shows.
    site.inventory.Upsert("D-2", 3);
    // Upsert adds to the amount held, 2 + 3 = 5, and the item fetched before the grant sees the
    // new total.
    EXPECT_EQ(dress->Count().Value(), 5);
    EXPECT_EQ(model->GetInventoryItemCount("D-2"), 5);
    EXPECT_EQ(model->GetInventoryItemCount("R-dress"), 0);
    // Three of this id are owned, yet without a master row it counts as 0, like an item that is
    // not owned.
    EXPECT_EQ(model->GetInventoryItemCount("no-row"), 0);

    const auto badges = model->GetCategoryBadgeStatuses();
    const std::vector<std::pair<pb::ItemCategory, BadgeType>> expected{
        {pb::DRESS, BadgeType::New}, {pb::HAIR, BadgeType::None},  {pb::NOSE, BadgeType::None},
        {pb::SPACE, BadgeType::New}, {pb::THEME_AVATAR, BadgeType::None}};
    // There is one entry for each category that has a listed item, so TOP is absent. One new item
    // is enough for the whole category: D-1 makes DRESS new although D-2 is not.
    EXPECT_EQ(badges, expected);
    EXPECT_TRUE(model->RentalShopItems().empty());
}

TEST_F(ModelItemsTest, TheWishFlagIsTheWishListsOwnToggle) {
    // Only D-2 is put on the wish list here, so an entry for D-1 found later must come from the
    // model's work.
    site.wishes.AddWishInfo("D-2", true);
    auto model = site.Build();
    EXPECT_TRUE(model->FindOwnedItem("D-2")->IsWish().Value());
    EXPECT_FALSE(model->FindOwnedItem("D-1")->IsWish().Value());
    // An item not yet on the wish list is registered there, unwished.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> registered;
    EXPECT_TRUE(site.wishes.TryGetWishInfo("D-1", registered));
}

TEST_F(ModelItemsTest, ARentalVisitListsTheShopAndMarksNothingNew) {
    // The list pairs each item id with whether it was already rented. R-top is given first, but
    // the result below is in id order.
    auto model = site.Build({"shop-1", {{"R-top", false}, {"R-dress", true}, {"R-missing", false}}, nullptr});
    EXPECT_TRUE(model->NewGetItemIds().empty());
    EXPECT_FALSE(model->FindOwnedItem("D-1")->HasOptions(ItemShow::NewBadge));
    // No master row: no entry and no badge.
    EXPECT_EQ(Ids(model->RentalShopItems()), (std::vector<std::string>{"R-dress", "R-top"}));
    const auto top = model->FindRentalItem("R-top");
    EXPECT_TRUE(top->IsRentalShopItem());
    EXPECT_FALSE(top->HasRentaled());
    // A rental item reports a count of 1 although the inventory holds none, and its flags leave
    // the count hidden.
    EXPECT_EQ(top->Count().Value(), 1);
    EXPECT_EQ(top->ShowFlag(), ItemShow::Bg);
    EXPECT_TRUE(model->GetHasRentedStatus("R-dress"));
    EXPECT_FALSE(model->GetHasRentedStatus("R-top"));
    EXPECT_FALSE(model->GetHasRentedStatus("D-1"));
    // Only the item not yet rented adds a rental badge.
    const auto badges = model->GetCategoryBadgeStatuses();
    // DRESS shows None for two reasons: the stored mark on D-1 is ignored during a rental visit,
    // and R-dress is already rented. The six categories are the five owned ones plus TOP.
    const std::map<pb::ItemCategory, BadgeType> byCategory(badges.begin(), badges.end());
    EXPECT_EQ(byCategory.at(pb::TOP), BadgeType::Rental);
    EXPECT_EQ(byCategory.at(pb::DRESS), BadgeType::None);
    EXPECT_EQ(byCategory.size(), 6u);

    // Rental visits store no new marks.
    model->RemoveNewGetItem({"D-1"});
    model->UpdateNewGetItem();
    EXPECT_EQ(site.db->NewGetItemIdCache().GetAll(), (std::vector<std::string>{"D-1", "S-1"}));
}

TEST_F(ModelItemsTest, TheInitialTrialListsOnlyTutorialInitialItemsAndAppendsTheShopByTheme) {
    auto shop = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
    // D-1 is also in the inventory, which makes it the duplicate that must not be listed a second
    // time.
    shop->avatarDataList = {site.master.GetOrDefault("shop-b"), site.master.GetOrDefault("shop-a2"),
                            site.master.GetOrDefault("D-1")};
    shop->roomDataList = {site.master.GetOrDefault("shop-a1")};
    auto model = site.Build({"", {}, shop});
    // Hair is not a tutorial category, nose is; an owned shop item is not listed twice.
    EXPECT_EQ(Ids(model->AllItems()),
              (std::vector<std::string>{"D-1", "D-2", "N-init", "S-1", "T00086-S-002-space", "TA-1", "TA-2", "shop-a1",
                                        "shop-a2", "shop-b"}));
    const auto trial = model->FindOwnedItem("shop-a2");
    // A trial item reads as rented without being a rental shop item, so the two checks cannot
    // stand in for each other.
    EXPECT_TRUE(trial->HasRentaled());
    EXPECT_FALSE(trial->IsRentalShopItem());
    EXPECT_EQ(trial->Count().Value(), 1);
    EXPECT_EQ(trial->ThemeInfos().at(0).theme_id(), "theme-a");
    const auto badges = model->GetCategoryBadgeStatuses();
    EXPECT_TRUE(std::none_of(badges.begin(), badges.end(), [](const auto& b) { return b.first == pb::HAIR_ACC; }))
        << "trial shop items get no badge";
}

TEST_F(ModelItemsTest, ChangeCategoryFiltersAndSortsTheCategorysItems) {
    auto model = site.Build();
    // The filter is handed to each ChangeCategory call, so it can still be changed after Build.
    site.filter.hidden = {"TA-2"};
    struct Case {
        pb::ItemCategory category;
        std::vector<std::string> shown;
        std::optional<std::vector<std::string>> firstIds;
    };
    // Ids to be put first are passed for SPACE alone. Only the 002 one is owned here; it leads the
    // list even though S-1 is new and comes earlier by id.
    const std::vector<std::string> spaceFirst{"T00086-S-001-space", "T00086-S-002-space", "T00086-S-003-space"};
    // THEME_ALL takes in the THEME_AVATAR items, and ITEM_CATEGORY_NONE takes in all categories.
    // In the last case the new D-1 and S-1 lead, and the rest follow in id order without the
    // hidden TA-2.
    for (const Case& c : {Case{pb::DRESS, {"D-1", "D-2"}, std::nullopt},
                          Case{pb::SPACE, {"T00086-S-002-space", "S-1"}, spaceFirst},
                          Case{pb::THEME_ALL, {"TA-1"}, std::nullopt},
                          Case{pb::TOP, {}, std::nullopt},
                          Case{pb::ITEM_CATEGORY_NONE,
                               {"D-1", "S-1", "D-2", "H-init", "N-init", "T00086-S-002-space", "TA-1"},
                               std::nullopt}}) {
        // One model runs through all the cases, so each call must fully replace the list left by
        // the one before, down to the empty list for TOP.
        model->ChangeCategory(c.category, site.filter);
        EXPECT_EQ(model->CurrentCategory(), c.category);
        std::vector<std::string> shown;
        for (int i = 0; i < model->GetCount(); ++i) shown.push_back(model->GetData(i)->ItemId());
        EXPECT_EQ(shown, c.shown) << c.category;
        EXPECT_EQ(site.filter.lastFirstIds, c.firstIds) << c.category;
        // The new ids of every category go to the sort.
        EXPECT_EQ(site.filter.lastNewIds, (std::vector<std::string>{"D-1", "S-1"})) << c.category;
        // An index just outside either end gives null; for the empty TOP list, that includes index
        // 0.
        EXPECT_EQ(model->GetData(-1), nullptr);
        EXPECT_EQ(model->GetData(model->GetCount()), nullptr);
    }
    // Counted before any filter.
    EXPECT_EQ(model->GetCountByCategory(pb::THEME_AVATAR), 2);
    EXPECT_EQ(model->GetCountByCategory(pb::TOP), 0);
}

TEST_F(ModelItemsTest, TheFirstScrollWriteOfACategoryStoresItsTop) {
    auto model = site.Build();
    struct Step {
        pb::ItemCategory category;
        std::optional<float> set;
        float read;
    };
    // The steps share one model, so their order matters. Unwritten categories read their top, 0
    // for the two theme categories and 1 for the others. The first write to TOP drops 0.4 and
    // stores 1, and the second keeps 0.4. The last step writes 0 to TOP, which must count as a
    // real position and not as unset.
    for (const Step& step : {Step{pb::THEME_SCENE, std::nullopt, 0.0f}, Step{static_cast<pb::ItemCategory>(102), std::nullopt, 1.0f},
                             Step{pb::DRESS, std::nullopt, 1.0f}, Step{pb::TOP, 0.4f, 1.0f}, Step{pb::TOP, 0.4f, 0.4f},
                             Step{pb::THEME_ALL, 0.7f, 0.0f}, Step{pb::THEME_ALL, 0.7f, 0.7f}, Step{pb::TOP, 0.0f, 0.0f}}) {
        if (step.set) model->SetScrollPos(step.category, *step.set);
        EXPECT_FLOAT_EQ(model->GetScrollPos(step.category), step.read) << step.category;
    }
}

TEST_F(ModelItemsTest, NewMarksShrinkInMemoryAndAreStoredWhole) {
    auto model = site.Build();
    // An id that carries no mark is ignored.
    model->RemoveNewGetItem({"S-1", "not-new"});
    EXPECT_EQ(model->NewGetItemIds(), (std::set<std::string>{"D-1"}));
    // The badges stay as they were made.
    EXPECT_TRUE(model->FindOwnedItem("S-1")->HasOptions(ItemShow::NewBadge));
    EXPECT_EQ(site.db->NewGetItemIdCache().GetAll(), (std::vector<std::string>{"D-1", "S-1"}));
    // Only this call reaches the database. It replaces the stored list with the marks still in
    // memory, so S-1 disappears and D-1 stays.
    model->UpdateNewGetItem();
    EXPECT_EQ(site.db->NewGetItemIdCache().GetAll(), (std::vector<std::string>{"D-1"}));
}

TEST_F(ModelItemsTest, FramedItemsAndUseTimes) {
    auto model = site.Build({"shop-1", {{"R-top", false}}, nullptr});
    model->FindOwnedItem("D-2")->AddOptions(ItemShow::SelectFrame);
    model->FindOwnedItem("S-1")->AddOptions(ItemShow::SelectFrame);
    model->FindRentalItem("R-top")->AddOptions(ItemShow::SelectFrame);
    // Only items with the select frame are returned, which leaves out D-1. The order of the
    // requested categories plays no part: owned items come in id order, then the rental ones.
    EXPECT_EQ(model->GetCategoryItems({pb::TOP, pb::SPACE, pb::DRESS}), (std::vector<std::string>{"D-2", "S-1", "R-top"}));
    EXPECT_EQ(model->GetCategoryItems({pb::HAIR}), std::vector<std::string>{});

    // A null list and an empty one are both accepted and leave the use times untouched.
    model->UpdateItemUseTime(nullptr);
    google::protobuf::RepeatedPtrField<pb::ItemUseTime> none;
    model->UpdateItemUseTime(&none);
    EXPECT_EQ(site.inventory.GetOrDefault("D-2")->LastUseTime, 0);
    google::protobuf::RepeatedPtrField<pb::ItemUseTime> used;
    pb::ItemUseTime* time = used.Add();
    time->set_item_id("D-2");
    time->set_use_time(777);
    model->UpdateItemUseTime(&used);
    EXPECT_EQ(site.inventory.GetOrDefault("D-2")->LastUseTime, 777);

    // The answer follows the initial mark of the master row; an id without a row is simply not
    // initial.
    EXPECT_TRUE(model->IsInitItem("N-init"));
    EXPECT_FALSE(model->IsInitItem("D-2"));
    EXPECT_FALSE(model->IsInitItem("no-row"));
}

}  // namespace ModelItemsTesting
