#pragma once

#include <cstddef>
#include <memory>

namespace Brivel {

// Protected text: 16-bit characters in a buffer of its own that is wiped whenever it is released
// (growth, Clear, destruction), so a password does not linger in freed memory. Move-only.
class SecureString {
public:
    SecureString() = default;
    ~SecureString();
    SecureString(SecureString&& other) noexcept;
    SecureString& operator=(SecureString&& other) noexcept;
    SecureString(const SecureString&) = delete;
    SecureString& operator=(const SecureString&) = delete;

    void AppendChar(char16_t c);
    void Clear();
    int Length() const { return static_cast<int>(length_); }

    // The characters, valid until the next change.
    const char16_t* data() const { return chars_.get(); }

private:
    void Release();

    std::unique_ptr<char16_t[]> chars_;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace Brivel
