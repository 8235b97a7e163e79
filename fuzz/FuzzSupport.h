#pragma once

// Small pieces the fuzz targets share.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Fuzz {

// A rule the code under test must keep has broken: abort, so that libFuzzer keeps the input.
inline void Check(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", rule);
    std::abort();
}

// Reads an input from the front: option bytes first, then the rest as the text or bytes to parse.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // 0 once the input is used up.
    std::uint8_t Byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }

    // The bytes up to the next newline (which is dropped), or all that is left.
    std::string_view Line() {
        const std::string_view rest = Rest();
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        Skip(end == std::string_view::npos ? rest.size() : end + 1);
        return line;
    }

    std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void Skip(std::size_t n) {
        data_ += n;
        size_ -= n;
    }

    const std::uint8_t* data_;
    std::size_t size_;
};

// Pairs of bytes as 16-bit units, little-endian; an odd last byte is dropped.
inline std::u16string Units16(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

}  // namespace Fuzz
