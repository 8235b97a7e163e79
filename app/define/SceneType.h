#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine {

// The scenes of the app. Every member but Unknown carries the name of its scene.
enum class SceneType : std::int32_t {
    Unknown = 0,
    Start = 1,
    Login = 2,
    Title = 3,
    Home = 4,
    Coord = 5,
    ThumbnailEditor = 6,
};
ENGINE_ENUM(SceneType, Unknown, Start, Login, Title, Home, Coord, ThumbnailEditor)
BRIVEL_ENUM_ATTRIBUTES(SceneType,
    {Start, StringAttribute("00_Start")},
    {Login, StringAttribute("100_Login")},
    {Title, StringAttribute("01_Title")},
    {Home, StringAttribute("10_Home")},
    {Coord, StringAttribute("11_Coord")},
    {ThumbnailEditor, StringAttribute("101_ThumbnailEditor")})

}  // namespace Tamsine
