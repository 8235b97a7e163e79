/*
 * Checks password-based encryption against fixed vectors, then its padding sizes, determinism,
 * argument checks, failure types and disposal. An Encryptor takes a password, as text or as a
 * SecureString, plus a salt, and offers Encrypt and Decrypt for Base64 text and for raw bytes. The
 * last test covers the SecureString container itself, which SecureStringExtension fills from and
 * converts back to UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/core/Base64.h"
#include "framework/core/CryptographicException.h"
#include "framework/core/Encryptor.h"
#include "framework/core/SecureString.h"
#include "framework/core/SecureStringExtension.h"

namespace Brivel {
namespace {

TEST(EncryptorTest, MatchesPbkdf2AndAesCbcComputedByTheOpensslTool) {
    // openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:pw-test -kdfopt salt:saltsalt
    //     -kdfopt iter:1000 PBKDF2, then openssl enc -aes-128-cbc -K <bytes 0-15> -iv <bytes 16-31>.
    const Encryptor encryptor("pw-test", "saltsalt");
    EXPECT_EQ(encryptor.Encrypt(std::string_view("hello")), "JlcCE09W+0NNUU50nbGP6g==");
    // Empty text still yields one full padding block: 16 bytes, or 24 Base64 characters.
    EXPECT_EQ(encryptor.Encrypt(std::string_view("")), "+cq6mWR9AzBme2SjPpCWKw==");
    EXPECT_EQ(encryptor.Decrypt(std::string_view("JlcCE09W+0NNUU50nbGP6g==")), "hello");
}

TEST(EncryptorTest, CiphertextSizesFollowThePadding) {
    const Encryptor encryptor("password", "saltsalt");
    // Padding adds 1 to 16 bytes, so the cipher size is (plain / 16 + 1) * 16 with integer
    // division: 15 gives 16, but 16 gives 32. Base64 turns every started group of 3 bytes into 4
    // characters: 32 bytes make 11 groups, hence 44.
    const struct {
        std::size_t plain;
        std::size_t cipher;
        std::size_t base64;
    } cases[] = {{0, 16, 24}, {1, 16, 24}, {15, 16, 24}, {16, 32, 44}, {17, 32, 44}, {32, 48, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const std::string plain(c.plain, 'p');
        const std::string text = encryptor.Encrypt(std::string_view(plain));
        EXPECT_EQ(text.size(), c.base64);
        EXPECT_EQ(Base64::Decode(text).size(), c.cipher);
        EXPECT_EQ(encryptor.Decrypt(std::string_view(text)), plain);
    }
    // 16 bytes are five groups of three plus one byte over, which Base64 pads with two equals
    // signs.
    EXPECT_TRUE(encryptor.Encrypt(std::string_view("")).ends_with("=="));
}

// Key and IV both come from the password and salt, with nothing random mixed in, so separate
// instances can read each other's output and repeated calls agree.
TEST(EncryptorTest, EqualInputsGiveEqualOutputsAcrossInstancesAndPasswordForms) {
    SecureString secure;
    SecureStringExtension::Set(secure, "パスワード");
    const Encryptor fromText("パスワード", "塩塩塩");  // 9 UTF-8 bytes of salt
    const Encryptor fromSecure(secure, "塩塩塩");
    const std::string text = "同じ平文";
    EXPECT_EQ(fromText.Encrypt(std::string_view(text)), fromSecure.Encrypt(std::string_view(text)));
    EXPECT_EQ(fromText.Encrypt(std::string_view(text)), fromText.Encrypt(std::string_view(text)));
    EXPECT_EQ(fromSecure.Decrypt(std::string_view(fromText.Encrypt(std::string_view(text)))), text);

    const std::vector<std::uint8_t> bytes{0, 1, 2, 250};
    EXPECT_EQ(fromText.Decrypt(std::span<const std::uint8_t>(fromSecure.Encrypt(std::span<const std::uint8_t>(bytes)))), bytes);
}

TEST(EncryptorTest, TheSaltNeedsEightBytes) {
    try {
        // Seven bytes is one short of the minimum; ADD_FAILURE catches the case where nothing is
        // thrown.
        Encryptor("password", "1234567");
        ADD_FAILURE() << "a 7-byte salt was accepted";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "Salt is not at least eight bytes.");
    }
    EXPECT_NO_THROW(Encryptor("password", "12345678"));
    EXPECT_NO_THROW(Encryptor("", "12345678"));  // an empty password is a password like any other
}

TEST(EncryptorTest, DecryptRefusesForeignOrDamagedInput) {
    const Encryptor mine("password", "saltsalt");
    // Each of these differs from mine in the last character alone, of the password here and of the
    // salt below.
    const Encryptor otherPassword("passwore", "saltsalt");
    const Encryptor otherSalt("password", "saltsalu");
    const std::string cipher = mine.Encrypt(std::string_view("secret value"));
    // A wrong key is noticed by the padding check after decryption. Random bytes can occasionally
    // form valid padding, so changing these fixed strings may change the outcome.
    EXPECT_THROW(otherPassword.Decrypt(std::string_view(cipher)), CryptographicException);
    EXPECT_THROW(otherSalt.Decrypt(std::string_view(cipher)), CryptographicException);

    EXPECT_THROW(mine.Decrypt(std::string_view("not base64!")), Engine::FormatException);
    // Empty text is valid Base64 for zero bytes, so it passes decoding and fails as ciphertext
    // instead. The 15 and 17 byte inputs below fail because they are not whole 16-byte blocks.
    EXPECT_THROW(mine.Decrypt(std::string_view("")), CryptographicException);
    EXPECT_THROW(mine.Decrypt(std::span<const std::uint8_t>(std::vector<std::uint8_t>(15))), CryptographicException);
    EXPECT_THROW(mine.Decrypt(std::span<const std::uint8_t>(std::vector<std::uint8_t>(17))), CryptographicException);
}

TEST(EncryptorTest, DisposeWipesTheKeyForGood) {
    Encryptor encryptor("password", "saltsalt");
    encryptor.Dispose();
    // A second Dispose must be harmless.
    encryptor.Dispose();
    EXPECT_THROW(encryptor.Encrypt(std::string_view("x")), Engine::ObjectDisposedException);
}

TEST(SecureStringTest, HoldsSixteenBitCharactersAndGivesThemBack) {
    SecureString secure;
    EXPECT_EQ(SecureStringExtension::ToPlainText(secure), "");
    SecureString& same = SecureStringExtension::Set(secure, "a🌸");
    EXPECT_EQ(&same, &secure);
    EXPECT_EQ(secure.Length(), 3);  // a surrogate pair is two characters
    // Set appends rather than replaces: 3 characters plus 40 make the 43 checked after the move.
    SecureStringExtension::Set(secure, std::string(40, 'x'));  // grows past its first buffer
    EXPECT_EQ(SecureStringExtension::ToPlainText(secure), "a🌸" + std::string(40, 'x'));

    SecureString moved = std::move(secure);
    EXPECT_EQ(secure.Length(), 0);
    EXPECT_EQ(moved.Length(), 43);
    moved.Clear();
    EXPECT_EQ(SecureStringExtension::ToPlainText(moved), "");
}

}  // namespace
}  // namespace Brivel
