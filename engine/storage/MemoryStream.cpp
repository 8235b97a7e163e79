#include "engine/storage/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
// Keeps offsets within what an int-sized read can address.
constexpr std::int64_t MaxLength = std::numeric_limits<int>::max();
}

std::int64_t MemoryStream::Length() const {
    ThrowIfDisposed();
    return static_cast<std::int64_t>(bytes_.size());
}

std::int64_t MemoryStream::Position() const {
    ThrowIfDisposed();
    return position_;
}

void MemoryStream::SetPosition(std::int64_t value) {
    ThrowIfDisposed();
    if (value < 0 || value > MaxLength) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
    position_ = value;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    ThrowIfDisposed();
    std::int64_t base = 0;
    switch (origin) {
        case SeekOrigin::Begin: base = 0; break;
        case SeekOrigin::Current: base = position_; break;
        case SeekOrigin::End: base = static_cast<std::int64_t>(bytes_.size()); break;
        default: throw ArgumentException("Invalid seek origin.", "origin");
    }
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > MaxLength - base))
        throw IOException("An attempt was made to move the position before the beginning of the stream.");
    position_ = base + offset;
    return position_;
}

void MemoryStream::SetLength(std::int64_t value) {
    ThrowIfDisposed();
    if (value < 0 || value > MaxLength) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
    bytes_.resize(static_cast<std::size_t>(value));
    position_ = std::min(position_, value);
}

int MemoryStream::Read(std::span<std::uint8_t> buffer, int offset, int count) {
    ThrowIfDisposed();
    ValidateBufferArguments(buffer, offset, count);
    const std::int64_t available = static_cast<std::int64_t>(bytes_.size()) - position_;
    const int n = static_cast<int>(std::clamp<std::int64_t>(available, 0, count));
    if (n > 0) std::memcpy(buffer.data() + offset, bytes_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

void MemoryStream::Write(std::span<std::uint8_t> buffer, int offset, int count) {
    ThrowIfDisposed();
    ValidateBufferArguments(buffer, offset, count);
    if (count > MaxLength - position_) throw IOException("Stream was too long.");
    const auto end = static_cast<std::size_t>(position_ + count);
    if (end > bytes_.size()) bytes_.resize(end);
    if (count > 0) std::memcpy(bytes_.data() + position_, buffer.data() + offset, static_cast<std::size_t>(count));
    position_ += count;
}

}  // namespace Engine
