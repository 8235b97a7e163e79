#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/stamp/IGiphyStickerLoader.h"

namespace Tamsine::Stamp {

// Trending stickers (one page, never paged) and sticker searches of the GIF service.
class GiphyTrendStickerLoader final : public IGiphyStickerLoader {
public:
    // Both are borrowed; a null master bans nothing.
    GiphyTrendStickerLoader(IStickerRows* stickerDisplayModel, const Master::IBannedGiphyMaster* bannedGiphyMaster);

    ~GiphyTrendStickerLoader() override;
    GiphyTrendStickerLoader(const GiphyTrendStickerLoader&) = delete;
    GiphyTrendStickerLoader& operator=(const GiphyTrendStickerLoader&) = delete;

    bool CanStickerMoreLoad() const override { return canStickerMoreLoad; }
    const std::string& StickerSearchWord() const override { return stickerSearchWord; }
    void SetStickerSearchWord(std::string word) override { stickerSearchWord = std::move(word); }
    Engine::Task<void> LoadStickerList(std::string word, Engine::CancellationToken ct) override;
    Engine::Task<void> MoreLoadStickerList(Engine::CancellationToken ct) override;
    void Dispose() override;

private:
    const Master::IBannedGiphyMaster* bannedGiphyMaster;
    IStickerRows* stickerDisplayModel;
    std::int32_t stickerPageIndex = 0;
    bool canStickerMoreLoad = false;
    std::string stickerSearchWord;
    // Set false when the loader goes or is disposed, so pending loads end quietly.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
