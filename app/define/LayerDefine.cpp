/*
 * Ties the layer types to their names through one lookup table, and separately gives the engine's
 * numbered user layers their names.
 */
#include "app/define/LayerDefine.h"

#include "engine/scene/LayerMask.h"

namespace Tamsine {

const std::map<LayerDefine::LayerType, std::string>& LayerDefine::LayerTypeToNameDict() {
    // Built on the first call and kept, so the reference handed out stays valid.
    static const std::map<LayerType, std::string> names = {
        {LayerType::Default, std::string(Default)},
        {LayerType::RoomBack, std::string(RoomBack)},
        {LayerType::RoomFront, std::string(RoomFront)},
        {LayerType::UI, std::string(UI)},
    };
    return names;
}

std::string LayerDefine::GetLayerName(LayerType layerType) {
    const auto& names = LayerTypeToNameDict();
    const auto found = names.find(layerType);
    // A miss gives empty text instead of throwing.
    return found == names.end() ? std::string() : found->second;
}

void LayerDefine::RegisterLayers() {
    Engine::LayerMask::SetLayerName(RoomBackLayer, std::string(RoomBack));
    Engine::LayerMask::SetLayerName(RoomFrontLayer, std::string(RoomFront));
    Engine::LayerMask::SetLayerName(AvatarTapLayer, std::string(AvatarTap));
}

}  // namespace Tamsine
