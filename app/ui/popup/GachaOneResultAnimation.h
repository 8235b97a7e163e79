#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/ui/popup/GachaResultItem.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// The result of a single draw: one result item played in by the single state of its rarity. Also
// the item-get layer's animation of one received item.
class GachaOneResultAnimation : public Engine::MonoBehaviour {
public:
    using IsWishFunc = GachaResultItem::IsWishFunc;

    // Set by the template: a GachaResultItem, or a GachaResultItemW in the twin variant.
    Engine::ObjectRef<GachaResultItem> resultItem;

    GachaOneResultAnimation();
    ~GachaOneResultAnimation() override;

    // Shows the group's first item (both halves on a twin item).
    void Setup(const UserItemDataGroup& group, const IsWishFunc& isWishFunc);
    // Shows the inventory's record of one item.
    void Setup(const UserItemData& itemData, bool isWish);
    // Plays the shown item's state to its end. Cancelled when this component goes; IsAnimating is
    // cleared however it ends.
    Engine::Task<void> StartAnimation();

    bool IsAnimating() const { return isAnimating; }
    // Taps on the result item while no animation runs.
    Engine::Rx::Observable<UserItemChange> OnSelectItem() const { return selectSubject; }
    // The item shown; none before a Setup or for an empty group.
    const std::optional<UserItemChange>& ItemData() const { return itemData; }
    // The state played for that rarity; N's for NONE and for rarities it does not know.
    const std::string& StartAnimationName(pb::ItemRarity::Enum rarity) const;

protected:
    void OnDestroy() override;

private:
    static Engine::Task<void> Play(Engine::ObjectRef<GachaOneResultAnimation> self, std::string state);
    void ForwardTaps();

    std::map<pb::ItemRarity::Enum, std::string> startAnimationMap;
    std::optional<UserItemChange> itemData;
    bool isAnimating = false;
    Engine::Rx::Subject<UserItemChange> selectSubject;
    // The forwarding of the result item's taps; one for the component's life.
    Engine::Disposable tapForwarding;
};

}  // namespace Tamsine::UI
