#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Brivel::Asset {

// What an entry of a content package holds, and so what it decodes to.
enum class PackageEntryKind : std::uint8_t {
    Raw = 0,
    Texture = 1,
    Text = 2,
    Audio = 3,
    Font = 4,
    Material = 5,
    Manifest = 6,
    Template = 7,
};
ENGINE_ENUM(PackageEntryKind, Raw, Texture, Text, Audio, Font, Material, Manifest, Template)

struct PackageEntry {
    std::string name;
    PackageEntryKind kind = PackageEntryKind::Raw;
    std::uint64_t offset = 0;  // from the start of the file
    std::uint64_t length = 0;
};

// The checked layout of one package file.
struct PackageIndex {
    bool scene = false;
    std::vector<PackageEntry> entries;  // in file order
    std::uint32_t crc = 0;              // the trailer
};

// Our content package file ("PCPK", little-endian):
//   0 magic "PCPK", 4 version 1 (u16), 6 flags (u16, bit 0 scene), 8 entry count N (u32),
//   12 file length L (u64), 20 N records of name length (u16), name, kind (u8), data offset and
//   data length (u64 each); the data back to back in record order up to the trailer, the last 4
//   bytes: the zlib CRC-32 of bytes 0 .. L-5. The trailer is the package's CRC.
class PackageFormat {
public:
    static constexpr std::string_view Magic = "PCPK";
    static constexpr std::uint16_t Version = 1;
    static constexpr std::uint16_t SceneFlag = 1;
    static constexpr std::uint32_t MaxEntries = 4096;
    static constexpr std::uint64_t MaxFileBytes = std::uint64_t{256} << 20;
    static constexpr std::size_t HeaderBytes = 20;
    static constexpr std::size_t TrailerBytes = 4;
    static constexpr std::size_t MaxNameBytes = 255;
    // The one entry of a manifest package, of kind Manifest.
    static constexpr std::string_view ManifestEntryName = "AssetBundleManifest";

    // 1 to 255 bytes of a-z 0-9 _ . -, and not "." or "..".
    static bool IsValidEntryName(std::string_view name);
    // Segments of entry-name characters joined by "/", none empty, "." or ".."; at most 255 bytes.
    static bool IsValidPackageName(std::string_view name);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

    // The length the header of a file claims; InvalidDataException when `header` (the first
    // HeaderBytes) is not a package header or the length is over MaxFileBytes.
    static std::uint64_t DeclaredLength(std::span<const std::uint8_t> header);

    // Checks a whole file: the header, every record, that the data lies back to back, the trailer,
    // and, when `crc` is not 0, that the trailer is `crc`. InvalidDataException saying what is wrong.
    static PackageIndex Read(std::span<const std::uint8_t> file, std::uint32_t crc);
};

}  // namespace Brivel::Asset
