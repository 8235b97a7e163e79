#include "framework/input/ColorUtil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Brivel::Input {
namespace {

std::int64_t ChannelByteColorUtil(float channel) {
    // nearbyint rounds half to even under the default rounding mode.
    const float scaled = channel * 255.0f;
    if (!std::isfinite(scaled)) return 0;
    return static_cast<std::int64_t>(std::nearbyint(scaled));
}

void AppendHexColorUtil(std::string& out, std::int64_t value) {
    char buffer[24];
    if (value < 0) {
        // As a 32-bit int formats negative values: its two's complement.
        std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(static_cast<std::int32_t>(value)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%02llX", static_cast<unsigned long long>(value));
    }
    out += buffer;
}

}  // namespace

std::string ColorUtil::ToHexCode(Engine::Color color) {
    std::string code = "#";
    AppendHexColorUtil(code, ChannelByteColorUtil(color.a));
    AppendHexColorUtil(code, ChannelByteColorUtil(color.r));
    AppendHexColorUtil(code, ChannelByteColorUtil(color.g));
    AppendHexColorUtil(code, ChannelByteColorUtil(color.b));
    return code;
}

}  // namespace Brivel::Input
