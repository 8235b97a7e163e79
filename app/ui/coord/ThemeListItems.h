/*
 * Declares three cells of a scroll list, each paired with a nested Data that carries what the row
 * shows. DataType ties a cell to its kind of Data, UpdateData binds one object, and Current
 * returns the one that was bound. The payload fields are const, so a changed row needs a new Data
 * object. The tile row adds two streams: selections come from the cell, display notices from the
 * Data.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class Image;
}

namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class CoordListItemData;
class ExTmpText;

// The rows of the theme list: a theme's name, the rental or owned-items label, and a row of up
// to five item tiles.

class ThemeNameItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    static constexpr float RowHeight = 60;

    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        // In the initialiser, label inside std::move is the parameter, which hides the member of
        // the same name.
        Data(std::uint64_t id, std::string label) : AsyncListItemData(id), label(std::move(label)) {}
        const std::string label;
    };

    // Set by the template.
    Engine::ObjectRef<ExTmpText> labelText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // Null until the first UpdateData, and again after one that received data of another type.
    const std::shared_ptr<Data>& Current() const { return current; }

private:
    // Shared ownership keeps the bound data alive for as long as the cell refers to it.
    std::shared_ptr<Data> current;
};

class ThemeItemOwnerLabelItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    static constexpr float RowHeight = 40;
    static constexpr const char* RentalText = "レンタル";
    static constexpr const char* OwnText = "所持アイテム";

    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, bool isRental) : AsyncListItemData(id), isRental(isRental) {}
        // Chooses both the text and the background: true gives RentalText on rentalColor, false
        // gives OwnText on ownColor.
        const bool isRental;
    };

    // Set by the template.
    Engine::ObjectRef<ExTmpText> labelText;
    Engine::ObjectRef<Engine::Image> bgImage;
    PaletteColorProperty rentalColor, ownColor;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& Current() const { return current; }

private:
    std::shared_ptr<Data> current;
};

class ThemeItemGroup : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    static constexpr float RowHeight = 150;
    // An upper limit only: if the template sets 4 tiles, a fifth item is not shown.
    static constexpr std::size_t TileCount = 5;
    // (item id, is a rental-shop item)
    using Selection = std::pair<std::string, bool>;

    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::vector<std::shared_ptr<CoordListItemData>> itemList)
            : AsyncListItemData(id), ItemList(std::move(itemList)) {}
        // Entries may be null; the tile at that position stays hidden, which leaves a gap in the
        // row. Items beyond the tile limit are dropped, so longer lists must be split over several
        // Data objects beforehand.
        const std::vector<std::shared_ptr<CoordListItemData>> ItemList;
        // Each time a cell shows the row.
        Engine::Rx::Observable<Engine::Rx::Unit> OnDisplayObs() const { return onDisplay; }
        void NotifyDisplay() { onDisplay.OnNext(Engine::Rx::Unit{}); }

    private:
        // Belongs to the data and not to the cell, so a listener follows the row whichever cell
        // shows it.
        Engine::Rx::Subject<Engine::Rx::Unit> onDisplay;
    };

    // Set by the template.
    std::vector<Engine::ObjectRef<Item>> themeItems;
    Engine::ObjectRef<Engine::Image> bgImage;
    PaletteColorProperty rentalColor, ownColor;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // Emits on a tap on a filled tile, and completes when the cell is destroyed.
    Engine::Rx::Observable<Selection> SelectObservable() const { return selectSubject; }
    // Null until the first matching data arrives; data of another type leaves the earlier object
    // in place.
    const std::shared_ptr<Data>& Current() const { return current; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> current;
    Engine::Rx::Subject<Selection> selectSubject;
    // Cleared at the start of each update so it can be filled again, and disposed for good in
    // OnDestroy.
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
