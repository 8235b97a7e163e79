/*
 * Tests notices and schedules from the seed text through to what a client receives. The fixture
 * starts a server on a manual clock, applies one seed with two guest accounts, and signs in over
 * gRPC to get the tokens that the news calls need. Expiry is tested by advancing that clock, and
 * read marks by acting as one account and looking as the other. The seed tests at file level apply
 * their own JSON to servers that are not started and ask the stores directly, or check that a bad
 * seed is refused by name.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/NewsStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "proto/auth.grpc.pb.h"
#include "proto/news.grpc.pb.h"

namespace NewsServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using LocalServerTesting::CallContext;

// The seed below and the direct store queries share this moment, so "now" in a query and the
// expiry times in the seed are on the same scale, in milliseconds.
constexpr std::int64_t Start = ManualServerClock::DefaultUnixMilliseconds;

// Two forced notices around a plain one, one that has expired, and two schedules, one expired.
// The expiry times are relative to the manual clock's start (2026-01-01).
const std::string seed = R"({
  "accounts": [{"uid": "guest-a", "signin": {"force_pop_news_list": [{"id": "own"}]}, "schedule_read": true},
               {"uid": "guest-b"}],
  "news": [
    {"id": "f1", "title": "First", "is_force": true, "button_text": "Go", "button_url": "app:schedule",
     "plain_rich_text": "Hello", "expire_time": )" + std::to_string(Start + 3600000) + R"(},
    {"id": "plain", "title": "Plain", "comment_count": "9223372036854775807"},
    {"id": "f2", "title": "Second", "is_force": true},
    {"id": "gone", "title": "Gone", "is_force": true, "expire_time": )" + std::to_string(Start) + R"(}
  ],
  "schedules": [
    {"schedule_id": "s1", "month": 1, "schedule_url": "http://127.0.0.1/s1.png", "comment_count": "3"},
    {"schedule_id": "s0", "month": 12, "expire_time": )" + std::to_string(Start - 1) + R"(},
    {"schedule_id": "s2", "month": 2, "expire_time": )" + std::to_string(Start + 1) + R"(},
    {"month": 3}, {"month": 4}
  ]
})";

class NewsServiceTest : public ::testing::Test {
protected:
    // The server gets the same clock object that the tests advance. The seed is applied to the
    // server after it has started, and its expiry times are fixed values that do not move with the
    // clock.
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        auth = pb::AuthService::NewStub(channel);
        news = pb::NewsService::NewStub(channel);
        ApplySeedText(*server, seed);
    }
    void TearDown() override { server->Shutdown(); }

    // Returns the whole reply because it carries both the access token and the forced notices. The
    // context made by CallContext is a temporary that lives until the end of the full expression,
    // which is long enough for a blocking call.
    pb::SignInResponse SignIn(const std::string& uid) {
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_device_id("device-1");
        request.set_sign_in_type(pb::SignInType::GUEST);
        pb::SignInResponse reply;
        EXPECT_TRUE(auth->SignIn(CallContext().get(), request, &reply).ok());
        return reply;
    }
    // Signs in afresh at the clock's current time. Tests that move the clock by an hour and then
    // make news calls take a new token near the later time, so they do not depend on how long a
    // token lasts.
    std::string TokenOf(const std::string& uid) { return SignIn(uid).access_token().token(); }

    // Without a status pointer the call itself must succeed, and a missing notice shows only in
    // the reply's result. With a pointer the status is handed over unchecked, for tests that
    // expect the call to be refused.
    pb::GetNewsDetailResponse Detail(const std::string& token, const std::string& id, grpc::Status* status = nullptr) {
        pb::GetNewsDetailRequest request;
        request.set_news_id(id);
        pb::GetNewsDetailResponse reply;
        auto got = news->GetNewsDetail(CallContext(token).get(), request, &reply);
        if (status) *status = got; else EXPECT_TRUE(got.ok()) << got.error_message();
        return reply;
    }
    // The offset is the id of the last notice already seen, and the page starts after it; an empty
    // offset asks for the first page.
    pb::GetNewsListResponse Page(const std::string& token, const std::string& offsetId) {
        pb::GetNewsListRequest request;
        request.set_offset_id(offsetId);
        pb::GetNewsListResponse reply;
        const auto got = news->GetNewsList(CallContext(token).get(), request, &reply);
        EXPECT_TRUE(got.ok()) << got.error_message();
        return reply;
    }
    // The page's ids, "+" after each the caller has read.
    static std::vector<std::string> IdsOfPage(const pb::GetNewsListResponse& page) {
        std::vector<std::string> ids;
        for (const auto& info : page.news_list()) ids.push_back(info.id() + (info.is_read() ? "+" : ""));
        return ids;
    }
    // Checks that the call went through and returns the result, since an unknown notice is an
    // ordinary answer with NOT_FOUND and not a gRPC error.
    pb::ReadNewsResponse::ResultType Read(const std::string& token, const std::string& id) {
        pb::ReadNewsRequest request;
        request.set_news_id(id);
        pb::ReadNewsResponse reply;
        EXPECT_TRUE(news->ReadNews(CallContext(token).get(), request, &reply).ok());
        return reply.result();
    }
    // Schedules seeded without an id show up as empty strings, so the length of the list still
    // counts them.
    std::vector<std::string> ScheduleIds(const std::string& token) {
        pb::GetScheduleResponse reply;
        EXPECT_TRUE(news->GetSchedule(CallContext(token).get(), google::protobuf::Empty(), &reply).ok());
        std::vector<std::string> ids;
        for (const auto& schedule : reply.schedule_list()) ids.push_back(schedule.schedule_id());
        return ids;
    }
    static std::vector<std::string> ForcedIds(const pb::SignInResponse& reply) {
        std::vector<std::string> ids;
        for (const auto& item : reply.force_pop_news_list()) ids.push_back(item.id());
        return ids;
    }

    // One clock shared by the fixture and the server: advancing it here changes what the server
    // regards as published.
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::NewsService::Stub> news;
};

TEST_F(NewsServiceTest, DetailAnswersAPublishedNoticeAndNotFoundOnceItsTermEnds) {
    const auto token = TokenOf("guest-b");
    const auto live = Detail(token, "f1");
    EXPECT_EQ(live.result(), pb::GetNewsDetailResponse::SUCCESS);
    EXPECT_EQ(live.news_info().title(), "First");
    EXPECT_EQ(live.news_info().button_url(), "app:schedule");
    EXPECT_EQ(live.news_info().plain_rich_text(), "Hello");
    // The count is seeded as a string and holds the largest signed 64-bit value, so a detour
    // through a 32-bit integer or a floating-point number would change it.
    EXPECT_EQ(Detail(token, "plain").news_info().comment_count(), INT64_MAX);

    // The notice "gone" expires exactly at the clock's start, so it has already ended without any
    // advance. It must look the same as an id that does not exist and as an empty id.
    for (const char* id : {"gone", "unknown", ""}) {
        const auto reply = Detail(token, id);
        EXPECT_EQ(reply.result(), pb::GetNewsDetailResponse::NOT_FOUND) << id;
        EXPECT_FALSE(reply.has_news_info()) << id;
    }
    // The term ends at its expiry time itself.
    clock->Advance(3600000ms - 1ms);
    const auto later = TokenOf("guest-b");
    EXPECT_EQ(Detail(later, "f1").result(), pb::GetNewsDetailResponse::SUCCESS);
    clock->Advance(1ms);
    EXPECT_EQ(Detail(later, "f1").result(), pb::GetNewsDetailResponse::NOT_FOUND);
    EXPECT_EQ(Detail(later, "plain").result(), pb::GetNewsDetailResponse::SUCCESS) << "no expiry: no end";
}

// Reads the notice as guest-a only, then looks at it as both accounts, so a mark stored on the
// notice instead of per account would fail.
TEST_F(NewsServiceTest, DetailTellsEachCallerWhetherItReadTheNotice) {
    const auto a = TokenOf("guest-a");
    const auto b = TokenOf("guest-b");
    pb::ReadNewsRequest read;
    read.set_news_id("plain");
    pb::ReadNewsResponse readReply;
    ASSERT_TRUE(news->ReadNews(CallContext(a).get(), read, &readReply).ok());
    EXPECT_TRUE(Detail(a, "plain").news_info().is_read());
    EXPECT_FALSE(Detail(b, "plain").news_info().is_read());
}

TEST_F(NewsServiceTest, TheListPagesThePublishedNoticesWithEachCallersReadMarks) {
    // Three notices are published (f1, plain, f2), so pages of two give a full first page and a
    // second page with one.
    server->news().SetPageSize(2);
    const auto a = TokenOf("guest-a");
    const auto b = TokenOf("guest-b");
    ASSERT_EQ(Read(a, "plain"), pb::ReadNewsResponse::SUCCESS);
    // The second read must succeed again but must not lower the unread count a second time: three
    // published less one read stays 2.
    ASSERT_EQ(Read(a, "plain"), pb::ReadNewsResponse::SUCCESS) << "a second read of one notice";

    const auto first = Page(a, "");
    EXPECT_EQ(IdsOfPage(first), (std::vector<std::string>{"f1", "plain+"})) << "the expired one is left out";
    EXPECT_TRUE(first.has_next());
    EXPECT_EQ(first.unread_count(), 2) << "counted over every page, once per notice";
    // The offset is the last id of the first page. The unread count does not shrink with the page,
    // as it covers the whole published list.
    const auto second = Page(a, "plain");
    EXPECT_EQ(IdsOfPage(second), (std::vector<std::string>{"f2"}));
    EXPECT_FALSE(second.has_next());
    EXPECT_EQ(second.unread_count(), 2);

    EXPECT_EQ(IdsOfPage(Page(b, "")), (std::vector<std::string>{"f1", "plain"}));
    EXPECT_EQ(Page(b, "").unread_count(), 3);
    // An offset that is not a published notice, whether unknown or expired, gives an empty last
    // page and does not start again from the beginning.
    for (const char* offset : {"unknown", "gone"}) {
        const auto page = Page(b, offset);
        EXPECT_EQ(page.news_list_size(), 0) << offset;
        EXPECT_FALSE(page.has_next()) << offset;
    }
    // Ten to a page unless set otherwise.
    server->news().SetPageSize(NewsStore::DefaultPageSize);
    EXPECT_EQ(IdsOfPage(Page(b, "")), (std::vector<std::string>{"f1", "plain", "f2"}));
    // f1 expires here, leaving plain, read earlier by guest-a, and f2. The read mark holds across
    // the new sign-in, so one notice is unread.
    clock->Advance(3600000ms);
    const auto later = TokenOf("guest-a");
    EXPECT_EQ(IdsOfPage(Page(later, "")), (std::vector<std::string>{"plain+", "f2"}));
    EXPECT_EQ(Page(later, "").unread_count(), 1);
}

TEST_F(NewsServiceTest, AReadOfANoticeNotPublishedIsNotFoundAndNotKept) {
    const auto a = TokenOf("guest-a");
    for (const char* id : {"unknown", "gone", ""}) {
        EXPECT_EQ(Read(a, id), pb::ReadNewsResponse::NOT_FOUND) << id;
    }
    // All three notices are still unread and the forced ones still pop up, so the refused reads
    // left no trace on the account.
    EXPECT_EQ(Page(a, "").unread_count(), 3);
    EXPECT_EQ(ForcedIds(SignIn("guest-a")), (std::vector<std::string>{"own", "f1", "f2"}));
}

TEST(NewsSeedTest, AnAccountsReadNoticesAreReadForItAlone) {
    ServerOptions options;
    options.clock = std::make_shared<ManualServerClock>();
    Server server(options);
    ApplySeedText(server, R"({"news": [{"id": "n1"}, {"id": "n2"}],
        "accounts": [{"uid": "reader", "news_read": ["n2"]}, {"uid": "other"}]})");
    // The store gives the ids read by one account, and NewsPage takes that list as its argument;
    // the page is therefore built for whichever reader's list is passed in.
    EXPECT_EQ(server.social().ReadNews("reader"), (std::vector<std::string>{"n2"}));
    EXPECT_TRUE(server.social().ReadNews("other").empty());
    const auto page = server.news().NewsPage("", Start, server.social().ReadNews("reader"));
    ASSERT_EQ(page.news_list_size(), 2);
    EXPECT_FALSE(page.news_list(0).is_read());
    EXPECT_TRUE(page.news_list(1).is_read());
    EXPECT_EQ(page.unread_count(), 1);

    // Two ways to get news_read wrong: an id that is not among the seeded news, and a single
    // string where a list is expected. The error must name the member in both cases.
    for (const char* json : {R"({"news": [{"id": "n1"}], "accounts": [{"uid": "u", "news_read": ["n9"]}]})",
                             R"({"accounts": [{"uid": "u", "news_read": "n1"}]})"}) {
        ServerOptions again;
        again.clock = std::make_shared<ManualServerClock>();
        Server refused(again);
        try {
            ApplySeedText(refused, json);
            ADD_FAILURE() << json << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("news_read"), std::string::npos) << error.what();
        }
    }
}

TEST_F(NewsServiceTest, ScheduleListsThePublishedSchedulesInSeedOrder) {
    const auto token = TokenOf("guest-b");
    // s0 expired 1 ms before the start and is left out, while s2 has 1 ms to go. The two entries
    // without an id are both listed and do not count as duplicates of one another.
    EXPECT_EQ(ScheduleIds(token), (std::vector<std::string>{"s1", "s2", "", ""})) << "nameless ones are listed too";
    pb::GetScheduleResponse reply;
    ASSERT_TRUE(news->GetSchedule(CallContext(token).get(), google::protobuf::Empty(), &reply).ok());
    EXPECT_EQ(reply.schedule_list(0).schedule_url(), "http://127.0.0.1/s1.png");
    EXPECT_EQ(reply.schedule_list(0).comment_count(), 3);
    // The clock now stands exactly at the expiry time of s2, which ends it, as with notices.
    clock->Advance(1ms);
    EXPECT_EQ(ScheduleIds(token), (std::vector<std::string>{"s1", "", ""}));
}

TEST_F(NewsServiceTest, EachAccountSeesTheScheduleReadOnlyOnceItHasReadIt) {
    const auto a = TokenOf("guest-a");
    const auto b = TokenOf("guest-b");
    // Asks the server anew at each use, so the same lambda shows the state before and after the
    // read.
    auto isRead = [&](const std::string& token) {
        pb::GetScheduleResponse reply;
        EXPECT_TRUE(news->GetSchedule(CallContext(token).get(), google::protobuf::Empty(), &reply).ok());
        return reply.is_read();
    };
    EXPECT_TRUE(isRead(a)) << "seeded as read";
    EXPECT_FALSE(isRead(b));
    for (int i = 0; i < 2; ++i) {
        pb::ReadScheduleResponse reply;
        ASSERT_TRUE(news->ReadSchedule(CallContext(b).get(), google::protobuf::Empty(), &reply).ok());
        EXPECT_EQ(reply.result(), pb::ReadScheduleResponse::SUCCESS) << "read again answers the same";
    }
    EXPECT_TRUE(isRead(b));
    // Guest-b's read must leave the mark of guest-a as it was.
    EXPECT_TRUE(isRead(a));
}

// The token is checked before the request is looked at: an empty news id from a signed-in caller
// gets an OK status with NOT_FOUND, but here the call itself fails.
TEST_F(NewsServiceTest, EveryCallNeedsASignedInCaller) {
    for (const char* token : {"", "not-issued"}) {
        grpc::Status status;
        // Passing the status pointer keeps the helper from expecting success.
        Detail(token, "f1", &status);
        EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
        pb::GetNewsListResponse list;
        EXPECT_EQ(news->GetNewsList(CallContext(token).get(), {}, &list).error_code(),
                  grpc::StatusCode::UNAUTHENTICATED);
        pb::ReadNewsResponse read;
        EXPECT_EQ(news->ReadNews(CallContext(token).get(), {}, &read).error_code(), grpc::StatusCode::UNAUTHENTICATED);
        pb::GetScheduleResponse schedule;
        EXPECT_EQ(news->GetSchedule(CallContext(token).get(), google::protobuf::Empty(), &schedule).error_code(),
                  grpc::StatusCode::UNAUTHENTICATED);
        pb::ReadScheduleResponse scheduleRead;
        EXPECT_EQ(news->ReadSchedule(CallContext(token).get(), google::protobuf::Empty(), &scheduleRead).error_code(),
                  grpc::StatusCode::UNAUTHENTICATED);
    }
}

TEST_F(NewsServiceTest, SignInAddsThePublishedForcedNoticesTheAccountHasNotRead) {
    const auto first = SignIn("guest-a");
    // The account's own notice from its seeded sign-in reply comes first, then the published
    // forced ones in seed order. Plain is not forced and gone has expired, so neither appears.
    EXPECT_EQ(ForcedIds(first), (std::vector<std::string>{"own", "f1", "f2"}));
    // Index 1 is f1, the first one added from the news list; its button text shows that more than
    // the id is filled in.
    EXPECT_EQ(first.force_pop_news_list(1).button_text(), "Go");
    EXPECT_EQ(ForcedIds(SignIn("guest-b")), (std::vector<std::string>{"f1", "f2"}));

    // Read on one account: gone from its next answer only.
    pb::ReadNewsRequest read;
    read.set_news_id("f2");
    pb::ReadNewsResponse readReply;
    ASSERT_TRUE(news->ReadNews(CallContext(first.access_token().token()).get(), read, &readReply).ok());
    EXPECT_EQ(ForcedIds(SignIn("guest-a")), (std::vector<std::string>{"own", "f1"}));
    EXPECT_EQ(ForcedIds(SignIn("guest-b")), (std::vector<std::string>{"f1", "f2"}));
    // f1 expires for guest-b, who has not read it, so only f2 is left. Expiry alone is enough to
    // take a notice out of the sign-in reply.
    clock->Advance(3600000ms);
    EXPECT_EQ(ForcedIds(SignIn("guest-b")), (std::vector<std::string>{"f2"}));
}

TEST(NewsSeedTest, RefusesBadNewsAndSchedulesAndAddsNoneOfThem) {
    // The second member is a piece of text that the error must contain, usually the path of the
    // bad entry with its index, so that someone editing a seed can find it.
    struct Case {
        const char* json;
        const char* names;
    };
    // The numbers sit just outside their ranges: 9223372036854775808 is one more than a signed
    // 64-bit integer holds, and 4294967296 is 2^32, too large for a 32-bit month. Some expected
    // paths use the camel-case field name although the seed is written with underscores. Giving
    // both "schedule" and "schedules" is refused even when one of them is empty.
    const Case cases[] = {
        {R"({"news": {}})", "news"},
        {R"({"news": [{"title": "no id"}]})", "news[0].id"},
        {R"({"news": [{"id": "a"}, {"id": "a"}]})", "news[1].id"},
        {R"({"news": [{"id": "a b"}]})", "news[0].id"},
        {R"({"news": [{"id": "a", "is_read": true}]})", "news[0].isRead"},
        {R"({"news": [{"id": "a", "expire_time": -1}]})", "news[0].expire_time"},
        {R"({"news": [{"id": "a", "expire_time": "soon"}]})", "news[0].expire_time"},
        {R"({"news": [{"id": "a", "expire_time": 9223372036854775808}]})", "news[0].expire_time"},
        {R"({"news": [{"id": "a", "link": "x"}]})", "news[0]"},
        {R"({"schedules": [{"schedule_id": "a b"}]})", "schedules[0].scheduleId"},
        {R"({"schedules": [{"schedule_id": "s"}, {"schedule_id": "s"}]})", "schedules[1].scheduleId"},
        {R"({"schedules": [{"schedule_id": "s", "month": 4294967296}]})", "schedules[0]"},
        {R"({"schedule": [{"schedule_id": "s"}, {"schedule_id": "s"}]})", "schedule[1].scheduleId"},
        {R"({"schedule": [], "schedules": [{"schedule_id": "s"}]})", "schedule"},
        {R"({"schedule": {}})", "schedule"},
        {R"({"accounts": [{"uid": "u", "schedule_read": "yes"}]})", "accounts[0].schedule_read"},
    };
    for (const auto& c : cases) {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        Server server(options);
        try {
            ApplySeedText(server, c.json);
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << c.json << ": " << error.what();
        }
        // The cases with a duplicate start with a valid entry, so finding nothing here shows that
        // the good entries before a bad one are dropped too. The id "a" is the one the news cases
        // use.
        EXPECT_FALSE(server.news().PublishedNews("a", Start)) << c.json;
        EXPECT_TRUE(server.news().PublishedSchedules(Start).empty()) << c.json;
    }
}

TEST(NewsSeedTest, ScheduleAndSchedulesNameTheSameList) {
    for (const char* member : {"schedule", "schedules"}) {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        Server server(options);
        // Builds the same seed under either member name, for example {"schedule": [...]}. The
        // second entry has no id and is recognised by its month.
        ApplySeedText(server, std::string(R"({")") + member + R"(": [{"schedule_id": "s1"}, {"month": 2}]})");
        const auto listed = server.news().PublishedSchedules(Start);
        ASSERT_EQ(listed.size(), 2u) << member;
        EXPECT_EQ(listed[0].schedule_id(), "s1");
        EXPECT_EQ(listed[1].month(), 2);
    }
}

}  // namespace NewsServiceTesting
