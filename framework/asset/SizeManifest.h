#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brivel::Asset {

// The size list of a build: package name to download size in bytes.
class SizeManifest {
public:
    explicit SizeManifest(std::unordered_map<std::string, std::int64_t> size) : size(std::move(size)) {}

    // 0, with a warning, for a name the list does not hold.
    std::int64_t GetSize(std::string_view assetBundleName) const;

    const std::unordered_map<std::string, std::int64_t> size;
};

}  // namespace Brivel::Asset
