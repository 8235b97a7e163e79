/*
 * Checks the identity token codec by itself: signing, verifying and the URL form of base64 beneath
 * both. Tokens come from two places, the codec's own Sign() and a local signer that accepts
 * arbitrary text, so that badly formed claims can still carry a correct signature. The secret and
 * the current time are passed in as arguments, and the results do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <string>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/platform/token/IdentityToken.h"

namespace Engine::Platform {
namespace {

constexpr std::string_view Secret = "test-secret";
constexpr std::int64_t Expiry = 1767229200;  // 2026-01-01 01:00:00 UTC

// Any header and claims, signed as the codec signs: for tokens the codec itself would never write.
std::string SignRaw(std::string_view header, std::string_view claims, std::string_view secret = Secret) {
    // The signature covers the two encoded parts with the dot between them, not the raw JSON, so
    // the encoding has to be finished first.
    const std::string input = IdentityToken::Base64UrlEncode(header) + "." + IdentityToken::Base64UrlEncode(claims);
    unsigned char mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(input.data()),
         input.size(), mac, &length);
    // The 32 signature bytes are 256 bits, which take 43 characters at six bits each, with no
    // padding.
    return input + "." + IdentityToken::Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac), length));
}

// The header is compared as exact text: a version with one blank in it is refused below, although
// it means the same as JSON.
constexpr std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";

// The default time is one second before the expiry, so age is not what refuses a token. The result
// starts as Valid, so a refusal shows only if Verify() writes its reason.
IdentityTokenCheck CheckOf(std::string_view token, std::int64_t now = Expiry - 1) {
    IdentityTokenCheck check = IdentityTokenCheck::Valid;
    IdentityToken::Verify(token, Secret, now, &check);
    return check;
}

// Signatures computed with Python's hmac and hashlib.
TEST(IdentityTokenTest, SignsTheSameBytesAsAnIndependentHmac) {
    const IdentityTokenClaims google{"google", "player@example.com", Expiry, ""};
    // The expected texts are fixed, so a change in the order of claims, in blanks or in the
    // encoding fails here even when the codec can still read its own tokens.
    EXPECT_EQ(IdentityToken::Sign(google, Secret),
              "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJwcm92aWRlciI6Imdvb2dsZSIsInVzZXIiOiJwbGF5ZXJAZXhhbXBsZS5jb20iLCJleHAi"
              "OjE3NjcyMjkyMDB9.Iwbs7SfW2JiCMey5_1ZlKqw30DAs_NKG-bEsuNpq8RU");
    const IdentityTokenClaims apple{"apple", "000001.apple.player", Expiry,
                                    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"};
    EXPECT_EQ(IdentityToken::Sign(apple, Secret),
              "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJwcm92aWRlciI6ImFwcGxlIiwidXNlciI6IjAwMDAwMS5hcHBsZS5wbGF5ZXIiLCJleHAi"
              "OjE3NjcyMjkyMDAsIm5vbmNlIjoiYmE3ODE2YmY4ZjAxY2ZlYTQxNDE0MGRlNWRhZTIyMjNiMDAzNjFhMzk2MTc3YTljYjQxMGZmNjFmMjAw"
              "MTVhZCJ9.TNu7mdw0xzCaE_f64HaBanNCbBWaGkmwDzu7NhX7hZs");
}

TEST(IdentityTokenTest, VerifiesItsOwnTokensUntilTheyExpire) {
    // The quotes and the non-ASCII letter have to survive JSON escaping and come back unchanged.
    const IdentityTokenClaims claims{"apple", "user \"quoted\" ü", Expiry, "abc"};
    const std::string token = IdentityToken::Sign(claims, Secret);

    // Starts with a reason other than the expected one, so Valid must really have been written.
    IdentityTokenCheck check = IdentityTokenCheck::Malformed;
    const auto read = IdentityToken::Verify(token, Secret, Expiry - 1, &check);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, claims);
    EXPECT_EQ(check, IdentityTokenCheck::Valid);

    // Good while the clock is before the expiry, not at it.
    EXPECT_EQ(CheckOf(token, Expiry), IdentityTokenCheck::Expired);
    EXPECT_FALSE(IdentityToken::Verify(token, Secret, Expiry));
}

TEST(IdentityTokenTest, RefusesWhatItDidNotSign) {
    const std::string good = IdentityToken::Sign({"google", "player", Expiry, ""}, Secret);
    const auto dot = good.rfind('.');
    std::string tamperedClaims = good;
    // Changes the third character of the claims, turning "eyJ" into "eyK". The answer is
    // BadSignature and not Malformed, so the signature is checked before the claims are read.
    tamperedClaims[good.find('.') + 3] ^= 1;
    // Signed correctly and otherwise well formed, so its length is the one reason to refuse it.
    std::string longToken = SignRaw(Header, R"({"provider":"google","user":")" + std::string(9000, 'x') + R"(","exp":1767229200})");

    struct Case {
        const char* what;
        std::string token;
        IdentityTokenCheck expected;
    };
    // Rows built with SignRaw() under the right secret have a good signature, so what refuses them
    // is their content. Cutting four characters leaves 39 of the 43, too few for 32 bytes, and
    // counts as Malformed. The expiry 18446744073709551615 is the largest unsigned 64-bit value
    // and does not fit a signed one.
    const Case cases[] = {
        {"another secret", IdentityToken::Sign({"google", "player", Expiry, ""}, "other-secret"), IdentityTokenCheck::BadSignature},
        {"changed claims", tamperedClaims, IdentityTokenCheck::BadSignature},
        {"no signature", good.substr(0, dot + 1), IdentityTokenCheck::Malformed},
        {"short signature", good.substr(0, good.size() - 4), IdentityTokenCheck::Malformed},
        {"padded signature", good + "=", IdentityTokenCheck::Malformed},
        {"a fourth part", good + ".x", IdentityTokenCheck::Malformed},
        {"two parts", good.substr(0, dot), IdentityTokenCheck::Malformed},
        {"empty", "", IdentityTokenCheck::Malformed},
        {"algorithm none", SignRaw(R"({"alg":"none","typ":"JWT"})", R"({"provider":"google","user":"p","exp":1767229200})"),
         IdentityTokenCheck::Malformed},
        {"header with blanks", SignRaw(R"({"alg": "HS256","typ":"JWT"})", R"({"provider":"google","user":"p","exp":1767229200})"),
         IdentityTokenCheck::Malformed},
        {"extra claim", SignRaw(Header, R"({"provider":"google","user":"p","exp":1767229200,"admin":true})"),
         IdentityTokenCheck::Malformed},
        {"expiry as text", SignRaw(Header, R"({"provider":"google","user":"p","exp":"1767229200"})"), IdentityTokenCheck::Malformed},
        {"expiry as fraction", SignRaw(Header, R"({"provider":"google","user":"p","exp":1767229200.5})"), IdentityTokenCheck::Malformed},
        {"expiry past 64 bits", SignRaw(Header, R"({"provider":"google","user":"p","exp":18446744073709551615})"),
         IdentityTokenCheck::Malformed},
        {"no user", SignRaw(Header, R"({"provider":"google","exp":1767229200})"), IdentityTokenCheck::Malformed},
        {"nonce as number", SignRaw(Header, R"({"provider":"apple","user":"p","exp":1767229200,"nonce":5})"),
         IdentityTokenCheck::Malformed},
        {"claims no object", SignRaw(Header, R"(["google","p",1767229200])"), IdentityTokenCheck::Malformed},
        {"claims no JSON", SignRaw(Header, "{\"provider\":"), IdentityTokenCheck::Malformed},
        {"over the length limit", longToken, IdentityTokenCheck::Malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckOf(c.token), c.expected) << c.what;
        EXPECT_FALSE(IdentityToken::Verify(c.token, Secret, Expiry - 1)) << c.what;
    }
}

// The refused "Zh" would give the same byte as "Zg": its last character has a low bit set that
// belongs to no byte. Accepting both would give one token several spellings.
TEST(IdentityTokenTest, Base64UrlHasOneTextPerByteString) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The bytes fb ff split into 62, 63 and 60, hence "-_8" with both characters that differ from
    // standard base64. The zero bytes need an explicit length, as a plain literal would end at the
    // first of them.
    const Case cases[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff", "-_8"}, {std::string("\0\0\0", 3), "AAAA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IdentityToken::Base64UrlEncode(c.bytes), c.text);
        EXPECT_EQ(IdentityToken::Base64UrlDecode(c.text), c.bytes) << c.text;
    }
    // Padding, the standard alphabet's + and /, an impossible length and stray low bits are refused.
    for (const char* bad : {"Zg==", "+/8", "Z", "Zh", "Zm9v!"}) EXPECT_FALSE(IdentityToken::Base64UrlDecode(bad)) << bad;
}

}  // namespace
}  // namespace Engine::Platform
