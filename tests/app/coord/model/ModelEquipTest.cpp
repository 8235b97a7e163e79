/*
 * Drives the model's dressing operations on real avatar bodies and checks what is worn, which
 * items are marked as selected, who holds a rental copy and what undo and redo do. A test opens a
 * model with one or two avatars, wears items by running the asynchronous attach to its end, and
 * reads the state back through short text and list helpers. One wear touches several records at
 * once: the body, the accessory list, the rental map, the selection marks and the history. The
 * tests therefore compare these with each other after every kind of step. Later tests cover the
 * questions asked before an item is worn and the trimming of stored outfits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/room/Room.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelEquipTesting {

using Tamsine::ItemShow;
using Tamsine::Coord::CoordHistory;
using Tamsine::Coord::CoordHistoryData;
using Tamsine::Coord::Model;

constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Dress3 = "C00001-A-003-dress03";
constexpr const char* Hat = "C00001-A-001-hat01";
constexpr const char* Mask = "C00001-A-001-mask01";
constexpr const char* Glass = "C00001-A-001-glass01";
// Ribbon(3) gives C00001-A-003-ribbon03. The zeros are fixed text, so n has to be a single digit.
const std::string Ribbon(int n) { return "C00001-A-00" + std::to_string(n) + "-ribbon0" + std::to_string(n); }
constexpr const char* Top1 = "R00001-S-001-top01";
constexpr const char* Top2 = "R00001-S-001-top02";
constexpr const char* Top3 = "R00001-S-003-top03";
constexpr const char* Space2 = "R00001-S-002-space02";

// The generated catalogue behind the avatar rig, the user's two avatars 41 (current, shown) and,
// when held, 42 (hidden) in the picture, and an item master of the catalogue's rows.
class ModelEquipTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        for (const auto& row : source.items()->All())
            site.master.Add(row->ItemId(), row->Category(), row->IsInitItem());
        // These two rows are added by hand, on top of those copied from the catalogue. The first
        // is an owned backdrop that must be passed over when the newest is sought, the second has
        // a category that cannot be worn.
        site.master.Add("T00086-S-001-space", pb::SPACE);
        site.master.Add("unknown-kind", pb::GIPHY);
        // Each entry is id, owned count and a number that ranks by age, higher being newer. Dress2
        // (30) is thus the newest dress, then Dress3 (20), then Dress1 (10). Owning one copy of
        // each lets a single wear use an item up.
        site.Own({{Dress1, 1, 10}, {Dress2, 1, 30}, {Dress3, 1, 20}, {Hat, 1, 1}, {Mask, 1, 1}, {Glass, 1, 1},
                  {Ribbon(1), 1, 1}, {Ribbon(2), 1, 1}, {Ribbon(3), 1, 1}, {Ribbon(4), 1, 1}, {Ribbon(5), 1, 1},
                  {Ribbon(6), 1, 1}, {Top1, 1, 1}, {Top2, 1, 1}, {Top3, 1, 1}, {"R00001-S-001-space01", 1, 5},
                  {Space2, 1, 4}, {"T00086-S-001-space", 1, 99}, {"C00001-A-001-skinc", 1, 1}});
    }
    void TearDown() override {
        // The model owns the room built on this root's transform, so it has to end before the root
        // is destroyed.
        model.reset();
        if (roomRoot) Engine::Object::DestroyImmediate(roomRoot);
        RigContentFixture::TearDown();
    }

    Tamsine::Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        return create.Result();
    }
    // Avatar 42 goes in first and hidden. Without holdSecond it still exists in the user's avatar
    // list but has no body here, a difference the CanEquip tests depend on.
    void Open(bool holdSecond, const ModelTesting::ModelSite::Mode& mode = {}) {
        model = site.Build(mode);
        if (holdSecond) model->Avatar().AddAvatar(42, Body(), true, "Mio", false);
        model->Avatar().AddAvatar(41, Body(), true, "Rin", true);
    }
    // Needs an open model. Tests that skip this run without a room.
    void OpenRoom() {
        roomRoot = Engine::GameObject::Create("room");
        model->SetRoom(std::make_unique<Tamsine::Room>(roomRoot->transform()));
    }
    // Waits for the attach to finish before returning, so the caller can check the result at once.
    // False means that the model did not put the item on.
    bool Wear(const std::string& id, bool rental = false) {
        auto task = model->AttachItem(id, rental, false);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); })) << id;
        return task.Result();
    }
    // Puts an item on avatar 42 through the model, then makes 41 current again.
    void WearOnSecond(const std::string& id, bool rental) {
        model->Avatar().ChangeAvatar(42, false);
        Wear(id, rental);
        model->Avatar().ChangeAvatar(41, false);
        model->Avatar().ShowAvatar(42, false);
    }
    // The ids the step puts back (undo) or on again (redo); "none" without a step.
    std::string Apply(bool isPrev) {
        auto task = model->ApplyHistory(isPrev);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        const auto entries = task.Result();
        if (!entries) return "none";
        std::string text;
        for (const CoordHistoryData& entry : *entries)
            text += (text.empty() ? "" : ",") + entry.itemId + (entry.isRental ? "(r)" : "");
        return text.empty() ? "-" : text;
    }
    // The order is the one in which the items sit on the body, which several tests compare. A skin
    // is not part of this list.
    std::vector<std::string> Worn(std::int64_t avatarId = 41) const {
        std::vector<std::string> ids;
        for (const auto& item : model->Avatar().GetAvatar(avatarId)->Avatar()->AttachItemList()) ids.push_back(item->ItemId());
        return ids;
    }
    std::vector<std::string> Accessories(pb::ItemCategory category = pb::HAIR_ACC) {
        return *model->GetCurrentAvatarAccessoryItems(category);
    }

    ModelTesting::ModelSite site;
    // Declared after the site, so it is destroyed before the data it was built on. The
    // subscriptions, declared last, end before both.
    std::unique_ptr<Model> model;
    Engine::GameObject* roomRoot = nullptr;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(ModelEquipTest, AReplaceStepUndoesAndRedoesBothItems) {
    Open(false);
    std::vector<std::pair<bool, bool>> statuses;
    // Each pair is whether undo and whether redo is possible. Steps that find nothing to do must
    // not report, so the record also counts the steps that happened.
    subscriptions.Add(model->UndoObservable().Subscribe([&statuses](std::pair<bool, bool> s) { statuses.push_back(s); }));
    ASSERT_TRUE(Wear(Dress1));
    ASSERT_TRUE(Wear(Dress2));
    EXPECT_EQ(Worn(), std::vector<std::string>{Dress2});
    EXPECT_TRUE(model->FindOwnedItem(Dress2)->HasOptions(ItemShow::SelectFrame));
    EXPECT_FALSE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Avatar);

    EXPECT_EQ(Apply(true), Dress1) << "undo puts the replaced dress back";
    EXPECT_EQ(Worn(), std::vector<std::string>{Dress1});
    EXPECT_TRUE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    EXPECT_FALSE(model->FindOwnedItem(Dress2)->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(Apply(false), Dress2);
    EXPECT_EQ(Worn(), std::vector<std::string>{Dress2});
    EXPECT_EQ(Apply(false), "none");
    EXPECT_EQ(Apply(true), Dress1);
    EXPECT_EQ(Apply(true), "-") << "the first step put on one dress and took off nothing";
    EXPECT_TRUE(Worn().empty());
    EXPECT_EQ(Apply(true), "none");
    // The six reports are wear, wear, undo, redo, undo, undo. The second redo and the last undo
    // both answered "none" and left no entry.
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {true, false}, {true, true},
                                                      {true, false}, {true, true},  {false, true}};
    EXPECT_EQ(statuses, expected);
    model->ClearHistory();
    EXPECT_EQ(statuses.back(), std::make_pair(false, false));
}

TEST_F(ModelEquipTest, TheSixthAccessoryReplacesTheOldestInOneStep) {
    Open(false, {"shop", {{Hat, false}}, nullptr});
    ASSERT_TRUE(Wear(Hat, true));
    for (const std::string& id : {std::string(Mask), Ribbon(1), Ribbon(2), Ribbon(3)}) ASSERT_TRUE(Wear(id));
    // Five is the limit for one accessory category, so from here on another hair accessory has to
    // push one out.
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Hat, Mask, Ribbon(1), Ribbon(2), Ribbon(3)}));
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Hat));
    // Another category keeps its own five.
    ASSERT_TRUE(Wear(Glass));

    ASSERT_TRUE(Wear(Ribbon(4)));
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Mask, Ribbon(1), Ribbon(2), Ribbon(3), Ribbon(4)}));
    // The glasses went on before the fourth ribbon, so they stand before it on the body. The hat,
    // being the oldest hair accessory, is the one that left.
    EXPECT_EQ(Worn(), (std::vector<std::string>{Mask, Ribbon(1), Ribbon(2), Ribbon(3), Glass, Ribbon(4)}));
    EXPECT_FALSE(model->IsUseRental()) << "the rental hat left the rental map with it";
    EXPECT_EQ(Accessories(pb::FACE_ACC), std::vector<std::string>{Glass});

    // One step: undo takes the sixth off and gives the hat (its rental copy) back.
    EXPECT_EQ(Apply(true), std::string(Hat) + "(r)");
    // The hat comes back at the end of the list and not in its old first place, so it is now the
    // newest.
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Mask, Ribbon(1), Ribbon(2), Ribbon(3), Hat}));
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Hat));
    EXPECT_EQ(Apply(false), Ribbon(4));
    EXPECT_EQ(Accessories().size(), 5u);
    EXPECT_FALSE(model->IsUseRental());

    // A list rebuilt from what is worn never passes five, even when more are worn (a stored
    // outfit put straight on the avatar).
    auto extra = Tamsine::AvatarCreator::CreateItemAsync(Ribbon(6), true, true);
    ASSERT_TRUE(session->RunUntil([&] { return extra.IsCompleted(); }));
    model->Avatar().GetAvatar(41)->Avatar()->AttachItem(extra.Result());
    model->InitializeAccessoryList();
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Mask, Ribbon(1), Ribbon(2), Ribbon(3), Ribbon(4)}));
}

TEST_F(ModelEquipTest, SwitchingToTheRentalCopyAndBackOnlyMovesTheRentalEntry) {
    Open(false, {"shop", {{Dress1, true}}, nullptr});
    ASSERT_TRUE(Wear(Dress1));
    // The pointer is kept to prove that changing between owned and rental copy leaves the same
    // item object on the body.
    const Tamsine::AvatarItem* worn = model->Avatar().GetCurrentMyAvatarEquippedItem(Dress1);
    const std::int32_t steps = model->HistoryModel().Count();
    model->ChangeStatusSameItem(Dress1, true);
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Dress1));
    EXPECT_FALSE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    // The dress is still worn, but the count is of owned copies in use, so it falls to 0 and the
    // selection frame leaves the owned row.
    EXPECT_EQ(model->GetAvatarEquippedCount(Dress1), 0) << "the rental copy is not an owned one";
    model->ChangeStatusSameItem(Dress1, true);
    EXPECT_EQ(model->HistoryModel().Count(), steps + 1) << "already the rental copy: no step";
    model->ChangeStatusSameItem(Dress1, false);
    EXPECT_FALSE(model->IsUseRental());
    EXPECT_TRUE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(model->HistoryModel().Count(), steps + 2);

    // Undo restores the rental entry; the item itself is never re-created.
    EXPECT_EQ(Apply(true), std::string(Dress1) + "(r)");
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Dress1));
    EXPECT_FALSE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(model->Avatar().GetCurrentMyAvatarEquippedItem(Dress1), worn);
    EXPECT_EQ(Apply(true), Dress1);
    EXPECT_FALSE(model->IsUseRental());
    EXPECT_EQ(model->Avatar().GetCurrentMyAvatarEquippedItem(Dress1), worn);
    EXPECT_EQ(Worn(), std::vector<std::string>{Dress1});
}

TEST_F(ModelEquipTest, ARoomLayerComesBackAndGoesAgainWithItsStep) {
    Open(false);
    OpenRoom();
    CoordHistory step;
    // The step is written by hand while the room is still empty. Undoing it therefore finds
    // nothing to remove, and the redo is what really builds the layer.
    step.AddAttachHistory(Top3, false);
    model->HistoryModel().Push(step);
    EXPECT_EQ(Apply(true), "-");
    EXPECT_TRUE(model->Room()->RoomItems().empty());
    EXPECT_EQ(Apply(false), Top3);
    ASSERT_EQ(model->Room()->RoomItems().size(), 1u);
    EXPECT_EQ(model->Room()->RoomItems()[0].ItemId(), Top3);
    EXPECT_NE(model->Room()->RoomItems()[0].RoomItemObject(), nullptr);
    EXPECT_EQ(model->LayeringList().at(pb::TOP), std::vector<std::string>{Top3});
    EXPECT_TRUE(model->FindOwnedItem(Top3)->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(Apply(true), "-");
    EXPECT_TRUE(model->Room()->RoomItems().empty());
    EXPECT_TRUE(model->LayeringList().at(pb::TOP).empty());
    EXPECT_FALSE(model->FindOwnedItem(Top3)->HasOptions(ItemShow::SelectFrame));
}

TEST_F(ModelEquipTest, RoomItemsSwapAndTheirLayersAreListed) {
    Open(false);
    OpenRoom();
    for (const char* id : {Top1, "R00001-S-001-space01", Top2}) {
        CoordHistory step;
        step.AddAttachHistory(id, false);
        model->HistoryModel().Push(step);
        // Prev moves back over the step just pushed without applying it, so the following redo is
        // what puts the item into the room.
        model->HistoryModel().Prev();
        Apply(false);
    }
    // Layers restored one by one are listed as they come.
    EXPECT_EQ(model->LayeringList().at(pb::TOP), (std::vector<std::string>{Top1, Top2}));
    // The two tops change places and the backdrop between them stays where it is.
    model->ChangeAttachOrder(Top1, Top2);
    std::vector<std::string> order;
    for (const auto& item : model->Room()->RoomItems()) order.push_back(item.ItemId());
    EXPECT_EQ(order, (std::vector<std::string>{Top2, "R00001-S-001-space01", Top1}));
    // If either id is unknown, nothing moves; the first call has an item that is not in the room,
    // the second one without a row.
    model->ChangeAttachOrder(Top1, "not-in-room");
    model->ChangeAttachOrder("no-row", Top1);
    EXPECT_EQ(model->Room()->RoomItems().size(), 3u);
}

TEST_F(ModelEquipTest, AccessoriesSwapInTheCurrentCategoryOnly) {
    Open(false);
    for (const std::string& id : {std::string(Hat), Ribbon(1), Ribbon(2)}) ASSERT_TRUE(Wear(id));
    // With another category open, the swap reorders the body but leaves the accessory list alone.
    // The same swap with the category open changes both, so the body returns to its first order
    // while the list becomes ribbon 2, ribbon 1, hat.
    model->SetCurrentCategory(pb::DRESS);
    model->ChangeAttachOrder(Hat, Ribbon(2));
    EXPECT_EQ(Worn(), (std::vector<std::string>{Ribbon(2), Ribbon(1), Hat}));
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Hat, Ribbon(1), Ribbon(2)}));
    model->SetCurrentCategory(pb::HAIR_ACC);
    model->ChangeAttachOrder(Hat, Ribbon(2));
    EXPECT_EQ(Worn(), (std::vector<std::string>{Hat, Ribbon(1), Ribbon(2)}));
    EXPECT_EQ(Accessories(), (std::vector<std::string>{Ribbon(2), Ribbon(1), Hat}));
}

TEST_F(ModelEquipTest, TakingOffRecordsTheCopyAndTakingAllOffKeepsNoHistory) {
    Open(true, {"shop", {{Ribbon(1), false}, {Dress3, false}}, nullptr});
    WearOnSecond(Dress3, true);
    ASSERT_TRUE(Wear(Ribbon(1), true));
    ASSERT_TRUE(Wear(Dress1));
    const std::int32_t steps = model->HistoryModel().Count();
    // Taking off something that is not worn leaves no step behind, so undo has no empty entry to
    // go through.
    model->DetachItem("not-worn", false);
    EXPECT_EQ(model->HistoryModel().Count(), steps);
    // The call passes false, yet the worn copy is the rental one. The step must record what was
    // really worn, which the "(r)" in the undo shows.
    model->DetachItem(Ribbon(1), false);
    EXPECT_TRUE(Accessories().empty());
    EXPECT_FALSE(model->GetIsRentalCurrentMyAvatar(Ribbon(1)));
    EXPECT_EQ(Apply(true), Ribbon(1) + "(r)");
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Ribbon(1)));
    EXPECT_EQ(Accessories(), std::vector<std::string>{Ribbon(1)});

    const std::int32_t before = model->HistoryModel().Count();
    model->DetachAllItems();
    EXPECT_TRUE(Worn().empty());
    EXPECT_TRUE(Accessories().empty());
    // The count is unchanged, so undo cannot bring back what was taken off all at once.
    EXPECT_EQ(model->HistoryModel().Count(), before);
    EXPECT_FALSE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    // The other avatar's rental entry stays.
    EXPECT_EQ(model->UseRentalShopItemIdAndAvatarIdDict(), (std::map<std::string, std::int64_t>{{Dress3, 42}}));
}

TEST_F(ModelEquipTest, CanEquipWithTheSecondAvatarHeld) {
    Open(true, {"shop", {{Dress3, false}, {Top1, false}}, nullptr});
    // 42 wears the rental Dress3 and the only owned pair of glasses.
    WearOnSecond(Dress3, true);
    WearOnSecond(Glass, false);
    struct Case {
        const char* id;
        bool rental;
        bool can;
    };
    for (const Case& c : {Case{Dress3, true, false},   // the rental copy is the other avatar's
                          Case{Dress3, false, true},   // an owned copy is free
                          Case{Glass, false, false},   // the one owned copy is on the other avatar
                          Case{Dress2, false, true},
                          Case{Top1, true, true},
                          Case{"no-row", false, false},
                          Case{"C00001-A-001-skinc", false, true},  // an initial item
                          Case{"R00001-S-004-top04", false, false}}) {  // not owned
        // Starting from true shows that the call sets its output to false itself and does not
        // merely leave it alone.
        bool rentalCurrent = true;
        EXPECT_EQ(model->CanEquip(c.id, c.rental, rentalCurrent), c.can) << c.id << " rental=" << c.rental;
        EXPECT_FALSE(rentalCurrent) << c.id;
    }
    // The other avatar wearing the rental copy of the glasses instead frees the owned one.
    model->Avatar().ChangeAvatar(42, false);
    // The change frees the single owned pair of glasses, since 42 now wears a rental copy. The
    // output flag is true below because the current avatar is the one wearing that copy.
    model->ChangeStatusSameItem(Glass, true);
    bool rentalCurrent = false;
    EXPECT_TRUE(model->CanEquip(Glass, true, rentalCurrent)) << "42 itself may wear its rental copy";
    EXPECT_TRUE(rentalCurrent);
    // Seen from 41 the answers turn round: the owned pair is free and the rental one is taken.
    model->Avatar().ChangeAvatar(41, false);
    EXPECT_TRUE(model->CanEquip(Glass, false, rentalCurrent));
    EXPECT_FALSE(rentalCurrent);
    EXPECT_FALSE(model->CanEquip(Glass, true, rentalCurrent));
}

TEST_F(ModelEquipTest, CanEquipWithoutTheSecondAvatarHeldReadsItsStoredOutfit) {
    struct Case {
        std::vector<std::pair<std::int64_t, std::vector<std::string>>> avatars;
        bool can;
    };
    // With one copy owned, 42 having Dress1 stored blocks it and having Dress2 stored does not. An
    // empty outfit counts as unknown and blocks too, while a user with no second avatar has
    // nothing to check.
    for (const Case& c : {Case{{{41, {}}, {42, {Dress1}}}, false},
                          Case{{{41, {}}, {42, {Dress2}}}, true},
                          Case{{{41, {}}, {42, {}}}, false},  // no stored equipment
                          Case{{{41, {}}}, true}}) {
        site.SetAvatars(c.avatars);
        Open(false);
        bool rentalCurrent = true;
        EXPECT_EQ(model->CanEquip(Dress1, false, rentalCurrent), c.can) << c.avatars.size();
        EXPECT_TRUE(model->CanEquip("C00001-A-001-skinc", false, rentalCurrent)) << "initial items always";
        model.reset();
    }
}

TEST_F(ModelEquipTest, RentalListsShowWhoWearsTheRentalCopy) {
    Open(true, {"shop", {{Dress3, false}, {Dress2, true}, {Ribbon(5), false}}, nullptr});
    WearOnSecond(Dress3, true);
    ASSERT_TRUE(Wear(Ribbon(5), true));
    // Stale marks are put on an item nobody wears, because asking for the list is expected to
    // clear them as well as set the right ones.
    model->FindRentalItem(Dress2)->AddOptions(ItemShow::SelectFrame | ItemShow::AvatarIcon);
    const auto dresses = model->GetRentalSelectedList(pb::DRESS, site.filter);
    ASSERT_EQ(dresses.size(), 2u);
    EXPECT_EQ(dresses[0].itemId, Dress2);
    EXPECT_FALSE(dresses[0].selected);
    // This comes from the true beside Dress2 in the shop's list; Dress3 was given false.
    EXPECT_TRUE(dresses[0].hasRentaled);
    EXPECT_FALSE(model->FindRentalItem(Dress2)->HasOptions(ItemShow::SelectFrame));
    EXPECT_FALSE(model->FindRentalItem(Dress2)->HasOptions(ItemShow::AvatarIcon));
    EXPECT_EQ(dresses[1].itemId, Dress3);
    EXPECT_TRUE(dresses[1].selected && dresses[1].isOtherAvatar);
    EXPECT_TRUE(model->FindRentalItem(Dress3)->HasOptions(ItemShow::AvatarIcon));
    const auto ribbons = model->GetRentalSelectedList(pb::HAIR_ACC, site.filter);
    ASSERT_EQ(ribbons.size(), 1u);
    EXPECT_TRUE(ribbons[0].selected);
    EXPECT_FALSE(ribbons[0].isOtherAvatar);
    EXPECT_TRUE(model->FindRentalItem(Ribbon(5))->HasOptions(ItemShow::SelectFrame));
    site.filter.hidden = {Dress3};
    EXPECT_EQ(model->GetRentalSelectedList(pb::DRESS, site.filter).size(), 1u);
}

TEST_F(ModelEquipTest, CountsAndFramesFollowWhatTheAvatarsWear) {
    Open(true, {"shop", {{Dress1, false}}, nullptr});
    WearOnSecond(Dress1, false);
    ASSERT_TRUE(Wear(Dress1, true));
    // Worn by both, once as the rental copy.
    EXPECT_EQ(model->GetAvatarEquippedCount(Dress1), 1);
    EXPECT_FALSE(model->FindOwnedItem(Dress1)->HasOptions(ItemShow::SelectFrame));
    EXPECT_FALSE(model->HasEnoughItems(Dress1, 1));
    model->ChangeStatusSameItem(Dress1, false);
    // Both avatars now count as wearing an owned dress, although the inventory has a single copy.
    // The count reports use and is not capped by what is owned.
    EXPECT_EQ(model->GetAvatarEquippedCount(Dress1), 2);

    OpenRoom();
    model->Room()->Add(Space2, pb::SPACE, nullptr);
    model->Avatar().SetCurrentMyAvatarSkin("C00001-A-001-skinc");
    // Marking every item first means that the marks left after the reset are exactly those the
    // reset worked out from body, skin and backdrop.
    for (const auto& item : model->AllItems()) item->AddOptions(ItemShow::SelectFrame);
    model->ResetSelectOption();
    EXPECT_EQ(model->GetCategoryItems({pb::DRESS, pb::SKIN, pb::SPACE, pb::HAIR_ACC}),
              (std::vector<std::string>{Dress1, "C00001-A-001-skinc", Space2}));
    // Clears the marks of what the avatar wears, dress and skin, and leaves the backdrop, which
    // belongs to the room.
    model->UpdateSelectStatus(false);
    EXPECT_EQ(model->GetCategoryItems({pb::DRESS, pb::SKIN, pb::SPACE}), std::vector<std::string>{Space2});

    const auto wire = model->GetFashionItemsFromAvatar(41);
    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(wire[0].id(), Dress1);
    EXPECT_EQ(wire.back().category(), pb::SKIN);
    EXPECT_EQ(wire.back().id(), "C00001-A-001-skinc");
    EXPECT_EQ(model->GetFashionItemsFromAvatar(42).back().category(), pb::SKIN) << "mine ends with a skin, set or not";
    EXPECT_TRUE(model->GetFashionItemsFromAvatar(7).empty());
}

TEST_F(ModelEquipTest, TheSourcePostsItemsAreGroupedWithTheIconsOfTheirAvatars) {
    Open(false);
    // The lambda returns nothing because ASSERT_TRUE leaves the enclosing function with a plain
    // return. It adds the body as someone else's avatar, which makes it count as a source.
    const auto dress = [&](std::int64_t avatarId, const std::vector<std::string>& ids) {
        Tamsine::Avatar* body = Body();
        for (const std::string& id : ids) {
            auto item = Tamsine::AvatarCreator::CreateItemAsync(id, true, false);
            ASSERT_TRUE(session->RunUntil([&] { return item.IsCompleted(); }));
            body->AttachItem(item.Result());
        }
        model->Avatar().AddAvatar(avatarId, body, false, "source", true);
    };
    dress(60, {Dress2, "C00001-A-001-hair02"});
    // Avatar 60 was added before 50, so the later check of the icons proves sorting by id and not
    // by arrival.
    dress(50, {Dress2});
    const auto dresses = model->GetUsingItemList(pb::DRESS, site.filter);
    ASSERT_EQ(dresses.size(), 1u);
    EXPECT_EQ(dresses[0].ItemId(), Dress2);
    // The count is the number the user owns, not the number of avatars wearing it, which is two
    // here. An item that is not owned gets -1.
    EXPECT_EQ(dresses[0].Count(), 1);
    ASSERT_EQ(dresses[0].ThumbnailTextures().size(), 2u);
    EXPECT_EQ(dresses[0].ThumbnailTextures()[0].first, 50) << "avatars by id";
    EXPECT_EQ(dresses[0].ThumbnailTextures()[1].first, 60);
    const auto hairs = model->GetUsingItemList(pb::HAIR, site.filter);
    ASSERT_EQ(hairs.size(), 1u);
    EXPECT_EQ(hairs[0].Count(), -1) << "not owned";
    EXPECT_FALSE(hairs[0].IsInitItem());
    site.filter.hidden = {Dress2};
    EXPECT_TRUE(model->GetUsingItemList(pb::DRESS, site.filter).empty());
    // The user's own avatar is not a source.
    ASSERT_TRUE(Wear(Dress1));
    site.filter.hidden.clear();
    // Dress1 is worn by the user's own avatar, so Dress2 remains the single group.
    EXPECT_EQ(model->GetUsingItemList(pb::DRESS, site.filter).size(), 1u);
}

TEST_F(ModelEquipTest, StoredListsAreReducedToWhatCanBeWorn) {
    Open(false);
    ASSERT_TRUE(Wear(Dress2));
    // Dress2 is worn now: not enough of it for another outfit.
    struct Case {
        const char* id;
        pb::ItemCategory category;
        bool result;
        std::vector<std::string> added;
    };
    // Dress1 is free and is added. The bag and the top are not owned: they succeed but add
    // nothing. Dress2 is used up, so Dress3 takes its place and the result is false. The hair also
    // fails, with no owned hair to stand in.
    for (const Case& c : {Case{Dress1, pb::DRESS, true, {Dress1}},
                          Case{"C00001-A-001-bag01", pb::BODY_ACC, true, {}},
                          Case{"R00001-S-004-top04", pb::TOP, true, {}},
                          Case{Dress2, pb::DRESS, false, {Dress3}},
                          Case{"C00001-A-001-hair02", pb::HAIR, false, {}}}) {
        std::vector<std::string> list;
        EXPECT_EQ(model->AddListOnlyOwnItem(list, c.id, c.category, 41), c.result) << c.id;
        EXPECT_EQ(list, c.added) << c.id;
    }
    // The newest owned backdrop that is not one of the fixed first ones.
    EXPECT_EQ(model->GetNewestItemIdByCategory(pb::SPACE), "R00001-S-001-space01");
    // Dress2 ranks higher, but its one copy is being worn, so the next newest dress is returned.
    EXPECT_EQ(model->GetNewestItemIdByCategory(pb::DRESS), Dress3);
    EXPECT_EQ(model->GetNewestItemIdByCategory(pb::FACELINE), std::nullopt);

    // A null list is accepted as an outfit with nothing stored.
    const auto none = model->GetAttachableAndFailedItems(nullptr, 41);
    EXPECT_TRUE(none.attachable.empty() && none.failed.empty());
    std::vector<std::string> stored{"no-row", "unknown-kind", Dress2, Glass};
    for (int n = 1; n <= 6; ++n) stored.push_back(Ribbon(n));
    stored.push_back(Hat);
    for (const char* top : {Top1, Top2, Top3, "R00001-S-001-top01"}) stored.push_back(top);
    const auto reduced = model->GetAttachableAndFailedItems(&stored, 41);
    // The unknown row and the unusable category vanish without being reported. Dress2 is replaced
    // by Dress3 and listed as failed. Five ribbons fill the hair accessory limit, so the sixth and
    // the hat are left out, and the repeated first top is not added again.
    EXPECT_EQ(reduced.attachable, (std::vector<std::string>{Dress3, Glass, Ribbon(1), Ribbon(2), Ribbon(3), Ribbon(4),
                                                            Ribbon(5), Top1, Top2, Top3}));
    EXPECT_EQ(reduced.failed, std::vector<std::string>{Dress2});
}

TEST_F(ModelEquipTest, AStoredListKeepsAtMostSixtyFourWornItems) {
    for (int i = 0; i < 70; ++i) {
        const std::string id = "X-" + std::to_string(100 + i);
        // The rows and owned copies have to exist before the model is opened below. No item is
        // loaded here, so the ids need no content behind them.
        site.master.Add(id, pb::DRESS);
        site.Own({{id, 1, i}});
    }
    Open(false);
    std::vector<std::string> stored;
    for (int i = 0; i < 70; ++i) stored.push_back("X-" + std::to_string(100 + i));
    const auto reduced = model->GetAttachableAndFailedItems(&stored, 41);
    EXPECT_EQ(reduced.attachable.size(), 64u);
    // The ids run from X-100 to X-169. The first 64 end at X-163, and the six cut off are not
    // counted as failures.
    EXPECT_EQ(reduced.attachable.back(), "X-163");
    EXPECT_TRUE(reduced.failed.empty());
}

TEST_F(ModelEquipTest, AModelGoneBeforeItsItemLoadsChangesNothing) {
    Open(false);
    auto task = model->AttachItem(Dress1, false, false);
    // The body is remembered because it outlives the model, and it shows whether the late item was
    // attached after all.
    Tamsine::Avatar* body = model->Avatar().GetAvatar(41)->Avatar();
    model.reset();
    EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(body->AttachItemList().empty());
    // A listener of the history status that ends the model ends the wear with it.
    Open(false);
    // Putting on the dress reports the history status, and this listener destroys the model in the
    // middle of that call. The attach must not touch the model afterwards, yet it still returns
    // true because the dress is already on the body.
    subscriptions.Add(model->UndoObservable().Subscribe([this](std::pair<bool, bool>) { model.reset(); }));
    Tamsine::Avatar* dressed = model->Avatar().GetAvatar(41)->Avatar();
    EXPECT_TRUE(Wear(Dress1));
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(dressed->AttachItemList().size(), 1u);
    // A skin is not worn through the item list.
    Open(false);
    auto skin = model->AttachItem("C00001-A-001-skinc", false, false);
    // The request ends at once without loading anything, returns false and leaves no step in the
    // history.
    EXPECT_TRUE(skin.IsCompleted());
    EXPECT_FALSE(skin.Result());
    EXPECT_EQ(model->HistoryModel().Count(), 0);
}

}  // namespace ModelEquipTesting
