/*
 * Walks the first directory of the TIFF block in an EXIF segment until it meets the orientation
 * entry, and turns that entry's value into an ExifOrientation. TiffReader hides the block's byte
 * order but does not check bounds in its reads, so the walk asks Has before reading at an offset
 * taken from the data. Input that does not fit the format ends in Normal, not in an error.
 */
#include "engine/render/ExifOrientation.h"

#include <cstring>

namespace Engine {
namespace {

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t exifHeaderBytes = 6;  // "Exif\0\0"
constexpr std::size_t ifdEntryBytes = 12;

class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> tiff, bool bigEndian) : tiff_(tiff), bigEndian_(bigEndian) {}

    // The subtraction runs only once offset is known to lie within the block, so a huge offset
    // cannot wrap round: with 20 bytes, offset 14 and count 12 fail because 12 > 6.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= tiff_.size() && count <= tiff_.size() - offset;
    }
    std::uint16_t U16(std::size_t offset) const {
        return bigEndian_ ? static_cast<std::uint16_t>(tiff_[offset] << 8 | tiff_[offset + 1])
                          : static_cast<std::uint16_t>(tiff_[offset + 1] << 8 | tiff_[offset]);
    }
    std::uint32_t U32(std::size_t offset) const {
        std::uint32_t high = U16(offset + (bigEndian_ ? 0 : 2));
        std::uint32_t low = U16(offset + (bigEndian_ ? 2 : 0));
        return high << 16 | low;
    }

private:
    std::span<const std::uint8_t> tiff_;
    bool bigEndian_;
};

}  // namespace

ExifOrientation ReadExifOrientation(std::span<const std::uint8_t> app1) {
    if (app1.size() < exifHeaderBytes || std::memcmp(app1.data(), "Exif\0\0", exifHeaderBytes) != 0)
        return ExifOrientation::Normal;
    const auto tiff = app1.subspan(exifHeaderBytes);
    // Eight bytes cover the order mark, the 42 and the directory offset, which are read below
    // without asking Has.
    if (tiff.size() < 8) return ExifOrientation::Normal;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return ExifOrientation::Normal;
    const TiffReader reader(tiff, bigEndian);
    if (reader.U16(2) != 42) return ExifOrientation::Normal;

    // The orientation lives in the first directory (IFD0).
    const std::size_t directory = reader.U32(4);
    if (!reader.Has(directory, 2)) return ExifOrientation::Normal;
    const std::size_t entries = reader.U16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * ifdEntryBytes;
        // The entry count may promise more than the block holds; the search stops at the first
        // entry that does not fit.
        if (!reader.Has(entry, ifdEntryBytes)) break;
        if (reader.U16(entry) != orientationTag) continue;
        if (reader.U16(entry + 2) != shortType || reader.U32(entry + 4) < 1) return ExifOrientation::Normal;
        const std::uint16_t value = reader.U16(entry + 8);  // a single short sits at the start of the value field
        return value >= 1 && value <= 8 ? static_cast<ExifOrientation>(value) : ExifOrientation::Normal;
    }
    return ExifOrientation::Normal;
}

}  // namespace Engine
