#include "app/itemshop/DetailModelData.h"

#include <utility>

#include "app/post/PostThumbInfo.h"

namespace Tamsine::ItemShop {

DetailModelData::DetailModelData(std::shared_ptr<Post::PostThumbInfo> thumbInfo) : thumbInfo(std::move(thumbInfo)) {
    if (!this->thumbInfo) return;
    std::vector<std::string> ids;
    const auto addAvatars = [&ids](const std::vector<Post::PostThumbAvatarInfo>& avatars) {
        for (const auto& avatar : avatars)
            for (const auto& item : avatar.fashionItems) ids.push_back(item.Id);
    };
    addAvatars(this->thumbInfo->postThumbAvatarInfos);
    addAvatars(this->thumbInfo->originPostThumbAvatarInfos);
    for (const auto& item : this->thumbInfo->roomItems) ids.push_back(item.Id);
    itemIds = std::move(ids);
}

}  // namespace Tamsine::ItemShop
