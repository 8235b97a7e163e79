/*
 * Keeps 16-bit characters in a heap buffer that grows by doubling. Every path that gives a buffer
 * up goes through Release, which wipes it before freeing it.
 */
#include "framework/core/SecureString.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace Brivel {

SecureString::~SecureString() { Release(); }

SecureString::SecureString(SecureString&& other) noexcept
    : chars_(std::move(other.chars_)), length_(other.length_), capacity_(other.capacity_) {
    // The moved pointer is null, so the counts must be zero too, or the next AppendChar on other
    // would write through null.
    other.length_ = 0;
    other.capacity_ = 0;
}

SecureString& SecureString::operator=(SecureString&& other) noexcept {
    if (this != &other) {
        Release();
        chars_ = std::move(other.chars_);
        length_ = other.length_;
        capacity_ = other.capacity_;
        other.length_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

void SecureString::AppendChar(char16_t c) {
    if (length_ == capacity_) {
        // Capacity runs 0, 16, 32, 64.
        const std::size_t capacity = std::max<std::size_t>(16, capacity_ * 2);
        auto grown = std::make_unique<char16_t[]>(capacity);
        if (length_ > 0) std::memcpy(grown.get(), chars_.get(), length_ * sizeof(char16_t));
        // Release zeroes length_, so it is saved first; the old characters are already copied.
        const std::size_t length = length_;
        Release();
        chars_ = std::move(grown);
        length_ = length;
        capacity_ = capacity;
    }
    chars_[length_++] = c;
}

void SecureString::Clear() { Release(); }

void SecureString::Release() {
    if (chars_) OPENSSL_cleanse(chars_.get(), capacity_ * sizeof(char16_t));
    chars_.reset();
    length_ = 0;
    capacity_ = 0;
}

}  // namespace Brivel
