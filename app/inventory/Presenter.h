#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Master {
class IItemMaster;
}
namespace Tutorial {
class InventoryTutorialModel;
}
}  // namespace Tamsine

namespace Tamsine::Inventory {

class Model;

// Opens the owned-item list and users' wish lists, and hands the chosen item to the caller.
// One list at a time: opening another closes the one before. Main thread.
class Presenter final : public User::IClearable {
public:
    using OnSelect = std::function<void(const std::string& itemId)>;
    using OnClose = std::function<void()>;

    static constexpr const char* DefaultTitle = "インベントリー";

    enum class ListKind { None, Inventory, WishList };

    // What the open list was asked for with.
    struct OpenedList {
        ListKind kind = ListKind::None;
        std::string title;
        std::string subTitle;
        bool canPresentFilter = false;
        bool useTempFilter = false;
        bool isShowAvatarInUseLabel = false;
        std::string mid;
        bool excludeAcquired = false;
        std::vector<std::string> excludeIds;
    };

    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, Model& model, Tutorial::InventoryTutorialModel* tutorial,
              const Master::IItemMaster* itemMaster);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The owned-item list, titled `title` ("インベントリー" when empty).
    void OpenInventory(OnSelect onSelect, bool canPresentFilter, bool useTempFilter, std::string title,
                       std::string subTitle, OnClose onClose, bool isShowAvatarInUseLabel);
    // The wish list of `mid`, without the items the user owns when `excludeAcquired`.
    Engine::Task<void> OpenWishListAsync(std::string mid, OnSelect onSelect, bool excludeAcquired,
                                         std::vector<std::string> excludeIds, OnClose onClose);

    // Hands the item to the open list's select action; false when no list is open.
    bool Select(const std::string& itemId);
    // Closes the open list, running its close action.
    void Close();
    // Forced close of the open list: its close action does not run.
    void Clear() override;

    bool IsOpen() const { return opened.kind != ListKind::None; }
    const OpenedList& Opened() const { return opened; }
    // Fires each time an open list closes (Close, Clear, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Clears and ends the closing stream.
    void Dispose();

private:
    void Open(OpenedList list, OnSelect onSelect, OnClose onClose);
    // Ends the open state; runs the close action when `runOnClose`.
    void End(bool runOnClose);

    Engine::Guid id;
    LayerHandler* layer;
    Model& model;
    Tutorial::InventoryTutorialModel* tutorial;
    const Master::IItemMaster* itemMaster;
    OpenedList opened;
    OnSelect onSelect;
    OnClose onClose;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
};

}  // namespace Tamsine::Inventory
