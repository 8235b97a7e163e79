/*
 * Converts colours between RGB and HSV, gives indexed access to the components and formats a
 * colour as text. Both conversions share one layout of hue: the circle has six sectors, with red
 * at 0, green at 2 and blue at 4, scaled to 0..1. Streaming goes through ToString, so both give
 * the same text.
 */
#include "engine/core/Color.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

float Color::operator[](int index) const {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
    }
}

float& Color::operator[](int index) {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = rgb.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0 ? delta / max : 0;
    // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
    if (delta <= 0) {
        h = 0;
        return;
    }
    float hue;
    if (max == rgb.r)
        hue = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which
    // wraps to 0.917.
    if (hue < 0) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result = white();
    if (s == 0) {
        result.r = result.g = result.b = v;
    } else if (v == 0) {
        result.r = result.g = result.b = 0;
    } else {
        // Whole turns are dropped, so h = 1.25 and h = 0.25 both give sector 1.5; with s = v = 1
        // that makes i = 1, q = 0.5 and the colour (0.5, 1, 0).
        float sector = (h - Mathf::Floor(h)) * 6.0f;
        int i = Mathf::FloorToInt(sector);
        float f = sector - static_cast<float>(i);
        float p = v * (1 - s);
        float q = v * (1 - s * f);
        float t = v * (1 - s * (1 - f));
        // For a tiny negative h the subtraction above can round to 1, making i = 6; the remainder
        // brings it back to the red sector.
        switch (i % 6) {
        case 0: result = {v, t, p}; break;
        case 1: result = {q, v, p}; break;
        case 2: result = {p, v, t}; break;
        case 3: result = {p, q, v}; break;
        case 4: result = {t, p, v}; break;
        default: result = {v, p, q}; break;
        }
        if (!hdr) {
            result.r = Mathf::Clamp01(result.r);
            result.g = Mathf::Clamp01(result.g);
            result.b = Mathf::Clamp01(result.b);
        }
    }
    return result;
}

std::string Color::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Color c) { return out << c.ToString(); }

}  // namespace Engine
