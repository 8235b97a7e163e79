/*
 * Holds the steps shared by sticker loading: filtering addresses, cutting a search word and
 * fetching one search page. The page fetch uses the other two, cutting the word before the request
 * and filtering the answer before the rows get it.
 */
#include "app/stamp/IGiphyStickerLoader.h"

#include <exception>

#include "app/master/IBannedGiphyMaster.h"
#include "app/utility/GiphyUtility.h"

namespace Tamsine::Stamp {

using GiphyRequester::Type;

std::vector<std::string> ShownStickers(const std::vector<std::string>& urls,
                                       const Master::IBannedGiphyMaster* bannedGiphyMaster) {
    std::vector<std::string> shown;
    for (const auto& url : urls) {
        // Addresses come from outside: only web addresses are ever loaded.
        if (!url.starts_with("https://") && !url.starts_with("http://")) continue;
        if (bannedGiphyMaster && bannedGiphyMaster->Contains(url)) continue;
        shown.push_back(url);
    }
    return shown;
}

std::string SearchWordOfSticker(std::string_view word) {
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and start no code point, so the cut
        // never falls inside one.
        const bool continuation = (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80;
        if (continuation) continue;
        // Reached at the start of the 51st code point: 60 three-byte characters are cut to 150
        // bytes, while exactly 50 pass whole.
        if (codePoints == IGiphyStickerLoader::MaxSearchWordLength) return std::string(word.substr(0, i));
        ++codePoints;
    }
    return std::string(word);
}

// The word and the flag are taken by value, so the coroutine owns them across the wait.
Engine::Task<std::optional<bool>> AddStickerSearchPage(IStickerRows* rows,
                                                       const Master::IBannedGiphyMaster* bannedGiphyMaster,
                                                       std::string word, std::int32_t pageIndex,
                                                       std::shared_ptr<bool> loaderAlive, Engine::CancellationToken ct) {
    GiphyPage page;
    try {
        Engine::Task<GiphyPage> loading = GiphyUtility::Search(Type::Sticker, SearchWordOfSticker(word), pageIndex, ct);
        page = co_await loading;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (!*loaderAlive || ct.IsCancellationRequested()) co_return std::nullopt;
    if (rows) rows->AddData(ShownStickers(page.urls, bannedGiphyMaster));
    co_return page.hasMore;
}

}  // namespace Tamsine::Stamp
