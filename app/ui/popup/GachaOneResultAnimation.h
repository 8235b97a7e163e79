#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class Animator;
class GameObject;
class RuntimeAnimatorController;
}  // namespace Engine

namespace Tamsine {
class Item;
class UserItemData;
}  // namespace Tamsine

namespace Tamsine::UI {

// The result of a single draw: the item's tile with its wish mark, played in by the animation of
// its rarity.
class GachaOneResultAnimation : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Item> resultItem;
    Engine::ObjectRef<Engine::Animator> animator;
    Engine::ObjectRef<Engine::GameObject> wishMark;

    void Setup(std::shared_ptr<UserItemData> item, bool isWish);
    // Plays the rarity's state and completes when it has played; cancelled when the component goes.
    Engine::Task<void> StartAnimation();

    // Taps on the result item while no animation runs.
    Engine::Rx::Observable<std::string> TapObservable() const { return tapSubject; }
    const std::shared_ptr<UserItemData>& ItemData() const { return item; }
    bool IsAnimating() const { return animating; }

    // "singleNormal1Start" for NONE and N, "singleRare1Start", "singleSRare1Start", "singleSSR1Start".
    static std::string StateName(pb::ItemRarity::Enum rarity);
    // The stand-in states of the four rarities, 0.3 s each, over the result item.
    static std::shared_ptr<Engine::RuntimeAnimatorController> CreateController();

private:
    static Engine::Task<void> Play(Engine::ObjectRef<GachaOneResultAnimation> self, std::string state);

    std::shared_ptr<UserItemData> item;
    Engine::Rx::Subject<std::string> tapSubject;
    bool animating = false;
};

}  // namespace Tamsine::UI
