#include "framework/core/DataCompressor.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

#include "engine/core/Utf16.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/InvalidDataException.h"

namespace Brivel {
namespace {

// Negative window bits select raw deflate in zlib.
constexpr int rawWindowBits = -15;
constexpr std::size_t chunkBytes = 64 * 1024;
// zlib counts in 32-bit units; larger inputs go in in pieces.
constexpr std::size_t maxFeedBytes = std::numeric_limits<uInt>::max();

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Owns a z_stream for one direction and ends it on every path.
class Deflater {
public:
    Deflater() {
        if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    DataCompressor::Bytes Run(std::span<const std::uint8_t> src) {
        DataCompressor::Bytes out;
        std::size_t offset = 0;
        int flush = Z_NO_FLUSH;
        do {
            const std::size_t feed = std::min(src.size() - offset, maxFeedBytes);
            stream_.next_in = const_cast<Bytef*>(src.data() + offset);
            stream_.avail_in = static_cast<uInt>(feed);
            offset += feed;
            flush = offset == src.size() ? Z_FINISH : Z_NO_FLUSH;
            int result = Z_OK;
            do {
                const std::size_t before = out.size();
                out.resize(before + chunkBytes);
                stream_.next_out = out.data() + before;
                stream_.avail_out = static_cast<uInt>(chunkBytes);
                result = deflate(&stream_, flush);
                out.resize(before + chunkBytes - stream_.avail_out);
            } while (stream_.avail_out == 0 && result != Z_STREAM_END);
        } while (flush != Z_FINISH);
        return out;
    }

private:
    z_stream stream_{};
};

class Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream_, rawWindowBits) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    DataCompressor::Bytes Run(std::span<const std::uint8_t> src, std::size_t maxBytes) {
        DataCompressor::Bytes out;
        // An empty source reads as an empty stream, as the platform's inflater reads it.
        if (src.empty()) return out;
        std::size_t offset = 0;
        for (;;) {
            if (stream_.avail_in == 0 && offset < src.size()) {
                const std::size_t feed = std::min(src.size() - offset, maxFeedBytes);
                stream_.next_in = const_cast<Bytef*>(src.data() + offset);
                stream_.avail_in = static_cast<uInt>(feed);
                offset += feed;
            }
            const std::size_t before = out.size();
            // One byte past the cap is enough to tell that the output goes over it.
            const std::size_t left = maxBytes - before;
            const std::size_t room = left >= chunkBytes ? chunkBytes : left + 1;
            out.resize(before + room);
            stream_.next_out = out.data() + before;
            stream_.avail_out = static_cast<uInt>(room);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            out.resize(before + room - stream_.avail_out);
            if (out.size() > maxBytes)
                throw InvalidDataException("The deflate data inflates to more than " + std::to_string(maxBytes) + " bytes.");
            if (result == Z_STREAM_END) return out;
            if (result == Z_DATA_ERROR) throw InvalidDataException("The data is not valid deflate data.");
            if (result == Z_MEM_ERROR) throw std::bad_alloc();
            if (result == Z_BUF_ERROR && stream_.avail_in == 0 && offset == src.size())
                throw InvalidDataException("The deflate data ends before its final block.");
            if (result != Z_OK && result != Z_BUF_ERROR)
                throw InvalidDataException("The data is not valid deflate data.");
        }
    }

private:
    z_stream stream_{};
};

template <class T, class F>
Engine::Task<T> AsTask(F&& work) {
    try {
        return Engine::Tasks::FromResult(work());
    } catch (...) {
        return Engine::Tasks::FromException<T>(std::current_exception());
    }
}

}  // namespace

DataCompressor::Bytes DataCompressor::Compress(std::span<const std::uint8_t> src) { return Deflater().Run(src); }

DataCompressor::Bytes DataCompressor::CompressFromString(std::string_view message) { return Compress(BytesOf(message)); }

Engine::Task<DataCompressor::Bytes> DataCompressor::CompressAsync(std::span<const std::uint8_t> src) {
    return AsTask<Bytes>([&] { return Compress(src); });
}

Engine::Task<DataCompressor::Bytes> DataCompressor::CompressFromStringAsync(std::string_view message) {
    return CompressAsync(BytesOf(message));
}

DataCompressor::Bytes DataCompressor::Decompress(std::span<const std::uint8_t> src, std::size_t maxBytes) {
    return Inflater().Run(src, maxBytes);
}

std::string DataCompressor::DecompressToString(std::span<const std::uint8_t> src, std::size_t maxBytes) {
    const Bytes bytes = Decompress(src, maxBytes);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Engine::ToUtf8(Engine::ToUtf16(raw));
}

Engine::Task<DataCompressor::Bytes> DataCompressor::DecompressAsync(std::span<const std::uint8_t> src,
                                                                    std::size_t maxBytes) {
    return AsTask<Bytes>([&] { return Decompress(src, maxBytes); });
}

Engine::Task<std::string> DataCompressor::DecompressToStringAsync(std::span<const std::uint8_t> src,
                                                                  std::size_t maxBytes) {
    return AsTask<std::string>([&] { return DecompressToString(src, maxBytes); });
}

}  // namespace Brivel
