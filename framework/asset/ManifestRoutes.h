#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/asset/ManifestItem.h"

namespace Brivel::Asset {

// The routes document "manifest/manifest_routes": {"items":[{"type","hash","version","targets"}]},
// its entries in priority order.
struct ManifestRoutes {
    // A routes document names a few builds; anything much larger is not one.
    static constexpr std::size_t MaxBytes = std::size_t{64} << 10;
    static constexpr std::size_t MaxItems = 256;

    std::vector<ManifestItem> items;

    // Members are matched by name; missing ones keep their defaults and unknown ones are ignored.
    // Engine::FormatException for text that is not such a document, is over MaxBytes, holds more
    // than MaxItems entries, nests deeper than outside JSON may, or names a build by anything but
    // hexadecimal digits (the hash becomes a folder of every address of its build).
    static ManifestRoutes Parse(std::string_view text);
    // A build's hash: one path segment of hexadecimal digits.
    static bool IsValidHash(std::string_view hash);
    // The same four members of every entry, in the order type, hash, version, targets.
    std::string ToJson() const;

    // The first entry of `type` with a hash, or null.
    const ManifestItem* First(ManifestType type) const;
    // The build every package not served by a Fixed build comes from: the first Version entry for
    // `appVersion` with a hash, else the first Default entry with a hash; null when neither exists.
    const ManifestItem* SelectDefault(std::string_view appVersion) const;
};

}  // namespace Brivel::Asset
