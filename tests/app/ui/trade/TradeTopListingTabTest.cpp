// The listings tab against the local server: the view over the listings model as the presenter
// drives it (every list value sets the view up, a cancel tap withdraws that card's listing), its
// states by the number of cards, the limit and the restriction, the cards' contents and the card
// pool. Then the tab drawn and read back by OCR.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/trade/TradeDefine.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/trade/tabs/TradeTabsFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeListingTabTesting {
namespace {

using namespace TradeTabsTesting;
using Tamsine::UI::TradeTopListingItemView;
using Tamsine::UI::TradeTopListingView;

// Fixture that puts the listings view in a 750 x 1334 canvas and ties it to the `listing` model by
// hand. A test fills `file`, calls `Open`, and the loaded list reaches the view through the
// `ViewModel` subscription. Taps travel the other way: the view's streams are recorded in the
// vectors below, and a cancel also goes on to the model, whose next list value redraws the cards.
class TradeListingTabTest : public TradeTabsFixture {
protected:
    void SetUp() override {
        // The base goes first because `canvasRoot`, `listing` and `clock`, used below, come from
        // it.
        TradeTabsFixture::SetUp();
        // The deadline's colours, as the app's palette has them.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("TradeListing");
        palette->SetColor("Trade/RemainOverOneDay", {0.2f, 0.4f, 0.8f, 1});
        palette->SetColor("Trade/RemainUnderOneDay", {0.8f, 0.1f, 0.2f, 1});
        // The active palette is static state shared between tests, so the former one was kept
        // above and `TearDown` puts it back.
        Engine::ColorPaletteStore::SetActivePalette(palette);
        using namespace Tamsine::UI::TemplatePlacement;
        Engine::GameObject* host = Centered("TradeListingHost", canvasRoot->transform(), {750, 1334});
        host->AddComponent<Engine::Canvas>();
        hostObject = host;
        view = TradeTopListingView::Create(host->transform());
        // A fatal failure here ends `SetUp`, and gtest then skips the test body, so the tests can
        // use `view` without a null check of their own.
        ASSERT_NE(view, nullptr);
        // As the presenter drives the tab; the first, absent value too.
        listing->ViewModel()
            .Subscribe([this](const TradeTopListingView::Listings& cards) {
                // This subscription lasts until `TearDown`, longer than the view in tests that
                // close the screen, hence the null check. `canListing`, `restrictDay` and the
                // limit are read when a list value arrives, so a test sets them before it loads.
                if (view) view->Setup(cards, canListing, restrictDay, file.info.listing_limit());
            })
            .AddTo(subscriptions);
        view->OnCancelObservable()
            .Subscribe([this](std::int64_t tradeId) {
                cancelTaps.push_back(tradeId);
                // The tap does not wait for the withdrawal. The shorter list comes back later
                // through the `ViewModel` subscription, so tests wait for it with `Settle`.
                listing->CancelListingAsync(tradeId, screenToken.Token()).Forget();
            })
            .AddTo(subscriptions);
        view->OnUiEventObservable()
            .Subscribe([this](Tamsine::Trade::TradeUiEvent event) { events.push_back(event); })
            .AddTo(subscriptions);
        view->OpenProfileObservable().Subscribe([this](int index) { profiles.push_back(index); }).AddTo(subscriptions);
        view->OnSelectItemObservable()
            .Subscribe([this](const std::string& id) { selectedItems.push_back(id); })
            .AddTo(subscriptions);
        clock.Advance();
    }
    void TearDown() override {
        // The streams are cut first, so nothing calls into the view while its host is being
        // destroyed. The host check covers tests that have already destroyed it. The base comes
        // after that, since the host sits under its `canvasRoot` and its `clock` is still needed.
        subscriptions.Dispose();
        screenToken.Cancel();
        if (hostObject) Engine::Object::DestroyImmediate(hostObject.Get());
        clock.Advance();
        TradeTabsFixture::TearDown();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
    }

    // It may be called again in the same test after `file` has changed; the frames give the view
    // time to lay out the new cards.
    void Open() {
        Install();
        LoadListings();
        clock.AdvanceFrames(3);
    }
    std::vector<std::int64_t> ShownIds() const {
        std::vector<std::int64_t> ids;
        // A card without a listing counts as -1, so a stray one fails the comparison instead of
        // dereferencing null.
        for (auto* card : view->ShownCards()) ids.push_back(card->Current() ? card->Current()->tradeId : -1);
        return ids;
    }
    // The whole parent chain must be active, so a part that is switched on under a hidden block
    // counts as not shown. A null part does too.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    // Half a second of real time and a frame pass before the click, which keeps successive taps in
    // one test apart.
    void Tap(Engine::Button* button) {
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }

    Engine::CancellationTokenSource screenToken;
    // Turns false once the host is destroyed, whoever destroys it.
    Engine::ObjectRef<Engine::GameObject> hostObject;
    // A plain pointer into the host's hierarchy. It does not notice the destruction, so a test
    // that destroys the host and lets the model run on must set it to null.
    TradeTopListingView* view = nullptr;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
    // Passed to `Setup` with the next list value; changing it alone redraws nothing.
    bool canListing = true;
    int restrictDay = 7;
    std::vector<std::int64_t> cancelTaps;
    std::vector<Tamsine::Trade::TradeUiEvent> events;
    std::vector<int> profiles;
    std::vector<std::string> selectedItems;
};

// The subscription in `SetUp` has already handed the view an absent list. That differs from a
// loaded list with no cards, for which the empty block does show.
TEST_F(TradeListingTabTest, BeforeTheFirstLoadNothingButTheRestrictionMayShow) {
    EXPECT_TRUE(view->ShownCards().empty());
    EXPECT_FALSE(Shown(view->noListingRoot.Get()));
    EXPECT_FALSE(Shown(view->startListingMultiButtonBg.Get()));
    EXPECT_FALSE(Shown(view->cannotListingRoot.Get()));
    EXPECT_FALSE(Shown(view->tmpItem->gameObject()));
}

TEST_F(TradeListingTabTest, TheStatesFollowTheCardsTheLimitAndTheRestriction) {
    struct Case {
        const char* name;
        int cards;
        int limit;
        bool canListing;
        bool empty, bar, multi, multiEnabled, add, limitShown, note, restricted;
    };
    // Without the restriction, no cards gives the empty block and at least one gives the bar. The
    // multi button needs the bar and a limit above 1, and it is enabled, with the add object
    // shown, while cards < limit. So 2 of 3 has both, while 3 of 3 keeps the button but disabled,
    // and drops the add object. A limit of 1 swaps the limit text for the note. The restriction
    // hides the empty block, the bar and the cards.
    const Case cases[] = {
        {"nothing listed", 0, 3, true, true, false, false, false, false, true, false, false},
        {"nothing listed, restricted", 0, 3, false, false, false, false, false, false, true, false, true},
        {"limit 1, nothing listed", 0, 1, true, true, false, false, false, false, false, true, false},
        {"limit 1, one listed", 1, 1, true, false, true, false, false, false, false, true, false},
        {"2 of 3", 2, 3, true, false, true, true, true, true, true, false, false},
        {"2 listed, restricted", 2, 3, false, false, false, false, false, false, true, false, true},
        {"3 of 3", 3, 3, true, false, true, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.info.set_listing_limit(c.limit);
        // The cases share one fixture, so what the previous case listed must go first.
        file.listings.clear();
        for (int i = 0; i < c.cards; ++i) file.listings.push_back(OpenListing(10 + i, "dress"));
        canListing = c.canListing;
        Open();
        // Under the restriction the listings still exist in the model, but no card is drawn for
        // them.
        EXPECT_EQ(static_cast<int>(view->ShownCards().size()), c.canListing ? c.cards : 0);
        EXPECT_EQ(Shown(view->noListingRoot.Get()), c.empty);
        EXPECT_EQ(Shown(view->startListingMultiButtonBg.Get()), c.bar);
        EXPECT_EQ(Shown(view->startListingMultiButton->gameObject()), c.multi);
        if (c.multi) {
            EXPECT_EQ(view->startListingMultiButton->interactable(), c.multiEnabled);
        }
        EXPECT_EQ(Shown(view->addObject.Get()), c.add);
        if (c.add) {
            // The add object follows the shown cards: index 1 with none, index 3 with two.
            EXPECT_EQ(view->addObject->transform()->GetSiblingIndex(), c.cards + 1);
        }
        // These two are read by their own flag, not through the hierarchy. The restricted cases
        // expect the limit text to be switched on although the bar is not on screen.
        EXPECT_EQ(view->limitText->gameObject()->activeSelf(), c.limitShown);
        EXPECT_EQ(view->conditions2Text->activeSelf(), c.note);
        EXPECT_EQ(Shown(view->cannotListingRoot.Get()), c.restricted);
        const std::string limit = "出品可能数：" + std::to_string(c.limit);
        // The texts are filled in whichever block is visible, so they are checked in every case,
        // hidden or not.
        EXPECT_EQ(view->limitText->text(), limit);
        EXPECT_EQ(view->tradeLimitText->text(), limit);
        EXPECT_EQ(view->cannotListingDayText->text(), "アカウント作成から7日");
    }
}

TEST_F(TradeListingTabTest, ACardShowsItsListingAndForwardsItsTaps) {
    file.listings = {OpenListing(3, "dress", Self, pb::TradeOpenType::PRIVATE, "fr"),
                     OpenListing(5, "hat", Self, pb::TradeOpenType::FRIEND)};
    Open();
    const auto cards = view->ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    TradeTopListingItemView& first = *cards[0];
    EXPECT_EQ(first.listedItemContent->titleLabel->text(), "出品中のアイテム");
    EXPECT_EQ(first.listedItemContent->tradeItemContent->selectedItemObject->ItemId(), "dress");
    EXPECT_TRUE(Shown(first.listedItemContent->expireTimeRoot.Get()));
    // The deadline as a date, far ahead.
    EXPECT_NE(first.listedItemContent->expireTimeLabel->text().find("2100/1/1"), std::string::npos)
        << first.listedItemContent->expireTimeLabel->text();
    // The listing is the user's own, so the card names no lister, and as a finished listing it
    // offers no button for adding an item.
    EXPECT_FALSE(Shown(first.listedItemContent->userInfoItem->gameObject()));
    EXPECT_FALSE(Shown(first.listedItemContent->tradeItemContent->addItemButton->gameObject()));
    EXPECT_EQ(first.wishItemContent->titleLabel->text(), "ほしいアイテム");
    EXPECT_EQ(first.wishItemContent->bodyLabel->text(), "登録したアイテムの中から相手がいずれか1つを選んで交換します");
    EXPECT_FALSE(Shown(first.wishItemContent->noItemLabelRoot.Get()));
    std::vector<std::string> wanted;
    // Tiles that the listing does not use are hidden, not absent, so they are left out before
    // comparing.
    for (auto* tile : first.wishItemContent->ItemObjects())
        if (Shown(tile->gameObject())) wanted.push_back(tile->ItemId());
    EXPECT_EQ(wanted, (std::vector<std::string>{"want_a", "want_b"}));
    EXPECT_EQ(first.targetContent->titleLabel->text(), "トレードできるユーザー");
    EXPECT_EQ(first.targetContent->targetLabel->text(), Tamsine::Trade::TradeDefine::ToLabel(pb::TradeOpenType::PRIVATE));
    EXPECT_TRUE(Shown(first.targetContent->userInfoRoot.Get()));
    EXPECT_EQ(first.targetContent->userInfoItem->userInfoItem->CurrentUserName(), "Friend");
    EXPECT_FALSE(Shown(first.targetContent->dmRoot.Get()));
    TradeTopListingItemView& second = *cards[1];
    EXPECT_EQ(second.targetContent->targetLabel->text(), Tamsine::Trade::TradeDefine::ToLabel(pb::TradeOpenType::FRIEND));
    // An audience of friends names no single user, so the user block that the private listing
    // shows stays hidden.
    EXPECT_FALSE(Shown(second.targetContent->userInfoRoot.Get()));

    Tap(first.targetContent->userInfoItemButton.Get());
    // The stream gives the card's index, 0, not its trade id, which is 3.
    EXPECT_EQ(profiles, std::vector<int>{0});
    Tap(view->startListingMultiButton.Get());
    EXPECT_EQ(events, std::vector<Tamsine::Trade::TradeUiEvent>{Tamsine::Trade::TradeUiEvent::OpenListing});
    // Both start buttons are disabled together, whichever of them is on screen.
    view->SetCanStartListing(false);
    EXPECT_FALSE(view->startListingMultiButton->interactable());
    EXPECT_FALSE(view->startListingButton->interactable());
}

TEST_F(TradeListingTabTest, ACancelTapWithdrawsThatCardsListingAndThePoolIsReused) {
    file.listings = {OpenListing(3, "shoe"), OpenListing(5, "dress"), OpenListing(8, "hat")};
    Open();
    ASSERT_EQ(ShownIds(), (std::vector<std::int64_t>{3, 5, 8}));
    // Taken while the most cards of this test are shown. The later lists are shorter, so the pool
    // has no reason to grow.
    const std::size_t pooled = view->listingItemViews.size();

    Tap(view->ShownCards()[1]->cancelButton.Get());
    ASSERT_TRUE(Settle([&] { return listing->ViewModel().Value()->size() == 2; }));
    clock.AdvanceFrames(2);
    EXPECT_EQ(cancelTaps, std::vector<std::int64_t>{5});
    EXPECT_EQ(ShownIds(), (std::vector<std::int64_t>{3, 8}));
    EXPECT_EQ(Owned("dress"), 2);
    EXPECT_EQ(Total(), "15");
    // With three of three the add object had no place; two of three makes room for one more
    // listing.
    EXPECT_TRUE(Shown(view->addObject.Get()));
    // Two shown cards plus one. The pool still has a view for the third card, and that hidden view
    // must not push the add object back.
    EXPECT_EQ(view->addObject->transform()->GetSiblingIndex(), 3);

    // A reload with another order: the tap still names the card's own listing.
    server->trades().Change([](LocalServer::TradeBook& book) { book.listings.erase(book.listings.begin()); });
    // Listing 3 is gone, so 8 moves to the first card, which showed 3 before. A card that kept its
    // old id would now withdraw the wrong listing.
    LoadListings();
    ASSERT_EQ(ShownIds(), std::vector<std::int64_t>{8});
    Tap(view->ShownCards()[0]->cancelButton.Get());
    ASSERT_TRUE(Settle([&] { return listing->ViewModel().Value()->empty(); }));
    EXPECT_EQ(cancelTaps, (std::vector<std::int64_t>{5, 8}));
    EXPECT_EQ(Owned("hat"), 1);
    EXPECT_TRUE(view->ShownCards().empty());
    EXPECT_TRUE(Shown(view->noListingRoot.Get()));
    EXPECT_EQ(view->listingItemViews.size(), pooled) << "cards come from the pool";
}

TEST_F(TradeListingTabTest, DeadlinesAtTheInt64ExtremesStillDrawACard) {
    Install();
    auto reply = std::make_shared<pb::GetMyTradeListResponse>();
    *reply->add_trade_list() = OpenListing(3, "dress");
    *reply->add_trade_list() = OpenListing(4, "hat");
    reply->mutable_trade_list(0)->set_expire_time(INT64_MAX);
    reply->mutable_trade_list(1)->set_expire_time(INT64_MIN);
    // The scripted reply hands the client these deadlines as they are. Subtracting the current
    // time from INT64_MIN would overflow, so the view must cope with the extremes first. The test
    // asks for some text, not for a particular one.
    server->rpcScript().ForceNextReply(MyListMethod, reply);
    LoadListings();
    clock.AdvanceFrames(2);
    ASSERT_EQ(ShownIds(), (std::vector<std::int64_t>{3, 4}));
    for (auto* card : view->ShownCards()) EXPECT_FALSE(card->listedItemContent->expireTimeLabel->text().empty());
}

TEST_F(TradeListingTabTest, ATapThatClosesTheScreenIsSafe) {
    file.listings = {OpenListing(3, "dress", Self, pb::TradeOpenType::PRIVATE, "fr"), OpenListing(5, "hat")};
    Open();
    // The host, with the view and the tapped button in it, is destroyed while the click is still
    // being handled. Whatever runs after this callback must not touch them.
    view->OpenProfileObservable()
        .Subscribe([&](int) {
            // The profile screen replaces the top screen.
            Engine::Object::DestroyImmediate(hostObject.Get());
            // Without this the list published by the cancel below would call `Setup` on the
            // destroyed view.
            view = nullptr;
        })
        .AddTo(subscriptions);
    Tap(view->ShownCards()[0]->targetContent->userInfoItemButton.Get());
    EXPECT_EQ(profiles, std::vector<int>{0});
    EXPECT_FALSE(hostObject);
    // The model goes on without the screen.
    EXPECT_EQ(Cancel(5).size(), 1u);
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{3});
}

TEST_F(TradeListingTabTest, ClosingTheScreenWhileAWithdrawalIsPendingIsSafe) {
    file.listings = {OpenListing(5, "dress")};
    Open();
    Hold(CancelMethod);
    Tap(view->ShownCards()[0]->cancelButton.Get());
    // The request must have reached the server before the screen closes; otherwise there would be
    // no pending withdrawal to test.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(CancelMethod) > 0; }));
    Engine::Object::DestroyImmediate(hostObject.Get());
    view = nullptr;
    // `screenToken` is still live, as `TearDown` is what cancels it, so the reply arrives as an
    // ordinary one, just without a view. The single call counted below shows that it was not sent
    // again.
    server->rpcScript().Release(CancelMethod);
    clock.AdvanceFrames(5);
    EXPECT_TRUE(Settle([&] { return CallsOf(CancelMethod) == 1; }));
}

class TradeListingTabPictureTest : public TradeListingTabTest {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        // The pictures exist before the view is built and go after it is destroyed, so they cover
        // the whole life of its texts.
        pictures.emplace();
        TradeListingTabTest::SetUp();
    }
    void TearDown() override {
        TradeListingTabTest::TearDown();
        pictures.reset();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Lets layout and drawing settle before the picture is taken.
        clock.AdvanceFrames(30);
        const auto file = ScreenText::NativeTextPictures::Shot(name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(TradeListingTabPictureTest, TheTabShowsACardTheStartBarAndItsStates) {
    file.listings = {OpenListing(3, "dress", Self, pb::TradeOpenType::PRIVATE, "fr")};
    Open();
    const auto png = Shot("trade_listing_tab");
    EXPECT_TRUE(ScreenText::Shows(png, {"出品中のアイテム", "Item dress", "ほしいアイテム", "トレードできるユーザー",
                                        "Friend", "2100/1/1", "出品する", "出品可能数：3"}))
        << ScreenText::Read(png);

    file.listings.clear();
    Open();
    const auto empty = Shot("trade_listing_tab_empty");
    EXPECT_TRUE(ScreenText::Shows(empty, {TradeTopListingView::NoListingText, "出品する", "出品可能数：3"}))
        << ScreenText::Read(empty);

    canListing = false;
    restrictDay = 14;
    LoadListings();
    // The restriction is read only along with a list value. The direct call makes the view take
    // the new arguments even if the reload brought none.
    view->Setup(listing->ViewModel().Value(), canListing, restrictDay, 3);
    const auto restricted = Shot("trade_listing_tab_restricted");
    EXPECT_TRUE(ScreenText::Shows(restricted, {"アカウント作成から14日", TradeTopListingView::CannotListingText}))
        << ScreenText::Read(restricted);
    // The list is still empty here, so the empty block's text would show if the restriction did
    // not take its place.
    EXPECT_EQ(ScreenText::Read(restricted).find(TradeTopListingView::NoListingText), std::string::npos);
}

}  // namespace
}  // namespace TradeListingTabTesting
