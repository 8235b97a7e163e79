/*
 * Describes small GIF files as GifTest::File values, encodes them in memory and checks what
 * GifDecoder makes of the bytes. DecodeAll gives the composed canvases, delays and comments at
 * once; a GifDecoder object walks the same stream token by token, where Peek tells which read is
 * allowed next. Canvas spells the expected RGBA pixels as letters, top row first. Damaged files
 * and files over a limit must end in GifDecodeException, and several tests set a limit just below
 * and exactly at the value a file needs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GifDecoder.h"
#include "tests/support/GifTestFile.h"

namespace Engine {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Palette: 0 black, 1 red, 2 green, 3 blue.
const std::vector<GifTest::Rgb> Palette{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Canvas rows from letters: R G B K (black) and . (transparent).
Pixels Canvas(const std::vector<std::string>& rows) {
    // Four bytes go in per letter with no padding between rows, so the result can be compared
    // directly with a frame's rgba bytes.
    Pixels pixels;
    for (const auto& row : rows)
        for (char c : row) {
            switch (c) {
                case 'R': pixels.insert(pixels.end(), {255, 0, 0, 255}); break;
                case 'G': pixels.insert(pixels.end(), {0, 255, 0, 255}); break;
                case 'B': pixels.insert(pixels.end(), {0, 0, 255, 255}); break;
                case 'K': pixels.insert(pixels.end(), {0, 0, 0, 255}); break;
                // Any letter not listed above also ends up here, so a typing error in an expected
                // canvas reads as a transparent pixel.
                default: pixels.insert(pixels.end(), {0, 0, 0, 0}); break;
            }
        }
    return pixels;
}

// The indices run row by row from the top, width * height of them. Delay, transparency and
// disposal keep the defaults of GifTest::Frame until the caller sets them.
GifTest::Frame Rect(int left, int top, int width, int height, std::vector<std::uint8_t> indices) {
    GifTest::Frame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.indices = std::move(indices);
    return frame;
}

TEST(GifDecoderTest, ComposesEachImageWithDisposalAndTransparency) {
    GifTest::File file;
    file.width = 4;
    file.height = 2;
    file.palette = Palette;
    // 1: everything red, left in place.
    auto first = GifTest::Solid(4, 2, 1, 10);
    first.disposal = DISPOSE_DO_NOT;
    // 2: a green pixel and a transparent one on the top row, cleared to the background after.
    auto second = Rect(1, 0, 2, 1, {2, 0});
    second.delay = 20;
    // Index 0 is black in the palette, but marked transparent it leaves the canvas as it was: the
    // second pixel of this image stays red.
    second.transparent = 0;
    second.disposal = DISPOSE_BACKGROUND;
    // 3: a blue pixel at the bottom left, undone after.
    auto third = Rect(0, 1, 1, 1, {3});
    third.delay = 0;
    third.disposal = DISPOSE_PREVIOUS;
    // 4: green at the bottom right, without a control block.
    auto fourth = Rect(3, 1, 1, 1, {2});
    file.frames = {first, second, third, fourth};

    const auto gif = GifDecoder::DecodeAll(GifTest::Encode(file));
    ASSERT_EQ(gif.width, 4);
    ASSERT_EQ(gif.height, 2);
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.frames[0].rgba, Canvas({"RRRR", "RRRR"}));
    EXPECT_EQ(gif.frames[1].rgba, Canvas({"RGRR", "RRRR"}));
    // Disposing of image 2 clears its whole 2 x 1 rectangle, including the pixel it never painted,
    // so two transparent pixels appear on the top row before the blue one is drawn.
    EXPECT_EQ(gif.frames[2].rgba, Canvas({"R..R", "BRRR"}));
    // Image 3 is taken back first, so the bottom left is red again. The hole left by image 2
    // remains, because the state restored is the one from just before image 3.
    EXPECT_EQ(gif.frames[3].rgba, Canvas({"R..R", "RRRG"}));
    std::vector<int> delays;
    for (const auto& frame : gif.frames) delays.push_back(frame.delayCentiseconds);
    // The last 0 belongs to the image without a control block: it must not inherit a delay from an
    // earlier image.
    EXPECT_EQ(delays, (std::vector<int>{10, 20, 0, 0}));
}

TEST(GifDecoderTest, InterlacedRowsLocalTablesAndClippedImages) {
    GifTest::File file;
    file.width = 2;
    file.height = 9;
    file.palette = Palette;
    // The indices are in display order. Nine rows reach all four interlace passes: rows 0 and 8,
    // then 4, then 2 and 6, then 1, 3, 5 and 7. A decoder that kept the stored order would mix the
    // colours up.
    auto interlaced = Rect(0, 0, 1, 9, {1, 2, 3, 0, 1, 2, 3, 0, 1});
    interlaced.interlace = true;
    // Its own table: index 1 is blue here. Half of it lies off the screen.
    auto local = Rect(1, 7, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    local.localPalette = {{0, 0, 0}, {0, 0, 255}};
    file.frames = {interlaced, local};

    const auto gif = GifDecoder::DecodeAll(GifTest::Encode(file));
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[0].rgba, Canvas({"R.", "G.", "B.", "K.", "R.", "G.", "B.", "K.", "R."}));
    // The 3 x 3 image at (1, 7) spans columns 1 to 3 and rows 7 to 9. On a 2 x 9 screen only
    // column 1 of rows 7 and 8 is left, and the rest must be dropped without shifting the indices.
    EXPECT_EQ(gif.frames[1].rgba, Canvas({"R.", "G.", "B.", "K.", "R.", "G.", "B.", "KB", "RB"}));
}

TEST(GifDecoderTest, ReadsTokensAndComments) {
    GifTest::File file;
    file.palette = Palette;
    auto frame = GifTest::Solid(1, 1, 1, 5);
    frame.commentBefore = "made for a test";
    file.frames = {frame};
    file.commentsAtEnd = {std::string(5000, 'x')};

    GifDecoder gif(GifTest::Encode(file));
    EXPECT_EQ(gif.Peek(), GifDecoder::Token::Comment);
    // Asking for the wrong kind of token throws without consuming anything: the comment is still
    // there for the next call.
    EXPECT_THROW(gif.ReadImage(), InvalidOperationException);
    EXPECT_EQ(gif.ReadComment(), "made for a test");
    // The control block is a token of its own that applies to the image after it.
    EXPECT_EQ(gif.Peek(), GifDecoder::Token::Other);
    gif.Skip();
    ASSERT_EQ(gif.Peek(), GifDecoder::Token::Image);
    // The delay sits in the control block passed over by Skip, so skipping that token must still
    // keep its values for the image.
    EXPECT_EQ(gif.ReadImage().delayCentiseconds, 5);
    ASSERT_EQ(gif.Peek(), GifDecoder::Token::Comment);
    // The stored comment has 5000 bytes. The part over the cap is read past and thrown away, which
    // is why nothing is left in the stream afterwards.
    EXPECT_EQ(gif.ReadComment(), std::string(GifDecoder::MaxCommentBytes, 'x'));
    EXPECT_FALSE(gif.HasMore());
    EXPECT_EQ(gif.frameCount(), 1);
}

TEST(GifDecoderTest, ACutCommentKeepsWholeCharacters) {
    GifTest::File file;
    // 3-byte characters: 4096 is not a multiple of 3.
    std::string kana;
    for (int i = 0; i < 2000; ++i) kana += "\u3042";
    file.commentsAtEnd = {kana};
    file.frames = {GifTest::Solid(1, 1, 0)};
    const auto gif = GifDecoder::DecodeAll(GifTest::Encode(file));
    ASSERT_EQ(gif.comments.size(), 1u);
    // The text is 6000 bytes long. 1365 whole characters take 4095 bytes, and the one byte still
    // free under the cap cannot hold another, so it stays unused.
    EXPECT_EQ(gif.comments[0].size(), 4095u);
    // A cut through the middle of a character would have been repaired into U+FFFD.
    EXPECT_EQ(gif.comments[0].find("\uFFFD"), std::string::npos);
}

TEST(GifDecoderTest, TheCapHoldsForTheRepairedComment) {
    const std::string replacement = "\uFFFD";
    struct Case {
        const char* what;
        std::string comment;
        // The text expected back from the decoder, after repair and after the cap.
        std::string read;
    };
    std::string replacements;
    // 1365 * 3 = 4095 bytes; one more replacement would make 4098 and pass the cap of 4096.
    for (int i = 0; i < 1365; ++i) replacements += replacement;
    // Repair can make a comment longer, so the cap has to hold for the repaired text and not just
    // for the bytes read. In the last two cases 4095 letters leave no room for a 3-byte
    // replacement, which is dropped, while 4093 letters leave exactly enough for one; the two
    // bytes of the cut character share that single replacement.
    const Case cases[] = {
        // Each byte that is not UTF-8 takes three once repaired: 1,365 of them fill the cap.
        {"bytes that are not UTF-8, past the cap", std::string(5000, '\xFF'), replacements},
        {"exactly the cap of such bytes", std::string(GifDecoder::MaxCommentBytes, '\xFF'), replacements},
        {"a few such bytes", std::string(10, '\xFF'), [&] {
             std::string ten;
             for (int i = 0; i < 10; ++i) ten += replacement;
             return ten;
         }()},
        {"one at the end of a full comment", std::string(GifDecoder::MaxCommentBytes - 1, 'x') + "\xFF",
         std::string(GifDecoder::MaxCommentBytes - 1, 'x')},
        {"a lead byte cut off by the end", std::string(GifDecoder::MaxCommentBytes - 3, 'x') + "\xE3\x81",
         std::string(GifDecoder::MaxCommentBytes - 3, 'x') + replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GifTest::File file;
        file.commentsAtEnd = {c.comment};
        file.frames = {GifTest::Solid(1, 1, 0)};
        const auto gif = GifDecoder::DecodeAll(GifTest::Encode(file));
        ASSERT_EQ(gif.comments.size(), 1u);
        EXPECT_LE(gif.comments[0].size(), GifDecoder::MaxCommentBytes);
        EXPECT_EQ(gif.comments[0], c.read);
    }
}

TEST(GifDecoderTest, AMissingTrailerAfterTheImagesEndsTheStream) {
    GifTest::File file;
    file.frames = {GifTest::Solid(2, 2, 1), GifTest::Solid(2, 2, 0)};
    // Running out of bytes is accepted here because images came first; a stream with no image at
    // all is refused in the next test.
    file.trailer = false;
    EXPECT_EQ(GifDecoder::DecodeAll(GifTest::Encode(file)).frames.size(), 2u);
}

TEST(GifDecoderTest, RefusesDamagedFilesAndFilesOverItsLimits) {
    GifTest::File file;
    file.width = 8;
    file.height = 8;
    file.frames = {GifTest::Solid(8, 8, 1), GifTest::Solid(8, 8, 0), GifTest::Solid(8, 8, 1)};
    const auto good = GifTest::Encode(file);
    ASSERT_EQ(GifDecoder::DecodeAll(good).frames.size(), 3u);

    const std::vector<std::uint8_t> notGif{'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // At 13 bytes this is as long as a GIF header and screen descriptor together, so it cannot be
    // refused merely for being too short.
    EXPECT_THROW(GifDecoder::DecodeAll(notGif), GifDecodeException);
    EXPECT_THROW(GifDecoder::DecodeAll({}), GifDecodeException);
    // Cut inside the last image's data.
    const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 6);
    EXPECT_THROW(GifDecoder::DecodeAll(truncated), GifDecodeException);
    // Only the header and screen: no image and no trailer.
    const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 13);
    EXPECT_THROW(GifDecoder::DecodeAll(headerOnly), GifDecodeException);

    GifDecoder::Limits bytes;
    // Each limit below is set one under what the file needs: its own size, 64 screen pixels, 3
    // images, and 3 * 64 = 192 decoded pixels in total. Raising the last one to exactly 192 lets
    // the file through, so a limit is the largest value allowed.
    bytes.maxBytes = good.size() - 1;
    EXPECT_THROW(GifDecoder::DecodeAll(good, bytes), GifDecodeException);
    GifDecoder::Limits screen;
    screen.maxCanvasPixels = 63;
    EXPECT_THROW(GifDecoder::DecodeAll(good, screen), GifDecodeException);
    GifDecoder::Limits frames;
    frames.maxFrames = 2;
    EXPECT_THROW(GifDecoder::DecodeAll(good, frames), GifDecodeException);
    GifDecoder::Limits total;
    total.maxDecodedPixels = 64 * 3 - 1;
    EXPECT_THROW(GifDecoder::DecodeAll(good, total), GifDecodeException);
    total.maxDecodedPixels = 64 * 3;
    EXPECT_EQ(GifDecoder::DecodeAll(good, total).frames.size(), 3u);

    // The images decoded before a defect stay readable one by one.
    GifDecoder partial(truncated);
    EXPECT_NO_THROW(partial.ReadImage());
    EXPECT_NO_THROW(partial.ReadImage());
    // Only the third image lost data, so the error comes when that image is read and not at
    // construction.
    EXPECT_THROW(partial.ReadImage(), GifDecodeException);
}

TEST(GifDecoderTest, TheSideAndFrameCapsRefuseTheImageOverThemAndKeepTheOnesBefore) {
    GifTest::File file;
    file.width = 8;
    file.height = 6;
    // Wider than the screen: drawn clipped, but its side counts against the cap.
    file.frames = {GifTest::Solid(8, 6, 1), Rect(0, 0, 10, 2, std::vector<std::uint8_t>(20, 0)), GifTest::Solid(8, 6, 0)};
    const auto bytes = GifTest::Encode(file);
    EXPECT_EQ(GifDecoder::DecodeAll(bytes).frames.size(), 3u);
    GifDecoder::Limits screen;
    screen.maxSide = 7;
    // The screen size is checked in the constructor, before any token is read.
    EXPECT_THROW(GifDecoder gif(bytes, screen), GifDecodeException) << "the screen's width is over the cap";

    GifDecoder::Limits side;
    // 9 admits the 8-wide screen and the first image but not the second image, which is 10 wide.
    side.maxSide = 9;
    GifDecoder narrow(bytes, side);
    // Before the first read the largest side is the screen's own.
    EXPECT_EQ(narrow.largestSide(), 8);
    EXPECT_NO_THROW(narrow.ReadImage());
    EXPECT_THROW(narrow.ReadImage(), GifDecodeException);
    side.maxSide = 10;
    GifDecoder wide(bytes, side);
    wide.ReadImage();
    wide.ReadImage();
    // Reading the second image raises the value from 8 to 10, although the canvas stays 8 wide.
    EXPECT_EQ(wide.largestSide(), 10);

    GifDecoder::Limits frames;
    frames.maxFrames = 2;
    GifDecoder two(bytes, frames);
    EXPECT_NO_THROW(two.ReadImage());
    EXPECT_NO_THROW(two.ReadImage());
    EXPECT_THROW(two.ReadImage(), GifDecodeException);
    // The refused third image is not counted.
    EXPECT_EQ(two.frameCount(), 2);
}

TEST(GifDecoderTest, RefusesImagesWithoutAColourTableAndHugeImagesOnASmallScreen) {
    // giflib's encoder refuses to write one, so by hand: one pixel, no table at all.
    const std::vector<std::uint8_t> noTable{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                            ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
    // Pixel indices need a table to become colours, and neither the screen nor the image supplies
    // one.
    EXPECT_THROW(GifDecoder::DecodeAll(noTable), GifDecodeException);

    GifTest::File huge;
    huge.frames = {GifTest::Solid(1, 1, 0)};
    auto bytes = GifTest::Encode(huge);
    // Patch the image descriptor (after the 13-byte header and the 6-byte table) to 65535 x 65535.
    ASSERT_EQ(bytes[19], ',');
    // After the comma come left and top, two bytes each, so the width is at 24 and the height at
    // 26.
    bytes[24] = bytes[25] = bytes[26] = bytes[27] = 0xFF;
    EXPECT_THROW(GifDecoder::DecodeAll(bytes), GifDecodeException);
}

}  // namespace
}  // namespace Engine
