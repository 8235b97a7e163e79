/*
 * Checks a stream that enciphers by XOR with an AES counter keystream tied to the byte position.
 * ReferenceKeystream works out the same bytes independently through OpenSSL, Plaintext supplies
 * sample data and Encipher sends it through the stream, and the tests compare the results. As the
 * keystream depends on position, password and salt, a read may begin anywhere and come in pieces
 * of any size.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/storage/MemoryStream.h"
#include "framework/core/SeekableAesStream.h"

namespace Brivel {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string Password = "stream password";
// The zero byte and 0xFF would expose code that treats the salt as terminated text.
const Bytes Salt{'s', 'a', 'l', 't', 'y', 0x00, 0xFF};

// The keystream as its definition gives it, computed with one-shot OpenSSL calls: key = PBKDF1-SHA1
// (100 rounds) of password and salt, block c = AES-128-ECB(key, c as little-endian int64 + 8 zeros).
Bytes ReferenceKeystream(std::size_t length) {
    std::array<unsigned char, 20> digest{};
    Bytes first(Password.begin(), Password.end());
    first.insert(first.end(), Salt.begin(), Salt.end());
    EVP_Digest(first.data(), first.size(), digest.data(), nullptr, EVP_sha1(), nullptr);
    // The digest above is round one, so this loop adds the other 99. Each round hashes the
    // previous digest in place.
    for (int i = 1; i < 100; ++i) EVP_Digest(digest.data(), digest.size(), digest.data(), nullptr, EVP_sha1(), nullptr);

    Bytes counters;
    // Counters begin at 1, so bytes 0 to 15 come from counter 1. Whole blocks are added until the
    // length is covered: 100 bytes take 7 blocks, or 112 bytes, and the surplus is cut at the end.
    for (std::uint64_t c = 1; counters.size() < length; ++c) {
        for (int b = 0; b < 8; ++b) counters.push_back(static_cast<std::uint8_t>(c >> (8 * b)));
        counters.insert(counters.end(), 8, 0);
    }
    Bytes keystream(counters.size());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    // AES-128 takes the first 16 of the 20 digest bytes as its key.
    EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, digest.data(), nullptr);
    // The input is whole blocks, so without padding the output has the same size and the update
    // call yields all of it.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, keystream.data(), &written, counters.data(), static_cast<int>(counters.size()));
    EVP_CIPHER_CTX_free(context);
    keystream.resize(length);
    return keystream;
}

Bytes Plaintext(std::size_t length) {
    Bytes plain(length);
    // Bytes count up from 3 and would wrap after 255. At the lengths used here no value repeats,
    // so data read from a wrong position shows.
    std::iota(plain.begin(), plain.end(), std::uint8_t{3});
    return plain;
}

// Ciphertext of the plaintext written through a cipher stream from position 0.
Bytes Encipher(const Bytes& plain) {
    auto base = std::make_shared<Engine::MemoryStream>();
    SeekableAesStream stream(base, Password, Salt);
    // Write enciphers in place, so it gets a copy and the caller's plaintext stays usable for
    // comparison.
    Bytes buffer = plain;
    stream.Write(buffer, 0, static_cast<int>(buffer.size()));
    return base->ToArray();
}

TEST(SeekableAesStreamTest, CiphertextIsPlaintextXorTheCounterKeystream) {
    const Bytes plain = Plaintext(100);
    const Bytes keystream = ReferenceKeystream(plain.size());
    const Bytes cipher = Encipher(plain);
    ASSERT_EQ(cipher.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(cipher[i], plain[i] ^ keystream[i]) << "position " << i;
}

TEST(SeekableAesStreamTest, WriteLeavesTheCiphertextInTheCallersBuffer) {
    auto base = std::make_shared<Engine::MemoryStream>();
    SeekableAesStream stream(base, Password, Salt);
    Bytes buffer = Plaintext(20);
    // Offset 2 and count 10 cover bytes 2 to 11. Byte 12 is the first one after the range and must
    // stay plain, as must byte 0.
    stream.Write(buffer, 2, 10);
    const Bytes written = base->ToArray();
    EXPECT_EQ(written, Bytes(buffer.begin() + 2, buffer.begin() + 12));
    EXPECT_EQ(buffer[0], Plaintext(20)[0]);
    EXPECT_EQ(buffer[12], Plaintext(20)[12]);
}

TEST(SeekableAesStreamTest, ReadsBackInAnyPieceSizeFromAnyPosition) {
    const Bytes plain = Plaintext(70);
    const Bytes cipher = Encipher(plain);
    // The cases crowd around the 16-byte block edge: 3 bytes from 14 cross it, 1 byte from 15 ends
    // on it. The last asks for 100 bytes where 37 remain.
    const struct {
        std::int64_t start;
        int pieceSize;
    } cases[] = {{0, 70}, {0, 1}, {0, 7}, {5, 7}, {14, 3}, {15, 1}, {15, 2}, {16, 16}, {17, 5}, {33, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " in pieces of " << c.pieceSize);
        auto base = std::make_shared<Engine::MemoryStream>(cipher);
        SeekableAesStream stream(base, Password, Salt);
        stream.Seek(c.start, Engine::SeekOrigin::Begin);
        Bytes read;
        // The piece is read at offset 1 with a spare byte on either side, so a Read that ignores
        // its offset gives wrong data.
        Bytes piece(static_cast<std::size_t>(c.pieceSize) + 2, 0xEE);
        // Read may return less than asked, so just the n bytes delivered are taken, until 0 marks
        // the end.
        for (int n; (n = stream.Read(piece, 1, c.pieceSize)) > 0;) read.insert(read.end(), piece.begin() + 1, piece.begin() + 1 + n);
        EXPECT_EQ(read, Bytes(plain.begin() + c.start, plain.end()));
        EXPECT_EQ(stream.Position(), 70);
    }
}

TEST(SeekableAesStreamTest, BlockBoundariesFallEverySixteenBytes) {
    // Enciphering zeros shows the keystream itself: 3 bytes from 14 are bytes 14, 15 of counter 1
    // and byte 0 of counter 2.
    const Bytes keystream = ReferenceKeystream(48);
    auto base = std::make_shared<Engine::MemoryStream>();
    SeekableAesStream stream(base, Password, Salt);
    // The base is still empty, so this position lies past its end. Writing 3 bytes from 14 makes
    // it 17 long.
    stream.SetPosition(14);
    Bytes zeros(3, 0);
    stream.Write(zeros, 0, 3);
    EXPECT_EQ(zeros, (Bytes{keystream[14], keystream[15], keystream[16]}));
    EXPECT_EQ(stream.Length(), 17);  // the length is the wrapped stream's
}

TEST(SeekableAesStreamTest, AReadAtTheEndChangesNothing) {
    auto base = std::make_shared<Engine::MemoryStream>(Encipher(Plaintext(4)));
    SeekableAesStream stream(base, Password, Salt);
    stream.Seek(0, Engine::SeekOrigin::End);
    Bytes buffer{1, 2, 3};
    EXPECT_EQ(stream.Read(buffer, 0, 3), 0);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3}));
}

TEST(SeekableAesStreamTest, DisposingClosesTheWrappedStreamUnlessToldNotTo) {
    auto closed = std::make_shared<Engine::MemoryStream>();
    {
        SeekableAesStream stream(closed, Password, Salt);
        EXPECT_TRUE(stream.autoDisposeBaseStream());
    }
    // The scope's end alone disposes the stream, and with the default setting the base goes with
    // it.
    EXPECT_TRUE(closed->IsDisposed());

    auto kept = std::make_shared<Engine::MemoryStream>();
    {
        SeekableAesStream stream(kept, Password, Salt);
        stream.SetAutoDisposeBaseStream(false);
        // The destructor runs after this explicit call, so the base has to stay open through both.
        stream.Dispose();
    }
    EXPECT_FALSE(kept->IsDisposed());
    EXPECT_TRUE(kept->CanWrite());
}

TEST(SeekableAesStreamTest, OtherPasswordOrSaltGivesAnotherKeystream) {
    const Bytes plain = Plaintext(32);
    const Bytes cipher = Encipher(plain);
    // The first pair changes just the last letter of the password, the second just the salt.
    for (const auto& [password, salt] : {std::pair{std::string("stream passwore"), Salt}, std::pair{Password, Bytes{1, 2}}}) {
        auto base = std::make_shared<Engine::MemoryStream>(cipher);
        SeekableAesStream stream(base, password, salt);
        Bytes read(32);
        stream.Read(read, 0, 32);
        EXPECT_NE(read, plain);
    }
}

}  // namespace
}  // namespace Brivel
