#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Input {

// The maker's native text field.
class NativeEditText {
public:
    // Horizontal alignment, numbered as the text component's options (0 = not set).
    enum class HAlign : std::int32_t { Left = 1, Center = 2, Right = 4 };
    ENGINE_ENUM_IN_CLASS(HAlign, Left, Center, Right)
};

}  // namespace Brivel::Input
