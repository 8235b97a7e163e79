// The sticker tab's two sources against the loopback GIF service and post service: first pages
// and paging, the end of paging, failed and cancelled pages, banned GIFs and addresses that are
// not web addresses, the post-trend list's cursor, and loads outliving a dispose or the loader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/stamp/GiphyTrendStickerLoader.h"
#include "app/stamp/PostTrendStickerLoader.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/PostServiceRpcClient.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "proto/post.pb.h"
#include "tests/app/stamp/GifSideFixture.h"

namespace StickerLoadersTesting {
namespace {

using StampTesting::StickerSearch;
using Strings = std::vector<std::string>;
using Tamsine::Stamp::GiphyTrendStickerLoader;
using Tamsine::Stamp::IGiphyStickerLoader;
using Tamsine::Stamp::PostTrendStickerLoader;

// The RPC script keys its recorded calls, scripted outcomes and held calls by this full method
// path, so counting, failing and holding the trend list all go through the same string.
constexpr const char* TrendMethod = "/pb.PostService/GetGiphyTrendList";

// Collects what a loader appends. Loading a first page does not empty the rows, so sizes add up
// over several loads unless a test clears `ids` itself; only Dispose is expected to call Clear.
class Rows final : public Tamsine::Stamp::IStickerRows {
public:
    void AddData(const std::vector<std::string>& urls) override { ids.insert(ids.end(), urls.begin(), urls.end()); }
    void Clear() override {
        ids.clear();
        ++clears;
    }
    Strings ids;  // the appended addresses
    int clears = 0;
};

// The sticker sources against the GIF side, whose sticker searches are counted per word.
class StickerLoadersTest : public StampTesting::GifSideFixture {
protected:
    std::vector<Sent> Searches() { return GifSideFixture::Searches(StickerSearch); }
    // The offsets in the order the server recorded the calls. A call recorded without its request
    // yields -1, which no expected list contains, so the comparison fails instead of dereferencing
    // null.
    std::vector<int> TrendOffsets() {
        std::vector<int> offsets;
        for (const auto& call : server->rpcScript().CallsOf(TrendMethod))
            offsets.push_back(
                call.request ? dynamic_cast<const pb::GetGiphyTrendListRequest&>(*call.request).offset() : -1);
        return offsets;
    }

    // Lives in the fixture and so outlives the loaders, which are built in the test bodies and
    // hold only its address.
    Rows rows;
};

TEST_F(StickerLoadersTest, TrendingStickersAreOnePageAsked) {
    banned.ids = {"stk029"};
    GiphyTrendStickerLoader loader(&rows, &banned);
    Run(loader.LoadStickerList("", {}));
    EXPECT_EQ(gifSide.RequestCount("/v1/stickers/trending"), 1u);
    // 30 trending stickers, three without the rendition, the first of them banned.
    EXPECT_EQ(rows.ids.size(), 26u);
    // stk029 heads the service's answer and is banned, so the next one leads. The count is 30 - 3
    // without the rendition - 1 banned = 26.
    EXPECT_EQ(Ids(rows.ids).front(), "stk028");
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    // Counts every request to the service, not just the trending path, so a further page asked
    // under any path would show.
    EXPECT_EQ(gifSide.Requests().size(), 1u);
    EXPECT_EQ(rows.ids.size(), 26u);

    // Even a full trending page is the whole list.
    fullTrending = true;
    // Cleared by hand because a new first page appends to what is there; otherwise the 40 below
    // would read 66.
    rows.ids.clear();
    Run(loader.LoadStickerList("", {}));
    EXPECT_EQ(rows.ids.size(), 40u);
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(gifSide.Requests().size(), 2u);
}

TEST_F(StickerLoadersTest, SearchesPageByFortyWhileFullPagesComeBack) {
    // Only a page of 40 keeps paging alive. "many" has 95 results and comes as 40, 40 and 15, so
    // the third page ends it. "forty" fills its first page exactly, and it takes a second, empty
    // page to learn that nothing follows. "thirtynine" is one short and ends after a single
    // request.
    const struct {
        const char* word;
        std::vector<Sent> sent;
        std::size_t rows;
        std::vector<bool> canMore;  // after the first page and after each next page
    } cases[] = {
        {"many", {{"many", 0}, {"many", 40}, {"many", 80}}, 95, {true, true, false}},
        {"forty", {{"forty", 0}, {"forty", 40}}, 40, {true, false}},
        {"thirtynine", {{"thirtynine", 0}}, 39, {false}},
    };
    for (const auto& c : cases) {
        ClearSearches();
        rows.ids.clear();
        GiphyTrendStickerLoader loader(&rows, &banned);
        Run(loader.LoadStickerList(c.word, {}));
        EXPECT_EQ(loader.StickerSearchWord(), c.word);
        std::vector<bool> canMore = {loader.CanStickerMoreLoad()};
        while (loader.CanStickerMoreLoad()) {
            Run(loader.MoreLoadStickerList({}));
            canMore.push_back(loader.CanStickerMoreLoad());
        }
        // Its effect shows only in the list of searches: one request too many would add a pair
        // that `c.sent` does not have.
        Run(loader.MoreLoadStickerList({}));  // nothing once paging ended
        EXPECT_EQ(Searches(), c.sent) << c.word;
        EXPECT_EQ(rows.ids.size(), c.rows) << c.word;
        EXPECT_EQ(Ids(rows.ids), Numbered(c.word, 0, static_cast<int>(c.rows))) << c.word;
        EXPECT_EQ(canMore, c.canMore) << c.word;
    }
}

TEST_F(StickerLoadersTest, BannedGifsAndAddressesThatAreNotWebAddressesNeverReachTheRows) {
    // Bans many0 to many39, the whole first page, and with many41 one entry inside the second.
    for (int i = 0; i < 40; ++i) banned.ids.insert("many" + std::to_string(i));
    banned.ids.insert("many41");
    GiphyTrendStickerLoader loader(&rows, &banned);
    Run(loader.LoadStickerList("many", {}));
    // A page of only banned GIFs appends nothing but keeps its paging.
    EXPECT_TRUE(rows.ids.empty());
    // Paging goes by the 40 entries received, not by the rows shown. Judged by rows, an entirely
    // banned page would look like the end of the list.
    EXPECT_TRUE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    Strings second = Numbered("many", 40, 80);
    // The expected page starts at many40, so index 1 is the banned many41; the other 39 keep their
    // order.
    second.erase(second.begin() + 1);
    EXPECT_EQ(Ids(rows.ids), second);

    rows.ids.clear();
    Run(loader.LoadStickerList("schemes", {}));
    EXPECT_EQ(Ids(rows.ids), (Strings{"web1", "web2"}));
}

TEST_F(StickerLoadersTest, AFailedPageAppendsNothingAndStopsPagingUntilTheNextFirstPage) {
    GiphyTrendStickerLoader loader(&rows, &banned);
    Run(loader.LoadStickerList("many", {}));
    LocalServer::FailureScript failure;
    failure.status = 500;
    // The scripted failure stays in force until ClearFailures, so it also meets the first page of
    // "forty" below.
    gifSide.ScriptFailure(StickerSearch, failure);
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(rows.ids.size(), 40u);
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    // Taken after the failed page, so that request is already counted and only a new one would
    // change the number.
    const auto asked = gifSide.RequestCount(StickerSearch);
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(gifSide.RequestCount(StickerSearch), asked);

    // A failed first page ends quietly too.
    Run(loader.LoadStickerList("forty", {}));
    EXPECT_EQ(rows.ids.size(), 40u);
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    gifSide.ClearFailures();
    Run(loader.LoadStickerList("forty", {}));
    // The 40 rows of "many" are still there and "forty" adds its own 40. The failed attempts in
    // between added none.
    EXPECT_EQ(rows.ids.size(), 80u);
    EXPECT_TRUE(loader.CanStickerMoreLoad());
}

TEST_F(StickerLoadersTest, SearchWordsGoOnlyAsQueryValuesOfAtMostFiftyCodePoints) {
    std::string longWord;
    // This character takes three bytes in UTF-8, so 60 of them are 180 bytes and 50 are 150. A
    // limit counted in bytes, or a cut inside a character, would not send exactly `fifty`.
    for (int i = 0; i < 60; ++i) longWord += "ね";
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "ね";
    GiphyTrendStickerLoader loader(&rows, &banned);
    // Put into the query without escaping, this word would be read as further parameters, with an
    // offset of 80 and another search word. The service must see it whole, at offset 0.
    Run(loader.LoadStickerList("a&offset=80&q=many", {}));
    Run(loader.LoadStickerList(longWord, {}));
    Run(loader.LoadStickerList(fifty, {}));
    EXPECT_EQ(Searches(), (std::vector<Sent>{{"a&offset=80&q=many", 0}, {fifty, 0}, {fifty, 0}}));
    EXPECT_TRUE(rows.ids.empty());
    // The word of the list stays what the user typed.
    EXPECT_EQ(loader.StickerSearchWord(), fifty);
}

TEST_F(StickerLoadersTest, ACancelledSearchAddsNothingAndTheNextOneFillsTheRows) {
    // Holds the answers back long enough for the first search to be still unanswered when it is
    // cancelled and replaced.
    gifSide.ScriptDelay(StickerSearch, 0.3);
    GiphyTrendStickerLoader loader(&rows, &banned);
    Engine::CancellationTokenSource first;
    auto replaced = loader.LoadStickerList("many", first.Token());
    first.Cancel();
    Engine::CancellationTokenSource second;
    auto current = loader.LoadStickerList("twelve", second.Token());
    // The cancelled load must still run to its end, and it must neither append its rows nor put
    // its word or paging back over those of "twelve". Twelve results are fewer than 40, so paging
    // ends.
    Run(std::move(replaced));
    Run(std::move(current));
    EXPECT_EQ(Ids(rows.ids), Numbered("twelve", 0, 12));
    EXPECT_EQ(loader.StickerSearchWord(), "twelve");
    EXPECT_FALSE(loader.CanStickerMoreLoad());
}

TEST_F(StickerLoadersTest, AWordStoredDirectlyChangesNoRowsNorPaging) {
    GiphyTrendStickerLoader loader(&rows, &banned);
    Run(loader.LoadStickerList("many", {}));
    // Only the stored word changes: no request goes out, as the single search counted below shows,
    // and the 40 rows and the paging of "many" stay.
    loader.SetStickerSearchWord("banned word");
    EXPECT_EQ(loader.StickerSearchWord(), "banned word");
    EXPECT_EQ(rows.ids.size(), 40u);
    EXPECT_TRUE(loader.CanStickerMoreLoad());
    EXPECT_EQ(Searches().size(), 1u);
}

TEST_F(StickerLoadersTest, DisposeEmptiesTheRowsAndLoadsStillRunningAddNothing) {
    gifSide.ScriptDelay(StickerSearch, 0.2);
    auto loader = std::make_unique<GiphyTrendStickerLoader>(&rows, &banned);
    Run(loader->LoadStickerList("many", {}));
    // Not awaited, so with the delay its answer arrives only after Dispose. The 40 rows of "many"
    // are what Dispose has to empty.
    auto pending = loader->LoadStickerList("forty", {});
    loader->Dispose();
    EXPECT_EQ(rows.clears, 1);
    EXPECT_EQ(loader->StickerSearchWord(), "");
    EXPECT_FALSE(loader->CanStickerMoreLoad());
    Run(std::move(pending));
    EXPECT_TRUE(rows.ids.empty());

    // A loader destroyed under its load leaves the rows alone.
    auto orphan = loader->LoadStickerList("twelve", {});
    loader.reset();
    Run(std::move(orphan));
    EXPECT_TRUE(rows.ids.empty());
}

// Five trend entries in pages of two give three pages: stk003 and stk001, then nosuch and stk010,
// then stk020 alone. The middle page has nothing to show.
class PostTrendStickerLoaderTest : public StickerLoadersTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the seed is applied to the server and the ban list it
        // prepares.
        StickerLoadersTest::SetUp();
        // "nosuch" is no GIF the service knows; stk010 is banned.
        const auto problems = LocalServer::ApplySeedText(*server, R"({"limits": {"feed_page": 2},
            "giphy_trend": ["stk003", "https://elsewhere.example/media/stk001/200w.gif", "nosuch", "stk010",
                            "stk020"]})");
        ASSERT_TRUE(problems.empty());
        banned.ids = {"stk010"};
    }
    Brivel::Net::PostServiceRpcClient* Client() { return &core->PostService(); }
};

// The cursor counts entries received. After the second page there are still two rows but four
// entries have come, so the next offset is 4; counting rows would ask for offset 2 again. The
// third page has one entry of two and ends the list.
TEST_F(PostTrendStickerLoaderTest, TheTrendListContinuesFromEveryEntryReceivedEvenUnshownOnes) {
    PostTrendStickerLoader loader(&rows, Client(), &banned);
    Run(loader.LoadStickerList("", {}));
    EXPECT_EQ(Ids(rows.ids), (Strings{"stk003", "stk001"}));
    // The seed gives stk001 by an address on another host, yet the row carries one under the GIF
    // service's own base address: the entry is looked up by its id, not shown as received.
    EXPECT_TRUE(rows.ids[1].starts_with(gifSide.BaseUrl())) << rows.ids[1];  // the service's current address
    EXPECT_TRUE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(rows.ids.size(), 2u);  // one unknown, one banned
    EXPECT_TRUE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(Ids(rows.ids), (Strings{"stk003", "stk001", "stk020"}));
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(TrendOffsets(), (std::vector<int>{0, 2, 4}));

    // A new first page starts over.
    loader.Dispose();
    // Dispose resets the cursor but leaves the loader usable, so the next call asks for offset 0
    // again.
    Run(loader.LoadStickerList("", {}));
    EXPECT_EQ(TrendOffsets(), (std::vector<int>{0, 2, 4, 0}));
    EXPECT_EQ(Searches().size(), 0u);
}

TEST_F(PostTrendStickerLoaderTest, AServerErrorOrCancelEndsTheTrendListQuietly) {
    PostTrendStickerLoader loader(&rows, Client(), &banned);
    Run(loader.LoadStickerList("", {}));
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    server->rpcScript().Enqueue(TrendMethod, failure);
    Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(rows.ids.size(), 2u);
    EXPECT_FALSE(loader.CanStickerMoreLoad());

    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(TrendMethod, held);
    Engine::CancellationTokenSource cts;
    auto cancelled = loader.LoadStickerList("", cts.Token());
    // Waits until the server really holds the call, so the cancel meets a request under way and
    // not one still unsent. Releasing it afterwards lets the server side finish.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(TrendMethod) > 0; }, 30));
    cts.Cancel();
    server->rpcScript().Release(TrendMethod);
    Run(std::move(cancelled));
    EXPECT_EQ(rows.ids.size(), 2u);
    EXPECT_FALSE(loader.CanStickerMoreLoad());
}

// Unlike the other loader, this one keeps paging after a short first page: "twelve" is asked again
// at offset 40, and that empty page ends it. For "many" the 15 entries at offset 80 do.
TEST_F(PostTrendStickerLoaderTest, AShortFirstSearchPageStillAsksForTheNextWhichDecides) {
    PostTrendStickerLoader loader(&rows, Client(), &banned);
    Run(loader.LoadStickerList("twelve", {}));
    EXPECT_EQ(rows.ids.size(), 12u);
    EXPECT_TRUE(loader.CanStickerMoreLoad());
    Run(loader.MoreLoadStickerList({}));
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    Run(loader.LoadStickerList("many", {}));
    while (loader.CanStickerMoreLoad()) Run(loader.MoreLoadStickerList({}));
    EXPECT_EQ(Searches(), (std::vector<Sent>{{"twelve", 0}, {"twelve", 40}, {"many", 0}, {"many", 40}, {"many", 80}}));
    EXPECT_EQ(rows.ids.size(), 12u + 95u);
    // A search word leads to the GIF service alone; the post service's trend list is asked only
    // for the empty word.
    EXPECT_TRUE(server->rpcScript().CallsOf(TrendMethod).empty());

    LocalServer::FailureScript failure;
    // A dropped connection gives no HTTP status at all, unlike the 500 used for the other loader,
    // and must end just as quietly.
    failure.dropConnection = true;
    gifSide.ScriptFailure(StickerSearch, failure);
    Run(loader.LoadStickerList("forty", {}));
    EXPECT_FALSE(loader.CanStickerMoreLoad());
    EXPECT_EQ(rows.ids.size(), 12u + 95u);
}

}  // namespace
}  // namespace StickerLoadersTesting
