/*
 * Hashes a string with MD5 through OpenSSL's one-call digest function and spells the result in
 * hex.
 */
#include "framework/asset/HashCreator.h"

#include <openssl/evp.h>

#include "engine/core/Exceptions.h"

namespace Brivel::Asset {

std::string HashCreator::ComputeMD5Hash(std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // OpenSSL can be set up without MD5, so the call may fail; on success it sets length to 16,
    // which gives 32 digits.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw Engine::InvalidOperationException("MD5 is not available.");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace Brivel::Asset
