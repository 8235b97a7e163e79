/*
 * Drives the sticker and GIF tabs: first and next pages, histories, and the filtering of banned
 * words and addresses. A first page cancels the one before it and raises the tab's generation; a
 * next page joins the current generation and is linked to the same cancellation. The model may be
 * destroyed during a wait or by a handler of a row change, so loads hold a copy of the alive flag
 * and test it before touching members again. Sticker pages go through stickerLoader, which writes
 * to the model's rows itself, while GIF pages are fetched and added here.
 */
#include "app/stamp/Model.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/StampSearchHistoryAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/stamp/GiphyTrendStickerLoader.h"
#include "app/stamp/PostTrendStickerLoader.h"
#include "app/utility/GiphyUtility.h"
#include "app/utility/text/StringUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/ScopeExit.h"

namespace Tamsine::Stamp {

namespace {

using GiphyRequester::Type;

constexpr const char* TrendLabel = "トレンド";
constexpr const char* SearchLabel = "検索";

std::string ContentLabel(const std::string& word) { return word.empty() ? TrendLabel : SearchLabel; }

Engine::CancellationTokenSource LinkedTo(std::initializer_list<Engine::CancellationToken> tokens) {
    return Engine::CancellationTokenSource::CreateLinkedTokenSource(tokens);
}

}  // namespace

Model::Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
             const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster, StickerSearchHistoryType type)
    : localDbAccessor(localDbAccessor),
      bannedGiphyMaster(bannedGiphyMaster),
      bannedWordGiphySearchMaster(bannedWordGiphySearchMaster),
      stickerSearchHistoryType(type),
      stickerLoader(std::make_unique<GiphyTrendStickerLoader>(&stickerDisplayModel, bannedGiphyMaster)) {}

Model::Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
             const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster,
             Brivel::Net::PostServiceRpcClient* postService)
    : Model(localDbAccessor, bannedGiphyMaster, bannedWordGiphySearchMaster, StickerSearchHistoryType::Coord) {
    // Replaces the loader made by the delegated constructor; this one writes to the same rows.
    stickerLoader = std::make_unique<PostTrendStickerLoader>(&stickerDisplayModel, postService, bannedGiphyMaster);
}

Model::~Model() {
    *alive = false;
    // Requests still out are of no use to anyone now; their loads see the model gone and end.
    try {
        // An exception leaving a destructor would normally end the program, so it is caught here.
        if (stickerLoadCancellation) stickerLoadCancellation->Cancel();
        if (gifLoadCancellation) gifLoadCancellation->Cancel();
    } catch (const std::exception&) {
    }
}

bool Model::CanStickerMoreLoad() const {
    // A banned word loads nothing, so the loader may still hold the paging state of the list
    // before it; the flag keeps that list from being paged.
    return stickerLoader && !stickerWordBanned && stickerLoader->CanStickerMoreLoad();
}

std::optional<std::string> Model::StickerSearchWord() const {
    if (!stickerLoader) return std::nullopt;
    return stickerLoader->StickerSearchWord();
}

// Sticker tab.

Engine::Task<void> Model::LoadStickerList(std::string word, Engine::CancellationToken ct) {
    // Copied before the cancel below, which may run code that ends the model; the copy can still
    // be read then.
    const auto modelAlive = alive;
    if (stickerLoadCancellation) stickerLoadCancellation->Cancel();
    if (!*modelAlive || !stickerLoader) co_return;
    if (!word.empty()) {
        if (IsBannedWordGiphy(word)) {
            // Not an error: the tab shows no items, and the word is neither sent nor kept.
            stickerWordBanned = true;
            stickerDisplayModel.Clear();
            if (*modelAlive) stickerLoader->SetStickerSearchWord(std::move(word));
            co_return;
        }
        // Saved before the request goes out, so the word is handed to the history even if the
        // search then fails.
        if (auto* history = StickerSearchHistory()) history->SaveHistory(word);
    }
    stickerWordBanned = false;
    stickerLoadCancellation = LinkedTo({ct});
    const auto loadToken = stickerLoadCancellation->Token();
    // Lets an older load recognise that it has been replaced. If load 1 is cancelled by load 2,
    // its scope exit compares 1 with 2 and leaves isStickerLoading set for load 2.
    const auto generation = ++stickerLoadGeneration;
    isStickerLoading = true;
    Engine::ScopeExit end([this, modelAlive, generation] {
        if (*modelAlive && generation == stickerLoadGeneration) isStickerLoading = false;
    });

    const bool trending = word.empty();
    std::vector<std::string> recent;
    // Only the trending list shows recent stickers. A cancelled read leaves the list empty, and
    // the token check below then ends the load if it was this one that was cancelled.
    if (trending) {
        try {
            Engine::Task<std::vector<std::string>> reading = GetStickerHistory(loadToken);
            recent = co_await reading;
        } catch (const Engine::OperationCanceledException&) {
        }
        if (!*modelAlive || loadToken.IsCancellationRequested()) co_return;
    }
    // No value and an empty list are different here: a search passes no value, the trending list
    // passes usingStickerUrls even when that is empty.
    std::optional<std::vector<std::string>> used;
    if (trending) used = usingStickerUrls;
    // The label and the history must be in place before the loader runs, since a loader only
    // appends below them.
    stickerDisplayModel.Init(ContentLabel(word), recent, used);
    if (!*modelAlive) co_return;
    stickerSearchHistoryDisplayModel.Init(StoredWords(StickerSearchHistory()));
    if (!*modelAlive) co_return;

    Engine::Task<void> loading = stickerLoader->LoadStickerList(std::move(word), loadToken);
    co_await loading;
    if (!*modelAlive || loadToken.IsCancellationRequested()) co_return;
    isStickerLoadOnce = true;
}

Engine::Task<void> Model::MoreLoadStickerList(Engine::CancellationToken ct) {
    if (!stickerLoader || isStickerLoading || !CanStickerMoreLoad()) co_return;
    // A cancelled source would cancel the new page from the start, so a fresh one takes its place.
    if (!stickerLoadCancellation || stickerLoadCancellation->IsCancellationRequested())
        stickerLoadCancellation = LinkedTo({ct});
    // A new first page cancels this page, and so does the caller.
    auto page = LinkedTo({stickerLoadCancellation->Token(), ct});
    const auto modelAlive = alive;
    // Read, not raised, because a next page belongs to the list already shown. A first page
    // started meanwhile raises it, and the loading flag is then left to that page.
    const auto generation = stickerLoadGeneration;
    isStickerLoading = true;
    Engine::ScopeExit end([this, modelAlive, generation] {
        if (*modelAlive && generation == stickerLoadGeneration) isStickerLoading = false;
    });
    Engine::Task<void> loading = stickerLoader->MoreLoadStickerList(page.Token());
    co_await loading;
}

// Reads the history again and hands it to the rows without loading a page. If the call is
// cancelled or the model goes during the read, the rows stay as they are.
Engine::Task<void> Model::ReloadStickerHistory(Engine::CancellationToken ct) {
    const auto modelAlive = alive;
    Engine::Task<std::vector<std::string>> reading = GetStickerHistory(ct);
    const auto recent = co_await reading;
    if (!*modelAlive || ct.IsCancellationRequested()) co_return;
    stickerDisplayModel.ReloadHistory(recent);
}

void Model::ReloadStickerUsingList() { stickerDisplayModel.ReloadUsing(usingStickerUrls); }

// GIF tab.

Engine::Task<void> Model::LoadGifList(std::string word, Engine::CancellationToken ct) {
    const auto modelAlive = alive;
    if (gifLoadCancellation) gifLoadCancellation->Cancel();
    if (!*modelAlive) co_return;
    if (!word.empty()) {
        if (IsBannedWordGiphy(word)) {
            // Not an error: the tab shows no items, and the word is neither sent nor kept, nor paged.
            canGifMoreLoad = false;
            gifDisplayModel.Clear();
            if (*modelAlive) gifSearchWord = std::move(word);
            co_return;
        }
        if (auto* history = GifSearchHistory()) history->SaveHistory(word);
    }
    gifLoadCancellation = LinkedTo({ct});
    const auto loadToken = gifLoadCancellation->Token();
    const auto generation = ++gifLoadGeneration;
    isGifLoading = true;
    Engine::ScopeExit end([this, modelAlive, generation] {
        if (*modelAlive && generation == gifLoadGeneration) isGifLoading = false;
    });
    // Set before the wait, as MoreLoadGifList continues from these two: after page 0 it asks for
    // page 1 of the same word.
    gifSearchWord = word;
    gifPageIndex = 0;
    // Until this page says otherwise: a failed or cancelled first page has no next.
    canGifMoreLoad = false;

    const bool trending = word.empty();
    GiphyPage page;
    // Only a cancellation ends quietly here. Other exceptions leave this block uncaught, and the
    // scope exit still clears isGifLoading on the way out.
    try {
        if (trending) {
            Engine::Task<GiphyPage> loading = GiphyUtility::Trending(Type::Gif, loadToken);
            page = co_await loading;
        } else {
            Engine::Task<GiphyPage> loading = GiphyUtility::Search(Type::Gif, SearchWordOfSticker(word), 0, loadToken);
            page = co_await loading;
        }
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*modelAlive || loadToken.IsCancellationRequested()) co_return;
    const auto results = ShownStickers(page.urls, bannedGiphyMaster);

    std::vector<std::string> recent;
    if (trending) {
        try {
            Engine::Task<std::vector<std::string>> reading = GetGifHistory(loadToken);
            recent = co_await reading;
        } catch (const Engine::OperationCanceledException&) {
        }
        if (!*modelAlive || loadToken.IsCancellationRequested()) co_return;
    }
    canGifMoreLoad = page.hasMore;
    // Unlike the sticker tab, the rows are rebuilt only once the page has arrived, so the previous
    // list stays in place during the request and after a failed one.
    gifDisplayModel.Init(ContentLabel(word), recent);
    if (!*modelAlive) co_return;
    gifSearchHistoryDisplayModel.Init(StoredWords(GifSearchHistory()));
    if (!*modelAlive) co_return;
    // Has to follow Init, which empties the rows and would drop results added earlier.
    gifDisplayModel.AddData(results);
    if (!*modelAlive) co_return;
    isGifLoadOnce = true;
}

Engine::Task<void> Model::MoreLoadGifList(Engine::CancellationToken ct) {
    if (!canGifMoreLoad || isGifLoading) co_return;
    if (!gifLoadCancellation || gifLoadCancellation->IsCancellationRequested()) gifLoadCancellation = LinkedTo({ct});
    // Trending GIFs are one page.
    if (!gifSearchWord || gifSearchWord->empty()) co_return;
    auto page = LinkedTo({gifLoadCancellation->Token(), ct});
    const auto pageToken = page.Token();
    const auto modelAlive = alive;
    const auto generation = gifLoadGeneration;
    isGifLoading = true;
    Engine::ScopeExit end([this, modelAlive, generation] {
        if (*modelAlive && generation == gifLoadGeneration) isGifLoading = false;
    });
    // Closed until this page has arrived. A failed or cancelled page leaves it closed, and then
    // only a new first page can open it again.
    canGifMoreLoad = false;
    // Stops at the largest value, because overflow of a signed integer is undefined.
    if (gifPageIndex < std::numeric_limits<std::int32_t>::max()) ++gifPageIndex;
    GiphyPage result;
    try {
        Engine::Task<GiphyPage> loading =
            GiphyUtility::Search(Type::Gif, SearchWordOfSticker(*gifSearchWord), gifPageIndex, pageToken);
        result = co_await loading;
    } catch (const std::exception&) {
        // A failed page only ends the paging.
        co_return;
    }
    // The generation catches a first page started during the wait. Without it, results of the old
    // word could land under the new list and overwrite its canGifMoreLoad.
    if (!*modelAlive || pageToken.IsCancellationRequested() || generation != gifLoadGeneration) co_return;
    gifDisplayModel.AddData(ShownStickers(result.urls, bannedGiphyMaster));
    if (!*modelAlive) co_return;
    canGifMoreLoad = result.hasMore;
}

// Histories.

void Model::SaveStickerHistory(std::string_view url) {
    // Disposing stops the writes only; the history reads below do not look at this flag.
    if (!disposed && localDbAccessor && !url.empty()) localDbAccessor->StickerHistory().SaveHistory(url);
}

void Model::SaveGifHistory(std::string_view url) {
    if (!disposed && localDbAccessor && !url.empty()) localDbAccessor->GifHistory().SaveHistory(url);
}

// Gives the stored entries as resolved by GetGiphyUrls and then filtered, whereas StickerHistory
// returns them as stored, less the banned ones. Without a database the result is empty.
Engine::Task<std::vector<std::string>> Model::GetStickerHistory(Engine::CancellationToken ct) {
    std::vector<std::string> urls;
    if (!localDbAccessor) co_return urls;
    const auto modelAlive = alive;
    Engine::Task<std::vector<std::string>> resolving =
        GiphyUtility::GetGiphyUrls(localDbAccessor->StickerHistory().GetHistory(), ct);
    urls = co_await resolving;
    // The filter below reads bannedGiphyMaster, a member, so a model that has gone must end here
    // with an empty list.
    if (!*modelAlive) {
        urls.clear();
        co_return urls;
    }
    co_return ShownStickers(urls, bannedGiphyMaster);
}

Engine::Task<std::vector<std::string>> Model::GetGifHistory(Engine::CancellationToken ct) {
    std::vector<std::string> urls;
    if (!localDbAccessor) co_return urls;
    const auto modelAlive = alive;
    Engine::Task<std::vector<std::string>> resolving =
        GiphyUtility::GetGiphyUrls(localDbAccessor->GifHistory().GetHistory(), ct);
    urls = co_await resolving;
    if (!*modelAlive) {
        urls.clear();
        co_return urls;
    }
    co_return ShownStickers(urls, bannedGiphyMaster);
}

std::vector<std::string> Model::StickerHistory() const {
    return localDbAccessor ? Allowed(localDbAccessor->StickerHistory().GetHistory()) : std::vector<std::string>{};
}

std::vector<std::string> Model::GifHistory() const {
    return localDbAccessor ? Allowed(localDbAccessor->GifHistory().GetHistory()) : std::vector<std::string>{};
}

// Exception words are taken out first, and what is left is searched for banned words. Only the
// first entry of the master counts; without a master or a usable first entry nothing is banned.
bool Model::IsBannedWordGiphy(std::string_view word) const {
    if (!bannedWordGiphySearchMaster || word.empty()) return false;
    const auto entries = bannedWordGiphySearchMaster->All();
    if (entries.empty() || !entries.front()) return false;
    const auto& entry = *entries.front();
    // A blank, not nothing: the banned words are then looked for with blanks removed, so the text
    // on both sides of an exception word still joins up.
    std::string target(word);
    // With "cat" banned and "cathedral" as an exception, "cathedral" shrinks to a blank and
    // passes, while "cathedral cat" still contains "cat" and is banned.
    for (const std::string& exclude : entry.exclude_word_list())
        if (!exclude.empty()) target = StringUtility::ReplaceSameWordNormalized(target, exclude, " ");
    return std::ranges::any_of(entry.ban_word_list(), [&target](const std::string& banned) {
        return StringUtility::ContainsSameWordNormalized(target, banned);
    });
}

void Model::Dispose() {
    // Set before the rows are emptied, so a handler of that change can no longer save to the
    // histories.
    disposed = true;
    stickerDisplayModel.Clear();
    stickerSearchHistoryDisplayModel.Clear();
    gifDisplayModel.Clear();
    gifSearchHistoryDisplayModel.Clear();
}

// Checks against the ban list alone; unlike ShownStickers it keeps entries that are not web
// addresses.
std::vector<std::string> Model::Allowed(std::vector<std::string> urls) const {
    if (bannedGiphyMaster)
        std::erase_if(urls, [this](const std::string& url) { return bannedGiphyMaster->Contains(url); });
    return urls;
}

// Keeps the order of the history and gives an empty list when there is none.
std::vector<std::string> Model::StoredWords(SaveData::StampSearchHistoryAccessor* history) const {
    std::vector<std::string> words;
    if (!history) return words;
    for (auto& entry : history->GetHistory()) words.push_back(std::move(entry.Word));
    return words;
}

// The Coord type has its own word list, so its searches stay apart from the other sticker
// searches. Null means there is no database; callers must test for it.
SaveData::StampSearchHistoryAccessor* Model::StickerSearchHistory() const {
    if (!localDbAccessor) return nullptr;
    return stickerSearchHistoryType == StickerSearchHistoryType::Coord ? &localDbAccessor->CoordStickerSearchHistory()
                                                                       : &localDbAccessor->StickerSearchHistory();
}

// Does not depend on the history type: models of either type share one GIF word list.
SaveData::StampSearchHistoryAccessor* Model::GifSearchHistory() const {
    return localDbAccessor ? &localDbAccessor->GifSearchHistory() : nullptr;
}

}  // namespace Tamsine::Stamp
