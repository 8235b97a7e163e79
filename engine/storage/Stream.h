#pragma once

#include <cstdint>
#include <span>

namespace Engine {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

// A sequence of bytes with a position, read and written in place (the platform's abstract byte
// stream). Write takes a mutable buffer because a transforming stream may work on it in place.
//
// Dispose releases what the stream holds; afterwards the stream's operations throw
// ObjectDisposedException. A derived class's destructor calls Dispose().
class Stream {
public:
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t value) = 0;
    virtual void Flush() = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t value) = 0;
    // Up to count bytes into buffer[offset..]; the number read, 0 at the end of the stream.
    virtual int Read(std::span<std::uint8_t> buffer, int offset, int count) = 0;
    virtual void Write(std::span<std::uint8_t> buffer, int offset, int count) = 0;

    void Dispose();
    bool IsDisposed() const { return disposed_; }

protected:
    Stream() = default;
    virtual void Dispose(bool disposing) {}
    // ArgumentOutOfRangeException unless 0 <= offset, 0 <= count and offset + count <= size.
    static void ValidateBufferArguments(std::span<const std::uint8_t> buffer, int offset, int count);
    // ObjectDisposedException once disposed.
    void ThrowIfDisposed() const;

private:
    bool disposed_ = false;
};

}  // namespace Engine
