// Raw deflate (framework/core/DataCompressor): any bytes either inflate within the cap or fail with
// InvalidDataException, and the bytes themselves deflate and inflate back unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/core/DataCompressor.h"
#include "framework/core/InvalidDataException.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t Cap = std::size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Brivel::DataCompressor;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        Fuzz::Check(DataCompressor::Decompress(bytes, Cap).size() <= Cap, "inflating stops at the cap");
    } catch (const Brivel::InvalidDataException&) {
    }
    const DataCompressor::Bytes packed = DataCompressor::Compress(bytes);
    Fuzz::Check(DataCompressor::Decompress(packed) == DataCompressor::Bytes(bytes.begin(), bytes.end()),
                "deflated bytes inflate back unchanged");
    return 0;
}
