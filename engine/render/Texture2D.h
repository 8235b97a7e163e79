#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Texture.h"

namespace Engine {

struct DecodedImage;

// Every format is stored as RGBA8; the format says whether alpha is kept (RGB24 holds every pixel
// opaque) and which layout a file or a caller asked for.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
ENGINE_ENUM(TextureFormat, RGB24, RGBA32, ARGB32)

// A texture whose pixels the app reads and writes. Coordinates are (x, y) from the bottom-left
// pixel; files are top-down, so decoding and encoding flip the rows.
class Texture2D final : public Texture {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create.
    Texture2D(Passkey, int width, int height, TextureFormat format, bool mipChain);
    ~Texture2D() override;

    // A transparent black texture. ArgumentException for a side outside 1..MaxSize or over MaxPixels.
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = false);

    TextureFormat format() const { return format_; }
    // 1 without a mip chain, else the number of levels down to 1 x 1 (only the first is stored).
    int mipmapCount() const;
    // Pixel reads and writes throw InvalidOperationException once Apply(..., true) or
    // LoadImage(..., true) made the texture non-readable; the renderer still draws it.
    bool isReadable() const { return readable_; }

    // Outside the texture the wrap mode picks the pixel.
    Color GetPixel(int x, int y) const;
    // Bilinear at normalised coordinates, whatever the filter mode (see Texture::SampleBilinear).
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom-left pixel.
    std::vector<Color> GetPixels() const;
    // A block inside the texture; ArgumentException when it is not.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;

    // A pixel outside the texture is ignored.
    void SetPixel(int x, int y, Color color);
    // `colors` must hold exactly width x height (or block) entries, row by row from the bottom-left;
    // a block must lie inside the texture. ArgumentException otherwise.
    void SetPixels(std::span<const Color> colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);

    // Marks the pixels as uploaded (there is no GPU: the renderer reads them directly).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // A new size (and format) with transparent black pixels. False for a size out of range.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool hasMipMap);
    bool Resize(int width, int height) { return Reinitialize(width, height); }
    bool Resize(int width, int height, TextureFormat format, bool hasMipMap) {
        return Reinitialize(width, height, format, hasMipMap);
    }

    // Replaces the texture with a decoded PNG (format ARGB32) or JPEG (format RGB24) and takes its
    // size. A file that is not an image, is truncated, corrupt or over the ImageCodec caps leaves
    // the texture as it was, logs a warning and returns false.
    bool LoadImage(std::span<const std::uint8_t> data, bool markNonReadable = false);
    // The same for a photo the user picked from their files: turned upright by its EXIF
    // orientation, and a JPEG larger than the ImageCodec caps decoded scaled down to fit them.
    bool LoadPhoto(const std::filesystem::path& file, bool markNonReadable = false);
    // Top row first, as image files are. RGB24 gives an RGB PNG, the other formats RGBA. Empty
    // (with an error logged) when encoding fails.
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Alpha is dropped; quality 1..100.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // Copies `source` (pixels of the active render texture, from its bottom-left corner; fractions
    // are cut off) into this texture with its bottom-left pixel at (destX, destY).
    // InvalidOperationException without an active render texture, ArgumentException when the
    // rectangle does not lie inside the active texture or does not fit here.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

private:
    void ThrowIfNotReadable() const;
    bool KeepsAlpha() const { return format_ != TextureFormat::RGB24; }
    Color32 Stored(Color32 color) const;
    void CheckBlock(int x, int y, int blockWidth, int blockHeight, std::size_t count, const char* what) const;
    void FillOpaqueIfNoAlpha();
    void TakeDecoded(DecodedImage image, bool markNonReadable);
    std::vector<std::uint8_t> TopDownBytes() const;

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
};

}  // namespace Engine
