#pragma once

#include <cstdint>
#include <vector>

#include "engine/storage/Stream.h"

namespace Engine {

// A growable in-memory stream: readable, writable and seekable. Writing past the end grows it,
// filling any gap with zeros.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    ~MemoryStream() override { Dispose(); }

    bool CanRead() const override { return !IsDisposed(); }
    bool CanSeek() const override { return !IsDisposed(); }
    bool CanWrite() const override { return !IsDisposed(); }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t value) override;
    void Flush() override {}
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t value) override;
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
    void Write(std::span<std::uint8_t> buffer, int offset, int count) override;

    // A copy of the whole contents, whatever the position; also after Dispose.
    std::vector<std::uint8_t> ToArray() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

}  // namespace Engine
