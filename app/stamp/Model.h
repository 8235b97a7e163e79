#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/stamp/GifDisplayModel.h"
#include "app/stamp/IGiphyStickerLoader.h"
#include "app/stamp/SearchHistoryDisplayModel.h"
#include "app/stamp/StampRowData.h"
#include "app/stamp/StickerDisplayModel.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Tamsine {
namespace Master {
class IBannedGiphyMaster;
class IBannedWordGiphySearchMaster;
}  // namespace Master
namespace SaveData {
class LocalDbAccessor;
class StampSearchHistoryAccessor;
}  // namespace SaveData
}  // namespace Tamsine

namespace Tamsine::Stamp {

// Which sticker search history a model keeps: the home one or the outfit scene's own.
enum class StickerSearchHistoryType : int { Common = 0, Coord = 1 };

// The sticker and GIF picker's state: for each tab the rows of a first page (trending for the
// empty word) and its further pages, the recently used sections, the search words and, for the
// outfit being decorated, the stickers it already uses. Banned GIFs never reach the rows; banned
// search words are never sent nor saved. Every service may be null; without a database the
// histories are empty and nothing is recorded. Main thread.
class Model {
public:
    // The home picker: trending and searched stickers of the GIF service.
    Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
          const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster,
          StickerSearchHistoryType type = StickerSearchHistoryType::Common);
    // The outfit scene's picker: stickers popular in posts (over `postService`, which may be null)
    // and the outfit's own sticker search history.
    Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
          const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster,
          Brivel::Net::PostServiceRpcClient* postService);
    // Loads still awaiting end without touching what is gone.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const RowCollection& StickerListData() const { return stickerDisplayModel.DisplayData(); }
    const RowCollection& StickerSearchHistoryData() const { return stickerSearchHistoryDisplayModel.DisplayData(); }
    const RowCollection& GifListData() const { return gifDisplayModel.DisplayData(); }
    const RowCollection& GifSearchHistoryData() const { return gifSearchHistoryDisplayModel.DisplayData(); }

    // False without a source.
    bool CanStickerMoreLoad() const;
    // Nothing without a source; empty for the trending list.
    std::optional<std::string> StickerSearchWord() const;
    bool IsStickerLoading() const { return isStickerLoading; }
    bool IsStickerLoadOnce() const { return isStickerLoadOnce; }
    // Nothing before the first load; empty for the trending list.
    std::optional<std::string> GifSearchWord() const { return gifSearchWord; }
    bool CanGifMoreLoad() const { return canGifMoreLoad; }
    bool IsGifLoading() const { return isGifLoading; }
    bool IsGifLoadOnce() const { return isGifLoadOnce; }

    // Rebuilds the sticker tab for `word`, cancelling the load before it. A failure of the source
    // reaches the caller; a cancelled load ends quietly.
    Engine::Task<void> LoadStickerList(std::string word, Engine::CancellationToken ct);
    // The source's next page; nothing while a load runs or when there is none.
    Engine::Task<void> MoreLoadStickerList(Engine::CancellationToken ct);
    // Rebuilds only the recent section of the sticker tab.
    Engine::Task<void> ReloadStickerHistory(Engine::CancellationToken ct);
    // Rebuilds only the used-in-this-outfit section.
    void ReloadStickerUsingList();
    // The stickers the outfit being decorated uses; nothing for the comment and chat pickers.
    void SetUsingStickerUrls(std::optional<std::vector<std::string>> urls) { usingStickerUrls = std::move(urls); }

    // Rebuilds the GIF tab for `word`, cancelling the load before it; trending GIFs are one page.
    // A failed first page reaches the caller; a cancelled one ends quietly.
    Engine::Task<void> LoadGifList(std::string word, Engine::CancellationToken ct);
    // The next GIF search page; a failed one only ends the paging.
    Engine::Task<void> MoreLoadGifList(Engine::CancellationToken ct);

    // Puts the sticker or GIF at the top of its recently used list (shared by every picker).
    void SaveStickerHistory(std::string_view url);
    void SaveGifHistory(std::string_view url);
    // The recently used stickers, most recent first, as the GIF service names them now; banned and
    // unknown ones left out (they stay stored).
    Engine::Task<std::vector<std::string>> GetStickerHistory(Engine::CancellationToken ct);
    // The stored addresses as they are, most recent first, banned ones left out; no lookup.
    std::vector<std::string> StickerHistory() const;
    std::vector<std::string> GifHistory() const;

    // Whether the banned-word master refuses `word` as a GIF search: only its first entry counts;
    // its exception words are blanked out before its banned words are looked for, case, kana type
    // and width ignored. Allowed without a master or an entry.
    bool IsBannedWordGiphy(std::string_view word) const;
    // Empties the four lists and records no more uses; the source, the flags and the stored
    // histories stay. Safe twice.
    void Dispose();

private:
    Engine::Task<std::vector<std::string>> GetGifHistory(Engine::CancellationToken ct);
    std::vector<std::string> Allowed(std::vector<std::string> urls) const;
    std::vector<std::string> StoredWords(SaveData::StampSearchHistoryAccessor* history) const;
    SaveData::StampSearchHistoryAccessor* StickerSearchHistory() const;
    SaveData::StampSearchHistoryAccessor* GifSearchHistory() const;

    SaveData::LocalDbAccessor* localDbAccessor;
    const Master::IBannedGiphyMaster* bannedGiphyMaster;
    const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster;
    StickerSearchHistoryType stickerSearchHistoryType;

    StickerDisplayModel stickerDisplayModel;
    SearchHistoryDisplayModel stickerSearchHistoryDisplayModel;
    GifDisplayModel gifDisplayModel;
    SearchHistoryDisplayModel gifSearchHistoryDisplayModel;
    // Fills stickerDisplayModel, so it goes first.
    std::unique_ptr<IGiphyStickerLoader> stickerLoader;

    std::optional<std::vector<std::string>> usingStickerUrls;
    std::optional<Engine::CancellationTokenSource> stickerLoadCancellation;
    // The last first page was refused for its word: nothing may be paged for it.
    bool stickerWordBanned = false;
    // Counts sticker loads: a load clears the loading flag only while no later one has started.
    std::uint64_t stickerLoadGeneration = 0;
    bool isStickerLoading = false;
    bool isStickerLoadOnce = false;

    std::optional<std::string> gifSearchWord;
    std::int32_t gifPageIndex = 0;
    std::optional<Engine::CancellationTokenSource> gifLoadCancellation;
    std::uint64_t gifLoadGeneration = 0;
    bool canGifMoreLoad = false;
    bool isGifLoading = false;
    bool isGifLoadOnce = false;

    bool disposed = false;
    // Set false when the model goes, so loads still awaiting end quietly.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
