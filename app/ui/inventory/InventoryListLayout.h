#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/coord/CoordListItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

// The inventory's item grid: a recycling grid of 128-unit tiles over the presenter's row source,
// with cells only for the rows in view. Without a wish callback the tiles take no wish taps.
class InventoryListLayout : public Brivel::UI::LayoutGroupScrollRect {
public:
    // A list never binds more rows than this.
    static constexpr std::int32_t MaxElementCount = 5000;

    // Set by the template: the hidden sample cell whose size the cells take, and the cells' maker.
    Engine::ObjectRef<CoordListItem> itemPrefab;
    Engine::Template<CoordListItem> itemSource;

    InventoryListLayout();
    ~InventoryListLayout() override;

    // Cells made before take the new wish callback at their next binding.
    void SetFunc(CoordListItem::GetElement getElement, Item::WishHandler onWish);
    // The first call lays the grid out; later ones only change the row count.
    void UpdateList(std::int32_t count);
    // Item ids of tapped tiles.
    Engine::Rx::Observable<std::string> OnSelectObservable() const { return selectSubject; }
    float Height();

    bool Initialized() const { return initialized; }
    std::int32_t ElementCount();
    // The bound cells in view, by ascending index.
    std::vector<CoordListItem*> VisibleCells();

protected:
    void OnDestroy() override;

private:
    CoordListItem* Create();
    void InitializeCell(CoordListItem& cell);

    bool initialized = false;
    CoordListItem::GetElement getElement;
    Item::WishHandler onWish;
    Engine::Rx::Subject<std::string> selectSubject;
    std::vector<Engine::ObjectRef<CoordListItem>> cells;
};

}  // namespace Tamsine::UI
