#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The engine's render layers the rooms and the offscreen thumbnails draw on (not the UI layer
// stack's LayerType).
class LayerDefine {
public:
    enum class LayerType { Default = 0, RoomBack = 1, RoomFront = 2, UI = 3 };
    ENGINE_ENUM_IN_CLASS(LayerType, Default, RoomBack, RoomFront, UI)

    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view RoomBack = "RoomBack";
    static constexpr std::string_view RoomFront = "RoomFront";
    static constexpr std::string_view UI = "UI";

    // The engine layer numbers of the two room layers; Default and UI are built-in layers 0 and 5.
    static constexpr int RoomBackLayer = 8;
    static constexpr int RoomFrontLayer = 9;
    // The user layer of the avatars' tap areas, which cameras taking pointer clicks keep among
    // their event layers.
    static constexpr std::string_view AvatarTap = "AvatarTap";
    static constexpr int AvatarTapLayer = 10;

    static const std::map<LayerType, std::string>& LayerTypeToNameDict();
    // The empty text for a value outside the enumeration.
    static std::string GetLayerName(LayerType layerType);

    // Names the room layers and the tap layer in the engine's layer table (again after a rename).
    // Main thread only.
    static void RegisterLayers();
};

}  // namespace Tamsine
