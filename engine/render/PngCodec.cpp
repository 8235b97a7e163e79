// PNG through libpng. libpng reports errors by longjmp, so every libpng call that may fail runs
// inside a small guarded function holding only trivially destructible locals; the C++ objects
// (buffers, the library handles' owner) live in the callers, which no jump ever crosses.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/render/ImageCodec.h"

namespace Engine {
namespace {

// Ancillary chunks are skipped unread; should libpng still keep one, it is bounded like the pixels.
constexpr png_alloc_size_t maxChunkBytes = png_alloc_size_t{8} << 20;
constexpr png_uint_32 maxCachedChunks = 256;
// Screenshots and other app-drawn pictures: the Up filter and a low zlib level encode four times
// faster than libpng's adaptive filters at level 6, for files about a quarter larger.
constexpr int encodeZlibLevel = 3;

struct PngErrorSink {
    char message[256];
};

struct PngSource {
    const png_byte* data;
    std::size_t size;
    std::size_t offset;
};

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool hasAlpha;
    std::size_t rowBytes;
};

void PngFail(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    if (sink) std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "the file is truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

bool AppendNoThrow(std::vector<std::uint8_t>& out, const png_byte* data, std::size_t length) noexcept {
    try {
        out.insert(out.end(), data, data + length);
        return true;
    } catch (...) {
        return false;
    }
}

void PngWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    if (!AppendNoThrow(*out, data, length)) png_error(png, "out of memory");
}

void PngFlush(png_structp) {}

// Reads the header and sets up conversion of every colour type and depth to 8-bit RGBA.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    bool transparentEntries = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentEntries) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparentEntries;
    if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    header->width = width;
    header->height = height;
    header->hasAlpha = hasAlpha;
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool WritePngRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, bool withAlpha,
                  png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, encodeZlibLevel);
    png_write_info(png, info);
    // Rows are always RGBA in memory; for an RGB file libpng drops the fourth byte.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// The size IHDR claims, read straight from the bytes (IHDR must be the first chunk), so an
// oversized picture is refused before libpng starts. False when the file is too short to say.
bool ClaimedSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    auto bigEndian = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

std::string OverCap(std::uint32_t width, std::uint32_t height) {
    return "PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is over the size cap";
}

class PngReadHandle {
public:
    explicit PngReadHandle(PngErrorSink* sink) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, PngFail, PngWarn);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReadHandle() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReadHandle(const PngReadHandle&) = delete;
    PngReadHandle& operator=(const PngReadHandle&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

class PngWriteHandle {
public:
    explicit PngWriteHandle(PngErrorSink* sink) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, PngFail, PngWarn);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngWriteHandle() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
    PngWriteHandle(const PngWriteHandle&) = delete;
    PngWriteHandle& operator=(const PngWriteHandle&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

bool ImageCodec::DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                           const ImageDecodeOptions& options) {
    std::uint32_t claimedWidth = 0;
    std::uint32_t claimedHeight = 0;
    if (ClaimedSize(bytes, claimedWidth, claimedHeight) && claimedWidth > 0 && claimedHeight > 0 &&
        !WithinCaps(claimedWidth, claimedHeight)) {
        error = OverCap(claimedWidth, claimedHeight);
        return false;
    }
    PngErrorSink sink{};
    PngSource source{bytes.data(), bytes.size(), 0};
    PngReadHandle handle(&sink);
    if (!handle.png() || !handle.info()) {
        error = "PNG: the decoder could not start";
        return false;
    }
    png_set_read_fn(handle.png(), &source, PngRead);
    png_set_user_limits(handle.png(), MaxSide, MaxSide);
    // Only the chunks that make the pixels are read; every other chunk (text, profiles, palettes
    // of suggestions) is skipped as it streams past, so no length it claims is ever allocated.
    png_set_keep_unknown_chunks(handle.png(), PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(handle.png(), maxCachedChunks);
    png_set_chunk_malloc_max(handle.png(), maxChunkBytes);

    PngHeader header{};
    if (!ReadPngHeader(handle.png(), handle.info(), &header)) {
        error = std::string("PNG: ") + sink.message;
        return false;
    }
    if (!WithinCaps(header.width, header.height)) {
        error = OverCap(header.width, header.height);
        return false;
    }
    if (header.rowBytes != static_cast<std::size_t>(header.width) * 4) {
        error = "PNG: unexpected row layout";
        return false;
    }
    try {
        image.rgba = PixelMemory(header.rowBytes * header.height);
        std::vector<png_bytep> rows(header.height);
        for (png_uint_32 y = 0; y < header.height; ++y) {
            const png_uint_32 at = options.bottomRowFirst ? header.height - 1 - y : y;
            rows[y] = image.rgba.data() + at * header.rowBytes;
        }
        if (!ReadPngRows(handle.png(), handle.info(), rows.data())) {
            error = std::string("PNG: ") + sink.message;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = "PNG: out of memory";
        return false;
    }
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.type = ImageFileType::Png;
    image.hasAlpha = header.hasAlpha;
    return true;
}

bool ImageCodec::EncodePng(std::span<const std::uint8_t> rgba, int width, int height, bool withAlpha,
                           std::vector<std::uint8_t>& file, std::string& error) {
    file.clear();
    if (!CheckEncodeInput(rgba, width, height, error)) return false;
    PngErrorSink sink{};
    PngWriteHandle handle(&sink);
    if (!handle.png() || !handle.info()) {
        error = "PNG: the encoder could not start";
        return false;
    }
    png_set_write_fn(handle.png(), &file, PngWrite, PngFlush);
    try {
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        // libpng copies each row before transforming it; the source is never written.
        auto* base = const_cast<png_bytep>(rgba.data());
        for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = base + y * stride;
        if (!WritePngRows(handle.png(), handle.info(), static_cast<png_uint_32>(width),
                          static_cast<png_uint_32>(height), withAlpha, rows.data())) {
            error = std::string("PNG: ") + sink.message;
            file.clear();
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = "PNG: out of memory";
        file.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
