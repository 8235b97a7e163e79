// The shop detail screen: the title block and the shop's end, the rental buttons, the badge after
// draws, the twin shop's texts and pairs, the notes, the owned count and complete mark, the rarity
// rows, the owned, wish and worn marks of the tiles, the model-post thumbnails with the large
// picture and the tint, the gauge's first showing, and set-ups repeated or outlived.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/ui/Image.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "app/ui/control/ExToggle.h"
#include "tests/app/ui/shop/ShopDetailFixture.h"

namespace ShopDetailTesting {
namespace {

using Tamsine::Item;
using Tamsine::ItemShow;

class GachaDetailViewTest : public ShopDetailFixture {};

// The standard shop of these tests: two avatar rows with A and B (SR) and F (N), and one room row
// with S. That makes four different items, so the owned count runs to 4, and each id appears in a
// single tile, which the lookups by id rely on.
pb::ShopDetail ShopWithRowsOfDetailView() {
    pb::ShopDetail shop = ShopOfDetail();
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "3.5", {{"A"}, {"B"}});
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::N, "96.5", {{"F"}});
    AddRowOfDetail(shop.mutable_room_rarity_list(), pb::ItemRarity::N, "100", {{"S"}});
    return shop;
}

TEST_F(GachaDetailViewTest, TheTitleShowsTheNameAndTheSalesPeriodAndTheShopsEnd) {
    struct Case {
        const char* what;
        std::int64_t end;
        // The full expected text of the period line. The times follow from T0, which the screen
        // prints as 2026/1/1 00:00: 24 hours later is 2026/1/2 00:00, and one second earlier falls
        // in the minute 23:59, as seconds are not printed.
        std::string term;
        bool closed;
    };
    const Case cases[] = {
        {"ends tomorrow", T0 + 24 * HourMs, "販売期間 :  2025/12/31 23:00 - 2026/1/2 00:00", false},
        {"ended a second ago", T0 - 1000, "販売期間 :  2025/12/31 23:00 - 2025/12/31 23:59", true},
        // No end: never closed, and the period has nothing after its dash.
        {"never ends", 0, "販売期間 :  2025/12/31 23:00 - ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb::ShopDetail shop = ShopWithRowsOfDetailView();
        shop.set_shop_name("<b>春</b>のガチャ");
        shop.set_end_time(c.end);
        GachaDetailView* view = Open(shop);
        ASSERT_NE(view, nullptr);
        // A name from the server is shown as written.
        EXPECT_EQ(TextOf(view->gachaTitleText), "<b>春</b>のガチャ");
        // With rich text on, the tags in the name would be taken as markup and vanish from the
        // screen although the stored string still matched, so the flag is checked as well as the
        // text.
        EXPECT_FALSE(view->gachaTitleText->supportRichText());
        EXPECT_EQ(TextOf(view->gachaTermText), c.term);
        EXPECT_EQ(Shown(view->closedLabel), c.closed);
        // The footer is the exact opposite of the closed mark: a shop that has ended can no longer
        // be drawn from.
        EXPECT_EQ(Shown(view->footerRoot), !c.closed);
        // Each case gets its own screen. The old one is disposed and a frame passes before the
        // next one opens, so the cases do not share a view.
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(GachaDetailViewTest, ExtremeTimesFromTheServerStillGiveAPeriod) {
    pb::ShopDetail shop = ShopWithRowsOfDetailView();
    // The ends of the 64-bit range are where adding to a time or subtracting from it overflows,
    // which is undefined for signed integers in C++. The start lies at the lowest value and both
    // ends at the highest.
    shop.set_start_time(INT64_MIN);
    shop.set_end_time(INT64_MAX);
    shop.set_rental_end_time(INT64_MAX);
    GachaDetailView* view = Open(shop);
    ASSERT_NE(view, nullptr);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test.
    // The digits after it are left open, since no calendar date is expected for such values.
    EXPECT_EQ(TextOf(view->gachaTermText).rfind("販売期間 :  ", 0), 0u);
    EXPECT_FALSE(Shown(view->closedLabel));
    // The furthest possible rental end must count as still running. Either button proves that;
    // which of them appears depends on the items left, which is the subject of the next test.
    EXPECT_TRUE(Shown(view->allRentedButton) || Shown(view->rentalButton));
}

TEST_F(GachaDetailViewTest, TheRentalButtonsFollowTheRentalEndAndTheItemsLeft) {
    struct Case {
        const char* what;
        std::int64_t end;
        std::vector<std::string> items;
        bool rental;
        bool allRented;
    };
    // The end is decided first and the items second: a rental that ended one millisecond ago shows
    // neither button even with A left, and an end of 0 means there is no rental at all. Only while
    // it runs does an empty item list mean that everything is rented.
    const Case cases[] = {
        {"items left to rent", T0 + HourMs, {"A"}, true, false},
        {"everything rented", T0 + HourMs, {}, false, true},
        {"the rental ended", T0 - 1, {"A"}, false, false},
        {"no rental", 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb::ShopDetail shop = ShopWithRowsOfDetailView();
        shop.set_rental_end_time(c.end);
        for (const std::string& id : c.items) shop.add_rental_item_id_list(id);
        GachaDetailView* view = Open(shop);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view->rentalButton), c.rental);
        EXPECT_EQ(Shown(view->allRentedButton), c.allRented);
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(GachaDetailViewTest, TheBadgeHidesWithoutATypeAndFollowsTheBadgeOfEachDraw) {
    pb::ShopDetail shop = ShopWithRowsOfDetailView();
    shop.mutable_shop_badge()->set_badge_type(pb::SHOP_BADGE_NONE);
    GachaDetailView* view = Open(shop);
    ASSERT_NE(view, nullptr);
    Tamsine::UI::ShopBadgeItem* badge = view->shopBadgeItem.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(Shown(badge->gameObject()));

    pb::ShopBadge discount;
    discount.set_badge_type(pb::DISCOUNT);
    discount.set_rate(20);
    discount.set_spin_count(10);
    // The badge is pushed through the detail, not through the view, because the screen must follow
    // badgeInfo after its set-up. The forced notification sends the value out even if it equals
    // the one held.
    detail->badgeInfo.SetValueAndForceNotify(discount);
    ASSERT_TRUE(Shown(badge->gameObject()));
    // The detail's badge reads short below 100 %.
    EXPECT_EQ(badge->text->text(), "割引あり");
    // At a rate of 100 the text changes from the short discount wording to a free draw and names
    // the spin count, here 10.
    discount.set_rate(100);
    detail->badgeInfo.SetValueAndForceNotify(discount);
    EXPECT_EQ(badge->text->text(), "10連 無料");

    // A badge message with nothing filled in counts as having no type, so a badge that was showing
    // has to disappear again, not keep its last text.
    detail->badgeInfo.SetValueAndForceNotify(pb::ShopBadge());
    EXPECT_FALSE(Shown(badge->gameObject()));
}

TEST_F(GachaDetailViewTest, ATwinShopShowsItsTextsAndPairsOnBackdrops) {
    struct Case {
        bool twin;
        std::string spin;
        // True where GaugeNote is expected inside the general notes. Only the single shop gets it;
        // the twin shop's notes leave it out.
        bool noteAppended;
    };
    const Case cases[] = {
        {false, "ガチャを回す", true},
        {true, "ツインガチャを回す", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin ? "twin" : "single");
        pb::ShopDetail shop = ShopOfDetail();
        shop.set_is_gacha_w(c.twin);
        // The second slot holds one item: a twin row shows it in both cells.
        AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "5", {{"A", "B"}, {"B"}});
        GachaDetailView* view = Open(shop);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(TextOf(view->spinButtonText), c.spin);
        EXPECT_EQ(Shown(view->gachaWText), c.twin);
        EXPECT_EQ(TextOf(view->defaultGachaText).find(GachaDetailView::GaugeNote) != std::string::npos, c.noteAppended);
        const std::vector<ShopItemListItem*> rows = Rows(view);
        ASSERT_EQ(rows.size(), 1u);
        // A row holds two containers, one for pairs and one for single tiles, and exactly one of
        // them is active. Checking both catches a row that shows its items twice or not at all.
        EXPECT_EQ(Shown(rows[0]->itemWParent), c.twin);
        EXPECT_EQ(Shown(rows[0]->itemParent), !c.twin);
        if (c.twin) {
            // The first slot gives the pair A and B. The second has only B, which fills both
            // halves, so the pair is B and B.
            EXPECT_EQ(Pairs(rows[0]), (std::vector<std::pair<std::string, std::string>>{{"A", "B"}, {"B", "B"}}));
            for (const auto& tile : rows[0]->Tiles()) EXPECT_TRUE(tile->HasOption(ItemShow::Bg));
        } else {
            // A single row shows each slot's first item, without a backdrop.
            std::vector<std::string> ids;
            // Slot one holds A and B but contributes only A here, and slot two contributes B, so
            // the row has two tiles although three ids were put in.
            for (const auto& tile : rows[0]->Tiles()) {
                ids.push_back(tile->ItemId());
                EXPECT_FALSE(tile->HasOption(ItemShow::Bg));
            }
            EXPECT_EQ(ids, (std::vector<std::string>{"A", "B"}));
        }
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(GachaDetailViewTest, ATwinSlotWhoseRarityHasNoPairTemplateIsLeftOut) {
    // X has the rarity NONE, for which there is no pair template. It stands first in its slot, and
    // the whole slot goes, including A, while the slot with A and B after it still appears.
    Put("X", pb::AVATAR, pb::ItemRarity::NONE);
    pb::ShopDetail shop = ShopOfDetail();
    shop.set_is_gacha_w(true);
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "5", {{"X", "A"}, {"A", "B"}});
    GachaDetailView* view = Open(shop);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Rows(view).size(), 1u);
    EXPECT_EQ(Pairs(Rows(view)[0]), (std::vector<std::pair<std::string, std::string>>{{"A", "B"}}));
}

TEST_F(GachaDetailViewTest, TheTicketNoteShowsForTicketSalesOnly) {
    struct Case {
        std::vector<pb::ShopSaleType::Enum> sales;
        bool shown;
    };
    // One matching sale among several is enough, as the second case shows. TICKET and TICKET_MS
    // bring up the note; CHOICE_TICKET does not, despite its name, and neither does a shop without
    // sales.
    const Case cases[] = {
        {{pb::ShopSaleType::PRIMARY_COIN}, false},
        {{pb::ShopSaleType::PRIMARY_COIN, pb::ShopSaleType::TICKET}, true},
        {{pb::ShopSaleType::TICKET_MS}, true},
        {{pb::ShopSaleType::CHOICE_TICKET}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sales.size());
        pb::ShopDetail shop = ShopWithRowsOfDetailView();
        for (pb::ShopSaleType::Enum type : c.sales) shop.add_sale_list()->set_sale_type(type);
        GachaDetailView* view = Open(shop);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view->ticketText), c.shown);
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(GachaDetailViewTest, TheOwnedCountShowsTheCompleteMarkOnceEveryItemIsOwned) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    ShopItemListContent* content = view->itemListContent.Get();
    // A, B, F and S. The totals in the cases below rest on this number, so the test stops here if
    // the shared shop changes.
    ASSERT_EQ(detail->allItemCount, 4);
    struct Case {
        std::int32_t owned;
        std::string text;
        bool complete;
    };
    // The order matters, because all cases run on the same screen: going from 4 to 0 proves that
    // the mark is taken off again. A negative count is shown as 0, so -2 reads the same as owning
    // nothing.
    const Case cases[] = {
        {3, "GET  3 / 4", false},
        {4, "GET  4 / 4", true},
        {0, "GET  0 / 4", false},
        {-2, "GET  0 / 4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        ownedCount.OnNext(c.owned);
        EXPECT_EQ(TextOf(content->ownedItemCountText), c.text);
        EXPECT_EQ(Shown(content->completeObject), c.complete);
        // The background colour has to switch together with the mark, in both directions.
        EXPECT_EQ(content->completeBg->color(), (c.complete ? content->completeColor : content->noneCompleteColor).Color());
    }
}

TEST_F(GachaDetailViewTest, RowsShowTheirRarityTitleAndRateAndHideAnEmptyHeader) {
    // Rarity 9 is outside the known values, as a newer server might send it. It must give the
    // title "unknown" and not an empty header or a failure. U and Z carry the same rarities as the
    // rows that list them.
    Put("U", pb::AVATAR, static_cast<pb::ItemRarity::Enum>(9));
    Put("Z", pb::AVATAR, pb::ItemRarity::NONE);
    pb::ShopDetail shop = ShopOfDetail();
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SSR, "0.5", {{"A"}});
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), static_cast<pb::ItemRarity::Enum>(9), "1", {{"U"}});
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::R, "", {{"C"}});
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::NONE, "", {{"Z"}});
    GachaDetailView* view = Open(shop);
    ASSERT_NE(view, nullptr);
    struct Expected {
        std::string title;
        // Without a value the whole rate block is expected to be hidden, so its text is not looked
        // at.
        std::optional<std::string> rate;
        bool header;
    };
    // The header goes only when it has nothing to say. Row R has an empty rate but still a title,
    // so its header stays; the NONE row has neither, so the header is hidden while the row itself
    // remains in the list.
    const Expected expected[] = {
        {"SSR", "0.5%", true},
        {"unknown", "1%", true},
        {"R", std::nullopt, true},
        {"", std::nullopt, false},
    };
    const std::vector<ShopItemListItem*> rows = Rows(view);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(rows[i]->titleText), expected[i].title);
        EXPECT_FALSE(Shown(rows[i]->titleIcon));
        EXPECT_EQ(Shown(rows[i]->rateRoot), expected[i].rate.has_value());
        if (expected[i].rate) {
            EXPECT_EQ(TextOf(rows[i]->rateText), *expected[i].rate);
        }
        EXPECT_EQ(Shown(rows[i]->headerRoot), expected[i].header);
    }
    // No room rows: their block is hidden.
    EXPECT_TRUE(Shown(view->itemListContent->avatarItemListParent));
    EXPECT_FALSE(Shown(view->itemListContent->roomItemListParent));
}

TEST_F(GachaDetailViewTest, TilesShowOwnedWornAndWishMarksAndReportTaps) {
    // Three states of ownership: A is held, B has a record with the count 0, and F has no record.
    // Only A may carry the owned mark.
    inventory.Upsert("A", 2);
    inventory.Upsert("B", 0);
    wishes.AddWishInfoReturnReactiveProperty("B", true);
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    // Gives null unless exactly one tile shows the id, so a duplicated tile fails the checks below
    // just as a missing one does.
    const auto tile = [&](const std::string& id) {
        const std::vector<Item*> tiles = TilesOf(view, id);
        return tiles.size() == 1 ? tiles[0] : nullptr;
    };
    ASSERT_NE(tile("A"), nullptr);
    ASSERT_NE(tile("B"), nullptr);
    ASSERT_NE(tile("F"), nullptr);
    // Owned at 1 or more; 0 and not owned (-1) read alike.
    EXPECT_TRUE(tile("A")->HasOption(ItemShow::GetBadge));
    EXPECT_FALSE(tile("B")->HasOption(ItemShow::GetBadge));
    EXPECT_FALSE(tile("F")->HasOption(ItemShow::GetBadge));
    // The wish toggle is offered on every tile, wished or not and for avatar and room items alike;
    // B's wish is not a condition for it.
    for (const char* id : {"A", "B", "F", "S"}) {
        EXPECT_TRUE(tile(id)->HasOption(ItemShow::WishToggle)) << id;
        EXPECT_EQ(tile(id)->Size(), Tamsine::Size::X128) << id;
    }

    // The worn mark follows the outfit preview.
    const auto& slot = detail->avatarDataList[0].itemGroupData[0].UserItemData()[0];
    slot->isEquipped.SetValue(true);
    EXPECT_TRUE(tile("A")->HasOption(ItemShow::SelectFrame));
    slot->isEquipped.SetValue(false);
    EXPECT_FALSE(tile("A")->HasOption(ItemShow::SelectFrame));

    // A drawn item gets its mark in every row that shows it.
    inventory.Upsert("F", 1);
    // The view is handed the changed records after the inventory was updated. Only the ids passed
    // in gain the mark, so B with its count of 0 stays as it was.
    view->UpdateGetBadge({inventory.GetOrDefault("F")});
    EXPECT_TRUE(tile("F")->HasOption(ItemShow::GetBadge));
    EXPECT_FALSE(tile("B")->HasOption(ItemShow::GetBadge));

    UiKitTest::Click(tile("S")->btnMain.Get());
    EXPECT_EQ(tapped, (std::vector<std::string>{"S"}));
}

TEST_F(GachaDetailViewTest, AFailedWishSwitchesTheToggleBackWithoutCallingAgain) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    const std::vector<Item*> tiles = TilesOf(view, "A");
    ASSERT_EQ(tiles.size(), 1u);
    Tamsine::UI::ExToggle* toggle = tiles[0]->wishToggle.Get();
    ASSERT_NE(toggle, nullptr);
    // The toggle is switched on from code, as it would look after a tap whose request is still
    // running.
    tiles[0]->SetWishToggle(true);
    // Failures are broadcast with an item id and every tile hears them, so the one for B must
    // leave A's toggle on.
    wishFailed.OnNext("B");
    EXPECT_TRUE(toggle->isOn());
    wishFailed.OnNext("A");
    EXPECT_FALSE(toggle->isOn());
    // Neither switching on from code nor switching back may count as a user's wish. Otherwise each
    // failure would send a new request, which could fail in turn.
    EXPECT_TRUE(wishCalls.empty());
}

TEST_F(GachaDetailViewTest, TheBackKeyAndTheBackButtonAskThePresenterAndCloseNothing) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(30);
    layers->OnBack();
    clock.Advance();
    UiKitTest::Click(view->backButton.Get());
    clock.Advance();
    // One from the layer's back key and one from the button. Both only report; whether the screen
    // closes is left to the receiver, so the view is still open afterwards.
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(view->Closed());
}

class GachaDetailThumbTest : public ShopDetailFixture {
protected:
    static constexpr Engine::Color Red{1, 0, 0, 1};
    static constexpr Engine::Color Green{0, 1, 0, 1};
    static constexpr Engine::Color Blue{0, 0, 1, 1};
    static constexpr Engine::Color Yellow{1, 1, 0, 1};

    // One entry per thumbnail copy, in list order. A copy without a marker child reads as not
    // selected, the same as one whose marker is inactive.
    static std::vector<bool> Markers(GachaDetailView* view) {
        std::vector<bool> shown;
        for (const auto& copy : view->Thumbs()) {
            Engine::Transform* marker = copy->transform()->Find(GachaDetailView::SelectMarkerName);
            shown.push_back(marker && marker->gameObject()->activeSelf());
        }
        return shown;
    }
    // Reads the first gradient image only and needs the list to hold at least one. A test that
    // cares about the others has to go through gradImages itself.
    static Engine::Color Tint(GachaDetailView* view) { return view->gradImages.front()->color(); }
};

TEST_F(GachaDetailThumbTest, TappingTheThirdThumbnailMovesTheMarkerThePictureAndTheTint) {
    detail = Build(ShopOfDetail(3));
    ASSERT_EQ(detail->modelList.size(), 3u);
    // One pure colour per post, so the tint alone tells which picture it was taken from.
    const Engine::Color colors[] = {Red, Green, Blue};
    for (std::size_t i = 0; i < 3; ++i) detail->modelList[i].thumbInfo->thumbTex.SetValue(ThumbOfDetail(colors[i]));
    GachaDetailView* view = OpenView();
    ASSERT_NE(view, nullptr);
    SetupOn(*view);
    ASSERT_EQ(view->Thumbs().size(), 3u);
    EXPECT_EQ(view->ThumbIndex().Value(), 0);
    EXPECT_EQ(Markers(view), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Tint(view), Red);
    // Each copy shows its own picture.
    auto* third = view->Thumbs()[2]->GetComponentInChildren<Engine::RawImage>(true);
    ASSERT_NE(third, nullptr);
    // Textures are compared by address: the copy must show the very texture held by the post's
    // thumbnail, not one that merely looks alike.
    EXPECT_EQ(third->texture(), detail->modelList[2].thumbInfo->thumbTex.Value()->texture().get());

    clock.AdvanceFrames(30);
    UiKitTest::Click(view->Thumbs()[2]->GetComponentInChildren<Engine::Button>(true));
    EXPECT_EQ(view->ThumbIndex().Value(), 2);
    EXPECT_EQ(Markers(view), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Tint(view), Blue);
    // The tint has to reach all gradient images, while the helper looks at just the first.
    for (const auto& image : view->gradImages) EXPECT_EQ(image->color(), Blue);
    auto* picture = view->mainThumb->avatarImg.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), detail->modelList[2].thumbInfo->thumbTex.Value()->texture().get());

    // The picture chosen before no longer tints; the chosen one does.
    detail->modelList[0].thumbInfo->thumbTex.SetValue(ThumbOfDetail(Yellow));
    EXPECT_EQ(Tint(view), Blue);
    detail->modelList[2].thumbInfo->thumbTex.SetValue(ThumbOfDetail(Yellow));
    EXPECT_EQ(Tint(view), Yellow);
}

TEST_F(GachaDetailThumbTest, ThumbnailsAreHeldInUseWhileShownAndALateOneArrives) {
    detail = Build(ShopOfDetail(2));
    GachaDetailView* view = OpenView();
    ASSERT_NE(view, nullptr);
    SetupOn(*view);
    // Grey until the thumbnail is known.
    EXPECT_EQ(Tint(view), (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    auto* copy = view->Thumbs()[1]->GetComponentInChildren<Engine::RawImage>(true);
    EXPECT_EQ(copy->texture(), nullptr);
    const std::shared_ptr<Tamsine::ThumbData> late = ThumbOfDetail(Green);
    detail->modelList[1].thumbInfo->thumbTex.SetValue(late);
    EXPECT_EQ(copy->texture(), late->texture().get());
    // The second post is not selected, so the large picture does not use its texture and the
    // single use comes from the copy in the list.
    EXPECT_EQ(late->useCount(), 1);
    // An empty list removes the copies and must give back their hold on the thumbnails; a count
    // left above 0 would keep the texture in use with nobody showing it.
    view->SetupThumbs({});
    EXPECT_TRUE(view->Thumbs().empty());
    EXPECT_EQ(view->thumbListParent->childCount(), 0u);
    EXPECT_EQ(late->useCount(), 0);
}

TEST_F(GachaDetailThumbTest, AtMostTwentyThumbnailsAreMadeAndAShopWithoutPostsKeepsTheTemplateLook) {
    detail = Build(ShopOfDetail(0));
    GachaDetailView* view = OpenView();
    ASSERT_NE(view, nullptr);
    const Engine::Color before = Tint(view);
    SetupOn(*view);
    EXPECT_TRUE(view->Thumbs().empty());
    // With no posts there is nothing to take a colour from, so the template's own tint stays. This
    // differs from a post whose thumbnail is still on its way, which turns the tint grey.
    EXPECT_EQ(Tint(view), before);

    std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> many;
    for (int i = 0; i < 25; ++i) many.push_back(std::make_shared<Tamsine::Post::PostThumbInfo>());
    // A null entry comes first, so reaching it must neither fail nor end the loop. With it the
    // list has 26 entries, enough to exceed the limit whether or not the null one counts.
    many.insert(many.begin(), nullptr);
    view->SetupThumbs(many);
    EXPECT_EQ(view->Thumbs().size(), GachaDetailView::MaxThumbs);
    EXPECT_EQ(view->thumbListParent->childCount(), GachaDetailView::MaxThumbs);
    // Out of range: nothing changes.
    view->SelectThumb(20);
    view->SelectThumb(-1);
    EXPECT_EQ(view->ThumbIndex().Value(), 0);
}

class GachaDetailGaugeTest : public ShopDetailFixture {
protected:
    // The bonus rate and end time are filled in even when bonus is false, so that has_bonus alone
    // decides whether the line appears.
    pb::ShopDetail GaugeShop(bool enabled, bool bonus) {
        pb::ShopDetail shop = ShopWithRowsOfDetailView();
        pb::ShopSpinGauge* gauge = shop.mutable_spin_gauge();
        gauge->set_is_enable(enabled);
        gauge->set_current_count(35);
        gauge->set_max_count(100);
        gauge->set_has_bonus(bonus);
        gauge->set_bonus_rate(15);
        gauge->set_bonus_end_time(T0 + 2 * HourMs);
        return shop;
    }
};

TEST_F(GachaDetailGaugeTest, TheGaugeBlockFollowsTheGaugeAndTheBonusLineTheBonus) {
    struct Case {
        bool enabled;
        bool bonus;
        bool block;
        bool bonusLine;
    };
    // The last case has a bonus on a disabled gauge: the bonus line belongs to the gauge and must
    // not show without it.
    const Case cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.bonus));
        GachaDetailView* view = Open(GaugeShop(c.enabled, c.bonus));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view->bonusGaugeRoot), c.block);
        EXPECT_EQ(Shown(view->bonusInfo), c.bonusLine);
        if (c.block) {
            clock.AdvanceFrames(60);
            // The stored 35 of 100 is shown at a tenth, 3.5 of 10.
            EXPECT_EQ(TextOf(view->bonusGauge->progressText), Tamsine::UI::ShopBonusGauge::ProgressText(3.5f, 10));
        }
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(GachaDetailGaugeTest, TheGaugeReportsItsFirstShowingOncePerSetupAndNeverWhenDisabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        detail = Build(GaugeShop(enabled, false));
        GachaDetailView* view = OpenView();
        ASSERT_NE(view, nullptr);
        int shown = 0;
        // Subscribed before the set-up, so a report sent too early, from within the set-up, would
        // be counted as well.
        view->BonusGaugeShownObservable().Subscribe([&shown](Engine::Rx::Unit) { ++shown; }).AddTo(subscriptions);
        SetupOn(*view);
        // Not within the set-up itself: a subscriber after it still sees the first showing.
        EXPECT_EQ(shown, 0);
        clock.AdvanceFrames(5);
        EXPECT_EQ(shown, enabled ? 1 : 0);
        // A new set-up counts as a new showing, which takes the count from 1 to 2. The frames in
        // between prove that a gauge that simply stays in view is not reported again.
        SetupOn(*view);
        clock.AdvanceFrames(5);
        EXPECT_EQ(shown, enabled ? 2 : 0);
        view->Dispose();
        clock.Advance();
        // The handler refers to the counter of this round of the loop, so it has to go before the
        // counter does. Clear, unlike Dispose, leaves the collection usable for the next round.
        subscriptions.Clear();
    }
}

TEST_F(GachaDetailGaugeTest, AGaugeScrolledOutOfViewIsNotShownUntilItComesBack) {
    detail = Build(GaugeShop(true, false));
    GachaDetailView* view = OpenView();
    ASSERT_NE(view, nullptr);
    int shown = 0;
    view->BonusGaugeShownObservable().Subscribe([&shown](Engine::Rx::Unit) { ++shown; }).AddTo(subscriptions);
    // The content moved far up, as after a long scroll, and held there.
    auto* scroll = view->gameObject()->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Other movement types pull content that lies outside its bounds back into place, which would
    // bring the gauge into view by itself.
    scroll->SetMovementType(Engine::ScrollRect::MovementType::Unrestricted);
    auto* content = dynamic_cast<Engine::RectTransform*>(view->bonusGaugeRoot->transform()->parent()->parent());
    ASSERT_NE(content, nullptr);
    const Engine::Vector2 start = content->anchoredPosition();
    // The block stays active and is merely moved away, so the test tells being in view from being
    // switched on.
    content->SetAnchoredPosition({start.x, start.y + 5000});
    SetupOn(*view);
    clock.AdvanceFrames(5);
    EXPECT_EQ(shown, 0);
    content->SetAnchoredPosition(start);
    clock.AdvanceFrames(2);
    EXPECT_EQ(shown, 1);
}

class GachaDetailLifetimeTest : public ShopDetailFixture {};

TEST_F(GachaDetailLifetimeTest, ASecondSetupReplacesRowsAndAppendsTheNoteOnce) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    // Taken after the first set-up, when the gauge note is already in it. If the second set-up
    // appended to the current text and not to the original one, the note would stand there twice.
    const std::string note = TextOf(view->defaultGachaText);
    pb::ShopDetail other = ShopOfDetail();
    AddRowOfDetail(other.mutable_avatar_rarity_list(), pb::ItemRarity::R, "10", {{"C"}});
    detail = Build(other);
    SetupOn(*view);
    EXPECT_EQ(TextOf(view->defaultGachaText), note);
    ASSERT_EQ(Rows(view).size(), 1u);
    EXPECT_EQ(view->itemListContent->avatarItemListParent->childCount(), 1u);
    EXPECT_EQ(TilesOf(view, "A").size(), 0u);
    EXPECT_EQ(TilesOf(view, "C").size(), 1u);
    // The earlier set-up's streams no longer reach the screen.
    ownedCount.OnNext(1);
    EXPECT_EQ(TextOf(view->itemListContent->ownedItemCountText), "GET  1 / 1");
}

TEST_F(GachaDetailLifetimeTest, TheScreenOutlivesItsDetailAndStopsFollowingItOnceClosed) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    // A second owner, so that badgeInfo can still be pushed after the fixture has let go of the
    // detail.
    std::shared_ptr<DetailData> kept = detail;
    // The model drops its records while the screen is still open.
    kept->Dispose();
    detail.reset();
    clock.AdvanceFrames(3);
    view->Close(true);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(view->Closed());
    // Pushes after closing reach nothing.
    ownedCount.OnNext(4);
    wishFailed.OnNext("A");
    kept->badgeInfo.SetValueAndForceNotify(pb::ShopBadge());
    kept.reset();
    clock.AdvanceFrames(3);
}

TEST_F(GachaDetailLifetimeTest, ATapThatDestroysTheScreenEndsCleanly) {
    GachaDetailView* view = Open(ShopWithRowsOfDetailView());
    ASSERT_NE(view, nullptr);
    // The screen is destroyed from inside the tap's own notification, so the tile and button that
    // are still handling the tap lose their owner halfway. The code that runs after the
    // notification must not rely on them.
    view->OnSelectItemObservable().Subscribe([view](const std::string&) { view->Dispose(); }).AddTo(subscriptions);
    const std::vector<Item*> tiles = TilesOf(view, "A");
    ASSERT_EQ(tiles.size(), 1u);
    clock.AdvanceFrames(30);
    UiKitTest::Click(tiles[0]->btnMain.Get());
    clock.AdvanceFrames(3);
    EXPECT_TRUE(view->Closed());
}

}  // namespace
}  // namespace ShopDetailTesting
