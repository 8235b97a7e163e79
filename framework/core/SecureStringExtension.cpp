/*
 * Converts between UTF-8 and protected text by way of UTF-16, adding to what the protected text
 * already holds.
 */
#include "framework/core/SecureStringExtension.h"

#include <openssl/crypto.h>

#include "engine/core/Utf16.h"

namespace Brivel {

SecureString& SecureStringExtension::Set(SecureString& secure, std::string_view plainText) {
    std::u16string units = Engine::ToUtf16(plainText);
    for (char16_t c : units) secure.AppendChar(c);
    // The temporary UTF-16 copy also holds the password, so it is wiped before it is freed.
    OPENSSL_cleanse(units.data(), units.size() * sizeof(char16_t));
    return secure;
}

std::string SecureStringExtension::ToPlainText(const SecureString& secure) {
    if (secure.Length() == 0) return {};
    return Engine::ToUtf8(std::u16string_view(secure.data(), static_cast<std::size_t>(secure.Length())));
}

}  // namespace Brivel
