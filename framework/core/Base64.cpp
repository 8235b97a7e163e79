/*
 * Converts between bytes and Base64 text by regrouping bits, 8 to a byte and 6 to a character.
 * Encode works through blocks of three bytes and pads the tail; Decode drops blanks, checks length
 * and padding, then maps characters through a table built from the same alphabet at compile time.
 */
#include "framework/core/Base64.h"

#include <array>

#include "engine/core/Exceptions.h"

namespace Brivel::Base64 {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (auto& v : table) v = -1;
    // Inverts the alphabet: 'A' gives 0 and '/' gives 63, while other characters, '=' among them,
    // keep -1.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = i;
    return table;
}
constexpr auto DecodeTable = MakeDecodeTable();

[[noreturn]] void Invalid() {
    throw Engine::FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole blocks: 4 bytes give (4 + 2) / 3 = 2 blocks, so 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += Alphabet[(v >> 18) & 63];
        text += Alphabet[(v >> 12) & 63];
        text += Alphabet[(v >> 6) & 63];
        text += Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The missing low bits are zero: the single byte 0x4D splits into 19 and 16, giving
        // "TQ==".
        const unsigned v = bytes[i] << 16;
        text += Alphabet[(v >> 18) & 63];
        text += Alphabet[(v >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text += Alphabet[(v >> 18) & 63];
        text += Alphabet[(v >> 12) & 63];
        text += Alphabet[(v >> 6) & 63];
        text += '=';
    }
    return text;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) compact += c;
    // Empty or all-blank input passes this check and decodes to no bytes.
    if (compact.size() % 4 != 0) Invalid();

    // Counting goes up to 3 so that a third '=' can be told apart and refused. An '=' further
    // forward is not counted and fails the table lookup instead.
    std::size_t padding = 0;
    while (padding < compact.size() && padding < 3 && compact[compact.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) Invalid();

    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    const std::size_t dataLength = compact.size() - padding;
    unsigned accumulator = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const int v = DecodeTable[static_cast<unsigned char>(compact[i])];
        if (v < 0) Invalid();
        // Old high bits may shift out of the accumulator, since only the lowest unread ones
        // matter. For "TQ", 19 and 16 make 12 bits; shifting right by 4 yields 0x4D, and the 4
        // remaining bits are dropped.
        accumulator = (accumulator << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace Brivel::Base64
