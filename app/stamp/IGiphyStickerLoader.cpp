#include "app/stamp/IGiphyStickerLoader.h"

#include "app/master/IBannedGiphyMaster.h"

namespace Tamsine::Stamp {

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
        const bool continuation = (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80;
        if (continuation) continue;
        if (codePoints == IGiphyStickerLoader::MaxSearchWordLength) return std::string(word.substr(0, i));
        ++codePoints;
    }
    return std::string(word);
}

}  // namespace Tamsine::Stamp
