#pragma once

#include <string>
#include <string_view>

namespace Brivel {

// The record "Config/SecureKey" that holds the app's password (preference store and encrypted
// asset files). The password is never part of the program: Load() takes it from the install's
// secret setting "SecureKey" (Engine::Settings::Secret: PLUMETTA_SECUREKEY, the settings file, or a
// random value made once per install). The text is wiped when the record is released.
class SecureKey {
public:
    static constexpr std::string_view ResourcePath = "Config/SecureKey";
    static constexpr std::string_view SettingName = "SecureKey";

    // Throws Engine::IOException when a new per-install value cannot be stored.
    static SecureKey Load();

    explicit SecureKey(std::string password) : password_(std::move(password)) {}
    ~SecureKey();
    SecureKey(SecureKey&& other) noexcept;
    SecureKey& operator=(SecureKey&& other) noexcept;
    SecureKey(const SecureKey&) = delete;
    SecureKey& operator=(const SecureKey&) = delete;

    const std::string& Password() const { return password_; }

private:
    void Wipe();

    std::string password_;
};

}  // namespace Brivel
