/*
 * Checks the filter and blur choices that the outfit editor offers for a post. A small inventory
 * of made-up items feeds CoordFilterModel, which builds its option lists from it when constructed
 * and afterwards holds the two current choices as observable values. The tests go from owned items
 * to option lists, then from setters to subscribers and to the option objects made for a post.
 * Items must be granted before the model is built, or that model does not list them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/filter/CoordFilterModel.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/user/UserInventoryModel.h"
#include "engine/core/TestClock.h"

namespace CoordFilterModelTesting {

using Tamsine::Coord::Filter::CoordFilterContentModel;
using Tamsine::Coord::Filter::CoordFilterModel;
using Item = CoordFilterContentModel::ItemData;

// An inventory without a server whose items have master rows of the given categories.
class FilterInventory {
public:
    // The lookup captures this and reads rows at call time, so items granted later are found too.
    // An id without a row gives null. Because of the captured pointer the object must stay where
    // it was built.
    FilterInventory()
        : inventory([] { return nullptr; }, [this](const std::string& id) -> Tamsine::UserItemData::MasterData {
              const auto row = rows.find(id);
              return row == rows.end() ? nullptr : row->second;
          }) {}

    void Grant(const std::string& id, pb::ItemCategory category, const std::string& name, int count = 1) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(category);
        data.set_name(name);
        // The row is stored before the Upsert, so a lookup of the id during or after it finds the
        // category and name.
        rows[id] = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
        inventory.Upsert(id, count);
    }

    // Declared before inventory, so it is built first and destroyed last; the inventory's lookup
    // refers to it.
    std::map<std::string, Tamsine::UserItemData::MasterData> rows;
    Tamsine::UserInventoryModel inventory;
};

TEST(CoordFilterModelTest, OptionListsOfBothTabs) {
    Engine::TestClock clock;
    FilterInventory owned;
    EXPECT_EQ(CoordFilterModel(owned.inventory).FilterContentModel().ItemDataList(),
              (std::vector<Item>{{"", "オリジナル"}}));

    owned.Grant("F-1", pb::POST_FILTER, "Sepia");
    owned.Grant("D-1", pb::DRESS, "Dress");
    owned.Grant("F-2", pb::POST_FILTER, "Mono");
    // A count of 0 has a master row but is not owned, so "Gone" is missing from the expected list,
    // just as the dress is for its category.
    owned.Grant("F-3", pb::POST_FILTER, "Gone", 0);
    CoordFilterModel model(owned.inventory);
    // Owned filters newest first, after the original picture.
    EXPECT_EQ(model.FilterContentModel().ItemDataList(),
              (std::vector<Item>{{"", "オリジナル"}, {"F-2", "Mono"}, {"F-1", "Sepia"}}));
    EXPECT_EQ(model.BlurContentModel().ItemDataList(),
              (std::vector<Item>{{"None", "ぼかしなし"}, {"FrontBlur", "前景ぼかし"}, {"BackBlur", "背景ぼかし"}}));

    // One obtained later is offered only by the next model.
    owned.Grant("F-4", pb::POST_FILTER, "Late");
    EXPECT_EQ(model.FilterContentModel().ItemDataList().size(), 3u);
    EXPECT_EQ(CoordFilterModel(owned.inventory).FilterContentModel().ItemDataList().size(), 4u);
}

TEST(CoordFilterModelTest, ChoicesAreObservedOncePerChange) {
    Engine::TestClock clock;
    FilterInventory owned;
    CoordFilterModel model(owned.inventory);
    std::vector<std::string> filters;
    std::vector<pb::BlurOption_BlurTypeEnum> blurs;
    std::vector<bool> selected;
    auto filterSubscription = model.SelectedFilterId().Subscribe([&](const std::string& id) { filters.push_back(id); });
    auto blurSubscription =
        model.SelectedBlurType().Subscribe([&](pb::BlurOption_BlurTypeEnum blur) { blurs.push_back(blur); });
    auto selectedSubscription = model.IsFilterSelected().Subscribe([&](bool on) { selected.push_back(on); });

    model.SetSelectedFilterId("F-1");
    // Repeating the present value notifies nobody: three calls here add only "F-1" and "", after
    // the "" delivered on subscribing.
    model.SetSelectedFilterId("F-1");
    model.SetSelectedFilterId(std::nullopt);
    model.SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    model.SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    EXPECT_EQ(filters, (std::vector<std::string>{"", "F-1", ""}));
    EXPECT_EQ(blurs, (std::vector<pb::BlurOption_BlurTypeEnum>{pb::BlurOption_BlurTypeEnum_NONE,
                                                               pb::BlurOption_BlurTypeEnum_BACK_BLUR}));
    // Only the ends are checked: false before any choice, true once the blur is set. How many
    // values come between is left open.
    EXPECT_EQ(selected.front(), false);
    EXPECT_EQ(selected.back(), true);

    // A new read starts with the present answer: only the blur is chosen.
    bool first = false;
    auto late = model.IsFilterSelected().Subscribe([&](bool on) { first = on; });
    EXPECT_TRUE(first);
    EXPECT_EQ(model.CreatePostFilterOptionData().FilterId(), "");
    EXPECT_EQ(model.CreateBlurOption().blur_type(), pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    // The inventory is empty here, so the setter takes an id without checking that it is owned.
    model.SetSelectedFilterId("F-9");
    EXPECT_EQ(model.CreateFilterOption().filter_id(), "F-9");
    EXPECT_EQ(model.CreatePostBlurOptionData().BlurType(), pb::BlurOption_BlurTypeEnum_BACK_BLUR);
}

}  // namespace CoordFilterModelTesting
