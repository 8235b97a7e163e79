#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pb {
class ShopDetail;
}

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::ItemShop {

// One model post of a shop: the picture whose avatars give a start outfit.
struct DetailModelData {
    DetailModelData() = default;
    // thumbInfo may be null: a post without a usable picture, which shows no items.
    DetailModelData(std::shared_ptr<Post::PostThumbInfo> thumbInfo);  // NOLINT(google-explicit-constructor)

    std::shared_ptr<Post::PostThumbInfo> thumbInfo;
    // Every item the picture shows: the fashion items of each of its avatars, then of each avatar of
    // its origin post, then the room items; repeats kept. Absent without a picture.
    std::optional<std::vector<std::string>> itemIds;

    // The first picture of each of the shop's first maxPosts model posts that can be read, in order;
    // a post without one is left out, and posts beyond the limit are left out with a warning.
    static std::vector<DetailModelData> ListOf(const pb::ShopDetail& shop,
                                               const Master::IBannedGiphyMaster& bannedGiphyMaster, int maxPosts);
};

}  // namespace Tamsine::ItemShop
