#include "app/stamp/Model.h"

#include <algorithm>

#include "app/master/IBannedGiphyMaster.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"

namespace Tamsine::Stamp {

Model::Model(SaveData::LocalDbAccessor* localDbAccessor, const Master::IBannedGiphyMaster* bannedGiphyMaster,
             const Master::IBannedWordGiphySearchMaster* bannedWordGiphySearchMaster,
             Brivel::Net::PostServiceRpcClient* postService)
    : localDbAccessor(localDbAccessor),
      bannedGiphyMaster(bannedGiphyMaster),
      bannedWordGiphySearchMaster(bannedWordGiphySearchMaster),
      postService(postService) {}

void Model::SaveStickerHistory(std::string_view url) {
    if (!disposed && localDbAccessor && !url.empty()) localDbAccessor->StickerHistory().SaveHistory(url);
}

void Model::SaveGifHistory(std::string_view url) {
    if (!disposed && localDbAccessor && !url.empty()) localDbAccessor->GifHistory().SaveHistory(url);
}

std::vector<std::string> Model::StickerHistory() const {
    return localDbAccessor ? Allowed(localDbAccessor->StickerHistory().GetHistory()) : std::vector<std::string>{};
}

std::vector<std::string> Model::GifHistory() const {
    return localDbAccessor ? Allowed(localDbAccessor->GifHistory().GetHistory()) : std::vector<std::string>{};
}

std::vector<std::string> Model::Allowed(std::vector<std::string> urls) const {
    if (bannedGiphyMaster)
        std::erase_if(urls, [this](const std::string& url) { return bannedGiphyMaster->Contains(url); });
    return urls;
}

}  // namespace Tamsine::Stamp
