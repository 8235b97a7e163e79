// The picker model against the loopback GIF service and post service: first pages and paging of
// both tabs, trending GIFs as one page, banned words and banned GIFs, the use and search-word
// histories of the home and outfit pickers, a first page replaced by the next, failed pages, and
// loads outliving their model.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/stamp/Model.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/PostServiceRpcClient.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "tests/app/stamp/GifSideFixture.h"
#include "tests/app/stamp/RowLayout.h"

namespace StampModelTesting {
namespace {

using namespace StampTesting;
using Tamsine::Stamp::Model;
using StickerType = StickerItemGroupData::DataType;
using GifType = GifItemGroupData::DataType;

// Runs the model's loads against loopback services and compares the rows shown, the requests sent
// and the histories stored. A load is started, Run pumps the test clock until its task ends, and
// the row helpers turn the lists into GIF ids and short texts. The home model and the outfit model
// from CoordModel share one database, one set of banned GIFs and one word master, so what one of
// them saves can be seen through the other. Delays and failures are scripted before the load they
// are meant to hit.
constexpr const char* TrendMethod = "/pb.PostService/GetGiphyTrendList";
constexpr const char* GifTrending = "/v1/gifs/trending";
constexpr const char* StickerTrending = "/v1/stickers/trending";

// One entry banning "ばか"; a later entry, which never counts, bans everything else tested.
class BannedWords final : public Tamsine::Master::IBannedWordGiphySearchMaster {
public:
    BannedWords() {
        auto first = std::make_shared<pb::BannedWordGiphySearchMaster::Data>();
        first->add_ban_word_list("ばか");
        auto second = std::make_shared<pb::BannedWordGiphySearchMaster::Data>();
        // The tests search for these words, so a model that read past the first entry would send
        // no request for them and show no rows.
        for (const char* word : {"many", "forty", "twelve"}) second->add_ban_word_list(word);
        entries = {first, second};
    }
    std::vector<Entry> All() const override { return entries; }
    std::vector<Entry> entries;
};

class StampModelTest : public GifSideFixture {
protected:
    // The post service is what sets this model apart from the fixture's own: with it, trending
    // stickers come from posts and sticker search words go to a separate history.
    std::unique_ptr<Model> CoordModel() {
        return std::make_unique<Model>(&db, &banned, &words, &core->PostService());
    }
    // The service's ids of the shown rows of one kind.
    Strings StickerIds(const Model& m, StickerType type = StickerType::Remote) {
        // Rows are compared by id because the app tags the addresses it shows; an address without
        // an id shows up as "?".
        return Ids(StickersOf(m.StickerListData(), type));
    }
    Strings GifIds(const Model& m, GifType type = GifType::Remote) { return Ids(GifsOf(m.GifListData(), type)); }
    // Every search word the GIF service was asked for, of both kinds.
    Strings AskedWords() {
        // Sticker searches are listed before GIF searches, whatever order they were sent in.
        // Trending requests are not recorded here.
        Strings asked;
        for (const char* path : {StickerSearch, GifSearch})
            for (const auto& sent : Searches(path)) asked.push_back(sent.word);
        return asked;
    }
    // The last id given becomes the most recent one in the history.
    void SaveGifs(Model& m, const Strings& ids) {
        for (const auto& id : ids) m.SaveGifHistory(Address(id));
    }

    Tamsine::SaveData::LocalDbAccessor db{"stamp-model-user"};
    BannedWords words;
    // Comes last because it points at the members above and must be destroyed before them.
    Model model{&db, &banned, &words};
};

// The 95 results arrive as 40, 40 and 15, and 15 is short of a full page, so paging stops after
// offset 80.
TEST_F(StampModelTest, AStickerSearchPagesByFortyUntilAShortPage) {
    Run(model.LoadStickerList("many", {}));
    EXPECT_TRUE(model.IsStickerLoadOnce());
    EXPECT_FALSE(model.IsStickerLoading());
    EXPECT_EQ(model.StickerSearchWord(), "many");
    EXPECT_EQ(Layout(model.StickerListData()).front(), "label 検索");
    while (model.CanStickerMoreLoad()) Run(model.MoreLoadStickerList({}));
    // One call past the end must complete without sending a fourth search.
    Run(model.MoreLoadStickerList({}));
    EXPECT_EQ(Searches(StickerSearch), (std::vector<Sent>{{"many", 0}, {"many", 40}, {"many", 80}}));
    EXPECT_EQ(StickerIds(model), Numbered("many", 0, 95));
    EXPECT_TRUE(IdsUnique(model.StickerListData()));
    EXPECT_FALSE(model.IsStickerLoading());
    EXPECT_EQ(Words(model.StickerSearchHistoryData()), Strings{"many"});
}

TEST_F(StampModelTest, TrendingStickersComeWithTheRecentSectionAndNoUsedOneOutsideAnOutfit) {
    for (const char* id : {"stk001", "stk002", "stk003"}) model.SaveStickerHistory(Address(id));
    // No value means no used section at all, whereas an empty list gives the outfit picker its
    // label with a note.
    model.SetUsingStickerUrls(std::nullopt);
    Run(model.LoadStickerList("", {}));
    const auto layout = Layout(model.StickerListData());
    // Guards the slice below, which would run past the end of a shorter layout.
    ASSERT_GE(layout.size(), 3u);
    EXPECT_EQ(Strings(layout.begin(), layout.begin() + 3), (Strings{"label 最近", "history 3", "label トレンド"}));
    EXPECT_EQ(StickerIds(model, StickerType::History), (Strings{"stk003", "stk002", "stk001"}));
    // The catalogue's 30 trending stickers, 3 without the rendition.
    EXPECT_EQ(StickerIds(model).size(), 27u);
    EXPECT_EQ(gifSide.RequestCount(StickerTrending), 1u);
    EXPECT_FALSE(model.CanStickerMoreLoad());
    EXPECT_EQ(model.StickerSearchWord(), "");
    EXPECT_TRUE(Words(model.StickerSearchHistoryData()).empty());
}

// A page of exactly 40 can't show whether it was the last. "forty" therefore needs a second
// request, which comes back empty, while "thirtynine" is known to be finished after one.
TEST_F(StampModelTest, AGifSearchPagesAtOffsetsOfFortyAndEndsOnAShortPage) {
    const struct {
        const char* word;
        std::vector<Sent> sent;
        int shown;
        std::vector<bool> canMore;  // after the first page and after each next page
    } cases[] = {
        {"many", {{"many", 0}, {"many", 40}, {"many", 80}}, 95, {true, true, false}},
        {"forty", {{"forty", 0}, {"forty", 40}}, 40, {true, false}},
        {"thirtynine", {{"thirtynine", 0}}, 39, {false}},
    };
    for (const auto& c : cases) {
        // The same model serves all the cases, so the recorded searches are emptied to leave just
        // those of this word.
        ClearSearches();
        Run(model.LoadGifList(c.word, {}));
        EXPECT_EQ(model.GifSearchWord(), c.word);
        EXPECT_TRUE(model.IsGifLoadOnce());
        // Holds one answer per page loaded: for "many", true after 40, true after 80 and false
        // after 95.
        std::vector<bool> canMore = {model.CanGifMoreLoad()};
        while (model.CanGifMoreLoad()) {
            Run(model.MoreLoadGifList({}));
            canMore.push_back(model.CanGifMoreLoad());
        }
        Run(model.MoreLoadGifList({}));
        EXPECT_EQ(Searches(GifSearch), c.sent) << c.word;
        EXPECT_EQ(GifIds(model), Numbered(c.word, 0, c.shown)) << c.word;
        EXPECT_EQ(canMore, c.canMore) << c.word;
        EXPECT_EQ(Layout(model.GifListData()).front(), "label 検索") << c.word;
        EXPECT_FALSE(model.IsGifLoading());
    }
    // The history runs newest first, so it is the reverse of the order in which the cases ran.
    EXPECT_EQ(Words(model.GifSearchHistoryData()), (Strings{"thirtynine", "forty", "many"}));
    EXPECT_TRUE(Searches(StickerSearch).empty());
}

TEST_F(StampModelTest, TrendingGifsAreOnePageEvenWhenFullWithTheRecentTwoAbove) {
    SaveGifs(model, {"gif001", "gif002", "gif003"});
    Run(model.LoadGifList("", {}));
    EXPECT_EQ(gifSide.RequestCount(GifTrending), 1u);
    EXPECT_EQ(model.GifSearchWord(), "");
    EXPECT_EQ(Layout(model.GifListData())[0], "label 最近");
    EXPECT_EQ(Layout(model.GifListData())[3], "label トレンド");
    // Three GIFs are saved but the recent section opens with two, so the oldest, gif001, is left
    // out.
    EXPECT_EQ(GifIds(model, GifType::History), (Strings{"gif003", "gif002"}));
    // 40 newest of the catalogue, five of them without the rendition.
    const auto shown = GifIds(model);
    EXPECT_EQ(shown.size(), 35u);
    EXPECT_EQ(shown.front(), "gif099");
    // A search that filled its page with 40 would go on to offset 40. Trending must stop here,
    // with neither a second trending request nor a search for the empty word.
    Run(model.MoreLoadGifList({}));
    EXPECT_EQ(gifSide.RequestCount(GifTrending), 1u);
    EXPECT_TRUE(Searches(GifSearch).empty());
    EXPECT_EQ(GifIds(model), shown);
    EXPECT_TRUE(Words(model.GifSearchHistoryData()).empty());
}

TEST_F(StampModelTest, ABannedWordIsNeitherRequestedNorSavedNorPaged) {
    // Both tabs first load a word that has more pages. A banned word must clear that state too, or
    // the next page would go out for "forty".
    Run(model.LoadStickerList("forty", {}));
    Run(model.LoadGifList("forty", {}));
    ASSERT_TRUE(model.CanStickerMoreLoad());
    ASSERT_TRUE(model.CanGifMoreLoad());
    ClearSearches();
    // The word is tried in half-width katakana, in full-width katakana and inside a longer text.
    for (const char* word : {"ﾊﾞｶ", "バカ", "あのBAKAばかね"}) {
        Run(model.LoadStickerList(word, {}));
        Run(model.LoadGifList(word, {}));
        EXPECT_EQ(model.StickerListData().Count(), 0) << word;
        EXPECT_EQ(model.GifListData().Count(), 0) << word;
        // The banned word still becomes the current search word, although it is neither sent nor
        // recorded.
        EXPECT_EQ(model.StickerSearchWord(), word);
        EXPECT_EQ(model.GifSearchWord(), word);
        // Nothing of the word goes out by a next page either.
        EXPECT_FALSE(model.CanStickerMoreLoad()) << word;
        EXPECT_FALSE(model.CanGifMoreLoad()) << word;
        Run(model.MoreLoadStickerList({}));
        Run(model.MoreLoadGifList({}));
    }
    EXPECT_TRUE(AskedWords().empty());
    EXPECT_EQ(Words(model.StickerSearchHistoryData()), Strings{"forty"});
    EXPECT_EQ(Words(model.GifSearchHistoryData()), Strings{"forty"});
    // A second model on the same database shows that the banned words did not reach the stored
    // history either.
    Tamsine::Stamp::Model again(&db, &banned, &words);
    Run(again.LoadStickerList("twelve", {}));
    EXPECT_EQ(Words(again.StickerSearchHistoryData()), (Strings{"twelve", "forty"}));

    // The ban ends with the next allowed word; only the first master entry counts.
    Run(model.LoadGifList("many", {}));
    EXPECT_EQ(GifIds(model).size(), 40u);
    EXPECT_TRUE(model.CanGifMoreLoad());
}

TEST_F(StampModelTest, BannedGifsNeverReachTheRowsButStayStored) {
    // One banned id for each path a GIF can take into the rows: search results, GIF history and
    // sticker history.
    banned.ids = {"many1", "gif002", "stk002"};
    model.SaveStickerHistory(Address("stk001"));
    model.SaveStickerHistory(Address("stk002"));
    SaveGifs(model, {"gif001", "gif002", "gif003"});

    Run(model.LoadGifList("many", {}));
    // The first page shows 39 rows' worth of GIFs because many1 is dropped, yet the next page must
    // start at 40. An offset counted from the shown GIFs would ask for 39 and bring many39 twice,
    // and a page judged by them would look short and end paging.
    Run(model.MoreLoadGifList({}));
    Strings expected = Numbered("many", 0, 80);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(GifIds(model), expected);

    Run(model.LoadGifList("", {}));
    // Banned GIFs are dropped before the list is cut to two; otherwise gif003 would stand here
    // alone.
    EXPECT_EQ(GifIds(model, GifType::History), (Strings{"gif003", "gif001"}));
    EXPECT_EQ(Ids(Await(model.GetStickerHistory({}))), Strings{"stk001"});
    // The filter applies to what is shown, so the stored histories keep their banned entries.
    EXPECT_EQ(db.GifHistory().GetHistory().size(), 3u);
    EXPECT_EQ(db.StickerHistory().GetHistory().size(), 2u);

    Run(model.LoadStickerList("schemes", {}));
    // Of the five addresses served, just the https and http ones become rows.
    EXPECT_EQ(StickerIds(model), (Strings{"web1", "web2"}));
    Run(model.LoadGifList("schemes", {}));
    EXPECT_EQ(GifIds(model), (Strings{"web1", "web2"}));
}

TEST_F(StampModelTest, TheGifHistoryKeepsTheEightLatestAndAReusedOneMovesToTheFront) {
    // Catalogue GIFs that all have the rendition (every eighth lacks it).
    SaveGifs(model,
             {"gif000", "gif001", "gif002", "gif003", "gif004", "gif005", "gif006", "gif008", "gif009", "gif010"});
    // The ten saves leave gif010 down to gif002, with gif000 and gif001 pushed out. Saving gif003
    // again moves it to the front without adding an entry, so gif002 keeps the last place.
    SaveGifs(model, {"gif003"});
    const Strings latest = {"gif003", "gif010", "gif009", "gif008", "gif006", "gif005", "gif004", "gif002"};
    EXPECT_EQ(Ids(model.GifHistory()), latest);
    Run(model.LoadGifList("", {}));
    const auto& rows = model.GifListData();
    EXPECT_EQ(GifIds(model, GifType::History), (Strings{"gif003", "gif010"}));
    // The index is looked up at the moment of the tap because the action expects the row's current
    // position. Afterwards all eight are shown instead of two.
    TapMoreLoad(rows, IndexOfMoreLoad(rows));
    EXPECT_EQ(GifIds(model, GifType::History), latest);
}

TEST_F(StampModelTest, TheOutfitPickerSharesTheUseHistoriesButKeepsItsOwnStickerSearchWords) {
    auto coord = CoordModel();
    coord->SaveStickerHistory(Address("stk005"));
    coord->SaveGifHistory(Address("gif005"));
    Run(coord->LoadStickerList("forty", {}));
    Run(coord->LoadStickerList("twelve", {}));
    // Searching "forty" again moves it to the front instead of adding a third entry.
    Run(coord->LoadStickerList("forty", {}));
    EXPECT_EQ(Words(coord->StickerSearchHistoryData()), (Strings{"forty", "twelve"}));
    EXPECT_EQ(db.CoordStickerSearchHistory().GetHistory().size(), 2u);

    Run(model.LoadStickerList("many", {}));
    EXPECT_EQ(Words(model.StickerSearchHistoryData()), Strings{"many"});
    // The home model was built before the outfit model saved stk005 and gif005, so they reach it
    // through the shared database.
    Run(model.LoadStickerList("", {}));
    EXPECT_EQ(StickerIds(model, StickerType::History), Strings{"stk005"});
    Run(model.LoadGifList("", {}));
    EXPECT_EQ(GifIds(model, GifType::History), Strings{"gif005"});
}

TEST_F(StampModelTest, TheOutfitPickerShowsStickersPopularInPostsAndTheUsedSection) {
    // With two entries to a page, the three popular stickers need two calls: stk003 and stk004,
    // then stk006.
    const auto problems = LocalServer::ApplySeedText(*server, R"({"limits": {"feed_page": 2},
        "giphy_trend": ["stk003", "stk004", "stk006"]})");
    ASSERT_TRUE(problems.empty());
    auto coord = CoordModel();
    coord->SetUsingStickerUrls(Strings{Address("stk010"), Address("stk011")});
    Run(coord->LoadStickerList("", {}));
    EXPECT_EQ(Layout(coord->StickerListData()), (Strings{"label! 使用中", "using! 2", "label トレンド", "remote 2"}));
    EXPECT_EQ(StickerIds(*coord), (Strings{"stk003", "stk004"}));
    // The outfit picker takes its trending list from the post service, so the GIF service must not
    // be asked.
    EXPECT_EQ(gifSide.RequestCount(StickerTrending), 0u);
    ASSERT_TRUE(coord->CanStickerMoreLoad());
    Run(coord->MoreLoadStickerList({}));
    EXPECT_EQ(StickerIds(*coord), (Strings{"stk003", "stk004", "stk006"}));
    EXPECT_EQ(server->rpcScript().CallsOf(TrendMethod).size(), 2u);

    // The used section only for the trending list, and reloaded in place.
    coord->SetUsingStickerUrls(Strings{});
    // Replaces the used section alone; the results of both loaded pages must survive it.
    coord->ReloadStickerUsingList();
    EXPECT_EQ(Layout(coord->StickerListData())[0], "label! 使用中 / 使用しているデコはありません");
    EXPECT_EQ(StickerIds(*coord), (Strings{"stk003", "stk004", "stk006"}));
    // A used sticker is set before the search, so the missing section below is due to the search
    // and not to an empty list.
    coord->SetUsingStickerUrls(Strings{Address("stk010")});
    Run(coord->LoadStickerList("twelve", {}));
    EXPECT_EQ(Layout(coord->StickerListData()).front(), "label 検索");
    EXPECT_TRUE(StickerIds(*coord, StickerType::Using).empty());
}

TEST_F(StampModelTest, ReloadStickerHistoryChangesOnlyTheRecentRows) {
    Run(model.LoadStickerList("", {}));
    const auto results = StickerIds(model);
    const bool couldMore = model.CanStickerMoreLoad();
    // The history was empty at the first load, so the reload has to insert a whole section above
    // the results, and its rows need ids that no other row has.
    model.SaveStickerHistory(Address("stk008"));
    model.SaveStickerHistory(Address("stk009"));
    Run(model.ReloadStickerHistory({}));
    EXPECT_EQ(Layout(model.StickerListData())[0], "label 最近");
    EXPECT_EQ(StickerIds(model, StickerType::History), (Strings{"stk009", "stk008"}));
    EXPECT_EQ(StickerIds(model), results);
    EXPECT_EQ(model.CanStickerMoreLoad(), couldMore);
    EXPECT_TRUE(IdsUnique(model.StickerListData()));
}

TEST_F(StampModelTest, ANewFirstPageCancelsTheRunningOneOfItsTab) {
    // The delay keeps the first loads in flight long enough for the second ones to replace them.
    gifSide.ScriptDelay(GifSearch, 0.3);
    gifSide.ScriptDelay(StickerSearch, 0.3);
    auto replacedGifs = model.LoadGifList("many", {});
    auto replacedStickers = model.LoadStickerList("many", {});
    auto gifs = model.LoadGifList("twelve", {});
    auto stickers = model.LoadStickerList("twelve", {});
    EXPECT_TRUE(model.IsGifLoading());
    EXPECT_TRUE(model.IsStickerLoading());
    // A page is refused while a first page runs.
    Run(model.MoreLoadGifList({}));
    Run(model.MoreLoadStickerList({}));
    // A replaced load must end normally, since Run accepts neither a fault nor a cancellation.
    Run(std::move(replacedGifs));
    Run(std::move(replacedStickers));
    // The replaced loads have ended while their successors still run, so their clean-up must not
    // clear a loading flag that now belongs to the newer load.
    EXPECT_TRUE(model.IsGifLoading());
    EXPECT_TRUE(model.IsStickerLoading());
    Run(std::move(gifs));
    Run(std::move(stickers));
    // Exactly the twelve results of the second word: no row of "many" may slip in from the
    // replaced load.
    EXPECT_EQ(GifIds(model), Numbered("twelve", 0, 12));
    EXPECT_EQ(StickerIds(model), Numbered("twelve", 0, 12));
    EXPECT_EQ(Layout(model.GifListData()).front(), "label 検索");
    EXPECT_EQ(model.GifSearchWord(), "twelve");
    EXPECT_FALSE(model.IsGifLoading());
    EXPECT_FALSE(model.IsStickerLoading());
    EXPECT_FALSE(model.CanGifMoreLoad());
    EXPECT_FALSE(model.CanStickerMoreLoad());
}

TEST_F(StampModelTest, APageAskedAgainWhileItRunsGoesOutOnce) {
    Run(model.LoadGifList("many", {}));
    Run(model.LoadStickerList("many", {}));
    ClearSearches();
    gifSide.ScriptDelay(GifSearch, 0.2);
    gifSide.ScriptDelay(StickerSearch, 0.2);
    auto gifPage = model.MoreLoadGifList({});
    auto gifAgain = model.MoreLoadGifList({});
    auto stickerPage = model.MoreLoadStickerList({});
    auto stickerAgain = model.MoreLoadStickerList({});
    // Checked before the clock is pumped: the repeated call has to return a finished task at once
    // instead of waiting for the running page.
    EXPECT_TRUE(gifAgain.IsCompleted());
    EXPECT_TRUE(stickerAgain.IsCompleted());
    Run(std::move(gifPage));
    Run(std::move(stickerPage));
    // A second request for offset 40 would show up here, and its rows would appear twice in the
    // lists below.
    EXPECT_EQ(Searches(GifSearch), (std::vector<Sent>{{"many", 40}}));
    EXPECT_EQ(Searches(StickerSearch), (std::vector<Sent>{{"many", 40}}));
    EXPECT_EQ(GifIds(model), Numbered("many", 0, 80));
    EXPECT_EQ(StickerIds(model), Numbered("many", 0, 80));
    EXPECT_TRUE(model.CanGifMoreLoad());
    EXPECT_TRUE(model.CanStickerMoreLoad());
}

TEST_F(StampModelTest, AFailedGifPageOnlyEndsPagingAndAFailedFirstPageReachesTheCaller) {
    Run(model.LoadGifList("many", {}));
    LocalServer::FailureScript failure;
    failure.status = 500;
    // The scripted failure stays in force until ClearFailures, so it also hits the first page
    // loaded further down.
    gifSide.ScriptFailure(GifSearch, failure);
    Run(model.MoreLoadGifList({}));
    EXPECT_FALSE(model.CanGifMoreLoad());
    EXPECT_FALSE(model.IsGifLoading());
    EXPECT_EQ(GifIds(model), Numbered("many", 0, 40));
    // Counted after the failed page: paging has ended, so the next call must not try that page
    // again.
    const auto asked = gifSide.RequestCount(GifSearch);
    Run(model.MoreLoadGifList({}));
    EXPECT_EQ(gifSide.RequestCount(GifSearch), asked);

    auto first = model.LoadGifList("forty", {});
    // Pumped by hand because Run would report the expected fault as a test failure.
    ASSERT_TRUE(clock.PumpUntil([&] { return first.IsCompleted(); }, 30));
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_FALSE(model.IsGifLoading());
    EXPECT_FALSE(model.CanGifMoreLoad());

    // The sticker source ends a failed first page quietly; the flag is cleared all the same.
    gifSide.ScriptFailure(StickerSearch, failure);
    Run(model.LoadStickerList("forty", {}));
    EXPECT_FALSE(model.IsStickerLoading());
    EXPECT_FALSE(model.CanStickerMoreLoad());

    // An earlier failure must not stick: once the service answers again, a first page loads and
    // paging is possible.
    gifSide.ClearFailures();
    Run(model.LoadGifList("forty", {}));
    EXPECT_TRUE(model.CanGifMoreLoad());
}

TEST_F(StampModelTest, ACallerCancellingAFirstPageEndsItQuietly) {
    gifSide.ScriptDelay(GifSearch, 0.3);
    Engine::CancellationTokenSource screen;
    auto loading = model.LoadGifList("forty", screen.Token());
    screen.Cancel();
    // The caller's cancellation ends the task as a normal completion, not as a canceled one.
    Run(std::move(loading));
    EXPECT_FALSE(model.IsGifLoading());
    // Stays false because no first page was ever finished, so a cancelled load does not count as
    // one.
    EXPECT_FALSE(model.IsGifLoadOnce());
    EXPECT_FALSE(model.CanGifMoreLoad());
    EXPECT_EQ(model.GifListData().Count(), 0);
}

TEST_F(StampModelTest, LoadsOutlivingTheirModelTouchNothing) {
    gifSide.ScriptDelay(GifSearch, 0.2);
    gifSide.ScriptDelay(StickerSearch, 0.2);
    gifSide.ScriptDelay("/v1/gifs", 0.2);
    SaveGifs(model, {"gif001"});
    model.SaveStickerHistory(Address("stk001"));
    // A model of its own, so that it can be destroyed in mid-load while the database, banned GIFs
    // and words it points at live on in the fixture.
    auto doomed = std::make_unique<Model>(&db, &banned, &words);
    Run(doomed->LoadGifList("many", {}));
    Run(doomed->LoadStickerList("many", {}));
    auto gifPage = doomed->MoreLoadGifList({});
    auto stickerPage = doomed->MoreLoadStickerList({});
    auto gifs = doomed->LoadGifList("", {});
    auto history = doomed->GetStickerHistory({});
    auto stickers = doomed->LoadStickerList("twelve", {});
    // Five tasks have been started and not awaited when the model goes: two next pages, two first
    // pages and a history read. Their continuations must not touch the destroyed model.
    doomed.reset();
    Run(std::move(gifPage));
    Run(std::move(stickerPage));
    Run(std::move(gifs));
    Run(std::move(stickers));
    // This task returns a value, so it cannot be handed to Run, which takes a task without a
    // result.
    ASSERT_TRUE(clock.PumpUntil([&] { return history.IsCompleted(); }, 30));
    EXPECT_FALSE(history.IsFaulted());
}

TEST_F(StampModelTest, DisposeEmptiesTheFourListsAndEndsRecordingButKeepsTheRest) {
    model.SaveStickerHistory(Address("stk001"));
    Run(model.LoadStickerList("forty", {}));
    Run(model.LoadGifList("forty", {}));
    model.Dispose();
    // The second call checks that disposing twice does no harm.
    model.Dispose();
    for (const auto* rows : {&model.StickerListData(), &model.StickerSearchHistoryData(), &model.GifListData(),
                             &model.GifSearchHistoryData()})
        EXPECT_EQ(rows->Count(), 0);
    EXPECT_TRUE(model.IsStickerLoadOnce());
    EXPECT_TRUE(model.IsGifLoadOnce());
    EXPECT_TRUE(model.CanGifMoreLoad());
    EXPECT_EQ(model.StickerSearchWord(), "forty");
    // Saving after Dispose must leave the database as it was: stk001 from before remains, and
    // neither stk002 nor gif002 is added.
    model.SaveStickerHistory(Address("stk002"));
    model.SaveGifHistory(Address("gif002"));
    EXPECT_EQ(Ids(db.StickerHistory().GetHistory()), Strings{"stk001"});
    EXPECT_TRUE(db.GifHistory().GetHistory().empty());
    // Loading still works after Dispose and fills the emptied list again.
    Run(model.LoadGifList("twelve", {}));
    EXPECT_EQ(GifIds(model).size(), 12u);
}

}  // namespace
}  // namespace StampModelTesting
