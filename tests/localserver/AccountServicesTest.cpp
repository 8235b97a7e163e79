/*
 * Drives the local server's account calls through gRPC stubs on a loopback channel: sign-up,
 * sign-in, linking, owned items and avatar thumbnails. Each test gets its own server with a manual
 * clock and a known signing key, so tests can make provider tokens that it accepts or refuses. The
 * usual path is a uid from SignUp or SeedGuest, then a guest sign-in for an access token, then
 * calls that carry this token in their context. Many refusals arrive as an OK status with a result
 * code in the reply, so status and result are checked separately.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "engine/platform/token/IdentityToken.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"
#include "proto/avatar.grpc.pb.h"
#include "proto/upload.grpc.pb.h"
#include "proto/useritem.grpc.pb.h"

namespace AccountServicesTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using Engine::Platform::IdentityToken;
using Engine::Platform::IdentityTokenClaims;

// The server and ProviderToken must use the same key, or the provider tokens meant to be valid
// would be refused.
constexpr const char* idpSecret = "0123456789abcdef0123456789abcdef";

// Now on the test's server clock.
std::int64_t WallSeconds() { return ManualServerClock::DefaultUnixMilliseconds / 1000; }

// The defaults give a token that is valid for an hour. A test overrides the expiry or the key to
// get one that must be refused.
std::string ProviderToken(const std::string& user, std::int64_t expiresAt = WallSeconds() + 3600,
                          const std::string& secret = idpSecret) {
    return IdentityToken::Sign(IdentityTokenClaims{"google", user, expiresAt, ""}, secret);
}

class AccountServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.clock = clock;
        options.idpSecret = idpSecret;
        server = std::make_unique<Server>(options);
        // The server has to be started before its target is read for the channel. All four stubs
        // then share that channel.
        server->Start();
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        auth = pb::AuthService::NewStub(channel);
        avatars = pb::AvatarService::NewStub(channel);
        items = pb::UserItemService::NewStub(channel);
        upload = pb::UploadService::NewStub(channel);
    }
    void TearDown() override { server->Shutdown(); }

    // gRPC allows a ClientContext to serve one call only, so every call gets a new one. Without a
    // token the call is anonymous, as sign-up and sign-in are.
    static std::unique_ptr<grpc::ClientContext> Context(const std::string& accessToken = {}) {
        return LocalServerTesting::CallContext(accessToken);
    }

    // Checks only that the call went through. A refusal for the daily limit is also an OK status,
    // so callers must look at the result before using the uid.
    pb::SignUpResponse SignUp(const std::string& device) {
        pb::SignUpRequest request;
        request.set_device_id(device);
        pb::SignUpResponse reply;
        auto context = Context();
        EXPECT_TRUE(auth->SignUp(context.get(), request, &reply).ok());
        return reply;
    }

    // Returns the status unchecked because some callers expect an error. The device id is the same
    // for every sign-in; a guest is identified by the uid and a social sign-in by the token.
    grpc::Status SignIn(pb::SignInType::Enum type, const std::string& uid, const std::string& token,
                        pb::SignInResponse& reply) {
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_idaas_token(token);
        request.set_device_id("device-1");
        request.set_sign_in_type(type);
        auto context = Context();
        return auth->SignIn(context.get(), request, &reply);
    }

    // The access token of a successful guest sign-in.
    std::string GuestAccess(const std::string& uid) {
        pb::SignInResponse reply;
        // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a
        // value. After a failure the test goes on with whatever token the reply holds.
        EXPECT_TRUE(SignIn(pb::SignInType::GUEST, uid, "", reply).ok());
        EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
        return reply.access_token().token();
    }

    // The access token in the context selects the account, and the token in the request names the
    // provider user to attach. A token that fails verification gives FAILED with an OK status,
    // whereas SignIn answers it with an error status.
    pb::LinkResponse::ResultType Link(const std::string& access, const std::string& token) {
        pb::LinkRequest request;
        request.set_jwt_token(token);
        request.set_platform(pb::PlatformType::GOOGLE);
        pb::LinkResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(auth->Link(context.get(), request, &reply).ok());
        return reply.result();
    }

    // Nothing is uploaded here. Asking for the presigned address is enough for the server to
    // record the display address as issued to this caller.
    std::string DisplayUrlFor(const std::string& access) {
        pb::GetPresignedURLRequest request;
        request.set_upload_type(pb::AVATAR_THUMB);
        pb::GetPresignedURLResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(upload->GetPresignedURL(context.get(), request, &reply).ok());
        return reply.display_url();
    }

    // Refusals for the avatar or the address come back in the result, so the status must be OK
    // even for those.
    pb::UpdateAvatarThumbResponse::ResultType UpdateThumb(const std::string& access, std::int64_t avatarId,
                                                          const std::string& url) {
        pb::UpdateAvatarThumbRequest request;
        request.set_avatar_id(avatarId);
        request.set_thumb_url(url);
        pb::UpdateAvatarThumbResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(avatars->UpdateAvatarThumb(context.get(), request, &reply).ok());
        return reply.result_type();
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::AvatarService::Stub> avatars;
    std::unique_ptr<pb::UserItemService::Stub> items;
    std::unique_ptr<pb::UploadService::Stub> upload;
};

TEST_F(AccountServicesTest, SignUpCountsTheDevicesAccountsOfTheDayUpToTheLimit) {
    std::vector<std::string> uids;
    for (int i = 1; i <= AccountStore::DefaultDailyCreateLimit; ++i) {
        const auto reply = SignUp("device-1");
        EXPECT_EQ(reply.result(), pb::SignUpResponse::SUCCESS);
        // The count includes the account just made, so the first sign-up reports 1 and the last
        // one reports the limit itself.
        EXPECT_EQ(reply.today_create_count(), i);
        EXPECT_EQ(reply.limit_create_count(), AccountStore::DefaultDailyCreateLimit);
        EXPECT_FALSE(reply.uid().empty());
        uids.push_back(reply.uid());
    }
    // The same device gets a new account each time instead of its earlier one. The comparison
    // needs a limit of at least two.
    EXPECT_NE(uids[0], uids[1]);

    const auto refused = SignUp("device-1");
    EXPECT_EQ(refused.result(), pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    EXPECT_TRUE(refused.uid().empty());
    // A refused attempt is not counted: the number stays at the limit and does not go one past it.
    EXPECT_EQ(refused.today_create_count(), AccountStore::DefaultDailyCreateLimit);
    // Another device has its own count, and the next day starts again.
    EXPECT_EQ(SignUp("device-2").result(), pb::SignUpResponse::SUCCESS);
    // The two ends just outside the accepted length: no characters, and one more than the maximum.
    // A bad id is an error status, unlike the daily limit, which is a result.
    for (const std::string& bad : {std::string(), std::string(AuthServiceHandler::MaxDeviceIdLength + 1, 'd')}) {
        pb::SignUpRequest request;
        request.set_device_id(bad);
        pb::SignUpResponse reply;
        auto context = Context();
        EXPECT_EQ(auth->SignUp(context.get(), request, &reply).error_code(), grpc::StatusCode::INVALID_ARGUMENT);
    }
    // A step of 24 hours reaches the next date from any time of day, so the test does not depend
    // on the hour at which the clock starts.
    clock->Advance(24h);
    const auto nextDay = SignUp("device-1");
    EXPECT_EQ(nextDay.result(), pb::SignUpResponse::SUCCESS);
    // The old accounts no longer count, so the day's first sign-up reports 1.
    EXPECT_EQ(nextDay.today_create_count(), 1);
}

TEST_F(AccountServicesTest, AGuestSignsInByUidWithTokensTheServerTimeAndTheProfile) {
    const auto uid = SignUp("device-1").uid();
    pb::SignInResponse reply;
    ASSERT_TRUE(SignIn(pb::SignInType::GUEST, uid, "", reply).ok());
    EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(reply.server_time(), ManualServerClock::DefaultUnixMilliseconds);
    // The access token lasts one hour, given in milliseconds: 3600 * 1000. The exact comparison
    // works because the test does not move the manual clock.
    EXPECT_EQ(reply.access_token().expire_at(), ManualServerClock::DefaultUnixMilliseconds + 3600 * 1000);
    EXPECT_FALSE(reply.profile().mid().empty());
    ASSERT_FALSE(reply.refresh_token().token().empty());

    // The access token opens the caller's calls; the refresh token renews it.
    pb::OwnedItemResponse owned;
    auto context = Context(reply.access_token().token());
    EXPECT_TRUE(items->OwnedItems(context.get(), {}, &owned).ok());
    EXPECT_EQ(owned.result(), pb::OwnedItemResponse::SUCCESS);
    // Looked up directly in the account store, where the token must lead back to the account that
    // signed in.
    EXPECT_EQ(server->accounts().UidOfRefreshToken(reply.refresh_token().token()), uid);

    // A second sign-in replaces the refresh token.
    pb::SignInResponse again;
    ASSERT_TRUE(SignIn(pb::SignInType::GUEST, uid, "", again).ok());
    // An account has one valid refresh token at a time, so the earlier one now leads to no uid at
    // all.
    EXPECT_FALSE(server->accounts().UidOfRefreshToken(reply.refresh_token().token()));
}

TEST_F(AccountServicesTest, UnknownAccountsAreNotFoundAndUnverifiedTokensAreRefused) {
    const std::string linkedUser = "idp-user-1";
    const auto access = GuestAccess(SignUp("device-1").uid());
    // The table below needs this link. Its cases with a wrong key or a past expiry use the linked
    // user, so the token alone can be the cause of the refusal.
    ASSERT_EQ(Link(access, ProviderToken(linkedUser)), pb::LinkResponse::SUCCESS);

    struct Case {
        const char* name;
        pb::SignInType::Enum type;
        std::string uid;
        std::string token;
        grpc::StatusCode code;
        pb::SignInResponse::ResultType result;
    };
    // A valid request for an account that does not exist is OK with NOT_FOUND. A token that cannot
    // be verified, or a missing sign-in type, is INVALID_ARGUMENT, and the reply then keeps its
    // default result NONE. For the expired case, one second in the past is enough.
    const std::vector<Case> cases = {
        {"unknown uid", pb::SignInType::GUEST, "no-such-uid", "", grpc::StatusCode::OK, pb::SignInResponse::NOT_FOUND},
        {"empty uid", pb::SignInType::GUEST, "", "", grpc::StatusCode::OK, pb::SignInResponse::NOT_FOUND},
        {"linked provider user", pb::SignInType::SOCIAL, "", ProviderToken(linkedUser), grpc::StatusCode::OK,
         pb::SignInResponse::SUCCESS},
        {"unlinked provider user", pb::SignInType::SOCIAL, "", ProviderToken("idp-user-2"), grpc::StatusCode::OK,
         pb::SignInResponse::NOT_FOUND},
        {"other key", pb::SignInType::SOCIAL, "", ProviderToken(linkedUser, WallSeconds() + 3600, "another-secret"),
         grpc::StatusCode::INVALID_ARGUMENT, pb::SignInResponse::NONE},
        {"expired", pb::SignInType::SOCIAL, "", ProviderToken(linkedUser, WallSeconds() - 1),
         grpc::StatusCode::INVALID_ARGUMENT, pb::SignInResponse::NONE},
        {"garbage", pb::SignInType::SOCIAL, "", "a.b.c", grpc::StatusCode::INVALID_ARGUMENT, pb::SignInResponse::NONE},
        {"no type", pb::SignInType::NONE, "x", "", grpc::StatusCode::INVALID_ARGUMENT, pb::SignInResponse::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::SignInResponse reply;
        const auto status = SignIn(c.type, c.uid, c.token, reply);
        EXPECT_EQ(status.error_code(), c.code);
        EXPECT_EQ(reply.result(), c.result);
        // The reply carries an access token exactly when the result is SUCCESS, so a refusal must
        // not hand one out.
        EXPECT_EQ(reply.access_token().token().empty(), c.result != pb::SignInResponse::SUCCESS);
    }
}

TEST_F(AccountServicesTest, AProviderUserLinksToOneAccountOnly) {
    const auto first = GuestAccess(SignUp("device-1").uid());
    // The same device may own several accounts, so this is a second account and not the first
    // again.
    const auto second = GuestAccess(SignUp("device-1").uid());
    EXPECT_EQ(Link(first, ProviderToken("idp-user-1")), pb::LinkResponse::SUCCESS);
    // Linking again to the account that already holds the provider user succeeds. ALREADY_LINK is
    // for a user held by a different account.
    EXPECT_EQ(Link(first, ProviderToken("idp-user-1")), pb::LinkResponse::SUCCESS);
    EXPECT_EQ(Link(second, ProviderToken("idp-user-1")), pb::LinkResponse::ALREADY_LINK);
    EXPECT_EQ(Link(second, "not-a-token"), pb::LinkResponse::FAILED);

    pb::UnlinkRequest request;
    request.set_platform(pb::PlatformType::GOOGLE);
    pb::UnlinkResponse reply;
    // The request names only the platform; the access token tells the server whose link to remove.
    auto context = Context(first);
    ASSERT_TRUE(auth->Unlink(context.get(), request, &reply).ok());
    EXPECT_TRUE(reply.success());
    // The same link was refused above, so its success shows that Unlink released the provider
    // user.
    EXPECT_EQ(Link(second, ProviderToken("idp-user-1")), pb::LinkResponse::SUCCESS);
}

TEST_F(AccountServicesTest, ASeededGuestHasThreeAvatarsAndOwnsWhatTheyWear) {
    // Seeding reports false for a uid that is already taken and for an empty one.
    ASSERT_TRUE(server->SeedGuest("seed-uid"));
    EXPECT_FALSE(server->SeedGuest("seed-uid"));
    EXPECT_FALSE(server->SeedGuest(""));
    pb::SignInResponse reply;
    ASSERT_TRUE(SignIn(pb::SignInType::GUEST, "seed-uid", "", reply).ok());
    ASSERT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
    const auto& avatarList = reply.profile().avatars();
    // Stops the test here if the count is wrong, because the code below indexes up to 2.
    ASSERT_EQ(avatarList.size(), 3);
    EXPECT_TRUE(avatarList[0].thumb_url().starts_with(server->httpBaseUrl() + "/file/"));
    std::vector<std::string> worn;
    // Starts at 1 because the first avatar is the one with a thumbnail, served from the server's
    // own address. The other two have none but wear items.
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(avatarList[i].thumb_url().empty());
        EXPECT_FALSE(avatarList[i].fashion_list().empty());
        for (const auto& item : avatarList[i].fashion_list()) worn.push_back(item.id());
    }

    pb::OwnedItemResponse owned;
    auto context = Context(reply.access_token().token());
    ASSERT_TRUE(items->OwnedItems(context.get(), {}, &owned).ok());
    std::vector<std::string> ownedIds;
    for (const auto& item : owned.items()) ownedIds.push_back(item.id());
    // The check goes one way: each worn item must be owned, while the account may own items that
    // no avatar wears.
    for (const auto& id : worn) EXPECT_NE(std::find(ownedIds.begin(), ownedIds.end(), id), ownedIds.end()) << id;
}

TEST_F(AccountServicesTest, AThumbnailMustBeAnAddressIssuedToTheOwnerOfTheAvatar) {
    ASSERT_TRUE(server->SeedGuest("owner"));
    ASSERT_TRUE(server->SeedGuest("other"));
    const auto owner = GuestAccess("owner");
    const auto other = GuestAccess("other");
    // Avatar 1 is seeded without a thumbnail, so any address found on it later must have been
    // written by this test.
    const auto ownerAvatar = server->accounts().Profile("owner")->avatars(1).avatar_id();
    const auto otherAvatar = server->accounts().Profile("other")->avatars(1).avatar_id();
    const auto ownersUrl = DisplayUrlFor(owner);
    const auto othersUrl = DisplayUrlFor(other);

    struct Case {
        const char* name;
        std::int64_t avatar;
        std::string url;
        pb::UpdateAvatarThumbResponse::ResultType result;
    };
    // Each refused case has one thing wrong: a bad avatar with a good address, or the owner's
    // avatar with a bad address. The accepted case comes last, after all the refusals have been
    // tried on the same account.
    const std::vector<Case> cases = {
        {"someone else's avatar", otherAvatar, ownersUrl, pb::UpdateAvatarThumbResponse::NOT_FOUND},
        {"no such avatar", 999999, ownersUrl, pb::UpdateAvatarThumbResponse::NOT_FOUND},
        {"an outside address", ownerAvatar, "http://example.com/x.png", pb::UpdateAvatarThumbResponse::INVALID_URL},
        {"an address issued to another user", ownerAvatar, othersUrl, pb::UpdateAvatarThumbResponse::INVALID_URL},
        {"empty", ownerAvatar, "", pb::UpdateAvatarThumbResponse::INVALID_URL},
        {"the owner's upload", ownerAvatar, ownersUrl, pb::UpdateAvatarThumbResponse::SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateThumb(owner, c.avatar, c.url), c.result);
    }
    EXPECT_EQ(server->accounts().Profile("owner")->avatars(1).thumb_url(), ownersUrl);
    // The first case aimed at this avatar with an address valid for its sender, and nothing may
    // have been stored.
    EXPECT_TRUE(server->accounts().Profile("other")->avatars(1).thumb_url().empty());

    pb::UpdateAvatarThumbRequest request;
    pb::UpdateAvatarThumbResponse reply;
    // Without a token the call ends with an error status, not with a result in the reply.
    auto context = Context();
    EXPECT_EQ(avatars->UpdateAvatarThumb(context.get(), request, &reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

}  // namespace AccountServicesTesting
