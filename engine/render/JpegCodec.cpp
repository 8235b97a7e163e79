// JPEG through the TurboJPEG API of libjpeg-turbo, which keeps libjpeg's longjmp error handling
// inside the library and reports failures by return value.

#include <turbojpeg.h>

#include <algorithm>
#include <new>

#include "engine/render/ImageCodec.h"

namespace Engine {
namespace {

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

bool ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
    TurboJpegHandle handle(tjInitDecompress());
    if (!handle.get()) {
        error = "JPEG: the decoder could not start";
        return false;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0) {
        error = LibraryError(handle.get());
        return false;
    }
    // A header cut short before its frame decodes as tables only, without a size.
    if (width <= 0 || height <= 0) {
        error = "JPEG: no picture in the file (truncated or corrupt)";
        return false;
    }
    if (!WithinCaps(width, height)) {
        error = "JPEG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is over the size cap";
        return false;
    }
    try {
        image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    } catch (const std::bad_alloc&) {
        error = "JPEG: out of memory";
        return false;
    }
    // Warnings mean lost data (a truncated file, corrupt entropy data): refuse the file rather than
    // show a half-grey picture. The scan limit stops progressive files built to take forever.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgba.data(), width, 0,
                      height, TJPF_RGBA, flags) != 0) {
        error = LibraryError(handle.get());
        return false;
    }
    image.width = width;
    image.height = height;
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
