#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/profile/ProfilePresenterFixture.h"

namespace ProfilePresenterTesting {

using Mode = Tamsine::Post::PostThumbPresenter::ViewMode;

class ProfilePostThumbPresenterTest : public ProfilePresenterFixture {};

TEST_F(ProfilePostThumbPresenterTest, AnotherUsersProfileOpensOnItsScreenWithItsPostsInRowsOfThree) {
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(grids->HasProfileView());
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_EQ(grids->CurrentMid(), Other);
    EXPECT_EQ(grids->ThumbListView(), view);
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_EQ(profileModel->CurrentMid(), Other);
    EXPECT_FALSE(profileModel->IsSelf());
    EXPECT_EQ(ShownPostIds(), (std::vector<std::string>{"o07", "o06", "o05", "o04", "o03", "o02", "o01"}));
    EXPECT_EQ(GroupRowCount(), 3);
    EXPECT_EQ(layers->LoadingCount(), 0);
    ASSERT_TRUE(view->loadingObj);
    EXPECT_FALSE(view->loadingObj->activeSelf());
    EXPECT_TRUE(closed.values.empty());
}

}  // namespace ProfilePresenterTesting
