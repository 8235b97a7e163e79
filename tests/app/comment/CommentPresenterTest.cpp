#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/comment/Model.h"
#include "app/comment/Presenter.h"
#include "app/post/PostInfo.h"
#include "app/stamp/Presenter.h"
#include "framework/asset/RawImageLoader.h"
#include "tests/app/SocialFixture.h"

namespace CommentTesting {

using Tamsine::Comment::Presenter;
using SocialTesting::StreamLog;

std::shared_ptr<Tamsine::Post::PostInfo> MakePost(const std::string& id) {
    using Tamsine::Post::PostInfo;
    return std::make_shared<PostInfo>(id, "", static_cast<pb::NoPostReasonType::Enum>(0), PostInfo::ThumbInfos{}, 0, "",
                                      false, false, std::nullopt, nullptr, 0, 3, PostInfo::PostType{}, nullptr,
                                      static_cast<pb::PostLabelType::Enum>(0), false, false,
                                      static_cast<pb::MixMashUpPublishOption::Enum>(0),
                                      static_cast<pb::MixMashUpPublishOption::Enum>(0), "");
}

class CommentPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::Comment::Model model{{}, bannedGifs};
    Tamsine::Stamp::Presenter stamps{Engine::Guid::NewGuid(), nullptr, nullptr, nullptr};
    Brivel::Asset::RawImageLoader images{nullptr, "", (std::filesystem::temp_directory_path() / "social-raw").string(),
                                         Brivel::Asset::ParallelLoadParam{}};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, user, model, stamps, images};
};

TEST_F(CommentPresenterTest, RemovingAWriterFromNoCommentsLeavesNone) {
    model.RemoveUserComment("u1");
    EXPECT_EQ(model.ThreadDisplayCollection().Count(), 0);
}

TEST_F(CommentPresenterTest, ThePostsCommentsStayOpenUntilClosedOrReplaced) {
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.Open(nullptr));
    EXPECT_FALSE(presenter.IsOpen());

    const auto first = MakePost("p1");
    UiKitFixture::Await(presenter.Open(first));
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(presenter.CurrentPost(), first);

    const auto second = MakePost("p2");
    UiKitFixture::Await(presenter.Open(second));
    EXPECT_EQ(presenter.CurrentPost(), second);
    EXPECT_EQ(closed.values.size(), 1u);

    presenter.Close();
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(closed.values.size(), 2u);
}

TEST_F(CommentPresenterTest, DisposeClosesAndEndsTheStreams) {
    StreamLog<Presenter::UserReportRequest> reports(presenter.OpenUserReportObs());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.Open(MakePost("p1")));
    presenter.Dispose();
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(reports.completed && closed.completed);
    UiKitFixture::Await(presenter.Open(MakePost("p1")));
    EXPECT_FALSE(presenter.IsOpen());
}

TEST_F(CommentPresenterTest, AThreadListKeepsItsTargetUntilClosedAndNeedsAPostForAPostTarget) {
    using Target = pb::CommentTargetId;
    UiKitFixture::Await(presenter.OpenThreadTop(Target::kPostId, "p1", "owner", 3, nullptr));
    UiKitFixture::Await(presenter.OpenThreadTop(Target::kNewsId, "", "", 0, nullptr));
    EXPECT_FALSE(presenter.IsOpen());

    const auto post = MakePost("p1");
    UiKitFixture::Await(presenter.OpenThreadTop(Target::kPostId, "p1", "", -5, post));
    ASSERT_TRUE(presenter.IsOpen());
    EXPECT_EQ(presenter.CurrentPost(), post);
    EXPECT_EQ(presenter.CurrentTarget().targetType, Target::kPostId);
    EXPECT_EQ(presenter.CurrentTarget().targetId, "p1");
    EXPECT_EQ(presenter.CurrentTarget().ownerMid, "");
    EXPECT_EQ(presenter.CurrentTarget().commentCount, 0);

    // Another target replaces it; closing forgets it.
    UiKitFixture::Await(presenter.OpenThreadTop(Target::kNewsId, "n1", "", 2, nullptr));
    EXPECT_EQ(presenter.CurrentTarget().targetId, "n1");
    EXPECT_EQ(presenter.CurrentPost(), nullptr);
    presenter.Close();
    EXPECT_EQ(presenter.CurrentTarget().targetId, "");
    EXPECT_EQ(presenter.CurrentTarget().targetType, Target::TARGET_NOT_SET);
}

}  // namespace CommentTesting
