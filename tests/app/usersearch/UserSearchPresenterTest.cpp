#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/user/ClientUserModel.h"
#include "app/usersearch/Model.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "tests/app/SocialFixture.h"

namespace UsersearchTesting {

using Tamsine::UserSearch::UserSearchPresenter;
using TabType = UserSearchPresenter::TabType;
using SocialTesting::StreamLog;

class UserSearchPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::UserSearch::Model model{{}, follows, fans};
    UserSearchPresenter presenter{Engine::Guid::NewGuid(), *layers, model, nullptr};
};

TEST_F(UserSearchPresenterTest, TheTabIsTheOneAskedForAndNoneKeepsTheLastOne) {
    UiKitFixture::Await(presenter.OpenAsync(TabType::None));
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(presenter.CurrentTab(), TabType::HashTag);
    UiKitFixture::Await(presenter.OpenAsync(TabType::User));
    EXPECT_EQ(presenter.CurrentTab(), TabType::User);
    UiKitFixture::Await(presenter.OpenAsync(TabType::None));
    EXPECT_EQ(presenter.CurrentTab(), TabType::User);
    EXPECT_FALSE(presenter.IsSelectAccountMode());
}

TEST_F(UserSearchPresenterTest, SelectModeLastsUntilTheSearchClosesOrOpensNormally) {
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.OpenSelectAccountModeAsync([](const auto&) {}));
    EXPECT_TRUE(presenter.IsSelectAccountMode());
    EXPECT_EQ(presenter.CurrentTab(), TabType::User);
    UiKitFixture::Await(presenter.OpenAsync(TabType::HashTag));
    EXPECT_FALSE(presenter.IsSelectAccountMode());

    UiKitFixture::Await(presenter.OpenSelectAccountModeAsync([](const auto&) {}));
    presenter.Clear();
    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_FALSE(presenter.IsSelectAccountMode());
    EXPECT_EQ(closed.values.size(), 1u);
}

TEST_F(UserSearchPresenterTest, DisposeClosesAndEndsEveryStream) {
    StreamLog<std::string> tags(presenter.SelectTagObservable());
    StreamLog<std::pair<std::string, UserSearchPresenter::SelectAction>> accounts(presenter.SelectAccountObservable());
    StreamLog<std::string> news(presenter.OpenNewsObservable());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.OpenAsync(TabType::User));
    presenter.Dispose();
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(tags.completed && accounts.completed && news.completed && closed.completed);
    UiKitFixture::Await(presenter.OpenAsync(TabType::User));
    EXPECT_FALSE(presenter.IsOpen());
}

}  // namespace UsersearchTesting
