/*
 * Makes 128-bit hashes from content or from hex text and writes them back as text. A byte is two
 * digits, high half first, in both directions, so ToString and TryParse undo each other for
 * lower-case text.
 */
#include "framework/asset/Hash128.h"

#include <openssl/sha.h>

#include <algorithm>

namespace Brivel::Asset {

namespace {

int HashHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Hash128 Hash128::Compute(std::span<const std::uint8_t> content) {
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256(content.data(), content.size(), digest);
    std::array<std::uint8_t, 16> bytes{};
    std::copy_n(digest, bytes.size(), bytes.begin());
    return Hash128(bytes);
}

std::optional<Hash128> Hash128::TryParse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The length check above keeps 2 * i + 1 at 31 or less. The digits "4f" give 4 and 15, and
        // 4 << 4 | 15 is 79.
        const int high = HashHexValue(text[2 * i]);
        const int low = HashHexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Hash128(bytes);
}

// Malformed text and 32 zeros give the same result here; TryParse tells them apart.
Hash128 Hash128::Parse(std::string_view text) { return TryParse(text).value_or(Hash128()); }

bool Hash128::isValid() const {
    return std::any_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b != 0; });
}

std::string Hash128::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : bytes_) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0f]);
    }
    return text;
}

}  // namespace Brivel::Asset
