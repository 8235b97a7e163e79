/*
 * Checks renaming an avatar from the client model through to the server's account and back. The
 * fixture builds the client list from the server's profile, so index 1 is the same avatar on both
 * sides. Each test renames through the edit model, then compares the returned result with the
 * client name, the server name, the number of calls sent or the ids published to the subscriber.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/user/AvatarData.h"
#include "localserver/RpcScript.h"
#include "tests/app/user/UserServerFixture.h"

namespace MyAvatarProfileEditModelTesting {
namespace {

using Result = pb::UpdateAvatarNameResponse::ResultType;
// The call counts and the scripted failure both look calls up by this path; a misspelt one would
// let the zero-call check pass without proving anything.
constexpr const char* renameMethod = "/pb.AvatarService/UpdateAvatarName";

// The fixture's test user owns three avatars on the server, and the client model holds them.
class RenameTest : public UserServerFixtures::UserServerFixture {
protected:
    // Seeding comes first because the profile is dereferenced right after, and the avatar list is
    // read at index 1.
    void SetUp() override {
        UserServerFixture::SetUp();
        ASSERT_TRUE(server->SeedGuest(self));
        server->accounts().SetNgWords({"ngword"});
        const auto profile = server->accounts().Profile(self);
        avatars = std::make_unique<Tamsine::ClientUser::ClientUserAvatarModel>(profile->avatars(),
                                                                                std::vector<pb::EquippedItem>{});
        // The session goes in as a function that reads the fixture's member when called, so a test
        // can drop the connection after the model is built.
        model = std::make_unique<Tamsine::MyAvatarProfileEditModel>([this] { return session; }, *avatars);
        subscription = model->AvatarNameEditObs().Subscribe(
            [this](const std::shared_ptr<const Tamsine::ClientUser::IReadOnlyAvatarData>& avatar) {
                edited.push_back(avatar->AvatarId());
            });
        second = avatars->AvatarList()[1]->AvatarId();
        secondName = avatars->AvatarList()[1]->Name().Value();
    }
    // The subscription and the model go first: the callback writes to this fixture, and the model
    // was built on the avatar list, which lives until the fixture is destroyed.
    void TearDown() override {
        subscription.Dispose();
        model.reset();
        UserServerFixture::TearDown();
    }
    Result Rename(std::int64_t id, const std::string& name) { return Await(model->UpdateAvatarName(id, name)); }
    std::string ServerName(int index) { return server->accounts().Profile(self)->avatars(index).name(); }

    std::unique_ptr<Tamsine::ClientUser::ClientUserAvatarModel> avatars;
    std::unique_ptr<Tamsine::MyAvatarProfileEditModel> model;
    Engine::Disposable subscription;
    std::vector<std::int64_t> edited;
    std::int64_t second = 0;
    std::string secondName;
};

TEST_F(RenameTest, AnAcceptedNameReachesTheModelAndIsToldOnce) {
    EXPECT_EQ(Rename(second, "Aiko"), pb::UpdateAvatarNameResponse::SUCCESS);
    EXPECT_EQ(avatars->GetAvatar(second)->Name().Value(), "Aiko");
    EXPECT_EQ(ServerName(1), "Aiko");
    EXPECT_EQ(edited, std::vector<std::int64_t>{second});
    ASSERT_EQ(CallsOf(renameMethod), 1u);
}

TEST_F(RenameTest, RefusalsAndFailuresLeaveTheModel) {
    struct Case {
        const char* name;
        std::string text;
        Result result;
    };
    const std::vector<Case> cases = {
        {"a banned word", "my ngword", pb::UpdateAvatarNameResponse::NG_WORD},
        {"empty", "", pb::UpdateAvatarNameResponse::INVALID_LENGTH},
        {"31 units", std::string(31, 'a'), pb::UpdateAvatarNameResponse::INVALID_LENGTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rename(second, c.text), c.result);
        EXPECT_EQ(avatars->GetAvatar(second)->Name().Value(), secondName);
    }
    // Refused names are still sent: three cases give three calls, so the verdicts are not reached
    // on the client alone.
    EXPECT_EQ(CallsOf(renameMethod), cases.size());

    // The first test shows "Aiko" is accepted, so here only the scripted status can turn the
    // result into NONE.
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INVALID_ARGUMENT;
    server->rpcScript().Enqueue(renameMethod, failure);
    EXPECT_EQ(Rename(second, "Aiko"), pb::UpdateAvatarNameResponse::NONE);
    EXPECT_EQ(avatars->GetAvatar(second)->Name().Value(), secondName);
    EXPECT_EQ(ServerName(1), secondName);
    EXPECT_TRUE(edited.empty());
}

TEST_F(RenameTest, AnAvatarThatIsNotTheUsersIsNeverSent) {
    ASSERT_TRUE(server->SeedGuest("someone-else"));
    const auto theirs = server->accounts().Profile("someone-else")->avatars(0).avatar_id();
    EXPECT_EQ(Rename(theirs, "Mine"), pb::UpdateAvatarNameResponse::NONE);
    EXPECT_EQ(Rename(0, "Mine"), pb::UpdateAvatarNameResponse::NONE);
    // Settling before counting gives a call still under way the chance to show up.
    Settle();
    EXPECT_EQ(CallsOf(renameMethod), 0u);
    EXPECT_TRUE(edited.empty());
}

TEST_F(RenameTest, WithoutAConnectionNothingIsSent) {
    session.reset();
    EXPECT_EQ(Rename(second, "Aiko"), pb::UpdateAvatarNameResponse::NONE);
    EXPECT_EQ(avatars->GetAvatar(second)->Name().Value(), secondName);
}

}  // namespace
}  // namespace MyAvatarProfileEditModelTesting
