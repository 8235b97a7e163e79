#pragma once

#include "engine/core/EnumInfo.h"

namespace Engine {

// What a curve does before its first key and after its last one. Once and Clamp hold the end
// key's value, as does ClampForever; Loop repeats the keyed span; PingPong runs it back and forth.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
ENGINE_ENUM(WrapMode, Default, Once, Loop, PingPong, ClampForever)

}  // namespace Engine
