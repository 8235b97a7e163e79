#pragma once

// An avatar's placement and face options as the picture tools take them on the command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/FaceParam.h"
#include "tools/ToolArguments.h"

namespace ToolArguments {

// X,Y,ROTY,ROTZ,SCALE,HEADROTZ,OFFSET, held to the editor's range as a post's placement is.
inline Tamsine::Coord::ClientAvatarPosition ParsePose(std::string_view text, std::string_view what) {
    const auto parts = SplitEntries(text, ',', what);
    const std::string name(what);
    if (parts.size() != 7) throw UsageError{name + " needs X,Y,ROTY,ROTZ,SCALE,HEADROTZ,OFFSET"};
    Tamsine::Coord::ClientAvatarPosition pose;
    pose.X = ParseNumber(parts[0], name + " X");
    pose.Y = ParseNumber(parts[1], name + " Y");
    pose.RotateY = ParseNumber(parts[2], name + " ROTY");
    pose.RotateZ = ParseNumber(parts[3], name + " ROTZ");
    pose.Scale = ParseNumber(parts[4], name + " SCALE");
    pose.HeadRotateZ = ParseNumber(parts[5], name + " HEADROTZ");
    pose.Offset = ParseWhole(parts[6], name + " OFFSET");
    pose.ClampToEditorRange();
    return pose;
}

// E1,E2,E3,BROW,NOSE,LIP,ONHAIR,HAIR,HEAD,TINT in whole steps; ONHAIR is 0 or 1.
inline Tamsine::Coord::FaceParam ParseFace(std::string_view text) {
    const auto parts = SplitEntries(text, ',', "--face");
    if (parts.size() != 10) throw UsageError{"--face needs 10 comma-separated whole numbers"};
    std::int32_t v[10];
    for (std::size_t i = 0; i < parts.size(); ++i) v[i] = ParseWhole(parts[i], "--face");
    if (v[6] != 0 && v[6] != 1) throw UsageError{"--face ONHAIR is 0 or 1"};
    return Tamsine::Coord::FaceParam({v[0], v[1], v[2]}, v[3], v[4], v[5], v[6] == 1, v[7], v[8], v[9]);
}

}  // namespace ToolArguments
