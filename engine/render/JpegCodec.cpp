// JPEG decoding through libjpeg-turbo's libjpeg API, which hands out scanlines as they decode
// (so rows can be converted and placed one strip at a time, and memory follows the data), scales
// in the inverse DCT and reports CMYK and Adobe markers; encoding through its TurboJPEG API.
// libjpeg reports errors by longjmp, so every libjpeg call that may fail runs inside a small
// guarded function holding only trivially destructible locals; the C++ objects live in the
// callers, which no jump ever crosses.

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <turbojpeg.h>

#include "engine/render/ExifOrientation.h"
#include "engine/render/ImageCodec.h"

namespace Engine {
namespace {

// Progressive files built to take forever: no real encoder writes anywhere near this many scans.
constexpr int maxScans = 500;
// libjpeg's own memory (the coefficients of a progressive file): every picture within the caps
// fits, and a header claiming a larger one fails instead of allocating it.
constexpr long maxDecoderMemory = 512L << 20;
// Rows converted and placed at a time: turning a picture on its side writes each target row in
// runs of this many pixels instead of one pixel per cache line.
constexpr int stripRows = 16;

struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

JpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void JpegFailWith(j_common_ptr info, const char* message) {
    auto& errors = ErrorsOf(info);
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
    std::longjmp(errors.jump, 1);
}

[[noreturn]] void JpegFail(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    JpegFailWith(info, message);
}

// Warnings mean lost data (a truncated file, corrupt entropy data): refuse the file rather than
// show a half-grey picture. Trace messages (level 1 and up) are dropped.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) JpegFail(info);
}

void JpegProgress(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && decoder->input_scan_number > maxScans)
        JpegFailWith(info, "the progressive file has too many scans");
}

struct JpegDecoder {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    bool created;
};

bool CreateJpegDecoder(JpegDecoder* decoder, const std::uint8_t* data, std::size_t size, bool saveExif) {
    decoder->info.err = jpeg_std_error(&decoder->errors.manager);
    decoder->errors.manager.error_exit = JpegFail;
    decoder->errors.manager.emit_message = JpegMessage;
    if (setjmp(decoder->errors.jump)) return false;
    jpeg_create_decompress(&decoder->info);
    decoder->created = true;
    decoder->info.mem->max_memory_to_use = maxDecoderMemory;
    decoder->progress.progress_monitor = JpegProgress;
    decoder->info.progress = &decoder->progress;
    jpeg_mem_src(&decoder->info, data, static_cast<unsigned long>(size));
    if (saveExif) jpeg_save_markers(&decoder->info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&decoder->info, TRUE);
    return true;
}

// The smallest of the scale-downs 1, 2, 4 and 8 that fits the caps (only 1 unless `scaleDown`),
// with libjpeg's output size for it; false when none fits.
bool ChooseJpegScale(JpegDecoder* decoder, bool scaleDown, bool* fits) {
    if (setjmp(decoder->errors.jump)) return false;
    *fits = false;
    for (unsigned denominator = 1; denominator <= (scaleDown ? 8u : 1u); denominator *= 2) {
        decoder->info.scale_num = 1;
        decoder->info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&decoder->info);
        if (ImageCodec::WithinCaps(decoder->info.output_width, decoder->info.output_height)) {
            *fits = true;
            break;
        }
    }
    return true;
}

bool StartJpeg(JpegDecoder* decoder) {
    if (setjmp(decoder->errors.jump)) return false;
    jpeg_start_decompress(&decoder->info);
    return true;
}

bool ReadJpegLines(JpegDecoder* decoder, JSAMPARRAY rows, JDIMENSION count) {
    if (setjmp(decoder->errors.jump)) return false;
    for (JDIMENSION done = 0; done < count;) {
        JDIMENSION lines = jpeg_read_scanlines(&decoder->info, rows + done, count - done);
        if (lines == 0) JpegFailWith(reinterpret_cast<j_common_ptr>(&decoder->info), "the picture ended early");
        done += lines;
    }
    return true;
}

bool FinishJpeg(JpegDecoder* decoder) {
    if (setjmp(decoder->errors.jump)) return false;
    jpeg_finish_decompress(&decoder->info);
    return true;
}

// Owns the decoder; destroying it cannot fail.
class JpegDecoderHandle {
public:
    JpegDecoderHandle() { std::memset(&decoder_, 0, sizeof decoder_); }
    ~JpegDecoderHandle() {
        if (decoder_.created) jpeg_destroy_decompress(&decoder_.info);
    }
    JpegDecoderHandle(const JpegDecoderHandle&) = delete;
    JpegDecoderHandle& operator=(const JpegDecoderHandle&) = delete;
    JpegDecoder* get() { return &decoder_; }
    std::string Error() const { return std::string("JPEG: ") + (decoder_.errors.message[0] ? decoder_.errors.message : "error"); }

private:
    JpegDecoder decoder_;
};

ExifOrientation OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) continue;
        auto orientation = ReadExifOrientation({marker->data, marker->data_length});
        if (orientation != ExifOrientation::Normal) return orientation;
    }
    return ExifOrientation::Normal;
}

// Ink to light, in place. Adobe's writers store CMYK inverted (255 is no ink) and say so with their
// APP14 marker; other writers store ink amounts as they are.
void CmykToRgba(std::uint8_t* pixels, std::size_t count, bool inverted) {
    for (std::size_t i = 0; i < count; ++i, pixels += 4) {
        int c = pixels[0], m = pixels[1], y = pixels[2], k = pixels[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        pixels[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        pixels[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        pixels[3] = 255;
    }
}

// Where decoded pixel (x, y) lands in the target: a byte step per column and per row from the
// place of pixel (0, 0), for each of the eight orientations and either row order of the target.
class PixelPlacement {
public:
    PixelPlacement(DecodedImage& target, int sourceWidth, int sourceHeight, ExifOrientation orientation,
                   bool bottomRowFirst)
        : base_(target.rgba.data()), width_(sourceWidth) {
        const std::ptrdiff_t pixel = 4;
        std::ptrdiff_t row = static_cast<std::ptrdiff_t>(target.width) * pixel;
        std::ptrdiff_t top = 0;
        if (bottomRowFirst) {
            top = (target.height - 1) * row;
            row = -row;
        }
        // Target (column, row) = (x0 + x * xx + y * xy, y0 + x * yx + y * yy).
        int x0 = 0, y0 = 0, xx = 1, xy = 0, yx = 0, yy = 1;
        const int lastX = sourceWidth - 1, lastY = sourceHeight - 1;
        switch (orientation) {
            case ExifOrientation::Normal: break;
            case ExifOrientation::MirrorHorizontal: x0 = lastX, xx = -1; break;
            case ExifOrientation::Rotate180: x0 = lastX, xx = -1, y0 = lastY, yy = -1; break;
            case ExifOrientation::MirrorVertical: y0 = lastY, yy = -1; break;
            case ExifOrientation::Transpose: xx = 0, xy = 1, yx = 1, yy = 0; break;
            case ExifOrientation::Rotate90: x0 = lastY, xx = 0, xy = -1, yx = 1, yy = 0; break;
            case ExifOrientation::Transverse: x0 = lastY, xx = 0, xy = -1, y0 = lastX, yx = -1, yy = 0; break;
            case ExifOrientation::Rotate270: xx = 0, xy = 1, y0 = lastX, yx = -1, yy = 0; break;
        }
        origin_ = top + y0 * row + x0 * pixel;
        columnStep_ = yx * row + xx * pixel;
        rowStep_ = yy * row + xy * pixel;
    }

    // `count` decoded rows from row `y` on, packed RGBA.
    void Place(const std::uint8_t* strip, int y, int count) const {
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
        if (columnStep_ == 4) {
            for (int i = 0; i < count; ++i) std::memcpy(base_ + At(0, y + i), strip + i * rowBytes, rowBytes);
            return;
        }
        // Column by column, so that a picture turned on its side is written in runs along its rows.
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* from = strip + static_cast<std::size_t>(x) * 4;
            for (int i = 0; i < count; ++i, from += rowBytes) std::memcpy(base_ + At(x, y + i), from, 4);
        }
    }

    // The target row of decoded row y when rows land on rows as they are, else null.
    std::uint8_t* RowIfUnturned(int y) const { return columnStep_ == 4 ? base_ + At(0, y) : nullptr; }

private:
    std::ptrdiff_t At(int x, int y) const { return origin_ + x * columnStep_ + y * rowStep_; }

    std::uint8_t* base_;
    int width_;
    std::ptrdiff_t origin_ = 0;
    std::ptrdiff_t columnStep_ = 4;
    std::ptrdiff_t rowStep_ = 0;
};

class TurboJpegHandle {
public:
    explicit TurboJpegHandle(tjhandle handle) : handle_(handle) {}
    ~TurboJpegHandle() {
        if (handle_) tjDestroy(handle_);
    }
    TurboJpegHandle(const TurboJpegHandle&) = delete;
    TurboJpegHandle& operator=(const TurboJpegHandle&) = delete;
    tjhandle get() const { return handle_; }

private:
    tjhandle handle_;
};

// A buffer TurboJPEG allocated.
class TurboJpegBuffer {
public:
    ~TurboJpegBuffer() {
        if (data) tjFree(data);
    }
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

std::string LibraryError(tjhandle handle) {
    const char* message = tjGetErrorStr2(handle);
    return std::string("JPEG: ") + (message && *message ? message : "error");
}

}  // namespace

bool ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                            const ImageDecodeOptions& options) {
    JpegDecoderHandle handle;
    JpegDecoder* decoder = handle.get();
    if (!CreateJpegDecoder(decoder, bytes.data(), bytes.size(), options.photo)) {
        error = handle.Error();
        return false;
    }
    auto& info = decoder->info;
    if (info.image_width == 0 || info.image_height == 0) {
        error = "JPEG: no picture in the file (truncated or corrupt)";
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    bool fits = false;
    if (!ChooseJpegScale(decoder, options.photo, &fits)) {
        error = handle.Error();
        return false;
    }
    if (!fits) {
        error = "JPEG of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                " pixels is over the size cap";
        return false;
    }
    const ExifOrientation orientation = options.photo ? OrientationOf(info) : ExifOrientation::Normal;
    if (!StartJpeg(decoder)) {
        error = handle.Error();
        return false;
    }
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (info.output_components != 4) {
        error = "JPEG: unexpected pixel layout";
        return false;
    }
    try {
        image.width = SwapsSides(orientation) ? height : width;
        image.height = SwapsSides(orientation) ? width : height;
        image.rgba = PixelMemory(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const PixelPlacement placement(image, width, height, orientation, options.bottomRowFirst);
        std::vector<std::uint8_t> strip;
        std::vector<JSAMPROW> rows(stripRows);
        for (int y = 0; y < height; y += stripRows) {
            const int count = std::min(stripRows, height - y);
            const bool direct = !cmyk && placement.RowIfUnturned(y);
            if (!direct && strip.empty()) strip.resize(static_cast<std::size_t>(width) * 4 * stripRows);
            for (int i = 0; i < count; ++i)
                rows[i] = direct ? placement.RowIfUnturned(y + i) : strip.data() + static_cast<std::size_t>(i) * width * 4;
            if (!ReadJpegLines(decoder, rows.data(), static_cast<JDIMENSION>(count))) {
                error = handle.Error();
                return false;
            }
            if (direct) continue;
            if (cmyk) CmykToRgba(strip.data(), static_cast<std::size_t>(width) * count, info.saw_Adobe_marker);
            placement.Place(strip.data(), y, count);
        }
    } catch (const std::bad_alloc&) {
        error = "JPEG: out of memory";
        return false;
    }
    if (!FinishJpeg(decoder)) {
        error = handle.Error();
        return false;
    }
    image.type = ImageFileType::Jpeg;
    image.hasAlpha = false;
    return true;
}

bool ImageCodec::EncodeJpeg(std::span<const std::uint8_t> rgba, int width, int height, int quality,
                            std::vector<std::uint8_t>& file, std::string& error) {
    file.clear();
    if (!CheckEncodeInput(rgba, width, height, error)) return false;
    TurboJpegHandle handle(tjInitCompress());
    if (!handle.get()) {
        error = "JPEG: the encoder could not start";
        return false;
    }
    TurboJpegBuffer out;
    if (tjCompress2(handle.get(), rgba.data(), width, 0, height, TJPF_RGBA, &out.data, &out.size, TJSAMP_420,
                    std::clamp(quality, 1, 100), 0) != 0) {
        error = LibraryError(handle.get());
        return false;
    }
    try {
        file.assign(out.data, out.data + out.size);
    } catch (const std::bad_alloc&) {
        error = "JPEG: out of memory";
        file.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
