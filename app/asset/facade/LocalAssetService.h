#pragma once

#include <string>
#include <vector>

namespace Tamsine {

class AssetHandler;
class LayerHandler;

// Downloads of content packages before the screens that need them, with the confirmation dialog.
// So far it only keeps what it is built from: there are no packages to download yet.
class LocalAssetService {
public:
    LocalAssetService(LayerHandler& layer, AssetHandler& asset, std::vector<std::string> defaultKeys,
                      std::vector<std::string> excludeKeys);

    const std::vector<std::string>& DefaultKeys() const { return defaultKeys_; }
    const std::vector<std::string>& ExcludeKeys() const { return excludeKeys_; }

private:
    LayerHandler& layer_;
    AssetHandler& asset_;
    std::vector<std::string> defaultKeys_;
    std::vector<std::string> excludeKeys_;
};

}  // namespace Tamsine
