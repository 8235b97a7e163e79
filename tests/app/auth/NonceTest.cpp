/*
 * Tests the random nonce used for sign-in and the hash made from it. Random nonces are checked for
 * length, alphabet and even spread, and lengths below 1 must throw. Hashes are compared with known
 * SHA-256 values and then checked for their form.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/auth/Nonce.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {
namespace {

TEST(NonceTest, RandomNoncesUseTheAlphabetWithoutW) {
    for (int length : {1, 15, 16, 17, 32, 1000}) {
        const std::string nonce = Nonce::GenerateRandomString(length);
        EXPECT_EQ(nonce.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(nonce.find_first_not_of(Nonce::Alphabet), std::string::npos);
        EXPECT_EQ(nonce.find('W'), std::string::npos);
    }
    EXPECT_EQ(Nonce::Alphabet.find('W'), std::string_view::npos);
    EXPECT_NE(Nonce::GenerateRandomString(32), Nonce::GenerateRandomString(32));
}

TEST(NonceTest, EveryCharacterIsEquallyLikely) {
    // 64,000 draws: about 1,000 of each character; 250 off is eight standard deviations.
    std::array<int, 256> counts{};
    // Read as unsigned char because a plain char may be negative and would index outside the 256
    // counters.
    for (unsigned char c : Nonce::GenerateRandomString(64000)) ++counts[c];
    for (char c : Nonce::Alphabet) {
        EXPECT_GT(counts[static_cast<unsigned char>(c)], 750) << c;
        EXPECT_LT(counts[static_cast<unsigned char>(c)], 1250) << c;
    }
}

TEST(NonceTest, ALengthBelowOneIsRefused) {
    // The last length is the smallest int, written as a difference because 2147483648 does not fit
    // in an int.
    for (int length : {0, -1, -2147483647 - 1}) {
        try {
            Nonce::GenerateRandomString(length);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << length;
        } catch (const Engine::ArgumentException& e) {
            EXPECT_EQ(e.Message(), "Expected nonce to have positive length");
        }
    }
}

TEST(NonceTest, TheHashedNonceIsLowerCaseHexOfSha256) {
    EXPECT_EQ(Nonce::GenerateSHA256NonceFromRawNonce(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Nonce::GenerateSHA256NonceFromRawNonce("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Whatever the input bytes, SHA-256 gives 32 bytes, hence 64 hex digits. The last input is one
    // zero byte, not an empty string.
    for (const std::string& raw : {Nonce::GenerateRandomString(32), std::string("ノンス\n"), std::string(1, '\0')}) {
        const std::string hashed = Nonce::GenerateSHA256NonceFromRawNonce(raw);
        EXPECT_EQ(hashed.size(), 64u);
        EXPECT_EQ(hashed.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

}  // namespace
}  // namespace Tamsine
