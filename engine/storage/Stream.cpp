#include "engine/storage/Stream.h"

#include "engine/core/Exceptions.h"

namespace Engine {

void Stream::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Dispose(true);
}

void Stream::ValidateBufferArguments(std::span<const std::uint8_t> buffer, int offset, int count) {
    if (offset < 0) throw ArgumentOutOfRangeException("offset", "Non-negative number required.");
    if (count < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > buffer.size())
        throw ArgumentOutOfRangeException("count", "Offset and length were out of bounds for the array.");
}

void Stream::ThrowIfDisposed() const {
    if (disposed_) throw ObjectDisposedException("Stream");
}

}  // namespace Engine
