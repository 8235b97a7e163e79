#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/savedata/ActivityTimestampAccessor.h"
#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "app/user/UserActivityModel.h"
#include "tests/app/SocialFixture.h"

namespace TalklistTesting {

using Tamsine::TalkList::Presenter;
using SocialTesting::StreamLog;

class TalkListPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::SaveData::ActivityTimestampAccessor timestamps{{}};
    Tamsine::User::UserActivityModel activity{timestamps};
    Tamsine::TalkList::Model model{{}, account};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, user, model, activity, Presenter::GetClient{}};
};

TEST_F(TalkListPresenterTest, RemovingARequestFromNoRowsLeavesNoRows) {
    model.MessageRequestListModel().RemoveUser("u1");
    EXPECT_FALSE(model.MessageRequestListModel().RemoveData("u1"));
    EXPECT_EQ(model.MessageRequestListModel().RequestViewDataList().Count(), 0);
}

TEST_F(TalkListPresenterTest, TheOpenListHoldsOneScopeUntilCleared) {
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.Open(scopes.Factory()));
    UiKitFixture::Await(presenter.Open(scopes.Factory()));
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(scopes.handedOut, 1);
    EXPECT_EQ(scopes.held, 1);
    UiKitFixture::Await(presenter.ReloadView());
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(presenter.ChatClient(), nullptr);

    presenter.Clear();
    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed.values.size(), 1u);

    UiKitFixture::Await(presenter.Open(scopes.Factory()));
    EXPECT_EQ(scopes.held, 1);
}

TEST_F(TalkListPresenterTest, DisposeReleasesTheScopeAndEndsTheStreams) {
    StreamLog<std::pair<std::string, std::string>> talks(presenter.SelectUserObs());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.Open(scopes.Factory()));
    presenter.Dispose();
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(talks.completed && closed.completed);
    UiKitFixture::Await(presenter.Open(scopes.Factory()));
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(scopes.handedOut, 1);
}

}  // namespace TalklistTesting
