#include "framework/core/DataCompressor.h"

#include <unicode/utf8.h>
#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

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
        std::size_t room = 0;
        Run(
            src, maxBytes,
            [&](std::size_t wanted) {
                room = wanted;
                out.resize(out.size() + room);
                return out.data() + out.size() - room;
            },
            [&](std::size_t written) { out.resize(out.size() - room + written); });
        return out;
    }

    // Inflates into buffers `reserve(n)` hands out (room for n bytes), telling `commit(k)` how
    // many of them each round filled, in order. Throws InvalidDataException as Decompress does.
    template <class Reserve, class Commit>
    void Run(std::span<const std::uint8_t> src, std::size_t maxBytes, Reserve&& reserve, Commit&& commit) {
        // An empty source reads as an empty stream, as the platform's inflater reads it.
        if (src.empty()) return;
        std::size_t offset = 0;
        std::size_t total = 0;
        for (;;) {
            if (stream_.avail_in == 0 && offset < src.size()) {
                const std::size_t feed = std::min(src.size() - offset, maxFeedBytes);
                stream_.next_in = const_cast<Bytef*>(src.data() + offset);
                stream_.avail_in = static_cast<uInt>(feed);
                offset += feed;
            }
            // One byte past the cap is enough to tell that the output goes over it.
            const std::size_t left = maxBytes - total;
            const std::size_t room = left >= chunkBytes ? chunkBytes : left + 1;
            stream_.next_out = reserve(room);
            stream_.avail_out = static_cast<uInt>(room);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t written = room - stream_.avail_out;
            total += written;
            if (total > maxBytes)
                throw InvalidDataException("The deflate data inflates to more than " + std::to_string(maxBytes) + " bytes.");
            commit(written);
            if (result == Z_STREAM_END) return;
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

// Reads UTF-8 that arrives in pieces and hands on what it reads, with U+FFFD for each maximal
// ill-formed subsequence (as Engine::ToUtf16 reads it); a sequence cut by the end of a piece waits
// for the next one.
class Utf8Repairer {
public:
    // `emit(bytes, size)` receives the text in order.
    template <class Emit>
    void Feed(const std::uint8_t* data, std::size_t size, Emit&& emit) {
        std::size_t at = 0;
        // First complete a sequence the last piece left open.
        while (pendingSize_ > 0 && at < size) {
            pending_[pendingSize_++] = data[at++];
            if (!Incomplete(pending_, pendingSize_)) {
                ReadAll(pending_, pendingSize_, emit);
                pendingSize_ = 0;
            }
        }
        if (at == size) return;
        std::size_t end = size;
        // A sequence the piece ends inside waits for the next one.
        for (std::size_t back = 1; back <= 3 && back <= size - at; ++back) {
            const std::uint8_t byte = data[size - back];
            if (U8_IS_TRAIL(byte)) continue;
            if (Incomplete(data + size - back, back)) end = size - back;
            break;
        }
        ReadAll(data + at, end - at, emit);
        for (std::size_t i = end; i < size; ++i) pending_[pendingSize_++] = data[i];
    }

    template <class Emit>
    void Finish(Emit&& emit) {
        ReadAll(pending_, pendingSize_, emit);
        pendingSize_ = 0;
    }

private:
    // Whether `bytes` is the start of a well-formed sequence that needs more bytes.
    static bool Incomplete(const std::uint8_t* bytes, std::size_t size) {
        if (size == 0 || size >= 4 || !U8_IS_LEAD(bytes[0])) return false;
        const std::size_t needed = 1 + static_cast<std::size_t>(U8_COUNT_TRAIL_BYTES(bytes[0]));
        if (size >= needed) return false;
        // Every byte so far must fit the sequence, or it is ill-formed already.
        UChar32 c;
        int32_t i = 0;
        U8_NEXT_OR_FFFD(bytes, i, static_cast<int32_t>(size), c);
        return static_cast<std::size_t>(i) == size;
    }

    template <class Emit>
    static void ReadAll(const std::uint8_t* bytes, std::size_t size, Emit& emit) {
        constexpr std::uint8_t replacement[] = {0xEF, 0xBF, 0xBD};
        const auto length = static_cast<int32_t>(size);
        int32_t i = 0;
        std::size_t runStart = 0;
        while (i < length) {
            const int32_t start = i;
            UChar32 c;
            U8_NEXT_OR_FFFD(bytes, i, length, c);
            // A well-formed U+FFFD in the text reads three bytes; a replaced sequence reads its own.
            if (c == 0xFFFD && !(i - start == 3 && bytes[start] == 0xEF && bytes[start + 1] == 0xBF && bytes[start + 2] == 0xBD)) {
                if (static_cast<std::size_t>(start) > runStart) emit(bytes + runStart, static_cast<std::size_t>(start) - runStart);
                emit(replacement, sizeof replacement);
                runStart = static_cast<std::size_t>(i);
            }
        }
        if (size > runStart) emit(bytes + runStart, size - runStart);
    }

    std::uint8_t pending_[4] = {};
    std::size_t pendingSize_ = 0;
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
    // Two passes through a small buffer: the first measures the checked text, the second writes it
    // into a string of exactly that size, so the text is the only large allocation.
    std::vector<std::uint8_t> buffer(chunkBytes);
    auto inflateInto = [&](auto&& emit) {
        Utf8Repairer text;
        Inflater().Run(
            src, maxBytes, [&](std::size_t) { return buffer.data(); },
            [&](std::size_t written) { text.Feed(buffer.data(), written, emit); });
        text.Finish(emit);
    };
    std::size_t length = 0;
    inflateInto([&](const std::uint8_t*, std::size_t size) { length += size; });
    std::string out;
    out.reserve(length);
    inflateInto([&](const std::uint8_t* bytes, std::size_t size) { out.append(reinterpret_cast<const char*>(bytes), size); });
    return out;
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
