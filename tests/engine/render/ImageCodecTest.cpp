/*
 * Checks PNG and JPEG encoding and decoding through ImageCodec and through Texture2D::LoadImage.
 * The input comes from the engine's own encoders, from PNG chunks put together by hand, or
 * straight from libjpeg and TurboJPEG where a special kind of file is needed. A refused file makes
 * Decode return false with an error text, while LoadImage returns false, logs a warning and leaves
 * the texture alone. DecodedImage holds the top row first and textures the bottom row first, so
 * the expected pixels depend on which of them is read. Memory use is measured through Linux's
 * /proc files.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>  // before jpeglib.h
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <turbojpeg.h>

#include "engine/core/TestClock.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using RenderTest::Bytes;

namespace {

// Changes slowly from pixel to pixel, so JPEG loses little of it. At 64 x 48 the largest values
// are 63 * 4 = 252 and 47 * 5 = 235; a larger picture would soon wrap round in the byte and gain
// hard edges.
Color32 Gradient(int x, int y) {
    return {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128, 255};
}

// A texture decoded from `file`, or null (with the refusal logged) when LoadImage refused it.
std::shared_ptr<Texture2D> Loaded(const Bytes& file) {
    // The starting size does not matter: a successful LoadImage gives the texture the size and
    // format of the file.
    auto texture = Texture2D::Create(2, 2);
    return texture->LoadImage(file) ? texture : nullptr;
}

Bytes SmallJpeg() { return RenderTest::Patterned(64, 48, Gradient, TextureFormat::RGB24)->EncodeToJPG(90); }

// Builds the same gradient as SmallJpeg but calls TurboJPEG directly, because the progressive flag
// has to be passed to the compressor.
Bytes SmallProgressiveJpeg() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128});
    tjhandle handle = tjInitCompress();
    // With a null pointer and size 0 TurboJPEG allocates the output itself, so it must be released
    // with tjFree once the bytes are copied.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // The 0 after the width is the pitch and means that rows follow each other without padding.
    EXPECT_EQ(tjCompress2(handle, rgb.data(), 64, 0, 48, TJPF_RGB, &data, &size, TJSAMP_420, 90, TJFLAG_PROGRESSIVE), 0);
    Bytes file(data, data + size);
    tjFree(data);
    tjDestroy(handle);
    return file;
}

// A small JPEG with a frame header claiming another size; its data still holds 64 x 48 pixels.
Bytes JpegClaiming(int width, int height, bool progressive = false) {
    Bytes jpeg = progressive ? SmallProgressiveJpeg() : SmallJpeg();
    std::size_t sof = RenderTest::FindStartOfFrame(jpeg);
    // From the marker on come two marker bytes, two length bytes and the sample precision, so the
    // height starts at offset 5 and the width at 7, high byte first. 8000 is 0x1F40 and is written
    // as 0x1F, 0x40. Both sizes must fit in 16 bits.
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

// VmHWM is the highest resident size so far, in KiB. The number is found by skipping the 6
// characters of the label; std::stol passes over the blanks before it and stops at the unit. Where
// the file cannot be opened the loop never runs and the result is empty.
std::optional<long> PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

// How far the peak resident memory rose while `work` ran, in MiB; nothing where the kernel cannot
// reset the peak (clear_refs 5 resets it to the current resident size).
std::optional<double> PeakGrowthMiB(const std::function<void()>& work) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        // The stream buffers its output, so without the flush a refused write would not show in
        // the check that follows.
        reset.flush();
        // This return comes before `work` is called, so a caller must not rely on `work` having
        // run when the result is empty.
        if (!reset) return std::nullopt;
    }
    // Read after the reset, so it is the current size and not a peak left by an earlier test.
    auto before = PeakResidentKiB();
    work();
    auto after = PeakResidentKiB();
    if (!before || !after) return std::nullopt;
    return static_cast<double>(*after - *before) / 1024.0;
}

// What refusing a file that lies about its size or a chunk's length may cost: libraries' own small
// buffers, plus, under AddressSanitizer, the shadow it writes when the untouched pixel memory of
// a claimed 8192 x 4096 is freed (one byte for every eight).
#if defined(__SANITIZE_ADDRESS__)
constexpr double claimCostLimitMiB = 8 + 128.0 / 8;
#else
// With the sanitizer the limit is 8 + 16 = 24 MiB: 8192 x 4096 pixels at 4 bytes are 128 MiB, and
// an eighth of that is 16.
constexpr double claimCostLimitMiB = 8;
#endif

// A valid 2 x 2 header, then a chunk of `type` claiming 0x7FFFFFFF bytes of which 3 are present.
Bytes PngWithLyingChunk(const char* type) {
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    RenderTest::PutBigEndian(header, 2);
    RenderTest::PutBigEndian(header, 2);
    // Bit depth 8 and colour type 6, which is RGBA, then the default compression, filter and no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    RenderTest::PutChunk(file, "IHDR", header);
    // The largest length the PNG format permits. It is written directly, with no checksum after
    // the data, because the chunk is meant to break off.
    RenderTest::PutBigEndian(file, 0x7FFFFFFF);
    // Copies exactly four characters, so `type` must have at least that many.
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), {'k', 0, 'v'});
    return file;
}

// A CMYK JPEG written with libjpeg: as Adobe's writers do (inverted ink, APP14 marker, optionally
// the YCCK transform), or plain (ink as it is, no marker).
enum class CmykKind { Adobe, AdobeYcck, Plain };

// Each entry of `ink` is cyan, magenta, yellow and black, from 0 for none to 255 for full, row by
// row with width * height entries. The kinds differ in how the same ink is stored, so a decoder
// must bring all of them back to the same picture.
Bytes CmykJpeg(const std::vector<std::array<std::uint8_t, 4>>& ink, int width, int height, CmykKind kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no failure is handled
    // below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory and may move it as it grows. The
    // pointer and size are final only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that must be set first. They also choose the
    // stored colour space, so the explicit choice has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, kind == CmykKind::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    // jpeg_set_colorspace switches the marker on for CMYK and YCCK, so turning it off for the
    // plain kind works only after that call.
    info.write_Adobe_marker = kind != CmykKind::Plain;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            auto value = ink[static_cast<std::size_t>(info.next_scanline) * width + x];
            // For the Adobe kinds full ink, 255, is stored as 0 and no ink as 255.
            for (int c = 0; c < 4; ++c)
                row[static_cast<std::size_t>(x) * 4 + c] = kind == CmykKind::Plain ? value[c] : 255 - value[c];
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

}  // namespace

TEST(ImageCodecTest, PngRoundTripIsLossless) {
    TestClock clock;
    struct Case {
        int width, height;
        TextureFormat format;
    };
    // Odd sizes, a single pixel and a wide flat picture go through each step, with and without an
    // alpha channel in the source.
    for (const Case& c : {Case{37, 23, TextureFormat::RGBA32}, Case{37, 23, TextureFormat::RGB24},
                          Case{1, 1, TextureFormat::ARGB32}, Case{300, 2, TextureFormat::RGBA32}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::string(*Enums::NameOf(c.format)));
        auto source = RenderTest::Patterned(c.width, c.height, RenderTest::Pattern, c.format);
        auto file = source->EncodeToPNG();
        ASSERT_EQ(ImageCodec::DetectType(file), ImageFileType::Png);

        auto decoded = Loaded(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), c.width);
        EXPECT_EQ(decoded->height(), c.height);
        // A PNG gives an ARGB32 texture whatever format it was made from; an RGB24 source comes
        // back with full alpha.
        EXPECT_EQ(decoded->format(), TextureFormat::ARGB32);
        EXPECT_EQ(decoded->GetPixels32(), source->GetPixels32());
        if (c.format == TextureFormat::RGB24) {
            EXPECT_EQ(decoded->GetPixel(3, 1).a, 1.0f);
        }
    }
}

TEST(ImageCodecTest, JpegRoundTripStaysCloseAndQualityTradesSize) {
    TestClock clock;
    auto source = RenderTest::Patterned(64, 48, Gradient, TextureFormat::RGB24);
    auto file = source->EncodeToJPG(90);
    ASSERT_EQ(ImageCodec::DetectType(file), ImageFileType::Jpeg);

    auto decoded = Loaded(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
    ASSERT_EQ(decoded->width(), 64);
    ASSERT_EQ(decoded->height(), 48);
    // `worst` bounds the largest error of a single channel and `total` the mean, so neither one
    // bad spot nor a slight shift of the whole picture passes unnoticed.
    int worst = 0;
    long total = 0;
    auto got = decoded->GetPixels32();
    auto want = source->GetPixels32();
    for (std::size_t i = 0; i < got.size(); ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            int d = std::abs(got[i][channel] - want[i][channel]);
            worst = std::max(worst, d);
            total += d;
        }
        EXPECT_EQ(got[i].a, 255);
    }
    EXPECT_LE(worst, 16);
    // Three channels are compared per pixel, so the mean divides by 64 * 48 * 3 = 9216 values.
    EXPECT_LE(static_cast<double>(total) / (got.size() * 3), 3.0);

    EXPECT_LT(source->EncodeToJPG(20).size(), source->EncodeToJPG(95).size());
    // Out-of-range qualities are clamped rather than refused.
    EXPECT_FALSE(source->EncodeToJPG(0).empty());
    EXPECT_FALSE(source->EncodeToJPG(500).empty());
}

TEST(ImageCodecTest, FilesHoldTheTopRowFirst) {
    TestClock clock;
    // Bottom half red, top half blue: large blocks so JPEG keeps them apart.
    auto halves = [](int, int y) { return y < 8 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255); };
    // At 16 x 16 each colour fills whole 8 x 8 JPEG blocks, so the edge between them does not run
    // through a block.
    auto texture = RenderTest::Patterned(16, 16, halves);
    for (const Bytes& file : {texture->EncodeToPNG(), texture->EncodeToJPG(95)}) {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(ImageCodec::Decode(file, image, error)) << error;
        const std::uint8_t* firstRow = image.rgba.data();
        // 15 rows of 16 pixels at 4 bytes put the last row at byte 960.
        const std::uint8_t* lastRow = image.rgba.data() + 15 * 16 * 4;
        // The margins of 30 and 220 are for the JPEG; one pair of bounds serves both files.
        EXPECT_LT(firstRow[0], 30);  // blue on top
        EXPECT_GT(firstRow[2], 220);
        EXPECT_GT(lastRow[0], 220);  // red at the bottom
        EXPECT_LT(lastRow[2], 30);
    }
}

TEST(ImageCodecTest, DecodesEveryPngColourTypeToRgba) {
    TestClock clock;
    struct Case {
        const char* name;
        RenderTest::HandPng png;
        // These are compared with GetPixels32. Where a file has more than one row, its order is
        // therefore the reverse of the rows given to HandPng.
        std::vector<Color32> bottomRowFirst;  // texture pixels from (0, 0)
        bool hasAlpha;
    };
    RenderTest::HandPng gray{2, 1, 8, 0, {{0x10, 0xF0}}};
    RenderTest::HandPng grayAlpha{2, 1, 8, 4, {{0x10, 0x80, 0xF0, 0x00}}};
    // Each row is one byte with a pixel per bit from the high end: 101 gives white, black, white.
    // The five bits after the third pixel are padding and must not become pixels.
    RenderTest::HandPng oneBitGray{3, 2, 1, 0, {{0b10100000}, {0b01000000}}};
    // Samples of 16 bits are reduced to 8: 0xFFFF becomes 255 and 0x8080 becomes 128.
    RenderTest::HandPng rgb16{1, 1, 16, 2, {{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}}};
    RenderTest::HandPng rgba16{1, 1, 16, 6, {{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}}};
    // Two bits per pixel: 00, 01, 10 and 11 select entries 0 to 3 in turn, so each palette entry
    // is used once.
    RenderTest::HandPng palette{4, 1, 2, 3, {{0b00011011}}};
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    palette.transparency = {255, 128, 0};  // the fourth entry stays opaque
    const Case cases[] = {
        {"gray", gray, {{0x10, 0x10, 0x10, 255}, {0xF0, 0xF0, 0xF0, 255}}, false},
        {"gray+alpha", grayAlpha, {{0x10, 0x10, 0x10, 0x80}, {0xF0, 0xF0, 0xF0, 0}}, true},
        // File rows top first: the texture's bottom row is the file's second row.
        {"1-bit gray", oneBitGray, {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
                                    {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}, false},
        {"16-bit rgb", rgb16, {{255, 0, 128, 255}}, false},
        {"16-bit rgba", rgba16, {{0, 255, 0, 128}}, true},
        {"palette with tRNS", palette, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 9, 9, 255}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.png.Build();
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(ImageCodec::Decode(file, image, error)) << error;
        // The flag follows what the file declares, so a palette with transparency counts as having
        // alpha even though its colour type has no alpha channel.
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);

        auto texture = Loaded(file);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), static_cast<int>(c.png.width));
        EXPECT_EQ(texture->height(), static_cast<int>(c.png.height));
        EXPECT_EQ(texture->GetPixels32(), c.bottomRowFirst);
    }
}

TEST(ImageCodecTest, RefusesFilesThatAreNotImages) {
    TestClock clock;
    Bytes badCrc = RenderTest::Patterned(8, 8, RenderTest::Pattern)->EncodeToPNG();
    badCrc[30] ^= 0x01;  // inside the IHDR data: its CRC no longer matches
    RenderTest::HandPng headerOnly(2, 1, 8, 0, {{1, 2}});
    // Leaves a well-formed header with no pixel data behind it, so the refusal cannot come from
    // the header.
    headerOnly.withImageData = false;
    Bytes noImageData = headerOnly.Build();
    Bytes pngGarbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes jpegGarbage = {0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x42, 0x42, 0x42};
    Bytes text = {'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        Bytes file;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"text", text}, Case{"png signature then garbage", pngGarbage},
                          Case{"jpeg signature then garbage", jpegGarbage}, Case{"png with a bad crc", badCrc},
                          Case{"png without image data", noImageData}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the warning of one file from satisfying the check for
        // the next.
        Testing::LogCapture log;
        // The size and format are unlike those the other tests load into, so a texture that was
        // reset or partly overwritten shows up below.
        auto texture = RenderTest::Patterned(3, 2, RenderTest::Pattern);
        auto before = texture->GetPixels32();
        EXPECT_FALSE(texture->LoadImage(c.file));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Texture2D.LoadImage"));
        // Nothing is lost: the texture keeps its size, format and pixels.
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
        EXPECT_EQ(texture->GetPixels32(), before);
    }
}

TEST(ImageCodecTest, RefusesTruncatedFilesAtEveryCut) {
    TestClock clock;
    Bytes png = RenderTest::Patterned(40, 30, RenderTest::Pattern)->EncodeToPNG();
    Bytes jpeg = SmallJpeg();
    // The two formats end differently, but even a single missing byte at the end must be refused:
    // it breaks the PNG's closing chunk or the JPEG's two-byte end marker. The cut at 40 falls
    // after the PNG's signature and IHDR, which take 33 bytes.
    for (const Bytes* file : {&png, &jpeg}) {
        // Cuts in the signature, the header, the pixel data and the last bytes.
        for (std::size_t cut : {std::size_t{3}, std::size_t{12}, std::size_t{40}, file->size() / 3, file->size() / 2,
                                file->size() - 3, file->size() - 1}) {
            SCOPED_TRACE((file == &png ? "png cut at " : "jpeg cut at ") + std::to_string(cut));
            Testing::LogCapture log;
            Bytes truncated(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(cut));
            DecodedImage image;
            std::string error;
            EXPECT_FALSE(ImageCodec::Decode(truncated, image, error));
            EXPECT_FALSE(error.empty());
            // No partly decoded picture may be handed out along with the error.
            EXPECT_TRUE(image.rgba.empty());
            EXPECT_FALSE(Loaded(truncated));
            // Both calls above ran under this capture, so a count of one also shows that Decode
            // reports through `error` and leaves the warning to LoadImage.
            EXPECT_EQ(log.Count(LogType::Warning), 1u);
        }
    }
}

TEST(ImageCodecTest, RefusesHeadersOverTheCapsBeforeDecoding) {
    TestClock clock;
    auto pngClaiming = [](std::uint32_t width, std::uint32_t height) {
        RenderTest::HandPng png(width, height, 8, 6);
        // The file has no pixels at all, yet the error expected below is the one about size. That
        // can only be so if the claimed size is judged before the decoder looks for image data.
        png.withImageData = false;
        return png.Build();
    };
    auto jpegClaiming = [](int width, int height) { return JpegClaiming(width, height); };
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"png 100000 x 100000", pngClaiming(100000, 100000)},
        {"png wider than the side cap", pngClaiming(ImageCodec::MaxSide + 1, 4)},
        {"png over the pixel cap", pngClaiming(8000, 8000)},
        {"jpeg 65000 x 65000", jpegClaiming(65000, 65000)},
        {"jpeg taller than the side cap", jpegClaiming(16, ImageCodec::MaxSide + 1)},
        {"jpeg over the pixel cap", jpegClaiming(8000, 8000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(c.file, image, error));
        EXPECT_NE(error.find("over the size cap"), std::string::npos) << error;
        Testing::LogCapture log;
        EXPECT_FALSE(Loaded(c.file));
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
    }
    // The quotient is rounded down, so this rectangle is at or just under the pixel cap. One more
    // row always passes it: if the caps were 10 pixels and a side of 4, then 4 x 2 fits and 4 x 3
    // does not.
    EXPECT_TRUE(ImageCodec::WithinCaps(ImageCodec::MaxSide, ImageCodec::MaxPixels / ImageCodec::MaxSide));
    EXPECT_FALSE(ImageCodec::WithinCaps(ImageCodec::MaxSide, ImageCodec::MaxPixels / ImageCodec::MaxSide + 1));
}

TEST(ImageCodecTest, RefusesFilesOverTheByteCap) {
    TestClock clock;
    Bytes file = RenderTest::Patterned(4, 4, RenderTest::Pattern)->EncodeToPNG();
    // The padding makes the file one byte too long while its picture stays 4 x 4, so only the byte
    // count can be the reason for refusing it.
    file.resize(ImageCodec::MaxEncodedBytes + 1, 0);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(file, image, error));
    // This wording differs from "over the size cap", which is the message for dimensions, so the
    // two refusals cannot be confused.
    EXPECT_NE(error.find("over the cap"), std::string::npos) << error;

    // Bytes after the end of the PNG are ignored, so at the cap the same file decodes.
    file.resize(ImageCodec::MaxEncodedBytes);
    EXPECT_TRUE(ImageCodec::Decode(file, image, error)) << error;
}

TEST(ImageCodecTest, EncodersCheckTheirInput) {
    TestClock clock;
    std::vector<std::uint8_t> rgba(2 * 2 * 4, 0);
    Bytes file;
    std::string error;
    // The buffer holds 2 * 2 * 4 = 16 bytes, while 3 x 2 pixels would need 24.
    EXPECT_FALSE(ImageCodec::EncodePng(rgba, 3, 2, true, file, error));
    EXPECT_FALSE(ImageCodec::EncodeJpeg(rgba, 0, 2, 75, file, error));
    // Checked after both refusals: neither encoder may leave output behind when it fails.
    EXPECT_TRUE(file.empty());
    EXPECT_TRUE(ImageCodec::EncodePng(rgba, 2, 2, true, file, error)) << error;
}

TEST(ImageCodecTest, ClaimedSizesAndLengthsCostNoMemory) {
    TestClock clock;
    RenderTest::HandPng noPixels(8192, 4096, 8, 6);
    noPixels.withImageData = false;
    // One row of pixels where 4096 are claimed.
    RenderTest::HandPng oneRow(8192, 4096, 8, 0, {Bytes(8192, 0x40)});
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"png claiming 8192 x 4096 without pixels", noPixels.Build()},
        {"png claiming 8192 x 4096 with one row", oneRow.Build()},
        {"jpeg claiming 8192 x 4096", JpegClaiming(8192, 4096)},
        {"progressive jpeg claiming 8192 x 4096", JpegClaiming(8192, 4096, true)},
        {"tEXt claiming 2 GiB", PngWithLyingChunk("tEXt")},
        {"zTXt claiming 2 GiB", PngWithLyingChunk("zTXt")},
        {"iTXt claiming 2 GiB", PngWithLyingChunk("iTXt")},
        {"sPLT claiming 2 GiB", PngWithLyingChunk("sPLT")},
        {"iCCP claiming 2 GiB", PngWithLyingChunk("iCCP")},
        {"private chunk claiming 2 GiB", PngWithLyingChunk("prVt")},
    };
    // Signature 8, IHDR chunk 25, length and type 8, data 3. The check makes sure that these files
    // really are tiny next to the 2 GiB they claim.
    EXPECT_EQ(cases[4].file.size(), 44u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        // Decode and LoadImage are measured apart, each from a freshly reset peak, since one
        // measurement around both would not tell which of them reserved the memory.
        auto decode = PeakGrowthMiB([&] {
            DecodedImage image;
            std::string error;
            EXPECT_FALSE(ImageCodec::Decode(c.file, image, error));
            EXPECT_FALSE(error.empty());
        });
        // Created outside the measured work, so its own allocation does not count against the
        // limit.
        auto texture = Texture2D::Create(2, 2);
        auto load = PeakGrowthMiB([&] { EXPECT_FALSE(texture->LoadImage(c.file)); });
        // An empty result means that the peak could not be measured, in which case the checks
        // inside the callback may not have run either. The skip ends the whole test, not just this
        // case.
        if (!decode || !load) GTEST_SKIP() << "the peak resident size cannot be reset here";
        EXPECT_LT(*decode, claimCostLimitMiB);
        EXPECT_LT(*load, claimCostLimitMiB);
        EXPECT_EQ(texture->width(), 2);
    }
}

TEST(ImageCodecTest, LoadImageHoldsOneCopyOfThePixels) {
    TestClock clock;
    // 4096 x 4096 of zeros: 64 MiB of pixels from a file of a few dozen KiB.
    constexpr int side = 4096;
    Bytes file;
    {
        // The inner scope frees these 64 MiB before anything is measured; kept alive, they would
        // only add to the resident size without being needed.
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(side) * side * 4, 0);
        std::string error;
        ASSERT_TRUE(ImageCodec::EncodePng(zeros, side, side, true, file, error)) << error;
    }
    auto texture = Texture2D::Create(2, 2);
    // Inside the callback a failed ASSERT_TRUE leaves just the callback, so the test itself goes
    // on.
    auto growth = PeakGrowthMiB([&] { ASSERT_TRUE(texture->LoadImage(file)); });
    if (!growth) GTEST_SKIP() << "the peak resident size cannot be reset here";
    // Stops the test if loading failed, since reading the far corner of a 2 x 2 texture would make
    // no sense. The limit further down is 64 * 1.4 = 89.6 MiB, which gives the decoder about 25
    // MiB besides the pixels.
    ASSERT_EQ(texture->width(), side);
    EXPECT_EQ(texture->GetPixel(side - 1, side - 1), Color(0, 0, 0, 0));
    // The pixels themselves take 64 MiB; a decoded copy beside the texture would take as much again.
    EXPECT_LT(*growth, 64.0 * 1.4);
}

TEST(ImageCodecTest, AncillaryChunksAreSkippedAndPixelsStayTheSame) {
    TestClock clock;
    RenderTest::HandPng plain(2, 1, 8, 2, {{10, 20, 30, 200, 210, 220}});
    Bytes reference = plain.Build();
    // The same picture with text, a colour profile, gamma and a chunk over the chunk limit, all
    // before the pixels.
    Bytes decorated(reference.begin(), reference.begin() + 33);  // signature and IHDR
    // The chunks go between IHDR and the pixel data, so the decoder has to get past each of them
    // before it reaches a pixel.
    RenderTest::PutChunk(decorated, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'h', 'i'});
    RenderTest::PutChunk(decorated, "gAMA", {0, 0, 0xB1, 0x8F});
    RenderTest::PutChunk(decorated, "iCCP", {'p', 0, 0, 0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    // 9 MiB of the letter z, which is neither a keyword with a separator nor compressed text. The
    // decoder has to pass over the chunk without failing on its size or content.
    RenderTest::PutChunk(decorated, "zTXt", Bytes((std::size_t{9} << 20), 'z'));
    // Continues at byte 33, after the signature of 8 bytes and the IHDR chunk of 25, so the rest
    // of the reference file follows unchanged.
    decorated.insert(decorated.end(), reference.begin() + 33, reference.end());

    DecodedImage want;
    DecodedImage got;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(reference, want, error)) << error;
    ASSERT_TRUE(ImageCodec::Decode(decorated, got, error)) << error;
    ASSERT_EQ(got.width, 2);
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    // The RGB values come out exactly as written, with an alpha of 255 added to each pixel:
    // neither the gamma nor the profile may alter them.
    EXPECT_EQ(Bytes(got.rgba.data(), got.rgba.data() + got.rgba.size()),
              (Bytes{10, 20, 30, 255, 200, 210, 220, 255}));
}

TEST(ImageCodecTest, CmykJpegsDecodeToRgb) {
    TestClock clock;
    // Four 16 x 16 blocks of ink: cyan, magenta + yellow (red), full black, none (white).
    const std::array<std::uint8_t, 4> inks[] = {{255, 0, 0, 0}, {0, 255, 255, 0}, {0, 0, 0, 255}, {0, 0, 0, 0}};
    // Each light is what the ink leaves of white. Magenta and yellow take away green and blue, so
    // only red remains at 255; full black ink leaves nothing, whatever the other inks are.
    const Color32 lights[] = {{0, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    constexpr int width = 64, height = 16;
    std::vector<std::array<std::uint8_t, 4>> ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ink.push_back(inks[x / 16]);
    // One table of expected colours serves all three kinds. A decoder that ignored the marker
    // would invert either the Adobe files or the plain one.
    for (CmykKind kind : {CmykKind::Adobe, CmykKind::AdobeYcck, CmykKind::Plain}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Bytes file = CmykJpeg(ink, width, height, kind);
        auto texture = Loaded(file);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->format(), TextureFormat::RGB24);
        for (int block = 0; block < 4; ++block) {
            // Takes the middle of each 16-pixel block, away from the edges where JPEG mixes
            // neighbouring colours. For block 2 that is 8 * 64 + 2 * 16 + 8 = 552. All rows are
            // alike, so the row order of the texture does not matter.
            Color32 got = texture->GetPixels32()[static_cast<std::size_t>(8) * width + block * 16 + 8];
            SCOPED_TRACE(block);
            for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(got[channel], lights[block][channel], 12);
            EXPECT_EQ(got.a, 255);
        }
    }
}
