#include "engine/platform/token/IdentityToken.h"

#include <array>
#include <limits>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace Engine::Platform {
namespace {

constexpr std::string_view TokenHeaderJson = R"({"alg":"HS256","typ":"JWT"})";
constexpr char TokenUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int TokenUrlDigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::array<unsigned char, 32> TokenMac(std::string_view signingInput, std::string_view secret) {
    std::array<unsigned char, 32> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), mac.data(), &length);
    return mac;
}

std::optional<IdentityTokenClaims> TokenClaimsOf(const std::string& json) {
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    IdentityTokenClaims claims;
    const auto provider = root.find("provider");
    const auto user = root.find("user");
    const auto exp = root.find("exp");
    if (provider == root.end() || !provider->is_string()) return std::nullopt;
    if (user == root.end() || !user->is_string()) return std::nullopt;
    if (exp == root.end() || !exp->is_number_integer()) return std::nullopt;
    claims.provider = provider->get<std::string>();
    claims.user = user->get<std::string>();
    if (exp->is_number_unsigned()) {
        const auto value = exp->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        claims.expiresAt = static_cast<std::int64_t>(value);
    } else {
        claims.expiresAt = exp->get<std::int64_t>();
    }
    std::size_t known = 3;
    if (const auto nonce = root.find("nonce"); nonce != root.end()) {
        if (!nonce->is_string()) return std::nullopt;
        claims.nonce = nonce->get<std::string>();
        ++known;
    }
    // Nothing the signer would not have written.
    if (root.size() != known) return std::nullopt;
    return claims;
}

}  // namespace

std::string IdentityToken::Base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const auto n = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                       (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += TokenUrlAlphabet[(n >> 18) & 63];
        out += TokenUrlAlphabet[(n >> 12) & 63];
        out += TokenUrlAlphabet[(n >> 6) & 63];
        out += TokenUrlAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        out += TokenUrlAlphabet[(n >> 18) & 63];
        out += TokenUrlAlphabet[(n >> 12) & 63];
    } else if (rest == 2) {
        const auto n = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                       (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        out += TokenUrlAlphabet[(n >> 18) & 63];
        out += TokenUrlAlphabet[(n >> 12) & 63];
        out += TokenUrlAlphabet[(n >> 6) & 63];
    }
    return out;
}

std::optional<std::string> IdentityToken::Base64UrlDecode(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int value = TokenUrlDigitValue(c);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // The bits left over must be zero, so each byte string has exactly one text.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string IdentityToken::Sign(const IdentityTokenClaims& claims, std::string_view secret) {
    nlohmann::ordered_json body;
    body["provider"] = claims.provider;
    body["user"] = claims.user;
    body["exp"] = claims.expiresAt;
    if (!claims.nonce.empty()) body["nonce"] = claims.nonce;
    std::string signingInput = Base64UrlEncode(TokenHeaderJson) + "." + Base64UrlEncode(body.dump());
    const auto mac = TokenMac(signingInput, secret);
    return signingInput + "." +
           Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::optional<IdentityTokenClaims> IdentityToken::Verify(std::string_view token, std::string_view secret,
                                                         std::int64_t nowUnixSeconds, IdentityTokenCheck* check) {
    const auto fail = [check](IdentityTokenCheck why) -> std::optional<IdentityTokenClaims> {
        if (check) *check = why;
        return std::nullopt;
    };
    if (token.size() > MaxTokenLength) return fail(IdentityTokenCheck::Malformed);
    const auto firstDot = token.find('.');
    if (firstDot == std::string_view::npos) return fail(IdentityTokenCheck::Malformed);
    const auto secondDot = token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos)
        return fail(IdentityTokenCheck::Malformed);

    // Only the one header this codec writes: no other algorithm is ever considered.
    if (token.substr(0, firstDot) != Base64UrlEncode(TokenHeaderJson)) return fail(IdentityTokenCheck::Malformed);
    const auto signature = Base64UrlDecode(token.substr(secondDot + 1));
    if (!signature || signature->size() != 32) return fail(IdentityTokenCheck::Malformed);

    // The signature is checked before the claims are read at all.
    const auto mac = TokenMac(token.substr(0, secondDot), secret);
    if (CRYPTO_memcmp(mac.data(), signature->data(), mac.size()) != 0) return fail(IdentityTokenCheck::BadSignature);

    const auto body = Base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!body) return fail(IdentityTokenCheck::Malformed);
    auto claims = TokenClaimsOf(*body);
    if (!claims) return fail(IdentityTokenCheck::Malformed);
    if (claims->expiresAt <= nowUnixSeconds) return fail(IdentityTokenCheck::Expired);
    if (check) *check = IdentityTokenCheck::Valid;
    return claims;
}

}  // namespace Engine::Platform
