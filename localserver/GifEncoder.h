#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LocalServer {

// One frame of an animated GIF: a palette index per pixel, rows top to bottom.
struct GifFrame {
    std::vector<std::uint8_t> indices;
    int delayCentiseconds = 10;
};

using GifColor = std::array<std::uint8_t, 3>;

// A GIF89a file of full-size frames over one global palette (2 to 256 colours; padded to a power
// of two), looping forever, LZW-coded. Throws std::invalid_argument for sizes that do not fit.
std::string EncodeGif(int width, int height, const std::vector<GifColor>& palette, const std::vector<GifFrame>& frames);

// Frames of one colour each, for generated test images.
std::string EncodeSolidGif(int width, int height, const std::vector<GifColor>& frameColors, int delayCentiseconds);

}  // namespace LocalServer
