/*
 * Checks which avatar names the server accepts and that a refused one leaves the stored name
 * alone. Tests seed guest accounts directly in the server, sign in over gRPC for an access token
 * and rename through the avatar stub. The outcome is read back from the server's account store,
 * since the reply carries only a result. The banned words are a server setting that can change
 * while it runs.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"
#include "proto/avatar.grpc.pb.h"

namespace AvatarNameServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using Result = pb::UpdateAvatarNameResponse::ResultType;

class AvatarNameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.ngWords = {"badword", "禁止", ""};
        server = std::make_unique<Server>(options);
        server->Start();
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        auth = pb::AuthService::NewStub(channel);
        avatars = pb::AvatarService::NewStub(channel);
    }
    void TearDown() override { server->Shutdown(); }

    static std::unique_ptr<grpc::ClientContext> Context(const std::string& accessToken = {}) {
        return LocalServerTesting::CallContext(accessToken);
    }

    // Gives the access token of a guest account that must already be seeded. No client version is
    // sent, so this relies on the default policy not asking for one.
    std::string GuestAccess(const std::string& uid) {
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_device_id("device-1");
        request.set_sign_in_type(pb::SignInType::GUEST);
        pb::SignInResponse reply;
        auto context = Context();
        EXPECT_TRUE(auth->SignIn(context.get(), request, &reply).ok());
        return reply.access_token().token();
    }

    // Refusals of the name or avatar come in the reply's result, so the call itself is expected to
    // be OK; a call without a token cannot go through here.
    Result Rename(const std::string& access, std::int64_t avatarId, const std::string& name) {
        pb::UpdateAvatarNameRequest request;
        request.set_avatar_id(avatarId);
        request.set_name(name);
        pb::UpdateAvatarNameResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(avatars->UpdateAvatarName(context.get(), request, &reply).ok());
        return reply.result_type();
    }

    // Needs an existing account with more than index avatars. The name is returned as a copy, so
    // one saved before a rename can be compared afterwards.
    std::string NameOf(const std::string& uid, int index) { return server->accounts().Profile(uid)->avatars(index).name(); }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::AvatarService::Stub> avatars;
};

// Expects times in characters, not bytes: thirty of the kana used below are 90 bytes in UTF-8 but
// 30 units for the length rule.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

TEST_F(AvatarNameServiceTest, OnlyTheOwnersAvatarTakesANameOfOneToThirtyUnitsWithoutBannedWords) {
    ASSERT_TRUE(server->SeedGuest("owner"));
    ASSERT_TRUE(server->SeedGuest("other"));
    const auto owner = GuestAccess("owner");
    // Avatar ids are the server's to give, so they are looked up. Both accounts use index 1, which
    // makes the owner the difference between the two avatars.
    const auto mine = server->accounts().Profile("owner")->avatars(1).avatar_id();
    const auto theirs = server->accounts().Profile("other")->avatars(1).avatar_id();
    const auto theirName = NameOf("other", 1);
    const auto myName = NameOf("owner", 1);

    struct Case {
        const char* name;
        std::int64_t avatar;
        std::string text;
        Result result;
    };
    // Length counts UTF-16 units, not characters: each of these emoji takes two, so 16 make 32 and
    // pass the limit of 30, while 15 in the accepted list make exactly 30. Banned words match
    // anywhere in the text, including between kanji and kana with no spaces around them.
    const std::vector<Case> refused = {
        {"someone else's avatar", theirs, "Mine now", pb::UpdateAvatarNameResponse::NOT_FOUND},
        {"no such avatar", 999999, "Nobody", pb::UpdateAvatarNameResponse::NOT_FOUND},
        {"empty", mine, "", pb::UpdateAvatarNameResponse::INVALID_LENGTH},
        {"31 units", mine, Repeat("a", 31), pb::UpdateAvatarNameResponse::INVALID_LENGTH},
        {"16 emoji are 32 units", mine, Repeat("😀", 16), pb::UpdateAvatarNameResponse::INVALID_LENGTH},
        {"a banned word inside", mine, "my badword girl", pb::UpdateAvatarNameResponse::NG_WORD},
        {"a banned word in kanji", mine, "これは禁止です", pb::UpdateAvatarNameResponse::NG_WORD},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rename(owner, c.avatar, c.text), c.result);
    }
    // Compared only after all refusals, so a single one that wrote a name would show, on either
    // account.
    EXPECT_EQ(NameOf("owner", 1), myName);
    EXPECT_EQ(NameOf("other", 1), theirName);

    const std::vector<Case> accepted = {
        {"30 units", mine, Repeat("あ", 30), pb::UpdateAvatarNameResponse::SUCCESS},
        {"15 emoji", mine, Repeat("😀", 15), pb::UpdateAvatarNameResponse::SUCCESS},
        {"a plain name", mine, "Aiko", pb::UpdateAvatarNameResponse::SUCCESS},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rename(owner, c.avatar, c.text), c.result);
        // Each accepted name differs from the one before, so the store must really change in every
        // round.
        EXPECT_EQ(NameOf("owner", 1), c.text);
    }
}

TEST_F(AvatarNameServiceTest, BannedWordsAreASettingAndTheCallNeedsAToken) {
    ASSERT_TRUE(server->SeedGuest("owner"));
    const auto owner = GuestAccess("owner");
    const auto mine = server->accounts().Profile("owner")->avatars(0).avatar_id();
    EXPECT_EQ(Rename(owner, mine, "Lulu"), pb::UpdateAvatarNameResponse::SUCCESS);
    // Replaces the whole list and applies to the next call: Lulu, accepted a moment ago, is now
    // refused, while badword from SetUp is allowed.
    server->accounts().SetNgWords({"Lulu"});
    EXPECT_EQ(Rename(owner, mine, "Lulu"), pb::UpdateAvatarNameResponse::NG_WORD);
    EXPECT_EQ(Rename(owner, mine, "badword"), pb::UpdateAvatarNameResponse::SUCCESS);

    pb::UpdateAvatarNameRequest request;
    // A valid avatar and an acceptable name leave the missing token as the only reason to refuse.
    // Rename cannot be used because it expects an OK status.
    request.set_avatar_id(mine);
    request.set_name("Nobody");
    pb::UpdateAvatarNameResponse reply;
    auto context = Context();
    EXPECT_EQ(avatars->UpdateAvatarName(context.get(), request, &reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    // Still the last accepted name, so the call without a token changed nothing.
    EXPECT_EQ(NameOf("owner", 0), "badword");
}

}  // namespace AvatarNameServiceTesting
