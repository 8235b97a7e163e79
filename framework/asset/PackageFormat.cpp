/*
 * Checks a content package file and gives its table of entries, without decoding what the entries
 * hold. DeclaredLength judges the 20 header bytes alone, so the length can be known before the
 * rest is at hand. Read runs it again on the whole file, then goes through the records, the data
 * layout and the CRC in that order, each step relying on bounds the earlier ones have set. The
 * first violation throws InvalidDataException.
 */
#include "framework/asset/PackageFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "framework/core/InvalidDataException.h"

namespace Brivel::Asset {

namespace {

bool IsPackageNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// None of these readers checks bounds: the caller must have made sure that the 2, 4 or 8 bytes at
// `at` exist.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t ReadU64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint64_t>(ReadU32(bytes, at)) | static_cast<std::uint64_t>(ReadU32(bytes, at + 4)) << 32;
}

std::string CrcText(std::uint32_t crc) { return std::to_string(crc); }

[[noreturn]] void Refuse(const std::string& reason) { throw InvalidDataException("Not a valid content package: " + reason + "."); }

}  // namespace

bool PackageFormat::IsValidEntryName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), IsPackageNameCharacter);
}

bool PackageFormat::IsValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes) return false;
    std::size_t start = 0;
    // "a//b" and "a/" both fail through an empty segment: in "a/" the next start equals the size,
    // where substr still gives an empty view.
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsValidEntryName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::uint32_t PackageFormat::Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // zlib takes a uInt length, so longer input goes through in pieces of at most 1 GiB, each
        // continuing the running CRC.
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint64_t PackageFormat::DeclaredLength(std::span<const std::uint8_t> header) {
    if (header.size() < HeaderBytes) Refuse("the header is cut short");
    if (!std::equal(Magic.begin(), Magic.end(), header.begin())) Refuse("wrong magic");
    if (const auto version = ReadU16(header, 4); version != Version) Refuse("unsupported version " + std::to_string(version));
    if (const auto flags = ReadU16(header, 6); (flags & ~SceneFlag) != 0) Refuse("unknown flags " + std::to_string(flags));
    if (const auto count = ReadU32(header, 8); count > MaxEntries)
        Refuse(std::to_string(count) + " entries (at most " + std::to_string(MaxEntries) + ")");
    const std::uint64_t length = ReadU64(header, 12);
    if (length > MaxFileBytes) Refuse("it claims " + std::to_string(length) + " bytes (at most 256 MiB)");
    // The least is 24 bytes, a header and a trailer around no entries; Read relies on it when it
    // subtracts the trailer.
    if (length < HeaderBytes + TrailerBytes) Refuse("it claims only " + std::to_string(length) + " bytes");
    return length;
}

PackageIndex PackageFormat::Read(std::span<const std::uint8_t> file, std::uint32_t crc) {
    const std::uint64_t length = DeclaredLength(file);
    if (length != file.size())
        Refuse("it claims " + std::to_string(length) + " bytes but holds " + std::to_string(file.size()));
    PackageIndex index;
    index.scene = (ReadU16(file, 6) & SceneFlag) != 0;
    const std::uint32_t count = ReadU32(file, 8);
    const std::size_t dataEnd = file.size() - TrailerBytes;

    std::size_t at = HeaderBytes;
    std::unordered_set<std::string_view> names;
    index.entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        // `at` stays at or below dataEnd, so these unsigned differences cannot wrap: it starts at
        // 20, dataEnd is at least 20, and each advance is covered by a check before it.
        if (dataEnd - at < 2) Refuse(entry + " is cut short");
        const std::size_t nameLength = ReadU16(file, at);
        at += 2;
        if (nameLength == 0 || nameLength > MaxNameBytes) Refuse(entry + " has a name of " + std::to_string(nameLength) + " bytes");
        // 17 is the kind byte plus the two u64 values that follow the name.
        if (dataEnd - at < nameLength + 17) Refuse(entry + " is cut short");
        PackageEntry record;
        record.name.assign(reinterpret_cast<const char*>(file.data() + at), nameLength);
        at += nameLength;
        const std::uint8_t kind = file[at++];
        if (kind > static_cast<std::uint8_t>(PackageEntryKind::Template)) Refuse(entry + " has the unknown kind " + std::to_string(kind));
        record.kind = static_cast<PackageEntryKind>(kind);
        record.offset = ReadU64(file, at);
        record.length = ReadU64(file, at + 8);
        at += 16;
        const bool manifestEntry = record.kind == PackageEntryKind::Manifest && record.name == ManifestEntryName;
        // The manifest name has capitals, which IsValidEntryName refuses, so it passes only here
        // and only with its own kind.
        if (record.kind == PackageEntryKind::Manifest ? !manifestEntry : !IsValidEntryName(record.name))
            Refuse(entry + " has a bad name");
        index.entries.push_back(std::move(record));
    }
    // The set holds views of the stored names, so it is filled once the entries have stopped
    // moving; moving a short string would leave its view dangling.
    for (const auto& record : index.entries)
        if (!names.insert(record.name).second) Refuse("the name \"" + record.name + "\" is repeated");

    // A single entry named "a" has a record of 2 + 1 + 17 = 20 bytes, so its data must begin at
    // 40; with 10 bytes of data the trailer begins at 50 and the file is 54 long.
    std::uint64_t expected = at;
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
        const auto& record = index.entries[i];
        // Compared by subtraction because expected + length could overflow with a 64-bit length
        // from the file; expected never passes dataEnd.
        if (record.offset != expected || record.length > dataEnd - expected)
            Refuse("the data of entry " + std::to_string(i) + " does not follow the previous one");
        expected += record.length;
    }
    if (expected != dataEnd) Refuse(std::to_string(dataEnd - expected) + " bytes lie between the data and the trailer");

    index.crc = ReadU32(file, dataEnd);
    const std::uint32_t actual = Crc32(file.first(dataEnd));
    if (actual != index.crc) Refuse("the trailer " + CrcText(index.crc) + " does not match the content's CRC " + CrcText(actual));
    if (crc != 0 && crc != index.crc) Refuse("its CRC " + CrcText(index.crc) + " is not the expected " + CrcText(crc));
    return index;
}

}  // namespace Brivel::Asset
