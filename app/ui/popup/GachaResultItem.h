#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class RuntimeAnimatorController;
class Transform;
}  // namespace Engine

namespace Tamsine {
class AnimationEventInvoker;
class Item;
enum class Size : std::int32_t;
}  // namespace Tamsine

namespace Tamsine::UI {

// One revealed item of a draw result: the item's tile with its new badge and wish mark, played in
// by the animator beside its AnimationEventInvoker (see GachaResultItemAnimator). A tap on the tile
// emits the shown item on OnClick, whatever runs; the animations decide whether to pass it on.
class GachaResultItem : public Engine::MonoBehaviour {
public:
    using IsWishFunc = std::function<bool(const std::string& itemId)>;

    // Set by the template.
    Engine::ObjectRef<Item> itemThumb;
    Engine::ObjectRef<Engine::GameObject> newBadge;
    Engine::ObjectRef<Engine::GameObject> wishObj;
    Engine::ObjectRef<Tamsine::AnimationEventInvoker> animationEventInvoker;

    GachaResultItem();
    ~GachaResultItem() override;

    // The tile at `size` with the large icon; the new badge when the item is new or forceIsNew; the
    // wish mark when isWish; a skin shows its colour swatch. A record without a master row shows a
    // blank tile.
    void Setup(const UserItemChange& itemData, Tamsine::Size size, bool isWish, bool forceIsNew);
    // The inventory's record as it stands (its count as the change's amount).
    void Setup(const UserItemData& itemData, Tamsine::Size size, bool isWish, bool forceIsNew);
    // The group's first item, its wish flag from isWishFunc (none: not wished). An empty group
    // shows a blank tile that emits nothing.
    virtual void Setup(const UserItemDataGroup& group, Tamsine::Size size, const IsWishFunc& isWishFunc);

    void Show();
    void Hide();
    // Plays the state on the item's animator from its start and completes when it has played
    // through once; at once without an animator or when the item is not active. Cancelled by token.
    Engine::Task<void> PlayAnimation(const std::string& stateName, Engine::CancellationToken token);
    // Calls action with the item's invoker; nothing without an action or an invoker.
    void PlayAnimationEvent(const std::function<void(Tamsine::AnimationEventInvoker&)>& action);
    Tamsine::AnimationEventInvoker* AnimationEventInvoker() const;

    // Taps on the tile: the tapped item's record. Completes when the item is destroyed.
    Engine::Rx::Observable<UserItemChange> OnClick() const { return clickSubject; }
    // The item shown by the last Setup; none before one or for an empty group.
    const std::optional<UserItemChange>& ItemData() const { return itemData; }

    // A result item at that size under parent: the root with the animator (its controller:
    // `controller`, or a new GachaResultItemAnimator::CreateController() when null) and the
    // invoker, the stage with the tile, the badge and the wish mark, and the cover. Built active.
    static GachaResultItem* Build(Engine::Transform* parent, Tamsine::Size size,
                                  std::shared_ptr<Engine::RuntimeAnimatorController> controller = nullptr);

protected:
    void OnDestroy() override;
    // Emits on this item's OnClick.
    void EmitClick(const UserItemChange& item);

private:
    std::optional<UserItemChange> itemData;
    Engine::Rx::Subject<UserItemChange> clickSubject;
};

// A twin-draw item: the first item of its group on the left and the second beside it on the child
// item; a tap on either half emits that half's item on this item's OnClick. A group of one item
// hides the child.
class GachaResultItemW final : public GachaResultItem {
public:
    // Set by the template.
    Engine::ObjectRef<GachaResultItem> childGachaResultItem;

    GachaResultItemW();
    ~GachaResultItemW() override;

    using GachaResultItem::Setup;
    void Setup(const UserItemDataGroup& group, Tamsine::Size size, const IsWishFunc& isWishFunc) override;

    // Both halves at `size` side by side on one stage, under one animator and one cover; the child
    // has no animator of its own.
    static GachaResultItemW* Build(Engine::Transform* parent, Tamsine::Size size,
                                   std::shared_ptr<Engine::RuntimeAnimatorController> controller = nullptr);

protected:
    void OnDestroy() override;

private:
    Engine::Disposable childForwarding;
};

}  // namespace Tamsine::UI
