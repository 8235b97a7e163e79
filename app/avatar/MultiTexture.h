#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// Optional multiply textures an item's colour meshes hand to the colour-translate shader; any of
// them may be absent.
class MultiTexture : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Texture2D> multiTex1;
    std::shared_ptr<Engine::Texture2D> multiTex2;
    std::shared_ptr<Engine::Texture2D> multiTex3;
    std::shared_ptr<Engine::Texture2D> multiTexE;
    Engine::Color ignoreColor{0, 0, 0, 1};
};

}  // namespace Tamsine
