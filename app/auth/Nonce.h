#pragma once

#include <string>
#include <string_view>

namespace Tamsine {

// The nonce of the native Apple sign-in: a random text for the credential, and its hash for the
// dialog. Never log either.
class Nonce {
public:
    Nonce() = default;

    // `length` characters, each uniform over the 64 characters of Alphabet, from OpenSSL's
    // RAND_bytes in batches of 16 one-byte draws. ArgumentException "Expected nonce to have
    // positive length" for a length below 1; InvalidOperationException when the generator fails.
    static std::string GenerateRandomString(int length);
    // SHA-256 of the text's UTF-8 bytes as 64 lower-case hex digits.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

    // 25 upper-case letters: there is no W.
    static constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    static_assert(Alphabet.size() == 64);
};

}  // namespace Tamsine
