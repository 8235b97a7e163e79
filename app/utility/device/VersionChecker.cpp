/*
 * Sorts a version into a VersionStatus by parsing it and the stored limits into three numbers and
 * comparing them as one weighted difference. The limits are kept as text and parsed during Check,
 * so a malformed one raises there and not in the constructor.
 */
#include "app/utility/device/VersionChecker.h"

#include <cstdint>
#include <vector>

#include "app/utility/device/VersionException.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"

namespace Tamsine {

namespace {

int ParseVersionPart(std::string_view text) {
    return Engine::Decimal::Parse(text, Engine::NumberStyles::Integer, Engine::CultureInfo::InvariantCulture())
        .ToInt32();
}

}  // namespace

VersionChecker::VersionChecker(std::string minimumVersion, std::string currentVersion, std::string reviewVersion)
    : minimumVersion_(std::move(minimumVersion)),
      currentVersion_(std::move(currentVersion)),
      reviewVersion_(std::move(reviewVersion)) {}

std::array<int, 3> VersionChecker::ParseVersion(std::string_view text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('.', start);
        // Each part is parsed before the parts are counted, so "1.x" raises the parser's
        // exception, not the VersionException below.
        numbers.push_back(ParseVersionPart(text.substr(start, end == std::string_view::npos ? text.npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (numbers.size() != 3) throw VersionException(VersionStatus::Unknown, "A version has three parts.");
    return {numbers[0], numbers[1], numbers[2]};
}

int VersionChecker::Compare(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    // In 64 bits: the weighted sum of 32-bit differences does not fit 32.
    const std::int64_t difference = (std::int64_t{a[0]} - b[0]) * 1000000 + (std::int64_t{a[1]} - b[1]) * 1000 +
                                    (std::int64_t{a[2]} - b[2]);
    // Reduces the difference to its sign: 1.5.0 against 1.4.9 gives 1000 - 9 = 991, hence 1.
    return (difference > 0) - (difference < 0);
}

VersionStatus VersionChecker::Check(std::string_view version) const {
    const auto v = ParseVersion(version);
    // Tested first, so a review version above the current one is Review and not UpperLimit.
    if (Compare(v, ParseVersion(reviewVersion_)) == 0) return VersionStatus::Review;
    if (Compare(v, ParseVersion(minimumVersion_)) < 0) return VersionStatus::LowerLimit;
    if (Compare(v, ParseVersion(currentVersion_)) <= 0) return VersionStatus::Valid;
    return VersionStatus::UpperLimit;
}

}  // namespace Tamsine
