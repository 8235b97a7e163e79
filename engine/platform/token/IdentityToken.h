#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Platform {

// What an ID token of the local identity stand-ins says: who signed in, through which provider,
// until when, and (for an Apple identity token) the nonce the dialog was given.
struct IdentityTokenClaims {
    std::string provider;
    std::string user;
    // Unix seconds; the token is good while the clock is before it.
    std::int64_t expiresAt = 0;
    // Empty when the token carries none.
    std::string nonce;

    bool operator==(const IdentityTokenClaims&) const = default;
};

enum class IdentityTokenCheck { Valid, Malformed, BadSignature, Expired };

// The ID tokens of the local identity provider and its Google and Apple stand-ins, as the local
// server also reads them: a compact JWS, base64url(header) "." base64url(claims) "."
// base64url(HMAC-SHA-256 over the first two parts), with the header {"alg":"HS256","typ":"JWT"}
// and the claims {"provider":…,"user":…,"exp":…[,"nonce":…]}.
//
// The key is the per-install secret of the setting SecretSetting; this codec takes it as bytes so
// that the server needs nothing but it. No state; any thread. Nothing here logs.
class IdentityToken {
public:
    static constexpr std::string_view SecretSetting = "IdpSecret";
    // Longer texts are refused before any decoding.
    static constexpr std::size_t MaxTokenLength = 8192;

    static std::string Sign(const IdentityTokenClaims& claims, std::string_view secret);

    // The claims of a token signed with `secret` whose expiry lies after `nowUnixSeconds`.
    // Anything else, an expired token included, gives nothing; `check` tells why when given.
    static std::optional<IdentityTokenClaims> Verify(std::string_view token, std::string_view secret,
                                                     std::int64_t nowUnixSeconds, IdentityTokenCheck* check = nullptr);

    static std::string Base64UrlEncode(std::string_view bytes);
    // Nothing for a text outside the unpadded base64url alphabet or of an impossible length.
    static std::optional<std::string> Base64UrlDecode(std::string_view text);
};

}  // namespace Engine::Platform
