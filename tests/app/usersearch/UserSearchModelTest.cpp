// The account search model against the local server: the latest word winning with one call per
// word, cached answers, failed answers shown as no list and asked again, the empty word with and
// without recommendations, Clear and destruction while calls run, the rows' user models, the
// 200-user cap and the row ids.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/user/ClientUserModel.h"
#include "app/usersearch/Model.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/LogCapture.h"

namespace UserSearchModelTesting {
namespace {

using Json = nlohmann::json;
using Tamsine::UserSearch::Model;
using Lines = std::vector<std::string>;

constexpr const char* SearchMethod = "/pb.UserService/SearchUser";
constexpr const char* RecommendMethod = "/pb.UserService/GetRecommendUserList";
constexpr const char* TokenOfSearch = "user-search-fixture-token";
// The caller's mid, as the server names the test token's account.
constexpr const char* Self = "test-user";

// A row as "header TEXT" or the account's mid.
std::string Describe(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
    if (const auto* header = dynamic_cast<const Tamsine::UI::HeaderItem::Data*>(&row)) return "header " + header->text;
    if (const auto* account = dynamic_cast<const Tamsine::UI::UserListAccountItem::Data*>(&row))
        return account->clientUserModel ? account->clientUserModel->Basic().Mid() : "(no user)";
    return "?";
}

Lines Describe(const Model::AccountData& data) {
    if (!data) return {"(no list)"};
    Lines lines;
    for (const auto& row : *data) lines.push_back(Describe(*row));
    return lines;
}

class UserSearchModelTest : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override { StartServer(TokenOfSearch); }
    void TearDown() override {
        subscription.Dispose();
        model.reset();
        StopServer();
    }

    // People anna (code AN01), annie (code NN02), bob (code BOBANN) and carl; the caller follows
    // annie and bob follows the caller. Recommendations as given.
    void Seed(Json indirect = Json::array(), Json direct = Json::array(), Json extraPeople = Json::array()) {
        Json people = {{{"mid", "anna"}, {"name", "Anna"}, {"code", "AN01"}, {"follows", Json::array()}},
                       {{"mid", "annie"}, {"name", "annie"}, {"code", "NN02"}, {"follows", Json::array()}},
                       {{"mid", "bob"}, {"name", "Bob"}, {"code", "BOBANN"}, {"follows", {Self}}},
                       {{"mid", "carl"}, {"name", "Carl"}, {"code", "CA03"}, {"follows", Json::array()}}};
        for (auto& extra : extraPeople) people.push_back(extra);
        Json account = {{"uid", Self},
                        {"signin", {{"profile", {{"mid", Self}, {"name", "Self Anne"}, {"playerCode", "self01"}}}}},
                        {"following", {"annie"}},
                        {"recommend", {{"indirect", indirect}, {"direct", direct}}}};
        // The model comes first: a seed the server refuses fails the test, not the fixture.
        model = std::make_unique<Model>([this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
            if (!withClient) return nullptr;
            return core;
        }, follows, fans);
        subscription = model->AccountDataList().Subscribe([this](const Model::AccountData& data) {
            published.push_back(Describe(data));
        });
        published.clear();
        const Json seed = {{"accounts", {account}}, {"people", people}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
    }

    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    void Await(Engine::Task<void> task) { EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time"; }
    void Search(const std::string& word, bool useTopPage = true, Engine::CancellationToken ct = {}) {
        Await(model->SearchAccountAsync(word, useTopPage, ct));
    }
    // Starts a search whose server answer waits until Release.
    Engine::Task<void> SearchHeld(const std::string& word, bool useTopPage = true) {
        const char* method = word.empty() ? RecommendMethod : SearchMethod;
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
        auto task = model->SearchAccountAsync(word, useTopPage, {});
        EXPECT_TRUE(Settle([&] { return server->rpcScript().HeldCount(method) > 0; }));
        return task;
    }
    void FailNext(const char* method) {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(method, failure);
    }
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    Lines Shown() const { return Describe(model->AccountDataList().Value()); }
    // The client user model of the shown row for the mid.
    std::shared_ptr<const Tamsine::ClientUser::IReadOnlyClientUserModel> UserOf(const std::string& mid) const {
        const auto& data = model->AccountDataList().Value();
        if (!data) return nullptr;
        for (const auto& row : *data)
            if (const auto* account = dynamic_cast<const Tamsine::UI::UserListAccountItem::Data*>(row.get()))
                if (account->clientUserModel && account->clientUserModel->Basic().Mid() == mid)
                    return account->clientUserModel;
        return nullptr;
    }

    std::unique_ptr<Model> model;
    bool withClient = true;
    Engine::Disposable subscription;
    std::vector<Lines> published;
};

TEST_F(UserSearchModelTest, TheLatestWordWinsAndEachWordIsFetchedOnce) {
    Seed();
    auto first = SearchHeld("an");
    auto longer = model->SearchAccountAsync("ann", true, {});
    // Back to "an" while its answer is still on the way: no second request.
    auto again = model->SearchAccountAsync("an", true, {});
    EXPECT_TRUE(again.IsCompleted());
    Await(std::move(longer));
    EXPECT_TRUE(published.empty()) << "the answer for \"ann\" came after the user left it";
    ASSERT_TRUE(server->rpcScript().Release(SearchMethod));
    Await(std::move(first));
    EXPECT_EQ(Calls(SearchMethod), 2u);
    ASSERT_EQ(published.size(), 1u);
    // Names and player codes, in any letter case; never the caller.
    EXPECT_EQ(published.back(), (Lines{"anna", "annie", "bob"}));

    // The answer for "ann" was kept: asking again shows it at once, without a call.
    auto cached = model->SearchAccountAsync("ann", true, {});
    EXPECT_TRUE(cached.IsCompleted());
    EXPECT_EQ(Shown(), (Lines{"anna", "annie", "bob"}));
    auto shortAgain = model->SearchAccountAsync("an", true, {});
    EXPECT_TRUE(shortAgain.IsCompleted());
    EXPECT_EQ(published.size(), 3u);
    // The same list again tells nobody.
    Search("an");
    EXPECT_EQ(published.size(), 3u);
    Settle([] { return false; });
    EXPECT_EQ(Calls(SearchMethod), 2u);
    const auto* sent = dynamic_cast<const pb::UserSearchRequest*>(server->rpcScript().CallsOf(SearchMethod)[1].request.get());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->keyword(), "ann");
}

TEST_F(UserSearchModelTest, AFailedAnswerShowsNoListAndIsAskedAgain) {
    Seed();
    Search("carl");
    EXPECT_EQ(Shown(), Lines{"carl"});

    Engine::CancellationTokenSource gone;
    gone.Cancel();
    const struct {
        const char* what;
        std::function<void()> arrange;
        Engine::CancellationToken ct;
    } cases[] = {
        {"a server error", [this] { FailNext(SearchMethod); }, {}},
        {"no client", [this] { withClient = false; }, {}},
        {"a cancelled caller", [] {}, gone.Token()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        model->Clear();
        Search("carl");
        ASSERT_EQ(Shown(), Lines{"carl"});
        row.arrange();
        Search("bob", true, row.ct);
        EXPECT_EQ(Shown(), Lines{"(no list)"}) << "the failed answer replaces the list shown";
        withClient = true;
        const auto before = Calls(SearchMethod);
        Search("bob");
        EXPECT_EQ(Calls(SearchMethod), before + 1) << "the failure was not cached";
        EXPECT_EQ(Shown(), Lines{"bob"});
    }
    // No match is a valid, empty answer.
    Search("nobody");
    EXPECT_EQ(Shown(), Lines{});
}

TEST_F(UserSearchModelTest, TheEmptyWordListsRecommendationsEachSectionOnlyWithUsers) {
    const std::string indirect = Model::IndirectHeaderText;
    const std::string direct = Model::DirectHeaderText;
    const struct {
        Json indirect;
        Json direct;
        Lines shown;
    } cases[] = {
        {{"anna", "bob"}, {"carl"}, {"header " + indirect, "anna", "bob", "header " + direct, "carl"}},
        {Json::array(), {"carl", "annie"}, {"header " + direct, "carl", "annie"}},
        {{"bob"}, Json::array(), {"header " + indirect, "bob"}},
        {Json::array(), Json::array(), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.indirect.dump() + " " + row.direct.dump());
        subscription.Dispose();
        model.reset();
        StopServer();
        StartServer(TokenOfSearch);
        Seed(row.indirect, row.direct);
        Search("");
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(Calls(SearchMethod), 0u);
    }
    // Cached like any answer.
    const auto calls = Calls(RecommendMethod);
    Search("");
    EXPECT_EQ(Calls(RecommendMethod), calls);

    // Without recommendations the empty word lists nobody, without a call.
    model->Clear();
    Search("", false);
    EXPECT_EQ(Shown(), Lines{});
    EXPECT_EQ(Calls(RecommendMethod), calls);
    EXPECT_EQ(Calls(SearchMethod), 0u);
}

TEST_F(UserSearchModelTest, RowsHoldTheUsersWithTheirFollowTogglesNeverAsTheSignedInUser) {
    // The caller's own account among the recommendations is shown as anyone else.
    Seed({"annie", "bob", Self}, {});
    Search("");
    ASSERT_EQ(Shown(), (Lines{"header " + std::string(Model::IndirectHeaderText), "annie", "bob", Self}));
    const struct {
        const char* mid;
        bool following;
        bool followed;
    } cases[] = {{"annie", true, false}, {"bob", false, true}, {Self, false, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mid);
        const auto user = UserOf(row.mid);
        ASSERT_NE(user, nullptr);
        EXPECT_FALSE(user->Basic().IsSelf());
        const auto following = user->Follow().IsFollowing();
        const auto followed = user->Follow().IsFollowed();
        ASSERT_TRUE(following && followed) << "toggles even for the caller's own account";
        EXPECT_EQ(following->Value(), row.following);
        EXPECT_EQ(followed->Value(), row.followed);
    }
    // The toggles are the follow model's: a follow elsewhere shows on the row.
    follows.GetFollowingInfoModel("bob")->SetIsOn(true);
    EXPECT_TRUE(UserOf("bob")->Follow().IsFollowing()->Value());
    EXPECT_EQ(UserOf("annie")->Basic().Name().Value(), "annie");
}

TEST_F(UserSearchModelTest, ClearForgetsRunningCallsWhichNeitherPublishNorBlockTheNextOne) {
    Seed({"carl"}, {});
    auto running = SearchHeld("an");
    model->Clear();
    EXPECT_EQ(Shown(), Lines{"(no list)"});
    // The same word right away: its own request, answered while the forgotten one still waits.
    Search("an");
    EXPECT_EQ(Shown(), (Lines{"anna", "annie", "bob"}));
    const auto count = published.size();
    ASSERT_TRUE(server->rpcScript().Release(SearchMethod));
    Await(std::move(running));
    Settle([] { return false; });
    EXPECT_EQ(published.size(), count) << "the forgotten call published nothing";
    EXPECT_EQ(Calls(SearchMethod), 2u);

    // Cleared with nothing asked again: nothing comes, and the cache is gone.
    auto top = SearchHeld("");
    model->Clear();
    ASSERT_TRUE(server->rpcScript().Release(RecommendMethod));
    Await(std::move(top));
    Settle([] { return false; });
    EXPECT_EQ(Shown(), Lines{"(no list)"});
    Search("an");
    EXPECT_EQ(Calls(SearchMethod), 3u);
}

TEST_F(UserSearchModelTest, DestroyingTheModelEndsRunningCallsQuietly) {
    Seed();
    auto running = SearchHeld("an");
    model->Dispose();
    ASSERT_TRUE(server->rpcScript().Release(SearchMethod));
    Await(std::move(running));
    EXPECT_EQ(Shown(), Lines{"(no list)"});

    auto orphan = SearchHeld("bob");
    subscription.Dispose();
    model.reset();
    ASSERT_TRUE(server->rpcScript().Release(SearchMethod));
    Await(std::move(orphan));
}

TEST_F(UserSearchModelTest, AnAnswerOfOverTwoHundredUsersKeepsTheFirstTwoHundredWithAWarning) {
    Json many = Json::array();
    for (int i = 0; i < 230; ++i) {
        char mid[8];
        std::snprintf(mid, sizeof mid, "z%03d", i);
        many.push_back({{"mid", mid}, {"name", std::string("zed ") + mid}, {"follows", Json::array()}});
    }
    Seed({}, {}, many);
    Engine::Testing::LogCapture log;
    Search("zed");
    ASSERT_TRUE(model->AccountDataList().Value());
    const auto& rows = *model->AccountDataList().Value();
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_TRUE(log.Contains("only the first 200"));
}

TEST(UserSearchModelIdTest, RowIdsStartAtOneAndWrapPastTheLargestButOne) {
    Tamsine::UserFollowModel follows{{}, nullptr};
    Tamsine::UserFanModel fans{{}};
    Model model({}, follows, fans);
    EXPECT_EQ(model.DataIndex(), 1u);
    EXPECT_EQ(model.DataIndex(), 2u);
    model.RestartDataIndexAt(std::numeric_limits<std::uint64_t>::max() - 2);
    EXPECT_EQ(model.DataIndex(), std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(model.DataIndex(), 0u);
    EXPECT_EQ(model.DataIndex(), 1u);
}

}  // namespace
}  // namespace UserSearchModelTesting
