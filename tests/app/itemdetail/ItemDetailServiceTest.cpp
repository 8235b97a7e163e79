/*
 * Opens item pop-ups through the service and checks what the view shows, what reaches the server
 * and what the service's observables report. The usual path is to put a detail record on the local
 * server, call Open, read the view's parts, tap a button and run frames before looking at the
 * result. An opening while a pop-up is up refills the same view, so several tests open twice in a
 * row to catch state left from the item before. Two parameterised suites cover the information
 * text and the owned count, and a derived fixture covers the wish hint and its stored flag.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ItemDetailFixture.h"
#include "engine/ui/Text.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/popup/PresentRestrictionDescPop.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/user/ProfileBasicModel.h"
#include "app/itemdetail/ItemTutorialPresenter.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include <cmath>

namespace ItemDetailServiceTesting {

using ItemDetailFixtures::ClickOfFixture;
using ItemDetailFixtures::RowOfFixture;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ItemDetailView;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;

constexpr const char* Dress = "C00001-A-001-dress01";
// The third part of the id carries the skin number: 007 here gives skin 7.
constexpr const char* Skin = "C00001-A-007-skinc";
// Has letters where the number should be, which makes the pop-up fall back to skin 1.
constexpr const char* OddSkin = "C00001-A-xx-skinc";
constexpr const char* Coin = "S00001-A-001-coin";
constexpr const char* Ticket = "S00001-A-001-ticket";
constexpr const char* Initial = "C00001-A-001-hair01";
constexpr const char* Sticker = "D00001-A-001-deco";
// 2023-11-14 22:13:20 UTC, 2023-11-15 07:13 in the test's +09:00.
constexpr std::int64_t SaleStart = 1700000000000;
// 86,400,000 ms after the start, exactly 24 hours, so both ends of the sale show the same time of
// day.
constexpr std::int64_t SaleEnd = 1700086400000;

// Null counts as not shown. The test reads the part's own active flag and not its parents', so a
// part inside a hidden section can still count as shown.
bool Shown(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }
bool Shown(const Engine::GameObject* part) { return part && part->activeSelf(); }
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    // Get() picks the component or the game object overload by the type the reference holds.
    return Shown(part.Get());
}

class ItemDetailServiceTest : public ItemDetailFixtures::ItemDetailFixture {
protected:
    void SetUp() override {
        ItemDetailFixture::SetUp();
        // T2 goes in before T1 although the dress lists T1 first. A label of "Winter, Spring"
        // therefore proves that the master's order decides and not the item's.
        themeMaster.Add("T2", "Winter");
        themeMaster.Add("T1", "Spring");
        themeMaster.Add("T3", "Summer");
        itemMaster.Add(RowOfFixture(Dress, "Long dress", pb::DRESS, pb::AVATAR, pb::ItemRarity::SR, {"T1", "T2"}));
        itemMaster.Add(RowOfFixture(Skin, "Skin 7", pb::SKIN, pb::AVATAR, pb::ItemRarity::N));
        itemMaster.Add(RowOfFixture(OddSkin, "Odd skin", pb::SKIN, pb::AVATAR, pb::ItemRarity::N));
        itemMaster.Add(RowOfFixture(Coin, "Diamond", pb::COIN, pb::CURRENCY, pb::ItemRarity::NONE));
        itemMaster.Add(RowOfFixture(Ticket, "Ticket", pb::TICKET, pb::SYSTEM, pb::ItemRarity::NONE));
        // The last argument marks an item that users have from the start; its owned count stays
        // hidden.
        itemMaster.Add(RowOfFixture(Initial, "First hair", pb::HAIR, pb::AVATAR, pb::ItemRarity::N, {}, true));
        itemMaster.Add(RowOfFixture(Sticker, "Sticker", pb::BALLOON, pb::DECO, pb::ItemRarity::R, {"T3"}));
        // Without a record the server answers NOT_FOUND and nothing opens, so each item gets an
        // empty one that a test may replace.
        for (const char* id : {Dress, Skin, OddSkin, Coin, Ticket, Initial, Sticker})
            server->itemDetails().PutEmpty(id);
        clipboardProbe = Engine::GUIUtility::systemCopyBuffer();
    }

    // The "?" for a missing label differs from an empty text, so a comparison fails visibly
    // instead of crashing.
    std::string Text(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& label) { return label ? label->text() : "?"; }
    Tamsine::UI::BottomToastLayer* BottomToast() {
        return layers->GetFirst<Tamsine::UI::BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast);
    }

    std::string clipboardProbe;
};

TEST_F(ItemDetailServiceTest, AShopItemShowsItsSaleInLocalTimeAndGoesToTheShop) {
    PutShop(Dress, "Spring fair", SaleStart, SaleEnd, "shop-7", true);
    std::vector<std::string> shops;
    auto sub = service->GotoShopObservable().Subscribe([&](const std::string& id) { shops.push_back(id); });

    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    // Fatal on a mismatch, because the next check reads entry 0 of the log.
    ASSERT_EQ(CallsOf(GetItemDetailPath), 1u);
    // The log holds requests by their base type, so the cast brings back the concrete message to
    // read its item id.
    EXPECT_EQ(std::dynamic_pointer_cast<const pb::GetItemDetailRequest>(
                  server->rpcScript().CallsOf(GetItemDetailPath)[0].request)->item_id(), Dress);
    EXPECT_EQ(layers->GetFirst<ItemDetailView>(LayerType::Front, SubLayerType::ItemDetail), view);
    EXPECT_EQ(Text(view->itemInfoContent->itemNameText), "Long dress");
    EXPECT_EQ(Text(view->itemInfoContent->categoryText), "ドレス");
    EXPECT_TRUE(Shown(view->detailRoot));
    EXPECT_TRUE(Shown(view->shopRoot));
    EXPECT_FALSE(Shown(view->labelRoot));
    EXPECT_TRUE(Shown(view->endSaleLabel));
    EXPECT_EQ(Text(view->shopTitleText), "テーマ :  Spring fair");
    // 22:13 UTC plus nine hours is 07:13 on the next day, and the end falls 24 hours after that.
    EXPECT_EQ(Text(view->termText), "販売期間 :  2023/11/15 07:13 - 2023/11/16 07:13");
    EXPECT_TRUE(Shown(view->thumbnailImage));
    EXPECT_FALSE(Shown(view->colorImage));
    EXPECT_TRUE(Shown(view->wishToggle));

    ASSERT_TRUE(Shown(view->gotoShopButton));
    ClickOfFixture(view->gotoShopButton.Get());
    // Closing takes some frames, so the check on Closed() needs more than the usual five.
    Frames(20);
    EXPECT_EQ(shops, std::vector<std::string>{"shop-7"});
    EXPECT_TRUE(view->Closed()) << "the pop-up closes on the way to the shop";
}

TEST_F(ItemDetailServiceTest, ASaleWithoutEndEndsAfterTheDashAndTheShopButtonFollowsTheCaller) {
    PutShop(Dress, "Spring fair", SaleStart, 0);
    // The shop record still carries a shop id; it is the caller's false that hides the button.
    ItemDetailView* view = Open(Dress, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view->termText), "販売期間 :  2023/11/15 07:13 - ");
    EXPECT_FALSE(Shown(view->gotoShopButton));
    EXPECT_FALSE(Shown(view->endSaleLabel));
}

// What the information section shows for each kind of detail.
struct InformationCaseOfDetail {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* item;
    // Extra puts a record with `desc` on the server; Empty keeps the empty record from SetUp.
    enum { Extra, Empty, Unknown } detail;
    const char* desc;
    bool labelShown;
    // Compared only when labelShown is true.
    const char* label;
};

class InformationOfDetailTest : public ItemDetailServiceTest,
                                public ::testing::WithParamInterface<InformationCaseOfDetail> {};

// An extra description wins over the themes. When it is empty or absent, the names of the item's
// themes are joined behind a prefix, and when there are none either, the whole section is hidden.
TEST_P(InformationOfDetailTest, FallsBackToTheThemesInTheMastersOrder) {
    const InformationCaseOfDetail& c = GetParam();
    // Replaces the empty record from SetUp, so it has to come before the opening.
    if (c.detail == InformationCaseOfDetail::Extra) server->itemDetails().PutExtra(c.item, c.desc);
    ItemDetailView* view = Open(c.item);
    ASSERT_NE(view, nullptr);
    // With no shop in these cases, the label is the sole content of the section, so both are shown
    // or hidden together.
    EXPECT_EQ(Shown(view->detailRoot), c.labelShown);
    EXPECT_EQ(Shown(view->labelRoot), c.labelShown);
    EXPECT_FALSE(Shown(view->shopRoot));
    if (c.labelShown) {
        EXPECT_EQ(Text(view->labelText), c.label);
    }
}

// The dress has T1 and T2, and the master lists T2, T1, T3, which gives "Winter, Spring". The skin
// has no themes, so its case expects no label.
INSTANTIATE_TEST_SUITE_P(
    Details, InformationOfDetailTest,
    ::testing::Values(
        InformationCaseOfDetail{"ExtraDescription", Dress, InformationCaseOfDetail::Extra, "From the event", true,
                                "From the event"},
        InformationCaseOfDetail{"EmptyDescription", Dress, InformationCaseOfDetail::Extra, "", true,
                                "テーマ :  Winter, Spring"},
        InformationCaseOfDetail{"NoInformation", Dress, InformationCaseOfDetail::Empty, "", true,
                                "テーマ :  Winter, Spring"},
        InformationCaseOfDetail{"NoThemeInTheMaster", Skin, InformationCaseOfDetail::Empty, "", false, ""}),
    [](const ::testing::TestParamInfo<InformationCaseOfDetail>& info) { return std::string(info.param.name); });

// The owned count by item.
struct OwnedCaseOfDetail {
    const char* name;
    const char* item;
    int owned;  // -1: not owned
    const char* shown;  // null: hidden
};

class OwnedCountOfDetailTest : public ItemDetailServiceTest, public ::testing::WithParamInterface<OwnedCaseOfDetail> {};

// Coins, tickets and initial items hide the count although the inventory holds a number for them.
// For other items a missing record reads as zero.
TEST_P(OwnedCountOfDetailTest, ShowsTheInventorysCountWhereItCounts) {
    const OwnedCaseOfDetail& c = GetParam();
    // For -1 the inventory gets no record at all, which is a different state from a stored count
    // of 0.
    if (c.owned >= 0) inventory->Upsert(c.item, c.owned);
    ItemDetailView* view = Open(c.item);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view->ownedCountRoot), c.shown != nullptr);
    if (c.shown) {
        EXPECT_EQ(Text(view->ownedCountText), c.shown);
    }
}

// The last three cases own something on purpose: a hidden count there comes from the kind of item
// and not from an empty inventory.
INSTANTIATE_TEST_SUITE_P(Counts, OwnedCountOfDetailTest,
                         ::testing::Values(OwnedCaseOfDetail{"NotOwned", Dress, -1, "x0"},
                                           OwnedCaseOfDetail{"Owned", Dress, 3, "x3"},
                                           OwnedCaseOfDetail{"Coin", Coin, 5, nullptr},
                                           OwnedCaseOfDetail{"Ticket", Ticket, 2, nullptr},
                                           OwnedCaseOfDetail{"InitialItem", Initial, 1, nullptr}),
                         [](const ::testing::TestParamInfo<OwnedCaseOfDetail>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ItemDetailServiceTest, ASkinShowsTheSwatchOfItsNumberAndAnOddIdTheFirstSkin) {
    ItemDetailView* view = Open(Skin);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->colorImage));
    EXPECT_FALSE(Shown(view->thumbnailImage));
    // Skin 7 divided by 10 by the colour method set in the fixture.
    EXPECT_FLOAT_EQ(view->colorImage->color().r, 0.7f);

    view = Open(OddSkin);
    ASSERT_NE(view, nullptr);
    // The unreadable number becomes skin 1, and 1 / 10 is 0.1.
    EXPECT_FLOAT_EQ(view->colorImage->color().r, 0.1f);
}

TEST_F(ItemDetailServiceTest, TheCopyButtonsCopyTheBareTextsAndShowTheToast) {
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Shown(view->labelCopyButton));
    ClickOfFixture(view->labelCopyButton.Get());
    Frames(10);
    // The label on screen starts with a prefix before the theme names; the clipboard gets the
    // names alone.
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "Winter, Spring");
    ASSERT_NE(BottomToast(), nullptr);
    EXPECT_EQ(BottomToast()->messageText->text(), "テキストをコピーしました");

    ASSERT_TRUE(Shown(view->itemInfoContent->nameCopyButton));
    ClickOfFixture(view->itemInfoContent->nameCopyButton.Get());
    Frames(10);
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "Long dress");

    // Takes the place of the dress's empty record, so the next opening shows the shop section with
    // its own copy button.
    PutShop(Dress, "Spring fair", SaleStart, 0);
    view = Open(Dress);
    ASSERT_NE(view, nullptr);
    ClickOfFixture(view->shopTitleCopyButton.Get());
    Frames(10);
    // Again without the prefix that the title has on screen.
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "Spring fair");
    ASSERT_NE(BottomToast(), nullptr);
    EXPECT_EQ(BottomToast()->messageText->text(), "テキストをコピーしました");
}

TEST_F(ItemDetailServiceTest, ItemsThatAreNotWornHaveNoWishToggleRarityOrNameCopy) {
    for (auto [type, id] : {std::pair{pb::DECO, "deco-1"}, std::pair{pb::CURRENCY, "currency-1"},
                            std::pair{pb::SYSTEM, "system-1"}, std::pair{pb::FILTER, "filter-1"}}) {
        SCOPED_TRACE(id);
        // Category and rarity are the same for the four items and the rarity is a real one, so the
        // item type alone must hide these parts.
        itemMaster.Add(RowOfFixture(id, id, pb::BALLOON, type, pb::ItemRarity::SR));
        server->itemDetails().PutEmpty(id);
        ItemDetailView* view = Open(id);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(Shown(view->wishToggle));
        EXPECT_FALSE(Shown(view->itemInfoContent->rarityCategoryRoot));
        EXPECT_FALSE(Shown(view->itemInfoContent->nameCopyButton));
        EXPECT_EQ(Text(view->itemInfoContent->itemNameText), id);
    }
    // The same view now gets a worn item, which shows that the parts hidden above come back.
    ItemDetailView* view = Open(Dress);
    EXPECT_TRUE(Shown(view->wishToggle));
    EXPECT_TRUE(Shown(view->itemInfoContent->rarityCategoryRoot));
    // Counted because the check inside the loop would also pass if no rarity object were shown at
    // all.
    int shownRarities = 0;
    for (const auto& entry : view->itemInfoContent->rarityObjects) {
        if (Shown(entry.object)) {
            ++shownRarities;
            EXPECT_EQ(entry.rarity, pb::ItemRarity::SR);
        }
    }
    EXPECT_EQ(shownRarities, 1);
    EXPECT_TRUE(Shown(view->itemInfoContent->lineObject));
}

TEST_F(ItemDetailServiceTest, TheWishToggleFollowsTheModelSendsATapAndDropsARefusal) {
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->wishToggle->isOn());

    // The flag the model learns from elsewhere: followed, and not sent again.
    wish->AddWishInfo(Dress, true);
    Frames();
    EXPECT_TRUE(view->wishToggle->isOn());
    // Leaves time for a request to arrive, since a count of zero taken at once would prove
    // nothing.
    Settle();
    EXPECT_EQ(CallsOf("/pb.UserItemService/Wish"), 0u);
    EXPECT_EQ(CallsOf("/pb.UserItemService/Unwish"), 0u);

    // A tap: the model sends it, and the server keeps it.
    Engine::PointerEventData tap;
    tap.SetButton(Engine::PointerEventData::InputButton::Left);
    // The toggle is on at this point, so the tap asks for an unwish.
    view->wishToggle->OnPointerClick(tap);
    WaitForCalls("/pb.UserItemService/Unwish", 1);
    EXPECT_FALSE(view->wishToggle->isOn());
    EXPECT_TRUE(WaitUntil([&] { return server->social().Wishes(self).empty(); }));

    // A refusal: the toggle goes off without a further change.
    std::vector<std::string> refused;
    auto refusals = wish->OnWishFailedObs().Subscribe([&](const std::string& id) { refused.push_back(id); });
    // Must be set before the tap, as it applies to the next change the server receives for this
    // item.
    server->itemDetails().RefuseNextWishChange(Dress);
    clock.Advance(0.5);
    // The toggle is off now, so this tap is a wish; the refusal has to bring the toggle back to
    // off.
    view->wishToggle->OnPointerClick(tap);
    ASSERT_TRUE(WaitUntil([&] { return !refused.empty(); }));
    // Ends the subscription once the refusal has been seen; the lambda writes to a local vector of
    // this test.
    refusals.Dispose();
    EXPECT_FALSE(view->wishToggle->isOn());
    Settle();
    Frames();
    // One wish, the refused one, and one unwish, the tap before it. A second unwish would mean
    // that turning the toggle back was taken for a user's change.
    EXPECT_EQ(CallsOf("/pb.UserItemService/Wish"), 1u);
    EXPECT_EQ(CallsOf("/pb.UserItemService/Unwish"), 1u);
    EXPECT_TRUE(server->social().Wishes(self).empty());
}

TEST_F(ItemDetailServiceTest, ARefusedUnwishLeavesTheToggleOn) {
    // AddWishInfo changes the model and sends nothing, so the server is given the same wish
    // separately.
    wish->AddWishInfo(Dress, true);
    ASSERT_TRUE(server->social().Wish(self, Dress));
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->wishToggle->isOn());

    std::vector<std::string> refused;
    auto refusals = wish->OnWishFailedObs().Subscribe([&](const std::string& id) { refused.push_back(id); });
    // The toggle starts on, so the change refused here is an unwish and the toggle has to return
    // to on.
    server->itemDetails().RefuseNextWishChange(Dress);
    Engine::PointerEventData tap;
    tap.SetButton(Engine::PointerEventData::InputButton::Left);
    view->wishToggle->OnPointerClick(tap);
    ASSERT_TRUE(WaitUntil([&] { return !refused.empty(); }));
    refusals.Dispose();
    EXPECT_TRUE(view->wishToggle->isOn()) << "still wished, as the model and the server have it";
    EXPECT_EQ(server->social().Wishes(self).size(), 1u);

    // The next tap is an unwish again, and the server takes it.
    clock.Advance(0.5);
    view->wishToggle->OnPointerClick(tap);
    // Two calls in total: the refused one above and this one, which is accepted.
    WaitForCalls("/pb.UserItemService/Unwish", 2);
    EXPECT_FALSE(view->wishToggle->isOn());
    EXPECT_TRUE(WaitUntil([&] { return server->social().Wishes(self).empty(); }));
}

TEST_F(ItemDetailServiceTest, PresentStatesDecideTheNextButtons) {
    std::vector<std::string> confirmed;
    auto sub = service->ConfirmObservable().Subscribe([&](const std::string& id) { confirmed.push_back(id); });
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->backButton));
    EXPECT_FALSE(Shown(view->nextButton));

    // Going by the checks of this test, the second value is the price shown, the fourth marks a
    // sender who is still restricted, the fifth says that the item is all worn, and the last is
    // the number of days in the restriction text.
    service->SetupPresent({Dress, 300, true, false, false, 30});
    EXPECT_TRUE(Shown(view->backButton));
    EXPECT_TRUE(Shown(view->nextButton));
    EXPECT_TRUE(view->nextButton->interactable());
    EXPECT_FALSE(Shown(view->nextDisabledRoot));
    EXPECT_TRUE(Shown(view->presentRoot));
    EXPECT_EQ(Text(view->priceText), "300");
    ClickOfFixture(view->nextButton.Get());
    Frames();
    EXPECT_EQ(confirmed, std::vector<std::string>{Dress});
    EXPECT_FALSE(view->Closed()) << "the view stays open while the present is sent";

    view = Open(Dress);
    service->SetupPresent({Dress, 0, true, true, false, 30});
    EXPECT_FALSE(Shown(view->nextButton));
    EXPECT_TRUE(Shown(view->nextDisabledRoot));
    EXPECT_FALSE(Shown(view->presentRoot));
    EXPECT_FALSE(Shown(view->presentRestrictionDescPop));
    // The explanation starts hidden and opens on a tap of the disabled button, with the 30 from
    // the form in its text.
    ClickOfFixture(view->nextDisabledButton.Get());
    Frames();
    EXPECT_TRUE(Shown(view->presentRestrictionDescPop));
    EXPECT_EQ(view->presentRestrictionDescPop->descText->text(), "アカウント作成から30日");

    view = Open(Dress);
    // When all are worn, the real next button stays in place but cannot be pressed, and its label
    // gives the reason.
    service->SetupPresent({Dress, 100, true, false, true, 30});
    EXPECT_TRUE(Shown(view->nextButton));
    EXPECT_FALSE(view->nextButton->interactable());
    EXPECT_EQ(Text(view->nextButtonLabel), "全て着用中のため送れません");

    ClickOfFixture(view->backButton.Get());
    Frames(20);
    EXPECT_TRUE(view->Closed());
}

TEST_F(ItemDetailServiceTest, APresentFormSetUpAgainConfirmsOncePerTap) {
    std::vector<std::string> confirmed;
    auto sub = service->ConfirmObservable().Subscribe([&](const std::string& id) { confirmed.push_back(id); });
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    service->SetupPresent({Dress, 300, true, false, false, 30});
    // The second setup has to replace the tap handler of the first. If it added one, a single tap
    // would confirm twice.
    service->SetupPresent({Dress, 200, true, false, false, 30});
    ClickOfFixture(view->nextButton.Get());
    Frames();
    EXPECT_EQ(confirmed, std::vector<std::string>{Dress});

    // Refilling the open pop-up drops the present form, so the tap below must reach no handler
    // left from it.
    ASSERT_EQ(Open(Dress), view);
    ClickOfFixture(view->nextButton.Get());
    Frames();
    EXPECT_EQ(confirmed.size(), 1u) << "a refilled pop-up without a present form confirms nothing";
    service->SetupPresent({Dress, 300, true, false, false, 30});
    ClickOfFixture(view->nextButton.Get());
    Frames();
    // One from the first form and one from the form set up after the refill.
    EXPECT_EQ(confirmed.size(), 2u);
}

// Times outside the calendar come from the server as they are: the pop-up fills and shows no date.
TEST_F(ItemDetailServiceTest, ServerTimesOutsideTheCalendarShowNoDate) {
    // Read as milliseconds this lies about 292 million years ahead, far past the last date a
    // calendar type can hold.
    const std::int64_t far = std::numeric_limits<std::int64_t>::max();
    PutShop(Dress, "Spring fair", SaleStart, far);
    ItemDetailView* view = Open(Dress, false);
    ASSERT_NE(view, nullptr);
    // The same text as for a sale without an end: the start stays readable and nothing follows the
    // dash.
    EXPECT_EQ(Text(view->termText), "販売期間 :  2023/11/15 07:13 - ");
    view->SetupFooter("受け取る", far, "", true);
    EXPECT_TRUE(Shown(view->footerRect));
    EXPECT_FALSE(Shown(view->expiryRoot));
}

TEST_F(ItemDetailServiceTest, TheFooterExpiryTurnsToTheWarningColourWithinADay) {
    const std::int64_t now = 1800000000000;
    // Fixes the server time that the remaining time is measured from; TearDown resets it.
    Tamsine::TimeUtility::UpdateServerTime(now);
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->footerRect));

    struct Case {
        const char* name;
        std::int64_t expireAt;
        bool soon;
    };
    // Exactly 24 hours ahead still counts as soon, and so does a time already past. The third case
    // is 49 hours ahead: the extra hour keeps the count of whole days at 2 even if a little time
    // goes by.
    for (const Case& c : {Case{"OneDayAhead", now + 86400000, true}, Case{"Past", now - 1000, true},
                          Case{"TwoDaysAhead", now + 2 * 86400000 + 3600000, false}}) {
        SCOPED_TRACE(c.name);
        view->SetupFooter("受け取る", c.expireAt, "", true);
        EXPECT_TRUE(Shown(view->footerRect));
        EXPECT_TRUE(Shown(view->expiryRoot));
        EXPECT_EQ(view->expiryText->color(), c.soon ? view->soonExpiryColor : view->normalExpiryColor);
        EXPECT_FALSE(Shown(view->noteText));
    }
    // Reads what the last case of the loop left in the view, so that case has to stay last.
    EXPECT_EQ(Text(view->expiryText), "あと2日");
    view->SetupFooter("受け取る", now - 1000, "", true);
    // A time in the past is shown as zero seconds and not as a negative amount.
    EXPECT_EQ(Text(view->expiryText), "0秒");

    // An expiry of 0 means there is none, so its area is hidden, while a non-empty note is shown.
    // The final false disables the button.
    view->SetupFooter("決定", 0, "決定後はアイテムを変更できません", false);
    EXPECT_FALSE(Shown(view->expiryRoot));
    EXPECT_TRUE(Shown(view->noteText));
    EXPECT_EQ(Text(view->footerButtonLabel), "決定");
    EXPECT_FALSE(view->footerButton->interactable());
    // The content gets bottom padding of the footer's height, rounded up to whole units, so that
    // the footer does not cover its last lines.
    EXPECT_EQ(view->contentLayout->padding().bottom, static_cast<int>(std::ceil(view->footerRect->rect().height())));
    EXPECT_GT(view->contentLayout->padding().bottom, 0);

    view->SetupFooter("受け取る", 0, "", true);
    ClickOfFixture(view->footerButton.Get());
    Frames(20);
    EXPECT_TRUE(view->Closed());
}

TEST_F(ItemDetailServiceTest, AGiftSenderOpensAfterTheConfirmationAndAnOperatorGiftHasNoProfile) {
    pb::UserProfile record;
    record.set_mid("sender-mid");
    record.set_name("<b>Sender</b>");
    Tamsine::ClientUser::ProfileBasicModel profile(record, {}, nullptr, false);
    std::vector<std::string> opened;
    auto sub = service->OpenProfileObservable().Subscribe([&](const std::string& mid) { opened.push_back(mid); });

    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    // The final true marks an operator's gift, whose sender has no profile to open. The same gift
    // with false makes the button usable.
    view->SetupGift(profile, SaleStart, "Thanks <i>a lot</i>", true);
    EXPECT_TRUE(Shown(view->giftRoot));
    EXPECT_FALSE(view->senderProfileButton->interactable());
    EXPECT_EQ(Text(view->giftDateText), "2023/11/15 07:13");

    view->SetupGift(profile, SaleStart, "Thanks", false);
    ASSERT_TRUE(view->senderProfileButton->interactable());
    ClickOfFixture(view->senderProfileButton.Get());
    Frames(10);
    auto* dialog = layers->GetFirst<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message->text(), "今の画面を閉じてプロフィールを開きます");
    // Fatal on a mismatch, because the dialog's buttons are picked by position: child 0 confirms
    // and child 1 declines.
    ASSERT_EQ(dialog->contentRoot->childCount(), 2);
    ClickOfFixture(dialog->contentRoot->GetChild(1)->gameObject()->GetComponent<Tamsine::UI::ExButton>());
    Frames(20);
    // Declining leaves the pop-up open and reports no profile.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(view->Closed());

    ClickOfFixture(view->senderProfileButton.Get());
    Frames(10);
    // Fetched again because the second tap puts up a new dialog; the earlier pointer belongs to
    // the one that was declined.
    dialog = layers->GetFirst<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog);
    ASSERT_NE(dialog, nullptr);
    ClickOfFixture(dialog->contentRoot->GetChild(0)->gameObject()->GetComponent<Tamsine::UI::ExButton>());
    Frames(20);
    EXPECT_EQ(opened, std::vector<std::string>{"sender-mid"});
    EXPECT_TRUE(view->Closed());
}

// The body is as high as its header and contents together until that would exceed the available
// height. From there it keeps the available height and scrolls.
TEST_F(ItemDetailServiceTest, TheBodyFitsItsContentsAndIsFittedOnlyWhenAHeightChanged) {
    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    const int fits = view->HeightFitCount();
    EXPECT_GT(fits, 0);
    // Ten idle frames must not raise the count, which shows that the fitting does not run on each
    // frame.
    Frames(10);
    EXPECT_EQ(view->HeightFitCount(), fits) << "unchanged heights fit nothing";

    const float content = view->contentRect->rect().height();
    const float header = view->headerRect->rect().height();
    // The room for the body is the height of the view less its fixed offset.
    const float available = static_cast<Engine::RectTransform*>(view->transform())->rect().height() - view->offsetHeight;
    // Makes sure that the short case really is short, as the checks after it would otherwise test
    // the capped height.
    ASSERT_LT(content + header, available);
    EXPECT_FLOAT_EQ(view->bodyRect->rect().height(), content + header);
    EXPECT_FALSE(view->bodyScroll->vertical());

    pb::UserProfile record;
    record.set_mid("m");
    Tamsine::ClientUser::ProfileBasicModel profile(record, {}, nullptr, false);
    // Gift, count, present and footer are filled together to push the contents past the available
    // height; the check at the end of these steps confirms it.
    view->SetupGift(profile, SaleStart, "", false);
    view->SetupCountInfo(3);
    service->SetupPresent({Dress, 100, true, true, false, 7});
    view->SetupFooter("受け取る", 0, "note", true);
    Frames(3);
    EXPECT_GT(view->HeightFitCount(), fits);
    ASSERT_GT(view->contentRect->rect().height() + header, available);
    EXPECT_FLOAT_EQ(view->bodyRect->rect().height(), available);
    EXPECT_TRUE(view->bodyScroll->vertical());
    EXPECT_EQ(Text(view->countText), "×3");
}

TEST_F(ItemDetailServiceTest, NothingOpensWithoutClientAfterAFailureOrForAnUnknownItem) {
    // The client itself lives on in `core`, so putting it back below restores the service without
    // a new connection.
    session.reset();
    EXPECT_EQ(Open(Dress), nullptr);
    EXPECT_EQ(CallsOf(GetItemDetailPath), 0u);
    session = core;

    // The master is consulted before the network: an unknown id ends the opening without a call.
    EXPECT_EQ(Open("C00001-A-001-unknown01"), nullptr) << "no master row";
    EXPECT_EQ(CallsOf(GetItemDetailPath), 0u);

    server->itemDetails().Remove(Dress);
    // This time the request is sent and the server refuses it, hence the count of 1 from here on.
    EXPECT_EQ(Open(Dress), nullptr) << "NOT_FOUND";
    EXPECT_EQ(CallsOf(GetItemDetailPath), 1u);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::ItemDetail));

    // Puts the record back so that the null below can come only from the disposed service and not
    // from a missing detail.
    server->itemDetails().PutEmpty(Dress);
    service->Dispose();
    EXPECT_EQ(Open(Dress), nullptr);
    EXPECT_EQ(CallsOf(GetItemDetailPath), 1u);
}

TEST_F(ItemDetailServiceTest, ADisposeWhileTheDetailLoadsOpensNothing) {
    // The server receives the request but keeps the reply until Release, which holds the opening
    // at its wait for the detail.
    server->rpcScript().Enqueue(GetItemDetailPath, {.hold = true});
    Engine::Task<ItemDetailView*> opening = service->OpenAsync(Dress, true, true);
    // Dispose has to fall between request and reply, so this waits until the server holds the
    // call: up to 200 rounds of about 0.15 seconds, some 30 seconds.
    for (int i = 0; i < 200 && server->rpcScript().HeldCount(GetItemDetailPath) == 0; ++i) Settle();
    ASSERT_EQ(server->rpcScript().HeldCount(GetItemDetailPath), 1u);
    service->Dispose();
    server->rpcScript().Release(GetItemDetailPath);
    // The opening still completes, with null, so a caller awaiting it is not left hanging.
    EXPECT_EQ(Await(std::move(opening)), nullptr);
    Frames();
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::ItemDetail));
}

TEST_F(ItemDetailServiceTest, AServiceDestroyedWhileTheDetailLoadsLeavesTheCallerNone) {
    server->rpcScript().Enqueue(GetItemDetailPath, {.hold = true});
    Engine::Task<ItemDetailView*> opening = service->OpenAsync(Dress, true, false);
    for (int i = 0; i < 200 && server->rpcScript().HeldCount(GetItemDetailPath) == 0; ++i) Settle();
    // Goes further than Dispose: the reply arrives when the object that started the opening is
    // gone, and the waiting task must still finish with null.
    service.reset();
    server->rpcScript().Release(GetItemDetailPath);
    EXPECT_EQ(Await(std::move(opening)), nullptr);
}

TEST_F(ItemDetailServiceTest, AnOpenPopUpIsReusedAndForwardsOnce) {
    PutShop(Dress, "Spring fair", SaleStart, 0, "shop-2");
    std::vector<std::string> shops;
    auto sub = service->GotoShopObservable().Subscribe([&](const std::string& id) { shops.push_back(id); });
    // Left open on purpose, so that the next opening refills this view.
    ItemDetailView* first = Open(Skin);
    ItemDetailView* second = Open(Dress);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Text(second->itemInfoContent->itemNameText), "Long dress");
    EXPECT_TRUE(Shown(second->thumbnailImage));
    ClickOfFixture(second->gotoShopButton.Get());
    Frames(20);
    // The view was filled twice, yet one tap reports one shop id.
    EXPECT_EQ(shops, std::vector<std::string>{"shop-2"});
}

TEST_F(ItemDetailServiceTest, AReusedPopUpShowsNothingOfThePreviousItem) {
    PutShop(Dress, "Spring fair", SaleStart, SaleEnd, "shop-2", true);
    pb::UserProfile record;
    record.set_mid("sender-mid");
    Tamsine::ClientUser::ProfileBasicModel profile(record, {}, nullptr, false);
    inventory->Upsert(Dress, 2);

    ItemDetailView* view = Open(Dress);
    ASSERT_NE(view, nullptr);
    // The label and the padding of a plain opening, kept to compare with after the extras have
    // come and gone.
    const std::string nextLabel = Text(view->nextButtonLabel);
    const int padding = view->contentLayout->padding().bottom;
    // From here to HideShopTermText the optional parts are changed one after another, so that the
    // next opening has something to undo.
    service->SetupPresent({Dress, 300, true, false, true, 30});
    view->SetupFooter("受け取る", SaleEnd, "決定後はアイテムを変更できません", false);
    view->SetupGift(profile, SaleStart, "Thanks", false);
    view->SetupCountInfo(3);
    view->SetupTitle("Gift");
    view->HideShopTermText();
    // These two checks prove that the extras took effect; without them the comparison after the
    // refill could pass for nothing.
    ASSERT_TRUE(Shown(view->ownedCountRoot));
    ASSERT_NE(view->contentLayout->padding().bottom, padding);

    // A currency item with an empty detail record: it needs none of the parts listed below.
    ASSERT_EQ(Open(Coin), view);
    // Names go with the parts so that a failure tells which one was left showing.
    for (const auto& [name, part] : std::vector<std::pair<const char*, Engine::GameObject*>>{
             {"detail", view->detailRoot.Get()}, {"shop", view->shopRoot.Get()},
             {"gotoShop", view->gotoShopButton->gameObject()}, {"endSale", view->endSaleLabel.Get()},
             {"label", view->labelRoot.Get()}, {"labelCopy", view->labelCopyButton->gameObject()},
             {"present", view->presentRoot.Get()}, {"next", view->nextButton->gameObject()},
             {"nextDisabled", view->nextDisabledRoot.Get()}, {"back", view->backButton->gameObject()},
             {"gift", view->giftRoot.Get()}, {"count", view->countRoot.Get()},
             {"owned", view->ownedCountRoot.Get()}, {"title", view->titleText->gameObject()},
             {"footer", view->footerRect->gameObject()}, {"expiry", view->expiryRoot.Get()},
             {"note", view->noteText->gameObject()}, {"swatch", view->colorImage->gameObject()}})
        EXPECT_FALSE(Shown(part)) << name;
    EXPECT_EQ(view->contentLayout->padding().bottom, padding) << "no room kept for a footer gone";

    ASSERT_EQ(Open(Dress), view);
    // HideShopTermText switched the period off for the earlier filling alone.
    EXPECT_TRUE(Shown(view->termText)) << "the sale period shows again";
    // The fifth value is false now, so the button must be usable and must carry its normal label
    // again.
    service->SetupPresent({Dress, 100, true, false, false, 30});
    EXPECT_TRUE(view->nextButton->interactable()) << "this item is not all worn";
    EXPECT_EQ(Text(view->nextButtonLabel), nextLabel);
}

TEST_F(ItemDetailServiceTest, CloseAndDisposeEndTheOpenPopUp) {
    ItemDetailView* view = Keep(Open(Dress));
    ASSERT_NE(view, nullptr);
    service->Close();
    Frames(20);
    EXPECT_TRUE(view->Closed());
    // A second Close, with nothing open any more, has to pass without effect; the second Dispose
    // below likewise.
    service->Close();

    view = Keep(Open(Dress));
    ASSERT_NE(view, nullptr);
    service->Dispose();
    // Dispose gets 3 frames where Close was given 20.
    Frames(3);
    EXPECT_TRUE(view->Closed());
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::ItemDetail));
    service->Dispose();
}

// The wish hint: its overlay on the Front layer and the text of its one bubble.
class ItemDetailWishHintTest : public ItemDetailServiceTest {
protected:
    // Null while no hint is up.
    TutorialOverlayPopup* Hint() { return service->TutorialPresenter().CurrentPop(); }
    static std::string BubbleText(TutorialOverlayPopup* overlay) {
        const auto pops = overlay->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>(false);
        // Returns a text such as "<0 bubbles>" unless there is exactly one, so a failed comparison
        // shows the number found.
        if (pops.size() != 1) return "<" + std::to_string(pops.size()) + " bubbles>";
        auto* text = pops[0]->GetComponentInChildren<Engine::Text>(true);
        return text ? text->text() : "";
    }
    // The stored flag that ends the hint for good; it is set by a change of the wish and not by
    // showing the hint.
    bool WishOnce() { return localDb->TutorialDataAccessor().GetItemData()->IsWishOnce; }
    void CloseDetail() {
        service->Close();
        Frames(20);
    }
};

TEST_F(ItemDetailWishHintTest, TheHintShowsOnlyWhenAskedAndAtAVisibleToggle) {
    // Both openings give the same view, as the second refills the first, and neither asks for the
    // hint.
    EXPECT_EQ(Open(Dress, true, false), Open(Dress, true, false));
    EXPECT_EQ(Hint(), nullptr) << "not asked for";
    CloseDetail();

    // The hint is asked for here, but a deco item has no wish toggle for it to point at.
    ASSERT_NE(Open(Sticker, true, true), nullptr);
    EXPECT_EQ(Hint(), nullptr) << "no wish toggle to point at";
    CloseDetail();

    ItemDetailView* view = Open(Dress, true, true);
    ASSERT_NE(view, nullptr);
    // The hint comes up some frames after the detail itself.
    Frames(3);
    TutorialOverlayPopup* hint = Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(layers->GetFirst<TutorialOverlayPopup>(LayerType::Front, SubLayerType::TutorialOverlayPopup), hint);
    EXPECT_EQ(BubbleText(hint), "ウィッシュリストに登録ができます");
    EXPECT_FALSE(WishOnce()) << "showing it is not doing it";
}

TEST_F(ItemDetailWishHintTest, ClosingTheDetailClosesTheHintWhichReturnsAtTheNextDetail) {
    ASSERT_NE(Open(Dress, true, true), nullptr);
    Frames(3);
    // An ObjectRef turns false once its object is destroyed, so it can be checked after the close
    // where a raw pointer could not.
    Engine::ObjectRef<TutorialOverlayPopup> first(Hint());
    ASSERT_TRUE(first);
    CloseDetail();
    EXPECT_FALSE(first);
    EXPECT_EQ(Hint(), nullptr);
    // Closing the detail is not a wish change, so the flag stays false and the next opening shows
    // the hint again.
    EXPECT_FALSE(WishOnce());

    ASSERT_NE(Open(Dress, true, true), nullptr);
    Frames(3);
    EXPECT_NE(Hint(), nullptr);
}

TEST_F(ItemDetailWishHintTest, TheFirstWishChangeOnOrOffEndsTheHintForGood) {
    // Both directions count: turning the wish on in the first round and off in the second.
    for (const bool wishedBefore : {false, true}) {
        SCOPED_TRACE(wishedBefore);
        // The first round stores the flag as true, so each round clears and saves it before
        // opening.
        localDb->TutorialDataAccessor().GetItemData()->IsWishOnce = false;
        localDb->TutorialDataAccessor().Save();
        // Brings the model to the starting state of the round; the toggle takes it over when the
        // pop-up opens.
        wish->AddWishInfo(Dress, wishedBefore);
        ItemDetailView* view = Open(Dress, true, true);
        ASSERT_NE(view, nullptr);
        Frames(3);
        ASSERT_EQ(view->wishToggle->isOn(), wishedBefore);
        Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
        ASSERT_TRUE(hint);
        view->wishToggle->SetIsOn(!wishedBefore);
        Frames(20);
        EXPECT_FALSE(hint);
        EXPECT_TRUE(WishOnce());
        // Lets the request caused by the change finish before the pop-up closes and the next round
        // starts.
        Settle();
        CloseDetail();

        ASSERT_NE(Open(Dress, true, true), nullptr);
        Frames(3);
        EXPECT_EQ(Hint(), nullptr) << "done for good";
        CloseDetail();
    }
}

TEST_F(ItemDetailWishHintTest, DisposingTheServiceClosesTheHintAtOnceAndStoresNothing) {
    ASSERT_NE(Open(Dress, true, true), nullptr);
    Frames(3);
    Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
    ASSERT_TRUE(hint);
    service->Dispose();
    // A single frame has to be enough here, unlike the 20 given to a normal close.
    Frames(1);
    EXPECT_FALSE(hint);
    EXPECT_FALSE(WishOnce());
}

TEST_F(ItemDetailWishHintTest, TheHintIsDrawnAtTheToggleWithItsText) {
    // The picture is checked by text recognition, so the test is skipped where that is not
    // installed.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    ScreenText::NativeTextPictures pictures;
    ASSERT_NE(Open(Dress, true, true), nullptr);
    // Sixty frames let the detail and the hint finish appearing before the picture is taken.
    Frames(60);
    ASSERT_NE(Hint(), nullptr);
    const auto png = ScreenText::NativeTextPictures::Shot("itemdetail_wishhint");
    ASSERT_FALSE(png.empty());
    // Looks for the hint and the item's name in one picture, so the hint must not cover the name.
    EXPECT_TRUE(ScreenText::Shows(png, {"ウィッシュリストに登録ができます", "Long dress"}));
}

}  // namespace ItemDetailServiceTesting
