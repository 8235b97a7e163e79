#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::UI {

// How a native text is drawn: by a live native view laid over the engine's view, or by the plug-in
// into an encoded image shown as a texture. The text component names it NativeText::RenderType.
enum class NativeTextRenderType : std::int32_t { RealTime = 0, Jpeg = 1, Png = 2 };
ENGINE_ENUM(NativeTextRenderType, RealTime, Jpeg, Png)

}  // namespace Brivel::UI
