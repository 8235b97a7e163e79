#pragma once

#include <string>
#include <string_view>

#include "framework/core/SecureString.h"

namespace Brivel {

// Moves a password between ordinary UTF-8 text and protected text.
class SecureStringExtension {
public:
    // Appends every 16-bit character of plainText to secure, in order; returns secure.
    static SecureString& Set(SecureString& secure, std::string_view plainText);
    // The characters of secure as ordinary UTF-8 text.
    static std::string ToPlainText(const SecureString& secure);
};

}  // namespace Brivel
