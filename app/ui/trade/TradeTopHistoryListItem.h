#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/trade/TradeTopHistoryViewModel.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/trade.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ItemInfoContent;
class TradeUserInfoItem;

// One row of the trade history list: the item the trade is about, the other party, when it
// ended, how it ended and whether its items still wait to be received.
class TradeTopHistoryListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::shared_ptr<const Trade::TradeTopHistoryViewModel> viewModel)
            : AsyncListItemData(id), viewModel(std::move(viewModel)) {}

        const std::shared_ptr<const Trade::TradeTopHistoryViewModel> viewModel;
    };

    // The object shown for one way a trade ended.
    struct TradeStatusItem {
        pb::TradeHistoryStatus::Enum status = pb::TradeHistoryStatus::NONE;
        Engine::ObjectRef<Engine::GameObject> object;
    };

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopHistoryListItem";
    static constexpr float RowHeight = 300;

    // Set by the template.
    Engine::ObjectRef<Item> itemObject;
    Engine::ObjectRef<ItemInfoContent> itemInfoContent;
    Engine::ObjectRef<Engine::GameObject> myListingTradeIcon;
    Engine::ObjectRef<TradeUserInfoItem> userInfoItem;
    Engine::ObjectRef<ExTmpText> tradeEndAtText;
    Engine::ObjectRef<ExButton> selectButton;
    std::vector<TradeStatusItem> tradeStatusItems;
    Engine::ObjectRef<Engine::GameObject> hasReceivedIcon;
    Engine::ObjectRef<Engine::GameObject> notReceivedIcon;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    // A row without the shown item's master row leaves the cell empty and hidden.
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) override;

    // The view model of the shown row at each tap of the row.
    Engine::Rx::Observable<std::shared_ptr<const Trade::TradeTopHistoryViewModel>> SelectObservable() const {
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
    Engine::Rx::Subject<std::shared_ptr<const Trade::TradeTopHistoryViewModel>> selectSubject;
    std::shared_ptr<const Data> current;
};

}  // namespace Tamsine::UI
