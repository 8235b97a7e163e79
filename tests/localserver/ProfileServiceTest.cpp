// The profile service: profiles as the caller sees them, and the caller's own edits with their
// rules.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/ProfileServiceHandler.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/profile.grpc.pb.h"
#include "proto/social.grpc.pb.h"
#include "proto/upload.grpc.pb.h"

namespace {

using namespace LocalServer;
using Json = nlohmann::json;

constexpr std::int64_t DayMs = 24LL * 3600 * 1000;
constexpr std::int64_t AnnCodeChangedMs = 1'700'000'000'000LL;

// "me" follows the person Ann and joined her fan club; Ann and the account "other" follow me, and
// other joined my fan club. "u-ghost" exists without a card. The accounts' mids are users, so that
// they can be followed.
Json ProfileSeed() {
    return {{"users", {"u-ghost", "m-me", "m-other"}},
            {"ngwords", {"badword"}},
            {"accounts",
             {{{"uid", "me"},
               {"signin", {{"profile", {{"mid", "m-me"}, {"name", "Me"}, {"playerCode", "me.code"}}}}},
               {"following", {"p-ann"}},
               {"fanclubs", {{"p-ann", "JOINED"}}},
               {"fanclub", {{"members", {"m-other"}}}}},
              {{"uid", "other"},
               {"signin", {{"profile", {{"mid", "m-other"}, {"name", "Other"}, {"playerCode", "taken.code"}}}}},
               {"following", {"m-me"}}}}},
            {"people",
             {{{"mid", "p-ann"},
               {"name", "Ann"},
               {"thumb", "http://pictures.test/ann.png"},
               {"code", "ann_code"},
               {"intro", "<b>hello</b>"},
               {"links", {{{"name", "site"}, {"url", "https://ann.test/"}}, {{"name", "bad"}, {"url", "javascript:alert(1)"}}}},
               {"code_changed", AnnCodeChangedMs},
               {"follows", {"m-me"}},
               {"posts",
                {{{"id", "a1"}, {"time", 1}, {"images", {"http://pictures.test/a1.png"}}},
                 {{"id", "a2"}, {"filter", "MIX"}, {"time", 2}, {"images", {"http://pictures.test/a2.png"}}},
                 {{"id", "a3"}, {"filter", "MASH_UP"}, {"time", 3}, {"images", {"http://pictures.test/a3.png"}}}}}}}}};
}

class ProfileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.clock = clock;
        options.testToken = "no-account-token";
        server = std::make_unique<Server>(options);
        server->Start();
        ApplySeedText(*server, ProfileSeed().dump());
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        profiles = pb::ProfileService::NewStub(channel);
        social = pb::SocialService::NewStub(channel);
        uploads = pb::UploadService::NewStub(channel);
        // Past the code change interval on the server's clock.
        me = server->tokens().IssueToken("me", std::chrono::hours(24 * 365)).token;
        other = server->tokens().IssueToken("other", std::chrono::hours(24 * 365)).token;
    }
    void TearDown() override { server->Shutdown(); }

    pb::GetProfileResponse Get(const std::string& mid, const std::string& token) {
        pb::GetProfileRequest request;
        request.set_mid(mid);
        pb::GetProfileResponse response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = profiles->GetProfile(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    pb::UserProfile Mine() { return Get("m-me", me).profile(); }

    int UpdateName(const std::string& name, const std::string& token) {
        pb::UpdateNameRequest request;
        request.set_name(name);
        pb::UpdateNameResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->UpdateName(context.get(), request, &response).ok());
        return response.result_type();
    }
    int UpdateIntro(const std::string& intro, const std::string& token) {
        pb::UpdateIntroRequest request;
        request.set_intro(intro);
        pb::UpdateIntroResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->UpdateIntro(context.get(), request, &response).ok());
        return response.result_type();
    }
    pb::CheckPlayerCodeResponse CheckCode(const std::string& code, const std::string& token) {
        pb::CheckPlayerCodeRequest request;
        request.set_player_code(code);
        pb::CheckPlayerCodeResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->CheckPlayerCode(context.get(), request, &response).ok());
        return response;
    }
    pb::UpdatePlayerCodeResponse ChangeCode(const std::string& code, const std::string& token) {
        pb::UpdatePlayerCodeRequest request;
        request.set_player_code(code);
        pb::UpdatePlayerCodeResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->UpdatePlayerCode(context.get(), request, &response).ok());
        return response;
    }
    int UpdateLinks(const std::vector<std::pair<std::string, std::string>>& links, const std::string& token) {
        pb::UpdateLinksRequest request;
        for (const auto& [name, url] : links) {
            auto& link = *request.add_links();
            link.set_name(name);
            link.set_url(url);
            link.set_order(request.links_size() - 1);
        }
        pb::UpdateLinksResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->UpdateLinks(context.get(), request, &response).ok());
        return response.result_type();
    }
    int UpdateThumb(const std::string& url, const std::string& token) {
        pb::UpdateThumbRequest request;
        request.set_thumb_url(url);
        pb::UpdateThumbResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(profiles->UpdateThumb(context.get(), request, &response).ok());
        return response.result_type();
    }
    std::string IssuedThumbAddress(const std::string& token) {
        pb::GetPresignedURLRequest request;
        request.set_upload_type(pb::USER_THUMB);
        pb::GetPresignedURLResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(uploads->GetPresignedURL(context.get(), request, &response).ok());
        return response.display_url();
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ProfileService::Stub> profiles;
    std::unique_ptr<pb::SocialService::Stub> social;
    std::unique_ptr<pb::UploadService::Stub> uploads;
    std::string me;
    std::string other;
};

std::string TextRepeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

TEST_F(ProfileServiceTest, ProfilesAreAnsweredAsTheCallerSeesThem) {
    struct Case {
        const char* mid;
        pb::GetProfileResponse::ResultType result;
        const char* name;
        pb::FollowRelation::Enum relation;
        bool fanOfSelf;
        pb::FanclubJoinStatus::Enum joinStatus;
        int following;
        int followers;
        int posts;
    };
    const Case cases[] = {
        {"p-ann", pb::GetProfileResponse::SUCCESS, "Ann", pb::FollowRelation::FRIEND, false, pb::FanclubJoinStatus::JOINED, 1, 1, 3},
        {"m-other", pb::GetProfileResponse::SUCCESS, "Other", pb::FollowRelation::FOLLOWER, true, pb::FanclubJoinStatus::NONE, 1, 0, 0},
        // Towards oneself there is no relation.
        {"m-me", pb::GetProfileResponse::SUCCESS, "Me", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, 1, 2, 0},
        {"u-ghost", pb::GetProfileResponse::SUCCESS, "", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, 0, 0, 0},
        {"nobody", pb::GetProfileResponse::NOT_FOUND, "", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, 0, 0, 0},
        {"", pb::GetProfileResponse::NOT_FOUND, "", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mid);
        const auto response = Get(c.mid, me);
        EXPECT_EQ(response.result_type(), c.result);
        if (c.result != pb::GetProfileResponse::SUCCESS) {
            EXPECT_FALSE(response.has_profile());
            continue;
        }
        const auto& profile = response.profile();
        EXPECT_EQ(profile.mid(), c.mid);
        EXPECT_EQ(profile.name(), c.name);
        EXPECT_EQ(profile.follow_relation(), c.relation);
        EXPECT_EQ(profile.fan_of_self(), c.fanOfSelf);
        EXPECT_EQ(profile.fanclub_join_status(), c.joinStatus);
        EXPECT_EQ(profile.follow_count(), c.following);
        EXPECT_EQ(profile.follower_count(), c.followers);
        EXPECT_EQ(profile.post_count(), c.posts);
    }
}

TEST_F(ProfileServiceTest, APersonsProfileCarriesTheSeedsCodeIntroLinksAndNextCodeDate) {
    const auto ann = Get("p-ann", me).profile();
    EXPECT_EQ(ann.player_code(), "ann_code");
    EXPECT_EQ(ann.intro(), "<b>hello</b>");
    EXPECT_EQ(ann.thumb_url(), "http://pictures.test/ann.png");
    EXPECT_EQ(ann.available_date(), AnnCodeChangedMs + 60 * DayMs);
    ASSERT_EQ(ann.links_size(), 2);
    EXPECT_EQ(ann.links(0).url(), "https://ann.test/");
    // Another user's links are answered as they stand: opening them safely is the client's part.
    EXPECT_EQ(ann.links(1).url(), "javascript:alert(1)");
    EXPECT_EQ(ann.links(1).order(), 1);
}

TEST_F(ProfileServiceTest, FollowsChangeTheRelationAndTheCountsOfBothSides) {
    pb::FollowRequest request;
    request.set_mid("m-other");
    pb::FollowResponse response;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(social->Follow(context.get(), request, &response).ok());
    ASSERT_EQ(response.result(), pb::FollowResponse::SUCCESS);
    const auto seen = Get("m-other", me).profile();
    EXPECT_EQ(seen.follow_relation(), pb::FollowRelation::FRIEND);
    EXPECT_EQ(seen.follower_count(), 1);
    EXPECT_EQ(Mine().follow_count(), 2);
    // The other side sees the same tie from its end.
    EXPECT_EQ(Get("m-me", other).profile().follow_relation(), pb::FollowRelation::FRIEND);
    EXPECT_FALSE(Get("m-me", other).profile().fan_of_self());
    EXPECT_EQ(Get("m-me", other).profile().fanclub_join_status(), pb::FanclubJoinStatus::JOINED);
}

TEST_F(ProfileServiceTest, NameAndIntroAreCheckedForLengthThenBannedWords) {
    struct Case {
        const char* what;
        bool intro;
        std::string text;
        int result;
    };
    const Case cases[] = {
        {"empty name", false, "", pb::UpdateNameResponse::INVALID_FORMAT},
        {"31 units", false, TextRepeated("あ", 31), pb::UpdateNameResponse::INVALID_FORMAT},
        // A character outside the basic plane counts two units.
        {"16 emoji", false, TextRepeated("😀", 16), pb::UpdateNameResponse::INVALID_FORMAT},
        {"banned word", false, "xxbadwordxx", pb::UpdateNameResponse::NG_WORD},
        {"too long and banned", false, TextRepeated("badword", 5), pb::UpdateNameResponse::INVALID_FORMAT},
        {"15 emoji", false, TextRepeated("😀", 15), pb::UpdateNameResponse::SUCCESS},
        {"30 units", false, TextRepeated("あ", 30), pb::UpdateNameResponse::SUCCESS},
        {"intro of 321 units", true, TextRepeated("a", 321), pb::UpdateIntroResponse::INVALID_FORMAT},
        {"intro with a banned word", true, "I say badword", pb::UpdateIntroResponse::NG_WORD},
        {"intro of 320 units", true, TextRepeated("é", 320), pb::UpdateIntroResponse::SUCCESS},
        {"empty intro", true, "", pb::UpdateIntroResponse::SUCCESS},
    };
    std::string name = "Me";
    std::string intro;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.intro ? UpdateIntro(c.text, me) : UpdateName(c.text, me), c.result);
        if (c.result == 1) (c.intro ? intro : name) = c.text;
        const auto mine = Mine();
        EXPECT_EQ(mine.name(), name);
        EXPECT_EQ(mine.intro(), intro);
    }
}

TEST_F(ProfileServiceTest, PlayerCodeRulesAnswerTheCheckAndTheChangeAlike) {
    struct Case {
        std::string code;
        int result;  // the check's AVAILABLE and the change's SUCCESS are both 1
    };
    const Case cases[] = {
        {"ab", pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {"Abc", pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {"abc-d", pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {"abc d", pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {"", pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {TextRepeated("a", 31), pb::CheckPlayerCodeResponse::INVALID_FORMAT},
        {"x.badword_x", pb::CheckPlayerCodeResponse::NG_WORD},
        {"taken.code", pb::CheckPlayerCodeResponse::DUPLICATE},
        {"ann_code", pb::CheckPlayerCodeResponse::DUPLICATE},
        // One's own code is no change.
        {"me.code", pb::CheckPlayerCodeResponse::AVAILABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CheckCode(c.code, me).result_type(), c.result);
        EXPECT_EQ(ChangeCode(c.code, me).result_type(), c.result);
        EXPECT_EQ(Mine().player_code(), "me.code");
    }
    EXPECT_EQ(CheckCode(TextRepeated("a", 30), me).result_type(), pb::CheckPlayerCodeResponse::AVAILABLE);
    EXPECT_EQ(CheckCode("a.b_9", me).result_type(), pb::CheckPlayerCodeResponse::AVAILABLE);
    // A check changes nothing.
    EXPECT_EQ(Mine().player_code(), "me.code");
}

TEST_F(ProfileServiceTest, AChangedCodeHoldsForSixtyDaysAndFreesTheOldOne) {
    const auto now = clock->NowUnixMilliseconds();
    const auto changed = ChangeCode("new.code", me);
    ASSERT_EQ(changed.result_type(), pb::UpdatePlayerCodeResponse::SUCCESS);
    const auto next = now + 60 * DayMs;
    EXPECT_EQ(changed.available_date(), next);
    EXPECT_EQ(Mine().player_code(), "new.code");
    EXPECT_EQ(Mine().available_date(), next);
    // The code is taken now, and the old one is free again.
    EXPECT_EQ(CheckCode("new.code", other).result_type(), pb::CheckPlayerCodeResponse::DUPLICATE);
    EXPECT_EQ(CheckCode("me.code", other).result_type(), pb::CheckPlayerCodeResponse::AVAILABLE);

    clock->Advance(std::chrono::milliseconds(60 * DayMs - 1));
    const auto early = ChangeCode("later.code", me);
    EXPECT_EQ(early.result_type(), pb::UpdatePlayerCodeResponse::IN_INTERVAL);
    EXPECT_EQ(early.available_date(), next);
    const auto checked = CheckCode("later.code", me);
    EXPECT_EQ(checked.result_type(), pb::CheckPlayerCodeResponse::IN_INTERVAL);
    EXPECT_EQ(checked.available_date(), next);
    EXPECT_EQ(Mine().player_code(), "new.code");

    clock->Advance(std::chrono::milliseconds(1));
    const auto later = ChangeCode("later.code", me);
    EXPECT_EQ(later.result_type(), pb::UpdatePlayerCodeResponse::SUCCESS);
    EXPECT_EQ(later.available_date(), next + 60 * DayMs);
}

TEST_F(ProfileServiceTest, LinksAreReplacedWholeWhenEveryOneIsAWebAddress) {
    using Links = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Links links;
        int result;
    };
    const Links five = {{"a", "https://a.test/"}, {"b", "http://b.test/x?y#z"}, {"c", "HTTPS://C.test"},
                        {"d", "https://d.test:8443/"}, {"e", "https://user@e.test/"}};
    Links six = five;
    six.emplace_back("f", "https://f.test/");
    const Case cases[] = {
        {"six links", six, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"script address", {{"x", "javascript:alert(1)"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"another scheme", {{"x", "ftp://x.test/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"no host", {{"x", "https://"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"only a port", {{"x", "https://:80/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"a space", {{"x", "https://a.test/b c"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"no scheme", {{"x", "a.test"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"an address behind another scheme", {{"x", "javascript:x//http://a.b"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"a host without a dot", {{"x", "https://localhost/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"a user part before an undotted host", {{"x", "https://a.test@evil/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"an empty label", {{"x", "https://a..test/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"a trailing dot", {{"x", "https://a.test./"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"a port that is no number", {{"x", "https://a.test:x/"}}, pb::UpdateLinksResponse::INVALID_FORMAT},
        {"banned title", {{"my badword", "https://a.test/"}}, pb::UpdateLinksResponse::NG_WORD},
        {"banned address", {{"x", "https://badword.test/"}}, pb::UpdateLinksResponse::NG_WORD},
        {"five links", five, pb::UpdateLinksResponse::SUCCESS},
        {"none", {}, pb::UpdateLinksResponse::SUCCESS},
        {"one", {{"only", "http://only.test"}}, pb::UpdateLinksResponse::SUCCESS},
        {"an international host", {{"x", "https://例え.テスト/パス"}}, pb::UpdateLinksResponse::SUCCESS},
    };
    Links stored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpdateLinks(c.links, me), c.result);
        if (c.result == pb::UpdateLinksResponse::SUCCESS) stored = c.links;
        const auto mine = Mine();
        Links now;
        for (const auto& link : mine.links()) now.emplace_back(link.name(), link.url());
        EXPECT_EQ(now, stored);
    }
}

TEST_F(ProfileServiceTest, OnlyAPictureAddressIssuedToTheCallerBecomesItsThumb) {
    const auto others = IssuedThumbAddress(other);
    EXPECT_EQ(UpdateThumb(others, me), pb::UpdateThumbResponse::INVALID_FORMAT);
    EXPECT_EQ(UpdateThumb(server->httpBaseUrl() + "/file/999", me), pb::UpdateThumbResponse::INVALID_FORMAT);
    EXPECT_EQ(UpdateThumb("", me), pb::UpdateThumbResponse::INVALID_FORMAT);
    EXPECT_EQ(Mine().thumb_url(), "");
    const auto mine = IssuedThumbAddress(me);
    EXPECT_EQ(UpdateThumb(mine, me), pb::UpdateThumbResponse::SUCCESS);
    EXPECT_EQ(Mine().thumb_url(), mine);
    EXPECT_EQ(Get("m-me", other).profile().thumb_url(), mine);
}

TEST_F(ProfileServiceTest, ACallerWithoutAnAccountHasNoProfileToEdit) {
    const std::string token = "no-account-token";
    EXPECT_EQ(UpdateName("Name", token), pb::UpdateNameResponse::NOT_FOUND);
    EXPECT_EQ(UpdateIntro("Hi", token), pb::UpdateIntroResponse::NOT_FOUND);
    EXPECT_EQ(CheckCode("free.code", token).result_type(), pb::CheckPlayerCodeResponse::NOT_FOUND);
    EXPECT_EQ(ChangeCode("free.code", token).result_type(), pb::UpdatePlayerCodeResponse::NOT_FOUND);
    EXPECT_EQ(UpdateLinks({{"a", "https://a.test/"}}, token), pb::UpdateLinksResponse::NOT_FOUND);
    EXPECT_EQ(UpdateThumb(IssuedThumbAddress(token), token), pb::UpdateThumbResponse::NOT_FOUND);
    // Reading others' profiles needs no account of one's own.
    EXPECT_EQ(Get("p-ann", token).result_type(), pb::GetProfileResponse::SUCCESS);
}

TEST_F(ProfileServiceTest, EveryMethodWantsAValidToken) {
    pb::GetProfileRequest get;
    get.set_mid("p-ann");
    pb::GetProfileResponse got;
    auto anonymous = LocalServerTesting::CallContext();
    EXPECT_EQ(profiles->GetProfile(anonymous.get(), get, &got).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    pb::UpdateNameRequest name;
    name.set_name("Thief");
    pb::UpdateNameResponse named;
    auto forged = LocalServerTesting::CallContext("forged");
    EXPECT_EQ(profiles->UpdateName(forged.get(), name, &named).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(Mine().name(), "Me");
}

TEST_F(ProfileServiceTest, AForcedReplyAnswersOneCallAsItStandsAndChangesNothing) {
    auto refused = std::make_shared<pb::UpdateThumbResponse>();
    refused->set_result_type(pb::UpdateThumbResponse::INVALID_FORMAT);
    server->rpcScript().ForceNextReply("/pb.ProfileService/UpdateThumb", refused);
    const auto address = IssuedThumbAddress(me);
    EXPECT_EQ(UpdateThumb(address, me), pb::UpdateThumbResponse::INVALID_FORMAT);
    EXPECT_EQ(Mine().thumb_url(), "");
    EXPECT_EQ(UpdateThumb(address, me), pb::UpdateThumbResponse::SUCCESS);

    auto unknown = std::make_shared<pb::GetProfileResponse>();
    unknown->set_result_type(pb::GetProfileResponse::NOT_FOUND);
    server->rpcScript().ForceNextReply("/pb.ProfileService/GetProfile", unknown);
    EXPECT_EQ(Get("p-ann", me).result_type(), pb::GetProfileResponse::NOT_FOUND);
    EXPECT_EQ(Get("p-ann", me).result_type(), pb::GetProfileResponse::SUCCESS);

    // A reply of another message is the test's own mistake, answered as a server fault.
    server->rpcScript().ForceNextReply("/pb.ProfileService/UpdateName", refused);
    pb::UpdateNameRequest request;
    request.set_name("Forced");
    pb::UpdateNameResponse response;
    auto context = LocalServerTesting::CallContext(me);
    EXPECT_EQ(profiles->UpdateName(context.get(), request, &response).error_code(), grpc::StatusCode::INTERNAL);
    EXPECT_EQ(Mine().name(), "Me");
}

}  // namespace
