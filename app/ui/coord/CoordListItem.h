#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/Item.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/IListItem.h"

namespace Brivel::UI {
class LayoutGroup;
}

namespace Tamsine::UI {

class CoordListItemData;

// One cell of the outfit item grid: the common tile bound to the record at an index. The count
// text follows the record's count as it changes, without a rebind.
class CoordListItem : public Item, public Brivel::UI::IListItem {
public:
    using GetElement = std::function<std::shared_ptr<CoordListItemData>(std::int32_t index)>;
    // (item id, is rental-shop item)
    using SelectAction = std::function<void(const std::string& itemId, bool isRentalShopItem)>;

    CoordListItem();
    ~CoordListItem() override;

    void Initialize(GetElement getElement, SelectAction select, Tamsine::Size size, WishHandler onWish);

    Engine::RectTransform* RectTransform() override;
    // A missing record keeps the cell's picture and still counts as bound.
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;
    bool TryGetData(int index, std::shared_ptr<CoordListItemData>& record) const;

    // The item id, each time the cell is bound to a record.
    Engine::Rx::Observable<std::string> OnViewItemObservable() const { return viewSubject; }

    // What the cell shows now.
    const std::string& BoundItemId() const { return boundItemId; }
    ItemShow BoundShowFlag() const { return boundShowFlag; }
    bool BoundIsRental() const { return boundIsRental; }
    // The count text as drawn ("" when hidden).
    std::string CountText() const;

    // The shown cells of a recycling grid of these cells that are bound to an item.
    static std::vector<CoordListItem*> BoundCells(Brivel::UI::LayoutGroup* group);

protected:
    void OnDestroy() override;

private:
    GetElement getElement;
    SelectAction select;
    Tamsine::Size tileSize = Tamsine::Size::None;
    WishHandler wishAction;
    std::string boundItemId;
    ItemShow boundShowFlag = ItemShow::None;
    bool boundIsRental = false;
    // Keeps the wish flag the tile's toggle reads alive while the cell shows the record.
    std::shared_ptr<CoordListItemData> boundRecord;
    Engine::Rx::Subject<std::string> viewSubject;
    Engine::CompositeDisposable recordSubscriptions;
};

}  // namespace Tamsine::UI
