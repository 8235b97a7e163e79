// The item shop presenter's detail flow against the local server: one detail screen at a time and
// the record under it kept, an ended shop's screen, the model posts' thumbnails, the worn marks
// following the chosen post, the screen's events reaching the scene, the reward selection entry
// and the list reload on closing.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/itemshop/DetailData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/utility/IToggleModel.h"
#include "proto/post.pb.h"
#include "tests/app/shop/ShopPresenterFixture.h"

namespace ShopPresenterTesting {
namespace {

using Tamsine::UI::GachaDetailView;
using Marks = std::map<std::string, bool>;

class ShopDetailFlowTest : public ShopPresenterFixture {
protected:
    // Waits for the opening, then settles so that the view is in place before it is read. The
    // result can be null when no detail is open, so the tests assert it before use. With another
    // shop's detail already open it returns that one.
    GachaDetailView* OpenDetail(const std::string& shopId) {
        Wait(presenter->OpenDetailAsync(shopId));
        Settle(5);
        return presenter->DetailView();
    }
    // A closed view can still be listed in its layer for a while, so it is filtered out and only
    // screens really open are counted.
    std::vector<GachaDetailView*> DetailScreens() {
        std::vector<GachaDetailView*> open;
        for (auto* view : layers->GetAll<GachaDetailView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::GachaDetailView))
            if (!view->Closed()) open.push_back(view);
        return open;
    }
    // Each shop item's worn mark by item id.
    static Marks MarksOf(const Tamsine::ItemShop::DetailData& detail) {
        // Flattens avatar and room rows, their groups and the items in them into one map, so that
        // a single comparison covers the whole screen. An id found twice keeps the mark read last.
        Marks marks;
        for (const auto* rows : {&detail.avatarDataList, &detail.roomDataList})
            for (const auto& row : *rows)
                for (const auto& group : row.itemGroupData)
                    for (const auto& item : group.UserItemData()) {
                        const auto record = item->UserItemData().Value();
                        // An item without a record or master goes under "?", a key no expected map
                        // has, so it fails the comparison instead of being skipped.
                        marks[record && record->Master ? record->Master->ItemId() : "?"] = item->isEquipped.Value();
                    }
        return marks;
    }
};

TEST_F(ShopDetailFlowTest, TheDetailRendersEachModelPostUnderItsShopsIdsInOrderAndMarksTheWornItems) {
    GachaDetailView* view = OpenDetail("S1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->OpenedDetailShopId(), "S1");
    // Thumbnails are rendered after the screen opens, one name for each model post. The second
    // post, for example, has to give "Aurora_S1_avatar1_" followed by its own thumbId, so a wrong
    // order or a mixed-up id shows.
    ASSERT_TRUE(Until([&] { return rendered.size() == 3; }));
    const auto& models = view->Detail()->modelList;
    ASSERT_EQ(models.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rendered[i], "Aurora_S1_avatar" + std::to_string(i) + "_" + models[i].thumbInfo->thumbId) << i;

    // The marks are read from this same record after each choice, so the presenter has to update
    // it in place.
    const auto& detail = *view->Detail();
    struct Case {
        // -1 stands for no choice: the marks as they are right after opening.
        int index;
        Marks marks;
    };
    // The first post at once, then each chosen one; the room item is worn by none.
    const Case cases[] = {
        {-1, {{"A", true}, {"B", false}, {"C", false}, {"S", false}}},
        {2, {{"A", true}, {"B", false}, {"C", true}, {"S", false}}},
        {1, {{"A", false}, {"B", true}, {"C", false}, {"S", false}}},
        {0, {{"A", true}, {"B", false}, {"C", false}, {"S", false}}},
    };
    // The cases build on each other. Going from post 2 to post 1 has to clear A and C as well as
    // set B, so marks that only add up would fail; the last case returns to the opening state by
    // an explicit choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index >= 0) view->SelectThumb(c.index);
        Settle(2);
        EXPECT_EQ(MarksOf(detail), c.marks);
    }
}

TEST_F(ShopDetailFlowTest, OneDetailAtATimeAndTheRecordUnderTheOpenOneIsNeverReplaced) {
    auto opened = AppTesting::Record(presenter->OpenShopDetailViewObservable(), subscriptions);
    GachaDetailView* view = OpenDetail("S1");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(opened->values.size(), 1u);
    EXPECT_EQ(opened->values[0], view);
    const auto shown = view->Detail();
    // Call counts are compared with a baseline, so loads made earlier don't matter.
    const std::size_t loads = Calls(DetailMethod);

    // The shop on screen again: nothing is loaded, nothing opens.
    Wait(presenter->OpenDetailAsync("S1"));
    Settle(5);
    EXPECT_EQ(Calls(DetailMethod), loads);
    EXPECT_EQ(model->GetShopDetail("S1"), shown) << "later draws still change the record on screen";

    // Another shop: loaded into the cache, not opened.
    Wait(presenter->OpenDetailAsync("S2"));
    Settle(5);
    // The extra load is for S2. Its record goes into the model while screen, shop id and opened
    // count stay with S1.
    EXPECT_EQ(Calls(DetailMethod), loads + 1);
    EXPECT_NE(model->GetShopDetail("S2"), nullptr);
    EXPECT_EQ(DetailScreens().size(), 1u);
    EXPECT_EQ(presenter->OpenedDetailShopId(), "S1");
    EXPECT_EQ(view->Detail(), shown);
    EXPECT_EQ(opened->values.size(), 1u);

    // Asked twice at once for a closed detail: one load, one screen, and the record under it is
    // the one cached.
    presenter->CloseDetails(true);
    Settle();
    const std::size_t before = Calls(DetailMethod);
    // Both are started before either is waited for, so the second request meets the first one
    // still opening. S2 is already cached from above, yet one load is expected: opening fetches
    // again and doesn't reuse the cached record.
    auto first = presenter->OpenDetailAsync("S2");
    auto second = presenter->OpenDetailAsync("S2");
    Wait(std::move(first));
    Settle(5);
    // Only the first task was waited for; the second must not be left hanging.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Calls(DetailMethod), before + 1);
    ASSERT_NE(presenter->DetailView(), nullptr);
    EXPECT_EQ(presenter->DetailView()->Detail(), model->GetShopDetail("S2"));
    EXPECT_EQ(DetailScreens().size(), 1u);

    // Closed, the same shop opens again with a fresh record.
    presenter->CloseDetails(false);
    Settle();
    EXPECT_FALSE(presenter->IsOpenedDetail());
    GachaDetailView* again = OpenDetail("S1");
    ASSERT_NE(again, nullptr);
    // Counted from before: one load for the double request of S2 and one for S1 now. The record is
    // a new one, not the one shown at the start.
    EXPECT_EQ(Calls(DetailMethod), before + 2);
    EXPECT_NE(again->Detail(), shown);
}

TEST_F(ShopDetailFlowTest, AnEndedShopFromTheArchiveShowsItsClosedLabelWithoutTheDrawFooter) {
    struct Case {
        const char* shopId;
        bool closed;
    };
    // S1 is the counter-check: the label and the footer have to swap, so neither can simply be
    // fixed on or off.
    for (const Case& c : {Case{"e5", true}, Case{"S1", false}}) {
        SCOPED_TRACE(c.shopId);
        GachaDetailView* view = OpenDetail(c.shopId);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->closedLabel->activeSelf(), c.closed);
        EXPECT_EQ(view->footerRoot->activeSelf(), !c.closed);
        // Has to be closed here, since an open detail would keep the next shop from opening.
        presenter->CloseDetails(true);
        Settle();
    }
}

// Follows three buttons of one screen: the draw button to the entry stream, the comment button to
// the comment stream, the like button to the server. The item stream is recorded to show that none
// of them opens an item.
TEST_F(ShopDetailFlowTest, TheScreensEventsReachTheSceneAndTheFlowsOverIt) {
    auto items = AppTesting::Record(presenter->OpenItemDetailObservable(), subscriptions);
    auto comments = AppTesting::Record(presenter->OpenCommentObservable(), subscriptions);
    auto entries = AppTesting::Record(presenter->EntryObservable(), subscriptions);
    GachaDetailView* view = OpenDetail("S1");
    ASSERT_NE(view, nullptr);
    const auto detail = view->Detail();

    UiKitTest::Click(view->spinButton.Get());
    clock.AdvanceSeconds(0.4);
    Settle(3);
    ASSERT_FALSE(entries->values.empty());
    // Each entry pairs the name of the flow to start with the shop it is for.
    EXPECT_EQ(entries->values.back(), (std::pair<std::string, std::string>{"OpenSpinConfirmAsync", "S1"}));

    Tamsine::UI::PostSideMenuItem* side = view->sideMenuItem.Get();
    ASSERT_NE(side, nullptr);
    UiKitTest::Click(side->commentButton.Get());
    clock.AdvanceSeconds(0.4);
    Settle(3);
    ASSERT_EQ(comments->values.size(), 1u);
    EXPECT_EQ(comments->values[0].first, "post-S1-0");
    ASSERT_NE(comments->values[0].second, nullptr);
    EXPECT_EQ(comments->values[0].second->Value(), 4);
    // Changed after the event was sent, so seeing 5 through it proves that the event carries the
    // live count and not the 4 it had at the time.
    detail->commentCount.SetValue(5);
    EXPECT_EQ(comments->values[0].second->Value(), 5) << "the thread holds the post's own count";

    ASSERT_NE(detail->likeModel, nullptr);
    ASSERT_FALSE(detail->likeModel->IsOn().Value());
    UiKitTest::Click(side->likeButton.Get());
    // Read before any waiting, so it shows the immediate flip and not the server's answer.
    EXPECT_TRUE(detail->likeModel->IsOn().Value()) << "the tap flips the toggle";
    ASSERT_TRUE(Until([&] { return Calls("/pb.PostService/LikeToPost") == 1; }));
    const auto like = server->rpcScript().CallsOf("/pb.PostService/LikeToPost");
    ASSERT_NE(like[0].request, nullptr);
    // A cast to a reference throws on another message type, which fails the test by itself.
    EXPECT_EQ(dynamic_cast<const pb::LikeToPostRequest&>(*like[0].request).post_id(), "post-S1-0");
    EXPECT_TRUE(items->values.empty());
}

// S1 is the counter-check: opening it starts no flow. It is closed before "full" opens, because
// only one detail can be open, and then exactly one entry may come.
TEST_F(ShopDetailFlowTest, AWaitingSpinGaugeRewardOpensItsSelectionRightAfterTheScreen) {
    auto entries = AppTesting::Record(presenter->EntryObservable(), subscriptions);
    ASSERT_NE(OpenDetail("S1"), nullptr);
    EXPECT_TRUE(entries->values.empty());
    presenter->CloseDetails(true);
    Settle();
    ASSERT_NE(OpenDetail("full"), nullptr);
    ASSERT_EQ(entries->values.size(), 1u);
    EXPECT_EQ(entries->values[0], (std::pair<std::string, std::string>{"OpenPurchaseBonusSelectView", "full"}));
}

TEST_F(ShopDetailFlowTest, ClosingTheDetailReloadsTheListOnlyWhileTheListIsOpen) {
    Wait(model->LoadListAsync());
    ASSERT_NE(OpenList(), nullptr);
    GachaDetailView* view = OpenDetail("S1");
    ASSERT_NE(view, nullptr);
    // Taken after the list and the detail are open, so only the reload caused by the back button
    // is counted.
    std::size_t lists = Calls(ListMethod);
    UiKitTest::Click(view->backButton.Get());
    Settle();
    EXPECT_FALSE(presenter->IsOpenedDetail());
    EXPECT_TRUE(presenter->IsOpenedList());
    EXPECT_EQ(Calls(ListMethod), lists + 1);

    // From a link with no list open: nothing reloads.
    presenter->Clear();
    Settle();
    ASSERT_FALSE(presenter->IsOpenedList());
    ASSERT_NE(OpenDetail("S2"), nullptr);
    // The presenter counts as open with the detail alone, and closing that detail has to end this
    // state as well.
    EXPECT_TRUE(presenter->IsOpen());
    lists = Calls(ListMethod);
    presenter->CloseDetails(false);
    Settle();
    EXPECT_EQ(Calls(ListMethod), lists);
    EXPECT_FALSE(presenter->IsOpen());
}

TEST_F(ShopDetailFlowTest, TheItemConfirmationRunsItsActionOnceAndClosesItsScreen) {
    // Prepares the server's item detail for B before the confirmation asks for it.
    server->itemDetails().PutEmpty("B");
    GachaDetailView* view = OpenDetail("S1");
    ASSERT_NE(view, nullptr);
    // Item B of the first avatar row's second slot.
    const auto item = view->Detail()->avatarDataList.at(0).itemGroupData.at(1).UserItemData().at(0);
    // Counted by reference, so a second run of the action would show as 2.
    int runs = 0;
    Wait(presenter->OpenItemConfirmView(item, [&runs] { ++runs; }));
    Settle(5);
    Tamsine::UI::ItemDetailView* confirm = itemDetails->Layer();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->ItemId(), "B");
    EXPECT_EQ(confirm->footerButtonLabel->text(), "決定");
    EXPECT_EQ(confirm->noteText->text(), "決定後はアイテムを変更できません");
    EXPECT_TRUE(confirm->footerButton->interactable());

    // The view may be destroyed while the screen settles below, which would leave the plain
    // pointer dangling. This reference gives null then, and the check accepts either a destroyed
    // or a closed view.
    const Engine::ObjectRef<Tamsine::UI::ItemDetailView> confirmRef(confirm);
    Tamsine::UI::ExButton* footer = confirm->footerButton.Get();
    UiKitTest::Click(footer);
    // Resets the flag shared by all buttons, so the second click isn't stopped by it. One run then
    // shows that the confirmation itself guards against a second tap. Nothing settles in between,
    // so the button is still there to click.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(footer);
    Settle(30);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(!confirmRef.Get() || confirmRef.Get()->Closed()) << "the confirmation closes";
    EXPECT_TRUE(presenter->IsOpenedDetail()) << "the detail under it stays";
}

// Two ways to close a detail without its own back button: opening the list over it, and disposing
// the presenter. S2 is opened in between so that Dispose has a screen to close.
TEST_F(ShopDetailFlowTest, ReopeningTheListClosesADetailLeftOpenAndDisposingClosesEverything) {
    ASSERT_NE(OpenDetail("S1"), nullptr);
    ASSERT_NE(OpenList(), nullptr);
    Settle();
    EXPECT_TRUE(DetailScreens().empty()) << "a reopened list starts from a clean slate";
    EXPECT_FALSE(presenter->IsOpenedDetail());

    ASSERT_NE(OpenDetail("S2"), nullptr);
    presenter->Dispose();
    Settle();
    EXPECT_TRUE(DetailScreens().empty());
    // Disposing also gives up the atelier, so nothing may be read from it afterwards.
    EXPECT_EQ(presenter->PostAtelier(), nullptr);
}

}  // namespace
}  // namespace ShopPresenterTesting
