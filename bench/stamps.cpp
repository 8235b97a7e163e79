// The sticker picker's search-word ban, timed:
//   BM_ContainsPeer  one normalised contains of each of 200 banned words in a 20-character search
//                    word (microseconds for the 200): the peer
//   BM_BannedWord    the picker model's ban test of the same word against a master entry of the same
//                    200 banned words and 50 exception words, none of which occur in it, so that every
//                    word is looked for (microseconds per test)
//   BM_GifRows       adding a page of 40 GIFs to the GIF tab's rows while they hold 400 rows, the last
//                    result row holding one GIF, with a bound list observing the additions
//                    (microseconds per page)
// Goal: BM_BannedWord at most 1.5 times the peer (ban_vs_peer, read from the peer's last run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/master/BannedWordGiphySearchRepository.h"
#include "app/stamp/GifDisplayModel.h"
#include "app/stamp/Model.h"
#include "app/utility/text/StringUtility.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BannedWords = 200;
constexpr int ExceptionWords = 50;

// Twenty code points of kana, kanji, a long vowel and full-width Latin, as users type them.
const std::string SearchWord = "今日のかわいいコーデ春ワンピース新作ＳＳ";

double peerMicros = 0;

// Distinct kana words that never occur in the search word: two or three syllables of a row the
// search word does not use.
std::vector<std::string> Words(int count, const std::vector<std::string>& syllables, int length) {
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(count));
    const auto n = syllables.size();
    for (int i = 0; static_cast<int>(words.size()) < count; ++i) {
        std::string word;
        int rest = i;
        for (int k = 0; k < length; ++k) {
            word += syllables[static_cast<std::size_t>(rest) % n];
            rest /= static_cast<int>(n);
        }
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> BannedList() {
    return Words(BannedWords, {"ぬ", "ね", "ぬう", "む", "め", "も", "ゆ", "よ"}, 3);
}

std::vector<std::string> ExceptionList() {
    return Words(ExceptionWords, {"ぷ", "ぺ", "ぽ", "べ", "ぼ"}, 4);
}

void BM_ContainsPeer(benchmark::State& state) {
    const auto banned = BannedList();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        bool found = false;
        for (const auto& word : banned) found |= Tamsine::StringUtility::ContainsSameWordNormalized(SearchWord, word);
        spent += Clock::now() - began;
        benchmark::DoNotOptimize(found);
        if (found) {
            state.SkipWithError("a banned word occurs in the search word");
            break;
        }
    }
    peerMicros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["peer_us"] = peerMicros;
}

void BM_BannedWord(benchmark::State& state) {
    pb::MasterData table;
    table.set_name("BannedWordGiphySearchMaster");
    table.set_checksum("1");
    auto* entry = table.mutable_banned_word_giphy_search()->add_data_list();
    entry->set_banned_word_giphy_search_id("1");
    for (const auto& word : BannedList()) entry->add_ban_word_list(word);
    for (const auto& word : ExceptionList()) entry->add_exclude_word_list(word);
    Tamsine::Master::BannedWordGiphySearchRepository master;
    if (!master.Update(table) || master.All().size() != 1u) {
        state.SkipWithError("the master did not take its entry");
        return;
    }
    Tamsine::Stamp::Model model(nullptr, nullptr, &master);
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        const bool banned = model.IsBannedWordGiphy(SearchWord);
        spent += Clock::now() - began;
        benchmark::DoNotOptimize(banned);
        if (banned) {
            state.SkipWithError("the search word is banned");
            break;
        }
    }
    const double micros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["ban_us"] = micros;
    if (peerMicros > 0) state.counters["ban_vs_peer"] = micros / peerMicros;
}

std::vector<std::string> GifUrls(int from, int count) {
    std::vector<std::string> urls;
    urls.reserve(static_cast<std::size_t>(count));
    for (int i = from; i < from + count; ++i)
        urls.push_back("https://media.test/media/gif" + std::to_string(i) + "/200w.gif?cid=x&is_verified=False");
    return urls;
}

void BM_GifRows(benchmark::State& state) {
    constexpr int HeldRows = 400;
    // The content label, then full rows and one row of a single GIF.
    const auto held = GifUrls(0, (HeldRows - 2) * 2 + 1);
    const auto page = GifUrls(static_cast<int>(held.size()), 40);
    Clock::duration spent{};
    for (auto _ : state) {
        Tamsine::Stamp::GifDisplayModel model;
        model.Init("検索", {});
        model.AddData(held);
        int added = 0;
        auto bound = model.DisplayData().ObserveAdd().Subscribe([&added](const auto&) { ++added; });
        if (model.DisplayData().Count() != HeldRows) {
            state.SkipWithError("the rows were not built as planned");
            break;
        }
        const auto began = Clock::now();
        model.AddData(page);
        spent += Clock::now() - began;
        bound.Dispose();
        benchmark::DoNotOptimize(added);
        if (added != 20) {
            state.SkipWithError("the page did not fill the last row and add 20 rows");
            break;
        }
    }
    state.counters["gif_rows_us"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ContainsPeer);
BENCHMARK(BM_BannedWord);
BENCHMARK(BM_GifRows);

BENCHMARK_MAIN();
