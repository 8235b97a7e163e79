#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/utility/device/VersionStatus.h"

namespace Tamsine {

// Classifies a three-part version ("1.5.0") against a minimum, a current and a review version.
class VersionChecker {
public:
    VersionChecker(std::string minimumVersion, std::string currentVersion, std::string reviewVersion);

    // Review when equal to the review version, else LowerLimit below the minimum, Valid up to the
    // current one, UpperLimit above it. Versions compare as major x 1,000,000 + minor x 1,000 +
    // patch. A version (this one, or one of the three when it is reached) that has not exactly
    // three parts raises VersionException (Unknown); a part that is no decimal integer the
    // platform's FormatException (OverflowException beyond 32 bits).
    VersionStatus Check(std::string_view version) const;

    static std::array<int, 3> ParseVersion(std::string_view text);
    // -1, 0 or 1.
    static int Compare(const std::array<int, 3>& a, const std::array<int, 3>& b);

private:
    std::string minimumVersion_;
    std::string currentVersion_;
    std::string reviewVersion_;
};

}  // namespace Tamsine
