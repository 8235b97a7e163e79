#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/storage/Stream.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace Brivel {

// Enciphers and deciphers a wrapped stream at any position with an AES-128 counter keystream, so an
// encrypted file can be read from the middle.
//
// Key: the first 16 bytes of PBKDF1-SHA1 (100 iterations) over the password's UTF-8 bytes and the
// salt. The 16-byte block holding position p has the counter c = p / 16 + 1, written as a
// little-endian signed 64-bit number in bytes 0-7 of the counter block (bytes 8-15 zero); its
// keystream block is the AES-128 encryption of that counter block, and byte p of the stream is
// XORed with byte p % 16 of it. (Not OpenSSL's CTR mode, which counts big-endian from the IV.)
//
// Length, position, seeking and flushing are the wrapped stream's own. Write enciphers the
// caller's buffer in place before writing it. One thread at a time.
class SeekableAesStream final : public Engine::Stream {
public:
    static constexpr int Iterations = 100;

    SeekableAesStream(std::shared_ptr<Engine::Stream> baseStream, std::string_view password,
                      std::span<const std::uint8_t> salt);
    ~SeekableAesStream() override;
    using Engine::Stream::Dispose;

    // True from construction: disposing this stream disposes the wrapped one too.
    bool autoDisposeBaseStream() const { return autoDisposeBaseStream_; }
    void SetAutoDisposeBaseStream(bool value) { autoDisposeBaseStream_ = value; }

    bool CanRead() const override { return baseStream->CanRead(); }
    bool CanSeek() const override { return baseStream->CanSeek(); }
    bool CanWrite() const override { return baseStream->CanWrite(); }
    std::int64_t Length() const override { return baseStream->Length(); }
    std::int64_t Position() const override { return baseStream->Position(); }
    void SetPosition(std::int64_t value) override { baseStream->SetPosition(value); }
    void Flush() override { baseStream->Flush(); }
    std::int64_t Seek(std::int64_t offset, Engine::SeekOrigin origin) override { return baseStream->Seek(offset, origin); }
    void SetLength(std::int64_t value) override { baseStream->SetLength(value); }
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
    void Write(std::span<std::uint8_t> buffer, int offset, int count) override;

protected:
    void Dispose(bool disposing) override;

private:
    // XORs buffer[offset, offset + count) with the keystream of stream positions streamPos onwards.
    void Cipher(std::span<std::uint8_t> buffer, int offset, int count, std::int64_t streamPos);

    std::shared_ptr<Engine::Stream> baseStream;
    EVP_CIPHER_CTX* encryptor = nullptr;
    bool autoDisposeBaseStream_ = true;
};

}  // namespace Brivel
