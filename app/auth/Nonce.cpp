/*
 * Makes a random nonce text and its hex hash with OpenSSL; the two functions share no state, and
 * each turns a failed OpenSSL call into an exception instead of returning a partial result.
 */
#include "app/auth/Nonce.h"

#include <array>
#include <cstdint>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Exceptions.h"

namespace Tamsine {
namespace {

constexpr std::size_t NonceBatchSize = 16;

}  // namespace

std::string Nonce::GenerateRandomString(int length) {
    if (length < 1) throw Engine::ArgumentException("Expected nonce to have positive length", "length");
    std::string result;
    auto remaining = static_cast<std::size_t>(length);
    // A quarter of the byte values pass the filter (64 of 256), so a batch of 16 gives 4
    // characters on average.
    while (remaining > 0) {
        std::array<unsigned char, NonceBatchSize> batch{};
        for (auto& byte : batch)
            if (RAND_bytes(&byte, 1) != 1)
                throw Engine::InvalidOperationException("Unable to generate a nonce: the random number generator failed.");
        for (const unsigned char byte : batch) {
            // A batch may hold more usable bytes than are still wanted; stopping here keeps the
            // text at exactly `length`.
            if (remaining == 0) break;
            // Bytes of 64 and above are dropped, so every character is equally likely.
            if (byte < Alphabet.size()) {
                result += Alphabet[byte];
                --remaining;
            }
        }
    }
    return result;
}

std::string Nonce::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw Engine::InvalidOperationException("Unable to hash the nonce.");
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so a byte of 0xAF becomes "af".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace Tamsine
