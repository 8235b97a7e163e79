// Where the second-avatar introduction takes the previous post from: the solo post result, the
// collab result, or the user's latest post on the local server.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/config/UIConfiguration.h"
#include "app/home/HomeSceneParam.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/secondtrial/SecondTrialModel.h"
#include "app/secondtrial/SecondTrialPresenter.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/TestAccount.h"
#include "tests/app/user/UserServerFixture.h"

namespace SecondTrialTesting {

using Tamsine::SceneArgs;
using Tamsine::Home::CollabFinishedParam;
using Tamsine::Home::HomeSceneParam;
using Tamsine::Home::SoloPostFinishedParam;
using Tamsine::SecondTrial::SecondTrialModel;

constexpr const char* ListPath = "/pb.PostService/GetPostList";

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// A solo post of `owner` made at `createTime`, with a picture address unless `withPicture` is false.
pb::PostInfo PostOf(const std::string& id, std::int64_t createTime, bool withPicture = true,
                    const std::string& owner = "test-user") {
    pb::PostInfo post;
    post.set_post_id(id);
    post.set_create_time(createTime);
    auto* image = post.add_image_list();
    image->set_image_id(id + "-0");
    image->mutable_solo_v2()->mutable_profile()->set_mid(owner);
    if (withPicture) image->set_thumb_url("http://127.0.0.1:1/thumb/" + id);
    post.set_post_image_count(1);
    return post;
}

std::shared_ptr<const pb::PostInfo> Shared(const pb::PostInfo& post) { return std::make_shared<const pb::PostInfo>(post); }

class SecondTrialModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        model = std::make_unique<SecondTrialModel>([this] { return session; }, account, banned, profile);
    }
    void TearDown() override {
        model.reset();
        UserServerFixture::TearDown();
    }
    bool Try(const SceneArgs& args, Engine::CancellationToken token = {}) {
        return Await(model->TrySetPreviousPostThumbInfo(args, token));
    }
    std::string TakenId() const { return model->PreviousPost() ? model->PreviousPost()->post_id() : "(none)"; }
    std::vector<pb::GetPostListRequest> ListRequests() {
        std::vector<pb::GetPostListRequest> list;
        for (const auto& call : server->rpcScript().CallsOf(ListPath))
            if (const auto* request = dynamic_cast<const pb::GetPostListRequest*>(call.request.get()))
                list.push_back(*request);
        return list;
    }

    AppTesting::TestAccount account{self};
    NoBannedGifs banned;
    Tamsine::User::UserProfileModel profile;
    std::unique_ptr<SecondTrialModel> model;
};

TEST_F(SecondTrialModelTest, TheResultArgumentsComeFirstInTheirOrderAndAskNothing) {
    const auto solo = Shared(PostOf("solo", 1));
    const auto collab = Shared(PostOf("collab", 2));
    const auto bare = Shared(PostOf("bare", 3, false));
    struct Case {
        const char* name;
        SceneArgs args;
        bool answer;
        const char* taken;
    };
    const std::vector<Case> cases = {
        {"solo only", {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{solo}}}, true, "solo"},
        {"collab only",
         {{HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"target", "owner", false, collab}}},
         true,
         "collab"},
        {"collab listed first still loses to solo",
         {{HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"target", "owner", true, collab}},
          {HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{solo}}},
         true,
         "solo"},
        {"a solo result without its post gives way to collab",
         {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{nullptr}},
          {HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"target", "owner", false, collab}}},
         true,
         "collab"},
        {"a solo key holding another type counts as absent, and so does the pair after it",
         {{HomeSceneParam::SoloPostFinishedParamKey, std::any(7)},
          {HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{solo}},
          {HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"target", "owner", false, collab}}},
         true,
         "collab"},
        {"a posted post without a picture", {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{bare}}},
         false,
         "bare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Try(c.args), c.answer);
        EXPECT_EQ(TakenId(), c.taken);
    }
    EXPECT_TRUE(ListRequests().empty());
}

TEST_F(SecondTrialModelTest, WithoutResultArgumentsTheLatestOwnPostIsAskedFor) {
    server->posts().AddPost(PostOf("older", 100));
    server->posts().AddPost(PostOf("latest", 200));
    server->posts().AddPost(PostOf("theirs", 300, true, "someone-else"));
    EXPECT_TRUE(Try({{"unrelated", std::any(std::string("x"))}}));
    EXPECT_EQ(TakenId(), "latest");
    const auto sent = ListRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mid(), "test-user");
    EXPECT_EQ(sent[0].limit(), 1);
    EXPECT_EQ(sent[0].filter_type(), pb::GetPostListRequest::ALL);
}

TEST_F(SecondTrialModelTest, TheServerPathAnswersFalseWithoutAPictureAPostOrAnAnswer) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no posts at all", [] {}},
        {"the latest post has no picture", [this] { server->posts().AddPost(PostOf("bare", 100, false)); }},
        {"the request fails",
         [this] {
             server->posts().AddPost(PostOf("fine", 200));
             server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(Try({}));
    }
    // The failed request leaves no post taken.
    EXPECT_EQ(TakenId(), "(none)");
}

TEST_F(SecondTrialModelTest, NoClientAnswersFalseWithoutARequest) {
    SecondTrialModel offline([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, account, banned, profile);
    EXPECT_FALSE(Await(offline.TrySetPreviousPostThumbInfo({}, {})));
    EXPECT_TRUE(ListRequests().empty());
}

TEST_F(SecondTrialModelTest, ACancelledTokenThrowsAndADisposeWhileAskingAnswersFalse) {
    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    auto asking = model->TrySetPreviousPostThumbInfo({}, cancelled.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return asking.IsCompleted(); }, 5));
    EXPECT_THROW(asking.Result(), Engine::OperationCanceledException);

    server->posts().AddPost(PostOf("latest", 100));
    // Cancelled while the request is on the way: the load that asked is over.
    Engine::CancellationTokenSource leaving;
    server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{.hold = true});
    auto waiting = model->TrySetPreviousPostThumbInfo({}, leaving.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListPath) == 1; }, 10));
    leaving.Cancel();
    ASSERT_TRUE(clock.PumpUntil([&] { return waiting.IsCompleted(); }, 10));
    EXPECT_THROW(waiting.Result(), Engine::OperationCanceledException);
    EXPECT_EQ(TakenId(), "(none)");
    server->rpcScript().Release(ListPath);

    server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{.hold = true});
    auto held = model->TrySetPreviousPostThumbInfo({}, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListPath) == 1; }, 10));
    model->Dispose();
    server->rpcScript().Release(ListPath);
    EXPECT_FALSE(Await(std::move(held)));
    EXPECT_EQ(TakenId(), "(none)");
}

TEST_F(SecondTrialModelTest, TheNewAvatarsDetailsAreKeptUntilDispose) {
    pb::AddAvatarInfo info;
    info.set_add_avatar_number(2);
    model->SetNextPostThumbCreateParams(info);
    ASSERT_TRUE(model->NextPostThumbCreateParams().has_value());
    EXPECT_EQ(model->NextPostThumbCreateParams()->add_avatar_number(), 2);
    model->Dispose();
    EXPECT_FALSE(model->NextPostThumbCreateParams().has_value());
    model->SetNextPostThumbCreateParams(info);
    EXPECT_FALSE(model->NextPostThumbCreateParams().has_value());
}

// Records nothing: the introduction loads no scene yet.
class NoScenes final : public Tamsine::ISceneHandler {
public:
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    void LoadScene(Tamsine::SceneType, Tamsine::SceneArgs) override {}
    void LoadScene(Tamsine::SceneType, Tamsine::SceneLoadParam, Tamsine::SceneArgs) override {}
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}
};

TEST_F(SecondTrialModelTest, TheIntroductionOpensClosesOnceAndEndsItsStreamOnDispose) {
    Tamsine::UIConfiguration config;
    auto canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
    Tamsine::LayerHandler layers(canvasRoot->transform(), config, false);
    Tamsine::ThumbTextureFactory thumbs("second-trial", false, 3);
    NoScenes scenes;
    Tamsine::SecondTrial::SecondTrialPresenter presenter(scenes, layers, *model, profile, thumbs);
    std::vector<std::string> seen;
    auto subscription = presenter.ClosedObservable().Subscribe([&](Engine::Rx::Unit) { seen.push_back("closed"); },
                                                               [&] { seen.push_back("completed"); });

    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    auto refused = presenter.OpenAsync(cancelled.Token());
    EXPECT_THROW(refused.Result(), Engine::OperationCanceledException);
    EXPECT_FALSE(presenter.IsOpen());

    auto opening = presenter.OpenAsync({});
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(presenter.IsOpen());
    presenter.Close();
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    auto again = presenter.OpenAsync({});
    presenter.Dispose();
    presenter.Dispose();
    auto afterDispose = presenter.OpenAsync({});
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "closed", "completed"}));
    subscription.Dispose();

    using Presenter = Tamsine::SecondTrial::SecondTrialPresenter;
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        [&] { return std::make_unique<Presenter>(scenes, layers, *model, profile, thumbs); },
        [](Presenter& p) { return p.OpenAsync({}); }, [](Presenter& p) { p.Close(); });
    layers.Dispose();
    clock.AdvanceFrames(2);
}

}  // namespace SecondTrialTesting
