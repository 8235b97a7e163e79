#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/shop/ShopItemListItem.h"
#include "app/utility/graphics/PaletteColorProperty.h"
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

namespace Tamsine::ItemShop {
class DetailData;
}

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// A shop's items: one row per rarity, the avatar items' rows and then the room items', under the
// owned count and the complete mark.
class ShopItemListContent final : public Engine::MonoBehaviour {
public:
    using WishHandler = std::function<void(const std::string& itemId, bool isOn)>;

    static constexpr const char* OwnedFormat = "GET  {0} / {1}";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> ownedItemCountText;
    Engine::ObjectRef<Engine::GameObject> completeObject;
    Engine::ObjectRef<ExImage> completeBg;
    PaletteColorProperty noneCompleteColor{"Background/Sub"};
    PaletteColorProperty completeColor{"Shop/BadgeSaleFree"};
    Engine::ObjectRef<Engine::Transform> avatarItemListParent;
    Engine::ObjectRef<Engine::Transform> roomItemListParent;
    Engine::Template<ShopItemListItem> rowTemplate;

    // Rebuilds the rows and follows countUpdateObs with the owned count.
    void Setup(const ItemShop::DetailData& detailData, Engine::Rx::Observable<std::int32_t> countUpdateObs,
               WishHandler onWish, Engine::Rx::Observable<std::string> onWishFailedObs);
    void UpdateGetBadge(const std::string& itemId, bool isOn);
    // "GET  n / all", counts below 0 as 0.
    static std::string OwnedText(std::int32_t owned, std::int32_t all);

    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return selectSubject; }
    // The rows of the last set-up: the avatar rows, then the room rows.
    const std::vector<Engine::ObjectRef<ShopItemListItem>>& Rows() const { return rows; }

protected:
    void OnDestroy() override;

private:
    void ShowCount(std::int32_t owned);

    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
    std::vector<Engine::ObjectRef<ShopItemListItem>> rows;
    std::int32_t allItemCount = 0;
};

}  // namespace Tamsine::UI
