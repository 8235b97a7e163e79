#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brivel::Asset {

// The CRC list of a build: package name to the CRC its file is checked against on load.
class CrcManifest {
public:
    explicit CrcManifest(std::unordered_map<std::string, std::uint32_t> crc) : crc(std::move(crc)) {}

    // 0 (no check), with a warning, for a name the list does not hold.
    std::uint32_t GetCrc(std::string_view assetBundleName) const;

    const std::unordered_map<std::string, std::uint32_t> crc;
};

}  // namespace Brivel::Asset
