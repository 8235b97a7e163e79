#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/ui/coord/ListItemGroup.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// The pair tiles of one rarity in a twin row: a group whose cells 0 and 1 show a pair.
struct ListItemGroupData {
    pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
    Engine::Template<ListItemGroup> pairTemplate;
};

// One rarity row of a shop's items: its title and rate over its tiles, or over pairs of tiles in a
// twin shop. Each tile shows the owned mark, the wish toggle and the worn mark of its item.
class ShopItemListItem final : public Engine::MonoBehaviour {
public:
    using WishHandler = std::function<void(const std::string& itemId, bool isOn)>;
    using Slots = std::vector<ItemShop::ShopUserItemGroupData>;

    static constexpr const char* UnknownTitle = "unknown";

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> headerRoot;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::GameObject> titleIcon;
    Engine::ObjectRef<Engine::GameObject> rateRoot;
    Engine::ObjectRef<ExTmpText> rateText;
    // Single tiles are copies of itemTemplate under itemParent; pairs copies of a pair template
    // under itemWParent.
    Engine::ObjectRef<Engine::Transform> itemParent;
    Engine::Template<Tamsine::Item> itemTemplate;
    Engine::ObjectRef<Engine::Transform> itemWParent;
    std::vector<ListItemGroupData> itemWTemplates;

    // The title of each rarity; a rarity not in it reads UnknownTitle.
    static const std::map<pb::ItemRarity::Enum, std::string>& RarityTitleDict();
    static std::string TitleOf(pb::ItemRarity::Enum rarity);

    // Replaces the row's tiles. isDouble: a twin row of pairs; rate shown as rate + "%", none
    // when empty.
    void Setup(const std::string& shopId, pb::ItemRarity::Enum rarity, const Slots& slots, bool isDouble,
               const std::string& rate, WishHandler onWish, Engine::Rx::Observable<std::string> onWishFailedObs);
    // The owned mark on (or off) for every tile of the item.
    void UpdateGetOption(const std::string& itemId, bool isOn);

    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }
    // The item of the last tile set up; empty before.
    const std::string& ItemId() const { return itemId; }
    const std::vector<Engine::ObjectRef<Tamsine::Item>>& Tiles() const { return tiles; }

protected:
    void OnDestroy() override;

private:
    void SetupTile(Tamsine::Item& tile, const std::shared_ptr<ItemShop::ShopUserItemData>& data, bool isDouble,
                   const WishHandler& onWish, const Engine::Rx::Observable<std::string>& onWishFailedObs);

    Engine::Rx::Subject<std::string> selectSubject;
    std::string itemId;
    std::vector<Engine::ObjectRef<Tamsine::Item>> tiles;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
