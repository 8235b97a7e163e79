#include "framework/core/SecureKey.h"

#include <openssl/crypto.h>

#include "engine/core/Settings.h"

namespace Brivel {

SecureKey SecureKey::Load() { return SecureKey(Engine::Settings::Secret(SettingName)); }

SecureKey::~SecureKey() { Wipe(); }

SecureKey::SecureKey(SecureKey&& other) noexcept : password_(std::move(other.password_)) { other.Wipe(); }

SecureKey& SecureKey::operator=(SecureKey&& other) noexcept {
    if (this != &other) {
        Wipe();
        password_ = std::move(other.password_);
        other.Wipe();
    }
    return *this;
}

void SecureKey::Wipe() {
    // The whole buffer: a short text moved away leaves its characters in place.
    OPENSSL_cleanse(password_.data(), password_.capacity());
    password_.clear();
}

}  // namespace Brivel
