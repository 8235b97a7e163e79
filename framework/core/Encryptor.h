#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SecureString.h"

namespace Brivel {

// Password-based text cipher: AES-128-CBC with PKCS#7 padding. Key and IV are bytes 0-15 and
// 16-31 of PBKDF2-HMAC-SHA1 (1000 iterations) over the password's UTF-8 bytes and the salt's UTF-8
// bytes. Every call starts from the same IV, so equal plaintexts give equal ciphertexts, and the
// ciphertext is stored without the IV.
//
// Fixed after construction; one thread at a time.
class Encryptor {
public:
    static constexpr int Iterations = 1000;

    // ArgumentException when the salt has fewer than 8 bytes.
    Encryptor(std::string_view pass, std::string_view salt);
    // The password stays the caller's; only the derived key and IV are kept.
    Encryptor(const SecureString& password, std::string_view salt);
    ~Encryptor();
    Encryptor(const Encryptor&) = delete;
    Encryptor& operator=(const Encryptor&) = delete;

    // n bytes give 16 * (n / 16 + 1) bytes.
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> src) const;
    // Base64 of the byte form over the UTF-8 bytes of src.
    std::string Encrypt(std::string_view src) const;
    // CryptographicException when the length is no whole number of blocks or the padding does not
    // check (nearly always the case for data of another password or salt).
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> src) const;
    // FormatException first when src is not Base64; invalid UTF-8 in the plaintext reads as U+FFFD.
    std::string Decrypt(std::string_view src) const;

    // Wipes the key; later calls throw ObjectDisposedException.
    void Dispose();

private:
    void Derive(std::string_view password, std::string_view salt);
    void ThrowIfDisposed() const;

    std::array<std::uint8_t, 16> key_{};
    std::array<std::uint8_t, 16> iv_{};
    bool disposed_ = false;
};

}  // namespace Brivel
