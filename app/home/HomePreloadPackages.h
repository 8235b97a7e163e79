#pragma once

#include <string>
#include <vector>

namespace Tamsine::Post {
class Model;
}

namespace Tamsine::Home {

// The content packages of the items the listed posts' pictures wear and place: for each picture
// the poster's avatars' fashion items, then the source post's avatars', then the room items; each
// package once, where first met. Decorations and ids without a package are left out.
std::vector<std::string> PreloadPackageNames(const Post::Model& posts);

}  // namespace Tamsine::Home
