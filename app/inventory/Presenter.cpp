#include "app/inventory/Presenter.h"

#include <utility>

#include "app/inventory/Model.h"

namespace Tamsine::Inventory {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, Model& model, Tutorial::InventoryTutorialModel* tutorial,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), model(model), tutorial(tutorial), itemMaster(itemMaster) {}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

void Presenter::OpenInventory(OnSelect select, bool canPresentFilter, bool useTempFilter, std::string title,
                              std::string subTitle, OnClose close, bool isShowAvatarInUseLabel) {
    if (disposed) return;
    OpenedList list;
    list.kind = ListKind::Inventory;
    list.title = title.empty() ? std::string(DefaultTitle) : std::move(title);
    list.subTitle = std::move(subTitle);
    list.canPresentFilter = canPresentFilter;
    list.useTempFilter = useTempFilter;
    list.isShowAvatarInUseLabel = isShowAvatarInUseLabel;
    model.LoadOwnedItems();
    Open(std::move(list), std::move(select), std::move(close));
}

Engine::Task<void> Presenter::OpenWishListAsync(std::string mid, OnSelect select, bool excludeAcquired,
                                                std::vector<std::string> excludeIds, OnClose close) {
    if (disposed) return Engine::Tasks::CompletedTask();
    OpenedList list;
    list.kind = ListKind::WishList;
    list.mid = std::move(mid);
    list.excludeAcquired = excludeAcquired;
    list.excludeIds = std::move(excludeIds);
    model.ResetWishItems(list.mid);
    Open(std::move(list), std::move(select), std::move(close));
    return Engine::Tasks::CompletedTask();
}

void Presenter::Open(OpenedList list, OnSelect select, OnClose close) {
    // The list before closes as a user would close it; its close action may end this presenter.
    if (IsOpen()) {
        const std::shared_ptr<bool> living = alive;
        End(true);
        if (!*living || disposed) return;
    }
    opened = std::move(list);
    onSelect = std::move(select);
    onClose = std::move(close);
}

bool Presenter::Select(const std::string& itemId) {
    if (!IsOpen()) return false;
    // Copied: the action may close or reopen the list.
    OnSelect select = onSelect;
    if (select) select(itemId);
    return true;
}

void Presenter::Close() { End(true); }

void Presenter::Clear() { End(false); }

void Presenter::End(bool runOnClose) {
    if (!IsOpen()) return;
    opened = OpenedList{};
    onSelect = nullptr;
    OnClose close = std::exchange(onClose, nullptr);
    if (!disposed) closedSubject.OnNext(Engine::Rx::Unit{});
    if (runOnClose && close) close();
}

void Presenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    End(false);
    if (!*living) return;
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Inventory
