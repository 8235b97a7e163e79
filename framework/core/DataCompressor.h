#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Task.h"

namespace Brivel {

// Raw deflate (RFC 1951: no zlib or gzip header or trailer) for byte arrays and UTF-8 texts.
// Stateless; any thread may call the synchronous forms. The asynchronous forms run on the calling
// (main) thread and hand back completed tasks: a memory buffer has nothing to wait for.
//
// Decompress fails with InvalidDataException for data that is not raw deflate, for a stream that
// ends before its final block, and for output past the cap (bytes that would inflate without end
// are refused, not followed). Bytes after the final block are ignored.
class DataCompressor {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t DefaultMaxDecompressedBytes = std::size_t{256} << 20;

    static Bytes Compress(std::span<const std::uint8_t> src);
    static Bytes CompressFromString(std::string_view message);
    static Engine::Task<Bytes> CompressAsync(std::span<const std::uint8_t> src);
    static Engine::Task<Bytes> CompressFromStringAsync(std::string_view message);

    static Bytes Decompress(std::span<const std::uint8_t> src,
                            std::size_t maxBytes = DefaultMaxDecompressedBytes);
    // Invalid UTF-8 comes back as U+FFFD, one for each maximal ill-formed sequence. Valid text is
    // kept as it inflates: the stream is inflated twice through a small buffer (once to measure),
    // so the returned text is the only allocation of its size.
    static std::string DecompressToString(std::span<const std::uint8_t> src,
                                          std::size_t maxBytes = DefaultMaxDecompressedBytes);
    static Engine::Task<Bytes> DecompressAsync(std::span<const std::uint8_t> src,
                                               std::size_t maxBytes = DefaultMaxDecompressedBytes);
    static Engine::Task<std::string> DecompressToStringAsync(std::span<const std::uint8_t> src,
                                                             std::size_t maxBytes = DefaultMaxDecompressedBytes);
};

}  // namespace Brivel
