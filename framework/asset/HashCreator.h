#pragma once

#include <string>
#include <string_view>

namespace Brivel::Asset {

// Names of cached downloads.
class HashCreator {
public:
    // The MD5 digest of the UTF-8 bytes of `input` as 32 lower-case hexadecimal digits.
    static std::string ComputeMD5Hash(std::string_view input);
};

}  // namespace Brivel::Asset
