#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Tamsine::Detail {

// A ZIP archive of one deflated entry, encrypted with traditional PKWARE encryption (ZipCrypto)
// under `password` unless it is empty, written in memory. The entry is dated now (local time) and
// marked a regular file readable by all. `name` must be a bare file name and `content` under 4 GiB;
// the caller checks both. Runs on any thread.
std::vector<std::uint8_t> WriteSingleEntryArchive(std::string_view name, std::span<const std::uint8_t> content,
                                                  std::string_view password);

// The stream cipher of ZipCrypto, exposed for its tests.
class ZipCryptoCipher {
public:
    explicit ZipCryptoCipher(std::string_view password);
    // Encrypts in place.
    void Encrypt(std::span<std::uint8_t> bytes);
    // Decrypts in place.
    void Decrypt(std::span<std::uint8_t> bytes);

private:
    void Update(std::uint8_t plain);
    std::uint8_t KeyStreamByte() const;

    std::uint32_t key0 = 0x12345678;
    std::uint32_t key1 = 0x23456789;
    std::uint32_t key2 = 0x34567890;
};

}  // namespace Tamsine::Detail
