#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/user/AvatarData.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/post/presenter/PostPresenterFixture.h"

namespace ProfileTesting {

using Tamsine::Profile::ProfilePostThumbPresenter;
using SocialTesting::StreamLog;

class ProfilePostThumbPresenterTest
    : public PostPresenterTesting::GridPresenterFixture<ProfilePostThumbPresenter> {
protected:
    void SetUp() override {
        GridPresenterFixture::SetUp();
        // Three posts of another user, loaded by a feed and shared with the profile's list.
        SeedFeed(3, 30);
        MakePresenter();
        presenter.reset();
        pb::UserProfileSummary summary;
        summary.set_mid(self);
        summary.set_name("Self");
        ownProfile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(summary, &fans, true);
        profileModel = std::make_unique<Tamsine::Profile::ProfilePostModel>(
            [this] { return session; }, ownProfile.get(), &follows, &fans, &favorites, nullptr, &account, events,
            db.get(), &db->TrackEventCountAccessor(), nullptr, [](const std::string&) {});
        avatarService = std::make_unique<Tamsine::AvatarInfoService>("avatars", avatars);
        avatarEdit = std::make_unique<Tamsine::MyAvatarProfileEditModel>(Tamsine::MyAvatarProfileEditModel::GetClient{},
                                                                          avatars);
        grids = std::make_unique<ProfilePostThumbPresenter>(Engine::Guid::NewGuid(), *layers, nullptr, *profileModel,
                                                            *thumbs, nullptr, nullptr, follows, nullptr, nullptr,
                                                            *avatarService, *avatarEdit);
    }
    void TearDown() override {
        grids.reset();
        profileModel.reset();
        GridPresenterFixture::TearDown();
    }
    void ShowPostsOfTheFeed() {
        for (const auto& post : list->PostInfos()) profileModel->AddPostInfo(post);
    }

    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    std::unique_ptr<Tamsine::ClientUser::ProfileBasicModel> ownProfile;
    std::unique_ptr<Tamsine::Profile::ProfilePostModel> profileModel;
    std::unique_ptr<Tamsine::AvatarInfoService> avatarService;
    std::unique_ptr<Tamsine::MyAvatarProfileEditModel> avatarEdit;
};

TEST_F(ProfilePostThumbPresenterTest, OpeningAProfileMakesItCurrentAndTellsWhetherItIsTheUser) {
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    Run(grids->OpenProfile("", {}));
    EXPECT_FALSE(grids->HasProfileView());

    int selects = 0;
    Run(grids->OpenProfile(self, [&] { ++selects; }));
    EXPECT_TRUE(grids->HasProfileView());
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_TRUE(profileModel->IsSelf());
    EXPECT_EQ(profileModel->CurrentProfileModel(), ownProfile.get());
    ASSERT_TRUE(grids->CurrentSelectAction());
    grids->CurrentSelectAction()();
    EXPECT_EQ(selects, 1);

    // Another user's profile replaces the own one; the model holds no record of them.
    Run(grids->OpenProfile("other", {}));
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(grids->HasProfileView());
    EXPECT_FALSE(profileModel->IsSelf());
    EXPECT_EQ(profileModel->CurrentProfileModel(), nullptr);
    EXPECT_FALSE(grids->CurrentSelectAction());

    grids->Clear();
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_EQ(profileModel->CurrentMid(), "");
    EXPECT_FALSE(profileModel->IsSelf());
    EXPECT_EQ(closed.values.size(), 2u);
}

TEST_F(ProfilePostThumbPresenterTest, TheProfileIsAPostGridWithItsViewerBehindAndInFront) {
    Run(grids->OpenProfile("other", {}));
    ShowPostsOfTheFeed();
    Grid* grid = OpenGridAndViewer();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Cells(*grid).size(), 3u);
    EXPECT_FALSE(grids->IsProfileViewHidden());

    Tap(*grid, 2);
    clock.AdvanceFrames(3);
    EXPECT_EQ(Viewer()->CurrentIndex().Value(), 2);
    EXPECT_TRUE(grids->IsProfileViewHidden());
    grids->MoveFrontProfile();
    clock.AdvanceFrames(3);
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_FALSE(grid->IsHidden());

    // Clear closes the profile, its grid and its viewer, and forgets the posts.
    grids->Clear();
    clock.AdvanceFrames(6);
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_TRUE(LiveGrids().empty());
    EXPECT_EQ(profileModel->PostInfos().Count(), 0);
}

TEST_F(ProfilePostThumbPresenterTest, DisposeEndsTheProfileStreamsAndTheOpenProfile) {
    StreamLog<std::string> messages(grids->OpenMessageObs());
    StreamLog<ProfilePostThumbPresenter::FollowRequest> follow(grids->OpenFollowSubject());
    StreamLog<ProfilePostThumbPresenter::BasicProfile> fanJoin(grids->OpenFanJoinDialogObs());
    StreamLog<Engine::Rx::Unit> fanList(grids->OpenFanListObs());
    StreamLog<ProfilePostThumbPresenter::UserTarget> report(grids->OpenReportObs());
    StreamLog<ProfilePostThumbPresenter::UserTarget> block(grids->OpenBlockObs());
    StreamLog<Engine::Rx::Unit> download(grids->OpenDlThumbObs());
    StreamLog<std::string> achievements(grids->OpenAchievementObs());
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    Run(grids->OpenProfile(self, {}));
    grids->Dispose();
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_EQ(closed.values.size(), 1u);
    for (bool completed : {messages.completed, follow.completed, fanJoin.completed, fanList.completed,
                           report.completed, block.completed, download.completed, achievements.completed,
                           closed.completed})
        EXPECT_TRUE(completed);
    Run(grids->OpenProfile(self, {}));
    EXPECT_FALSE(grids->HasProfileView());
}

}  // namespace ProfileTesting
