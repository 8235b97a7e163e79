/*
 * Turns a shop's model posts into pictures with the ids of the items they show. ListOf builds a
 * thumbnail from a post's first image and hands it to the constructor, which gathers the ids once,
 * so itemIds does not follow later changes of the thumbnail.
 */
#include "app/itemshop/DetailModelData.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/post/PostThumbInfo.h"
#include "framework/core/R7Debug.h"
#include "proto/shop.pb.h"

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
    // Set even when ids is empty: a picture without items has an empty list, a missing picture has
    // none.
    itemIds = std::move(ids);
}

std::vector<DetailModelData> DetailModelData::ListOf(const pb::ShopDetail& shop,
                                                    const Master::IBannedGiphyMaster& bannedGiphyMaster, int maxPosts) {
    std::vector<DetailModelData> models;
    // Skipped posts still use up the limit: of 25 posts with maxPosts 20, two unreadable ones
    // among the first 20 leave 18 models.
    const int count = std::clamp(shop.model_post_list_size(), 0, std::max(maxPosts, 0));
    if (shop.model_post_list_size() > count)
        Brivel::R7Debug::LogWarning("shop " + shop.shop_id() + ": model posts beyond the limit left out");
    for (int i = 0; i < count; ++i) {
        const auto& post = shop.model_post_list(i);
        if (post.image_list_size() == 0) continue;
        std::shared_ptr<Post::PostThumbInfo> thumb;
        try {
            thumb = std::make_shared<Post::PostThumbInfo>(post.image_list(0), bannedGiphyMaster);
        } catch (const std::exception&) {
            continue;
        }
        models.emplace_back(std::move(thumb));
    }
    return models;
}

}  // namespace Tamsine::ItemShop
