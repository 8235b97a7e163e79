#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}
namespace Tamsine {
class Item;
}
namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::UI {

class ExButton;
class ItemInfoContent;

// The large item cell of the trade screens: one item with its name block, or an empty slot.
class TradeItemContent : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> noItemRoot;
    Engine::ObjectRef<ExButton> addItemButton;
    Engine::ObjectRef<Engine::GameObject> itemSelectedRoot;
    Engine::ObjectRef<Item> selectedItemObject;
    Engine::ObjectRef<ItemInfoContent> itemInfoContent;

    // Item ids: the tile tapped, its delete mark tapped.
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return onSelectItemSubject; }
    Engine::Rx::Observable<std::string> OnUnselectItemObservable() const { return onUnselectItemSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnAddItemObservable() const { return onAddItemSubject; }

    // Null shows the empty slot. The add button shows exactly when canAdd, item or not.
    void SetItem(const std::shared_ptr<const Proto::IItemMasterData>& itemMasterData, bool canDelete, bool canAdd);
    void SetWish(bool isWish);

    // The cell under "UI/Trade/Parts/TradeItemContent".
    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeItemContent";
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> onSelectItemSubject;
    Engine::Rx::Subject<std::string> onUnselectItemSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onAddItemSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
