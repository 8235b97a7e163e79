/*
 * Derives a key and IV from a password and salt once, at construction, and uses them for each
 * later call. Both constructors end in Derive; the byte forms of Encrypt and Decrypt check for
 * disposal and run Transform, and the text forms wrap these in Base64. Transform builds a new
 * cipher context per call, so no chaining state carries over from one call to the next.
 */
#include "framework/core/Encryptor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "framework/core/Base64.h"
#include "framework/core/CryptographicException.h"
#include "framework/core/SecureStringExtension.h"

namespace Brivel {

namespace {

constexpr std::size_t MinSaltBytes = 8;

// Frees the context on each way out of Transform, exceptions included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptographicException("Cannot create a cipher context.");
    return context;
}

// Runs the whole input through one fresh transform.
std::vector<std::uint8_t> Transform(bool encrypt, const std::array<std::uint8_t, 16>& key,
                                    const std::array<std::uint8_t, 16>& iv, std::span<const std::uint8_t> src) {
    // OpenSSL takes lengths as int; the margin of 16 keeps the padded output length within that
    // range as well.
    if (src.size() > static_cast<std::size_t>(INT32_MAX) - 16) throw Engine::ArgumentException("Input too large.", "src");
    // Empty input passes this test, but is refused at the final step, since padded ciphertext has
    // at least one block.
    if (!encrypt && src.size() % 16 != 0)
        throw CryptographicException("The input data is not a complete block.");
    auto context = NewContext();
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptographicException("Cannot set up the cipher.");
    // One spare block leaves room for the padding. Encrypting 20 bytes reserves 36: the update
    // writes 16, the final step another 16, and the resize below cuts the buffer to 32.
    std::vector<std::uint8_t> out(src.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, src.data(), static_cast<int>(src.size())) != 1)
        throw CryptographicException("The cipher failed.");
    // The final step checks the padding when decrypting. On failure the buffer may already hold
    // decrypted blocks, so it is wiped before the throw.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptographicException(encrypt ? "The cipher failed." : "Padding is invalid and cannot be removed.");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

SecureString ToSecure(std::string_view text) {
    SecureString secure;
    SecureStringExtension::Set(secure, text);
    return secure;
}

}  // namespace

Encryptor::Encryptor(std::string_view pass, std::string_view salt) : Encryptor(ToSecure(pass), salt) {}

Encryptor::Encryptor(const SecureString& password, std::string_view salt) {
    // The plain copy lives just for the derivation and is wiped on both ways out, whether Derive
    // returns or throws.
    std::string plain = SecureStringExtension::ToPlainText(password);
    try {
        Derive(plain, salt);
    } catch (...) {
        OPENSSL_cleanse(plain.data(), plain.size());
        throw;
    }
    OPENSSL_cleanse(plain.data(), plain.size());
}

Encryptor::~Encryptor() { Dispose(); }

void Encryptor::Derive(std::string_view password, std::string_view salt) {
    if (salt.size() < MinSaltBytes) throw Engine::ArgumentException("Salt is not at least eight bytes.", "salt");
    std::array<std::uint8_t, 32> derived{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          Iterations, EVP_sha1(), static_cast<int>(derived.size()), derived.data()) != 1)
        throw CryptographicException("Cannot derive the key.");
    // The halves go to separate members, after which the joint buffer is wiped.
    std::copy(derived.begin(), derived.begin() + 16, key_.begin());
    std::copy(derived.begin() + 16, derived.end(), iv_.begin());
    OPENSSL_cleanse(derived.data(), derived.size());
}

std::vector<std::uint8_t> Encryptor::Encrypt(std::span<const std::uint8_t> src) const {
    ThrowIfDisposed();
    return Transform(true, key_, iv_, src);
}

std::string Encryptor::Encrypt(std::string_view src) const {
    const auto bytes = Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(src.data()), src.size()));
    return Base64::Encode(bytes);
}

std::vector<std::uint8_t> Encryptor::Decrypt(std::span<const std::uint8_t> src) const {
    ThrowIfDisposed();
    return Transform(false, key_, iv_, src);
}

std::string Encryptor::Decrypt(std::string_view src) const {
    // Checked ahead of the Base64 step, so a disposed instance reports that, not a format error.
    ThrowIfDisposed();
    const auto cipher = Base64::Decode(src);
    auto plain = Decrypt(std::span<const std::uint8_t>(cipher));
    std::string text = Engine::ToUtf8(Engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size())));
    // Wipes the byte buffer; the returned string is still plaintext and is the caller's to look
    // after.
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

// May be called repeatedly, and the destructor calls it again. The flag keeps the wiped arrays
// from being used as a key.
void Encryptor::Dispose() {
    if (disposed_) return;
    OPENSSL_cleanse(key_.data(), key_.size());
    OPENSSL_cleanse(iv_.data(), iv_.size());
    disposed_ = true;
}

void Encryptor::ThrowIfDisposed() const {
    if (disposed_) throw Engine::ObjectDisposedException("Encryptor");
}

}  // namespace Brivel
