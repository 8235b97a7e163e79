// The activity tab's content over the app's templates: the empty and loading marks, the filter bar,
// every cell's tap reaching the content's streams once, the trade, challenge and shop notices'
// own streams, the paging signal, teardown with work pending, and the tab as a user sees it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/define/LayerType.h"
#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTemplates.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/DateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/SetToggle.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ActivityListContentTesting {

using namespace Tamsine::UI::Notification;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Tamsine::Challenge::ChallengeTab;
using Engine::Rx::Unit;
using Filter = pb::ActivityFilterType;
using Rows = ActivityListContent::Rows;
using RowRecord = ActivityListContent::Record;
using Trade = ActivityListTradeItem::ActivityType;

// An empty mid makes a row that belongs to no single user, as in the follower list and combined
// row cases, and leaves the name empty too. Only the follow and unfollow cases pass a toggle;
// elsewhere it stays null.
std::shared_ptr<ActivityListItem::Data> ActivityRowOfContent(std::uint64_t id, const std::string& activityId,
                                                             const std::string& mid, ActivityListItem::ActivityType type,
                                                             std::shared_ptr<Tamsine::IToggleModel> follow = nullptr) {
    return std::make_shared<ActivityListItem::Data>(
        id, activityId, false, mid, std::vector<std::string>{""}, mid.empty() ? "" : "Rina", false, "あなたをフォローしました",
        0, Engine::DateTime(), "", type, ActivityListItem::RightIconType::None, std::move(follow));
}

// Turns what the content's streams publish into one list of strings, so a test sees both that the
// right stream fired and that no other logged one did. A value follows the name after a colon, as
// in "openProfile:mid-1". The paging signal is not logged; the test that needs it subscribes
// itself.
class ActivityListContentFixture : public UiKitTest::UiKitFixture {
public:
    ActivityListContentFixture() {
        // Must come before LoadContent, which hands out the template that the content is cloned
        // from.
        ActivityListTemplates::Register();
        content = ActivityListTemplates::LoadContent().Instantiate(layers->GetContentTransform(Tamsine::LayerType::Back));
        clock.AdvanceFrames(2);
        Log("openProfile", c().OpenProfileObs());
        Log("selectActivity", c().SelectActivityObs());
        // Neither Log overload takes a tuple, so the parts are joined here, giving for example
        // "followChange:act-5,mid-5,true".
        subscriptions.Add(c().FollowChangeObs().Subscribe([this](const std::tuple<std::string, std::string, bool>& change) {
            log.push_back("followChange:" + std::get<0>(change) + "," + std::get<1>(change) + "," +
                          (std::get<2>(change) ? "true" : "false"));
        }));
        Log("followerListOpen", c().FollowerListOpenObs());
        subscriptions.Add(c().OpenChallengeObs().Subscribe(
            [this](ChallengeTab tab) { log.push_back("openChallenge:" + std::to_string(static_cast<int>(tab))); }));
        Log("openAchievement", c().OpenAchievementObs());
        Log("openTrendList", c().OpenTrendListObs());
        Log("openWish", c().OpenWishObs());
        Log("openGiftBox", c().OpenGiftBoxObs());
        Log("openMyFanClub", c().OpenMyFanClubObs());
        Log("openShopList", c().OpenShopListObs());
        Log("openDirectMessage", c().OpenDirectMessageObs());
        Log("openTradeSearch", c().OpenTradeSearchObs());
        Log("openTradeHistory", c().OpenTradeHistoryObs());
        Log("openShopDetail", c().OpenShopDetailObs());
    }
    // The callbacks write to log, which is declared after subscriptions and so is destroyed before
    // it. Ending them here keeps a late event from reaching a list that is already gone.
    ~ActivityListContentFixture() override { subscriptions.Dispose(); }

    // Usable only while the content object lives. Tests that destroy it ask content.Get()
    // afterwards.
    ActivityListContent& c() { return *content.Get(); }

    void Log(const std::string& name, const Engine::Rx::Observable<Unit>& stream) {
        // The name is captured by copy, because the parameter is a reference that may be dead by
        // the time the stream fires.
        subscriptions.Add(stream.Subscribe([this, name](Unit) { log.push_back(name); }));
    }
    void Log(const std::string& name, const Engine::Rx::Observable<std::string>& stream) {
        subscriptions.Add(stream.Subscribe([this, name](const std::string& value) { log.push_back(name + ":" + value); }));
    }

    // Binds the rows as the presenter does before and after a load.
    void Show(const Rows& rows) {
        // Unbinding is done even before the first binding, so a test can call Show again and again
        // with different rows. The frames let the list create and bind its cells before a test
        // looks for them.
        c().PreInitScrollListView();
        c().InitScrollListView(rows);
        clock.AdvanceFrames(3);
    }

    // Returns null when no active cell of this type holds the row. The bound flag is checked along
    // with the id, because a cell that has lost its row may still carry the old id.
    template <class Cell>
    Cell* CellOf(std::uint64_t rowId) {
        for (AsyncListCellView* cell : c().scrollListView->ActiveCells())
            if (auto* typed = dynamic_cast<Cell*>(cell); typed && typed->isBound && typed->dataId == rowId) return typed;
        return nullptr;
    }

    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.35);
    }

    // Empties the log as it returns it, so the next check covers only what happened since this
    // one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    Engine::ObjectRef<ActivityListContent> content;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

// The button of the cell showing row ID, as a case of a table picks it.
template <class Cell, class Part>
std::function<Engine::Button*(ActivityListContentFixture&, std::uint64_t)> PartOfCell(Part Cell::*part) {
    // The lookup is delayed until the case runs, since the cells exist only after Show. A row
    // without a cell gives null, which the caller turns into a failure.
    return [part](ActivityListContentFixture& fixture, std::uint64_t id) -> Engine::Button* {
        Cell* cell = fixture.CellOf<Cell>(id);
        return cell ? (cell->*part).Get() : nullptr;
    };
}

TEST_F(ActivityListContentFixture, TheEmptyMarkShowsExactlyWhileTheBoundListHasNoRow) {
    Rows rows;
    // Only notices of the kinds that add no separator: the list is still not empty.
    rows.Add(std::make_shared<ActivityListDirectMessageItem::Data>(1));
    rows.Add(std::make_shared<ActivityListTradeItem::Data>(2, Trade::ForMe));
    rows.Add(std::make_shared<ActivityListLineItem::Data>(4));
    rows.Add(std::make_shared<ActivityListHeaderItem::Data>(5, "昨日"));
    Show(rows);
    EXPECT_FALSE(c().IsEmptyShown());
    // Separators and headers also have cells of their own and can be found by row id like the
    // notices.
    EXPECT_NE(CellOf<ActivityListLineItem>(4), nullptr);
    ActivityListHeaderItem* header = CellOf<ActivityListHeaderItem>(5);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleText->text(), "昨日");

    // A reload whose first page fails leaves the model's collection empty.
    c().PreInitScrollListView();
    // Cleared between the unbinding and the next binding, so the mark checked below comes from
    // binding an empty list and not from watching it empty.
    rows.Clear();
    c().InitScrollListView(rows);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(c().IsEmptyShown());

    // The mark follows the collection it is bound to, and only that one.
    rows.Add(std::make_shared<ActivityListHeaderItem::Data>(3, "New"));
    // No new binding took place: the added row alone has to turn the mark off.
    EXPECT_FALSE(c().IsEmptyShown());
    c().PreInitScrollListView();
    // Emptied after the unbinding. The mark went off with the header row and must stay off,
    // although the collection has no rows again.
    rows.Clear();
    EXPECT_FALSE(c().IsEmptyShown());
}

TEST_F(ActivityListContentFixture, EveryCellsTapReachesItsStreamOnceThoughCellsAreReboundAndReused) {
    using Activity = ActivityListItem::ActivityType;
    struct Case {
        const char* name;
        // Takes the id as an argument, because each case needs a fresh row with a new id in each
        // pass.
        std::function<RowRecord(std::uint64_t)> row;
        std::function<Engine::Button*(ActivityListContentFixture&, std::uint64_t)> button;
        // An empty list means that the tap must reach none of the logged streams, as for the
        // picture of a row that stands for no single user.
        Strings expected;
    };
    // The expected strings carry the payload as the fixture logs it. A challenge tab appears as
    // its enum value, so Login reads "openChallenge:2".
    const std::vector<Case> cases{
        {"trend post", [](std::uint64_t id) { return std::make_shared<ActivityListTrendPostItem::Data>(id, ""); },
         PartOfCell(&ActivityListTrendPostItem::openTrendListButton), {"openTrendList"}},
        {"wish", [](std::uint64_t id) { return std::make_shared<ActivityListWishItem::Data>(id); },
         PartOfCell(&ActivityListWishItem::openWishButton), {"openWish"}},
        {"gift", [](std::uint64_t id) { return std::make_shared<ActivityListGiftItem::Data>(id, 2); },
         PartOfCell(&ActivityListGiftItem::openGiftBoxButton), {"openGiftBox"}},
        {"achievement", [](std::uint64_t id) { return std::make_shared<ActivityListAchievementItem::Data>(id); },
         PartOfCell(&ActivityListAchievementItem::openAchievementButton),
         {"openAchievement"}},
        {"fan request", [](std::uint64_t id) { return std::make_shared<ActivityListFanRequestItem::Data>(id); },
         PartOfCell(&ActivityListFanRequestItem::openMyFanClubButton), {"openMyFanClub"}},
        {"ticket expiry", [](std::uint64_t id) { return std::make_shared<ActivityListTicketExpireItem::Data>(id); },
         PartOfCell(&ActivityListTicketExpireItem::openShopListButton), {"openShopList"}},
        {"direct message", [](std::uint64_t id) { return std::make_shared<ActivityListDirectMessageItem::Data>(id); },
         PartOfCell(&ActivityListDirectMessageItem::openDirectMessageListButton),
         {"openDirectMessage"}},
        {"login challenge",
         [](std::uint64_t id) { return std::make_shared<ActivityListChallengeItem::Data>(id, "達成したログインチャレンジがあります", ChallengeTab::Login); },
         PartOfCell(&ActivityListChallengeItem::openChallengeButton), {"openChallenge:2"}},
        {"trade for me", [](std::uint64_t id) { return std::make_shared<ActivityListTradeItem::Data>(id, Trade::ForMe); },
         PartOfCell(&ActivityListTradeItem::openTradeButton), {"openTradeSearch"}},
        {"trade completed", [](std::uint64_t id) { return std::make_shared<ActivityListTradeItem::Data>(id, Trade::Completed); },
         PartOfCell(&ActivityListTradeItem::openTradeButton), {"openTradeHistory"}},
        {"trade expired", [](std::uint64_t id) { return std::make_shared<ActivityListTradeItem::Data>(id, Trade::Expired); },
         PartOfCell(&ActivityListTradeItem::openTradeButton), {"openTradeHistory"}},
        {"shop detail", [](std::uint64_t id) { return std::make_shared<ActivityListShopDetail::Data>("shop-7", id); },
         PartOfCell(&ActivityListShopDetail::openShopDetailButton), {"openShopDetail:shop-7"}},
        {"activity row", [](std::uint64_t id) { return ActivityRowOfContent(id, "act-1", "mid-1", Activity::Like); },
         PartOfCell(&ActivityListItem::rootButton), {"selectActivity:act-1"}},
        {"activity picture", [](std::uint64_t id) { return ActivityRowOfContent(id, "act-1", "mid-1", Activity::Like); },
         PartOfCell(&ActivityListItem::userThumbnailButton), {"openProfile:mid-1"}},
        {"fan profile", [](std::uint64_t id) { return ActivityRowOfContent(id, "act-2", "mid-2", Activity::Fan); },
         PartOfCell(&ActivityListItem::profileButton), {"openProfile:mid-2"}},
        {"follower list", [](std::uint64_t id) { return ActivityRowOfContent(id, "act-3", "", Activity::FollowMany); },
         PartOfCell(&ActivityListItem::followerListButton), {"followerListOpen"}},
        {"follow",
         [](std::uint64_t id) {
             // The toggle starts off, so the tap must ask for the new state, true.
             return ActivityRowOfContent(id, "act-5", "mid-5", Activity::Follow, std::make_shared<TestSupport::SetToggle>(false));
         },
         PartOfCell(&ActivityListItem::followButton), {"followChange:act-5,mid-5,true"}},
        {"unfollow",
         [](std::uint64_t id) {
             // The toggle starts on, so here the requested state is false.
             return ActivityRowOfContent(id, "act-6", "mid-6", Activity::Follow, std::make_shared<TestSupport::SetToggle>(true));
         },
         PartOfCell(&ActivityListItem::unfollowButton), {"followChange:act-6,mid-6,false"}},
        {"combined row picture", [](std::uint64_t id) { return ActivityRowOfContent(id, "act-4", "", Activity::Like); },
         PartOfCell(&ActivityListItem::userThumbnailButton), {}},
    };
    // The ids keep rising through both passes, so CellOf cannot take a row from an earlier step
    // for the current one.
    std::uint64_t id = 1;
    // Twice round: the second pass binds pooled cells again, which must not wire their taps twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (pass ? " (reused cell)" : ""));
            Rows rows;
            rows.Add(test.row(id));
            Show(rows);
            Engine::Button* button = test.button(*this, id);
            ASSERT_NE(button, nullptr);
            // Drops anything logged while the row was being bound, so that only the tap is judged.
            TakeLog();
            Tap(button);
            // Comparing the whole log catches a button wired twice, which would give the same
            // entry twice, as well as a tap that leaks into another stream.
            EXPECT_EQ(TakeLog(), test.expected);
            ++id;
        }
    }
}

TEST_F(ActivityListContentFixture, ATradeCellSwapsItsListenerWithEachRowAndAnUnknownKindShowsAndReportsNothing) {
    struct Step {
        // A plain int, so that values such as 3 and -1, which have no title and no stream, can be
        // passed through the cast below.
        int kind;
        const char* title;
        Strings tap;
    };
    // The order is part of the test. The unknown kinds follow a known one, so a title or listener
    // left from the row before would show, and kind 0 returns at the end to prove that the cell
    // recovers.
    const Step steps[] = {
        {0, "あなたへのトレードが届いています", {"openTradeSearch"}},
        {1, "トレードが成立しました", {"openTradeHistory"}},
        {3, "", {}},
        {-1, "", {}},
        {2, "トレードの出品期限が切れました", {"openTradeHistory"}},
        {0, "あなたへのトレードが届いています", {"openTradeSearch"}},
    };
    ActivityListTradeItem* first = nullptr;
    std::uint64_t id = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kind);
        Rows rows;
        rows.Add(std::make_shared<ActivityListTradeItem::Data>(id, static_cast<Trade>(step.kind)));
        Show(rows);
        ActivityListTradeItem* cell = CellOf<ActivityListTradeItem>(id);
        ASSERT_NE(cell, nullptr);
        // One pooled cell takes every row, so each step checks the swap on the same button.
        if (!first) first = cell;
        EXPECT_EQ(cell, first);
        EXPECT_EQ(cell->titleText->text(), step.title);
        TakeLog();
        Tap(cell->openTradeButton.Get());
        // After kind 1 the tap must log only openTradeHistory; if the listener from kind 0 were
        // still attached, openTradeSearch would appear as well.
        EXPECT_EQ(TakeLog(), step.tap);
        ++id;
    }
}

TEST_F(ActivityListContentFixture, TheChallengeAndShopNoticesReportOnlyWhileTheyHoldARow) {
    Rows rows;
    rows.Add(std::make_shared<ActivityListChallengeItem::Data>(1, "達成したコーデチャレンジがあります", ChallengeTab::Post));
    rows.Add(std::make_shared<ActivityListShopDetail::Data>("shop-1", 2));
    Show(rows);
    ActivityListChallengeItem* challenge = CellOf<ActivityListChallengeItem>(1);
    ActivityListShopDetail* shop = CellOf<ActivityListShopDetail>(2);
    ASSERT_NE(challenge, nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(challenge->descriptionText->text(), "達成したコーデチャレンジがあります");
    Tap(challenge->openChallengeButton.Get());
    Tap(shop->openShopDetailButton.Get());
    // ChallengeTab::Post is logged as 1. One entry for each tap also shows that neither cell
    // answers for the other.
    EXPECT_EQ(TakeLog(), (Strings{"openChallenge:1", "openShopDetail:shop-1"}));

    // A row of another kind unbinds the cell: its taps go quiet, and what it showed stays.
    const auto other = std::make_shared<ActivityListLineItem::Data>(9);
    // The data is changed on the cells directly, past the list, so the same cells stay at hand
    // while their rows are taken away: one gets a row of the wrong type, the other null.
    Await(challenge->UpdateData(other));
    Await(shop->UpdateData(nullptr));
    // The cell was given a line row but must not keep it, as it holds only rows of its own type.
    EXPECT_EQ(challenge->CurrentData(), nullptr);
    EXPECT_EQ(challenge->descriptionText->text(), "達成したコーデチャレンジがあります");
    Tap(challenge->openChallengeButton.Get());
    Tap(shop->openShopDetailButton.Get());
    EXPECT_EQ(TakeLog(), Strings{});
}

TEST_F(ActivityListContentFixture, TheFilterBarMarksOneItemAndReportsOnlyAChangedFilter) {
    ActivityFilterGroup* bar = c().FilterGroup();
    ASSERT_NE(bar, nullptr);
    std::vector<Filter::Enum> order;
    for (const auto& item : bar->filterItems) order.push_back(item->FilterType());
    EXPECT_EQ(order, (std::vector<Filter::Enum>{Filter::ALL, Filter::COMMENT, Filter::LIKE, Filter::FOLLOW, Filter::MIX,
                                                 Filter::MASH_UP}));
    // Collects every marked item and not just the first, so two marked at once, or none, would
    // show.
    auto marked = [bar] {
        std::vector<Filter::Enum> on;
        for (const auto& item : bar->filterItems)
            if (item->IsOn()) on.push_back(item->FilterType());
        return on;
    };
    EXPECT_EQ(marked(), std::vector<Filter::Enum>{Filter::ALL});

    std::vector<Filter::Enum> reported;
    // Subscribing delivers the current value at once, so ALL is in the list before any tap.
    subscriptions.Add(bar->CurrentFilterTypeRp().Subscribe([&reported](Filter::Enum type) { reported.push_back(type); }));
    EXPECT_EQ(reported, std::vector<Filter::Enum>{Filter::ALL});
    // Taps by filter type and not by position, so these steps do not depend on the item order
    // checked above.
    auto tap = [&](Filter::Enum type) {
        for (const auto& item : bar->filterItems)
            if (item->FilterType() == type) Tap(item->button.Get());
    };
    tap(Filter::LIKE);
    tap(Filter::LIKE);  // the selected item again: nothing to reload
    EXPECT_EQ(reported, (std::vector<Filter::Enum>{Filter::ALL, Filter::LIKE}));
    EXPECT_EQ(marked(), std::vector<Filter::Enum>{Filter::LIKE});
    tap(Filter::MASH_UP);
    bar->SetOn(Filter::MASH_UP);  // the presenter marking the reload it started
    // Neither the repeated tap on LIKE nor setting the filter that is already current adds an
    // entry, which leaves three in all.
    EXPECT_EQ(reported, (std::vector<Filter::Enum>{Filter::ALL, Filter::LIKE, Filter::MASH_UP}));

    // A filter no item has unmarks all and keeps the current one.
    bar->SetOn(static_cast<Filter::Enum>(42));
    EXPECT_EQ(marked(), std::vector<Filter::Enum>{});
    // The marks and the current filter part ways here: no item is on, yet the value is still the
    // last filter that an item had.
    EXPECT_EQ(bar->CurrentFilterTypeRp().Value(), Filter::MASH_UP);
    // Still the three reports from before, so taking the marks away published nothing.
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(ActivityListContentFixture, MoreLoadIsReportedWhenTheLastRowComesIntoView) {
    int more = 0;
    subscriptions.Add(c().MoreLoadObs().Subscribe([&more](Unit) { ++more; }));
    Rows rows;
    // Forty rows are more than the view can show, so the last one is out of sight after binding
    // and no paging signal is due yet.
    for (std::uint64_t id = 1; id <= 40; ++id) rows.Add(std::make_shared<ActivityListGiftItem::Data>(id, static_cast<int>(id)));
    Show(rows);
    EXPECT_EQ(more, 0);
    // The index is zero-based, so adding 1 gives the number of rows down to the last visible one.
    // Less than 40 means that the end is not in view.
    EXPECT_LT(c().CurrentLastDisplayIndex() + 1, rows.Count());

    c().scrollListView->ToBottom();
    clock.AdvanceFrames(3);
    // Index 39 is the row with id 40.
    EXPECT_EQ(c().CurrentLastDisplayIndex(), 39);
    // At least one and not exactly one, since this test does not fix how often the signal repeats
    // while the end stays in view.
    EXPECT_GE(more, 1);

    // The loading row the model appends pushes the end further; its cell comes from the template.
    const int before = more;
    // The list now has 41 rows, so the view is no longer at the end and has to scroll once more
    // before the signal is due again.
    rows.Add(std::make_shared<AsyncListLoadingItem::Data>(41));
    c().scrollListView->ToBottom();
    clock.AdvanceFrames(3);
    EXPECT_NE(CellOf<AsyncListLoadingItem>(41), nullptr);
    EXPECT_GT(more, before);

    // A short list shows its last row at once.
    Rows few;
    few.Add(std::make_shared<ActivityListHeaderItem::Data>(100, "New"));
    // Reset before Show, because a single row is in view as soon as it is bound and may be
    // reported during that call.
    more = 0;
    Show(few);
    // Index 0 is both the first and the last row, so the end is reached without any scrolling.
    EXPECT_EQ(c().CurrentLastDisplayIndex(), 0);
    EXPECT_GE(more, 1);
}

TEST_F(ActivityListContentFixture, TheLoadingMarkFollowsItsScopesAndAScopeOutlivingTheContentIsHarmless) {
    // The template leaves the mark on; the content hides it before the first load can ask.
    EXPECT_FALSE(c().IsLoadingShown());
    // The mark is on while the scope is held, so a load has to keep the returned object for as
    // long as it runs.
    Engine::Disposable scope = c().LoadingScope();
    EXPECT_TRUE(c().IsLoadingShown());
    scope.Dispose();
    EXPECT_FALSE(c().IsLoadingShown());

    // Held across the destruction below, as a load still running when the tab closes would hold
    // it.
    Engine::Disposable pending = c().LoadingScope();
    Rows rows;
    rows.Add(std::make_shared<ActivityListGiftItem::Data>(1, 1));
    Show(rows);
    Engine::Object::Destroy(c().gameObject());
    clock.AdvanceFrames(2);
    // The reference reads as null once the object is gone, so c() must not be called from here on.
    EXPECT_EQ(content.Get(), nullptr);
    // Ends the scope after its content has gone; this must not touch the destroyed mark.
    pending.Dispose();
    // The bound collection lives on in the model; its changes reach nothing now.
    rows.Clear();
    // A removal and an addition are both tried, since a binding left behind could react to either
    // of them.
    rows.Add(std::make_shared<ActivityListGiftItem::Data>(2, 1));
    clock.AdvanceFrames(2);
}

TEST_F(ActivityListContentFixture, AHandlerThatClosesTheTabFromATapLeavesNothingBroken) {
    // Destroys the whole content, including the cell whose button is still handling the click, so
    // what runs after the publish must cope with that.
    subscriptions.Add(c().OpenGiftBoxObs().Subscribe([this](Unit) { Engine::Object::Destroy(c().gameObject()); }));
    Rows rows;
    rows.Add(std::make_shared<ActivityListGiftItem::Data>(1, 4));
    Show(rows);
    ActivityListGiftItem* gift = CellOf<ActivityListGiftItem>(1);
    ASSERT_NE(gift, nullptr);
    // The count of 4 from the row's data has to appear inside the text.
    EXPECT_EQ(gift->giftCountText->text(), "受け取れるギフトが4件あります");
    // The cell may be gone once this returns, so gift is not used afterwards.
    UiKitTest::Click(gift->openGiftBoxButton.Get());
    clock.AdvanceFrames(3);
    EXPECT_EQ(content.Get(), nullptr);
    // The log belongs to the fixture and outlives the content, so it can still show that the tap
    // was reported exactly once.
    EXPECT_EQ(TakeLog(), Strings{"openGiftBox"});
}

TEST_F(ActivityListContentFixture, ATrendNoticeWithoutAPictureShowsTheDefaultAndAnEmptyAddressLeavesThePicture) {
    Rows rows;
    // No picture loader is installed here, so nothing ever comes for an address.
    rows.Add(std::make_shared<ActivityListTrendPostItem::Data>(1, "https://pictures.example/post.png"));
    Show(rows);
    ActivityListTrendPostItem* trend = CellOf<ActivityListTrendPostItem>(1);
    ASSERT_NE(trend, nullptr);
    ASSERT_NE(trend->defaultPostThumbnail, nullptr);
    // The row has an address but no picture arrives for it, so the default texture must be the one
    // on show.
    EXPECT_EQ(trend->postThumbnail->texture(), trend->defaultPostThumbnail.get());

    Tamsine::UI::ExRawImage* picture = trend->postThumbnail.Get();
    // Cleared by hand, so that a default put back by the next update would be noticed.
    picture->SetTexture(nullptr);
    // The same row id with an empty address: the update must leave both the cleared texture and
    // the earlier address as they are.
    Await(trend->UpdateData(std::make_shared<ActivityListTrendPostItem::Data>(1, "")));
    EXPECT_EQ(picture->texture(), nullptr);
    EXPECT_EQ(picture->currentUrl(), "https://pictures.example/post.png");
}

class ActivityListPictureTest : public ScreenText::ViewPictures<ActivityListContentFixture> {
protected:
    ActivityListPictureTest() : ViewPictures("activitylist_") {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // A palette that is already active is kept; "Default" is chosen only when there is none,
        // and a failure to set it is recorded here.
        if (!previousPalette) {
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
    }
    // The active palette is shared beyond this test, so the earlier one is put back. If none was
    // active, that passes null.
    ~ActivityListPictureTest() override { Engine::ColorPaletteStore::SetActivePalette(previousPalette); }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(ActivityListPictureTest, TheTabDrawsTheFilterBarAndTheNoticesTexts) {
    Rows rows;
    // The rows cover the gift, trade and challenge notices, a separator, two headers and an
    // ordinary activity, so their texts can all be checked in one picture.
    rows.Add(std::make_shared<ActivityListGiftItem::Data>(1, 3));
    rows.Add(std::make_shared<ActivityListTradeItem::Data>(2, Trade::ForMe));
    rows.Add(std::make_shared<ActivityListTradeItem::Data>(3, Trade::Completed));
    rows.Add(std::make_shared<ActivityListTradeItem::Data>(4, Trade::Expired));
    rows.Add(std::make_shared<ActivityListChallengeItem::Data>(5, "達成したログインチャレンジがあります", ChallengeTab::Login));
    rows.Add(std::make_shared<ActivityListLineItem::Data>(6));
    rows.Add(std::make_shared<ActivityListHeaderItem::Data>(7, "New"));
    // A follow row without a toggle; only its name and message are looked for in the picture.
    rows.Add(ActivityRowOfContent(8, "act-1", "mid-1", ActivityListItem::ActivityType::Follow));
    rows.Add(std::make_shared<ActivityListHeaderItem::Data>(9, "昨日"));
    Show(rows);
    // The filter bar's labels are expected together with the texts of the rows. The separator, row
    // 6, has no text and so no entry in the list.
    EXPECT_TRUE(ScreenText::Shows(Shot("notices"),
                                  {"すべて", "コメント", "いいね", "フォロー", "mix", "switch", "受け取れるギフトが3件あります",
                                   "あなたへのトレードが届いています", "トレードが成立しました", "トレードの出品期限が切れました",
                                   "達成したログインチャレンジがあります", "New", "Rina", "あなたをフォローしました", "昨日"}));

    // A second, empty collection: Show drops the binding to the first and binds this one, which
    // brings up the empty mark.
    Rows none;
    Show(none);
    // Uses the template's own constant, so a change of the wording does not need a change here.
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {ActivityListTemplates::EmptyText}));
}

}  // namespace ActivityListContentTesting
