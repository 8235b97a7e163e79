/*
 * Keeps an image as RGBA pixels in the buffer inherited from Texture and offers reads, writes,
 * decoding, encoding and copies from a render texture. Pixel reads and writes first pass
 * ThrowIfNotReadable, then a range check or wrapping, and index the buffer as row * width + column
 * with row 0 at the bottom. RGB24 keeps no alpha, so the writing methods set it to 255 through
 * Stored or a fill. Apply, Reinitialize and the loaders raise the update count; the Set methods
 * and ReadPixels do not call for that themselves, so Apply follows a batch of writes.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"

namespace Engine {

// TopDownBytes copies rows with memcpy at four bytes a pixel, which holds only for a Color32 of
// exactly that size without copy logic of its own.
static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>, "pixels are copied as RGBA bytes");

namespace {

// A rectangle coordinate cut to whole pixels; anything no texture could hold reads as out of range.
int WholePixels(float value) {
    // Converting a float that int cannot hold is undefined, so the range test comes before the
    // cast. The cast cuts towards zero: 3.9 gives 3 and -0.5 gives 0, while NaN, infinity and huge
    // values give -1, which ReadPixels rejects as negative.
    constexpr float limit = 1 << 30;
    return std::isfinite(value) && value > -limit && value < limit ? static_cast<int>(value) : -1;
}

}  // namespace

// The format is set in the initialiser list because FillOpaqueIfNoAlpha reads it in the body.
Texture2D::Texture2D(Passkey, int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    AllocatePixels(width, height);
    FillOpaqueIfNoAlpha();
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    // A bad size throws here, before an object exists. The constructor has to be public for
    // make_shared, and the private Passkey type keeps it for this class.
    CheckSize(width, height);
    return std::make_shared<Texture2D>(Passkey(), width, height, format, mipChain);
}

// Halves the longer side, rounding down, until it reaches 1. A 256 x 64 texture has 9 levels, and
// 5 x 3 has 3 (sides 5, 2, 1).
int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    int levels = 1;
    for (int side = std::max(width(), height()); side > 1; side /= 2) ++levels;
    return levels;
}

void Texture2D::ThrowIfNotReadable() const {
    ThrowIfDestroyed();
    if (!readable_)
        throw InvalidOperationException("Texture '" + name() + "' is not readable: its pixels were made non-readable.");
}

Color32 Texture2D::Stored(Color32 color) const {
    if (!KeepsAlpha()) color.a = 255;
    return color;
}

void Texture2D::FillOpaqueIfNoAlpha() {
    if (KeepsAlpha()) return;
    for (auto& p : pixelBuffer()) p.a = 255;
}

// Shared check of the block methods; `what` names the caller in the message. An empty block passes
// as long as its corner is not beyond the far edges.
void Texture2D::CheckBlock(int x, int y, int blockWidth, int blockHeight, std::size_t count, const char* what) const {
    // Subtracting the block size from the texture size cannot overflow, as x + blockWidth could.
    // With width 8, a block of 3 fits at x = 5 but not at x = 6. This test also has to precede the
    // next one, where a negative size would turn into a huge unsigned number.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x > width() - blockWidth || y > height() - blockHeight)
        throw ArgumentException(std::string(what) + ": the block lies outside the texture.");
    if (count != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight))
        throw ArgumentException(std::string(what) + ": the array size does not match the block size.", "colors");
}

Color Texture2D::GetPixel(int x, int y) const {
    ThrowIfNotReadable();
    return WrappedPixel(x, y);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    ThrowIfNotReadable();
    return SampleBilinear(u, v);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width(), height()); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    ThrowIfNotReadable();
    // The count is computed from the block itself and so always matches; only the range test
    // matters here. It must pass before the reserve below, which would ask for an enormous size if
    // a side were negative.
    CheckBlock(x, y, blockWidth, blockHeight, static_cast<std::size_t>(blockWidth) * blockHeight, "GetPixels");
    auto pixels = pixelBuffer();
    std::vector<Color> result;
    result.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column)
            result.push_back(pixels[static_cast<std::size_t>(row) * width() + column]);
    return result;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    ThrowIfNotReadable();
    auto pixels = pixelBuffer();
    return {pixels.begin(), pixels.end()};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    ThrowIfNotReadable();
    // Writes are dropped outside the texture, whereas GetPixel wraps the same coordinates.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    pixelBuffer()[static_cast<std::size_t>(y) * width() + x] = Stored(Color32(color));
}

void Texture2D::SetPixels(std::span<const Color> colors) { SetPixels(0, 0, width(), height(), colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    ThrowIfNotReadable();
    CheckBlock(x, y, blockWidth, blockHeight, colors.size(), "SetPixels");
    auto pixels = pixelBuffer();
    // Runs through `colors` without gaps while the target index jumps from row to row. CheckBlock
    // has made sure that it ends exactly at colors.size().
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column)
            pixels[static_cast<std::size_t>(row) * width() + column] = Stored(Color32(colors[i++]));
}

void Texture2D::SetPixels32(std::span<const Color32> colors) { SetPixels32(0, 0, width(), height(), colors); }

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors) {
    ThrowIfNotReadable();
    CheckBlock(x, y, blockWidth, blockHeight, colors.size(), "SetPixels32");
    auto pixels = pixelBuffer();
    // Rows are copied whole: every text drawn to a texture comes through here.
    const std::size_t stride = static_cast<std::size_t>(width());
    const std::size_t span = static_cast<std::size_t>(blockWidth);
    const bool opaque = !KeepsAlpha();
    for (int row = 0; row < blockHeight; ++row) {
        // The source is packed at the block's width, the target at the texture's. For a 3 x 2
        // block at (2, 1) in a texture 8 wide, row 1 is read from index 3 and written to index (1
        // + 1) * 8 + 2 = 18.
        const auto from = colors.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * span);
        const auto to = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + row) * stride + x);
        std::copy(from, from + static_cast<std::ptrdiff_t>(span), to);
        if (opaque)
            for (auto p = to; p != to + static_cast<std::ptrdiff_t>(span); ++p) p->a = 255;
    }
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ThrowIfDestroyed();
    // Passing false leaves the flag alone, so Apply never makes a texture readable again; a
    // successful LoadImage or LoadPhoto can.
    if (makeNoLongerReadable) readable_ = false;
    IncrementUpdateCount();
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool hasMipMap) {
    ThrowIfDestroyed();
    try {
        // Allocation goes first because it may throw: format and mip chain are then still the old
        // ones when false is returned. Other exception types pass through to the caller.
        AllocatePixels(width, height);
    } catch (const ArgumentException& e) {
        Debug::LogError("Texture2D.Reinitialize: " + e.Message(), this);
        return false;
    }
    format_ = format;
    mipChain_ = hasMipMap;
    // Must come after format_ is set, since the new format decides whether alpha is filled.
    FillOpaqueIfNoAlpha();
    IncrementUpdateCount();
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> data, bool markNonReadable) {
    // Readability is not required here, because the old pixels are replaced and not read.
    ThrowIfDestroyed();
    DecodedImage image;
    std::string error;
    ImageDecodeOptions options;
    options.bottomRowFirst = true;
    if (!ImageCodec::Decode(data, image, error, options)) {
        Debug::LogWarning("Texture2D.LoadImage: " + error, this);
        return false;
    }
    TakeDecoded(std::move(image), markNonReadable);
    return true;
}

bool Texture2D::LoadPhoto(const std::filesystem::path& file, bool markNonReadable) {
    ThrowIfDestroyed();
    DecodedImage image;
    std::string error;
    // Decoding goes into a local image, so a failure returns before the texture is touched.
    if (!ImageCodec::DecodePhotoFile(file, image, error, true)) {
        Debug::LogWarning("Texture2D.LoadPhoto: " + error, this);
        return false;
    }
    TakeDecoded(std::move(image), markNonReadable);
    return true;
}

void Texture2D::TakeDecoded(DecodedImage image, bool markNonReadable) {
    // The decoded rows are already bottom-up: the memory becomes the texture's as it is.
    AdoptPixels(image.width, image.height, std::move(image.rgba));
    format_ = image.type == ImageFileType::Jpeg ? TextureFormat::RGB24 : TextureFormat::ARGB32;
    readable_ = !markNonReadable;
    IncrementUpdateCount();
}

// Flips the rows for the encoders. In a texture 2 wide and 3 high a row takes 8 bytes, and the
// bottom row, y = 0, lands at byte 16. The target offset counts bytes, the source offset pixels.
std::vector<std::uint8_t> Texture2D::TopDownBytes() const {
    auto pixels = pixelBuffer();
    const std::size_t rowBytes = static_cast<std::size_t>(width()) * 4;
    std::vector<std::uint8_t> bytes(rowBytes * static_cast<std::size_t>(height()));
    for (int y = 0; y < height(); ++y)
        std::memcpy(bytes.data() + static_cast<std::size_t>(height() - 1 - y) * rowBytes,
                    pixels.data() + static_cast<std::size_t>(y) * width(), rowBytes);
    return bytes;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    ThrowIfNotReadable();
    std::vector<std::uint8_t> file;
    std::string error;
    if (!ImageCodec::EncodePng(TopDownBytes(), width(), height(), KeepsAlpha(), file, error))
        Debug::LogError("Texture2D.EncodeToPNG: " + error, this);
    return file;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    ThrowIfNotReadable();
    std::vector<std::uint8_t> file;
    std::string error;
    if (!ImageCodec::EncodeJpeg(TopDownBytes(), width(), height(), quality, file, error))
        Debug::LogError("Texture2D.EncodeToJPG: " + error, this);
    return file;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    ThrowIfNotReadable();
    // No active render texture: the screen.
    RenderTexture* active = RenderTexture::active() ? RenderTexture::active() : &ScreenBuffer::texture();
    int x = WholePixels(source.x());
    int y = WholePixels(source.y());
    int w = WholePixels(source.width());
    int h = WholePixels(source.height());
    // The -1 that WholePixels returns for unusable numbers is caught by the negative tests. Both
    // rectangle checks finish before the first pixel is written, so a throw leaves the texture
    // unchanged.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > active->width() - w || y > active->height() - h)
        throw ArgumentException("ReadPixels: the rectangle lies outside the active render texture.", "source");
    if (destX < 0 || destY < 0 || destX > width() - w || destY > height() - h)
        throw ArgumentException("ReadPixels: the rectangle does not fit into the texture at the destination.", "destX");
    // std::as_const picks the const overload of pixelBuffer, as the source is only read.
    auto from = std::as_const(*active).pixelBuffer();
    auto to = pixelBuffer();
    for (int row = 0; row < h; ++row) {
        const Color32* in = from.data() + static_cast<std::size_t>(y + row) * active->width() + x;
        Color32* out = to.data() + static_cast<std::size_t>(destY + row) * width() + destX;
        // Row by row as they are, unless alpha has to be dropped.
        if (KeepsAlpha())
            std::copy(in, in + w, out);
        else
            for (int column = 0; column < w; ++column) out[column] = Stored(in[column]);
    }
}

}  // namespace Engine
