/*
 * Copies the stored bytes into a new string on each call, skipping one complete three-byte mark at
 * the front.
 */
#include "framework/asset/TextAsset.h"

namespace Brivel::Asset {

std::string TextAsset::text() const {
    std::size_t start = 0;
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) start = 3;
    return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes_.end());
}

}  // namespace Brivel::Asset
