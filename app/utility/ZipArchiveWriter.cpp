/*
 * Builds a complete one-entry ZIP file in a byte vector. The content is checksummed and deflated
 * behind room for an encryption header, then header and data are encrypted in place when there is
 * a password. Only then are the sizes known, so the records are appended last, in file order:
 * local header, data, central directory, end record. One EntryFields value feeds both headers,
 * which keeps them in agreement. The functions share no mutable state; the cipher's keys live in
 * its own object.
 */
#include "app/utility/ZipArchiveWriter.h"

#include <openssl/rand.h>
#include <zlib.h>

#include <array>
#include <ctime>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace Tamsine::Detail {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t VersionNeeded = 20;
// Made on Unix, by the 2.0 format, so that the external attributes carry a file mode.
constexpr std::uint16_t VersionMadeBy = (3 << 8) | 20;
constexpr std::uint16_t FlagEncrypted = 1 << 0;
constexpr std::uint16_t FlagUtf8Name = 1 << 11;
constexpr std::uint16_t MethodDeflate = 8;
constexpr std::uint32_t RegularFileMode = 0100644;
constexpr std::size_t EncryptionHeaderBytes = 12;

// Entry n is n after eight shift steps, worked out at compile time. For n = 128, seven plain
// shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

// One byte of the CRC-32 register, without the usual inversions: the cipher's keys use it so.
constexpr std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) { return CrcTable[(crc ^ byte) & 0xff] ^ (crc >> 8); }

// Low byte first, whatever the host's byte order: 0x0800 is stored as 00 08. Bits above the
// sixteenth are dropped.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

struct DosStamp {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1;  // 1980-01-01
};

DosStamp Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The year field counts from 1980 and cannot go below it, so an earlier or unreadable clock
    // gives the default stamp.
    if (!localtime_r(&now, &local) || local.tm_year < 80) return {};
    DosStamp stamp;
    // Seconds are stored halved to fit five bits: 13:45:30 becomes 0x6DAF, and 13:45:31 gives the
    // same value.
    stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    // tm_mon counts from 0 but the field from 1: 15 March 2024 packs 44, 3 and 15 into 0x586F.
    stamp.date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return stamp;
}

// What the local header and the central directory both say of the entry.
struct EntryFields {
    std::uint16_t flags = 0;
    DosStamp stamp;
    std::uint32_t crc = 0;
    std::uint32_t packed = 0;
    std::uint32_t plain = 0;
    std::uint16_t nameLength = 0;
};

// From the version needed to the extra field's length (none), as both records lay it out.
void PutEntryFields(Bytes& out, const EntryFields& fields) {
    Put16(out, VersionNeeded);
    Put16(out, fields.flags);
    Put16(out, MethodDeflate);
    Put16(out, fields.stamp.time);
    Put16(out, fields.stamp.date);
    Put32(out, fields.crc);
    Put32(out, fields.packed);
    Put32(out, fields.plain);
    Put16(out, fields.nameLength);
    Put16(out, 0);
}

// Raw deflate of the whole content, as an entry holds it.
Bytes Deflate(std::span<const std::uint8_t> content, std::size_t reserveFront) {
    z_stream stream{};
    // Negative window bits leave out the zlib header and trailer, which a ZIP entry must not
    // contain.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // The bound is the worst case for these settings, so a single Z_FINISH call can complete the
    // stream without a growing buffer.
    const uLong bound = deflateBound(&stream, static_cast<uLong>(content.size()));
    Bytes out(reserveFront + bound);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data() + reserveFront;
    stream.avail_out = static_cast<uInt>(bound);
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    // Runs before the status check so that the failure path frees zlib's state too.
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("Cannot deflate the entry.");
    out.resize(reserveFront + written);
    return out;
}

}  // namespace

ZipCryptoCipher::ZipCryptoCipher(std::string_view password) {
    for (char c : password) Update(static_cast<std::uint8_t>(c));
}

// The order matters: key1 takes the low byte of the new key0, and key2 the top byte of the new
// key1. The multiplication wraps modulo 2^32 as part of the cipher.
void ZipCryptoCipher::Update(std::uint8_t plain) {
    key0 = CrcStep(key0, plain);
    key1 = (key1 + (key0 & 0xff)) * 134775813u + 1;
    key2 = CrcStep(key2, static_cast<std::uint8_t>(key1 >> 24));
}

std::uint8_t ZipCryptoCipher::KeyStreamByte() const {
    // Sixteen bits keep the product below within 32 bits. A key2 of 0x34567890 gives 0x7892 here
    // and the byte 0xAB.
    const std::uint32_t temp = (key2 | 2) & 0xffff;
    return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
}

// The keys advance on the plain byte, after its key stream byte was used. They carry over between
// calls, so encrypting and decrypting each need a fresh object.
void ZipCryptoCipher::Encrypt(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& byte : bytes) {
        const std::uint8_t plain = byte;
        byte = plain ^ KeyStreamByte();
        Update(plain);
    }
}

void ZipCryptoCipher::Decrypt(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& byte : bytes) {
        byte ^= KeyStreamByte();
        // The byte is plain again here, so the keys follow the same path as in Encrypt.
        Update(byte);
    }
}

Bytes WriteSingleEntryArchive(std::string_view name, std::span<const std::uint8_t> content, std::string_view password) {
    // Keeps the narrowing casts below from cutting off a size or the name's length.
    if (content.size() > std::numeric_limits<std::uint32_t>::max() || name.size() > 0xffff)
        throw std::length_error("The entry is too large for a plain archive.");
    const bool encrypted = !password.empty();
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32_z(crc32_z(0L, Z_NULL, 0), content.data(), content.size()));
    const std::size_t headerRoom = encrypted ? EncryptionHeaderBytes : 0;
    // The front room lets header and data be encrypted as one run without moving the data.
    Bytes data = Deflate(content, headerRoom);
    if (encrypted) {
        // Eleven random bytes, then the checksum's top byte, which readers test the password with.
        if (RAND_bytes(data.data(), static_cast<int>(EncryptionHeaderBytes - 1)) != 1)
            throw std::runtime_error("No random bytes for the encryption header.");
        data[EncryptionHeaderBytes - 1] = static_cast<std::uint8_t>(crc >> 24);
        ZipCryptoCipher cipher(password);
        cipher.Encrypt(data);
    }
    // Checked again because incompressible content grows when deflated and the encryption header
    // adds 12 bytes.
    if (data.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("The entry deflated too large.");

    EntryFields fields;
    fields.flags = FlagUtf8Name | (encrypted ? FlagEncrypted : 0);
    fields.stamp = Now();
    fields.crc = crc;
    // Includes the encryption header: 100 deflated bytes are recorded as 112 when encrypted.
    fields.packed = static_cast<std::uint32_t>(data.size());
    fields.plain = static_cast<std::uint32_t>(content.size());
    fields.nameLength = static_cast<std::uint16_t>(name.size());

    Bytes out;
    // The fixed parts of the three records are 30, 46 and 22 bytes; a 5-byte name with 100 data
    // bytes makes 208.
    out.reserve(30 + name.size() + data.size() + 46 + name.size() + 22);
    Put32(out, 0x04034b50);
    PutEntryFields(out, fields);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());

    // Must be taken before the directory's first byte is written; in that example it is 135.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    Put32(out, 0x02014b50);
    Put16(out, VersionMadeBy);
    PutEntryFields(out, fields);
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    // The Unix mode sits in the upper half of the attributes, giving 0x81A40000.
    Put32(out, RegularFileMode << 16);
    Put32(out, 0);  // the local header's offset
    out.insert(out.end(), name.begin(), name.end());
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);

    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // The entry count is written twice, for this disk and for the whole archive.
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

}  // namespace Tamsine::Detail
