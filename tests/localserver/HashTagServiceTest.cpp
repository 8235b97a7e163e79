// The local server's hashtag calls over a seeded world: completion and its refusals, the caller's
// tag picker page, history deletion, answers held back on the server clock, and the seed members
// they read.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/HashTagStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/hash_tag.grpc.pb.h"

namespace HashTagServiceTesting {

using namespace LocalServer;
using Tags = std::vector<std::string>;

// Given to the server as its test token. Calls with it act for the seeded account "test-user".
constexpr const char* token = "hashtag-token";

// Ties at 40 posts (ids 3 and 9) and tags of kana, kanji and digits.
constexpr const char* seed = R"({
  "hashtags": [
    {"id": 1, "tag": "summer", "count": 10, "posts": []},
    {"id": 9, "tag": "sunset", "count": 40},
    {"id": 3, "tag": "sun", "count": 40},
    {"id": 4, "tag": "winter", "count": 99},
    {"id": 5, "tag": "なつ休み", "count": 7},
    {"id": 6, "tag": "夏コーデ2024", "count": 8}
  ],
  "ngwords": ["bad", "ダメ"],
  "accounts": [{"uid": "test-user", "tag_history": [5, 1], "tag_recommend": [4], "tag_campaign": 6},
               {"uid": "quiet"}]
})";

// Keeps the order of the list, since the order of the answer is part of what the tests check.
Tags Names(const google::protobuf::RepeatedPtrField<pb::HashTag>& list) {
    Tags names;
    for (const auto& tag : list) names.push_back(tag.tag());
    return names;
}

class HashTagServiceTest : public ::testing::Test {
protected:
    // The server has to be started before its address is asked for, and the seed is applied before
    // the first call so that each test sees the whole world.
    void SetUp() override {
        ServerOptions options;
        options.testToken = token;
        server = std::make_unique<Server>(options);
        server->Start();
        ApplySeedText(*server, seed);
        stub = pb::HashTagService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // Refused keywords come back as a result inside an OK reply, so the status is expected to be
    // OK for them as well.
    pb::SearchHashTagResponse Search(const std::string& keyword) {
        pb::SearchHashTagRequest request;
        request.set_tag(keyword);
        pb::SearchHashTagResponse response;
        // The context is a temporary that lives to the end of this statement. That is enough for a
        // blocking call; the delayed tests need one that lives longer.
        const auto status = stub->SearchHashTag(LocalServerTesting::CallContext(token).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // The token decides whose page is returned, as the request itself is empty. Tokens that are
    // refused can't be tested through here, because the status is expected to be OK.
    pb::GetHashTagInfoResponse Info(const std::string& accessToken = token) {
        pb::GetHashTagInfoResponse response;
        const auto status =
            stub->GetHashTagInfo(LocalServerTesting::CallContext(accessToken).get(), google::protobuf::Empty{}, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Returns the result field, so deleting an entry that isn't there shows as FAILED and not as a
    // failed call.
    pb::DeleteHashTagHistoryResponse::ResultType Delete(std::int64_t id) {
        pb::DeleteHashTagHistoryRequest request;
        request.set_tag_id(id);
        pb::DeleteHashTagHistoryResponse response;
        const auto status = stub->DeleteHashTagHistory(LocalServerTesting::CallContext(token).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::HashTagService::Stub> stub;
};

// One row of the search table. A refusal has no tags, so `tags` is empty for every result but
// SUCCESS, and may be empty there too when nothing matches.
struct SearchCase {
    const char* name;
    std::string keyword;
    pb::SearchHashTagResponse::ResultType result;
    Tags tags;
};

// "su" matches sun and sunset with 40 posts each and summer with 10. The tie goes to the lower id,
// so sun with id 3 comes before sunset with id 9, although the seed lists them the other way
// round.
TEST_F(HashTagServiceTest, SearchAnswersTheTagsStartingWithTheKeywordOrWhyItIsRefused) {
    // The longest keyword that is accepted; the rows below add to it or shorten it to meet the
    // limit from both sides.
    const std::string fifty(50, 'a');
    // Length is counted in UTF-16 units, where a letter outside the BMP takes two: 48 + 2 = 50
    // passes and 49 + 2 = 51 is too long. Characters are checked before length, so fifty letters
    // and a space count as a wrong character. An accepted keyword that matches nothing is a
    // SUCCESS with an empty list, and a banned word is found anywhere inside the keyword.
    const SearchCase cases[] = {
        {"prefix, most posts first, ties by id", "su", pb::SearchHashTagResponse::SUCCESS, {"sun", "sunset", "summer"}},
        {"whole tag", "sunset", pb::SearchHashTagResponse::SUCCESS, {"sunset"}},
        {"letter case counts", "Sun", pb::SearchHashTagResponse::SUCCESS, {}},
        {"no match", "zzz", pb::SearchHashTagResponse::SUCCESS, {}},
        {"empty: every tag, most posted first", "", pb::SearchHashTagResponse::SUCCESS,
         {"winter", "sun", "sunset", "summer", "夏コーデ2024", "なつ休み"}},
        {"kana", "なつ", pb::SearchHashTagResponse::SUCCESS, {"なつ休み"}},
        {"kanji, katakana and digits", "夏コーデ20", pb::SearchHashTagResponse::SUCCESS, {"夏コーデ2024"}},
        {"underscore and long vowel mark", "a_ー", pb::SearchHashTagResponse::SUCCESS, {}},
        {"50 units", fifty, pb::SearchHashTagResponse::SUCCESS, {}},
        {"48 units and a non-BMP letter: 50", std::string(48, 'a') + "\xF0\xA0\x80\x8B", pb::SearchHashTagResponse::SUCCESS, {}},
        {"full-width digits and letters", "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBD\x81", pb::SearchHashTagResponse::SUCCESS, {}},
        {"tab", "sun\tset", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"line break", "sun\n", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"full stop", "sun.", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"51 units", fifty + "a", pb::SearchHashTagResponse::INVALID_LENGTH, {}},
        {"49 units and a non-BMP letter", std::string(49, 'a') + "\xF0\xA0\x80\x8B", pb::SearchHashTagResponse::INVALID_LENGTH, {}},
        {"space", "sun set", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"ideographic space", "sun\xE3\x80\x80", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"hash sign", "#sun", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"markup", "<b>sun", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"emoji", "sun\xF0\x9F\x98\x80", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"characters before length", fifty + " ", pb::SearchHashTagResponse::INVALID_CHAR, {}},
        {"banned word inside", "sobadly", pb::SearchHashTagResponse::NG_WORD, {}},
        {"banned katakana word", "ダメコーデ", pb::SearchHashTagResponse::NG_WORD, {}},
    };
    for (const auto& row : cases) {
        // Names the row in each failure message, as the keywords alone are hard to tell apart in
        // the output.
        SCOPED_TRACE(row.name);
        const auto response = Search(row.keyword);
        EXPECT_EQ(response.result(), row.result);
        EXPECT_EQ(Names(response.tag_list()), row.tags);
    }
    // The wire carries only valid UTF-8; the check refuses a broken text all the same.
    EXPECT_EQ(HashTagStore{}.Check("su\xC3"), HashTagStore::Verdict::InvalidChar);
    const auto sun = Search("sun");
    // Asserted, because the lines below index into the list and need at least one entry.
    ASSERT_EQ(sun.tag_list_size(), 2);
    EXPECT_EQ(sun.tag_list(0).tag_id(), 3);
    EXPECT_EQ(sun.tag_list(0).count(), 40);
}

// The history is shown in the seeded order of ids, 5 and then 1, and not by number of posts:
// summer has 10 posts and なつ休み has 7.
TEST_F(HashTagServiceTest, TheTagPickerPageIsTheCallersAndDeletingTakesOneHistoryEntry) {
    const auto page = Info();
    EXPECT_EQ(Names(page.history_tag_list()), (Tags{"なつ休み", "summer"}));
    EXPECT_EQ(Names(page.recommend_tag_list()), (Tags{"winter"}));
    // Asserted first, since reading a message field that isn't set yields default values and would
    // give misleading failures below.
    ASSERT_TRUE(page.has_campaign_tag());
    EXPECT_EQ(page.campaign_tag().tag_id(), 6);
    EXPECT_EQ(page.campaign_tag().count(), 8);

    EXPECT_EQ(Delete(5), pb::DeleteHashTagHistoryResponse::SUCCESS);
    // Deleting the same id twice fails the second time, so a client can tell whether anything was
    // removed.
    EXPECT_EQ(Delete(5), pb::DeleteHashTagHistoryResponse::FAILED) << "already gone";
    EXPECT_EQ(Delete(4), pb::DeleteHashTagHistoryResponse::FAILED) << "a recommendation is no history entry";
    EXPECT_EQ(Names(Info().history_tag_list()), (Tags{"summer"}));
    // Tag 4 was named in a delete call above and must still be recommended, so the refused call
    // left the other list alone.
    EXPECT_EQ(Names(Info().recommend_tag_list()), (Tags{"winter"}));

    // Another account sees only its own page.
    server->tokens().AcceptToken("quiet-token", "quiet", std::chrono::hours(1));
    // This account is seeded with a uid only. Its lists must be empty and its campaign tag unset,
    // not filled from the other account.
    const auto quiet = Info("quiet-token");
    EXPECT_TRUE(quiet.history_tag_list().empty());
    EXPECT_TRUE(quiet.recommend_tag_list().empty());
    EXPECT_FALSE(quiet.has_campaign_tag());
}

// One call is made without a token and one with a token the server never accepted. Both go to the
// stub directly, as the helpers expect success.
TEST_F(HashTagServiceTest, CallsWithoutAValidTokenAreRefused) {
    pb::SearchHashTagRequest request;
    pb::SearchHashTagResponse response;
    EXPECT_EQ(stub->SearchHashTag(LocalServerTesting::CallContext().get(), request, &response).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    pb::GetHashTagInfoResponse info;
    EXPECT_EQ(stub->GetHashTagInfo(LocalServerTesting::CallContext("forged").get(), google::protobuf::Empty{}, &info)
                  .error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
}

// "su" and the top page wait on a clock the test moves; "sun" does not wait.
constexpr const char* delayedSeed = R"({
  "hashtags": [
    {"id": 1, "tag": "summer", "count": 10},
    {"id": 9, "tag": "sunset", "count": 40},
    {"id": 3, "tag": "sun", "count": 40}
  ],
  "delays": {"su": 1000, "": 500, "sunset": 0},
  "accounts": [{"uid": "test-user", "tag_history": [1]}]
})";

// One call under way on the async API: its answer arrives on `done`.
template <typename Response>
struct PendingCall {
    // gRPC uses the context and the response until the call has ended, so they live here together
    // and not on the stack of the function that starts the call.
    std::unique_ptr<grpc::ClientContext> context = LocalServerTesting::CallContext(token);
    Response response;
    std::promise<grpc::Status> status;
    // Taken from `status`, so it must be declared after it: members are initialised in the order
    // of their declaration. Its get() may be called only once.
    std::future<grpc::Status> done = status.get_future();
};

// Runs the server on a clock that moves only when the test advances it, so a delay of a second can
// be checked to the millisecond without waiting for it.
class HashTagDelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared between the test, which moves the clock, and the server, which waits on it.
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.testToken = token;
        options.clock = clock;
        server = std::make_unique<Server>(options);
        server->Start();
        ApplySeedText(*server, delayedSeed);
        stub = pb::HashTagService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // Returns at once with the call still open. The callback holds `call` and `request`, so both
    // outlive the call even when a failing test drops its own pointer early. Setting the promise
    // also hands the response over to the test thread, which may read it once `done` is ready.
    std::shared_ptr<PendingCall<pb::SearchHashTagResponse>> StartSearch(const std::string& keyword) {
        auto call = std::make_shared<PendingCall<pb::SearchHashTagResponse>>();
        auto request = std::make_shared<pb::SearchHashTagRequest>();
        request->set_tag(keyword);
        stub->async()->SearchHashTag(call->context.get(), request.get(), &call->response,
                                     [call, request](grpc::Status status) { call->status.set_value(std::move(status)); });
        return call;
    }
    // Works like StartSearch for the page of the caller's tags; the empty request still has to
    // stay alive until the callback has run.
    std::shared_ptr<PendingCall<pb::GetHashTagInfoResponse>> StartInfo() {
        auto call = std::make_shared<PendingCall<pb::GetHashTagInfoResponse>>();
        auto request = std::make_shared<google::protobuf::Empty>();
        stub->async()->GetHashTagInfo(call->context.get(), request.get(), &call->response,
                                      [call, request](grpc::Status status) { call->status.set_value(std::move(status)); });
        return call;
    }
    // Until `count` answers wait on the clock, their start taken, so the test may move the clock.
    void AwaitWaiting(std::size_t count) {
        // Measured in real time, because the server's clock stands still here. The limit turns a
        // call that never arrives into a failure instead of a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server->hashTags().Waiting() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Without this wait the test could advance the clock before the server noted the start.
        // For "su" an early step of 999 ms would then move the end of the delay from 1000 to 1999.
        // The count must match exactly, so a call held by mistake is noticed as well.
        ASSERT_EQ(server->hashTags().Waiting(), count);
    }
    template <typename Call>
    static bool Answered(const Call& call, std::chrono::milliseconds within) {
        // Waits in real time and leaves the future untouched, so it can be asked again and get()
        // still works afterwards.
        return call->done.wait_for(within) == std::future_status::ready;
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::HashTagService::Stub> stub;
};

// The delay belongs to the whole keyword and not to a prefix: "sun" begins with "su" and has no
// entry, so it isn't held.
TEST_F(HashTagDelayTest, ADelayedKeywordIsAnsweredOnlyOnceTheServerClockPassedItsDelay) {
    auto held = StartSearch("su");
    AwaitWaiting(1);
    // Other keywords are answered meanwhile: a held call holds up no other, and 0 is no delay.
    for (const char* keyword : {"sun", "sunset"}) {
        // Started while "su" is still held, so an answer proves that a waiting call doesn't block
        // the others.
        auto other = StartSearch(keyword);
        ASSERT_TRUE(Answered(other, std::chrono::seconds(10))) << keyword;
        EXPECT_TRUE(other->done.get().ok());
    }
    // 999 of the 1000 ms have passed, so the call must still be open. The check can only watch for
    // a short real time, here 50 ms, and one more step then completes the delay.
    clock->Advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(Answered(held, std::chrono::milliseconds(50))) << "answered 1 ms early";
    clock->Advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(Answered(held, std::chrono::seconds(10)));
    // Kept in a variable, since a second get() on the same future isn't allowed.
    const auto status = held->done.get();
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(held->response.result(), pb::SearchHashTagResponse::SUCCESS);
    EXPECT_EQ(Names(held->response.tag_list()), (Tags{"sun", "sunset", "summer"}));

    // The empty keyword's delay holds the top page back.
    auto page = StartInfo();
    // One again and not two: the first call has ended and no longer counts. The page's 500 ms run
    // from its own start, which the clock puts at 1000 ms after the test began.
    AwaitWaiting(1);
    clock->Advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(Answered(page, std::chrono::milliseconds(50)));
    clock->Advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(Answered(page, std::chrono::seconds(10)));
    EXPECT_TRUE(page->done.get().ok());
    EXPECT_EQ(Names(page->response.history_tag_list()), (Tags{"summer"}));
}

// Two calls of different kinds are held, so the stop has to release every waiter and not just the
// first.
TEST_F(HashTagDelayTest, TheServerStoppingWhileAnAnswerIsHeldEndsTheCallUnavailable) {
    auto held = StartSearch("su");
    auto page = StartInfo();
    AwaitWaiting(2);
    // TearDown calls Shutdown once more after this, so a repeated call has to be harmless.
    server->Shutdown();  // returns, though the clock never moves
    // get() blocks without a limit, so a call that the stop failed to end would hang the test
    // here.
    for (auto status : {held->done.get(), page->done.get()}) EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE);
}

// Tests the wait on its own, without a server or a network. The callback is asked while the wait
// goes on, and the rows use it both to move the clock and to cancel.
TEST(HashTagWaitTest, AWaitOnTheServerClockEndsWhenReachedCancelledOrStopped) {
    // Added to a start above 0 this overflows a 64-bit integer. A wrapped sum would lie in the
    // past and end the wait at once as Reached, while the row expects it to go on until the third
    // question cancels it.
    constexpr auto end = std::numeric_limits<std::int64_t>::max();
    struct {
        const char* name;
        std::int64_t start;
        std::int64_t delay;
        bool stop;
        // Asked while waiting: may move the clock, true cancels.
        std::function<bool(ManualServerClock&)> meanwhile;
        HashTagStore::WaitEnd expected;
    } cases[] = {
        {"reached", 0, 10, false, [](ManualServerClock& c) { c.Advance(std::chrono::milliseconds(10)); return false; },
         HashTagStore::WaitEnd::Reached},
        {"a delay past the end of time never wraps into the past", ManualServerClock::DefaultUnixMilliseconds, end, false,
         [asked = 0](ManualServerClock& c) mutable {
             // Moves a year at each question, and even three years must not reach the end of the
             // delay.
             c.Advance(std::chrono::hours(24 * 365));
             return ++asked == 3;
         },
         HashTagStore::WaitEnd::Cancelled},
        {"the caller gives up", 0, end, false, [](ManualServerClock&) { return true; }, HashTagStore::WaitEnd::Cancelled},
        {"the server stops", 0, end, true, [](ManualServerClock&) { return false; }, HashTagStore::WaitEnd::Stopping},
    };
    for (auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new store and clock for each row, so a stop in one row can't end the wait in another.
        HashTagStore store;
        ManualServerClock clock(row.start);
        // The stop comes before the wait begins, so the wait must notice a stop that has already
        // happened.
        if (row.stop) store.Stop();
        int asked = 0;
        const auto ended = store.WaitOnClock(clock, row.delay, [&] {
            ++asked;
            return row.meanwhile(clock);
        });
        EXPECT_EQ(ended, row.expected);
        // A wait that is stopped may end before it asks anything. The other rows have to ask at
        // least once, as only the callback moves the clock or cancels.
        if (row.expected != HashTagStore::WaitEnd::Stopping) {
            EXPECT_GE(asked, 1) << "ended before the clock moved";
        }
    }
}

// The messages give the place of the fault with indexes from 0: in the history [2, 8] the unknown
// id is the second, so the path ends in tag_history[1]. An id is unknown when no hashtag of the
// same seed has it, which includes a seed with no hashtags at all.
TEST(HashTagSeedTest, PickerIdsAndBannedWordsAreCheckedWhenTheSeedLoads) {
    const struct {
        const char* name;
        std::string json;
        const char* message;  // null: accepted
    } cases[] = {
        {"known ids", R"({"hashtags": [{"id": 2, "tag": "a"}], "accounts": [{"uid": "u", "tag_history": [2], "tag_campaign": 2}]})",
         nullptr},
        {"the older form of hashtags", R"({"hashtags": [{"tag": "a", "posts": ["p"]}]})", nullptr},
        {"unknown history id", R"({"hashtags": [{"id": 2, "tag": "a"}], "accounts": [{"uid": "u", "tag_history": [2, 8]}]})",
         "accounts[0].tag_history[1]: names no hashtag"},
        {"unknown recommended id", R"({"accounts": [{"uid": "u", "tag_recommend": [1]}]})",
         "accounts[0].tag_recommend[0]: names no hashtag"},
        {"unknown campaign id", R"({"hashtags": [{"id": 2, "tag": "a"}], "accounts": [{"uid": "u", "tag_campaign": 3}]})",
         "accounts[0].tag_campaign: names no hashtag"},
        {"campaign as a list", R"({"hashtags": [{"id": 2, "tag": "a"}], "accounts": [{"uid": "u", "tag_campaign": [2]}]})",
         "accounts[0].tag_campaign: is not a whole number"},
        {"history id as text", R"({"hashtags": [{"id": 2, "tag": "a"}], "accounts": [{"uid": "u", "tag_history": ["2"]}]})",
         "accounts[0].tag_history[0]: is not a whole number"},
        {"ngwords not a list", R"({"ngwords": "bad"})", "ngwords: is not an array"},
        {"empty banned word", R"({"ngwords": ["ok", ""]})", "ngwords[1]: must be a text that is not empty"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each seed meets an empty server, so a hashtag from an earlier row can't make an id
        // known.
        Server server{ServerOptions{}};
        server.Start();
        if (!row.message) {
            EXPECT_NO_THROW(ApplySeedText(server, row.json));
        } else {
            try {
                ApplySeedText(server, row.json);
                // Reached only when the seed was accepted. It records the failure and goes on, so
                // the server is still shut down below.
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                // Looks for the expected text anywhere in the message, so words around it may
                // change without breaking the test.
                EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
            }
        }
        server.Shutdown();
    }
}

}  // namespace HashTagServiceTesting
