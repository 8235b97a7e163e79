#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Stamp {

// The rows of the sticker tab as a sticker source sees them: it appends pages and empties them.
class IStickerRows {
public:
    virtual ~IStickerRows() = default;
    virtual void AddData(const std::vector<std::string>& urls) = 0;
    virtual void Clear() = 0;
};

// One source of the sticker tab's list. The caller prepares the rows before a first page, never runs
// two loads of one source at once, and asks for a next page only while CanStickerMoreLoad holds.
// A failed or cancelled page appends nothing and stops paging until the next first page.
class IGiphyStickerLoader {
public:
    // The longest search word sent to the GIF service, in code points.
    static constexpr std::size_t MaxSearchWordLength = 50;

    virtual ~IGiphyStickerLoader() = default;

    virtual bool CanStickerMoreLoad() const = 0;
    // The current list's word; empty for the trending list.
    virtual const std::string& StickerSearchWord() const = 0;
    // Stores a word without loading anything.
    virtual void SetStickerSearchWord(std::string word) = 0;
    virtual Engine::Task<void> LoadStickerList(std::string word, Engine::CancellationToken ct) = 0;
    virtual Engine::Task<void> MoreLoadStickerList(Engine::CancellationToken ct) = 0;
    // Empties the rows and forgets the word and the paging.
    virtual void Dispose() = 0;
};

// What the sources share: the banned ones and addresses that are not web addresses left out, order
// kept; a word cut to MaxSearchWordLength code points.
std::vector<std::string> ShownStickers(const std::vector<std::string>& urls,
                                       const Master::IBannedGiphyMaster* bannedGiphyMaster);
std::string SearchWordOfSticker(std::string_view word);
// One page of a sticker search of the GIF service, its shown addresses appended to the rows. The
// page's has-more; nothing when it failed, was cancelled or the loader went (`loaderAlive` false),
// the rows then untouched.
Engine::Task<std::optional<bool>> AddStickerSearchPage(IStickerRows* rows,
                                                       const Master::IBannedGiphyMaster* bannedGiphyMaster,
                                                       std::string word, std::int32_t pageIndex,
                                                       std::shared_ptr<bool> loaderAlive, Engine::CancellationToken ct);

}  // namespace Tamsine::Stamp
