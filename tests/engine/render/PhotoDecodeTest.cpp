/*
 * Checks reading photos from files: turning them upright by their EXIF tag, scaling down those
 * over the size caps, and refusing the rest with a reason. The helpers build the JPEGs in memory,
 * a coloured grid to show orientation or a gray ramp to show scaling, and WithApp1 adds a
 * hand-made EXIF block. The fixture writes them to a folder of its own, and the tests read them
 * through ImageCodec::DecodePhotoFile and Texture2D::LoadPhoto. Decoding from bytes is tested as
 * the contrast: it neither turns nor scales. The last test needs no files and feeds damaged blocks
 * straight to ReadExifOrientation.
 */
#include <gtest/gtest.h>

#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/render/ExifOrientation.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using RenderTest::Bytes;
namespace fs = std::filesystem;

namespace {

// A 4 x 2 grid of 16 x 16 blocks, block i (left to right, top row first) in colours[i]: blocks
// as large as a 4:2:0 MCU keep their colours apart in a JPEG.
constexpr int blockSide = 16;
const std::array<Color32, 8> colours = {
    Color32(255, 0, 0, 255),   Color32(0, 255, 0, 255),   Color32(0, 0, 255, 255),     Color32(255, 255, 0, 255),
    Color32(0, 255, 255, 255), Color32(255, 0, 255, 255), Color32(255, 255, 255, 255), Color32(0, 0, 0, 255),
};

Bytes GridJpeg() {
    auto texture = RenderTest::Patterned(
        4 * blockSide, 2 * blockSide,
        [](int x, int y) {
            int row = 1 - y / blockSide;  // texture rows count from the bottom
            // For example, texture pixel (40, 5) has row 1 - 5 / 16 = 1 and column 40 / 16 = 2,
            // which is block 6, white.
            return colours[static_cast<std::size_t>(row * 4 + x / blockSide)];
        },
        TextureFormat::RGB24);
    return texture->EncodeToJPG(95);
}

// The casts keep the low byte only, so 0x010F is written as 01 0F in big-endian order and 0F 01 in
// little-endian.
void PutU16(Bytes& out, std::uint16_t value, bool bigEndian) {
    if (bigEndian) out.insert(out.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    else out.insert(out.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

// Both the order of the halves and the order of bytes within each half must follow the byte order.
// The value 8 becomes 08 00 00 00 in little-endian and 00 00 00 08 in big-endian.
void PutU32(Bytes& out, std::uint32_t value, bool bigEndian) {
    PutU16(out, static_cast<std::uint16_t>(bigEndian ? value >> 16 : value), bigEndian);
    PutU16(out, static_cast<std::uint16_t>(bigEndian ? value : value >> 16), bigEndian);
}

// The body of an EXIF APP1 segment whose first directory holds a camera make and the orientation.
Bytes ExifBlock(std::uint16_t orientation, bool bigEndian) {
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    if (bigEndian) block.insert(block.end(), {'M', 'M'});
    else block.insert(block.end(), {'I', 'I'});
    PutU16(block, 42, bigEndian);
    // TIFF offsets count from the byte-order mark, not from the start of the block, so 8 points at
    // block offset 14.
    PutU32(block, 8, bigEndian);  // the directory follows the header
    PutU16(block, 2, bigEndian);
    PutU16(block, 0x010F, bigEndian);  // Make, ASCII, 4 bytes inline
    PutU16(block, 2, bigEndian);
    PutU32(block, 4, bigEndian);
    block.insert(block.end(), {'C', 'a', 'm', 0});
    PutU16(block, 0x0112, bigEndian);  // Orientation, one SHORT
    PutU16(block, 3, bigEndian);
    PutU32(block, 1, bigEndian);
    // The value field is four bytes wide and a SHORT fills the first two in either byte order, so
    // the zero that follows is padding.
    PutU16(block, orientation, bigEndian);
    PutU16(block, 0, bigEndian);
    PutU32(block, 0, bigEndian);  // no further directory
    return block;
}

// `jpeg` with an APP1 segment holding `body` right after its start marker.
Bytes WithApp1(const Bytes& jpeg, const Bytes& body) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    // The segment length counts its own two bytes but not the marker, so a 44-byte body gives 46.
    // JPEG lengths are big-endian whatever byte order the EXIF block uses. Sixteen bits limit the
    // body to 65533 bytes.
    const std::size_t length = body.size() + 2;
    out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A gray JPEG whose column x has the value x * 255 / (width - 1): cheap to make at camera sizes.
Bytes GrayRampJpeg(int width, int height) {
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gray[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(x * 255 / (width - 1));
    tjhandle handle = tjInitCompress();
    // With a null buffer and no flag against it, TurboJPEG allocates the output itself. The bytes
    // are therefore copied into the result before tjFree releases them.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(handle, gray.data(), width, 0, height, TJPF_GRAY, &data, &size, TJSAMP_GRAY, 90, 0), 0)
        << tjGetErrorStr2(handle);
    Bytes file(data, data + size);
    tjFree(data);
    tjDestroy(handle);
    return file;
}

Color32 PixelOf(const DecodedImage& image, int x, int y) {
    // Decoded images have four bytes per pixel and count rows from the top, unlike textures.
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Block centres of a JPEG at quality 95 stay this close to their colour.
bool Near(Color32 got, Color32 want) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(got[c] - want[c]) > 40) return false;
    return true;
}

class PhotoDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder, which TearDown deletes whole.
        folder = fs::temp_directory_path() / ("plumetta-photo-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const Bytes& bytes) const {
        auto path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Writing the same name again replaces
        // the file, which the loops rely on.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    TestClock clock;
    fs::path folder;
};

}  // namespace

TEST_F(PhotoDecodeTest, EveryExifOrientationTurnsThePhotoUpright) {
    // The upright picture for each orientation, as block numbers of the stored grid
    //   0 1 2 3
    //   4 5 6 7
    // row by row from the top.
    struct Case {
        std::uint16_t orientation;
        int columns;
        std::vector<int> upright;
    };
    const Case cases[] = {
        {1, 4, {0, 1, 2, 3, 4, 5, 6, 7}},
        {2, 4, {3, 2, 1, 0, 7, 6, 5, 4}},  // mirrored left to right
        {3, 4, {7, 6, 5, 4, 3, 2, 1, 0}},  // upside down
        {4, 4, {4, 5, 6, 7, 0, 1, 2, 3}},  // mirrored top to bottom
        {5, 2, {0, 4, 1, 5, 2, 6, 3, 7}},  // mirrored across the main diagonal
        {6, 2, {4, 0, 5, 1, 6, 2, 7, 3}},  // stored a quarter turn anticlockwise: shown turned clockwise
        {7, 2, {7, 3, 6, 2, 5, 1, 4, 0}},  // mirrored across the other diagonal
        {8, 2, {3, 7, 2, 6, 1, 5, 0, 4}},  // shown turned anticlockwise
    };
    const Bytes grid = GridJpeg();
    for (const Case& c : cases) {
        // The tag must be understood in both byte orders; the same grid pixels are used for each.
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (bigEndian ? " MM" : " II"));
            const auto file = Write("photo.jpg", WithApp1(grid, ExifBlock(c.orientation, bigEndian)));
            const int rows = 8 / c.columns;

            DecodedImage image;
            std::string error;
            ASSERT_TRUE(ImageCodec::DecodePhotoFile(file, image, error)) << error;
            // Orientations 5 to 8 swap the sides: the stored 64 x 32 picture becomes 32 x 64.
            ASSERT_EQ(image.width, c.columns * blockSide);
            ASSERT_EQ(image.height, rows * blockSide);
            auto texture = Texture2D::Create(2, 2);
            ASSERT_TRUE(texture->LoadPhoto(file, true));
            ASSERT_EQ(texture->width(), image.width);
            ASSERT_EQ(texture->height(), image.height);
            EXPECT_FALSE(texture->isReadable());
            auto pixels = texture->pixelBuffer();  // the renderer reads it though it is not readable
            for (int i = 0; i < 8; ++i) {
                // Samples block centres, away from edges where JPEG blurs neighbours together. For
                // orientation 6, i = 3 is column 1, row 1, so the point is (24, 24) and must show
                // stored block 1, green. In the 64-row texture that is row 64 - 1 - 24 = 39.
                const int x = (i % c.columns) * blockSide + blockSide / 2;
                const int y = (i / c.columns) * blockSide + blockSide / 2;
                const Color32 want = colours[static_cast<std::size_t>(c.upright[static_cast<std::size_t>(i)])];
                EXPECT_PRED2(Near, PixelOf(image, x, y), want) << "block " << i;
                // Textures count rows from the bottom.
                EXPECT_PRED2(Near, pixels[static_cast<std::size_t>(image.height - 1 - y) * image.width + x], want)
                    << "texture block " << i;
            }
        }
    }
}

TEST_F(PhotoDecodeTest, PicturesFromElsewhereKeepTheirStoredOrientation) {
    const Bytes turned = WithApp1(GridJpeg(), ExifBlock(6, false));
    DecodedImage image;
    std::string error;
    // The block asks for a quarter turn, which would make the width 32 and put block 4, cyan, in
    // this corner. Width 64 and red show that the tag was ignored.
    ASSERT_TRUE(ImageCodec::Decode(turned, image, error)) << error;
    EXPECT_EQ(image.width, 4 * blockSide);
    EXPECT_PRED2(Near, PixelOf(image, 8, 8), colours[0]);
    auto texture = Texture2D::Create(2, 2);
    ASSERT_TRUE(texture->LoadImage(turned));
    EXPECT_EQ(texture->width(), 4 * blockSide);
}

TEST_F(PhotoDecodeTest, LargePhotosDecodeScaledToTheLargestSizeWithinTheCaps) {
    struct Case {
        const char* name;
        int width, height;
        std::uint16_t orientation;
        int wantWidth, wantHeight;
    };
    // Both sides shrink by the same factor: 20000 x 24 becomes 5000 x 6. The 5800 x 5800 photo has
    // about 33.6 million pixels, and half of each side leaves about 8.4 million. Orientation 6
    // also swaps the scaled sides, so the long one ends up as the height.
    const Case cases[] = {
        {"wider than the side cap: half", ImageCodec::MaxSide + 8, 16, 1, ImageCodec::MaxSide / 2 + 4, 8},
        {"five sides wide: a quarter", 20000, 24, 1, 5000, 6},
        {"over the pixel cap: half", 5800, 5800, 1, 2900, 2900},
        {"on its side: half, then turned", ImageCodec::MaxSide + 8, 16, 6, 8, ImageCodec::MaxSide / 2 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes jpeg = GrayRampJpeg(c.width, c.height);
        if (c.orientation != 1) jpeg = WithApp1(jpeg, ExifBlock(c.orientation, false));
        const auto file = Write("large.jpg", jpeg);

        // Anywhere else the caps hold.
        DecodedImage image;
        std::string error;
        // The same bytes must be refused here, which proves that each case really is over a cap
        // and that the success below comes from scaling.
        EXPECT_FALSE(ImageCodec::Decode(jpeg, image, error));
        EXPECT_NE(error.find("over the size cap"), std::string::npos) << error;

        ASSERT_TRUE(ImageCodec::DecodePhotoFile(file, image, error)) << error;
        EXPECT_EQ(image.width, c.wantWidth);
        EXPECT_EQ(image.height, c.wantHeight);
        EXPECT_TRUE(ImageCodec::WithinCaps(image.width, image.height));
        // The ramp survives the scaling: dark on the stored left, light on the stored right.
        const bool turned = c.orientation == 6;
        // A clockwise turn moves the stored left edge to the top, so the ramp then runs downwards
        // and is sampled along y instead of x.
        const Color32 first = turned ? PixelOf(image, 0, 0) : PixelOf(image, 0, image.height / 2);
        const Color32 last = turned ? PixelOf(image, 0, image.height - 1) : PixelOf(image, image.width - 1, 0);
        const Color32 middle = turned ? PixelOf(image, 0, image.height / 2) : PixelOf(image, image.width / 2, 0);
        EXPECT_LT(first.r, 8);
        EXPECT_GT(last.r, 247);
        // Halfway along the ramp is about 127.5; the margin allows for scaling and JPEG loss.
        // Equal red and blue show the gray value spread over the colour channels, with full alpha
        // added.
        EXPECT_NEAR(middle.r, 128, 6);
        EXPECT_EQ(middle.r, middle.b);
        EXPECT_EQ(middle.a, 255);
    }

    auto texture = Texture2D::Create(2, 2);
    ASSERT_TRUE(texture->LoadPhoto(Write("wide.jpg", GrayRampJpeg(20000, 24))));
    EXPECT_EQ(texture->width(), 5000);
    EXPECT_EQ(texture->height(), 6);
    EXPECT_EQ(texture->format(), TextureFormat::RGB24);
}

TEST_F(PhotoDecodeTest, PhotosTooLargeEvenAnEighthAndUnreadableFilesAreRefused) {
    // A header claiming 65000 x 65000: an eighth is still 66 Mpx.
    Bytes claiming = GrayRampJpeg(64, 48);
    const std::size_t sof = RenderTest::FindStartOfFrame(claiming);
    // In a start-of-frame segment the height lies 5 bytes after the marker and the width 7, each
    // as two big-endian bytes. 65000 is 0xFDE8, so FD and E8 are written. The compressed data
    // still belongs to a 64 x 48 image, so the refusal has to come from the header's size.
    for (std::size_t at : {sof + 5, sof + 7}) {
        claiming[at] = 65000 >> 8;
        claiming[at + 1] = 65000 & 0xFF;
    }
    const auto hugeFile = Write("huge.jpg", claiming);
    const auto oversized = folder / "oversized.jpg";
    // resize_file needs an existing file, so one byte is written first. The result is a single
    // byte over the limit, the smallest size that must be refused.
    std::ofstream(oversized).put('\xFF');
    fs::resize_file(oversized, ImageCodec::MaxPhotoFileBytes + 1);  // sparse: nothing is written

    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    // The reasons tell the two limits apart: "over the size cap" concerns the picture's dimensions
    // and "over the cap" the file's bytes, and neither text contains the other. For a missing
    // file, the message must name it.
    const Case cases[] = {
        {"an eighth over the caps", hugeFile, "over the size cap"},
        {"over the photo byte cap", oversized, "over the cap"},
        {"missing", folder / "missing.jpg", "missing.jpg"},
        {"not an image", Write("notes.jpg", {'h', 'i'}), "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(ImageCodec::DecodePhotoFile(c.file, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A failed decode must leave no pixels behind, and a failed LoadPhoto must log a warning
        // and leave the texture at its old width of 3.
        EXPECT_TRUE(image.rgba.empty());

        Testing::LogCapture log;
        auto texture = Texture2D::Create(3, 2);
        EXPECT_FALSE(texture->LoadPhoto(c.file));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Texture2D.LoadPhoto"));
        EXPECT_EQ(texture->width(), 3);
    }
}

TEST(ExifOrientationTest, ReadsTheTagAndTakesAnythingElseAsUpright) {
    // Takes the block by value, so each case damages a fresh copy. Bytes are overwritten in place
    // and the length stays the same.
    auto with = [](Bytes block, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
        return block;
    };
    const Bytes little = ExifBlock(6, false);
    // Offsets in the little-endian block: TIFF header at 6, directory at 14 (count), entries at
    // 16 (Make) and 28 (Orientation: type at 30, count at 32, value at 36).
    struct Case {
        const char* name;
        Bytes block;
        ExifOrientation want;
    };
    // A false entry count alone does no harm: the orientation entry is still reached before the
    // bytes run out, so the answer stays Rotate90. The cut at 38 keeps the value at 36 and 37 but
    // loses the entry's last two bytes, and an incomplete entry is not used. Values 0 and 9 lie
    // just outside the valid range 1 to 8. A wrong type or a count of zero also means upright,
    // even though the value bytes still hold 6.
    const Case cases[] = {
        {"little-endian", little, ExifOrientation::Rotate90},
        {"big-endian", ExifBlock(8, true), ExifOrientation::Rotate270},
        {"empty", {}, ExifOrientation::Normal},
        {"only the name", Bytes(little.begin(), little.begin() + 6), ExifOrientation::Normal},
        {"not exif", with(little, 0, {'J', 'F', 'I', 'F'}), ExifOrientation::Normal},
        {"unknown byte order", with(little, 6, {'I', 'M'}), ExifOrientation::Normal},
        {"not tiff", with(little, 8, {43, 0}), ExifOrientation::Normal},
        {"directory past the end", with(little, 10, {0xF0, 0xFF, 0xFF, 0xFF}), ExifOrientation::Normal},
        {"more entries than bytes", with(little, 14, {0xFF, 0xFF}), ExifOrientation::Rotate90},
        {"cut inside the orientation entry", Bytes(little.begin(), little.begin() + 38), ExifOrientation::Normal},
        {"value 0", with(little, 36, {0, 0}), ExifOrientation::Normal},
        {"value 9", with(little, 36, {9, 0}), ExifOrientation::Normal},
        {"long instead of short", with(little, 30, {4, 0}), ExifOrientation::Normal},
        {"no values", with(little, 32, {0, 0, 0, 0}), ExifOrientation::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadExifOrientation(c.block), c.want);
    }
}
