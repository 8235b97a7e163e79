#pragma once

#include <memory>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/Item.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::ItemShop {
struct ShopItemListData;
class ShopUserItemData;
}  // namespace Tamsine::ItemShop

namespace Tamsine::UI {

class CommonHeader;

// What the two item pickers of a shop share: the avatar block and the room block, each split into
// the items the user owns and those not owned, one tile per item with its owned count, and the
// stream of the tapped item. A picker only emits; it never closes itself on a tap.
class ShopItemSelectViewBase : public AbstractSubLayer {
public:
    using ItemRecord = std::shared_ptr<ItemShop::ShopUserItemData>;
    enum class Block { Avatar, Scene };
    // One tile made by the last set-up and the item it stands for.
    struct Tile {
        Engine::ObjectRef<Item> item;
        ItemRecord data;
    };

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Engine::GameObject> avatarRoot;
    Engine::ObjectRef<Engine::GameObject> ownedAvatarItemRoot;
    Engine::ObjectRef<Engine::Transform> ownedAvatarItemContentRoot;
    Engine::ObjectRef<Engine::GameObject> unownedAvatarItemRoot;
    Engine::ObjectRef<Engine::Transform> unownedAvatarItemContentRoot;
    Engine::ObjectRef<Engine::GameObject> sceneRoot;
    Engine::ObjectRef<Engine::GameObject> ownedSceneItemRoot;
    Engine::ObjectRef<Engine::Transform> ownedSceneItemContentRoot;
    Engine::ObjectRef<Engine::GameObject> unownedSceneItemRoot;
    Engine::ObjectRef<Engine::Transform> unownedSceneItemContentRoot;
    Engine::Template<Item> itemTemplate;

    ShopItemSelectViewBase();
    ~ShopItemSelectViewBase() override;

    // The item of a tapped tile.
    Engine::Rx::Observable<ItemRecord> SelectItemItemObservable() const { return selectSubject; }
    // The tiles of one part in their order.
    const std::vector<Tile>& Tiles(Block block, bool owned) const;

protected:
    // Drops the previous set-up's tiles and subscriptions and hides all six item blocks.
    void BeginSetup();
    // The block's tiles from the rows: every item of every slot in order, owned ones (a count of 1
    // or more) in the owned part, the others in the not-owned part; each part and the block shown
    // only when it has a tile. Items without a master row cannot be shown and are left out.
    void FillBlock(Block block, const std::vector<const ItemShop::ShopItemListData*>& rows);
    void OnDestroy() override;

    // Lives until the next set-up or the screen's end.
    Engine::CompositeDisposable setupDisposables;

private:
    Item* CreateTile(Engine::Transform* container, const ItemRecord& data);
    std::vector<Tile>& TilesOf(Block block, bool owned);

    std::vector<Tile> tiles[2][2];
    Engine::Rx::Subject<ItemRecord> selectSubject;
};

}  // namespace Tamsine::UI
