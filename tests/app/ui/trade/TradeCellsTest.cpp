// The trade cells: the wanted items' tiles (greying, counts, the add button), the large cells and
// their empty slot, the chosen item, the deadline's colour and text, and the user row's name room.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/tasks/CancellationToken.h"
#include "tests/app/ui/trade/TradeCellsFixture.h"

namespace TradeCellsTesting {
namespace {

class TradeCellsTest : public TradeCellsFixture {
protected:
    TradeWishItemContent* Block() {
        return Make<TradeWishItemContent>(TradeWishItemContent::TemplatePath, 40, 200);
    }
    // The ids run from D1 to Dn, and two copies of each are owned.
    TradeWishItemContent::ItemInfos Items(int n) {
        TradeWishItemContent::ItemInfos items;
        for (int i = 1; i <= n; ++i) items.push_back(Wanted("D" + std::to_string(i), 2));
        return items;
    }
};

// The add button needs both an editable list and fewer than five items: 0 and 4 show it, 5 does
// not, and 4 in a fixed list does not either. One block serves all the cases, so each set-up must
// also undo what the one before it showed.
TEST_F(TradeCellsTest, TheEditableSmallListOffersAddingBelowFiveItemsAfterTheLastTile) {
    TradeWishItemContent* block = Block();
    for (const auto& [count, editable, shown] : std::vector<std::tuple<int, bool, bool>>{
             {0, true, true}, {4, true, true}, {5, true, false}, {4, false, false}}) {
        block->SetupItemList(Items(count), editable ? ItemShow::Delete : ItemShow::None, false);
        EXPECT_EQ(ShownIds(*block).size(), static_cast<std::size_t>(count));
        EXPECT_EQ(Shown(block->addItemButton), shown) << count << (editable ? " editable" : " fixed");
        if (shown) {
            const auto* root = block->itemRoot.Get();
            // Being the last child places the button after the tiles, including hidden ones left
            // over from a longer list.
            EXPECT_EQ(block->addItemButton->transform()->GetSiblingIndex(), root->childCount() - 1);
        }
    }
}

// The tiles are a pool. Three are made, two are hidden for the list of one, and the next list of
// three takes the same three again, which the size and the unchanged first pointer prove.
TEST_F(TradeCellsTest, ShorterListsHideTheSurplusTilesAndLongerOnesReuseThem) {
    TradeWishItemContent* block = Block();
    block->SetupItemList(Items(3), ItemShow::None, false);
    Item* first = block->ItemObjects().at(0);
    block->SetupItemList(Items(1), ItemShow::None, false);
    EXPECT_EQ(ShownIds(*block), (Strings{"D1"}));
    block->SetupItemList({Wanted("X", 1), Wanted("D2", 1), Wanted("D3", 1)}, ItemShow::None, false);
    EXPECT_EQ(ShownIds(*block), (Strings{"X", "D2", "D3"}));
    EXPECT_EQ(block->ItemObjects().size(), 3u);
    EXPECT_EQ(block->ItemObjects().at(0), first);
    // A record without an item keeps its place and shows nothing.
    block->SetupItemList({nullptr, Wanted("D4", 1), Wanted("D5", 1), Wanted("D6", 1), Wanted("D7", 1)},
                         ItemShow::None, false);
    // Five records went in and four ids come out: the null one is skipped without shifting or
    // stopping the others.
    EXPECT_EQ(ShownIds(*block), (Strings{"D4", "D5", "D6", "D7"}));
}

// The rows fit one rule: a tile is enabled when at least two copies are owned and at least one of
// them is not worn. One owned and none worn is still greyed, as the last copy stays, while two
// owned and one worn can go. The in-use mark appears when the copies are all worn, as in 1 of 1 or
// 2 of 2, and the badge is the opposite of greyed. An absent or negative count reads as x0.
TEST_F(TradeCellsTest, WithCanTradeATileIsGreyedUnlessOneCopyCanGoAndWornCopiesAreMarked) {
    struct Case {
        std::optional<std::int32_t> owned;
        std::int32_t worn;
        bool disabled;
        bool badge;
        bool inUse;
        std::string count;
    };
    TradeWishItemContent* block = Block();
    for (const Case& c : std::vector<Case>{{1, 0, true, false, false, "x1"},
                                           {1, 1, true, false, true, "x1"},
                                           {2, 1, false, true, false, "x2"},
                                           {2, 2, true, false, true, "x2"},
                                           {0, 0, true, false, false, "x0"},
                                           {-4, 0, true, false, false, "x0"},
                                           {std::nullopt, 0, true, false, false, "x0"}}) {
        block->SetupItemList({Wanted("D1", c.owned, c.worn)}, ItemShow::Count, true);
        Item* tile = block->ItemObjects().at(0);
        // The -999 only marks an absent count in the failure message; it is not given to the
        // block.
        const auto label = ::testing::Message() << "owned " << c.owned.value_or(-999) << " worn " << c.worn;
        EXPECT_EQ(tile->HasOption(ItemShow::Disable), c.disabled) << label;
        EXPECT_EQ(tile->HasOption(ItemShow::NewBadge), c.badge) << label;
        EXPECT_EQ(tile->HasOption(ItemShow::AvatarInUse), c.inUse) << label;
        EXPECT_EQ(tile->count->text(), c.count) << label;
    }
}

// The tile follows the live count. Going from 1 to 3 lifts the greying and updates the text
// without another set-up call.
TEST_F(TradeCellsTest, AChangedCountRegreysTheTileUntilTheNextSetup) {
    TradeWishItemContent* block = Block();
    const auto item = Wanted("D1", 1);
    block->SetupItemList({item}, ItemShow::Count, true);
    Item* tile = block->ItemObjects().at(0);
    EXPECT_TRUE(tile->HasOption(ItemShow::Disable));
    // Only one record with a count has been made so far, so this is the property the tile is bound
    // to.
    counts.back().SetValue(3);
    EXPECT_FALSE(tile->HasOption(ItemShow::Disable));
    EXPECT_TRUE(tile->HasOption(ItemShow::NewBadge));
    EXPECT_EQ(tile->count->text(), "x3");

    // A new set-up lets go of the old count.
    auto oldCount = counts.back();
    block->SetupItemList({Wanted("D1", 2)}, ItemShow::Count, false);
    oldCount.SetValue(1);
    // Were the old subscription still alive, the tile would now read x1.
    EXPECT_EQ(tile->count->text(), "x2");
}

// Large cells follow the same limit of five: a full list has no empty slot, and an empty list
// consists of the slot alone. With both flags false there is neither a slot nor a delete mark.
TEST_F(TradeCellsTest, TheLargeListAddsTheEmptySlotBelowFiveAndTheChosenItemShowsAlone) {
    TradeWishItemContent* block = Block();
    block->SetupLargeItemList(Items(5), true, true);
    EXPECT_EQ(ShownCells(*block), (Strings{"D1", "D2", "D3", "D4", "D5"}));
    block->SetupLargeItemList({}, true, true);
    EXPECT_EQ(ShownCells(*block), (Strings{"+"}));
    EXPECT_TRUE(Shown(block->LargeItemObjects().at(0)->addItemButton));
    block->SetupLargeItemList(Items(2), false, false);
    EXPECT_EQ(ShownCells(*block), (Strings{"D1", "D2"}));
    EXPECT_FALSE(block->LargeItemObjects().at(0)->selectedItemObject->HasOption(ItemShow::Delete));

    // The chosen item: framed among the tiles when there, and alone in the large list either way.
    block->SetupItemList(Items(3), ItemShow::None, false);
    // One call touches two places. The tile with the same id gets the frame, and the large list is
    // cut down to this item.
    block->SetupSelectedItem(Wanted("D2", 1), ItemShow::Delete);
    Strings framed;
    for (Item* tile : block->ItemObjects())
        if (tile->HasOption(ItemShow::SelectFrame)) framed.push_back(tile->ItemId());
    EXPECT_EQ(framed, (Strings{"D2"}));
    EXPECT_EQ(ShownCells(*block), (Strings{"D2"}));
    EXPECT_TRUE(block->LargeItemObjects().at(0)->selectedItemObject->HasOption(ItemShow::Delete));

    // Z9 is not among the tiles, so the earlier frame on D2 must be taken away and no tile gets a
    // new one, yet the large list still shows it.
    block->SetupSelectedItem(Wanted("Z9", std::nullopt), ItemShow::None);
    for (Item* tile : block->ItemObjects()) EXPECT_FALSE(tile->HasOption(ItemShow::SelectFrame)) << tile->ItemId();
    EXPECT_EQ(ShownCells(*block), (Strings{"Z9"}));

    // A null item leaves one empty cell, but without the add button that the empty editable list
    // showed above.
    block->SetupSelectedItem(std::shared_ptr<const TradeWishItemInfo>(), ItemShow::None);
    EXPECT_EQ(ShownCells(*block), (Strings{"+"}));
    EXPECT_FALSE(Shown(block->LargeItemObjects().at(0)->addItemButton));
}

// The small and the large list report into the same three streams, so a listener cannot tell from
// an event which list was tapped. That is why "unselect D1" and "add" each come twice in the
// expected order.
TEST_F(TradeCellsTest, TapsOfTilesCellsAndAddButtonsReachTheBlocksStreams) {
    TradeWishItemContent* block = Block();
    Strings events;
    block->OnSelectItemObservable().Subscribe([&](const std::string& id) { events.push_back("select " + id); }).AddTo(subscriptions);
    block->OnUnselectItemObservable().Subscribe([&](const std::string& id) { events.push_back("unselect " + id); }).AddTo(subscriptions);
    block->OnAddItemObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("add"); }).AddTo(subscriptions);
    // The Delete option is needed for the small tiles to offer the delete button that is tapped
    // below.
    block->SetupItemList(Items(2), ItemShow::Delete, false);
    block->SetupLargeItemList(Items(1), true, true);
    Tap(block->ItemObjects().at(1)->btnMain.Get());
    Tap(block->ItemObjects().at(0)->delete_.Get());
    Tap(block->addItemButton.Get());
    Tap(block->LargeItemObjects().at(0)->selectedItemObject->delete_.Get());
    // With one item the large list has a second cell, the empty slot at index 1, which carries the
    // add button.
    Tap(block->LargeItemObjects().at(1)->addItemButton.Get());
    EXPECT_EQ(events, (Strings{"select D2", "unselect D1", "add", "unselect D1", "add"}));
}

// The label is colour markup around a text, and the test takes it apart to check each piece. The
// icon must have the same colour as the text. Less than a day left or already past gives the under
// colour, and 72 hours gives the over colour with a date that ends in a fixed word.
TEST_F(TradeCellsTest, TheDeadlineTakesItsColourAndTextFromTheTimeLeft) {
    auto* block = Make<TradeListedItemContent>(TradeListedItemContent::TemplatePath, 40, 200);
    // Both parts are hidden on a fresh cell and are switched on by SetOption.
    EXPECT_FALSE(Shown(block->expireTimeRoot));
    EXPECT_FALSE(Shown(block->myListingRoot));
    block->SetOption(true, true);
    const std::string over = block->remainOverOneDayColor.ColorCode();
    const std::string under = block->remainUnderOneDayColor.ColorCode();
    ASSERT_NE(over, under);
    struct Case {
        std::int64_t expire;
        std::string colour;
        // Left empty for the far date and the extreme values, where the full text is not pinned
        // down.
        std::string text;  // empty: only the ending is checked
        std::string ending;
    };
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    // The extra second in the first two rows keeps the rounded-down value at 5 hours and 30
    // minutes even if the clock has moved on slightly.
    for (const Case& c : std::vector<Case>{{T0 + 5 * HourMillis + 1000, under, "あと5時間", ""},
                                           {T0 + 30 * 60000 + 1000, under, "あと30分", ""},
                                           {T0 - HourMillis, under, "0秒", ""},
                                           {T0 + 72 * HourMillis, over, "", "まで"},
                                           // Out of the calendar: read as now, not a crash.
                                           {Max, under, "", ""},
                                           {std::numeric_limits<std::int64_t>::min(), under, "", ""}}) {
        block->SetExpireTime(c.expire);
        const std::string label = block->expireTimeLabel->text();
        const std::string head = "<color=#" + c.colour + ">";
        // The label must begin with the tag of the expected colour; position 0 is the only place
        // rfind may match here.
        ASSERT_EQ(label.rfind(head, 0), 0u) << label;
        // The closing tag is 8 characters long. Without this check the unsigned subtraction on the
        // next line could wrap around for a short label.
        ASSERT_GE(label.size(), head.size() + 8);
        const std::string inner = label.substr(head.size(), label.size() - head.size() - 8);
        EXPECT_EQ(label.substr(label.size() - 8), "</color>");
        if (!c.text.empty()) {
            EXPECT_EQ(inner, c.text);
        }
        if (!c.ending.empty()) {
            EXPECT_EQ(inner.substr(inner.size() - c.ending.size()), c.ending) << inner;
        }
        EXPECT_EQ(block->expireAtIcon->color(), c.colour == over ? block->remainOverOneDayColor.Color()
                                                                 : block->remainUnderOneDayColor.Color());
    }
}

// The name gets what is left of the row after the other parts. The profile icon and one space are
// always taken off, and each visible mark takes its own width and a space more.
TEST_F(TradeCellsTest, TheUserRowLeavesRoomForTheIconAndOnlyTheMarksThatShow) {
    auto* row = Make<TradeUserInfoItem>(TradeUserInfoItem::TemplatePath, 40, 200);
    // Computed from the row's own fields, so a change to the template's sizes does not break the
    // test.
    const float base = row->maxWidth - row->profIcon->MaxWidth() - row->space;
    row->Set("Alice", {}, false, false, false, false);
    EXPECT_FLOAT_EQ(row->userInfoItem->NameMaxWidth(), base);
    EXPECT_EQ(row->userInfoItem->CurrentUserName(), "Alice");
    row->Set("Alice", {}, true, false, false, false);
    EXPECT_FLOAT_EQ(row->userInfoItem->NameMaxWidth(), base - row->fanIcon->MaxWidth() - row->space);
    row->Set("Alice", {}, false, true, true, false);
    // For the other two marks only a narrower name is required, not an exact width.
    EXPECT_LT(row->userInfoItem->NameMaxWidth(), base);
}

// The accepted addresses start with a lowercase http or https scheme. A file path, a script, a
// relative path and an uppercase scheme are all turned down before the loader is asked.
TEST_F(TradeCellsTest, OnlyWebAddressesOfOtherUsersThumbnailsAreLoaded) {
    Strings loads;
    // The load method is shared static state, and the lambda here refers to a local vector, so it
    // has to be replaced again before the test ends.
    Tamsine::UI::ExRawImage::SetLoadMethod(
        nullptr,
        [&loads](const std::string& url, Engine::CancellationToken) {
            loads.push_back(url);
            // An observable that never yields keeps each load pending, so the test sees just the
            // requests and no texture reaches the row.
            return Engine::Rx::Never<std::shared_ptr<Engine::Texture2D>>();
        },
        [](float) {});
    auto* row = Make<TradeUserInfoItem>(TradeUserInfoItem::TemplatePath, 40, 200);
    for (const std::string url : {"https://cdn.example/a.png", "file:///etc/passwd", "http://cdn.example/b.png",
                                  "javascript:alert(1)", "HTTPS://upper", "../../secret"})
        row->Set("Carol", {url, nullptr}, false, false, false, false);
    clock.AdvanceFrames(2);
    // Empty delegates take the place of the recording ones before the vector is compared.
    Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                           Tamsine::UI::ExRawImage::CompressDelegate());
    EXPECT_EQ(loads, (Strings{"https://cdn.example/a.png", "http://cdn.example/b.png"}));
}

// Only the private type shows the user part. NONE and the value 77, which no case names, both fall
// back to an empty label with the user hidden.
TEST_F(TradeCellsTest, TheAudienceBlockNamesTheAudienceAndShowsAUserOnlyWhenNamed) {
    auto* block = Make<TradeTargetContent>(TradeTargetContent::TemplatePath, 40, 200);
    // Switched on before listing mode is set up, so the check at the end of the loop proves that
    // listing mode hides the part regardless.
    block->SetDm(true);
    for (const auto& [type, label, user] : std::vector<std::tuple<pb::TradeOpenType::Enum, std::string, bool>>{
             {pb::TradeOpenType::PUBLIC, "全員", false},
             {pb::TradeOpenType::FRIEND, "相互フォロー", false},
             {pb::TradeOpenType::FOLLOWER, "フォロワー", false},
             {pb::TradeOpenType::PRIVATE, "ユーザー指定", true},
             {pb::TradeOpenType::NONE, "", false},
             {static_cast<pb::TradeOpenType::Enum>(77), "", false}}) {
        block->SetupListingMode(type);
        EXPECT_EQ(block->titleLabel->text(), "トレードできるユーザー");
        EXPECT_EQ(block->targetLabel->text(), label) << static_cast<int>(type);
        EXPECT_EQ(Shown(block->userInfoRoot), user) << static_cast<int>(type);
        EXPECT_FALSE(Shown(block->dmRoot));
    }
}

// The name alone decides whether SetUser takes effect: an empty name with a picture address leaves
// Dana in place, while Eve with an empty address replaces her.
TEST_F(TradeCellsTest, ACounterpartWithoutANameLeavesThePreviousUserShown) {
    auto* block = Make<TradeTargetContent>(TradeTargetContent::TemplatePath, 40, 200);
    block->SetupTradingMode("出品者", "Dana", "https://cdn.example/d.png", false, true, false, false);
    EXPECT_EQ(block->titleLabel->text(), "出品者");
    EXPECT_EQ(block->targetLabel->text(), "");
    EXPECT_TRUE(Shown(block->userInfoRoot));
    EXPECT_EQ(block->userInfoItem->userInfoItem->CurrentUserName(), "Dana");
    block->SetUser("", "https://cdn.example/e.png", true, false, false, false);
    EXPECT_EQ(block->userInfoItem->userInfoItem->CurrentUserName(), "Dana");
    block->SetUser("Eve", "", false, false, false, false);
    EXPECT_EQ(block->userInfoItem->userInfoItem->CurrentUserName(), "Eve");
    int dms = 0, users = 0;
    block->OnDmObservable().Subscribe([&](Engine::Rx::Unit) { ++dms; }).AddTo(subscriptions);
    block->OnUserInfoItemObservable().Subscribe([&](Engine::Rx::Unit) { ++users; }).AddTo(subscriptions);
    // The message part is switched on before its button is tapped. Each of the two buttons then
    // feeds its own stream exactly once.
    block->SetDm(true);
    Tap(block->dmButton.Get());
    Tap(block->userInfoItemButton.Get());
    EXPECT_EQ(dms, 1);
    EXPECT_EQ(users, 1);
}

// Setting the row and switching it off and on leaves work for a later frame. Destroy is called
// before that frame comes, so the pending work must notice that its row is gone.
TEST_F(TradeCellsTest, ARowDestroyedBeforeItsDeferredFitEndsQuietly) {
    auto* row = Make<TradeUserInfoItem>(TradeUserInfoItem::TemplatePath, 40, 200);
    row->Set("Bob", {}, false, false, false, false);
    row->gameObject()->SetActive(false);
    row->gameObject()->SetActive(true);
    Engine::Object::Destroy(row->gameObject());
    clock.AdvanceFrames(3);
    // There is no value to compare; reaching this line after the frames have run is the result.
    SUCCEED();
}

}  // namespace
}  // namespace TradeCellsTesting
