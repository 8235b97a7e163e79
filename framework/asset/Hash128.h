#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Brivel::Asset {

// A package's 128-bit content hash. Its text is 32 lower-case hex digits of the 16 bytes in order;
// parsing takes either case. The all-zero hash is the invalid one ("no such package").
class Hash128 {
public:
    constexpr Hash128() = default;
    explicit Hash128(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // The first 16 bytes of SHA-256 of `content`.
    static Hash128 Compute(std::span<const std::uint8_t> content);
    // Nothing unless the text is exactly 32 hex digits.
    static std::optional<Hash128> TryParse(std::string_view text);
    // The invalid hash for text that is not a hash.
    static Hash128 Parse(std::string_view text);

    bool isValid() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    std::string ToString() const;

    friend bool operator==(const Hash128&, const Hash128&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Brivel::Asset
