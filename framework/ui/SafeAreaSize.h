#pragma once

namespace Brivel::UI {

// The safe-area insets on each side, in canvas units (units of the reference resolution).
struct SafeAreaSize {
    float Top = 0;
    float Bottom = 0;
    float Right = 0;
    float Left = 0;

    constexpr SafeAreaSize() = default;
    constexpr SafeAreaSize(float top, float bottom, float right, float left)
        : Top(top), Bottom(bottom), Right(right), Left(left) {}
    friend constexpr bool operator==(const SafeAreaSize&, const SafeAreaSize&) = default;
};

}  // namespace Brivel::UI
