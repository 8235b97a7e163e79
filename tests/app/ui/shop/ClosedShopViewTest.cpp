/*
 * Drives the closed shop archive through its header, order toggles, rows and picture loads, and
 * checks the state left after each step. The row getter reads `shops` when a row is bound, so a
 * test that swaps the shops has to call UpdateCount for the rows to follow. Settle comes before
 * rows are read again, because the list lays them out some frames later. Picture loads stay open
 * in `loads` until a test answers them, which lets it see cancellation and late answers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ClosedShopFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace ClosedShopTesting {
namespace {

using UiKitTest::Click;

// A null object counts as hidden. Only the object's own active flag is read, so a mark can be on
// while a parent is off.
bool Shown(const Engine::GameObject* object) { return object && object->activeSelf(); }
bool RowShown(const ClosedShopListItem* row) { return row && row->gameObject()->activeSelf(); }

class ClosedShopViewTest : public ClosedShopFixture {
protected:
    // A null toggle reads as off instead of being left out, so the result has one entry per toggle
    // and positions match Toggles().
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (const ClosedShopSortToggle* toggle : Toggles()) checks.push_back(toggle && toggle->IsChecked());
        return checks;
    }
    // Called after OpenOver, it records taps only: the order emitted during opening has already
    // gone by. The listener holds its own shared pointer because the fixture's destructor disposes
    // the subscriptions after this class's members are gone.
    void FollowSorts() {
        const auto sorts = followedSorts;
        view->SortTypeObs().Subscribe([sorts](SortType type) { sorts->push_back(type); }).AddTo(subscriptions);
    }
    void FollowSelections() {
        const auto ids = followedIds;
        view->SelectObservable().Subscribe([ids](const std::string& id) { ids->push_back(id); }).AddTo(subscriptions);
    }
    // The row is looked up at each tap, so a rebound list gives its current row. The ASSERT leaves
    // only this helper, and the test itself goes on after a failure.
    void TapRow(int index) {
        ClosedShopListItem* row = Row(index);
        ASSERT_NE(row, nullptr);
        Click(row->button.Get());
        // Without this wait the next tap could fall within the buttons' shared lock and be lost.
        AfterClick();
    }

    std::shared_ptr<std::vector<SortType>> followedSorts = std::make_shared<std::vector<SortType>>();
    std::shared_ptr<std::vector<std::string>> followedIds = std::make_shared<std::vector<std::string>>();
};

TEST_F(ClosedShopViewTest, OpeningTitlesTheHeaderWithBackOnlyAndChoosesNewestFirst) {
    shops = {Shop("s1")};
    ASSERT_NE(OpenOver(), nullptr);
    Tamsine::UI::CommonHeader* header = view->header.Get();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->mainText->text(), "販売終了テーマ");
    EXPECT_FALSE(header->subText->gameObject()->activeSelf());
    EXPECT_TRUE(header->backButton->gameObject()->activeSelf());
    EXPECT_FALSE(header->sortButton->gameObject()->activeSelf());

    const auto toggles = Toggles();
    // Index 0 is newest first and index 1 oldest first; the tests below tap the toggles by these
    // positions.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0]->SelectType(), pb::GetClosedShopListRequest::DESC);
    EXPECT_EQ(toggles[1]->SelectType(), pb::GetClosedShopListRequest::ASC);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false}));
    // The sample row only sizes the list.
    EXPECT_FALSE(view->listItemPrefab->gameObject()->activeSelf());
    EXPECT_TRUE(RowShown(Row(0)));
}

TEST_F(ClosedShopViewTest, TheTabEmitsItsFirstOrderWhileSettingUpOnceAndKeepsNoValue) {
    // Built straight from its template so that a listener is in place before Setup. Through
    // OpenOver the first order would be emitted before the test could subscribe.
    Tamsine::UI::ClosedShopView* built =
        Engine::Template<ClosedShopView>::Load(Tamsine::SubLayerTypeExtension::ToResourcePath(
                                                   Tamsine::SubLayerType::ClosedShopThumbListView))
            .Instantiate(canvasRoot->transform());
    ASSERT_NE(built, nullptr);
    Tamsine::UI::ClosedShopSortTab* tab = built->sortTab.Get();
    std::vector<SortType> early;
    tab->SelectTypeObs().Subscribe([&early](SortType type) { early.push_back(type); }).AddTo(subscriptions);
    tab->Setup();
    // The second Setup must add nothing: `early` holds one DESC, not two.
    tab->Setup();
    EXPECT_EQ(early, (std::vector<SortType>{pb::GetClosedShopListRequest::DESC}));
    // A late subscriber is told nothing of it.
    std::vector<SortType> late;
    tab->SelectTypeObs().Subscribe([&late](SortType type) { late.push_back(type); }).AddTo(subscriptions);
    clock.Advance();
    EXPECT_TRUE(late.empty());
    // Both listeners write to local vectors by reference, so they have to end here. The fixture
    // would dispose them only after those vectors are gone.
    subscriptions.Dispose();
    Engine::Object::DestroyImmediate(built->gameObject());
}

TEST_F(ClosedShopViewTest, EveryTapEmitsItsOrderTheToggleAlreadyOnTooAndLeavesOnlyThatOneOn) {
    shops = {Shop("s1")};
    ASSERT_NE(OpenOver(), nullptr);
    FollowSorts();
    struct Step {
        int tapped;
        SortType emitted;
        std::vector<bool> checks;
    };
    // The third step taps the toggle that is already on: ASC is emitted a second time and the
    // checks stay as they were.
    const std::vector<Step> steps = {
        {0, pb::GetClosedShopListRequest::DESC, {true, false}},
        {1, pb::GetClosedShopListRequest::ASC, {false, true}},
        {1, pb::GetClosedShopListRequest::ASC, {false, true}},
        {0, pb::GetClosedShopListRequest::DESC, {true, false}},
    };
    // The whole history is compared after each tap, so a missing or doubled emission shows up at
    // the tap that caused it. After the third tap it is DESC, ASC, ASC.
    std::vector<SortType> expected;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        Click(Toggles()[static_cast<std::size_t>(steps[i].tapped)]->button.Get());
        AfterClick();
        expected.push_back(steps[i].emitted);
        EXPECT_EQ(*followedSorts, expected);
        EXPECT_EQ(Checks(), steps[i].checks);
    }
}

TEST_F(ClosedShopViewTest, AShopNotStartedOnTheServerClockIsHiddenInItsPlaceUntilItStarts) {
    struct Case {
        const char* name;
        std::int64_t startTime;
        bool shown;
    };
    // The bound is inclusive: a start equal to Now shows and Now + 1 does not. The two extremes
    // catch a check made by subtraction, since LLONG_MIN minus Now does not fit in 64 bits.
    const Case cases[] = {
        {"earliest time", LLONG_MIN, true},
        {"an hour ago", Now - Hour, true},
        {"starting now", Now, true},
        {"a millisecond ahead", Now + 1, false},
        {"an hour ahead", Now + Hour, false},
        {"latest time", LLONG_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases did load the picture of "x". If their loads stayed in the list, the null
        // check below would fail for a hidden row.
        loads.clear();
        shops = {Shop("a"), Shop("x", "", c.startTime), Shop("c")};
        ASSERT_NE(OpenOver(), nullptr);
        ASSERT_TRUE(RowShown(Row(0)));
        EXPECT_EQ(RowShown(Row(1)), c.shown);
        ASSERT_TRUE(RowShown(Row(2)));
        // The hidden row keeps its height: the third row stays two rows below the first.
        const float rowHeight = view->listItemPrefab->RectTransform()->sizeDelta().y;
        // Positions go down as y falls, so first minus third is positive. If the hidden row gave
        // up its height, the difference would be one row, not two.
        EXPECT_FLOAT_EQ(Row(0)->RectTransform()->anchoredPosition().y - Row(2)->RectTransform()->anchoredPosition().y,
                        2 * rowHeight);
        EXPECT_EQ(Row(2)->CurrentShopId(), "c");
        // A hidden row holds no shop id, so it can't pass for the shop that has not started.
        EXPECT_EQ(Row(1)->CurrentShopId(), c.shown ? "x" : "");
        if (!c.shown) {
            EXPECT_EQ(LastLoadOf(UrlOf("x")), nullptr);
        }

        // Two hours on, a new count binds the row again, and a shop that was ahead now shows.
        Tamsine::TimeUtility::UpdateServerTime(Now + 2 * Hour);
        view->UpdateCount(3);
        Settle();
        // The count is still 3; only the clock has moved. The shop at Now + Hour now shows, while
        // the one at LLONG_MAX stays hidden.
        EXPECT_EQ(RowShown(Row(1)), c.startTime <= Now + 2 * Hour);
        Tamsine::TimeUtility::UpdateServerTime(Now);
        // The next case opens a new screen, so this one is closed first.
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(ClosedShopViewTest, ARowShowsItsShopsNameAsPlainTextAndOnlyTheMarksItHas) {
    // The four shops cover each combination of the two marks: none, completed only, twin only,
    // both.
    shops = {Shop("s0", "Plain", Now - Hour, false, false), Shop("s1", "Done", Now - Hour, true, false),
             Shop("s2", "Twin", Now - Hour, false, true), Shop("s3", "<b>Both</b> <color=red>x</color>", Now - Hour, true, true)};
    ASSERT_NE(OpenOver(), nullptr);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ClosedShopListItem* row = Row(i);
        ASSERT_TRUE(RowShown(row));
        const auto& shop = *shops[static_cast<std::size_t>(i)];
        EXPECT_EQ(row->shopNameText->text(), shop.shopName);
        EXPECT_EQ(Shown(row->completed.Get()), shop.isCompleted);
        EXPECT_EQ(Shown(row->gachaW.Get()), shop.isGachaW);
        EXPECT_NE(LastLoadOf(UrlOf(shop.shopId)), nullptr);
    }
    // Tags in a name from the server are drawn as they stand.
    EXPECT_FALSE(Row(3)->shopNameText->supportRichText());

    // Bound again to shops without the marks, the rows lose them.
    shops = {Shop("s4"), Shop("s5"), Shop("s6"), Shop("s7")};
    // Binding has to switch marks off as well as on. Row 3 had both and must end with neither.
    view->UpdateCount(4);
    Settle();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Shown(Row(i)->completed.Get()));
        EXPECT_FALSE(Shown(Row(i)->gachaW.Get()));
    }
}

TEST_F(ClosedShopViewTest, OnlyWebAddressesFromTheServerAreLoadedAsPictures) {
    const std::vector<std::pair<std::string, bool>> addresses = {
        {"https://img.test/a.png", true},   {"http://img.test/b.png", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},      {"ftp://img.test/c.png", false}, {"", false},
    };
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        pb::ShopSummary summary;
        summary.set_shop_id("s" + std::to_string(i));
        // The start lies in the past so that the rows are shown. A row hidden for its start time
        // asks for no picture, and a missing load would then prove nothing about the address.
        summary.set_start_time(Now - Hour);
        summary.mutable_model_post()->set_thumb_url(addresses[i].first);
        shops.push_back(std::make_shared<ListData>(summary, false));
    }
    ASSERT_NE(OpenOver(), nullptr);
    std::vector<std::string> loaded;
    for (const Load& load : loads) loaded.push_back(load.url);
    std::vector<std::string> expected;
    for (const auto& [address, web] : addresses)
        if (web) expected.push_back(address);
    // Comparing the full lists also checks order and number: a.png, then b.png, each asked for
    // once.
    EXPECT_EQ(loaded, expected);
}

TEST_F(ClosedShopViewTest, ATapSelectsTheShopTheRowShowsAtThatMoment) {
    shops = {Shop("s0"), Shop("s1")};
    ASSERT_NE(OpenOver(), nullptr);
    FollowSelections();
    TapRow(1);
    TapRow(0);
    shops = {Shop("s9"), Shop("s1")};
    view->UpdateCount(2);
    Settle();
    TapRow(0);
    // Row 0 gives "s0" at first and "s9" after the swap, though the listener subscribed only once,
    // before either tap.
    EXPECT_EQ(*followedIds, (std::vector<std::string>{"s1", "s0", "s9"}));
}

TEST_F(ClosedShopViewTest, ARowBoundAgainCancelsItsEarlierPictureLoadSoALatePictureNeverLands) {
    enum class Then { AnotherShop, ShopNotStarted, NoRowsLeft };
    struct Case {
        const char* name;
        Then then;
    };
    const Case cases[] = {{"another shop", Then::AnotherShop},
                          {"a shop not started", Then::ShopNotStarted},
                          {"no rows left", Then::NoRowsLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        shops = {Shop("a")};
        ASSERT_NE(OpenOver(), nullptr);
        ClosedShopListItem* row = Row(0);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(LastLoadOf(UrlOf("a")), nullptr);
        // A copy, not a pointer into `loads`: the next request pushes onto that vector and may
        // move its elements. The copy still answers the same load and shares its token.
        const Load first = *LastLoadOf(UrlOf("a"));
        EXPECT_FALSE(first.token.IsCancellationRequested());

        if (c.then == Then::AnotherShop) shops = {Shop("b")};
        if (c.then == Then::ShopNotStarted) shops = {Shop("b", "", Now + Hour)};
        if (c.then == Then::NoRowsLeft) shops.clear();
        view->UpdateCount(static_cast<int>(shops.size()));
        Settle();
        EXPECT_TRUE(first.token.IsCancellationRequested());

        // The first shop's picture arrives late: it is not shown.
        first.answer.OnNext(Engine::Texture2D::Create(8, 8));
        first.answer.OnCompleted();
        clock.Advance();
        // For another shop the load of "b" is still open here, so null means both that the old
        // picture was cleared and that the late one was dropped.
        EXPECT_EQ(row->shopThumbImage->texture(), nullptr);

        if (c.then == Then::AnotherShop) {
            Load* second = LastLoadOf(UrlOf("b"));
            ASSERT_NE(second, nullptr);
            const auto picture = Engine::Texture2D::Create(8, 8);
            // The same row does take the answer to its current load, so the null above does not
            // come from a row that can no longer show pictures.
            second->answer.OnNext(picture);
            clock.Advance();
            EXPECT_EQ(row->shopThumbImage->texture(), picture.get());
        } else {
            // A shop not started must ask for no picture, and with no rows there is nothing to ask
            // for.
            EXPECT_EQ(LastLoadOf(UrlOf("b")), nullptr);
        }
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(ClosedShopViewTest, ClosingTheScreenCancelsThePictureLoadsStillRunning) {
    shops = {Shop("a"), Shop("b")};
    ASSERT_NE(OpenOver(), nullptr);
    // Without this check the loop below would pass over an empty list and prove nothing.
    ASSERT_EQ(loads.size(), 2u);
    view->Dispose();
    clock.Advance();
    for (const Load& load : loads) EXPECT_TRUE(load.token.IsCancellationRequested()) << load.url;
}

TEST_F(ClosedShopViewTest, TheNonePictureShowsOnlyWhileNoRowIsThereAndNoFirstPageLoads) {
    // Opened by hand because OpenOver also runs Setup and ends the first page's loading, and the
    // steps need the states before that.
    view = Keep(Await(layers->AddFirstAsync<ClosedShopView>(Tamsine::LayerType::Back,
                                                            Tamsine::SubLayerType::ClosedShopThumbListView)));
    ASSERT_NE(view, nullptr);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool noneShown;
    };
    // The steps run on one screen, each starting from the state the last one left. Both conditions
    // are needed: zero rows while loading gives false in the second and fourth steps, zero rows
    // after loading gives true in the third, and one row gives false in the fifth.
    const std::vector<Step> steps = {
        {"opened, the first page loading", [] {}, false},
        {"set up without rows while loading", [this] { view->Setup(Source(), 0); }, false},
        {"the first page came empty", [this] { view->SetFirstPageLoading(false); }, true},
        {"another order is loading", [this] { view->SetFirstPageLoading(true); }, false},
        {"its first page brings rows",
         [this] {
             // The shop goes in before the count, so that the getter has something to return when
             // row 0 is bound.
             shops = {Shop("a")};
             view->UpdateCount(1);
             view->SetFirstPageLoading(false);
         },
         false},
        {"the list is emptied",
         [this] {
             shops.clear();
             view->UpdateCount(0);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        Settle();
        EXPECT_EQ(view->IsNoneShown(), step.noneShown);
    }
}

TEST_F(ClosedShopViewTest, ACountBeforeTheSetUpWaitsForItAndASecondSetUpReachesTheRowsMadeBefore) {
    view = Keep(Await(layers->AddFirstAsync<ClosedShopView>(Tamsine::LayerType::Back,
                                                            Tamsine::SubLayerType::ClosedShopThumbListView)));
    ASSERT_NE(view, nullptr);
    // No getter has been given yet, so neither count may make a row, the negative one included.
    view->UpdateCount(5);
    view->UpdateCount(-3);
    Settle();
    EXPECT_TRUE(Rows().empty());

    shops = {Shop("a"), Shop("b")};
    view->Setup(Source(), 2);
    view->SetFirstPageLoading(false);
    Settle();
    ASSERT_EQ(Row(1)->CurrentShopId(), "b");

    std::vector<std::shared_ptr<ListData>> other = {Shop("c"), Shop("d"), Shop("e")};
    // The getter keeps its own copy of `other` and returns null outside 0 to 2. Rows 0 and 1 were
    // made under the first getter, so "c" in row 0 shows that existing rows turn to the new one.
    view->Setup([other](int i) { return i >= 0 && i < 3 ? other[static_cast<std::size_t>(i)] : nullptr; }, 3);
    Settle();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Row(0)->CurrentShopId(), "c");
    EXPECT_EQ(Row(2)->CurrentShopId(), "e");
}

TEST_F(ClosedShopViewTest, TheHeadersBackButtonClosesTheScreen) {
    shops = {Shop("a")};
    ASSERT_NE(OpenOver(), nullptr);
    Click(view->header->backButton.Get());
    // The frames give the close started by the button time to finish before Closed() is read.
    clock.AdvanceFrames(30);
    EXPECT_TRUE(view->Closed());
}

TEST_F(ClosedShopViewTest, AListenerMayCloseTheScreenFromATapOrASort) {
    for (const bool fromSort : {false, true}) {
        SCOPED_TRACE(fromSort ? "sort" : "row");
        shops = {Shop("a")};
        ASSERT_NE(OpenOver(), nullptr);
        ClosedShopView* screen = view;
        // The screen is disposed inside the click that emitted the value, while its own button is
        // still being handled. The pointer is captured by value because `view` moves to a new
        // screen in the second pass while this subscription stays in the list. The auto parameter
        // takes a sort order or a shop id.
        const auto closeIt = [screen](auto) { screen->Dispose(); };
        if (fromSort) {
            view->SortTypeObs().Subscribe(closeIt).AddTo(subscriptions);
            Click(Toggles()[1]->button.Get());
        } else {
            view->SelectObservable().Subscribe(closeIt).AddTo(subscriptions);
            Click(Row(0)->button.Get());
        }
        clock.AdvanceFrames(3);
        AfterClick();
        EXPECT_TRUE(screen->Closed());
        // `loads` is not cleared between passes, so it matters that the search runs from the end:
        // the first pass's load of "a" is already cancelled and would hide a failure in the
        // second.
        EXPECT_TRUE(LastLoadOf(UrlOf("a"))->token.IsCancellationRequested());
    }
}

}  // namespace
}  // namespace ClosedShopTesting
