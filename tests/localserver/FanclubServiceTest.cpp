// Fan clubs: the own club's member and request pages and the joined-club pages with their time
// cursors, the owner's answers to requests, kicks, join requests with and without a follow, and
// the expiry of requests.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SocialStore.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/social.grpc.pb.h"
#include "proto/user.grpc.pb.h"

namespace FanclubServiceTests {
namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Info = pb::GetMyFanclubInfoRequest;

// The time the manual clock is expected to start at, in Unix milliseconds. Seeded and expected
// times are written as offsets from it. It is a constant: after clock->Advance the server's time
// moves on but Now does not, so expectations then add the advance by hand.
constexpr std::int64_t Now = ManualServerClock::DefaultUnixMilliseconds;
constexpr std::int64_t Hour = 60LL * 60 * 1000;
constexpr std::int64_t Day = 24 * Hour;

// Builds one account entry of the seed. The keys of extra are set at the top level and replace an
// equal key whole, so an extra "signin" would drop the mid and name set here.
Json AccountOfFans(const std::string& uid, const std::string& mid, Json extra = Json::object()) {
    Json account = {{"uid", uid}, {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

// Pads to two digits, so Fan(3) is "f03" and Fan(12) is "f12", the same spelling the seeded people
// and the expected lists use.
std::string Fan(int i) { return (i < 10 ? "f0" : "f") + std::to_string(i); }

// Keeps the order of the page, so comparing its result with a vector checks the sort order as well
// as the contents.
std::vector<std::string> MidsOf(const pb::FanclubListInfoList& list) {
    std::vector<std::string> mids;
    for (const auto& info : list.list()) mids.push_back(info.profile_summary().mid());
    return mids;
}

class FanclubServiceTest : public ::testing::Test {
protected:
    // The owner uo / mo, the fan account uf / mf, a third ux / mx; people f01..f15 and r1..r3.
    // `club` is the owner's `fanclub`.
    void StartWith(Json club, Json limits = Json::object(), Json extraOfFan = Json::object()) {
        // The people are profiles without an account: tests can name them as members, askers or
        // owners, but the calls are made as uo, uf and ux, the accounts.
        Json people = Json::array();
        for (int i = 1; i <= 15; ++i) people.push_back({{"mid", Fan(i)}, {"name", "Fan " + std::to_string(i)}});
        for (const char* mid : {"r1", "r2", "r3"}) people.push_back({{"mid", mid}, {"name", std::string("Asker ") + mid}});
        Json seed = {{"accounts", Json::array({AccountOfFans("uo", "mo", {{"fanclub", std::move(club)}}),
                                               AccountOfFans("uf", "mf", std::move(extraOfFan)),
                                               AccountOfFans("ux", "mx")})},
                     {"people", people},
                     {"users", Json::array({"mo", "mf", "mx"})}};
        // Limits are written to the seed when a test gives some; otherwise the key is left out
        // altogether rather than sent as an empty object.
        if (!limits.empty()) seed["limits"] = limits;
        // The clock has to exist before the server, which is started on it. The test keeps its own
        // pointer so that a later Advance moves the server's time.
        clock = std::make_shared<ManualServerClock>();
        server = LocalServerTesting::StartServer(clock);
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        fanclubs = pb::FanclubService::NewStub(channel);
        users = pb::UserService::NewStub(channel);
        // The seed is applied to the running server, so no call may be made before this line. Both
        // stubs share the one channel.
        ApplySeedText(*server, seed.dump());
    }
    // The owner's club of the fifteen fans, f01 the first to join, an hour apart, in pages of 5.
    void StartWithFifteen(Json requests = Json::array()) {
        Json members = Json::array();
        // f01 joins at Now minus 23 hours and f15 at Now minus 9 hours. All the times differ, so a
        // page of 5 holds exactly five of them.
        for (int i = 1; i <= 15; ++i) members.push_back({{"mid", Fan(i)}, {"time", Now - Day + i * Hour}});
        StartWith({{"members", members}, {"requests", requests}}, {{"fan_page", 5}});
    }
    void TearDown() override {
        // The server is null when a test stopped before StartServer returned.
        if (server) server->Shutdown();
    }
    // A token is issued anew for each call, so a test that advances the clock by days does not
    // lean on a token whose 24 hours began earlier.
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid, 24h).token; }

    // Returns the raw status and leaves the judging to the caller, so tests that expect a refusal
    // use this and the others go through Mine.
    grpc::Status Call(Info::FindType type, Info::SortOrder order, std::int64_t offset, pb::GetMyFanclubInfoResponse* out,
                      const std::string& uid = "uo") {
        Info request;
        request.set_find_type(type);
        request.set_sort_order(order);
        request.set_offset_time(offset);
        // A gRPC client context serves a single call, so each helper makes its own.
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        return fanclubs->GetMyFanclubInfo(context.get(), request, out);
    }
    // A failed call is recorded without ending the test, and the response is still returned, so
    // the checks after it may fail as well. An offset of 0 asks for the first page in either
    // order.
    pb::GetMyFanclubInfoResponse Mine(Info::FindType type, Info::SortOrder order = Info::DESC, std::int64_t offset = 0,
                                      const std::string& uid = "uo") {
        pb::GetMyFanclubInfoResponse response;
        const auto status = Call(type, order, offset, &response, uid);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Reading a list that the answer lacks gives an empty one. A test that must tell absent from
    // empty takes the whole response from Mine and asks has_member_list.
    pb::FanclubListInfoList Members(Info::SortOrder order = Info::DESC, std::int64_t offset = 0) {
        return Mine(Info::MEMBER, order, offset).member_list();
    }
    pb::FanclubListInfoList Requests(Info::SortOrder order = Info::DESC, std::int64_t offset = 0) {
        return Mine(Info::REQUEST, order, offset).request_list();
    }
    grpc::Status CallJoined(std::int64_t offset, pb::GetJoinedFanclubListResponse* out, const std::string& uid) {
        pb::GetJoinedFanclubListRequest request;
        request.set_offset_join_time(offset);
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        return fanclubs->GetJoinedFanclubList(context.get(), request, out);
    }
    // The counterpart of Mine for the clubs the caller has joined; CallJoined is the form for
    // expected refusals.
    pb::FanclubListInfoList Joined(const std::string& uid, std::int64_t offset = 0) {
        pb::GetJoinedFanclubListResponse response;
        const auto status = CallJoined(offset, &response, uid);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.list();
    }
    // Every page of one list with the last entry's time as the cursor, as a client pages it.
    struct Paged {
        std::vector<std::string> mids;
        std::vector<int> sizes;
        std::vector<bool> hasNext;
    };
    // pageOf maps a cursor to a page. joinTime picks which time of the last entry becomes the next
    // cursor: the join time for members and joined clubs, the request time for requests.
    template <typename PageOf>
    Paged PageThrough(PageOf pageOf, bool joinTime) {
        Paged paged;
        std::int64_t offset = 0;
        // The bound ends the loop when a server keeps answering the same page; the repeated mids
        // then show up in the result instead of the test hanging.
        for (int pages = 0; pages < 20; ++pages) {
            const auto page = pageOf(offset);
            const auto mids = MidsOf(page);
            paged.mids.insert(paged.mids.end(), mids.begin(), mids.end());
            paged.sizes.push_back(page.list_size());
            paged.hasNext.push_back(page.has_next());
            // Stops on an empty page even if it claims a next one, because the line that reads the
            // last entry needs at least one.
            if (!page.has_next() || page.list_size() == 0) break;
            const auto& last = *page.list().rbegin();
            offset = joinTime ? last.join_time() : last.request_time();
        }
        return paged;
    }

    // Refusals such as NOT_FOUND or PENDING come back as the result of a successful call, so the
    // status is expected to be OK for them too. The caller is the fan uf unless a test names
    // another.
    pb::RequestJoinFanclubResponse::Result RequestJoin(const std::string& mid, bool follow, const std::string& uid = "uf") {
        pb::RequestJoinFanclubRequest request;
        request.set_target_mid(mid);
        request.set_do_follow(follow);
        pb::RequestJoinFanclubResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->RequestJoin(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // Accept, Reject and Kick return plain ints because each response has its own result type, and
    // one table of steps compares all three with the same numbers. They default to the owner uo as
    // the caller.
    int Accept(const std::string& mid, const std::string& uid = "uo") {
        pb::AcceptJoinFanclubRequest request;
        request.set_target_mid(mid);
        pb::AcceptJoinFanclubResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->AcceptJoin(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    int Reject(const std::string& mid, const std::string& uid = "uo") {
        pb::RejectJoinFanclubRequest request;
        request.set_target_mid(mid);
        pb::RejectJoinFanclubResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->RejectJoin(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    int Kick(const std::string& mid, const std::string& uid = "uo") {
        pb::KickFanclubMemberRequest request;
        request.set_target_mid(mid);
        pb::KickFanclubMemberResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->Kick(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // Unlike the three owner calls above it, this one is made by the fan, so mid names the owner
    // whose club is left.
    int Leave(const std::string& mid, const std::string& uid = "uf") {
        pb::LeaveFanclubRequest request;
        request.set_target_mid(mid);
        pb::LeaveFanclubResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->Leave(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }

    // Members are destroyed in reverse order, so the stubs go before the server and the test's
    // hold on the clock goes last.
    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::FanclubService::Stub> fanclubs;
    std::unique_ptr<pb::UserService::Stub> users;
};

// Fifteen members in pages of 5 make three full pages, and a full page says that there is a next
// one even when it took the last entry. Descending, the third page is f05 to f01 with has_next
// true; the cursor at f01's time then gives the empty page that ends the list.
TEST_F(FanclubServiceTest, MembersPageInBothOrdersThroughToAnEmptyLastPage) {
    StartWithFifteen();
    std::vector<std::string> oldestFirst;
    for (int i = 1; i <= 15; ++i) oldestFirst.push_back(Fan(i));
    const std::vector<std::string> newestFirst(oldestFirst.rbegin(), oldestFirst.rend());
    struct Case {
        Info::SortOrder order;
        // A reference to one of the two vectors above, which outlive the loop.
        const std::vector<std::string>& expected;
    };
    for (const auto& c : {Case{Info::DESC, newestFirst}, Case{Info::ASC, oldestFirst}}) {
        SCOPED_TRACE(Info::SortOrder_Name(c.order));
        const auto paged = PageThrough([&](std::int64_t offset) { return Members(c.order, offset); }, true);
        EXPECT_EQ(paged.mids, c.expected);
        EXPECT_EQ(paged.sizes, (std::vector<int>{5, 5, 5, 0}));
        EXPECT_EQ(paged.hasNext, (std::vector<bool>{true, true, true, false}));
    }
    const auto first = Members(Info::ASC);
    // f01 is first in ascending order, with the seeded time of Now minus 23 hours. A member
    // carries no request time, so that field is 0.
    EXPECT_EQ(first.list(0).join_time(), Now - Day + Hour);
    EXPECT_EQ(first.list(0).request_time(), 0);
    EXPECT_EQ(first.list(0).profile_summary().name(), "Fan 1");
    EXPECT_TRUE(first.list(0).profile_summary().fan_of_self()) << "every member is a fan of the caller";
}

// These members are plain mids without times, so the server has to give them times of its own. The
// page sizes show that the times differ: members sharing one moment would all land on a single
// page.
TEST_F(FanclubServiceTest, BareSeedMembersPageInTheirListOrder) {
    Json members = Json::array();
    for (int i = 1; i <= 15; ++i) members.push_back(Fan(i));
    StartWith({{"members", members}}, {{"fan_page", 5}});
    const auto paged = PageThrough([&](std::int64_t offset) { return Members(Info::DESC, offset); }, true);
    EXPECT_EQ(paged.sizes, (std::vector<int>{5, 5, 5, 0}));
    ASSERT_EQ(paged.mids.size(), 15u);
    EXPECT_EQ(paged.mids.front(), "f15") << "the last listed joined last";
    EXPECT_EQ(paged.mids.back(), "f01");
    // The last listed member gets the server's present time, and those before it get earlier ones.
    EXPECT_EQ(Members(Info::DESC).list(0).join_time(), Now);
}

// Also covers the direction of the cursor and the expiry time that a request carries, seeded or by
// default.
TEST_F(FanclubServiceTest, BothAnswersTheFirstPageOfEachListAndOneListOnlyItself) {
    StartWithFifteen({{{"mid", "r1"}, {"time", Now - 3 * Hour}},
                      {{"mid", "r2"}, {"time", Now - 2 * Hour}},
                      {{"mid", "mx"}, {"time", Now - Hour}, {"expire", Now + Hour}}});
    const auto both = Mine(Info::BOTH);
    // Presence is checked first, because a missing list would read as an empty one.
    ASSERT_TRUE(both.has_member_list() && both.has_request_list());
    EXPECT_EQ(MidsOf(both.member_list()), MidsOf(Members()));
    EXPECT_EQ(MidsOf(both.request_list()), (std::vector<std::string>{"mx", "r2", "r1"}));
    EXPECT_FALSE(both.request_list().has_next()) << "three of five";
    const auto& asker = both.request_list().list(0);
    EXPECT_EQ(asker.request_time(), Now - Hour);
    EXPECT_EQ(asker.expire_time(), Now + Hour) << "the seed's own end";
    // The second entry is r2, seeded two hours ago without an end, so its end is its own request
    // time plus three days, not the time of seeding plus three days.
    EXPECT_EQ(both.request_list().list(1).expire_time(), Now - 2 * Hour + 3 * Day) << "three days by default";
    EXPECT_EQ(asker.join_time(), 0);
    EXPECT_FALSE(asker.profile_summary().fan_of_self());

    const auto members = Mine(Info::MEMBER);
    EXPECT_FALSE(members.has_request_list());
    const auto requests = Mine(Info::REQUEST, Info::ASC);
    EXPECT_FALSE(requests.has_member_list());
    EXPECT_EQ(MidsOf(requests.request_list()), (std::vector<std::string>{"r1", "r2", "mx"}));
    // The cursor is r2's own time. Ascending gives the later mx, descending the earlier r1, and r2
    // itself is on neither page.
    EXPECT_EQ(MidsOf(Requests(Info::ASC, Now - 2 * Hour)), (std::vector<std::string>{"mx"}))
        << "the page strictly after the cursor";
    EXPECT_EQ(MidsOf(Requests(Info::DESC, Now - 2 * Hour)), (std::vector<std::string>{"r1"}));
}

// The cursor is a bare time compared strictly, so a page that ended inside a run of equal times
// would lose the rest of the run. Members that share a time must therefore stay together, even
// past the page size.
TEST_F(FanclubServiceTest, APageTakesAWholeRunOfEqualTimesSoTheCursorNeitherSkipsNorRepeats) {
    // f01 alone, then f02..f05 joined at the same moment, then f06; pages of 2.
    const std::int64_t at = Now - Day;
    Json members = Json::array({{{"mid", Fan(1)}, {"time", at - 1}}});
    for (int i = 2; i <= 5; ++i) members.push_back({{"mid", Fan(i)}, {"time", at}});
    members.push_back({{"mid", Fan(6)}, {"time", at + 1}});
    StartWith({{"members", members}}, {{"fan_page", 2}});

    // Descending, f06 and f05 fill the page of 2, but f04 to f02 share f05's time and come along,
    // making 5. The cursor is then that shared time, and f01 is what remains before it. Cut at 2,
    // the same cursor would have skipped f04 to f02.
    const auto desc = PageThrough([&](std::int64_t offset) { return Members(Info::DESC, offset); }, true);
    EXPECT_EQ(desc.mids, (std::vector<std::string>{"f06", "f05", "f04", "f03", "f02", "f01"}));
    EXPECT_EQ(desc.sizes, (std::vector<int>{5, 1})) << "the run of four goes on the page that reached it";
    EXPECT_EQ(desc.hasNext, (std::vector<bool>{true, false}));

    const auto asc = PageThrough([&](std::int64_t offset) { return Members(Info::ASC, offset); }, true);
    EXPECT_EQ(asc.mids, (std::vector<std::string>{"f01", "f02", "f03", "f04", "f05", "f06"}));
    EXPECT_EQ(asc.sizes, (std::vector<int>{5, 1}));

    // A cursor inside the run: nothing of that time again.
    EXPECT_EQ(MidsOf(Members(Info::DESC, at)), (std::vector<std::string>{"f01"}));
    EXPECT_EQ(MidsOf(Members(Info::ASC, at)), (std::vector<std::string>{"f06"}));
}

// The greatest cursor is valid and must not overflow or be refused; negative cursors and unknown
// enum numbers are refused.
TEST_F(FanclubServiceTest, CursorsAtTheEndsOfTheRangeAndBadRequests) {
    StartWithFifteen();
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(MidsOf(Members(Info::DESC, Max)), MidsOf(Members(Info::DESC))) << "all are before the last time";
    const auto pastTheEnd = Members(Info::ASC, Max);
    EXPECT_EQ(pastTheEnd.list_size(), 0);
    EXPECT_FALSE(pastTheEnd.has_next());
    EXPECT_EQ(Joined("uo", Max).list_size(), 0) << "the owner joined nothing";

    struct Bad {
        const char* what;
        Info::FindType type;
        Info::SortOrder order;
        std::int64_t offset;
    };
    // The request has a single offset_time, which cannot stand for a place in two lists, so BOTH
    // goes with a cursor of 0. The casts send numbers that the enums do not name, to show that the
    // server checks them.
    const Bad bads[] = {
        {"a negative cursor", Info::MEMBER, Info::DESC, -1},
        {"the least cursor", Info::REQUEST, Info::ASC, std::numeric_limits<std::int64_t>::min()},
        {"a cursor with both lists", Info::BOTH, Info::DESC, Now},
        {"a find type the schema lacks", static_cast<Info::FindType>(7), Info::DESC, 0},
        {"an order the schema lacks", Info::MEMBER, static_cast<Info::SortOrder>(5), 0},
    };
    for (const auto& bad : bads) {
        pb::GetMyFanclubInfoResponse response;
        EXPECT_EQ(Call(bad.type, bad.order, bad.offset, &response).error_code(), grpc::StatusCode::INVALID_ARGUMENT)
            << bad.what;
    }
    pb::GetJoinedFanclubListResponse joined;
    EXPECT_EQ(CallJoined(-5, &joined, "uf").error_code(), grpc::StatusCode::INVALID_ARGUMENT);

    pb::GetMyFanclubInfoResponse response;
    Info request;
    // A context made without a token: the call is refused for the missing sign-in although the
    // request itself is left at its defaults.
    auto anonymous = LocalServerTesting::CallContext();
    EXPECT_EQ(fanclubs->GetMyFanclubInfo(anonymous.get(), request, &response).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);

    pb::KickFanclubMemberRequest kick;
    // One byte over the longest accepted id. The stub is called directly because the Kick helper
    // expects an OK status.
    kick.set_target_mid(std::string(FanclubServiceHandler::MaxIdBytes + 1, 'm'));
    pb::KickFanclubMemberResponse kicked;
    auto context = LocalServerTesting::CallContext(TokenOf("uo"));
    EXPECT_EQ(fanclubs->Kick(context.get(), kick, &kicked).error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
}

// The steps run in order against one server, so each row relies on what the earlier rows changed.
TEST_F(FanclubServiceTest, TheOwnerAcceptsRejectsAndKicks) {
    StartWithFifteen({{{"mid", "r1"}, {"time", Now - 3 * Hour}},
                      {{"mid", "r2"}, {"time", Now - 2 * Hour}},
                      {{"mid", "r3"}, {"time", Now - Hour}}});
    // Moves the server past Now, so that a join time taken from the clock at acceptance can be
    // told from a seeded time and from the time of the request.
    clock->Advance(5min);
    struct Step {
        const char* what;
        char call;  // a accept, r reject, k kick
        std::string mid;
        int result;  // the three calls share SUCCESS 1 and NOT_FOUND 2
    };
    const Step steps[] = {
        {"accepting no one's request", 'a', "nobody", 2},
        {"accepting a member", 'a', Fan(3), 2},
        {"accepting a request", 'a', "r1", 1},
        {"accepting it twice", 'a', "r1", 2},
        {"rejecting a request", 'r', "r2", 1},
        {"rejecting it twice", 'r', "r2", 2},
        {"rejecting a member", 'r', Fan(4), 2},
        {"kicking a requester", 'k', "r3", 2},
        {"kicking a member", 'k', Fan(5), 1},
        {"kicking them twice", 'k', Fan(5), 2},
        {"kicking oneself", 'k', "mo", 2},
        {"kicking no mid", 'k', "", 2},
        {"accepting oneself", 'a', "mo", 2},
    };
    for (const auto& step : steps) {
        // Any letter other than a or r is taken as a kick.
        const int got = step.call == 'a' ? Accept(step.mid) : step.call == 'r' ? Reject(step.mid) : Kick(step.mid);
        EXPECT_EQ(got, step.result) << step.what;
    }
    // r1 joined last, at the server's time: the newest member, the last of an ascending list.
    const auto members = PageThrough([&](std::int64_t offset) { return Members(Info::ASC, offset); }, true);
    // Still fifteen: r1 came in and f05 went out. The refused steps changed nothing.
    ASSERT_EQ(members.mids.size(), 15u);
    EXPECT_EQ(members.mids.back(), "r1");
    EXPECT_EQ(std::count(members.mids.begin(), members.mids.end(), Fan(5)), 0);
    const auto newest = Members(Info::DESC).list(0);
    EXPECT_EQ(newest.profile_summary().mid(), "r1");
    // Five minutes are 300000 milliseconds. The join time is the moment of acceptance, not r1's
    // request time of Now minus 3 hours.
    EXPECT_EQ(newest.join_time(), Now + 5 * 60 * 1000);
    // r3 is still waiting, so the refused kick did not drop the request. r1 and r2 are gone
    // because they were answered.
    EXPECT_EQ(MidsOf(Requests()), (std::vector<std::string>{"r3"}));
    // The first argument is the fan and the second the owner's mid. A person without an account is
    // named by mid, as r1 here; an account is named by uid, as uf in other tests.
    EXPECT_EQ(server->social().FanclubStatus("r1", "mo"), pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(server->social().FanclubStatus("r2", "mo"), pb::FanclubJoinStatus::NONE);
    // The request names no club, so the caller's own is meant: uf answers for the club of mf,
    // where r3 never asked.
    EXPECT_EQ(Accept("r3", "uf"), 2) << "only the owner answers its requests";
}

// uf already follows mx and may follow one more owner that day. The order of the steps matters,
// because the follow of mo uses up that one and leaves f01 over the cap.
TEST_F(FanclubServiceTest, AJoinRequestAnswersByTheCallersStandingWithTheOwner) {
    StartWith(Json::object(), {{"follow_daily", 1}}, {{"following", {"mx"}}});
    using Join = pb::RequestJoinFanclubResponse;
    auto& social = server->social();
    struct Step {
        const char* what;
        std::string mid;
        bool follow;
        Join::Result result;
    };
    // The first three rows and the repeated request to mx ask for a follow too, yet must not spend
    // the day's single one, or the request to mo would fail.
    const Step steps[] = {
        {"an unknown owner", "nobody", true, Join::NOT_FOUND},
        {"no owner", "", true, Join::NOT_FOUND},
        {"oneself", "mf", true, Join::NOT_FOUND},
        {"an owner not followed, without a follow", "mo", false, Join::NOT_FOLLOWED},
        {"an owner followed already", "mx", false, Join::SUCCESS},
        {"the same again", "mx", true, Join::PENDING},
        {"with a follow", "mo", true, Join::SUCCESS},
        {"with a follow past the daily cap", "f01", true, Join::FOLLOW_OVER_DAILY},
    };
    for (const auto& step : steps) EXPECT_EQ(RequestJoin(step.mid, step.follow), step.result) << step.what;
    EXPECT_TRUE(social.Following("uf").contains("mo")) << "followed in the same call";
    EXPECT_FALSE(social.Following("uf").contains("f01"));
    // The follow comes before the request, and when the cap refuses it neither is kept.
    EXPECT_EQ(social.FanclubStatus("uf", "f01"), 0) << "a refused follow records no request";
    EXPECT_EQ(social.FanclubStatus("uf", "mo"), pb::FanclubJoinStatus::PENDING);

    const auto requests = Requests();
    ASSERT_EQ(MidsOf(requests), (std::vector<std::string>{"mf"}));
    EXPECT_EQ(requests.list(0).request_time(), Now);
    EXPECT_EQ(requests.list(0).expire_time(), Now + 3 * Day);
    // The relation is given from the owner's side: mf follows mo and is not followed back.
    EXPECT_EQ(requests.list(0).profile_summary().follow_relation(), pb::FollowRelation::FOLLOWER);

    EXPECT_EQ(Accept("mf"), 1);
    // Membership is answered ahead of the follow, so asking again with do_follow set changes
    // nothing even though the daily cap is spent.
    EXPECT_EQ(RequestJoin("mo", true), Join::ALREADY_JOINED);
    const auto joined = Joined("uf");
    ASSERT_EQ(MidsOf(joined), (std::vector<std::string>{"mo"}));
    EXPECT_EQ(joined.list(0).profile_summary().fanclub_join_status(), pb::FanclubJoinStatus::JOINED);
    // Here the caller is the fan, so the flag is fan_of_target; on the owner's member page the
    // same tie shows as fan_of_self.
    EXPECT_TRUE(joined.list(0).profile_summary().fan_of_target());
    EXPECT_EQ(Leave("mo"), pb::LeaveFanclubResponse::SUCCESS);
    EXPECT_EQ(Leave("mo"), pb::LeaveFanclubResponse::NOT_FOUND);
    // The request to mx was made in the steps above and never accepted. Leave ends both a
    // membership and a waiting request.
    EXPECT_EQ(Leave("mx"), pb::LeaveFanclubResponse::SUCCESS) << "leaving withdraws a waiting request";
    EXPECT_EQ(Joined("uf").list_size(), 0);
}

// The end is exclusive: a request is gone at the very millisecond of its expiry. r1 ends at Now
// plus one day, r2 ended a day ago, and r3 has an explicit end of Now.
TEST_F(FanclubServiceTest, ARequestExpiresThreeDaysAfterItWasMade) {
    StartWith({{"requests", Json::array({{{"mid", "r1"}, {"time", Now - 2 * Day}},
                                         {{"mid", "r2"}, {"time", Now - 4 * Day}},
                                         {{"mid", "r3"}, {"time", Now - Hour}, {"expire", Now}}})}},
              Json::object(), {{"following", {"mo"}}});
    EXPECT_EQ(MidsOf(Requests()), (std::vector<std::string>{"r1"})) << "r2 ran out, r3 ends now";
    EXPECT_EQ(Accept("r2"), 2);
    // An expired request cannot be rejected either; it answers as if it had never been made.
    EXPECT_EQ(Reject("r3"), 2);

    EXPECT_EQ(RequestJoin("mo", false), pb::RequestJoinFanclubResponse::SUCCESS);
    EXPECT_EQ(server->social().FanclubStatus("uf", "mo"), pb::FanclubJoinStatus::PENDING);
    // Lands exactly on r1's end, while the request uf made at Now has two days left.
    clock->Advance(std::chrono::milliseconds(Day));
    EXPECT_EQ(MidsOf(Requests()), (std::vector<std::string>{"mf"})) << "r1 ran out after three days";
    EXPECT_EQ(Accept("r1"), 2);
    // Asking again while one waits must not renew it. A renewed request would last until Now plus
    // four days and would still be pending at the next check.
    EXPECT_EQ(RequestJoin("mo", false), pb::RequestJoinFanclubResponse::PENDING);

    // Now plus three days in all, the exact end of the request uf made at Now.
    clock->Advance(std::chrono::milliseconds(2 * Day));
    EXPECT_EQ(server->social().FanclubStatus("uf", "mo"), pb::FanclubJoinStatus::NONE);
    EXPECT_EQ(Requests().list_size(), 0);
    EXPECT_EQ(Leave("mo"), pb::LeaveFanclubResponse::NOT_FOUND) << "nothing left to withdraw";
    EXPECT_EQ(RequestJoin("mo", false), pb::RequestJoinFanclubResponse::SUCCESS) << "a new request may be made";
    // The new request carries the present time, not that of the expired one.
    EXPECT_EQ(Requests().list(0).request_time(), Now + 3 * Day);
}

// Covers the caller's own view of the clubs, where the owners are the entries and the join times
// are the cursor.
TEST_F(FanclubServiceTest, TheJoinedClubsPageNewestJoinFirstAndLeaveOutBlockedOwners) {
    // uf joined the clubs of f01..f07, f01 first, and mx's; pages of 3.
    StartWith(Json::object(), {{"fan_page", 3}});
    auto& social = server->social();
    // The ties are written straight into the store, which allows chosen join times without a
    // request and an acceptance for each. The 2 stands for joined and the 1 used for r1 for a
    // waiting request; the times after it are the tie's own and its expiry, 0 for none.
    for (int i = 1; i <= 7; ++i) social.SetFanclubTie("uf", Fan(i), FanclubTie{2, Now - Day + i * Hour, 0});
    social.SetFanclubTie("uf", "mx", FanclubTie{2, Now - Hour, 0});
    social.SetFanclubTie("uf", "r1", FanclubTie{1, Now - Hour, Now + Day});

    const auto paged = PageThrough([&](std::int64_t offset) { return Joined("uf", offset); }, true);
    EXPECT_EQ(paged.mids, (std::vector<std::string>{"mx", "f07", "f06", "f05", "f04", "f03", "f02", "f01"}))
        << "a waiting request is no joined club";
    // Eight clubs in pages of 3 end on a short page, so has_next is false at once and no empty
    // page follows.
    EXPECT_EQ(paged.sizes, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(paged.hasNext, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Joined("uf").list(0).join_time(), Now - Hour);

    // A tie left over a block either way is withheld from both sides.
    pb::BlockUserRequest block;
    block.set_target_user_mid("mf");
    pb::BlockUserResponse blocked;
    // ux, the owner of the club of mx, does the blocking; uf, whose list is read next, did not
    // block anyone.
    auto context = LocalServerTesting::CallContext(TokenOf("ux"));
    ASSERT_TRUE(users->BlockUser(context.get(), block, &blocked).ok());
    ASSERT_EQ(blocked.result(), pb::BlockUserResponse::SUCCESS);
    // Written again after the block, so that a joined tie exists at this point whether or not the
    // block ended the earlier one.
    social.SetFanclubTie("uf", "mx", FanclubTie{2, Now - Hour, 0});
    // The page still holds three entries: the withheld club takes up no place on it.
    EXPECT_EQ(MidsOf(Joined("uf")), (std::vector<std::string>{"f07", "f06", "f05"}));
    // The same pair, now with an unexpired request, to check the owner's side: only the block can
    // keep it off the request list of ux.
    social.SetFanclubTie("uf", "mx", FanclubTie{1, Now - Hour, Now + Day});
    pb::GetMyFanclubInfoResponse mine;
    ASSERT_TRUE(Call(Info::BOTH, Info::DESC, 0, &mine, "ux").ok());
    EXPECT_EQ(mine.request_list().list_size(), 0);
}

}  // namespace
}  // namespace FanclubServiceTests
