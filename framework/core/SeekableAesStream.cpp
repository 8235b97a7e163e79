/*
 * XORs data with a keystream computed from the stream position, so reading and writing share one
 * routine and need no earlier bytes. The constructor derives the key and loads it into the cipher
 * context, which Cipher then uses for each counter block. Read deciphers after the wrapped stream
 * has filled the buffer; Write enciphers before handing the buffer on. Both take the position from
 * the wrapped stream, so it must be at the place the bytes belong to.
 */
#include "framework/core/SeekableAesStream.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "engine/core/Exceptions.h"
#include "framework/core/CryptographicException.h"

namespace Brivel {

namespace {

constexpr std::size_t KeyBytes = 16;
constexpr std::size_t BlockBytes = 16;

// PBKDF1 (RFC 8018, 5.1) with SHA-1: T1 = SHA1(P || S), Ti = SHA1(Ti-1); the key is a prefix of Tc.
std::array<std::uint8_t, KeyBytes> DeriveKey(std::string_view password, std::span<const std::uint8_t> salt) {
    std::array<std::uint8_t, 20> digest{};
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) throw CryptographicException("Cannot create a digest context.");
    bool ok = EVP_DigestInit_ex(context, EVP_sha1(), nullptr) == 1 &&
              EVP_DigestUpdate(context, password.data(), password.size()) == 1 &&
              EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
              EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    // The digest above counts as the first iteration, so starting at 1 leaves 99 rounds to reach
    // 100.
    for (int i = 1; ok && i < SeekableAesStream::Iterations; ++i)
        ok = EVP_DigestInit_ex(context, EVP_sha1(), nullptr) == 1 &&
             EVP_DigestUpdate(context, digest.data(), digest.size()) == 1 &&
             EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok) throw CryptographicException("Cannot derive the key.");
    std::array<std::uint8_t, KeyBytes> key{};
    // SHA-1 gives 20 bytes; the last 4 are dropped.
    std::copy(digest.begin(), digest.begin() + KeyBytes, key.begin());
    OPENSSL_cleanse(digest.data(), digest.size());
    return key;
}

}  // namespace

SeekableAesStream::SeekableAesStream(std::shared_ptr<Engine::Stream> baseStream, std::string_view password,
                                     std::span<const std::uint8_t> salt)
    : baseStream(std::move(baseStream)) {
    // The parameter of the same name has been moved from, so the member must be tested through
    // this.
    if (!this->baseStream) throw Engine::ArgumentNullException("baseStream");
    auto key = DeriveKey(password, salt);
    encryptor = EVP_CIPHER_CTX_new();
    // ECB without padding turns each 16-byte counter block into exactly 16 bytes of keystream at
    // once, with nothing held back.
    const bool ok = encryptor && EVP_EncryptInit_ex(encryptor, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
                    EVP_CIPHER_CTX_set_padding(encryptor, 0) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        // A constructor that throws gets no destructor call, so the context is freed here.
        EVP_CIPHER_CTX_free(encryptor);
        encryptor = nullptr;
        throw CryptographicException("Cannot set up the cipher.");
    }
}

SeekableAesStream::~SeekableAesStream() { Engine::Stream::Dispose(); }

int SeekableAesStream::Read(std::span<std::uint8_t> buffer, int offset, int count) {
    ThrowIfDisposed();
    // Taken before the read, which moves the position past the bytes to decipher.
    const std::int64_t streamPos = baseStream->Position();
    const int read = baseStream->Read(buffer, offset, count);
    Cipher(buffer, offset, read, streamPos);
    return read;
}

void SeekableAesStream::Write(std::span<std::uint8_t> buffer, int offset, int count) {
    ThrowIfDisposed();
    // Cipher returns early on a negative count, so the arguments are checked here first.
    ValidateBufferArguments(buffer, offset, count);
    Cipher(buffer, offset, count, baseStream->Position());
    baseStream->Write(buffer, offset, count);
}

void SeekableAesStream::Cipher(std::span<std::uint8_t> buffer, int offset, int count, std::int64_t streamPos) {
    if (count <= 0) return;
    ValidateBufferArguments(buffer, offset, count);
    if (streamPos < 0) throw Engine::ArgumentOutOfRangeException("streamPos");
    // Position 37 gives counter 3 and index 5.
    std::int64_t counter = streamPos / static_cast<std::int64_t>(BlockBytes) + 1;
    std::size_t index = static_cast<std::size_t>(streamPos % static_cast<std::int64_t>(BlockBytes));
    std::array<std::uint8_t, BlockBytes> counterBlock{};
    std::array<std::uint8_t, BlockBytes> keystream{};
    bool haveBlock = false;
    for (int k = 0; k < count; ++k) {
        // The first block keeps its starting index; later ones begin at 0 with the next counter.
        // From position 37, 20 bytes use the last 11 bytes of block 3 and the first 9 of block 4.
        if (!haveBlock || index == BlockBytes) {
            if (haveBlock) {
                index = 0;
                ++counter;
            }
            const auto c = static_cast<std::uint64_t>(counter);
            // Lowest byte first: counter 300 is stored as 44, 1 and then zeros.
            for (std::size_t b = 0; b < 8; ++b) counterBlock[b] = static_cast<std::uint8_t>(c >> (8 * b));
            int written = 0;
            if (EVP_EncryptUpdate(encryptor, keystream.data(), &written, counterBlock.data(), BlockBytes) != 1 ||
                written != static_cast<int>(BlockBytes))
                throw CryptographicException("The cipher failed.");
            haveBlock = true;
        }
        buffer[static_cast<std::size_t>(offset + k)] ^= keystream[index++];
    }
    OPENSSL_cleanse(keystream.data(), keystream.size());
}

void SeekableAesStream::Dispose(bool disposing) {
    if (!disposing) return;
    EVP_CIPHER_CTX_free(encryptor);
    // Freeing a null context does nothing, so a repeated call does not free it twice.
    encryptor = nullptr;
    if (autoDisposeBaseStream_ && baseStream) baseStream->Dispose();
}

}  // namespace Brivel
