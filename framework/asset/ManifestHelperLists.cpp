// The list syntax of ManifestHelper, apart from its loaders so that a reader of lists needs none of
// the network and package code.
#include <limits>

#include "engine/core/Exceptions.h"
#include "framework/asset/ManifestHelper.h"

namespace Brivel::Asset {

std::int64_t ManifestHelper::ParseInt64(std::string_view text) {
    const std::string shown(text.substr(0, 64));
    constexpr std::string_view space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) throw Engine::FormatException("The input string '" + shown + "' was not in a correct format.");
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) throw Engine::FormatException("The input string '" + shown + "' was not in a correct format.");
    // Accumulated as a negative number, which reaches the most negative value too.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw Engine::FormatException("The input string '" + shown + "' was not in a correct format.");
        const int digit = c - '0';
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            throw Engine::OverflowException("Value was either too large or too small for an Int64.");
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<std::int64_t>::min())
            throw Engine::OverflowException("Value was either too large or too small for an Int64.");
        value = -value;
    }
    return value;
}

std::uint32_t ManifestHelper::ParseUInt32(std::string_view text) {
    std::int64_t value = 0;
    try {
        value = ParseInt64(text);
    } catch (const Engine::OverflowException&) {
        throw Engine::OverflowException("Value was either too large or too small for a UInt32.");
    }
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
        throw Engine::OverflowException("Value was either too large or too small for a UInt32.");
    return static_cast<std::uint32_t>(value);
}

namespace {

// A download is never smaller than nothing; a negative size would shrink the sums the download
// confirmation asks with.
std::int64_t ParseSizeOfList(std::string_view text) {
    const std::int64_t size = ManifestHelper::ParseInt64(text);
    if (size < 0) throw Engine::FormatException("The size " + std::to_string(size) + " is negative.");
    return size;
}

}  // namespace

std::shared_ptr<SizeManifest> ManifestHelper::CreateSizeManifest(std::string_view body) {
    return std::make_shared<SizeManifest>(ParseDictionary<std::int64_t>(body, &ParseSizeOfList));
}

std::shared_ptr<CrcManifest> ManifestHelper::CreateCrcManifest(std::string_view body) {
    return std::make_shared<CrcManifest>(ParseDictionary<std::uint32_t>(body, &ManifestHelper::ParseUInt32));
}

}  // namespace Brivel::Asset
