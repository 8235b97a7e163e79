// The listing screen bound to a listing in the making: what each step shows, the progress bar,
// the audience selector with its user row, the Next button, the description of the term, the
// step transition and the room for the floating button, and the taps out of the screen's
// streams. Then every step drawn and read back by OCR.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeListingViewModel.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/trade/TradeListingProgressContent.h"
#include "app/ui/trade/TradeListingProgressContentItem.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/app/ui/trade/TradeCellsFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeCellsTesting {
namespace {

using Tamsine::Trade::ListingStepType;
using Tamsine::Trade::TradeListingViewModel;
using Tamsine::UI::TradeListingProgressContentItem;
using Tamsine::UI::TradeListingView;
using Tamsine::UI::TradeTargetSelector;
using State = TradeListingProgressContentItem::ProgressState;

// Holds the listing model and opens the real screen on it through the layer stack, so a test
// writes to the model's properties and reads the result off the view. OpenListing has to come
// first: Wish and Fill go straight through the flow pointer, which is null until then.
class TradeListingViewFixture : public TradeCellsFixture {
protected:
    // The template is registered before a test body can open the screen, and the palette is
    // completed here too, so the header finds its colours when the view is built.
    TradeListingViewFixture() {
        TradeListingView::RegisterTemplate();
        // The header's light colours, which the fixture's palette lacks.
        const auto palette = Engine::ColorPaletteStore::ActivePalette();
        palette->SetColor("Header/BgLight", {1, 1, 1, 1});
        palette->SetColor("Header/TextLight", {0.2f, 0.2f, 0.24f, 1});
    }
    // A test that never opened the screen has no flow to dispose. This body runs before the
    // members and the base fixture are destroyed, so fans and the layers still exist while the
    // flow shuts down.
    ~TradeListingViewFixture() override {
        if (flow) flow->Dispose();
    }

    // The flow exists before the view and is bound to it by Setup, so what a test writes to the
    // flow after this call reaches a bound screen. The result can be null when the layer gives no
    // view, which is why callers assert on it first.
    TradeListingView* OpenListing(int fee = 50, int termDay = 7, int privateTermDay = 1) {
        flow = std::make_shared<TradeListingViewModel>(fee, termDay, privateTermDay);
        TradeListingView* view = Keep(Await(layers->AddFirstAsync<TradeListingView>(
            Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeListingView)));
        if (view) view->Setup(flow);
        return view;
    }
    // Publishes a newly built list each time instead of adding to the old one. Wish({"W1"})
    // followed by Wish({"W1", "W2"}) leaves two wanted items, not three.
    void Wish(const Strings& ids) {
        auto list = std::make_shared<std::vector<std::shared_ptr<const TradeWishItemInfo>>>();
        for (const auto& id : ids) list->push_back(Wanted(id, 2));
        flow->wishItems.SetValue(list);
    }
    // The id is derived from the name, so "Bea" gets "mid-Bea" and two different names can't share
    // an id. The model is handed the address of fans, so the fixture has to outlive the users made
    // here.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> User(const std::string& name) {
        pb::UserProfileSummary summary;
        summary.set_mid("mid-" + name);
        summary.set_name(name);
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(summary, &fans, nullptr, nullptr, false);
    }
    // A listing with everything chosen, at the given step.
    void Fill(ListingStepType step) {
        // The item and the wanted items are set before the step, so the step change finds its
        // content in place. The audience and the named user are left as they were.
        flow->listingItem.SetValue(MakeRow("D1", "春のワンピース"));
        Wish({"W1", "W2"});
        flow->listingStep.SetValue(step);
    }

    // Reads whether the button can be pressed, not whether it is on screen. Its visibility is
    // checked separately through activeSelf.
    static bool NextEnabled(const TradeListingView& view) { return view.nextButton->interactable(); }
    static bool ConfirmShown(const TradeListingView& view) {
        // True needs each of the objects to be active. An empty list gives false, so a template
        // that lost these objects can't pass for a Confirm step that shows them.
        for (const auto& object : view.confirmOnlyObjects)
            if (!object->activeSelf()) return false;
        return !view.confirmOnlyObjects.empty();
    }

    // Declared before flow on purpose: members are destroyed in reverse order, so the flow and the
    // user it may hold go first, and the pointer to fans held by that user doesn't outlive its
    // target.
    Tamsine::UserFanModel fans{{}};
    // Null until OpenListing; shared with the view from Setup on.
    std::shared_ptr<TradeListingViewModel> flow;
};

// Adds nothing, but gives these tests a suite of their own while the picture tests build on the
// same fixture.
class TradeListingViewTest : public TradeListingViewFixture {};

// One view goes through the four steps in turn, so each row also proves that the step before it
// left nothing showing.
TEST_F(TradeListingViewTest, EachStepShowsItsBlocks) {
    struct Case {
        ListingStepType step;
        // What should be active, in the order the loop checks it. These are the objects' own
        // flags, so a block inside a hidden parent would still count as active.
        bool listed, wished, area, exchange, selector, confirm, next, currency, headerBack;
    };
    // Confirm is the one step with both item blocks on, and so the one with the exchange mark
    // between them. It drops the Next button and the header's back button, because it has a
    // confirm and a back button of its own.
    const Case cases[] = {
        {ListingStepType::SelectListingItem, true, false, true, false, false, false, true, false, true},
        {ListingStepType::SelectWishItems, false, true, true, false, false, false, true, false, true},
        {ListingStepType::SelectTargetUser, false, false, false, false, true, false, true, false, true},
        {ListingStepType::Confirm, true, true, true, true, false, true, false, true, false},
    };
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::Enums::ToString(c.step));
        flow->listingStep.SetValue(c.step);
        EXPECT_EQ(view->listedItemContent->gameObject()->activeSelf(), c.listed);
        EXPECT_EQ(view->wishItemContent->gameObject()->activeSelf(), c.wished);
        EXPECT_EQ(view->itemArea->activeSelf(), c.area);
        EXPECT_EQ(view->exchangeMark->activeSelf(), c.exchange);
        EXPECT_EQ(view->targetSelector->gameObject()->activeSelf(), c.selector);
        EXPECT_EQ(ConfirmShown(*view), c.confirm);
        EXPECT_EQ(view->nextButton->gameObject()->activeSelf(), c.next);
        EXPECT_EQ(view->CurrencyItem()->gameObject()->activeSelf(), c.currency);
        EXPECT_EQ(view->header->backButton->gameObject()->activeSelf(), c.headerBack);
        // The title stays in each step, also at Confirm where the back button beside it goes.
        EXPECT_TRUE(view->header->mainText->gameObject()->activeSelf());
    }
}

TEST_F(TradeListingViewTest, TheProgressBarMarksDoneCurrentAndLaterSteps) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    const auto& entries = view->progressContent->progressList;
    // Fatal, because the loop below indexes the four expected states by entry: a fifth entry would
    // read past the array.
    ASSERT_EQ(entries.size(), 4u);
    flow->listingStep.SetValue(ListingStepType::SelectTargetUser);
    // The current step is the third, index 2: entries 0 and 1 are done, 2 is in progress and 3 is
    // not reached.
    const State expected[] = {State::Completed, State::Completed, State::Progressing, State::NotReach};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* item = entries[i].item.Get();
        EXPECT_EQ(item->CurrentState(), expected[i]);
        // Exactly one state object shows.
        EXPECT_EQ(item->notReachObject->activeSelf(), expected[i] == State::NotReach);
        EXPECT_EQ(item->progressingObject->activeSelf(), expected[i] == State::Progressing);
        EXPECT_EQ(item->completedObject->activeSelf(), expected[i] == State::Completed);
        // An entry may come without a connector, hence the check. A connector is on up to and
        // including the current step: with index 2 current, the one of entry 2 is on and that of
        // entry 3 is off.
        if (entries[i].connector) {
            EXPECT_EQ(entries[i].connector->activeSelf(), i <= 2);
        }
    }
    // Going back un-reaches the later marks.
    flow->listingStep.SetValue(ListingStepType::SelectListingItem);
    EXPECT_EQ(entries[0].item->CurrentState(), State::Progressing);
    EXPECT_EQ(entries[1].item->CurrentState(), State::NotReach);
    EXPECT_FALSE(entries[1].connector->activeSelf());
}

// The button looks at what the current step needs, not at the listing as a whole: an item set
// earlier doesn't enable it in the step for wanted items.
TEST_F(TradeListingViewTest, NextFollowsWhatTheStepHas) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(NextEnabled(*view)) << "no item yet";
    flow->listingItem.SetValue(MakeRow("D1"));
    EXPECT_TRUE(NextEnabled(*view));
    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    EXPECT_FALSE(NextEnabled(*view)) << "no wanted item yet";
    Wish({"W1"});
    EXPECT_TRUE(NextEnabled(*view));
    flow->listingStep.SetValue(ListingStepType::SelectTargetUser);
    // Enabled with no user chosen, since the audience a new flow starts with is PUBLIC and that
    // needs nobody named.
    EXPECT_TRUE(NextEnabled(*view));
    // Changing the audience alone has to take the button away again; the step stays the same.
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    EXPECT_FALSE(NextEnabled(*view)) << "nobody named";
    flow->selectedUser.SetValue(User("Bea"));
    EXPECT_TRUE(NextEnabled(*view));
    // Clearing the user must be noticed as well as setting one, or a private listing could go on
    // without its user.
    flow->selectedUser.SetValue(nullptr);
    EXPECT_FALSE(NextEnabled(*view));
}

TEST_F(TradeListingViewTest, TheListedItemIsDeletableOnlyInItsOwnStepAndTheWantedItemsChangeList) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    Fill(ListingStepType::SelectListingItem);
    // Taken once and read again at Confirm: the tile stays the same object and only its Delete
    // option changes with the step.
    auto* tile = view->listedItemContent->tradeItemContent->selectedItemObject.Get();
    EXPECT_TRUE(tile->HasOption(ItemShow::Delete));
    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    // The large cells with their delete marks and the add slot behind them.
    EXPECT_EQ(ShownCells(*view->wishItemContent), (Strings{"W1", "W2", "+"}));
    EXPECT_EQ(view->wishItemContent->bodyLabel->text(), TradeListingView::WishItemBody);
    EXPECT_EQ(view->wishItemContent->subBodyLabel->text(), TradeListingView::WishItemSubBody);
    flow->listingStep.SetValue(ListingStepType::Confirm);
    EXPECT_FALSE(tile->HasOption(ItemShow::Delete));
    // Both wanted items are still there at Confirm, now as small tiles. The lines below check that
    // the large cells, the body texts and the add button of the selecting step are gone, so the
    // two forms never show together.
    EXPECT_EQ(ShownIds(*view->wishItemContent), (Strings{"W1", "W2"}));
    EXPECT_FALSE(view->wishItemContent->bodyRoot->activeSelf()) << "no body texts outside their step";
    EXPECT_FALSE(view->wishItemContent->addItemButton->gameObject()->activeSelf());
    EXPECT_TRUE(view->wishItemContent->itemRoot->gameObject()->activeSelf());
    EXPECT_FALSE(view->wishItemContent->largeItemRoot->gameObject()->activeSelf()) << "the large cells go";
}

TEST_F(TradeListingViewTest, TheDescriptionStatesTheTermOfTheAudience) {
    // The two terms differ, 7 days in general and 1 day for a private listing, so the text tells
    // which of them was used.
    TradeListingView* view = OpenListing(50, 7, 1);
    ASSERT_NE(view, nullptr);
    const auto& text = view->descriptionLabel->text();
    EXPECT_NE(text.find("最大7日間"), std::string::npos) << text;
    // The second line has to begin with an ideographic space, U+3000, as its indent. Searching for
    // the line break and the space together with the words catches a lost indent.
    EXPECT_NE(text.find("\n\u3000plumettaがお預かりします"), std::string::npos) << text;
    // Switches to the private term of 1 day, which the label gives as 1 * 24 = 24 hours, while the
    // 7 above stays in days.
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    // One day is said in hours.
    EXPECT_NE(view->descriptionLabel->text().find("最大24時間"), std::string::npos) << view->descriptionLabel->text();
    EXPECT_EQ(view->feeLabel->text(), "50");
}

TEST_F(TradeListingViewTest, TheSelectorShowsTheAudienceAndTheNamedUser) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    flow->listingStep.SetValue(ListingStepType::SelectTargetUser);
    const TradeTargetSelector& selector = *view->targetSelector;
    // Collects the types of the entries that are on. Comparing the result with a list of one
    // proves both that the right entry is on and that no other is.
    const auto onOnes = [&] {
        std::vector<pb::TradeOpenType::Enum> on;
        for (const auto& entry : selector.targetList)
            if (entry.item->IsOn()) on.push_back(entry.item->TargetType());
        return on;
    };
    EXPECT_EQ(onOnes(), std::vector<pb::TradeOpenType::Enum>{pb::TradeOpenType::PUBLIC});
    EXPECT_FALSE(selector.searchUserRoot->activeSelf());
    EXPECT_EQ(selector.targetList[1].item->label->text(), "相互フォロー");

    // The search row belongs to PRIVATE alone of the two audiences tried here. With nobody chosen
    // it shows the placeholder, and its button offers a search.
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    EXPECT_EQ(onOnes(), std::vector<pb::TradeOpenType::Enum>{pb::TradeOpenType::PRIVATE});
    EXPECT_TRUE(selector.searchUserRoot->activeSelf());
    EXPECT_TRUE(selector.noUserObject->activeSelf());
    EXPECT_FALSE(selector.userInfoRoot->activeSelf());
    EXPECT_EQ(selector.searchButtonLabel->text(), TradeTargetSelector::SearchText);

    // Naming a user swaps the placeholder for the user's row and turns the button's label from
    // searching to changing.
    flow->selectedUser.SetValue(User("Bea"));
    EXPECT_FALSE(selector.noUserObject->activeSelf());
    EXPECT_TRUE(selector.userInfoRoot->activeSelf());
    EXPECT_EQ(selector.searchButtonLabel->text(), TradeTargetSelector::ChangeText);
    EXPECT_EQ(selector.userInfoItem->userInfoItem->CurrentUserName(), "Bea");
    // The name also goes to the view's separate target content, although the selector's step is
    // still current, so it is there before Confirm is reached.
    EXPECT_EQ(view->targetContent->userInfoItem->userInfoItem->CurrentUserName(), "Bea");

    // The way back matters too: a cleared user must bring back the placeholder and the search
    // label, not leave the old row.
    flow->selectedUser.SetValue(nullptr);
    EXPECT_TRUE(selector.noUserObject->activeSelf());
    EXPECT_EQ(selector.searchButtonLabel->text(), TradeTargetSelector::SearchText);
}

TEST_F(TradeListingViewTest, EveryStepSlidesInFromItsSideAndFadesIn) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    // Lets anything started by opening the screen run out, so the resting place, x 0 and alpha 1,
    // is known before the first step change.
    clock.AdvanceFrames(30);
    auto* content = view->scrollContent.Get();
    auto* group = view->scrollContentGroup.Get();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    // Checked before any time passes: the step change itself puts the column at its offset and
    // makes it transparent, so the new step's content doesn't flash at the resting place first.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, TradeListingView::TransitionOffset);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    // After 0.15 s the column must be strictly between start and end. The further 0.3 s below make
    // 0.45 s in all, by which time it has to be at rest.
    clock.Advance(0.05);
    clock.Advance(0.1);
    EXPECT_GT(content->anchoredPosition().x, 0);
    EXPECT_LT(content->anchoredPosition().x, TradeListingView::TransitionOffset);
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    clock.Advance(0.3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    // Back comes in from the other side; a step during a transition starts afresh.
    flow->listingStep.SetValue(ListingStepType::SelectListingItem);
    clock.Advance(0.05);
    clock.Advance(0.1);
    // Comes 0.15 s into the previous transition. The column must jump to the full negative offset
    // instead of going on from where it was. None counts as a step back from the listing item, so
    // the side is the same.
    flow->listingStep.SetValue(ListingStepType::None);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -TradeListingView::TransitionOffset);
    clock.Advance(0.05);
    clock.Advance(0.1);
    EXPECT_LT(content->anchoredPosition().x, 0);
    EXPECT_GT(content->anchoredPosition().x, -TradeListingView::TransitionOffset);
    clock.Advance(0.3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(TradeListingViewTest, TheColumnLeavesRoomForTheNextButtonRoundedHalfToEven) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    auto* layout = view->scrollContentLayout.Get();
    const float nextHeight = Tamsine::UI::TemplatePlacement::RectOf(view->nextButton->gameObject())->rect().height();
    // nearbyint follows the current rounding mode, by default half to even, and so matches how the
    // view turns its float sum into a whole padding.
    EXPECT_EQ(layout->padding().bottom, static_cast<int>(std::nearbyint(layout->spacing() * 2 + nextHeight)));
    // 0.25 + 100 + 0.25 is half way: it rounds to the even 100.
    layout->SetSpacing(0.25f);
    Tamsine::UI::TemplatePlacement::RectOf(view->nextButton->gameObject())->SetSizeDelta({600, 100});
    // The spacing and the button's height are changed first, and the step change then makes the
    // view work out the padding again.
    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    // The sum is 0.25 * 2 + 100 = 100.5; rounding half up would give 101 here.
    EXPECT_EQ(layout->padding().bottom, 100);
    layout->SetSpacing(20);
    flow->listingStep.SetValue(ListingStepType::Confirm);
    // Just one spacing remains: 20, and not 20 * 2 + 100 = 140 as it would be with the button
    // showing.
    EXPECT_EQ(layout->padding().bottom, 20) << "no button at Confirm";
}

TEST_F(TradeListingViewTest, TheColumnIsAtLeastAsTallAsTheViewportEveryFrame) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(2);
    const float tall = view->scrollViewport->rect().height();
    EXPECT_FLOAT_EQ(view->scrollContentSize->minHeight(), tall);
    // Lowers the viewport's top edge so that it gets shorter. Neither the step nor the listing
    // changes, so the new minimum height can come only from the frames that follow.
    view->scrollViewport->SetOffsetMax({0, -400});
    clock.AdvanceFrames(2);
    EXPECT_FLOAT_EQ(view->scrollContentSize->minHeight(), view->scrollViewport->rect().height());
    // Makes sure the viewport really shrank; otherwise the comparison above would hold without
    // anything having been followed.
    EXPECT_LT(view->scrollContentSize->minHeight(), tall);
}

TEST_F(TradeListingViewTest, TheWantedItemsBlockGrowsWithItsLargeCellsSoTheLastScrollsClearOfNext) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    auto* block = Tamsine::UI::TemplatePlacement::RectOf(view->wishItemContent->gameObject());
    // Read before the step for wanted items sizes the block, as the upper bound for its height at
    // Confirm.
    const float templateHeight = block->sizeDelta().y;
    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    Wish({"W1"});
    const float oneCell = block->sizeDelta().y;
    // Five is the number the screen itself names as the most, so this is the tallest the block
    // gets here.
    Wish({"W1", "W2", "W3", "W4", "W5"});
    const float fiveCells = block->sizeDelta().y;
    EXPECT_GT(fiveCells, oneCell);
    // The heights of the column and the viewport are compared after a few frames, so the layout
    // has taken in the taller block.
    clock.AdvanceFrames(3);
    EXPECT_GT(view->scrollContent->rect().height(), view->scrollViewport->rect().height()) << "the column scrolls";
    // The last cell ends inside the block.
    auto* last = Tamsine::UI::TemplatePlacement::RectOf(view->wishItemContent->LargeItemObjects()[4]->gameObject());
    Engine::Vector3 lastCorners[4];
    Engine::Vector3 blockCorners[4];
    last->GetWorldCorners(lastCorners);
    block->GetWorldCorners(blockCorners);
    // Corner 0 is a lower corner, so a y no smaller than the block's means that the cell doesn't
    // stick out below it.
    EXPECT_GE(lastCorners[0].y, blockCorners[0].y);
    flow->listingStep.SetValue(ListingStepType::Confirm);
    // The five wanted items are still set, yet the block must be lower than with a single large
    // cell, or Confirm would show a gap under its tiles.
    EXPECT_LT(block->sizeDelta().y, oneCell) << "the block ends under its row of small tiles";
    EXPECT_LE(block->sizeDelta().y, templateHeight);
    auto* tile = Tamsine::UI::TemplatePlacement::RectOf(view->wishItemContent->ItemObjects()[0]->gameObject());
    Engine::Vector3 tileCorners[4];
    tile->GetWorldCorners(tileCorners);
    // Read again, because the block has shrunk since its corners were last taken.
    block->GetWorldCorners(blockCorners);
    EXPECT_GE(tileCorners[0].y, blockCorners[0].y);
}

TEST_F(TradeListingViewTest, TapsComeOutOfTheirStreams) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    // Gives the step its item; without one the Next button is disabled and the first tap would
    // report nothing.
    Fill(ListingStepType::SelectListingItem);
    // One list for the streams together, so the final comparison checks their order as well. The
    // streams for selecting and removing an item are subscribed too but expected to stay silent.
    Strings events;
    view->OnNextObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("next"); }).AddTo(subscriptions);
    view->OnBackObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("back"); }).AddTo(subscriptions);
    view->OnSelectItemObservable().Subscribe([&](const std::string& id) { events.push_back("item " + id); }).AddTo(subscriptions);
    view->OnUnselectListingItemObservable()
        .Subscribe([&](const std::string& id) { events.push_back("unlist " + id); })
        .AddTo(subscriptions);
    view->OnSelectListingItemObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("add listed"); }).AddTo(subscriptions);
    view->OnSelectTradeTargetObservable()
        .Subscribe([&](pb::TradeOpenType::Enum type) { events.push_back(pb::TradeOpenType::Enum_Name(type)); })
        .AddTo(subscriptions);
    view->OnSearchUserObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("search"); }).AddTo(subscriptions);
    view->OpenProfileObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("profile"); }).AddTo(subscriptions);

    Tap(view->nextButton.Get());
    Tap(view->header->backButton.Get());
    // The back key is reported as handled and comes out of the same stream as the header's button,
    // which accounts for the second "back" in the list.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceFrames(5);
    Tap(view->listedItemContent->tradeItemContent->addItemButton.Get());
    // The search button and the user row show only in this step, for a private audience and, for
    // the row, with a user named. The three lines set that up before the taps.
    flow->listingStep.SetValue(ListingStepType::SelectTargetUser);
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    flow->selectedUser.SetValue(User("Bea"));
    Tap(view->targetSelector->targetList[2].item->button.Get());
    Tap(view->targetSelector->searchButton.Get());
    Tap(view->targetSelector->userInfoItemButton.Get());
    flow->listingStep.SetValue(ListingStepType::Confirm);
    // The buttons of the Confirm step share the streams of Next and of the header's back button,
    // so a listener needs no case for them: the list ends in another "next" and "back".
    Tap(view->confirmButton.Get());
    Tap(view->backButton.Get());
    EXPECT_EQ(events, (Strings{"next", "back", "back", "add listed", "FOLLOWER", "search", "profile", "next", "back"}));
    EXPECT_FALSE(view->Closed()) << "the back key only asks";
}

TEST_F(TradeListingViewTest, AScreenClosedByAStepHandlerIgnoresItsFlowFromThenOn) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    // As the flow's owner does once the step leaves the working range.
    flow->listingStep
        .Subscribe([view](ListingStepType step) {
            // Disposes the view from inside the step's own notification, while the flow is still
            // delivering the value. The check on Closed keeps a repeated None from disposing it
            // twice.
            if (step == ListingStepType::None && !view->Closed()) view->Dispose();
        })
        .AddTo(subscriptions);
    flow->listingStep.SetValue(ListingStepType::None);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(view->Closed());
    // Writes to the item, the wanted items, the step, the user and the audience in turn, so a
    // binding left over from any of them would run against the closed view.
    Fill(ListingStepType::Confirm);
    flow->selectedUser.SetValue(User("Bea"));
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    clock.AdvanceFrames(3);
    // Getting here without a crash is the result; there is no view left to read.
    SUCCEED();
}

// Wraps the same fixture, so the pictures are taken of a screen opened and driven just as in the
// tests above.
class TradeListingPictureTest : public ScreenText::ViewPictures<TradeListingViewFixture> {
protected:
    TradeListingPictureTest() : ViewPictures("trade_", 30) {}
};

TEST_F(TradeListingPictureTest, EveryStepShowsItsTexts) {
    TradeListingView* view = OpenListing(50, 7, 1);
    ASSERT_NE(view, nullptr);
    flow->listingItem.SetValue(MakeRow("D1", "春のワンピース"));
    auto png = Shot("listing_item");
    // The block of wanted items is hidden in this step, so ほしいアイテム can't be read from it and has
    // to come from elsewhere on the screen.
    EXPECT_TRUE(ScreenText::Shows(png, {"出品手続き", "出品アイテム", "春のワンピース", "ほしいアイテム", "公開範囲",
                                        "確認", "次へ"}))
        << ScreenText::Read(png);

    flow->listingStep.SetValue(ListingStepType::SelectWishItems);
    Wish({"W1"});
    png = Shot("listing_wish");
    EXPECT_TRUE(ScreenText::Shows(png, {"ほしいアイテム", "登録したアイテムの中から相手がいずれか1つを選んで交換します",
                                        "最大5個まで", "W1"}))
        << ScreenText::Read(png);

    flow->listingStep.SetValue(ListingStepType::SelectTargetUser);
    flow->listingTarget.SetValue(pb::TradeOpenType::PRIVATE);
    // Taken before a user is named, so the picture holds the prompt to choose one and the search
    // label.
    png = Shot("listing_target");
    EXPECT_TRUE(ScreenText::Shows(png, {"トレードできるユーザー", "全員", "相互フォロー", "フォロワー", "ユーザー指定",
                                        "ユーザーを選択してください", "検索"}))
        << ScreenText::Read(png);

    flow->selectedUser.SetValue(User("Bea"));
    flow->listingStep.SetValue(ListingStepType::Confirm);
    // The currency item appears only at Confirm, and the test gives it its option itself before
    // the picture is taken.
    view->CurrencyItem()->SetOption(Tamsine::UI::CurrencyItem::Option::PrimaryCoin);
    png = Shot("listing_confirm");
    EXPECT_TRUE(ScreenText::Shows(png, {"出品手続き", "春のワンピース", "交換", "ほしいアイテム", "トレードできるユーザー",
                                        "ユーザー指定", "Bea"}))
        << ScreenText::Read(png);
    // The rest of the column, scrolled up.
    view->scrollContent->SetAnchoredPosition({0, 700});
    png = Shot("listing_confirm_end");
    // The term reads 24 hours and not 7 days because the audience is still PRIVATE from the step
    // before, which picks the private term of 1 day.
    EXPECT_TRUE(ScreenText::Shows(png, {"手数料", "50", "ダイヤ", "トレード成立まで", "plumettaがお預かりします",
                                        "最大24時間", "返却されます", "出品する", "戻る"}))
        << ScreenText::Read(png);
}

}  // namespace
}  // namespace TradeCellsTesting
