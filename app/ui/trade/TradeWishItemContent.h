#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Tamsine::Proto {
class IItemMasterData;
}
namespace Tamsine::Trade {
class TradeWishItemInfo;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The wanted items of a listing: a row of small tiles with an add button, or a column of large
// cells with an empty "add" slot. Tiles and cells are made on demand and reused.
class TradeWishItemContent : public Engine::MonoBehaviour {
public:
    using ItemInfos = std::vector<std::shared_ptr<const Trade::TradeWishItemInfo>>;
    static constexpr int MaxItemCount = 5;

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleLabel;
    Engine::ObjectRef<Engine::GameObject> bodyRoot;
    Engine::ObjectRef<ExTmpText> bodyLabel;
    Engine::ObjectRef<ExTmpText> subBodyLabel;
    Engine::ObjectRef<Engine::GameObject> noItemLabelRoot;
    Engine::ObjectRef<Engine::Transform> itemRoot;
    Engine::Template<Item> itemTemplate;
    Engine::ObjectRef<ExButton> addItemButton;
    Engine::ObjectRef<Engine::Transform> largeItemRoot;
    Engine::Template<TradeItemContent> largeItemTemplate;

    Engine::Rx::Observable<Engine::Rx::Unit> OnAddItemObservable() const { return onAddItemSubject; }
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return onSelectItemSubject; }
    Engine::Rx::Observable<std::string> OnUnselectItemObservable() const { return onUnselectItemSubject; }

    void SetTitle(const std::string& title);
    // The body area shows when either text is set; the sub-body only when it is set.
    void SetBody(const std::string& body, const std::string& subBody);
    void ShowNoItemLabel(bool show);
    void SetShow(bool showList, bool showLarge);

    // The small tiles. With showCanTrade a tile is greyed unless the user can give one copy, and
    // marked when he can.
    void SetupItemList(const ItemInfos& itemInfos, ItemShow option, bool showCanTrade);
    // The large cells, with the empty slot behind fewer than MaxItemCount items when canAdd.
    void SetupLargeItemList(const ItemInfos& itemInfos, bool canDelete, bool canAdd);
    // Frames the small tiles of the item and shows it alone in the large list; null shows one
    // empty slot.
    void SetupSelectedItem(const std::shared_ptr<const Trade::TradeWishItemInfo>& itemInfo, ItemShow option);
    void SetupSelectedItem(const std::shared_ptr<const Proto::IItemMasterData>& itemData, ItemShow option);

    // The tiles and cells made so far, shown or not.
    const std::vector<Item*>& ItemObjects() const { return itemObjects; }
    const std::vector<TradeItemContent*>& LargeItemObjects() const { return largeItemObjects; }

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeWishItemContent";
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Item*> itemObjects;
    std::vector<TradeItemContent*> largeItemObjects;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<Engine::Rx::Unit> onAddItemSubject;
    Engine::Rx::Subject<std::string> onSelectItemSubject;
    Engine::Rx::Subject<std::string> onUnselectItemSubject;
};

}  // namespace Tamsine::UI
