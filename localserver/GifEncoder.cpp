/*
 * Turns frames of palette indices into the bytes of one looping animated GIF. EncodeSolidGif
 * builds single-colour frames and hands them to EncodeGif, which checks the whole input before it
 * writes a byte and then appends header, colour table, loop block and frames to one string.
 * WriteImageData compresses each frame on its own with a fresh dictionary, and CodeWriter packs
 * the codes of varying width into bytes.
 */
#include "localserver/GifEncoder.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace LocalServer {
namespace {

constexpr int maxCodes = 4096;

// Low byte first, as GIF stores 16-bit numbers: 300 (0x012C) goes out as 2C 01. Bits above the
// sixteenth are dropped.
void PutShort(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Codes go out least significant bit first, in data sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    void Write(int code, int size) {
        // At most 7 bits are left over from the call before, so a 12-bit code makes 19 and fits
        // the 32-bit buffer.
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            bytes_ += static_cast<char>(bits_ & 0xFF);
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void FlushInto(std::string& out) {
        if (count_ > 0) bytes_ += static_cast<char>(bits_ & 0xFF);
        // 600 bytes go out as blocks of 255, 255 and 90, each after its length byte; the zero
        // length that follows ends the image data.
        for (std::size_t at = 0; at < bytes_.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, bytes_.size() - at);
            out += static_cast<char>(length);
            out.append(bytes_, at, length);
        }
        out += '\0';
    }

private:
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::string bytes_;
};

// LZW: extends the prefix while the dictionary knows it, else writes its code and stores the
// longer string. With minCodeSize 2 (clear 4, end 5), the pixels 0 0 0 0 give the codes 4, 0, 6,
// 0, 5. Needs at least one index, which EncodeGif's size checks ensure.
void WriteImageData(std::string& out, const std::vector<std::uint8_t>& indices, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeWriter writer;
    std::unordered_map<std::uint32_t, int> dictionary;
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    writer.Write(clearCode, codeSize);
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | indices[i];
        if (auto found = dictionary.find(key); found != dictionary.end()) {
            prefix = found->second;
            continue;
        }
        writer.Write(prefix, codeSize);
        dictionary.emplace(key, ++lastCode);
        // The decoder widens its codes once its next free code passes the current width.
        if (lastCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
        // Codes have at most 12 bits, so 4095 is the last one. The clear code still goes out at
        // the old width; only then do both sides start over with the short one.
        if (lastCode == maxCodes - 1) {
            writer.Write(clearCode, codeSize);
            dictionary.clear();
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        prefix = indices[i];
    }
    writer.Write(prefix, codeSize);
    writer.Write(endCode, codeSize);
    out += static_cast<char>(minCodeSize);
    writer.FlushInto(out);
}

}  // namespace

std::string EncodeGif(int width, int height, const std::vector<GifColor>& palette, const std::vector<GifFrame>& frames) {
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) throw std::invalid_argument("bad GIF size");
    if (palette.empty() || palette.size() > 256) throw std::invalid_argument("a GIF palette has 1 to 256 colours");
    if (frames.empty()) throw std::invalid_argument("a GIF needs a frame");
    // The table size is a power of two: 3 colours give tableBits 2 and 4 entries, the last one
    // black. A single colour still gets 2 entries.
    int tableBits = 1;
    while ((1u << tableBits) < palette.size()) ++tableBits;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (const auto& frame : frames) {
        if (frame.indices.size() != pixels) throw std::invalid_argument("a GIF frame has the wrong pixel count");
        for (auto index : frame.indices)
            if (index >= palette.size()) throw std::invalid_argument("a GIF frame uses a colour outside the palette");
    }

    std::string out = "GIF89a";
    PutShort(out, width);
    PutShort(out, height);
    out += static_cast<char>(0x80 | 0x70 | (tableBits - 1));  // global table, 8-bit colour resolution
    out += '\0';                                               // background colour index
    out += '\0';                                               // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const GifColor color = i < static_cast<int>(palette.size()) ? palette[i] : GifColor{0, 0, 0};
        out.append(reinterpret_cast<const char*>(color.data()), 3);
    }
    // Loop forever.
    out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    PutShort(out, 0);
    out += '\0';
    for (const auto& frame : frames) {
        out += "\x21\xF9\x04";
        out += static_cast<char>(0x04);  // keep the frame in place for the next one
        PutShort(out, frame.delayCentiseconds);
        out += '\0';  // transparent index (unused)
        out += '\0';
        out += '\x2C';
        PutShort(out, 0);
        PutShort(out, 0);
        PutShort(out, width);
        PutShort(out, height);
        out += '\0';  // no local table, not interlaced
        // GIF allows no code size below 2, even for a two-colour table.
        WriteImageData(out, frame.indices, std::max(2, tableBits));
    }
    out += '\x3B';
    return out;
}

std::string EncodeSolidGif(int width, int height, const std::vector<GifColor>& frameColors, int delayCentiseconds) {
    std::vector<GifFrame> frames;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0));
    for (std::size_t i = 0; i < frameColors.size(); ++i)
        frames.push_back(GifFrame{std::vector<std::uint8_t>(pixels, static_cast<std::uint8_t>(i)), delayCentiseconds});
    return EncodeGif(width, height, frameColors, frames);
}

}  // namespace LocalServer
