/*
 * Collects named entries in memory and serialises them as one little-endian file: header, one
 * record per entry, the data blocks back to back, then a CRC. Add guards names and the entry
 * count; Write guards the total size. Write first sums the sizes, because the header and the
 * records state a length and offsets that must be known before the data is appended. It changes
 * nothing in the writer, so more entries may be added and Write called again.
 */
#include "framework/asset/PackageWriter.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Brivel::Asset {

namespace {

// Lowest byte first, and only the low `bytes` bytes are kept: 0x0102 with bytes = 2 appends 02 01.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void PackageWriter::Add(std::string name, PackageEntryKind kind, std::vector<std::uint8_t> data) {
    const bool valid = kind == PackageEntryKind::Manifest ? name == PackageFormat::ManifestEntryName
                                                          : PackageFormat::IsValidEntryName(name);
    if (!valid) throw Engine::ArgumentException("\"" + name + "\" is not a valid entry name.", "name");
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }))
        throw Engine::ArgumentException("The entry \"" + name + "\" is already in the package.", "name");
    if (entries_.size() >= PackageFormat::MaxEntries)
        throw Engine::ArgumentException("A package holds at most " + std::to_string(PackageFormat::MaxEntries) + " entries.",
                                        "name");
    entries_.push_back(Entry{std::move(name), kind, std::move(data)});
}

std::vector<std::uint8_t> PackageWriter::Write() const {
    std::uint64_t recordsEnd = PackageFormat::HeaderBytes;
    std::uint64_t total = 0;
    for (const auto& entry : entries_) {
        // Name length, name, kind, then offset and size at 8 bytes each; a 5-byte name makes a
        // 24-byte record. This sum must match what the record loop below writes, or every offset
        // is wrong.
        recordsEnd += 2 + entry.name.size() + 1 + 16;
        total += entry.data.size();
    }
    const std::uint64_t length = recordsEnd + total + PackageFormat::TrailerBytes;
    if (length > PackageFormat::MaxFileBytes)
        throw Engine::InvalidOperationException("The package would be " + std::to_string(length) +
                                                " bytes; a package holds at most 256 MiB.");
    std::vector<std::uint8_t> file;
    file.reserve(static_cast<std::size_t>(length));
    file.insert(file.end(), PackageFormat::Magic.begin(), PackageFormat::Magic.end());
    PutLittleEndian(file, PackageFormat::Version, 2);
    PutLittleEndian(file, scene_ ? PackageFormat::SceneFlag : 0, 2);
    PutLittleEndian(file, entries_.size(), 4);
    PutLittleEndian(file, length, 8);
    // Offsets count from the start of the file. With recordsEnd = 100 and data of 10, 0 and 5
    // bytes they are 100, 110 and 110, so the data loop must keep the order of the records.
    std::uint64_t offset = recordsEnd;
    for (const auto& entry : entries_) {
        PutLittleEndian(file, entry.name.size(), 2);
        file.insert(file.end(), entry.name.begin(), entry.name.end());
        file.push_back(static_cast<std::uint8_t>(entry.kind));
        PutLittleEndian(file, offset, 8);
        PutLittleEndian(file, entry.data.size(), 8);
        offset += entry.data.size();
    }
    for (const auto& entry : entries_) file.insert(file.end(), entry.data.begin(), entry.data.end());
    // The checksum is computed before its own bytes are appended, so it covers everything from the
    // magic to the last data byte.
    PutLittleEndian(file, PackageFormat::Crc32(file), 4);
    return file;
}

}  // namespace Brivel::Asset
