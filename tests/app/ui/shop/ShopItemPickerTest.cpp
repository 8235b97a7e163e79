// The spin-bonus reward picker and the choice-ticket picker: the avatar and room blocks split into
// owned and not-owned parts, the counts the tiles show, the ticket's rarity filter, its icon and
// name, taps, closing, and a second set-up.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShopPickerFixture.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace ShopPickerTesting {
namespace {

using Parts = std::vector<std::string>;

// What a picker shows: the four parts in the order avatar owned, avatar not owned, room owned,
// room not owned, and whether each block is shown.
struct Blocks {
    // A part lists its tiles as "id:count". A default Blocks means both blocks hidden and all four
    // parts empty, which is what the cases write as {}.
    bool avatar = false;
    Parts avatarOwned, avatarUnowned;
    bool room = false;
    Parts roomOwned, roomUnowned;
    // Compares every member, and the lists in order, so a tile in the wrong place fails as surely
    // as a missing one.
    friend bool operator==(const Blocks&, const Blocks&) = default;
};

// Lets gtest print a readable difference. It stands in the namespace of Blocks because gtest finds
// it by argument-dependent lookup. A choice R result prints as "avatar=1 owned[a-r1:3 ]
// unowned[a-r2:0 ] room=1 owned[] unowned[s-r:0 ]".
std::ostream& operator<<(std::ostream& out, const Blocks& blocks) {
    const auto list = [&out](const char* name, const Parts& parts) {
        out << " " << name << "[";
        for (const auto& part : parts) out << part << " ";
        out << "]";
    };
    out << "avatar=" << blocks.avatar;
    list("owned", blocks.avatarOwned);
    list("unowned", blocks.avatarUnowned);
    out << " room=" << blocks.room;
    list("owned", blocks.roomOwned);
    list("unowned", blocks.roomUnowned);
    return out;
}

class ShopItemPickerTest : public ShopPickerFixture {
protected:
    // The master rows the shops below draw on. a-n2 is a face, so the avatar block is tried with
    // more than one item type; no item is SSR, which the choice SSR case relies on.
    ShopItemPickerTest() {
        Put("a-n1", pb::AVATAR, pb::ItemRarity::N);
        Put("a-n2", pb::FACE, pb::ItemRarity::N);
        Put("a-r1", pb::AVATAR, pb::ItemRarity::R);
        Put("a-r2", pb::AVATAR, pb::ItemRarity::R);
        Put("a-sr", pb::AVATAR, pb::ItemRarity::SR);
        Put("w-1", pb::AVATAR, pb::ItemRarity::R);
        Put("w-2", pb::AVATAR, pb::ItemRarity::R);
        Put("s-n", pb::SCENE, pb::ItemRarity::N, pb::PLACE);
        Put("s-r", pb::SCENE, pb::ItemRarity::R, pb::PLACE);
    }

    // Reads the parts whether or not their block is active, so tiles listed in a hidden block
    // would show up as a difference.
    static Blocks BlocksOf(const ShopItemSelectViewBase& view) {
        return {view.avatarRoot->activeSelf(),
                Shown(view, Block::Avatar, true),
                Shown(view, Block::Avatar, false),
                view.sceneRoot->activeSelf(),
                Shown(view, Block::Scene, true),
                Shown(view, Block::Scene, false)};
    }

    // N: a-n1 a-n2, R: a-r1 a-r2, SR: a-sr; room N: s-n, R: s-r.
    const DetailData& MixedShop() {
        // The first list fills the avatar block and the second the room block. SR has an avatar
        // item but no room item.
        return Detail({{pb::ItemRarity::N, {{"a-n1"}, {"a-n2"}}},
                       {pb::ItemRarity::R, {{"a-r1"}, {"a-r2"}}},
                       {pb::ItemRarity::SR, {{"a-sr"}}}},
                      {{pb::ItemRarity::N, {{"s-n"}}}, {pb::ItemRarity::R, {{"s-r"}}}});
    }
};

TEST_F(ShopItemPickerTest, TheRewardPickerSplitsEveryItemByBlockAndOwnedCount) {
    struct Case {
        const char* name;
        std::vector<PickerRow> avatarRows, roomRows;
        bool twin;
        std::map<std::string, int> owned;
        Blocks expected;
    };
    // The owned count alone decides the part. In the twin case only w-2 is owned, so the pair is
    // split: w-2 goes to the owned part while w-1 stays among the not owned.
    const Case cases[] = {
        {"an avatar-only shop all owned shows the owned part alone and no room block",
         {{pb::ItemRarity::N, {{"a-n1"}}}, {pb::ItemRarity::R, {{"a-r1"}}}},
         {},
         false,
         {{"a-n1", 1}, {"a-r1", 2}},
         {true, {"a-n1:1", "a-r1:2"}, {}, false, {}, {}}},
        {"a count of 0 and one never owned both show 0 among the not owned; rows keep their order",
         {{pb::ItemRarity::N, {{"a-n1"}, {"a-n2"}}}, {pb::ItemRarity::R, {{"a-r1"}, {"a-r2"}}}},
         {{pb::ItemRarity::N, {{"s-n"}}}, {pb::ItemRarity::R, {{"s-r"}}}},
         false,
         {{"a-n2", 0}, {"a-r1", 3}, {"s-r", 1}},
         {true, {"a-r1:3"}, {"a-n1:0", "a-n2:0", "a-r2:0"}, true, {"s-r:1"}, {"s-n:0"}}},
        {"a room-only shop none owned",
         {},
         {{pb::ItemRarity::N, {{"s-n"}, {"s-r"}}}},
         false,
         {},
         {false, {}, {}, true, {}, {"s-n:0", "s-r:0"}}},
        {"a twin shop lists both items of each pair as tiles of their own",
         {{pb::ItemRarity::R, {{"w-1", "w-2"}, {"a-r1", "a-r2"}}}},
         {},
         true,
         {{"w-2", 1}},
         {true, {"w-2:1"}, {"w-1:0", "a-r1:0", "a-r2:0"}, false, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are set before the shop is built and the picker opened, so the set-up already
        // sees them.
        for (const auto& [id, count] : c.owned) Own(id, count);
        const DetailData& detail = Detail(c.avatarRows, c.roomRows, c.twin);
        ShopBonusItemSelectView* view = OpenBonus();
        ASSERT_NE(view, nullptr);
        view->Setup(detail);
        EXPECT_EQ(BlocksOf(*view), c.expected);
        view->Dispose();
        clock.Advance();
        // Without this, counts would carry over: the s-r owned in the second case would move s-r
        // to the owned part in the room-only case, which expects none owned.
        inventory.Clear();
    }
}

TEST_F(ShopItemPickerTest, TheRewardPickerShowsItsTitleAndTheFullGaugeAtTheShopsCount) {
    // The last two numbers are the gauge's count and its maximum in tenths, so 100 of 100 reads
    // "10/10" and the gauge takes its full colour.
    const DetailData& detail = Detail({{pb::ItemRarity::N, {{"a-n1"}}}}, {}, false, 100, 100);
    ShopBonusItemSelectView* view = OpenBonus();
    ASSERT_NE(view, nullptr);
    view->Setup(detail);
    EXPECT_EQ(view->header->mainText->text(), "アイテムプレゼント");
    EXPECT_FALSE(view->header->subText->gameObject()->activeSelf());
    EXPECT_EQ(view->bonusGauge->CurrentColorType(), Tamsine::UI::ShopBonusGauge::ColorType::Max);
    EXPECT_EQ(view->bonusGauge->progressText->text(), "10/10");
}

TEST_F(ShopItemPickerTest, AChoiceTicketKeepsOnlyItsRarityAndShowsItsIconAndName) {
    struct Case {
        const char* name;
        std::optional<pb::ShopTicketType::Enum> ticket;
        Blocks expected;
        // The ticket icon loaded; none: the icon hidden.
        std::optional<std::string> icon;
        // Kept apart from the icon because the two can differ: the SSR ticket shows its name but
        // no icon.
        bool nameShown;
    };
    // The whole mixed shop with only a-r1 owned. It is expected twice: for a ticket without a
    // rarity and for no ticket at all.
    const Blocks everything{true, {"a-r1:3"}, {"a-n1:0", "a-n2:0", "a-r2:0", "a-sr:0"}, true, {}, {"s-n:0", "s-r:0"}};
    const Case cases[] = {
        {"a choice R ticket lists the R items only",
         pb::ShopTicketType::CHOICE_R,
         {true, {"a-r1:3"}, {"a-r2:0"}, true, {}, {"s-r:0"}},
         "S02002-T-001-chc_ticket_r",
         true},
        {"a choice N ticket lists the N items only",
         pb::ShopTicketType::CHOICE_N,
         {true, {}, {"a-n1:0", "a-n2:0"}, true, {}, {"s-n:0"}},
         "S02001-T-001-chc_ticket_n",
         true},
        {"a choice SSR ticket on a shop without SSR items leaves both blocks hidden and has no icon",
         pb::ShopTicketType::CHOICE_SSR,
         {},
         std::nullopt,
         true},
        {"a ticket without a rarity lists everything", pb::ShopTicketType::MS_10, everything, "S01001-T-001-ticket_10",
         true},
        {"without a ticket everything is listed and no ticket shown", std::nullopt, everything, std::nullopt, false},
    };
    // Set once for all cases; this loop leaves the inventory alone, so a-r1 counts 3 in each.
    Own("a-r1", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the check below sees only the loads of this case.
        iconLoads.clear();
        const DetailData& detail = MixedShop();
        ShopChoiceTicketItemSelectView* view = OpenChoice();
        ASSERT_NE(view, nullptr);
        // The ticket lives in a local until the view is disposed, so the pointer given to Setup
        // stays valid throughout. A null pointer stands for no ticket.
        const std::optional<pb::ShopTicket> ticket =
            c.ticket ? std::optional<pb::ShopTicket>(Ticket(*c.ticket, "<b>Choice</b> ticket")) : std::nullopt;
        view->Setup(detail, ticket ? &*ticket : nullptr);
        EXPECT_EQ(BlocksOf(*view), c.expected);
        EXPECT_EQ(view->header->mainText->text(), "アイテム選択");
        EXPECT_EQ(view->choiceTicketIcon->gameObject()->activeSelf(), c.icon.has_value());
        // Expects exactly one load, or none. A needless request fails here even when the icon ends
        // up hidden.
        EXPECT_EQ(TicketIconLoads(), c.icon ? std::vector<std::string>{*c.icon} : std::vector<std::string>{});
        EXPECT_EQ(view->choiceTicketName->gameObject()->activeSelf(), c.nameShown);
        if (c.nameShown) {
            EXPECT_EQ(view->choiceTicketName->text(), "<b>Choice</b> ticket");
            EXPECT_FALSE(view->choiceTicketName->supportRichText()) << "a server's name is shown as written";
        }
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(ShopItemPickerTest, ATappedTileEmitsItsItemAndLeavesThePickerOpen) {
    Own("a-r1", 1);
    const DetailData& detail = MixedShop();
    for (bool choice : {false, true}) {
        SCOPED_TRACE(choice ? "choice" : "bonus");
        // The two pickers take different Setup arguments, so each is set up through its own type;
        // everything after that goes through the shared base and holds for both.
        ShopItemSelectViewBase* view = nullptr;
        if (choice) {
            auto* picker = OpenChoice();
            ASSERT_NE(picker, nullptr);
            // Without a ticket nothing is filtered, so this picker lists the same tiles as the
            // reward picker.
            picker->Setup(detail, nullptr);
            view = picker;
        } else {
            auto* picker = OpenBonus();
            ASSERT_NE(picker, nullptr);
            picker->Setup(detail);
            view = picker;
        }
        std::vector<ShopItemSelectViewBase::ItemRecord> chosen;
        auto subscription = view->SelectItemItemObservable().Subscribe(
            [&chosen](const ShopItemSelectViewBase::ItemRecord& item) { chosen.push_back(item); });
        // References into the view's own lists, so they are used only until the view is disposed.
        const auto& owned = view->Tiles(Block::Avatar, true);
        const auto& room = view->Tiles(Block::Scene, false);
        // a-r1 is the one owned avatar item, and neither room item is owned, which leaves s-n and
        // s-r in that order. The sizes are asserted because the tiles are indexed below.
        ASSERT_EQ(owned.size(), 1u);
        ASSERT_EQ(room.size(), 2u);
        // The room tile is tapped before the avatar tile, so the records must follow the order of
        // the taps and not that of the blocks.
        UiKitTest::Click(room[1].item->btnMain.Get());
        clock.AdvanceSeconds(0.4);
        UiKitTest::Click(owned[0].item->btnMain.Get());
        clock.AdvanceSeconds(0.4);
        ASSERT_EQ(chosen.size(), 2u);
        // Compares the record itself with the tile's own, not just the item id.
        EXPECT_EQ(chosen[0], room[1].data);
        EXPECT_EQ(chosen[0]->UserItemData().Value()->Master->ItemId(), "s-r");
        EXPECT_EQ(chosen[1]->UserItemData().Value()->Master->ItemId(), "a-r1");
        EXPECT_FALSE(view->Closed());
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(ShopItemPickerTest, TheChoicePickerClosesOnItsBackButtonAfterASecondSetupAndTheRewardPickerOnTheBackKey) {
    const DetailData& detail = MixedShop();
    ShopChoiceTicketItemSelectView* choice = OpenChoice();
    ASSERT_NE(choice, nullptr);
    // A second set-up replaces the first: its tiles, and its back button's handler.
    choice->Setup(detail, nullptr);
    // Declared in the test body so that it outlives the view's use of the pointer.
    const pb::ShopTicket ticket = Ticket(pb::ShopTicketType::CHOICE_R, "R");
    choice->Setup(detail, &ticket);
    clock.Advance();
    // Only a-r1 and a-r2 are R, and neither is owned. The first set-up listed five avatar items,
    // so a set-up that added to the old tiles would give seven.
    EXPECT_EQ(choice->Tiles(Block::Avatar, false).size(), 2u);
    // The line above checks the view's list; this one counts the objects really under the two
    // roots, after a step of the clock, so that tiles dropped from the list but left on screen are
    // noticed.
    EXPECT_EQ(choice->ownedAvatarItemContentRoot->childCount() + choice->unownedAvatarItemContentRoot->childCount(), 2u);
    UiKitTest::Click(choice->backBtn.Get());
    // Closing is checked half a second later on the test clock, not right after the click.
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(choice->Closed());

    ShopBonusItemSelectView* bonus = OpenBonus();
    ASSERT_NE(bonus, nullptr);
    bonus->Setup(detail);
    clock.AdvanceSeconds(0.5);
    // The back key goes through the layers, not the view. True means that a layer took it, and the
    // picker, opened last, is the one expected to close.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(bonus->Closed());
}

// The constructor never puts "gone" in the master. The other slot holds a single id although the
// shop is a twin one, so a slot without a second half is covered too.
TEST_F(ShopItemPickerTest, AnItemWithoutAMasterRowIsLeftOutAndTheRestShown) {
    // The slot is kept for its first item; its second half is unknown to the master.
    const DetailData& detail = Detail({{pb::ItemRarity::R, {{"w-1", "gone"}, {"a-r1"}}}}, {}, true);
    ShopBonusItemSelectView* view = OpenBonus();
    ASSERT_NE(view, nullptr);
    view->Setup(detail);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(BlocksOf(*view), (Blocks{true, {}, {"w-1:0", "a-r1:0"}, false, {}, {}}));
}

}  // namespace
}  // namespace ShopPickerTesting
