#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class UserItemData;
}

namespace Tamsine::UI {

class GachaOneResultAnimation;

// The single-draw result animation for one received item; closes itself once played.
class ItemGetAnimationLayer : public AbstractSubLayer {
public:
    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

    // Set by the template.
    Engine::ObjectRef<GachaOneResultAnimation> gachaOneResultAnimation;

    // Completes after the animation and the close request.
    Engine::Task<void> SetupAndPlay(std::shared_ptr<UserItemData> userItemData, bool isWish);

private:
    static Engine::Task<void> Play(Engine::ObjectRef<ItemGetAnimationLayer> self);
};

}  // namespace Tamsine::UI
