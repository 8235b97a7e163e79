/*
 * Fetches sticker pages from the GIF service and appends their shown addresses to the borrowed
 * rows. LoadStickerList starts a list at page 0 and decides whether it can go on;
 * MoreLoadStickerList fetches one further search page through AddStickerSearchPage. Both copy the
 * shared flag before they wait, because the loader may be destroyed or disposed in the meantime.
 */
#include "app/stamp/GiphyTrendStickerLoader.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/utility/GiphyUtility.h"

namespace Tamsine::Stamp {

using GiphyRequester::Type;

GiphyTrendStickerLoader::GiphyTrendStickerLoader(IStickerRows* stickerDisplayModel,
                                                 const Master::IBannedGiphyMaster* bannedGiphyMaster)
    : bannedGiphyMaster(bannedGiphyMaster), stickerDisplayModel(stickerDisplayModel) {}

GiphyTrendStickerLoader::~GiphyTrendStickerLoader() { *alive = false; }

Engine::Task<void> GiphyTrendStickerLoader::LoadStickerList(std::string word, Engine::CancellationToken ct) {
    stickerSearchWord = std::move(word);
    stickerPageIndex = 0;
    const auto loaderAlive = alive;
    const bool trending = stickerSearchWord.empty();
    GiphyPage page;
    bool failed = false;
    try {
        if (trending) {
            Engine::Task<GiphyPage> loading = GiphyUtility::Trending(Type::Sticker, ct);
            page = co_await loading;
        } else {
            Engine::Task<GiphyPage> loading =
                GiphyUtility::Search(Type::Sticker, SearchWordOfSticker(stickerSearchWord), 0, ct);
            page = co_await loading;
        }
    } catch (const std::exception&) {
        failed = true;
    }
    // Tested through the local copy before any member is used, since the members may be gone by
    // now.
    if (!*loaderAlive) co_return;
    if (failed || ct.IsCancellationRequested()) {
        canStickerMoreLoad = false;
        co_return;
    }
    if (stickerDisplayModel) stickerDisplayModel->AddData(ShownStickers(page.urls, bannedGiphyMaster));
    // The trending list is one page.
    canStickerMoreLoad = page.hasMore && !trending;
}

Engine::Task<void> GiphyTrendStickerLoader::MoreLoadStickerList(Engine::CancellationToken ct) {
    if (!canStickerMoreLoad || stickerSearchWord.empty()) co_return;
    // Paging is closed while the page is out, so a second call returns at once.
    canStickerMoreLoad = false;
    ++stickerPageIndex;
    const auto loaderAlive = alive;
    Engine::Task<std::optional<bool>> paging =
        AddStickerSearchPage(stickerDisplayModel, bannedGiphyMaster, stickerSearchWord, stickerPageIndex, loaderAlive, ct);
    const std::optional<bool> hasMore = co_await paging;
    // No value leaves the members untouched and paging closed.
    if (hasMore) canStickerMoreLoad = *hasMore;
}

void GiphyTrendStickerLoader::Dispose() {
    // Loads still running end without touching the rows.
    *alive = false;
    // Later loads get a fresh flag, while those already running keep the old one, now false.
    alive = std::make_shared<bool>(true);
    if (stickerDisplayModel) stickerDisplayModel->Clear();
    stickerSearchWord.clear();
    stickerPageIndex = 0;
    canStickerMoreLoad = false;
}

}  // namespace Tamsine::Stamp
