#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit globally unique identifier. The bytes are kept in the order of the text form
// ("00112233-4455-6677-8899-aabbccddeeff" is bytes 00 11 22 ... ff).
class Guid {
public:
    static const Guid Empty;

    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random (version 4, RFC 4122 variant) identifier from the operating system's generator.
    static Guid NewGuid();
    // A version 4 identifier from the game's seedable generator (Random): after
    // Random::InitState the same identifiers come in the same order, so scripted runs repeat.
    // For ids of things on screen only, never for secrets or file names.
    static Guid NewSeededGuid();
    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the 32 digits alone, or the hyphenated form in
    // braces or parentheses; either case, surrounding blanks ignored. Throws FormatException.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    // Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;
    const std::array<std::uint8_t, 16>& ToByteArray() const { return bytes_; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr std::strong_ordering operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace Engine
