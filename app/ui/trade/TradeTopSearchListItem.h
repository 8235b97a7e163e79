#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/trade/TradeTopSearchViewModel.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;
class ItemInfoContent;
class TradeUserInfoItem;

// One row of the trade search list: the listed item with the owned count and the wish mark, the
// lister, the deadline, whether a trade is possible now and whether the listing names the user.
class TradeTopSearchListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::shared_ptr<const Trade::TradeTopSearchViewModel> viewModel, bool isTargetSelf)
            : AsyncListItemData(id), viewModel(std::move(viewModel)), isTargetSelf(isTargetSelf) {}

        const std::shared_ptr<const Trade::TradeTopSearchViewModel> viewModel;
        // The listing names the signed-in user as its one allowed trader.
        const bool isTargetSelf;
    };

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopSearchListItem";
    static constexpr float RowHeight = 340;

    // Set by the template.
    Engine::ObjectRef<Item> itemObject;
    Engine::ObjectRef<ItemInfoContent> itemInfoContent;
    Engine::ObjectRef<Engine::GameObject> canTradeIcon;
    Engine::ObjectRef<TradeUserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> selectButton;
    std::vector<Engine::ObjectRef<Engine::GameObject>> selfTargetObjects;
    Engine::ObjectRef<ExImage> expireAtIcon;
    Engine::ObjectRef<ExTmpText> expireAtText;
    PaletteColorProperty remainOverOneDayColor;
    PaletteColorProperty remainUnderOneDayColor;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    // A row without a listed item's master row leaves the cell empty and hidden.
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) override;

    // The view model of the shown row at each tap of the row.
    Engine::Rx::Observable<std::shared_ptr<const Trade::TradeTopSearchViewModel>> SelectObservable() const {
        return selectSubject;
    }
    // The row shown, or null.
    const std::shared_ptr<const Data>& CurrentData() const { return current; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void Clear();

    Engine::CompositeDisposable disposable;
    Engine::Rx::Subject<std::shared_ptr<const Trade::TradeTopSearchViewModel>> selectSubject;
    std::shared_ptr<const Data> current;
};

}  // namespace Tamsine::UI
