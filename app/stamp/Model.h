#pragma once

#include <string>
#include <string_view>
#include <vector>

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
}
}  // namespace Tamsine

namespace Tamsine::Stamp {

// The sticker and GIF picker's model: the recently used lists in the user's local database. Every
// service may be null; without a database the histories are empty and nothing is recorded.
class Model {
public:
    Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
          const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster,
          Brivel::Net::PostServiceRpcClient* postService);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Puts the sticker at the top of the recently used stickers.
    void SaveStickerHistory(std::string_view url);
    void SaveGifHistory(std::string_view url);
    // Most recent first; banned addresses are left out.
    std::vector<std::string> StickerHistory() const;
    std::vector<std::string> GifHistory() const;
    // Whether the banned-word master refuses `word` as a GIF search: only its first entry counts;
    // its exception words are blanked out before its banned words are looked for, case, kana type
    // and width ignored. Allowed without a master or an entry.
    bool IsBannedWordGiphy(std::string_view word) const;
    // Records nothing more once disposed. Safe twice.
    void Dispose() { disposed = true; }

private:
    std::vector<std::string> Allowed(std::vector<std::string> urls) const;

    SaveData::LocalDbAccessor* localDbAccessor;
    const Master::IBannedGiphyMaster* bannedGiphyMaster;
    const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster;
    [[maybe_unused]] Brivel::Net::PostServiceRpcClient* postService;
    bool disposed = false;
};

}  // namespace Tamsine::Stamp
