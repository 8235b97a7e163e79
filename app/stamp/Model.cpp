#include "app/stamp/Model.h"

#include <algorithm>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/utility/text/StringUtility.h"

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

bool Model::IsBannedWordGiphy(std::string_view word) const {
    if (!bannedWordGiphySearchMaster || word.empty()) return false;
    const auto entries = bannedWordGiphySearchMaster->All();
    if (entries.empty() || !entries.front()) return false;
    const auto& entry = *entries.front();
    // A blank, not nothing: the banned words are then looked for with blanks removed, so the text
    // on both sides of an exception word still joins up.
    std::string target(word);
    for (const std::string& exclude : entry.exclude_word_list())
        if (!exclude.empty()) target = StringUtility::ReplaceSameWordNormalized(target, exclude, " ");
    return std::ranges::any_of(entry.ban_word_list(), [&target](const std::string& banned) {
        return StringUtility::ContainsSameWordNormalized(target, banned);
    });
}

std::vector<std::string> Model::Allowed(std::vector<std::string> urls) const {
    if (bannedGiphyMaster)
        std::erase_if(urls, [this](const std::string& url) { return bannedGiphyMaster->Contains(url); });
    return urls;
}

}  // namespace Tamsine::Stamp
