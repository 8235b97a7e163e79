#pragma once

#include <string>

#include "app/trade/IReadOnlyTradeFilterViewModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ExToggle;

// The search filter: direction, restriction and the chosen item. It shows a filter and emits the
// user's taps; the search model edits the filter.
class TradeFilterView final : public AbstractSubLayer {
public:
    using TradeFilterType = Trade::TradeFilterType;

    // A tap target and the toggle that only shows the state.
    struct ToggleItem {
        Engine::ObjectRef<ExButton> button;
        Engine::ObjectRef<ExToggle> toggle;
    };

    // The note under the settings; {0} is the number of newest listings searched.
    static constexpr const char* NoteFormat =
        "※ 絞り込みをせず「トレードOKのみ表示」がONの場合は最新{0}件の出品が表示されます";

    // Set by the template.
    ToggleItem ascToggleItem;
    ToggleItem descToggleItem;
    ToggleItem allItemToggleItem;
    ToggleItem wishOnlyToggleItem;
    ToggleItem itemSelectToggleItem;
    Engine::ObjectRef<Engine::GameObject> itemRoot;
    Engine::ObjectRef<Item> itemObject;
    Engine::ObjectRef<ExButton> addItemButton;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<ExButton> searchButton;
    Engine::ObjectRef<ExTmpText> noteText;

    TradeFilterView();
    ~TradeFilterView() override;

    // True from the ascending button, false from the descending one.
    Engine::Rx::Observable<bool> OnAscToggleObservable() const { return ascSubject; }
    Engine::Rx::Observable<TradeFilterType> OnFilterTypeObservable() const { return filterTypeSubject; }
    // The add button, or a tap on the shown item.
    Engine::Rx::Observable<Engine::Rx::Unit> OnAddItemObservable() const { return addItemSubject; }
    // The id of the shown item whose delete mark was tapped.
    Engine::Rx::Observable<std::string> OnUnselectItemObservable() const { return unselectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnClearObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnSearchObservable() const;

    // Shows the filter until the next call or the close; only the first chosen item is shown.
    void SetViewModel(const Trade::IReadOnlyTradeFilterViewModel& viewModel, int tradeOkSearchRange);

    static std::string NoteText(int tradeOkSearchRange);
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::CompositeDisposable bindings;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<bool> ascSubject;
    Engine::Rx::Subject<TradeFilterType> filterTypeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> addItemSubject;
    Engine::Rx::Subject<std::string> unselectSubject;
};

}  // namespace Tamsine::UI
