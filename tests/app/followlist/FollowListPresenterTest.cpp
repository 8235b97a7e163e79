#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "tests/app/SocialFixture.h"

namespace FollowlistTesting {

using Tamsine::FollowList::Presenter;
using SocialTesting::StreamLog;

class FollowListPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::FollowList::Model model{{}, account, follows, fans};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, model};
    int viewsAdded = 0;
    int closes = 0;

    void OpenFollowing() {
        presenter.Open("self", "Self", Presenter::TabStatus::Following, scopes.Factory(), [this] { ++viewsAdded; },
                       [this] { ++closes; });
    }
};

TEST_F(FollowListPresenterTest, RemovingUsersFromNoRowsLeavesNoRows) {
    model.RemoveFollowingUser("u1");
    model.RemoveFollowerUser("u1");
    EXPECT_TRUE(model.FollowingRows().empty());
    EXPECT_TRUE(model.FollowerRows().empty());
}

TEST_F(FollowListPresenterTest, OpenListsKeepTheirUserTabAndScopeUntilCleared) {
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    OpenFollowing();
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(presenter.CurrentMid(), "self");
    EXPECT_EQ(presenter.CurrentUserName(), "Self");
    EXPECT_EQ(presenter.CurrentTab(), Presenter::TabStatus::Following);
    EXPECT_EQ(viewsAdded, 1);
    EXPECT_EQ(scopes.held, 1);

    // Another user's lists replace the open ones.
    presenter.Open("u2", "Two", Presenter::TabStatus::Follower, scopes.Factory(), {}, {});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scopes.held, 1);
    EXPECT_EQ(presenter.CurrentMid(), "u2");

    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(presenter.CurrentMid(), "");
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed.values.size(), 2u);
}

TEST_F(FollowListPresenterTest, RowsReachTheStreamsOnlyWhileOpenAndDisposeEndsThem) {
    StreamLog<std::string> selected(presenter.SelectObs());
    StreamLog<Engine::Rx::Unit> fanLists(presenter.OpenFanListObs());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    presenter.Select("u1");
    presenter.RequestFanList();
    OpenFollowing();
    presenter.Select("u1");
    presenter.Select("");
    presenter.RequestFanList();
    EXPECT_EQ(selected.values, std::vector<std::string>{"u1"});
    EXPECT_EQ(fanLists.values.size(), 1u);

    presenter.Dispose();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_TRUE(selected.completed);
    EXPECT_TRUE(fanLists.completed);
    EXPECT_TRUE(closed.completed);
    OpenFollowing();
    EXPECT_FALSE(presenter.IsOpen());
}

}  // namespace FollowlistTesting
