// The search screen over the local server with the real hashtag service and account model: both
// modes and both tabs, the recommended users, the select mode's texts and action, the taps on tag
// and account rows, history deletion and campaign rows, one request per keyword, and the presenter
// going away or being asked again while the screen or a search is still on its way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "tests/app/usersearch/UserSearchPresenterFixture.h"

namespace UserSearchTesting {
namespace {

using Tamsine::UI::UserListHashTagCampaignItem;
using Tamsine::UI::UserListHashTagItem;

// The campaign row carries the delete mark in its data even though its cell shows no delete
// button; the test of the campaign rows checks that difference.
const Lines TopPage{"header キャンペーン中",
                    "campaign glimmfes 12 delete",
                    "explain 夏のコーデを投稿しよう news-7",
                    "header 履歴",
                    "history summer 30 delete",
                    "header おすすめのタグ",
                    "normal sunset 5"};

class UserSearchPresenterTest : public UserSearchFixture {};

// The cells the list has bound, of one kind.
template <class Cell>
std::vector<Cell*> CellsOf(Tamsine::UI::UserListView* view) {
    // Holds only cells that exist at the moment, so advance a few frames after opening before
    // asking. A missing view or list gives an empty result, and a loop over it would check
    // nothing; assert on the size first.
    std::vector<Cell*> cells;
    if (!view || !view->ScrollListView()) return cells;
    for (auto* cell : view->ScrollListView()->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell)) cells.push_back(typed);
    return cells;
}

TEST_F(UserSearchPresenterTest, TheNormalModeOpensOnTheTagTopPageWithBothTabsAndTheKeywordPlaceholder) {
    Build();
    UserListView* view = Open(TabType::HashTag);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(presenter->IsSelectAccountMode());
    EXPECT_FALSE(view->IsSelectMode());
    ASSERT_NE(view->tabSelector.Get(), nullptr);
    EXPECT_TRUE(view->tabSelector->gameObject()->activeSelf());
    ASSERT_EQ(view->tabSelector->TabItems().size(), 2u);
    ASSERT_NE(view->header->input.Get(), nullptr);
    EXPECT_EQ(view->header->input->PlaceHolder(), Presenter::NormalPlaceholder);
    // With the field still empty, the tag tab shows the campaign, the history and the
    // recommendation, each under its own header.
    EXPECT_EQ(Shown(TabType::HashTag), TopPage);
    EXPECT_FALSE(NoneShown());

    // A keyword lists the server's completions, most posts first; the tab keeps the field's text.
    Type("sun");
    // summer shares only "su" with the keyword and drops out, while sunny stays in the list with
    // no posts at all.
    EXPECT_EQ(Shown(TabType::HashTag), (Lines{"normal sun 40", "normal sunset 5", "normal sunny 0"}));
    EXPECT_EQ(CallsOf(SearchTagMethod, "tag: \"sun\""), 1u);
    // A rejected keyword shows the service's caution as a row.
    Type("su n!");
    EXPECT_EQ(Shown(TabType::HashTag), (Lines{"caution 使用できない文字が含まれています"}));
    // The caution is itself a row, so the list does not count as empty.
    EXPECT_FALSE(NoneShown());
}

TEST_F(UserSearchPresenterTest, TrailingSpacesAndTabSwitchesAskTheServerNothingNew) {
    Build();
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    Type("sun");
    Type("sun  ");
    Type("\u3000sun");
    EXPECT_EQ(CallsOf(SearchTagMethod), 1u);
    // The account tab asks for the same text once; back on the tag tab the cached answer serves.
    TapTab(1);
    EXPECT_EQ(presenter->CurrentTab(), TabType::User);
    TapTab(0);
    TapTab(1);
    // Counted without a request text, so an extra call would show up whatever keyword it carried.
    EXPECT_EQ(CallsOf(SearchTagMethod), 1u);
    EXPECT_EQ(CallsOf(SearchUserMethod), 1u);
    EXPECT_EQ(Shown(TabType::HashTag), (Lines{"normal sun 40", "normal sunset 5", "normal sunny 0"}));
}

TEST_F(UserSearchPresenterTest, ATappedTagIsPublishedOnceAndClosesTheScreen) {
    Build();
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    Row summer = RowOf(TabType::HashTag, "history summer 30 delete");
    ASSERT_NE(summer, nullptr);
    auto* tag = dynamic_cast<Tamsine::UI::UserListHashTagItemData*>(summer.get());
    // Fires the subject of the row's data instead of clicking a cell, so the test does not depend
    // on which cells are bound.
    tag->OnSelectSubject.OnNext({});
    EXPECT_EQ(selectedTags, Lines{"summer"});
    // The presenter lets go of the view at once, but the screen needs some frames to close, hence
    // the wait before the screens are counted.
    EXPECT_EQ(presenter->ListView(), nullptr);
    clock.AdvanceFrames(30);
    EXPECT_EQ(UserListViews(), 0u);
}

TEST_F(UserSearchPresenterTest, DeletingTheLastHistoryRowTakesItsHeaderAndTellsTheServer) {
    Build();
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    Row summer = RowOf(TabType::HashTag, "history summer 30 delete");
    ASSERT_NE(summer, nullptr);
    dynamic_cast<Tamsine::UI::UserListHashTagItemData*>(summer.get())->OnDeleteSubject.OnNext({});
    // Read before any frame passes or any answer arrives: the row goes at once, and its header
    // with it because no other history row is left.
    EXPECT_EQ(Shown(TabType::HashTag), (Lines{"header キャンペーン中", "campaign glimmfes 12 delete",
                                              "explain 夏のコーデを投稿しよう news-7", "header おすすめのタグ",
                                              "normal sunset 5"}));
    Drain();
    // Id 2 is summer in the seed.
    EXPECT_EQ(CallsOf(DeleteHistoryMethod, "tag_id: 2"), 1u);
    EXPECT_TRUE(presenter->ListView() != nullptr) << "a delete keeps the screen";
}

TEST_F(UserSearchPresenterTest, CampaignRowsOfferNoDeleteAndAHiddenCampaignIsStillListed) {
    Build();
    UserListView* view = Open(TabType::HashTag);
    ASSERT_NE(view, nullptr);
    // Gives the list time to bind its cells, which the checks below look at instead of the rows.
    clock.AdvanceFrames(5);
    const auto tags = CellsOf<UserListHashTagItem>(view);
    ASSERT_FALSE(tags.empty()) << "the list bound no hashtag cell";
    for (UserListHashTagItem* cell : tags) {
        EXPECT_FALSE(cell->CanDeleteCampaign);
        if (cell->Current() && cell->Current()->tagDataType == Tamsine::UI::TagDataType::Campaign) {
            // The row's data says that it can be deleted, so it is the cell that has to keep the
            // button hidden.
            EXPECT_FALSE(cell->IsDeleteShown());
        }
    }
    hashTags->HideCampaign(1);
    // Row 0 is the header, so the campaign is row 1. Hiding adds a mark to the row and leaves the
    // number of rows as it was.
    EXPECT_EQ(Shown(TabType::HashTag).at(1), "campaign glimmfes 12 delete hidden");
    EXPECT_EQ(Shown(TabType::HashTag).size(), TopPage.size());
}

TEST_F(UserSearchPresenterTest, TheCampaignExplanationOpensItsNewsOnlyWhenItNamesOne) {
    struct Case {
        const char* name;
        const char* newsId;
        Lines published;
    };
    // The second round has an empty news id, which must show no button and publish nothing.
    for (const Case& c : {Case{"with news", "news-7", {"news-7"}}, Case{"without news", "", {}}}) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp before the body, so each round first ends what stands
        // and then starts anew. The last round is ended by GoogleTest's own TearDown.
        TearDown();
        // The screens of the round before finish closing.
        clock.AdvanceFrames(30);
        // Run appends, so the campaign of the first round would otherwise stay listed with its
        // news-7.
        campaigns.running.clear();
        // The vectors of the fixture are not emptied by TearDown, so news published in the first
        // round would count in the second.
        news.clear();
        SetUp();
        LocalServer::ApplySeedText(*server, SearchSeed().dump());
        // Build always names news-7, so the objects are put together by hand here to vary the news
        // id, in the same order as in Build.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
        campaigns.Run(1, "campaign-1", "夏のコーデを投稿しよう", c.newsId);
        hashTags = std::make_unique<HashTagService>([this] { return core; }, campaigns, db->HideCampaignIdAccessor());
        model = std::make_unique<Tamsine::UserSearch::Model>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, follows, fans);
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, model.get(), hashTags.get());
        subscriptions.push_back(presenter->OpenNewsObservable().Subscribe(
            [this](const std::string& newsId) { news.push_back(newsId); }));
        UserListView* view = Open(TabType::HashTag);
        ASSERT_NE(view, nullptr);
        clock.AdvanceFrames(5);
        const auto explanations = CellsOf<UserListHashTagCampaignItem>(view);
        ASSERT_EQ(explanations.size(), 1u);
        EXPECT_EQ(explanations[0]->IsOpenNewsShown(), !c.published.empty());
        // The tap is made even when the button is hidden, so the second round also shows that a
        // tap without a news id publishes nothing.
        explanations[0]->TapOpenNews();
        EXPECT_EQ(news, c.published);
    }
}

TEST_F(UserSearchPresenterTest, TheAccountTabShowsEachRecommendationSectionOnlyWithItsUsers) {
    struct Case {
        const char* name;
        Json recommend;
        Lines rows;
    };
    // The headers are built from the model's own constants, so the expected rows follow any change
    // of wording.
    const std::string indirect = std::string("header ") + Tamsine::UserSearch::Model::IndirectHeaderText;
    const std::string direct = std::string("header ") + Tamsine::UserSearch::Model::DirectHeaderText;
    // A section without users must leave out its header as well. The last case therefore expects
    // no rows at all, and the empty-list object instead.
    const std::vector<Case> cases{
        {"both", Json{{"indirect", {"p1", "p2"}}, {"direct", {"p3"}}},
         {indirect, "account p1", "account p2", direct, "account p3"}},
        {"followers' only", Json{{"indirect", {"p2"}}, {"direct", Json::array()}}, {indirect, "account p2"}},
        {"own only", Json{{"indirect", Json::array()}, {"direct", {"p1"}}}, {direct, "account p1"}},
        {"none", Json{{"indirect", Json::array()}, {"direct", Json::array()}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // The screens of the round before finish closing.
        clock.AdvanceFrames(30);
        // Build runs the same campaign again, so without this the list would hold it once more in
        // each round.
        campaigns.running.clear();
        SetUp();
        Build(SearchSeed(c.recommend));
        ASSERT_NE(Open(TabType::User), nullptr);
        EXPECT_EQ(presenter->CurrentTab(), TabType::User);
        EXPECT_EQ(Shown(TabType::User), c.rows);
        EXPECT_EQ(NoneShown(), c.rows.empty());
        // Each round has its own server start, so the expected count is one per round and not a
        // running total.
        EXPECT_EQ(CallsOf(RecommendMethod), 1u);
    }
}

TEST_F(UserSearchPresenterTest, InTheNormalModeAnAccountsProfileIsPublishedWithoutAnAction) {
    Build();
    ASSERT_NE(Open(TabType::User), nullptr);
    // p3 matches by its name Nekota and p1 by its code neko01. p9 has the code neko09 and would
    // match too if it were not blocked.
    Type("neko");
    // Name or player code, any case; never the blocked user.
    EXPECT_EQ(Shown(TabType::User), (Lines{"account p3", "account p1"}));
    Row found = RowOf(TabType::User, "account p3");
    ASSERT_NE(found, nullptr);
    dynamic_cast<Tamsine::UI::UserListAccountItem::Data*>(found.get())->OpenProfileSubject.OnNext({});
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].first, "p3");
    // In this mode there is nothing to select, so the action that comes with the mid is empty.
    EXPECT_FALSE(profiles[0].second);
    EXPECT_EQ(presenter->ListView(), nullptr);
}

TEST_F(UserSearchPresenterTest, TheSelectModeAsksForAKeywordSaysWhenNothingMatchesAndHandsTheRowOn) {
    Build();
    UserListView* view = OpenSelect();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(presenter->IsSelectAccountMode());
    EXPECT_TRUE(view->IsSelectMode());
    EXPECT_EQ(presenter->CurrentTab(), TabType::User);
    // The selector exists in this mode too and is only switched off, so its object can still be
    // asked for its state.
    EXPECT_FALSE(view->tabSelector->gameObject()->activeSelf());
    EXPECT_EQ(view->header->input->PlaceHolder(), Presenter::SelectModePlaceholder);
    // The empty field asks nothing: no recommendations here.
    EXPECT_TRUE(NoneShown());
    EXPECT_EQ(NoneText(), Presenter::SelectModeEmptyText);
    // Both counts are needed: the account tab of the normal mode would ask for recommendations
    // when the field is empty, and a search with no keyword must not go out either.
    EXPECT_EQ(CallsOf(RecommendMethod), 0u);
    EXPECT_EQ(CallsOf(SearchUserMethod), 0u);

    Type("zzz");
    EXPECT_TRUE(NoneShown());
    EXPECT_EQ(NoneText(), Presenter::NotFoundText);
    // Upper case finds the same two accounts as "neko".
    Type("NEKO");
    EXPECT_FALSE(NoneShown());
    EXPECT_EQ(Shown(TabType::User), (Lines{"account p3", "account p1"}));
    // Clearing the field brings back the prompt for a keyword and not the text for an empty
    // result.
    Type("");
    EXPECT_TRUE(NoneShown());
    EXPECT_EQ(NoneText(), Presenter::SelectModeEmptyText);
    // The cleared field left no rows, so the keyword is typed again to have one to tap.
    Type("neko");

    // The select part hands the row to the action and closes.
    Row found = RowOf(TabType::User, "account p1");
    ASSERT_NE(found, nullptr);
    dynamic_cast<Tamsine::UI::UserListAccountItem::Data*>(found.get())->SelectSubject.OnNext({});
    EXPECT_EQ(chosen, Lines{"account p1"});
    EXPECT_EQ(presenter->ListView(), nullptr);
    // Selecting goes to the action alone and publishes no profile.
    EXPECT_TRUE(profiles.empty());

    // The profile part publishes the mid with an action that selects the row later.
    chosen.clear();
    // Lets the first screen finish closing before the same presenter opens another.
    clock.AdvanceFrames(30);
    ASSERT_NE(OpenSelect(), nullptr);
    // Only p3 matches, by its code cat03.
    Type("cat");
    found = RowOf(TabType::User, "account p3");
    ASSERT_NE(found, nullptr);
    dynamic_cast<Tamsine::UI::UserListAccountItem::Data*>(found.get())->OpenProfileSubject.OnNext({});
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].first, "p3");
    ASSERT_TRUE(profiles[0].second);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(presenter->ListView(), nullptr);
    // The screen has already closed here, so the action has to work without it and still hand on
    // the right row.
    profiles[0].second();
    EXPECT_EQ(chosen, Lines{"account p3"});
}

// ---- going away and asking again

TEST_F(UserSearchPresenterTest, ASubscriberMayEndThePresenterInsideATapOrAnAction) {
    Build();
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    // Subscribed after Build's own recorder. It destroys the presenter while that presenter is
    // still publishing, so nothing after the publish may touch the presenter. The local summer
    // keeps the tapped row alive meanwhile.
    subscriptions.push_back(presenter->SelectTagObservable().Subscribe([this](const std::string&) { presenter.reset(); }));
    Row summer = RowOf(TabType::HashTag, "history summer 30 delete");
    ASSERT_NE(summer, nullptr);
    dynamic_cast<Tamsine::UI::UserListHashTagItemData*>(summer.get())->OnSelectSubject.OnNext({});
    EXPECT_EQ(presenter, nullptr);
    clock.AdvanceFrames(30);
    EXPECT_EQ(UserListViews(), 0u) << "the screen goes with its presenter";

    // The select action ending the presenter.
    clock.AdvanceFrames(30);
    // The presenter does not own the model or the service, so a new one can be built over the same
    // two.
    presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, model.get(), hashTags.get());
    // Opened directly because OpenSelect would pass its own recording action. This one captures
    // the fixture and ends the presenter from within the select.
    Wait(presenter->OpenSelectAccountModeAsync([this](const Row&) { presenter.reset(); }));
    clock.AdvanceFrames(3);
    Type("neko");
    Row found = RowOf(TabType::User, "account p1");
    ASSERT_NE(found, nullptr);
    dynamic_cast<Tamsine::UI::UserListAccountItem::Data*>(found.get())->SelectSubject.OnNext({});
    EXPECT_EQ(presenter, nullptr);
}

TEST_F(UserSearchPresenterTest, OpeningAgainWhileTheScreenComesOrStandsOpensOneScreenOnTheLatestTab) {
    Build();
    // Both calls are made before the clock moves, so the second comes while the first screen is
    // still on its way. Both tasks must complete, yet only one screen may stand.
    auto first = presenter->OpenAsync(TabType::HashTag);
    auto second = presenter->OpenAsync(TabType::User);
    Wait(std::move(first));
    Wait(std::move(second));
    clock.AdvanceFrames(3);
    Drain();
    EXPECT_EQ(UserListViews(), 1u);
    EXPECT_EQ(presenter->CurrentTab(), TabType::User);
    // Two headers and the users p1, p2 and p3 make five rows, so the section rows were not added
    // twice.
    EXPECT_EQ(presenter->DisplayModel(TabType::User).Count(), 5);

    // Asked again while open: only the tab (and the settings) change.
    Wait(presenter->OpenAsync(TabType::HashTag));
    Drain();
    EXPECT_EQ(UserListViews(), 1u);
    EXPECT_EQ(presenter->CurrentTab(), TabType::HashTag);
    EXPECT_EQ(Shown(TabType::HashTag), TopPage);
}

TEST_F(UserSearchPresenterTest, AScreenArrivingAfterTheDisposeIsClosedAgain) {
    Build();
    auto opening = presenter->OpenAsync(TabType::HashTag);
    // Disposed with the opening still pending. The task must complete all the same, or the wait
    // below records a timeout.
    presenter->Dispose();
    Wait(std::move(opening));
    clock.AdvanceFrames(30);
    // Counting on the layer shows that the late screen was closed and not merely forgotten by the
    // presenter.
    EXPECT_EQ(UserListViews(), 0u);
    EXPECT_EQ(presenter->ListView(), nullptr);
    // And a presenter destroyed while its screen comes.
    presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, model.get(), hashTags.get());
    auto again = presenter->OpenAsync(TabType::User);
    // Goes further than Dispose: the object itself is gone when the screen arrives, so the rest of
    // the opening may not rely on it.
    presenter.reset();
    Wait(std::move(again));
    clock.AdvanceFrames(30);
    EXPECT_EQ(UserListViews(), 0u);
}

TEST_F(UserSearchPresenterTest, ATagAnswerArrivingOnTheAccountTabOnlyRefillsTheTagRows) {
    Build();
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    // No tag starts with "neko"; two accounts match it. The account search waits behind the tags'.
    Hold(SearchTagMethod);
    Type("neko", false);
    ASSERT_TRUE(WaitHeld(SearchTagMethod));
    TapTab(1, false);
    EXPECT_EQ(presenter->CurrentTab(), TabType::User);
    server->rpcScript().Release(SearchTagMethod);
    Drain();
    EXPECT_EQ(Shown(TabType::HashTag), Lines{});
    // The account search could go out only after the release, since the core sends one call at a
    // time. Its rows show that the switch did ask for the keyword.
    EXPECT_EQ(Shown(TabType::User), (Lines{"account p3", "account p1"}));
    // The tag answer is empty and came while the account tab was in front; it must not put the
    // empty-list object over the account rows.
    EXPECT_FALSE(NoneShown());
    // Back on the tag tab its empty answer shows the empty-list object.
    TapTab(0);
    EXPECT_TRUE(NoneShown());
}

TEST_F(UserSearchPresenterTest, AScreenClosedWhileItsTopPageLoadsOpensAgainWithTheTopPage) {
    Build();
    Hold(TagInfoMethod);
    // Completes although the top page's request is held, which is the state this test needs: a
    // screen that stands with no rows yet.
    Wait(presenter->OpenAsync(TabType::HashTag));
    ASSERT_TRUE(WaitHeld(TagInfoMethod));
    // Closes the screen but leaves the presenter usable, unlike Dispose. The held call is not
    // released by the test, so the next Open can drain only if closing has given that call up.
    presenter->Clear();
    clock.AdvanceFrames(30);
    EXPECT_EQ(UserListViews(), 0u);
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    // The abandoned load must not count as done, or the reopened screen would stay without its
    // rows.
    EXPECT_EQ(Shown(TabType::HashTag), TopPage);
    EXPECT_FALSE(NoneShown());
}

TEST_F(UserSearchPresenterTest, DisposingWhileASearchRunsClosesTheScreenAndPublishesNothing) {
    Build();
    ASSERT_NE(Open(TabType::User), nullptr);
    Hold(SearchUserMethod);
    Type("neko", false);
    // Makes sure that the search is under way at the server, so that the dispose meets a running
    // call and not one still to be sent.
    ASSERT_TRUE(WaitHeld(SearchUserMethod));
    presenter->Dispose();
    // The cancelled call lets the next one through.
    Drain();
    clock.AdvanceFrames(30);
    EXPECT_EQ(UserListViews(), 0u);
    EXPECT_EQ(presenter->ListView(), nullptr);
    // The recommended users listed before the search are gone as well.
    EXPECT_EQ(presenter->DisplayModel(TabType::User).Count(), 0);
    // Destroys the presenter after its Dispose, so the destructor also runs on one that has
    // already let go of its screen.
    presenter.reset();
}

}  // namespace
}  // namespace UserSearchTesting
