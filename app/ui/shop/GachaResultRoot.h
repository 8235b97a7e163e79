#pragma once

#include <vector>

#include "app/ui/popup/GachaResultItem.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {

class GachaMultiResultAnimation;
class GachaOneResultAnimation;

// One shown draw result: picks the single or the multi-draw animation, normal or twin, and plays it.
// A fresh one is made for each result.
class GachaResultRoot : public Engine::MonoBehaviour {
public:
    using IsWishFunc = GachaResultItem::IsWishFunc;

    // Set by the template: the normal variants, then the twin ones.
    Engine::ObjectRef<GachaOneResultAnimation> oneResultAnimation;
    Engine::ObjectRef<GachaMultiResultAnimation> multiResultAnimation;
    Engine::ObjectRef<GachaOneResultAnimation> oneResultAnimationW;
    Engine::ObjectRef<GachaMultiResultAnimation> multiResultAnimationW;

    GachaResultRoot();
    ~GachaResultRoot() override;

    // Twin only when asked and the first group holds more than one item. One group plays the single
    // draw, any other number (none included) the multi draw.
    Engine::Task<void> StartAnimation(std::vector<UserItemDataGroup> groups, IsWishFunc isWishFunc, bool isGachaW);
    // The variant chosen by the last StartAnimation.
    bool IsGachaW() const { return isGachaW; }
    // Taps of both single-draw animations and of the chosen variant's multi draw.
    Engine::Rx::Observable<UserItemChange> OnSelectItem() const;

private:
    static Engine::Task<void> Play(Engine::ObjectRef<GachaResultRoot> self, std::vector<UserItemDataGroup> groups,
                                   IsWishFunc isWishFunc);
    void HideAll();

    bool isGachaW = false;
};

}  // namespace Tamsine::UI
