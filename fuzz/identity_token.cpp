// ID tokens of the identity provider and its stand-ins (engine/platform/token/IdentityToken), as
// the app and the local server receive them. After a mode byte, the first line is the signing
// secret. An odd mode takes the rest as the token; an even one takes it as the claims text and
// signs it here, so that mutations reach the claims reader past the signature check (as the
// png target does past libpng's checksums). Verify never throws; the claims of a token it accepts
// sign again into a token that verifies to the same claims; base64url text that decodes encodes
// back to bytes that decode alike.

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/token/IdentityToken.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Engine::Platform::IdentityToken;

std::string Signed(std::string_view claims, std::string_view secret) {
    const std::string input =
        IdentityToken::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." + IdentityToken::Base64UrlEncode(claims);
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(input.data()),
         input.size(), mac.data(), &length);
    return input + "." + IdentityToken::Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Platform::IdentityTokenCheck;
    Fuzz::Input input(data, size);
    const bool raw = input.Byte() & 1;
    const std::string secret(input.Line());
    const std::string token = raw ? std::string(input.Rest()) : Signed(input.Rest(), secret);

    IdentityTokenCheck check = IdentityTokenCheck::Valid;
    const auto claims = IdentityToken::Verify(token, secret, 0, &check);
    Fuzz::Check(claims.has_value() == (check == IdentityTokenCheck::Valid), "the check says why a token is refused");
    if (claims) {
        const std::string again = IdentityToken::Sign(*claims, secret);
        Fuzz::Check(IdentityToken::Verify(again, secret, 0) == claims, "accepted claims sign into the same claims");
    }

    if (const auto bytes = IdentityToken::Base64UrlDecode(input.Rest())) {
        const std::string encoded = IdentityToken::Base64UrlEncode(*bytes);
        Fuzz::Check(IdentityToken::Base64UrlDecode(encoded) == bytes, "decoded bytes encode back alike");
    }
    return 0;
}
