#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "app/ui/popup/GachaResultItem.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// The result of a draw of several slots: the slots are viewed one after another, each as soon as
// the previous one's clip sends its event, then all open together.
class GachaMultiResultAnimation : public Engine::MonoBehaviour {
public:
    using IsWishFunc = GachaResultItem::IsWishFunc;

    // Before the first view, and between the last view and the opening.
    static constexpr double LeadSeconds = 0.5;
    // More before the last slot's view.
    static constexpr double LastViewSeconds = 0.9;

    // Set by the template: the fixed slots (twin items in the twin variant).
    std::vector<Engine::ObjectRef<GachaResultItem>> resultItems;

    GachaMultiResultAnimation();
    ~GachaMultiResultAnimation() override;

    // Fills slot i with group i and hides the slots left over. Groups past the last slot are kept
    // but not shown (one warning).
    void Setup(std::vector<UserItemDataGroup> groups, const IsWishFunc& isWishFunc);
    // The timeline over the shown slots. Cancelled when this component goes; IsAnimating is
    // cleared however it ends.
    Engine::Task<void> StartAnimation();
    // Shows the slot and starts its view state; completes at the clip's first event, or when the
    // slot leaves the state or reaches its end without one.
    Engine::Task<void> PlayStartViewAnimation(GachaResultItem* item, const UserItemChange& data,
                                              Engine::CancellationToken token);
    // Sets "Open" on the slot's animator and completes once it has left the open state.
    Engine::Task<void> PlayStartOpenAnimation(GachaResultItem* item, const UserItemChange& data,
                                              Engine::CancellationToken token);

    bool IsAnimating() const { return isAnimating; }
    // Taps on the slots while no animation runs.
    Engine::Rx::Observable<UserItemChange> OnSelectItem() const { return selectSubject; }
    // Every group given, shown or not.
    const std::vector<UserItemDataGroup>& ItemDataGroups() const { return itemDataGroups; }
    // How many slots the groups fill.
    std::size_t ShownCount() const;

    // The view and open states of a rarity; N's for NONE and for rarities they do not know.
    const std::string& StartViewAnimationName(pb::ItemRarity::Enum rarity) const;
    const std::string& StartOpenAnimationName(pb::ItemRarity::Enum rarity) const;
    // The trigger "Open", hashed once for the process.
    static int OpenTriggerHash();

protected:
    void OnDestroy() override;

private:
    static Engine::Task<void> Run(Engine::ObjectRef<GachaMultiResultAnimation> self);
    static Engine::Task<void> RunSteps(Engine::ObjectRef<GachaMultiResultAnimation> self, Engine::CancellationToken token);
    static const std::string& Lookup(const std::map<pb::ItemRarity::Enum, std::string>& map, pb::ItemRarity::Enum rarity);

    std::map<pb::ItemRarity::Enum, std::string> startViewAnimationMap;
    std::map<pb::ItemRarity::Enum, std::string> startOpenAnimationMap;
    std::vector<UserItemDataGroup> itemDataGroups;
    bool isAnimating = false;
    Engine::Rx::Subject<UserItemChange> selectSubject;
    // The forwarding of the shown slots' taps, renewed by each Setup.
    Engine::CompositeDisposable slotForwarding;
};

}  // namespace Tamsine::UI
