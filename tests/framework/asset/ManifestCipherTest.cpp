/*
 * Checks the cipher for manifest files against a second implementation written here directly on
 * OpenSSL. The tests encipher text with that one, decipher it with `ManifestHelper` from bytes and
 * from a stream, and compare `Cipher` the other way round.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/storage/MemoryStream.h"
#include "framework/asset/ManifestHelper.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset {
namespace {

// The key stream worked out from its definition with plain SHA-1 and AES-128 in ECB mode:
// key = first 16 bytes of SHA-1^100(password || salt); byte p is byte p % 16 of
// AES(counter block of p / 16 + 1, little-endian in bytes 0-7).
std::vector<std::uint8_t> IndependentlyEnciphered(const std::string& password, const std::string& salt,
                                                  std::vector<std::uint8_t> data) {
    std::string seed = password + salt;
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest.data());
    // The call above was the first round, so 99 more make 100. Each round hashes the 20 bytes of
    // the one before.
    for (int i = 1; i < 100; ++i) SHA1(digest.data(), digest.size(), digest.data());
    EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
    // AES-128 reads only the first 16 of the 20 digest bytes as its key.
    EVP_EncryptInit_ex(aes, EVP_aes_128_ecb(), nullptr, digest.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(aes, 0);
    for (std::size_t block = 0; block * 16 < data.size(); ++block) {
        unsigned char counter[16] = {};
        // Counting starts at 1. Byte 17 lies in block 1, so it uses counter 2 (first byte 2, the
        // rest 0) and `stream[1]`.
        const std::uint64_t n = block + 1;
        for (int b = 0; b < 8; ++b) counter[b] = static_cast<unsigned char>(n >> (8 * b));
        unsigned char stream[16];
        int length = 0;
        EVP_EncryptUpdate(aes, stream, &length, counter, 16);
        // A last block that is not full uses only as much of the stream as it needs, so the length
        // does not change.
        for (std::size_t i = block * 16; i < data.size() && i < block * 16 + 16; ++i) data[i] ^= stream[i % 16];
    }
    EVP_CIPHER_CTX_free(aes);
    return data;
}

TEST(ManifestCipherTest, DecryptAgreesWithTheKeyStreamAtEveryLength) {
    Engine::TestClock clock;
    const auto password = AssetTesting::Secret("pässword");
    // The lengths cover no data, both sides of the 16-byte block edge, and 62 whole blocks with 8
    // bytes over.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(length);
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>('a' + i % 26));
        const auto stored = IndependentlyEnciphered("pässword", "AssetCrc", AssetTesting::Bytes(plain));
        ASSERT_EQ(stored.size(), length);
        // Empty data enciphers to itself, so the comparison has a meaning only from one byte up.
        if (length > 0) {
            EXPECT_NE(stored, AssetTesting::Bytes(plain));
        }

        auto fromBytes = ManifestHelper::DecryptAsync(stored, password, "AssetCrc");
        auto fromStream = ManifestHelper::DecryptAsync(std::make_shared<Engine::MemoryStream>(stored), password, "AssetCrc");
        ASSERT_TRUE(clock.PumpUntil([&] { return fromBytes.IsCompleted() && fromStream.IsCompleted(); }));
        EXPECT_EQ(fromBytes.Result(), plain);
        EXPECT_EQ(fromStream.Result(), plain);

        auto enciphered = AssetTesting::Bytes(plain);
        ManifestHelper::Cipher(enciphered, *password, "AssetCrc");
        EXPECT_EQ(enciphered, stored);
    }
}

TEST(ManifestCipherTest, AnotherPasswordOrSaltGivesOtherText) {
    Engine::TestClock clock;
    auto stored = AssetTesting::Bytes("a 1\n");
    ManifestHelper::Cipher(stored, *AssetTesting::Secret("one"), "crc");
    // A wrong password or salt is not detected: the task completes with different text. Only the
    // null password makes it fail.
    auto wrongPassword = ManifestHelper::DecryptAsync(stored, AssetTesting::Secret("two"), "crc");
    auto wrongSalt = ManifestHelper::DecryptAsync(stored, AssetTesting::Secret("one"), "AssetCrc");
    auto noPassword = ManifestHelper::DecryptAsync(stored, nullptr, "crc");
    ASSERT_TRUE(clock.PumpUntil([&] { return wrongPassword.IsCompleted() && wrongSalt.IsCompleted(); }));
    EXPECT_NE(wrongPassword.Result(), "a 1\n");
    EXPECT_NE(wrongSalt.Result(), "a 1\n");
    EXPECT_TRUE(noPassword.IsFaulted());
}

}  // namespace
}  // namespace Brivel::Asset
