#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/InventoryMode.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Tamsine {
class LayerHandler;
namespace Filter {
class FilterModel;
class FilterPresenter;
}  // namespace Filter
namespace Master {
class IItemMaster;
}
namespace Tutorial {
class InventoryTutorialModel;
}
namespace UI {
class InventoryList;
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Inventory {

class Model;

// Opens the owned-item list and users' wish lists over the inventory model, drives their category,
// sort and filter, and hands the chosen item to the caller. One list at a time: opening another
// ends the one before (the open screen is reused). Main thread.
class Presenter final : public User::IClearable {
public:
    using InventoryMode = Inventory::InventoryMode;
    using OnSelectAction = std::function<void(const std::string& itemId)>;
    using OnClose = std::function<void()>;

    static constexpr const char* DefaultTitle = "インベントリー";
    static constexpr const char* WishListTitle = "ウィッシュリスト";
    static constexpr const char* WishListFailedText = "ウィッシュリストを取得できませんでした";
    static constexpr const char* FilterHintText =
        "リリース順や所持数順、\nレアリティやプレゼント可能か等\n条件に合わせて並び替え・絞り込みができます";
    static constexpr double FilterHintSeconds = 10;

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

    // The model and the pointers are borrowed and must outlive the presenter; without a layer
    // handler nothing opens.
    Presenter(Engine::Guid id, LayerHandler* layer, Model& model, Tutorial::InventoryTutorialModel* tutorial,
              const Master::IItemMaster* itemMaster);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The owned-item list, titled `title` ("インベントリー" when empty). `canPresentFilter` turns
    // the giftable-only condition on and fixes it; `useTempFilter` uses the second filter, reset
    // at each opening.
    void OpenInventory(OnSelectAction onSelect, bool canPresentFilter, bool useTempFilter, std::string title,
                       std::string subTitle, OnClose onClose, bool isShowAvatarInUseLabel);
    // The wish list of `mid`, without the items the user owns when `excludeAcquired`, less
    // `excludeIds`. Answers the screen, or null. A list that could not be loaded opens empty with
    // "ウィッシュリストを取得できませんでした".
    Engine::Task<UI::InventoryList*> OpenWishListAsync(std::string mid, OnSelectAction onSelect, bool excludeAcquired,
                                                       std::vector<std::string> excludeIds, OnClose onClose);

    // Hands the item to the open list's select action; false when no list is open.
    bool Select(const std::string& itemId);
    // Sets the item's shared wish toggle when it has one.
    void OnWish(const std::string& itemId, bool isOn);
    // Shows the loaded rows of the category (ITEM_CATEGORY_NONE for all) through the current filter.
    void ChangeCategory(pb::ItemCategory category);
    // The current filter's dialogs; a confirmed one writes into the filter, then ApplyFilter.
    void OpenSortDialog();
    void OpenRarityFilterDialog();
    void OpenSearchDialog();
    void OpenFilterDialog();
    // The current filter back to its defaults (a fixed giftable condition stays), then ApplyFilter.
    void ClearCondition();
    // The filter bar's texts from the current filter, then the current category again.
    void ApplyFilter();
    // The one-time filter hint over the open inventory, for 10 seconds or until the screen closes.
    void OpenInventoryFilterTutorial();

    // Closes the open list as the user would, running its close action.
    void Close();
    // Forced close of the open list and of the filter dialogs: the close action does not run.
    void Clear() override;

    bool IsOpen() const { return openState.IsOpen(); }
    const OpenedList& Opened() const { return opened; }
    InventoryMode Mode() const { return mode; }
    // The open screen, or null (also while it is still opening).
    UI::InventoryList* InventoryListView() const;
    // The filter in use: the temporary one while an opening asked for it.
    Filter::FilterPresenter* CurrentFilterPresenter() const;
    Filter::FilterModel* CurrentFilter() const;
    Filter::FilterPresenter* MainFilterPresenter() const { return filterPresenter.get(); }
    Filter::FilterPresenter* TempFilterPresenter() const { return tempFilterPresenter.get(); }
    // Fires each time an open list closes (Close, Clear, the screen's closing, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // Cancels a pending load, closes everything and ends the closing stream.
    void Dispose();

private:
    // Ends the list before and opens the state for `list`; false when nothing may open.
    bool Begin(OpenedList list, OnSelectAction onSelect, OnClose onClose);
    static Engine::Task<UI::InventoryList*> OpenWishListCore(std::shared_ptr<bool> live, Presenter* self,
                                                             std::uint64_t generation, std::string mid,
                                                             bool excludeAcquired, std::vector<std::string> excludeIds);
    static Engine::Task<UI::InventoryList*> OpenListCore(std::shared_ptr<bool> live, Presenter* self,
                                                         std::uint64_t generation, bool fixCanPresentFilterIsOn,
                                                         bool useTempFilter, std::string title, std::string subTitle,
                                                         bool loaded);
    static Engine::Task<void> OpenFilterTutorialCore(std::shared_ptr<bool> live, Presenter* self);
    std::function<void()> Applied();
    // Puts the presenter's own fields back to closed.
    void ResetList();

    Engine::Guid id;
    LayerHandler* layer;
    Model& model;
    Tutorial::InventoryTutorialModel* tutorial;
    const Master::IItemMaster* itemMaster;
    std::unique_ptr<Filter::FilterPresenter> filterPresenter;
    std::unique_ptr<Filter::FilterPresenter> tempFilterPresenter;
    OpenedList opened;
    OnSelectAction onSelect;
    InventoryMode mode = InventoryMode::Inventory;
    bool isTempFilter = false;
    bool isShowAvatarInUseLabel = false;
    bool hintOpening = false;
    // Counts the openings: a pending one that is overtaken or ended changes nothing.
    std::uint64_t generation = 0;
    Engine::ObjectRef<UI::InventoryList> inventoryList;
    // The open screen and the hint: cleared, they close.
    std::shared_ptr<Engine::CompositeDisposable> viewDisposable = std::make_shared<Engine::CompositeDisposable>();
    // The open list's subscriptions to its screen.
    Engine::CompositeDisposable listSubscriptions;
    Engine::CancellationTokenSource tokenSource;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ScreenOpenState openState{[this] { ResetList(); }};
};

}  // namespace Tamsine::Inventory
