// Where the second-avatar introduction takes the previous post from (the solo post result, the
// collab result, or the user's latest post on the local server) and how it prepares the preview.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerDefine.h"
#include "app/home/HomeSceneParam.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/secondtrial/SecondTrialModel.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserProfileModel.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/TestAccount.h"
#include "tests/app/secondtrial/SecondTrialSamples.h"
#include "tests/app/user/UserServerFixture.h"

namespace SecondTrialTesting {

using Tamsine::SceneArgs;
using Tamsine::Home::CollabFinishedParam;
using Tamsine::Home::HomeSceneParam;
using Tamsine::Home::SoloPostFinishedParam;
using Tamsine::SecondTrial::SecondTrialModel;

constexpr const char* ListPath = "/pb.PostService/GetPostList";

// Runs the model against the local server. The model takes its client through a function that
// reads the fixture's session at the time of the call, and its account, banned list and profile
// from the fixture.
class SecondTrialModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        model = std::make_unique<SecondTrialModel>([this] { return session; }, account, banned, profile);
    }
    void TearDown() override {
        // The model goes before the base fixture takes down the session and server it works with.
        model.reset();
        UserServerFixture::TearDown();
    }
    bool Try(const SceneArgs& args) { return Await(model->TrySetPreviousPostThumbInfo(args, {})); }
    // The picture taken, by its address's last part.
    std::string TakenId() const {
        const auto& taken = model->PreviousPostThumbInfo();
        if (!taken) return "(none)";
        // An address ending in /solo gives "solo". With no slash at all, rfind returns npos,
        // adding 1 wraps to 0, and the whole address is returned.
        return taken->thumbUrl.substr(taken->thumbUrl.rfind('/') + 1);
    }
    // Copies the requests out of the server's log, so a test can tell both what was asked and that
    // nothing was asked.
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
    // A post without pictures and one with an unknown kind are both present in the arguments, yet
    // neither can give a thumbnail. The answer is then false, with no request to the server as a
    // fallback.
    const auto bare = Shared(PostOf("bare", 3, PictureKind::None));
    const auto unknown = Shared(PostOf("unknown", 4, PictureKind::Unknown));
    struct Case {
        const char* name;
        SceneArgs args;
        bool answer;
        const char* taken;
    };
    // The arguments are a list of pairs in which a key can appear twice, and the first pair with
    // the key decides. With the solo key holding 7 first, the valid solo pair after it is not read
    // and collab is taken. Otherwise solo wins wherever it stands in the list, unless its post is
    // null.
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
        {"a posted post without pictures", {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{bare}}},
         false,
         "(none)"},
        {"a picture of a kind this client does not know",
         {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{unknown}}},
         false,
         "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so that a picture taken in one cannot pass for the result
        // of the next.
        model = std::make_unique<SecondTrialModel>([this] { return session; }, account, banned, profile);
        EXPECT_EQ(Try(c.args), c.answer);
        EXPECT_EQ(TakenId(), c.taken);
    }
    // Checked after the loop, so it covers all the cases together.
    EXPECT_TRUE(ListRequests().empty());
}

TEST_F(SecondTrialModelTest, WithoutResultArgumentsOneRequestAsksForTheLatestOwnPost) {
    server->posts().AddPost(PostOf("older", 100));
    server->posts().AddPost(PostOf("latest", 200));
    // Another user's post carries the highest number, so it would be taken if the request were not
    // limited to the user's own posts.
    server->posts().AddPost(PostOf("theirs", 300, PictureKind::Solo, "someone-else"));
    // An argument under an unrelated key counts as no result and leads to the server.
    EXPECT_TRUE(Try({{"unrelated", std::any(std::string("x"))}}));
    EXPECT_EQ(TakenId(), "latest");
    const auto sent = ListRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mid(), "test-user");
    EXPECT_EQ(sent[0].limit(), 1);
    EXPECT_EQ(sent[0].filter_type(), pb::GetPostListRequest::ALL);
    // An empty last id asks from the newest post on, which together with the limit of 1 gives just
    // the latest.
    EXPECT_TRUE(sent[0].last_id().empty());
}

TEST_F(SecondTrialModelTest, TheServerPathAnswersFalseWithoutAPictureAPostOrAnAnswer) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The cases build on one another, as the server keeps its posts and the model is the same
    // throughout. The last one adds a newer post with a picture, so only the scripted failure of
    // the next list call can explain its false.
    const std::vector<Case> cases = {
        {"no posts at all", [] {}},
        {"the latest post has no pictures", [this] { server->posts().AddPost(PostOf("bare", 100, PictureKind::None)); }},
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
        EXPECT_EQ(TakenId(), "(none)");
    }
}

TEST_F(SecondTrialModelTest, NoClientAnswersFalseWithoutARequest) {
    // A model of its own whose client function returns null. It must answer false at once and not
    // reach for the client.
    SecondTrialModel offline([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, account, banned, profile);
    EXPECT_FALSE(Await(offline.TrySetPreviousPostThumbInfo({}, {})));
    EXPECT_TRUE(ListRequests().empty());
}

TEST_F(SecondTrialModelTest, ACancellationOrADisposeWhileAskingAnswersFalse) {
    server->posts().AddPost(PostOf("latest", 100));
    Engine::CancellationTokenSource leaving;
    // A held call reaches the server but is not answered until Release, which keeps the model
    // waiting for as long as the test needs.
    server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{.hold = true});
    auto waiting = model->TrySetPreviousPostThumbInfo({}, leaving.Token());
    // Cancelling before the call has arrived would test another path, so the test first waits
    // until the server holds it.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListPath) == 1; }, 10));
    leaving.Cancel();
    // Released only after the cancellation, so an answer with a usable post can still arrive; the
    // model must not take its picture.
    server->rpcScript().Release(ListPath);
    EXPECT_FALSE(Await(std::move(waiting)));
    EXPECT_EQ(TakenId(), "(none)");

    server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{.hold = true});
    auto held = model->TrySetPreviousPostThumbInfo({}, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListPath) == 1; }, 10));
    model->Dispose();
    // The second call shows that Dispose may be repeated, here even with a request still open.
    model->Dispose();
    server->rpcScript().Release(ListPath);
    EXPECT_FALSE(Await(std::move(held)));
    EXPECT_EQ(TakenId(), "(none)");
}

// Needs no server: the client function returns null, and the preview is built from the given
// record and the profile alone. The model is declared last because it is constructed from the
// members above it.
class SecondTrialPreviewTest : public ::testing::Test {
protected:
    AppTesting::TestAccount account{"test-user"};
    NoBannedGifs banned;
    Tamsine::User::UserProfileModel profile;
    SecondTrialModel model{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, account, banned, profile};

    const Tamsine::ClientUser::ClientUserAvatarModel& Avatars() {
        return profile.MyselfClientUser()->BasicModel().avatar;
    }
};

TEST_F(SecondTrialPreviewTest, TheAddedAvatarStandsRightOfTheExistingOneWithItsAdjustmentsZeroed) {
    profile.UpdateProfile(ProfileWith({AvatarOf(11, {"hair-a", "top-a"})}));
    pb::AddAvatarInfo info = AddedAvatar(22, 3, {"hair-b", "top-b"}, {"room-wall", "room-floor"});
    // The record is changed in place, which is why the checks below read info again after the
    // call.
    model.SetNextPostThumbCreateParams(info);

    // The record itself is zeroed, and so is the avatar registered from it.
    for (const auto& item : info.user_avatar().fashion_list()) {
        SCOPED_TRACE(item.id());
        EXPECT_EQ(item.offset(), 0);
        EXPECT_EQ(item.scale(), 0);
        EXPECT_FALSE(item.is_eyebrow_on_hair());
        EXPECT_EQ(item.eye_distance(), 0);
        EXPECT_EQ(item.hair_brightness(), 0);
        // The rotation must survive, so the model has to clear single fields and not reset the
        // whole item.
        EXPECT_EQ(item.rotate_y(), 45) << "only the five adjustments are cleared";
    }
    // A message with no field set serializes to an empty string, so this one comparison covers all
    // fields of the position.
    EXPECT_EQ(info.user_avatar().avatar_position().SerializeAsString(), "");
    // The call also adds the new avatar to the profile, which held only avatar 11 before.
    ASSERT_EQ(Avatars().AvatarCount(), 2);
    const auto added = Avatars().GetAvatar(22);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->FashionInfo().EquippedItems().Count(), 2);
    for (const auto& item : added->FashionInfo().EquippedItems()) {
        EXPECT_EQ(item.offset(), 0);
        EXPECT_EQ(item.scale(), 0);
        EXPECT_EQ(item.eye_distance(), 0);
        EXPECT_EQ(item.hair_brightness(), 0);
        EXPECT_FALSE(item.is_eyebrow_on_hair());
    }
    EXPECT_EQ(added->AvatarPosition().Value().SerializeAsString(), "");

    const auto& avatars = model.NextPostAvatarThumbCreateParams();
    ASSERT_EQ(avatars.size(), 2u);
    // The existing avatar comes first and the added one second; the placements below rely on that
    // order.
    EXPECT_EQ(avatars[0].ItemIds, (std::vector<std::string>{"hair-a", "top-a"}));
    EXPECT_EQ(avatars[1].ItemIds, (std::vector<std::string>{"hair-b", "top-b"}));
    struct Placement {
        float scale, x, y, rotateY, rotateZ;
        int offset;
        float headRotateZ;
    };
    // The pair stands mirrored around the middle: the existing avatar at x -2 turned by 180, the
    // added one at x 2 without a turn. Only the added one gets the offset of 2000, while scale and
    // height are the same for both.
    const Placement expected[] = {{1.2f, -2, -0.8f, 180, 0, 0, 0}, {1.2f, 2, -0.8f, 0, 0, 2000, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& at = avatars[i].ClientAvatarPosition;
        EXPECT_FLOAT_EQ(at.Scale, expected[i].scale);
        EXPECT_FLOAT_EQ(at.X, expected[i].x);
        EXPECT_FLOAT_EQ(at.Y, expected[i].y);
        EXPECT_FLOAT_EQ(at.RotateY, expected[i].rotateY);
        EXPECT_FLOAT_EQ(at.RotateZ, expected[i].rotateZ);
        EXPECT_EQ(at.Offset, expected[i].offset);
        EXPECT_FLOAT_EQ(at.HeadRotateZ, expected[i].headRotateZ);
    }

    const auto& room = model.NextPostRoomThumbCreateParam();
    // The room is made from the added record's own room items, in their order, with the front
    // layer hidden and neither blur nor filter set.
    EXPECT_EQ(room.ItemIds, (std::vector<std::string>{"room-wall", "room-floor"}));
    EXPECT_EQ(room.HideRoomLayerTypes, (std::vector<Tamsine::LayerDefine::LayerType>{Tamsine::LayerDefine::LayerType::RoomFront}));
    EXPECT_EQ(room.PostBlurOptionData.BlurType(), pb::BlurOption::NONE);
    EXPECT_EQ(room.PostFilterOptionData.FilterId(), "");
    EXPECT_EQ(model.NewGetAvatarId(), 22);
    EXPECT_EQ(model.NewGetAvatarNumber(), 3);
}

TEST_F(SecondTrialPreviewTest, WithoutAnotherAvatarThePreviewShowsTheAddedOneAlone) {
    struct Case {
        const char* name;
        std::vector<pb::UserAvatarInfo> before;
    };
    // An avatar list holding only the added avatar (sign-in may have registered it already)
    // leaves nobody to stand beside it, as does an empty one.
    const std::vector<Case> cases = {
        {"no avatar yet", {}},
        {"the added avatar already listed", {AvatarOf(22, {"old-hair"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile and model are shared by the cases, so each starts by giving the profile its
        // own avatar list.
        profile.UpdateProfile(ProfileWith(c.before));
        pb::AddAvatarInfo info = AddedAvatar(22, 2, {"hair-b"}, {"room-wall"});
        model.SetNextPostThumbCreateParams(info);
        const auto& avatars = model.NextPostAvatarThumbCreateParams();
        ASSERT_EQ(avatars.size(), 1u);
        // In the second case the profile lists avatar 22 with "old-hair", yet the preview wears
        // "hair-b": the clothes come from the record and not from the listed avatar.
        EXPECT_EQ(avatars[0].ItemIds, (std::vector<std::string>{"hair-b"}));
        // Alone, the added avatar stands in the middle with offset 0, in place of the x 2 and
        // offset 2000 it gets beside another.
        EXPECT_FLOAT_EQ(avatars[0].ClientAvatarPosition.X, 0);
        EXPECT_EQ(avatars[0].ClientAvatarPosition.Offset, 0);
        // Registering an id that is already listed must not add a second entry, so the count is 1
        // in both cases.
        EXPECT_EQ(Avatars().AvatarCount(), 1);
        EXPECT_EQ(model.NewGetAvatarId(), 22);
    }
}

}  // namespace SecondTrialTesting
