#pragma once

#include <memory>

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::ItemShop {

// One model post of a shop: the picture whose avatars give a start outfit.
struct DetailModelData {
    std::shared_ptr<Post::PostThumbInfo> thumbInfo;
};

}  // namespace Tamsine::ItemShop
