/*
 * Follows the follow list presenter through opening, opening again for another user, Clear and
 * Dispose, with no server to answer. The fixture counts the callbacks given to Open, and the scope
 * counter shows what an opening still holds. As no page arrives here, a test that needs a row
 * writes one into the model and calls its handler as a tap would. Clear ends the open screen,
 * while Dispose also completes the streams and makes later openings do nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/ui/followlist/FollowListItem.h"
#include "tests/app/SocialFixture.h"

namespace FollowlistTesting {

using Tamsine::FollowList::Presenter;
using SocialTesting::StreamLog;

// Without a server: the open state and the streams of the presenter.
class FollowListPresenterTest : public SocialTesting::SocialFixture {
protected:
    // The empty first argument stands where a client getter would go. The presenter is declared
    // after the model it works on, so it is destroyed first.
    Tamsine::FollowList::Model model{{}, account, follows, fans};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, model};
    int viewsAdded = 0;
    int closes = 0;

    void OpenFollowing() {
        presenter.Open("self", "Self", Presenter::TabStatus::Following, scopes.Factory(), [this] { ++viewsAdded; },
                       [this] { ++closes; });
        clock.AdvanceFrames(5);
    }
    // One follower row of u1 in the data model, as a page would give it.
    std::shared_ptr<Tamsine::UI::FollowList::FollowListItem::Data> FollowerRow() {
        // The null following page leaves that list empty. The cast gives null if the first row is
        // no user row, so callers check the result.
        pb::FollowList page;
        page.set_list_type(pb::FOLLOWER_LIST);
        page.add_list()->mutable_profile()->set_mid("u1");
        model.DataModel().Init("self", &page, nullptr, Presenter::TabStatus::Follower);
        return std::dynamic_pointer_cast<Tamsine::UI::FollowList::FollowListItem::Data>(model.FollowerDisplayData()[0]);
    }
};

TEST_F(FollowListPresenterTest, RemovingUsersFromNoRowsLeavesNoRows) {
    model.RemoveFollowingUser("u1");
    model.RemoveFollowerUser("u1");
    EXPECT_EQ(model.FollowingDisplayData().Count(), 0);
    EXPECT_EQ(model.FollowerDisplayData().Count(), 0);
}

TEST_F(FollowListPresenterTest, OpenListsKeepTheirTabAndScopeUntilCleared) {
    EXPECT_EQ(Presenter::TabLabelDict(),
              (std::vector<std::pair<Presenter::TabStatus, std::string>>{{Presenter::TabStatus::Follower, "フォロワー"},
                                                                          {Presenter::TabStatus::Following, "フォロー中"}}));
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    OpenFollowing();
    EXPECT_TRUE(presenter.IsOpen());
    ASSERT_NE(presenter.View(), nullptr);
    EXPECT_EQ(presenter.CurrentTabStatus(), Presenter::TabStatus::Following);
    EXPECT_EQ(model.CurrentTab(), Presenter::TabStatus::Following);
    EXPECT_EQ(viewsAdded, 1);
    // An opening takes one scope. The second opening below adds its own without giving up the
    // first, which makes two, and Clear gives both back.
    EXPECT_EQ(scopes.held, 1);

    // Another user's lists reuse the open screen; the replaced opening's close action is not run,
    // as the screen does not close.
    auto* view = presenter.View();
    presenter.Open("u2", "Two", Presenter::TabStatus::Follower, scopes.Factory(), {}, {});
    clock.AdvanceFrames(5);
    EXPECT_EQ(presenter.View(), view);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(scopes.held, 2);
    EXPECT_EQ(presenter.CurrentTabStatus(), Presenter::TabStatus::Follower);
    EXPECT_EQ(model.Mid(), "u2");

    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(presenter.View(), nullptr);
    EXPECT_EQ(scopes.held, 0);
    // Two openings ended by one Clear leave two values in the stream, though no close action ran
    // for either.
    EXPECT_EQ(closed.values.size(), 2u);
}

TEST_F(FollowListPresenterTest, RowsReachTheStreamsAndDisposeEndsThem) {
    StreamLog<std::string> selected(presenter.SelectObs());
    StreamLog<Engine::Rx::Unit> fanLists(presenter.OpenFanListObs());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    OpenFollowing();
    const auto row = FollowerRow();
    ASSERT_NE(row, nullptr);
    row->OnSelect(row->Mid);
    EXPECT_EQ(selected.values, std::vector<std::string>{"u1"});

    presenter.Dispose();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_TRUE(selected.completed);
    EXPECT_TRUE(fanLists.completed);
    EXPECT_TRUE(closed.completed);
    // The test still holds the row after Dispose, so its handler can run late; the completed
    // stream must not grow.
    row->OnSelect(row->Mid);
    EXPECT_EQ(selected.values.size(), 1u);
    // Opening after Dispose must neither fail nor bring up a view.
    OpenFollowing();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(presenter.View(), nullptr);
}

}  // namespace FollowlistTesting
