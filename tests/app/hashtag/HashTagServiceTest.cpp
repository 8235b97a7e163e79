// The hashtag service against the local server: the top page's sections, completion with the
// latest keyword winning and one request per keyword, cached answers, refusals as caution rows,
// history deletion, hidden campaigns, Clear while calls run, the row ids, and a tag's post count
// learnt from the top page.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/hashtag/HashTagService.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "localserver/FeedStore.h"
#include "localserver/HashTagStore.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClientException.h"
#include "tests/app/user/UserServerFixture.h"

namespace HashTagServiceTesting {
namespace {

using Tamsine::HashTag::HashTagService;
using Tamsine::UI::TagDataType;
using Lines = std::vector<std::string>;

// Full gRPC method names. The same string picks the method a scripted outcome is queued for and
// the method whose recorded calls are counted, so each must match the service's path exactly.
constexpr const char* SearchMethod = "/pb.HashTagService/SearchHashTag";
constexpr const char* InfoMethod = "/pb.HashTagService/GetHashTagInfo";
constexpr const char* DeleteMethod = "/pb.HashTagService/DeleteHashTagHistory";

// The campaign master as the service reads it: the running campaigns by tag id.
class RunningCampaigns final : public Tamsine::Master::ITagCampaignMaster {
public:
    // Appends without looking for an earlier entry of the same tag. GetValidCampaign walks in
    // insertion order, so the first campaign added for a tag id is the one it returns. Tests call
    // Run, or clear `running`, after SetUp to start and end campaigns under a service that already
    // exists.
    void Run(std::int64_t tagId, const std::string& campaignId, const std::string& description, const std::string& newsId) {
        auto data = std::make_shared<pb::TagCampaignMaster::Data>();
        data->set_tag_id(tagId);
        data->set_campaign_id(campaignId);
        data->set_description(description);
        data->set_news_id(newsId);
        running.push_back(data);
    }
    std::vector<Campaign> All() const override { return running; }
    std::vector<Campaign> GetValidCampaigns() const override { return running; }
    // Null means that no campaign runs for the tag. Tests reach this case by clearing `running`:
    // the top page then carries no explanation row, and HideCampaign finds no campaign id to
    // store.
    Campaign GetValidCampaign(std::int64_t tagId) const override {
        for (const auto& campaign : running)
            if (campaign->tag_id() == tagId) return campaign;
        return nullptr;
    }
    std::int64_t GetNextChangeValidTime() const override { return 0; }
    bool IsExistValidCampaign() const override { return !running.empty(); }

    std::vector<Campaign> running;
};

// A row as "header TEXT", "caution TEXT", "explain TEXT NEWS" or "KIND NAME COUNT" with " delete"
// and " hidden" when they apply; KIND is normal, history or campaign.
std::string Describe(const Brivel::AsyncScrollListView::AsyncListItemData* row) {
    // Each cast tests the row's real type. A null row fails all of them and ends as "?", so an
    // unexpected row appears as a mismatch in the compared list instead of a crash.
    if (const auto* header = dynamic_cast<const Tamsine::UI::HeaderItem::Data*>(row)) return "header " + header->text;
    if (const auto* caution = dynamic_cast<const Tamsine::UI::CautionItem::Data*>(row)) return "caution " + caution->text;
    if (const auto* explain = dynamic_cast<const Tamsine::UI::UserListHashTagCampaignItemData*>(row))
        return "explain " + explain->detailText + " " + explain->newsId;
    if (const auto* tag = dynamic_cast<const Tamsine::UI::UserListHashTagItemData*>(row)) {
        const char* kind = tag->tagDataType == TagDataType::History    ? "history"
                           : tag->tagDataType == TagDataType::Campaign ? "campaign"
                                                                       : "normal";
        // A campaign tag that can be deleted and was hidden reads "campaign 夏コーデ 8 delete hidden";
        // the two suffixes are independent and keep this order.
        return std::string(kind) + " " + tag->tagName + " " + std::to_string(tag->tagCount) +
               (tag->canDelete ? " delete" : "") + (tag->IsHideCampaign ? " hidden" : "");
    }
    return "?";
}

// Keeps an absent list apart from an empty one: without a rows value the result is the single line
// "(no list)", while an answer with zero rows gives no lines. Otherwise a cleared service and a
// top page with nothing to show would compare equal.
Lines Describe(const HashTagService::TagData& data) {
    Lines lines;
    if (!data.rows) return {"(no list)"};
    for (const auto& row : *data.rows) lines.push_back(Describe(row.get()));
    return lines;
}

// Wires a service to the fixture's server session, a local database and the campaign list above,
// and copies each value it publishes into `published`. Tests can therefore check both what is
// shown now and how many times listeners were told.
class HashTagServiceTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // Each entry is tag id, name, post count and a list left empty here. "sun" and "sunset"
        // share the count 40 and both contain "su", as does "summer", so the keywords "su" and
        // "sun" give different, overlapping answers.
        server->feeds().SetHashTags({{1, "summer", 10, {}},
                                     {3, "sun", 40, {}},
                                     {9, "sunset", 40, {}},
                                     {4, "winter", 99, {}},
                                     {5, "なつ休み", 7, {}},
                                     {6, "夏コーデ", 8, {}}});
        server->hashTags().SetNgWords({"bad"});
        // For the signed-in user: history tags 5 and 1 in that order, recommended tag 4, campaign
        // tag 6. The ids refer to the entries above, and the expected rows follow the order given
        // here.
        server->hashTags().SetPicker(self, {{5, 1}, {4}, 6});
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
        // The client is looked up through withClient whenever the service asks for it, so a test
        // can take the client away and give it back without building a new service.
        service = std::make_unique<HashTagService>([this] { return withClient ? session : nullptr; }, campaigns,
                                                   db->HideCampaignIdAccessor());
        subscription = service->TagDataList().Subscribe([this](const HashTagService::TagData& data) {
            published.push_back(data);
        });
        // Drops anything delivered while subscribing, so that the tests count just the
        // publications they cause.
        published.clear();
    }
    // Goes from user to used: the listener first, then the service, then the database whose
    // accessor the service was given, and the server last. Tests may already have disposed the
    // subscription or reset the service, so these steps have to work a second time.
    void TearDown() override {
        subscription.Dispose();
        service.reset();
        db.reset();
        UserServerFixture::TearDown();
    }

    void Search(const std::string& keyword) { Await(service->SearchTagAsync(keyword, {})); }
    // Starts a search whose server answer waits until Release.
    Engine::Task<void> SearchHeld(const std::string& keyword) {
        // The held outcome is queued before the search starts, because the next call of that
        // method takes it. An empty keyword asks for the top page and so uses InfoMethod; any
        // other keyword uses SearchMethod.
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(keyword.empty() ? InfoMethod : SearchMethod, held);
        auto task = service->SearchTagAsync(keyword, {});
        const auto method = keyword.empty() ? InfoMethod : SearchMethod;
        // Returns once the server holds a call, so what the test does next really happens while
        // the request is on its way and not before it was sent.
        EXPECT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(method) > 0; }, 30));
        return task;
    }
    using UserServerFixture::CallsOf;
    // Counts just the calls whose request prints as the given text, for example `tag: "sun"`.
    // Calls for other keywords of the same method are left out.
    std::size_t CallsOf(const std::string& method, const std::string& request) {
        std::size_t count = 0;
        for (const auto& call : server->rpcScript().CallsOf(method))
            count += call.request && call.request->ShortDebugString() == request;
        return count;
    }
    // Shown reads the service's current value, LastPublished the last value a listener received.
    // "(nothing)" marks that no publication was recorded, which differs from "(no list)", a
    // publication without rows.
    Lines Shown() const { return Describe(service->TagDataList().Value()); }
    Lines LastPublished() const { return published.empty() ? Lines{"(nothing)"} : Describe(published.back()); }

    // Members are destroyed in reverse order, so the campaigns and the database outlive the
    // service that was given references into them, even when TearDown did not get to run its own
    // order.
    RunningCampaigns campaigns;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<HashTagService> service;
    bool withClient = true;
    Engine::Disposable subscription;
    std::vector<HashTagService::TagData> published;
};

// The page is built in blocks: campaign, history, recommendations, each under its header, with the
// explanation right below its campaign tag. The history keeps the picker's order, 5 before 1.
TEST_F(HashTagServiceTest, TheTopPageListsTheCampaignHistoryAndRecommendationsWithIdsFromOne) {
    campaigns.Run(6, "c-summer", "夏のコーデを投稿しよう", "news-7");
    Search("");
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.back().result, pb::SearchHashTagResponse::SUCCESS);
    EXPECT_EQ(LastPublished(), (Lines{"header キャンペーン中", "campaign 夏コーデ 8 delete", "explain 夏のコーデを投稿しよう news-7",
                                      "header 履歴", "history なつ休み 7 delete", "history summer 10 delete",
                                      "header おすすめのタグ", "normal winter 99"}));
    // Ids count over all kinds of rows, headers and the explanation included, so the eight rows
    // here take 1 to 8 without a gap.
    std::uint64_t expected = 1;
    for (const auto& row : *published.back().rows) EXPECT_EQ(row->id, expected++);

    // A campaign hidden before shows as hidden; without a running campaign the tag shows plainly,
    // with no explanation.
    db->HideCampaignIdAccessor().Save("c-summer");
    // Without Clear the next Search would be answered from the cached page, built before the
    // campaign was hidden. The same holds for the two Clear calls below.
    service->Clear();
    Search("");
    EXPECT_EQ(Shown()[1], "campaign 夏コーデ 8 delete hidden");
    campaigns.running.clear();
    service->Clear();
    Search("");
    EXPECT_EQ(Shown(), (Lines{"header キャンペーン中", "campaign 夏コーデ 8 delete", "header 履歴", "history なつ休み 7 delete",
                              "history summer 10 delete", "header おすすめのタグ", "normal winter 99"}));

    // Nothing to show is a valid, empty answer.
    server->hashTags().SetPicker(self, {});
    service->Clear();
    Search("");
    EXPECT_EQ(published.back().result, pb::SearchHashTagResponse::SUCCESS);
    // Lines{} and not "(no list)": the rows value is present and has no entries.
    EXPECT_EQ(LastPublished(), Lines{});
}

// Three searches overlap here: "su" is held, "sun" replaces it, then "su" is asked for again. The
// last keyword asked for decides what is published, while an answer for another keyword goes to
// the cache alone.
TEST_F(HashTagServiceTest, TheLatestKeywordWinsAndEachKeywordIsFetchedOnce) {
    auto first = SearchHeld("su");
    auto longer = service->SearchTagAsync("sun", {});
    // Back to "su" while its answer is still on the way: no second request.
    auto again = service->SearchTagAsync("su", {});
    // Already completed on return, since the request for "su" is still running and its answer will
    // serve this search too.
    EXPECT_TRUE(again.IsCompleted());
    ASSERT_TRUE(server->rpcScript().Release(SearchMethod));
    Await(std::move(first));
    Await(std::move(longer));
    EXPECT_EQ(CallsOf(SearchMethod), 2u);
    ASSERT_EQ(published.size(), 1u) << "the answer for \"sun\" came after the user left it";
    // Higher post counts come first: 40, 40, then 10.
    EXPECT_EQ(LastPublished(), (Lines{"normal sun 40", "normal sunset 40", "normal summer 10"}));

    // The answer for "sun" was kept: asking again shows it at once, without a call.
    auto cached = service->SearchTagAsync("sun", {});
    EXPECT_TRUE(cached.IsCompleted());
    EXPECT_EQ(published.size(), 2u);
    EXPECT_EQ(LastPublished(), (Lines{"normal sun 40", "normal sunset 40"}));
    // The same answer again is told again.
    Search("sun");
    // A cached answer is published even when it equals the value already shown, so a listener
    // waiting for the result of its search is told in any case.
    EXPECT_EQ(published.size(), 3u);
    EXPECT_EQ(published[2], published[1]);
    // Gives a request that should not exist the time to reach the server before the calls are
    // counted.
    Settle();
    EXPECT_EQ(CallsOf(SearchMethod), 2u);
}

TEST_F(HashTagServiceTest, RefusedKeywordsGiveOneCautionRowWithTheServersResult) {
    // Each keyword breaks one rule: a space inside, 51 characters where 50 are allowed, and "bad",
    // the forbidden word set in SetUp, as part of a longer word.
    const struct {
        std::string keyword;
        pb::SearchHashTagResponse::ResultType result;
        std::string caution;
    } cases[] = {
        {"sun set", pb::SearchHashTagResponse::INVALID_CHAR, "使用できない文字が含まれています"},
        {std::string(51, 'a'), pb::SearchHashTagResponse::INVALID_LENGTH, "文字数は50文字までです"},
        {"sobad", pb::SearchHashTagResponse::NG_WORD, "使用できない文字列が含まれています"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.caution);
        Search(row.keyword);
        EXPECT_EQ(published.back().result, row.result);
        EXPECT_EQ(LastPublished(), Lines{"caution " + row.caution});
    }
    // Cached like any answer.
    const auto calls = CallsOf(SearchMethod);
    Search("sobad");
    EXPECT_EQ(CallsOf(SearchMethod), calls);
}

// Goes through the ways a search can end without an answer: no client, a token cancelled
// beforehand, and an error from the server. None may change the value, and a later search for the
// same keyword must ask the server again.
TEST_F(HashTagServiceTest, FailedAnswersPublishAndCacheNothing) {
    withClient = false;
    Search("sun");
    Search("");
    EXPECT_TRUE(published.empty());
    withClient = true;
    Engine::CancellationTokenSource gone;
    gone.Cancel();
    Await(service->SearchTagAsync("winter", gone.Token()));
    EXPECT_TRUE(published.empty()) << "a call its caller cancelled";
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    server->rpcScript().Enqueue(SearchMethod, failure);
    Search("sun");
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(service->TagDataList().Value().rows, std::nullopt);
    Search("sun");
    // The two calls are the one that failed and the one that succeeded. The search made without a
    // client never reached the server, and filtering by request keeps "winter" out of the count.
    EXPECT_EQ(CallsOf(SearchMethod, "tag: \"sun\""), 2u) << "the failure was not cached";
    EXPECT_EQ(LastPublished(), (Lines{"normal sun 40", "normal sunset 40"}));
}

TEST_F(HashTagServiceTest, AnswersOfOverTwoHundredTagsKeepTheFirstTwoHundred) {
    std::vector<LocalServer::HashTagEntry> many;
    // Counts fall from 1000 by one per tag, so the server's order is t0, t1 and so on. The 200th
    // row is then t199 with 1000 - 199 = 801 posts, which proves that the front of the answer is
    // kept and not its end.
    for (int i = 0; i < 250; ++i) many.push_back({i, "t" + std::to_string(i), 1000 - i, {}});
    server->feeds().SetHashTags(many);
    Search("t");
    ASSERT_TRUE(published.back().rows);
    ASSERT_EQ(published.back().rows->size(), 200u);
    EXPECT_EQ(Describe(published.back().rows->back().get()), "normal t199 801");
}

// The row goes before the server has answered: the expectations follow each DeleteHistory
// directly, with no wait, and the requests are checked after Settle.
TEST_F(HashTagServiceTest, DeletingHistoryTakesTheRowAtOnceAndTheHeaderWithTheLastOne) {
    // Before any top page: nothing changes and nothing is sent.
    service->DeleteHistory(5, {});
    service->HideCampaign(6);
    Settle();
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(CallsOf(DeleteMethod), 0u);

    Search("");
    service->DeleteHistory(5, {});
    EXPECT_EQ(LastPublished(), (Lines{"header キャンペーン中", "campaign 夏コーデ 8 delete", "header 履歴",
                                      "history summer 10 delete", "header おすすめのタグ", "normal winter 99"}));
    // Tag 1 is the last history row left, so its header goes with it; a header without rows would
    // remain otherwise.
    service->DeleteHistory(1, {});
    EXPECT_EQ(LastPublished(), (Lines{"header キャンペーン中", "campaign 夏コーデ 8 delete", "header おすすめのタグ",
                                      "normal winter 99"}));
    Settle();
    ASSERT_EQ(CallsOf(DeleteMethod), 2u);
    EXPECT_EQ(server->rpcScript().CallsOf(DeleteMethod)[0].request->ShortDebugString(), "tag_id: 5");
    EXPECT_TRUE(server->hashTags().Picker(self).history.empty());

    // While another keyword is shown the top page changes without being published.
    Search("sun");
    const auto count = published.size();
    // Tag 4 is on the page as a recommendation. Deletion looks at history rows, so the page read
    // from the cache afterwards still has four rows: two headers, the campaign tag and "winter".
    service->DeleteHistory(4, {});
    EXPECT_EQ(published.size(), count);
    Search("");
    EXPECT_EQ(LastPublished().size(), 4u) << "a recommendation is no history row";
}

// Hiding does two separate things: it marks the row on the page and it stores the campaign id in
// the database. The second needs a running campaign, since the id comes from the campaign master
// and not from the row.
TEST_F(HashTagServiceTest, HidingACampaignMarksTheRowAndRemembersOnlyARunningCampaign) {
    campaigns.Run(6, "c-summer", "夏", "");
    Search("");
    service->HideCampaign(6);
    EXPECT_EQ(LastPublished()[1], "campaign 夏コーデ 8 delete hidden");
    EXPECT_EQ(db->HideCampaignIdAccessor().GetAll(), Lines{"c-summer"});
    service->HideCampaign(6);
    EXPECT_EQ(db->HideCampaignIdAccessor().GetAll(), Lines{"c-summer"}) << "stored once";

    // A campaign that ended meanwhile: the row is marked, nothing is stored, and after the next
    // Clear the tag shows again.
    db->HideCampaignIdAccessor().ClearAll();
    campaigns.running.clear();
    service->HideCampaign(6);
    EXPECT_EQ(LastPublished()[1], "campaign 夏コーデ 8 delete hidden");
    EXPECT_TRUE(db->HideCampaignIdAccessor().GetAll().empty());
    service->Clear();
    Search("");
    EXPECT_EQ(LastPublished()[1], "campaign 夏コーデ 8 delete");
}

// Clear drops the value, the cache and the claim of running calls on both. The count of requests
// runs through the test: "sun" 1, the held "su" 2, the new "su" 3, and "sun" again after the Clear
// 4.
TEST_F(HashTagServiceTest, ClearForgetsRunningCallsWhichNeitherPublishNorBlockTheNextOne) {
    Search("sun");
    auto running = SearchHeld("su");
    const auto before = published.size();
    service->Clear();
    EXPECT_EQ(service->TagDataList().Value(), HashTagService::TagData{});
    // Clear publishes the empty value because rows were shown; the second Clear finds nothing to
    // change.
    EXPECT_EQ(published.size(), before + 1);
    service->Clear();
    EXPECT_EQ(published.size(), before + 1) << "clearing an empty value tells nobody";

    // The same keyword right away: a new request, not a wait for the forgotten one.
    Search("su");
    server->rpcScript().Release(SearchMethod);
    Await(std::move(running));
    Settle();
    EXPECT_EQ(LastPublished(), (Lines{"normal sun 40", "normal sunset 40", "normal summer 10"}));
    EXPECT_EQ(published.size(), before + 2) << "the forgotten call published nothing";
    EXPECT_EQ(CallsOf(SearchMethod), 3u);
    // The cache from before the Clear is gone.
    Search("sun");
    EXPECT_EQ(CallsOf(SearchMethod), 4u);

    // A forgotten top page does not come back either.
    auto top = SearchHeld("");
    service->Clear();
    server->rpcScript().Release(InfoMethod);
    Await(std::move(top));
    Settle();
    EXPECT_EQ(service->TagDataList().Value(), HashTagService::TagData{});
}

// The held search has to complete without an exception after Dispose, and its answer must not
// reach the value. In the second part the service object itself is gone when the answer arrives,
// so the rest of the call may not touch its members.
TEST_F(HashTagServiceTest, DisposingEndsRunningCallsQuietly) {
    auto running = SearchHeld("su");
    service->Dispose();
    server->rpcScript().Release(SearchMethod);
    Await(std::move(running));
    EXPECT_EQ(service->TagDataList().Value(), HashTagService::TagData{});
    // Destroyed while a call is on the way.
    auto again = SearchHeld("sun");
    service.reset();
    server->rpcScript().Release(SearchMethod);
    Settle();
}

// The listener destroys the service from inside a publication, while the method that published is
// still on the stack. After publishing, each of these methods must therefore not use the service's
// members again.
TEST_F(HashTagServiceTest, AListenerMayEndTheServiceOnAnyPublication) {
    campaigns.Run(6, "c-summer", "夏", "");
    const struct {
        const char* what;
        std::function<void(HashTagService&)> act;
    } cases[] = {
        {"a history row deleted", [](HashTagService& s) { s.DeleteHistory(5, {}); }},
        {"a campaign hidden", [](HashTagService& s) { s.HideCampaign(6); }},
        {"a cached page", [](HashTagService& s) { s.SearchTagAsync("", {}).Forget(); }},
        {"a Clear", [](HashTagService& s) { s.Clear(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The case before destroyed the service, so a new one is built over the same campaigns and
        // database. The fixture's own subscription belonged to the first service and does not
        // follow the new one.
        if (!service)
            service = std::make_unique<HashTagService>([this] { return session; }, campaigns, db->HideCampaignIdAccessor());
        Search("");
        ASSERT_TRUE(service->TagDataList().Value().rows);
        // Skip(1) passes over the page already shown, which is delivered on subscribing; without
        // it the service would end before row.act runs.
        const Engine::Disposable ending =
            service->TagDataList().Skip(1).Subscribe([this](const HashTagService::TagData&) { service.reset(); });
        row.act(*service);
        EXPECT_EQ(service, nullptr);
        Settle();
    }
}

// Counts are learnt from a top page loaded for that purpose and then remembered by name. Only a
// positive count saves the next load: a name that was not found, or found with 0, makes the
// service ask again.
TEST_F(HashTagServiceTest, ThePostCountComesFromTheTopPagesListsByExactName) {
    // "sun" has posts but is on none of the top page's lists; "zero" is listed with none.
    server->hashTags().SetPicker(self, {{5, 1}, {4, 7}, 6});
    auto entries = std::vector<LocalServer::HashTagEntry>{{1, "summer", 10, {}}, {3, "sun", 40, {}},
                                                          {4, "winter", 99, {}}, {5, "なつ休み", 7, {}},
                                                          {6, "夏コーデ", 8, {}},  {7, "zero", 0, {}}};
    server->feeds().SetHashTags(entries);
    // A top page already shown is not used for counts.
    Search("");
    const auto shown = published.size();
    ASSERT_EQ(CallsOf(InfoMethod), 1u);

    const struct {
        std::string tag;
        std::int64_t count;
        std::size_t loads;  // top page loads this lookup makes
    } cases[] = {
        {"summer", 10, 1},    // history, learnt by the first lookup's load
        {"winter", 99, 0},    // recommended, learnt by the same load
        {"夏コーデ", 8, 0},   // the campaign
        {"summer", 10, 0},    // known: no load
        {"sun", 0, 1},        // on no list: every lookup loads afresh
        {"sun", 0, 1},
        {"zero", 0, 1},       // a known 0 loads afresh too
        {"Summer", 0, 1},     // names compared exactly
        {"#summer", 0, 1},
        {"", 0, 1},
    };
    // The order of the cases matters: the first "summer" loads the page, and the three after it
    // rely on what that load taught.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        const auto before = CallsOf(InfoMethod);
        EXPECT_EQ(Await(service->GetTargetTagPostCount(row.tag)), row.count);
        // Compares with the number before this lookup, so each case checks its own loads whatever
        // the earlier ones made.
        EXPECT_EQ(CallsOf(InfoMethod), before + row.loads);
    }
    EXPECT_EQ(CallsOf(SearchMethod), 0u);
    EXPECT_EQ(published.size(), shown) << "a count publishes no rows";
    const auto calls = CallsOf(InfoMethod);
    Search("");
    EXPECT_EQ(CallsOf(InfoMethod), calls) << "the shown top page stays cached";

    // A count learnt stays until Clear, which forgets it.
    entries[0].count = 11;
    server->feeds().SetHashTags(entries);
    EXPECT_EQ(Await(service->GetTargetTagPostCount("summer")), 10);
    service->Clear();
    EXPECT_EQ(Await(service->GetTargetTagPostCount("summer")), 11);
}

// Callers get a number in any case: a server error, a missing client, a Clear or the end of the
// service during the load all come back as 0.
TEST_F(HashTagServiceTest, ACountWhoseLoadFailsIsZeroAndNeverAnError) {
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    server->rpcScript().Enqueue(InfoMethod, failure);
    EXPECT_EQ(Await(service->GetTargetTagPostCount("summer")), 0);
    withClient = false;
    EXPECT_EQ(Await(service->GetTargetTagPostCount("summer")), 0);
    withClient = true;
    EXPECT_EQ(Await(service->GetTargetTagPostCount("summer")), 10) << "a failure is not remembered";

    // Clear while the load is on the way: 0, and the next count loads again.
    service->Clear();
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(InfoMethod, held);
    auto running = service->GetTargetTagPostCount("winter");
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(InfoMethod) > 0; }, 30));
    service->Clear();
    server->rpcScript().Release(InfoMethod);
    EXPECT_EQ(Await(std::move(running)), 0);
    EXPECT_EQ(Await(service->GetTargetTagPostCount("winter")), 99);

    // Destroyed while a count is on the way.
    server->rpcScript().Enqueue(InfoMethod, held);
    // "sun" is on no list of the top page, so this lookup loads although other counts are known,
    // and the held outcome is used.
    auto orphan = service->GetTargetTagPostCount("sun");
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(InfoMethod) > 0; }, 30));
    subscription.Dispose();
    service.reset();
    server->rpcScript().Release(InfoMethod);
    EXPECT_EQ(Await(std::move(orphan)), 0);
}

// Needs neither server nor fixture: handing out ids uses none of the constructor's arguments, so
// an empty client function and an accessor over null are enough.
TEST(HashTagServiceIdTest, RowIdsStartAtOneAndWrapPastTheLargestButOne) {
    RunningCampaigns campaigns;
    Tamsine::SaveData::SimpleStringAccessor hidden{nullptr};
    HashTagService service({}, campaigns, hidden);
    EXPECT_EQ(service.DataIndex(), 1u);
    EXPECT_EQ(service.DataIndex(), 2u);
    // 2^64 - 2 is the last id before the wrap.
    service.RestartDataIndexAt(std::numeric_limits<std::uint64_t>::max() - 2);
    EXPECT_EQ(service.DataIndex(), std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(service.DataIndex(), 0u);
    EXPECT_EQ(service.DataIndex(), 1u);
}

}  // namespace
}  // namespace HashTagServiceTesting
