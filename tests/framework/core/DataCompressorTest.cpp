/*
 * Exercises DataCompressor from both sides: round trips through its own Compress, and hand-written
 * deflate streams that pin the format independently of it. Bytes go in through the static Compress
 * and Decompress calls, text through the FromString and ToString forms, which add UTF-8 checking
 * on the way out. Bad streams and output beyond a caller's cap must surface as
 * InvalidDataException. The async forms are then held to the same bytes and the same error as the
 * direct ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "framework/core/DataCompressor.h"
#include "framework/core/InvalidDataException.h"

namespace Brivel {
namespace {

using Bytes = DataCompressor::Bytes;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A linear congruential generator with a fixed seed, so each run compresses the same bytes. Bits
// 16 to 23 of the state are taken because the lowest bits of such a generator repeat after very
// few steps. The first state is 0xD3DC167E, which gives the byte 0xDC.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245 + 12345;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

TEST(DataCompressorTest, RoundTripsBytesOfEveryKind) {
    const std::vector<Bytes> cases = {
        {},
        BytesOf("a"),
        BytesOf("hello hello hello hello"),
        Bytes(1 << 20, 0),
        Pattern(300000),  // barely compressible, many output chunks
    };
    for (const auto& original : cases) {
        const Bytes packed = DataCompressor::Compress(original);
        EXPECT_EQ(DataCompressor::Decompress(packed), original) << "size " << original.size();
    }
}

TEST(DataCompressorTest, TextsRoundTripWithCharactersOutsideAscii) {
    const std::string text = "こんにちは、世界 🎉 Ünïcödé";
    EXPECT_EQ(DataCompressor::DecompressToString(DataCompressor::CompressFromString(text)), text);
}

TEST(DataCompressorTest, OutputIsRawDeflateWithoutHeaderOrTrailer) {
    const Bytes packed = DataCompressor::CompressFromString("hello");
    // ASSERT rather than EXPECT, because the checks below index packed[0].
    ASSERT_FALSE(packed.empty());
    // A zlib stream starts with 0x78 and a gzip stream with 1f 8b; raw deflate starts with the
    // block header (BFINAL set for this one-block stream).
    EXPECT_NE(packed[0], 0x78);
    EXPECT_FALSE(packed.size() >= 2 && packed[0] == 0x1f && packed[1] == 0x8b);
    // 0xcb is 11001011 in binary: bit 0 is the final-block flag, and the next two bits, 01, select
    // the fixed codes.
    EXPECT_EQ(packed[0] & 1, 1);
    // No Adler-32 or CRC-32 trailer: the fixed-code stream of "hello" is exactly seven bytes.
    EXPECT_EQ(packed, (Bytes{0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00}));
}

TEST(DataCompressorTest, ReadsStreamsOfEveryBlockType) {
    struct Case {
        const char* name;
        Bytes deflate;
        std::string expected;
    };
    // In the stored case LEN is 05 00, low byte first, and NLEN is fa ff, its complement 0xFFFA.
    // In 0x03 0x00 the three header bits are followed by the seven zero bits of the end-of-block
    // code, ten bits in all, hence two bytes.
    const Case cases[] = {
        // BFINAL=1, BTYPE=00 (stored), LEN=5, NLEN=~5.
        {"stored", {0x01, 0x05, 0x00, 0xfa, 0xff, 'h', 'e', 'l', 'l', 'o'}, "hello"},
        {"fixed codes", {0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00}, "hello"},
        {"empty final fixed block", {0x03, 0x00}, ""},
        {"bytes after the final block are ignored", {0x03, 0x00, 0xde, 0xad}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(DataCompressor::Decompress(c.deflate)), c.expected) << c.name;
    // Input of no bytes at all yields empty output, although it holds no final block; it is not
    // treated as a truncated stream.
    EXPECT_TRUE(DataCompressor::Decompress(Bytes{}).empty());
}

TEST(DataCompressorTest, RefusesDataThatIsNotRawDeflate) {
    // Read as raw deflate, 0x78 announces a stored block. LEN is then 0xcb9c and NLEN 0xcd48,
    // which are not complements, so the stream is refused.
    const Bytes zlibWrapped = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
    // The low three bits of 0x07 are a set final flag and block type 11, which deflate reserves.
    const Bytes reservedBlockType = {0x07, 0x00};
    Bytes truncated = DataCompressor::Compress(Pattern(5000));
    truncated.resize(truncated.size() / 2);
    for (const auto& bad : {zlibWrapped, reservedBlockType, truncated})
        EXPECT_THROW(DataCompressor::Decompress(bad), InvalidDataException);
}

TEST(DataCompressorTest, RefusesOutputPastTheCap) {
    const Bytes packed = DataCompressor::Compress(Bytes(100000, 'z'));
    // The cap is inclusive: output of exactly 100000 bytes passes, and one byte less of allowance
    // throws.
    EXPECT_EQ(DataCompressor::Decompress(packed, 100000).size(), 100000u);
    EXPECT_THROW(DataCompressor::Decompress(packed, 99999), InvalidDataException);
}

TEST(DataCompressorTest, InvalidUtf8DecodesAsReplacementCharacters) {
    const Bytes packed = DataCompressor::Compress(Bytes{'a', 0xff, 'b'});
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the \xBD escape.
    EXPECT_EQ(DataCompressor::DecompressToString(packed), "a\xEF\xBF\xBD" "b");
}

TEST(DataCompressorTest, TextIsCheckedAcrossTheInflatersPieces) {
    // The inflater hands out 64 KiB at a time: sequences cut there must read as if whole, and
    // ill-formed ones as the engine's UTF-8 reader reads them.
    constexpr std::size_t piece = 64 * 1024;
    struct Case {
        const char* name;
        std::string tail;  // placed so that it starts two bytes before a piece ends
    };
    const Case cases[] = {
        {"a kana across the cut", "xあい"},
        {"an emoji across the cut", "x\U0001F389y"},
        {"a genuine U+FFFD across the cut", "x\xEF\xBF\xBDy"},
        {"a truncated sequence before the cut", "x\xE3\x81" "a"},
        {"a sequence broken just after the cut", "\xF0\x9F\x8E" "b"},
        {"a lone trail byte at the cut", "x\x80\x80y"},
        {"surrogates encoded in UTF-8", "x\xED\xA0\x80y"},
        {"overlong form", "x\xC0\xAFy"},
        {"truncated at the very end", "xy\xE3\x81"},
    };
    for (const auto& c : cases) {
        // With piece - 2 letters in front, the first two bytes of the tail end one piece and the
        // rest open the next. For "xあい" the x and 0xE3 fall before the cut, 0x81 and 0x82 after
        // it.
        std::string raw(piece - 2, 'a');
        raw += c.tail;
        const Bytes packed = DataCompressor::Compress(BytesOf(raw));
        EXPECT_EQ(DataCompressor::DecompressToString(packed), Engine::ToUtf8(Engine::ToUtf16(raw))) << c.name;
    }

    // And a long run of everything at once, cut everywhere.
    std::string mixed;
    // The entries are one to four bytes long, so the cuts land at varying offsets inside
    // well-formed and ill-formed sequences alike.
    const std::string pieces[] = {"あ", "\U0001F389", "é", "\xFF", "\xE3\x81", "\x80", "z", "\xF4\x90\x80\x80"};
    std::uint32_t state = 7;
    while (mixed.size() < 5 * piece) {
        state = state * 1103515245 + 12345;
        mixed += pieces[(state >> 16) % std::size(pieces)];
    }
    EXPECT_EQ(DataCompressor::DecompressToString(DataCompressor::Compress(BytesOf(mixed))),
              Engine::ToUtf8(Engine::ToUtf16(mixed)));
}

TEST(DataCompressorTest, AsyncFormsGiveTheSameBytesAndErrors) {
    Engine::TestClock clock;
    const std::string text = "async ✓ async ✓ async";
    auto packed = DataCompressor::CompressFromStringAsync(text);
    // The task must already be complete when the call returns; the assertion stops the test before
    // Result() is read from one that is not.
    ASSERT_TRUE(packed.IsCompletedSuccessfully());
    EXPECT_EQ(packed.Result(), DataCompressor::CompressFromString(text));
    auto unpacked = DataCompressor::DecompressToStringAsync(packed.Result());
    ASSERT_TRUE(unpacked.IsCompletedSuccessfully());
    EXPECT_EQ(unpacked.Result(), text);
    EXPECT_EQ(DataCompressor::CompressAsync(BytesOf(text)).Result(), packed.Result());
    EXPECT_EQ(DataCompressor::DecompressAsync(packed.Result()).Result(), BytesOf(text));

    // The call itself must not throw: the error stays in the task and comes out at Result().
    auto broken = DataCompressor::DecompressAsync(Bytes{0x07, 0x00});
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), InvalidDataException);
}

}  // namespace
}  // namespace Brivel
