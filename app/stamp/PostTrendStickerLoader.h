#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/stamp/IGiphyStickerLoader.h"

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Tamsine::Stamp {

// The stickers most used in posts, from the game server's trend list (paged by how many entries
// came so far), and sticker searches of the GIF service.
class PostTrendStickerLoader final : public IGiphyStickerLoader {
public:
    // All borrowed; a null master bans nothing, without a client the trend list stays empty.
    PostTrendStickerLoader(IStickerRows* stickerDisplayModel, Brivel::Net::PostServiceRpcClient* postServiceRpcClient,
                           const Master::IBannedGiphyMaster* bannedGiphyMaster);

    ~PostTrendStickerLoader() override;
    PostTrendStickerLoader(const PostTrendStickerLoader&) = delete;
    PostTrendStickerLoader& operator=(const PostTrendStickerLoader&) = delete;

    bool CanStickerMoreLoad() const override { return canStickerMoreLoad; }
    const std::string& StickerSearchWord() const override { return stickerSearchWord; }
    void SetStickerSearchWord(std::string word) override { stickerSearchWord = std::move(word); }
    Engine::Task<void> LoadStickerList(std::string word, Engine::CancellationToken ct) override;
    Engine::Task<void> MoreLoadStickerList(Engine::CancellationToken ct) override;
    void Dispose() override;

private:
    // One page of the server's list from `offset`, as shown addresses.
    Engine::Task<std::vector<std::string>> LoadDecoTrendAsync(std::int32_t offset, Engine::CancellationToken ct);
    Engine::Task<void> MoreLoadSearch(Engine::CancellationToken ct);

    const Master::IBannedGiphyMaster* bannedGiphyMaster;
    IStickerRows* stickerDisplayModel;
    Brivel::Net::PostServiceRpcClient* postServiceRpcClient;
    std::int32_t stickerPageIndex = 0;
    std::int32_t serverStickerOffset = 0;
    bool canStickerMoreLoad = false;
    std::string stickerSearchWord;
    // Set false when the loader goes or is disposed, so pending loads end quietly.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
