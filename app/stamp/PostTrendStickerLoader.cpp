/*
 * Fills the sticker rows from one of two sources chosen by the word: an empty word reads the game
 * server's trend list, any other word searches the GIF service. A first load resets the position
 * of its source, and later pages go on from there while canStickerMoreLoad holds. The trend counts
 * its position in entries, the search in pages. Loads keep a copy of the alive flag across their
 * waits, because the loader may be destroyed or disposed before an answer comes.
 */
#include "app/stamp/PostTrendStickerLoader.h"

#include <exception>
#include <limits>
#include <utility>

#include "app/utility/GiphyUtility.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Stamp {

using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;
using GiphyRequester::Type;

PostTrendStickerLoader::PostTrendStickerLoader(IStickerRows* stickerDisplayModel,
                                               Brivel::Net::PostServiceRpcClient* postServiceRpcClient,
                                               const Master::IBannedGiphyMaster* bannedGiphyMaster)
    : bannedGiphyMaster(bannedGiphyMaster),
      stickerDisplayModel(stickerDisplayModel),
      postServiceRpcClient(postServiceRpcClient) {}

// Running loads hold their own share of the flag, so they can still read it once the members are
// gone.
PostTrendStickerLoader::~PostTrendStickerLoader() { *alive = false; }

// Without a client, on cancellation or on an error the result is empty, paging ends and
// serverStickerOffset stays as it was.
Engine::Task<std::vector<std::string>> PostTrendStickerLoader::LoadDecoTrendAsync(std::int32_t offset,
                                                                                  Engine::CancellationToken ct) {
    std::vector<std::string> shown;
    if (!postServiceRpcClient) {
        canStickerMoreLoad = false;
        co_return shown;
    }
    pb::GetGiphyTrendListRequest request;
    request.set_offset(offset);
    const auto loaderAlive = alive;
    Engine::Task<RpcResult<pb::GetGiphyTrendListResponse>> sending = postServiceRpcClient->GetGiphyTrendListAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ct));
    auto result = co_await sending;
    if (!*loaderAlive) co_return shown;
    if (ct.IsCancellationRequested() || result.HasError() || !result.Result) {
        canStickerMoreLoad = false;
        co_return shown;
    }
    const auto& list = result.Result->giphy_list();
    canStickerMoreLoad = result.Result->has_next();
    // Counted before the lookup drops any; a list that would run past int32 ends paging.
    const long long next = static_cast<long long>(offset) + list.size();
    // Offset 40 with 20 entries gives 60, even if only 17 addresses come back from the lookup. The
    // sum is made in a wider type, so it cannot wrap before this test.
    if (next > std::numeric_limits<std::int32_t>::max()) {
        canStickerMoreLoad = false;
    } else {
        serverStickerOffset = static_cast<std::int32_t>(next);
    }
    std::vector<std::string> entries(list.begin(), list.end());
    Engine::Task<std::vector<std::string>> lookup = GiphyUtility::GetGiphyUrls(std::move(entries), ct);
    const auto urls = co_await lookup;
    // The lookup is a second wait, so the flag is read again before bannedGiphyMaster is used.
    if (!*loaderAlive) co_return shown;
    shown = ShownStickers(urls, bannedGiphyMaster);
    co_return shown;
}

Engine::Task<void> PostTrendStickerLoader::LoadStickerList(std::string word, Engine::CancellationToken ct) {
    stickerSearchWord = std::move(word);
    stickerPageIndex = 0;
    const auto loaderAlive = alive;
    if (stickerSearchWord.empty()) {
        serverStickerOffset = 0;
        Engine::Task<std::vector<std::string>> loading = LoadDecoTrendAsync(0, ct);
        const auto shown = co_await loading;
        if (*loaderAlive && !ct.IsCancellationRequested() && stickerDisplayModel) stickerDisplayModel->AddData(shown);
        co_return;
    }
    GiphyPage page;
    bool failed = false;
    try {
        Engine::Task<GiphyPage> loading =
            GiphyUtility::Search(Type::Sticker, SearchWordOfSticker(stickerSearchWord), 0, ct);
        page = co_await loading;
    } catch (const std::exception&) {
        // Only a local is set, since the loader may be gone when the search throws; the members
        // wait for the check below.
        failed = true;
    }
    if (!*loaderAlive) co_return;
    // The caller sees a normal return in both cases, with no rows added and nothing left to page.
    if (failed || ct.IsCancellationRequested()) {
        canStickerMoreLoad = false;
        co_return;
    }
    // Whatever the count: the next page decides.
    canStickerMoreLoad = true;
    if (stickerDisplayModel) stickerDisplayModel->AddData(ShownStickers(page.urls, bannedGiphyMaster));
}

Engine::Task<void> PostTrendStickerLoader::MoreLoadStickerList(Engine::CancellationToken ct) {
    if (!canStickerMoreLoad) co_return;
    const auto loaderAlive = alive;
    if (stickerSearchWord.empty()) {
        Engine::Task<std::vector<std::string>> loading = LoadDecoTrendAsync(serverStickerOffset, ct);
        const auto shown = co_await loading;
        if (*loaderAlive && !ct.IsCancellationRequested() && stickerDisplayModel) stickerDisplayModel->AddData(shown);
        co_return;
    }
    Engine::Task<void> paging = MoreLoadSearch(ct);
    co_await paging;
}

Engine::Task<void> PostTrendStickerLoader::MoreLoadSearch(Engine::CancellationToken ct) {
    // Cleared while the page is under way, so a second call stops at the check in
    // MoreLoadStickerList.
    canStickerMoreLoad = false;
    // The first load took page 0, so the first further page is 1.
    ++stickerPageIndex;
    const auto loaderAlive = alive;
    Engine::Task<std::optional<bool>> paging =
        AddStickerSearchPage(stickerDisplayModel, bannedGiphyMaster, stickerSearchWord, stickerPageIndex, loaderAlive, ct);
    const std::optional<bool> hasMore = co_await paging;
    // No value leaves the flag false as set above, and the member is not written at all.
    if (hasMore) canStickerMoreLoad = *hasMore;
}

void PostTrendStickerLoader::Dispose() {
    *alive = false;
    // Loads already running keep the old flag, which stays false; the fresh one lets the loader be
    // used again.
    alive = std::make_shared<bool>(true);
    if (stickerDisplayModel) stickerDisplayModel->Clear();
    stickerSearchWord.clear();
    stickerPageIndex = 0;
    serverStickerOffset = 0;
    canStickerMoreLoad = false;
}

}  // namespace Tamsine::Stamp
