#pragma once

// GIF files for tests, written with giflib's encoder (independent of the engine's decoder).

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace GifTest {

using Rgb = std::array<std::uint8_t, 3>;

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width x height palette indices, rows top down.
    std::vector<std::uint8_t> indices;
    // A graphic control block is written when any of these is set.
    std::optional<int> delay;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
    // Its own colour table instead of the global one.
    std::vector<Rgb> localPalette;
    // A comment written before the image.
    std::string commentBefore;
};

struct File {
    int width = 1;
    int height = 1;
    // Empty: no global colour table.
    std::vector<Rgb> palette{{0, 0, 0}, {255, 255, 255}};
    std::vector<Frame> frames;
    std::vector<std::string> commentsAtEnd;
    bool trailer = true;
};

inline int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

inline ColorMapObject* MakeMap(const std::vector<Rgb>& palette) {
    if (palette.empty()) return nullptr;
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) colors[i] = GifColorType{palette[i][0], palette[i][1], palette[i][2]};
    return GifMakeMapObject(size, colors.data());
}


inline std::vector<std::uint8_t> Encode(const File& file) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &WriteToVector, &error);
    if (!gif) throw std::runtime_error("EGifOpen");
    const auto Check = [gif](int result, const char* what) {
        if (result != GIF_ERROR) return;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        throw std::runtime_error(std::string("giflib: ") + what);
    };
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(file.palette);
    Check(EGifPutScreenDesc(gif, file.width, file.height, 8, 0, global), "screen");
    GifFreeMapObject(global);
    for (const Frame& frame : file.frames) {
        if (!frame.commentBefore.empty()) Check(EGifPutComment(gif, frame.commentBefore.c_str()), "comment");
        if (frame.delay || frame.disposal != DISPOSAL_UNSPECIFIED || frame.transparent != NO_TRANSPARENT_COLOR) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = frame.disposal;
            gcb.DelayTime = frame.delay.value_or(0);
            gcb.TransparentColor = frame.transparent;
            GifByteType block[4];
            const std::size_t length = EGifGCBToExtension(&gcb, block);
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block), "control");
        }
        ColorMapObject* local = MakeMap(frame.localPalette);
        Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlace, local), "image");
        GifFreeMapObject(local);
        std::vector<int> order;
        if (frame.interlace) {
            static constexpr int start[] = {0, 4, 2, 1};
            static constexpr int step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < frame.height; row += step[pass]) order.push_back(row);
        } else {
            for (int row = 0; row < frame.height; ++row) order.push_back(row);
        }
        for (int row : order) {
            std::vector<GifPixelType> line(frame.indices.begin() + row * frame.width,
                                           frame.indices.begin() + (row + 1) * frame.width);
            Check(EGifPutLine(gif, line.data(), frame.width), "line");
        }
    }
    for (const std::string& comment : file.commentsAtEnd) Check(EGifPutComment(gif, comment.c_str()), "comment");
    if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("giflib: close");
    // giflib always writes the trailer byte ';'.
    if (!file.trailer && !out.empty() && out.back() == ';') out.pop_back();
    return out;
}

// A full-screen frame of one palette index.
inline Frame Solid(int width, int height, std::uint8_t index, std::optional<int> delay = std::nullopt) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.indices.assign(static_cast<std::size_t>(width) * height, index);
    frame.delay = delay;
    return frame;
}

}  // namespace GifTest
