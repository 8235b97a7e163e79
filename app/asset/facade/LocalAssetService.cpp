#include "app/asset/facade/LocalAssetService.h"

namespace Tamsine {

LocalAssetService::LocalAssetService(LayerHandler& layer, AssetHandler& asset, std::vector<std::string> defaultKeys,
                                     std::vector<std::string> excludeKeys)
    : layer_(layer), asset_(asset), defaultKeys_(std::move(defaultKeys)), excludeKeys_(std::move(excludeKeys)) {}

}  // namespace Tamsine
