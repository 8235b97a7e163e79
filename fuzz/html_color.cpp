// HTML colour texts (engine/core/ColorUtility), the colour entries item templates carry: parsing
// never throws, a refused text leaves the colour alone, and an accepted one gives components in
// 0..1 that match the text's own digits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/ColorUtility.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::string_view text = input.Rest();
    const Engine::Color untouched{0.25f, 0.5f, 0.75f, 0.125f};
    Engine::Color color = untouched;
    const bool parsed = Engine::ColorUtility::TryParseHtmlString(text, color);
    if (!parsed) {
        Fuzz::Check(color.r == untouched.r && color.g == untouched.g && color.b == untouched.b && color.a == untouched.a,
                    "a refused text leaves the colour alone");
        return 0;
    }
    for (float component : {color.r, color.g, color.b, color.a})
        Fuzz::Check(component >= 0 && component <= 1, "components lie in 0..1");
    if (!text.empty() && text[0] == '#') {
        Fuzz::Check(text.size() == 4 || text.size() == 7 || text.size() == 9, "three, six or eight digits");
        if (text.size() != 9) Fuzz::Check(color.a == 1, "alpha is 1 unless given");
        // Each channel is the byte its digits spell, a single digit doubled.
        const auto digit = [](char c) {
            return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        };
        const bool shortForm = text.size() == 4;
        const float channels[] = {color.r, color.g, color.b, color.a};
        const std::size_t count = text.size() == 9 ? 4 : 3;
        for (std::size_t i = 0; i < count; ++i) {
            const int high = digit(text[1 + (shortForm ? i : 2 * i)]);
            const int low = shortForm ? high : digit(text[2 + 2 * i]);
            Fuzz::Check(std::lround(channels[i] * 255.0f) == high * 16 + low, "channels match the digits");
        }
    } else {
        Fuzz::Check(text.size() >= 3 && text.size() <= 7, "a basic colour name");
    }
    return 0;
}
