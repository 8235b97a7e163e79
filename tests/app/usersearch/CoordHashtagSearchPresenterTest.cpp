// The caption's hashtag picker over the local server with the real hashtag service: the fresh top
// page at each opening without campaign explanations or hidden campaigns, taps that only fill the
// field, done with and without a tag, refused tags disabling done, and the presenter asked again
// or going away while the picker or a search is on its way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/control/DoneButton.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "tests/app/usersearch/UserSearchPresenterFixture.h"

namespace UserSearchTesting {
namespace {

using Tamsine::UI::CoordHashtagSearchView;
using Tamsine::UserSearch::CoordHashtagSearchPresenter;

// Rows as Describe writes them from the data. The campaign row carries "delete" here although the
// picker's cells do not offer it, which the cell test checks separately.
const Lines PickerTopPage{"header キャンペーン中", "campaign glimmfes 12 delete", "header 履歴", "history summer 30 delete",
                          "header おすすめのタグ", "normal sunset 5"};

// Holds the presenter under test on top of the base fixture's server, clock, layers and hashtag
// service. Tests call BuildPicker first, then OpenPicker, and then type or press through the view;
// the helpers advance the clock by hand.
class CoordHashtagSearchPresenterTest : public UserSearchFixture {
protected:
    // The picker was given raw pointers to the layers and the hashtag service, so it has to go
    // before the base fixture takes those down.
    void TearDown() override {
        for (auto& subscription : pickerSubscriptions) subscription.Dispose();
        picker.reset();
        UserSearchFixture::TearDown();
    }
    // Build has to come first, because the presenter is constructed from the layers and hashTags
    // it sets up. The subscription is made before any opening, so no tag is missed.
    void BuildPicker(const Json& seed = SearchSeed()) {
        Build(seed);
        picker = std::make_unique<CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), layers.get(), hashTags.get());
        pickerSubscriptions.push_back(picker->SelectTagObservable().Subscribe([this](const std::string& tag) {
            // Whether the picker had started closing when the tag came.
            picked.push_back(tag + (picker && picker->ListView() ? "" : " (closing)"));
        }));
    }
    // Returns null when no picker stands after the wait, which callers assert on. The extra frames
    // and the drain let the view and the top page's answer settle.
    CoordHashtagSearchView* OpenPicker() {
        Wait(picker->OpenSelectTagModeAsync());
        clock.AdvanceFrames(3);
        Drain();
        return picker->ListView();
    }
    // Typed into the picker's field as a finger would, then the answer awaited.
    void TypeTag(const std::string& text) {
        CoordHashtagSearchView* view = picker->ListView();
        // A fatal assertion leaves only this helper, not the test that called it, so the test's
        // later expectations still run.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->inputField.Get(), nullptr);
        view->inputField->onTextChanged().Invoke(text);
        clock.AdvanceFrames(1);
        Drain();
    }
    // Advances just two frames, so a test that expects the view to be gone from its layer advances
    // further itself.
    void PressDone() {
        CoordHashtagSearchView* view = picker->ListView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->doneButton.Get(), nullptr);
        Tap(view->doneButton->button.Get());
        clock.AdvanceFrames(2);
    }
    // Describes the rows the picker lists; the similarly named field picked holds the tags it has
    // published.
    Lines Picked() { return DescribeAll(picker->DisplayModel()); }
    // Asks the layer instead of the presenter, so a view left behind after its presenter is gone
    // is still counted. Views already marked closed are left out.
    std::size_t Pickers() {
        std::size_t open = 0;
        for (auto* view : layers->GetAll<CoordHashtagSearchView>(Tamsine::LayerType::Front,
                                                                 Tamsine::SubLayerType::CoordHashtagSearchView))
            open += !view->Closed();
        return open;
    }

    std::unique_ptr<CoordHashtagSearchPresenter> picker;
    std::vector<Engine::Disposable> pickerSubscriptions;
    Lines picked;
};

TEST_F(CoordHashtagSearchPresenterTest, OpeningShowsAFreshTopPageWithoutTheCampaignExplanation) {
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FieldText(), "#");
    EXPECT_EQ(view->InputValue().Value(), "#");
    // With the mark alone in the field the count is the full 50, so the mark itself takes up none
    // of the letters.
    EXPECT_EQ(view->CountText(), "50");
    EXPECT_EQ(Picked(), PickerTopPage);
    EXPECT_TRUE(view->IsDoneButtonEnabled());
    EXPECT_FALSE(view->IsNoneObjectShown());
    EXPECT_EQ(CallsOf(TagInfoMethod), 1u);

    // A second opening starts from the server again, not from what the first one learnt.
    TypeTag("#sun");
    // Clear closes the picker but leaves the presenter usable, so the same one can be opened again
    // below.
    picker->Clear();
    clock.AdvanceFrames(30);
    EXPECT_EQ(Pickers(), 0u);
    view = OpenPicker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CallsOf(TagInfoMethod), 2u);
    EXPECT_EQ(view->FieldText(), "#");
    EXPECT_EQ(Picked(), PickerTopPage);
}

TEST_F(CoordHashtagSearchPresenterTest, AHiddenCampaignLeavesWithItsHeaderWhileTheOtherRowsStay) {
    BuildPicker();
    ASSERT_NE(OpenPicker(), nullptr);
    // Hidden through the service while the picker stands open: the list has to follow without a
    // new opening.
    hashTags->HideCampaign(1);
    const Lines withoutCampaign{"header 履歴", "history summer 30 delete", "header おすすめのタグ", "normal sunset 5"};
    EXPECT_EQ(Picked(), withoutCampaign);
    // Remembered for the user: the next opening's top page leaves it out too.
    picker->Clear();
    clock.AdvanceFrames(30);
    ASSERT_NE(OpenPicker(), nullptr);
    EXPECT_EQ(Picked(), withoutCampaign);
}

TEST_F(CoordHashtagSearchPresenterTest, ATappedSuggestionFillsTheFieldAndSearchesItWithoutPublishing) {
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    TypeTag("#su");
    // Suggestions come with the most used tag first: 40, 30, 5, 0.
    EXPECT_EQ(Picked(), (Lines{"normal sun 40", "normal summer 30", "normal sunset 5", "normal sunny 0"}));
    Row sunset;
    for (const auto& row : picker->DisplayModel())
        if (Describe(row.get()) == "normal sunset 5") sunset = row;
    ASSERT_NE(sunset, nullptr) << "no sunset among the completions of su";
    // Fires the row's own subject, which stands in for a finger on its cell.
    dynamic_cast<Tamsine::UI::UserListHashTagItemData*>(sunset.get())->OnSelectSubject.OnNext({});
    clock.AdvanceFrames(1);
    Drain();
    EXPECT_EQ(view->FieldText(), "#sunset");
    EXPECT_EQ(view->InputValue().Value(), "#sunset");
    // The second argument narrows the count to requests holding that text. The tag is sent without
    // its mark, and filling the field must not search for it twice.
    EXPECT_EQ(CallsOf(SearchTagMethod, "tag: \"sunset\""), 1u);
    EXPECT_EQ(Picked(), Lines{"normal sunset 5"});
    // A tap is not a choice: nothing is published and the same view stays open until done is
    // pressed.
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(picker->ListView(), view);
}

TEST_F(CoordHashtagSearchPresenterTest, DoneHandsOutTheTagWithoutItsMarkOnceBeforeClosingAndNothingForTheMarkAlone) {
    struct Case {
        const char* name;
        std::string typed;
        Lines published;
    };
    // Mark and spaces are dropped before publishing: "# a b" gives "ab", while "#" leaves nothing,
    // so no tag goes out though the picker still closes.
    const std::vector<Case> cases{
        {"the mark alone", "#", {}},
        {"a tag", "#sunset", {"sunset"}},
        {"spaces typed inside", "# a b", {"ab"}},
        {"kana", "#なつ", {"なつ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the running fixture by hand and sets up a fresh one below, so each case has its own
        // server state. The framework's own SetUp and TearDown close the pairs at both ends.
        TearDown();
        // The screens of the round before finish closing.
        clock.AdvanceFrames(30);
        // These members outlive a TearDown, so what the previous case left in them is emptied by
        // hand.
        campaigns.running.clear();
        picked.clear();
        SetUp();
        BuildPicker();
        ASSERT_NE(OpenPicker(), nullptr);
        TypeTag(c.typed);
        PressDone();
        // Also checks the order: a tag published after the view was let go would read "sunset
        // (closing)" and fail to match.
        EXPECT_EQ(picked, c.published);
        EXPECT_EQ(picker->ListView(), nullptr);
        clock.AdvanceFrames(30);
        EXPECT_EQ(Pickers(), 0u);
    }
}

TEST_F(CoordHashtagSearchPresenterTest, ARefusedTagShowsItsCautionAndDisablesDoneUntilTheTagIsMended) {
    struct Case {
        const char* name;
        std::string typed;
        Lines rows;
    };
    // The mark is not counted as a letter: "#" with 51 letters is refused, while "#" with 50 is
    // accepted at the end of the test.
    const std::vector<Case> cases{
        {"a sign", "#sun!", {"caution 使用できない文字が含まれています"}},
        {"51 letters", "#" + std::string(51, 'a'), {"caution 文字数は50文字までです"}},
        {"a banned word", "#bad", {"caution 使用できない文字列が含まれています"}},
    };
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeTag(c.typed);
        EXPECT_EQ(Picked(), c.rows);
        EXPECT_FALSE(view->IsDoneButtonEnabled());
        // The caution is itself a row, so the list does not count as empty.
        EXPECT_FALSE(view->IsNoneObjectShown());
        // Mending the tag brings done back, so the next case starts from an enabled button and its
        // disabling is really seen.
        TypeTag("#sun");
        EXPECT_TRUE(view->IsDoneButtonEnabled());
    }
    // No tag matches: an empty list says so and done stays possible.
    TypeTag("#zzz");
    EXPECT_EQ(Picked(), Lines{});
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_TRUE(view->IsDoneButtonEnabled());
    // Exactly 50 letters is a tag.
    TypeTag("#" + std::string(50, 'a'));
    EXPECT_TRUE(view->IsDoneButtonEnabled());
}

TEST_F(CoordHashtagSearchPresenterTest, CampaignRowsOfferNoDeleteInThePicker) {
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(5);
    ASSERT_NE(view->ScrollListView(), nullptr);
    // Counted so that the test cannot pass merely because no campaign cell was on screen.
    int campaignCells = 0;
    for (auto* cell : view->ScrollListView()->ActiveCells()) {
        auto* tag = dynamic_cast<Tamsine::UI::UserListHashTagItem*>(cell);
        if (!tag) continue;
        EXPECT_FALSE(tag->CanDeleteCampaign);
        if (tag->Current() && tag->Current()->tagDataType == Tamsine::UI::TagDataType::Campaign) {
            ++campaignCells;
            EXPECT_FALSE(tag->IsDeleteShown());
        }
        // History rows keep their delete button, which shows that the restriction is on campaigns
        // and not on the whole picker.
        if (tag->Current() && tag->Current()->tagDataType == Tamsine::UI::TagDataType::History) {
            EXPECT_TRUE(tag->IsDeleteShown());
        }
    }
    EXPECT_EQ(campaignCells, 1);
}

TEST_F(CoordHashtagSearchPresenterTest, APublicationShowsItsRowsInOrderEachBoundOnce) {
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view->ScrollListView();
    ASSERT_NE(list, nullptr);
    Lines displayed;
    // Subscribed once the top page is already shown, so displayed holds just the bindings caused
    // by the search below.
    Engine::Disposable watching = list->OnDisplayObs().Subscribe(
        [&displayed](const auto& shown) { displayed.push_back(Describe(shown.first.get())); });
    TypeTag("#su");
    const Lines rows{"normal sun 40", "normal summer 30", "normal sunset 5", "normal sunny 0"};
    ASSERT_EQ(Picked(), rows);
    // Every row is bound once, in the collection's order, on a cell showing that very row.
    EXPECT_EQ(displayed, rows);
    const auto cells = list->ActiveCells();
    ASSERT_EQ(cells.size(), rows.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->currentIndex, static_cast<int>(i));
        // Compares ids as well as positions, since a reused cell could sit at the right index and
        // still hold another row's data.
        EXPECT_EQ(cells[i]->dataId, picker->DisplayModel()[static_cast<int>(i)]->id);
    }
    // The handler writes into a local of this test, so it is ended here, before the fixture takes
    // the list down.
    watching.Dispose();
}

// ---- asked again and going away

TEST_F(CoordHashtagSearchPresenterTest, OpeningAgainWhileThePickerComesOrStandsOpensOne) {
    BuildPicker();
    auto first = picker->OpenSelectTagModeAsync();
    // Asked while the first opening is still on its way: it neither waits for that one nor starts
    // another.
    auto second = picker->OpenSelectTagModeAsync();
    EXPECT_TRUE(second.IsCompleted()) << "a second opening completes at once";
    Wait(std::move(first));
    Drain();
    EXPECT_EQ(Pickers(), 1u);
    TypeTag("#sun");
    Wait(picker->OpenSelectTagModeAsync());
    Drain();
    EXPECT_EQ(Pickers(), 1u);
    // Nothing was cleared by the second ask.
    EXPECT_EQ(picker->ListView()->InputValue().Value(), "#sun");
    // Three asks, one opening, one request for the top page.
    EXPECT_EQ(CallsOf(TagInfoMethod), 1u);
}

TEST_F(CoordHashtagSearchPresenterTest, APickerArrivingAfterTheDisposeIsClosedAgain) {
    BuildPicker();
    auto opening = picker->OpenSelectTagModeAsync();
    // The opening is still running here, so the view arrives for a presenter that no longer wants
    // it and has to be closed on arrival.
    picker->Dispose();
    Wait(std::move(opening));
    clock.AdvanceFrames(30);
    EXPECT_EQ(Pickers(), 0u);
    EXPECT_EQ(picker->ListView(), nullptr);
    auto again = std::make_unique<CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), layers.get(), hashTags.get());
    auto coming = again->OpenSelectTagModeAsync();
    // The same race with the presenter destroyed instead of disposed: the opening's task still has
    // to finish without it.
    again.reset();
    Wait(std::move(coming));
    clock.AdvanceFrames(30);
    EXPECT_EQ(Pickers(), 0u);
}

TEST_F(CoordHashtagSearchPresenterTest, ASubscriberMayEndThePresenterOnTheTag) {
    BuildPicker();
    ASSERT_NE(OpenPicker(), nullptr);
    // Added after the recording subscriber, this one destroys the presenter from inside its own
    // publication, while the done press is still being handled.
    pickerSubscriptions.push_back(picker->SelectTagObservable().Subscribe([this](const std::string&) { picker.reset(); }));
    TypeTag("#sun");
    PressDone();
    EXPECT_EQ(picker, nullptr);
    clock.AdvanceFrames(30);
    EXPECT_EQ(Pickers(), 0u) << "the picker goes with its presenter";
}

TEST_F(CoordHashtagSearchPresenterTest, DisposingWhileASearchWaitsClosesThePickerAndDropsTheAnswer) {
    BuildPicker();
    CoordHashtagSearchView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    // Has to be set before the text changes, or the search could be answered before the Dispose.
    Hold(SearchTagMethod);
    view->inputField->onTextChanged().Invoke("#sunset");
    // Makes sure the request has reached the server, so Dispose really meets a search that is
    // waiting.
    ASSERT_TRUE(WaitHeld(SearchTagMethod));
    picker->Dispose();
    Drain();
    clock.AdvanceFrames(30);
    EXPECT_EQ(Pickers(), 0u);
    // The rows of the top page are gone too, and the dropped answer put none in their place.
    EXPECT_EQ(picker->DisplayModel().Count(), 0);
    EXPECT_TRUE(picked.empty());
}

}  // namespace
}  // namespace UserSearchTesting
