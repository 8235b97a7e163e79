#pragma once

#include <memory>
#include <string>

#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeUiEvent.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}
namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExToggle;
class PullDownButton;

// The search tab of the trade top screen: the listings, the filter pull-down, the only-can-trade
// switch and the block shown when nothing is listed. It shows what it is given and emits the
// user's taps; the search model and its binder do the rest.
class TradeTopSearchView : public Engine::MonoBehaviour {
public:
    using Rows = Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using ViewModel = std::shared_ptr<const Trade::TradeTopSearchViewModel>;

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopSearchView";
    static constexpr const char* FilterText = "絞り込み";
    static constexpr const char* FilterAppliedText = "絞り込み-ON";
    static constexpr const char* OnlyCanTradeText = "トレードOKのみ表示";
    static constexpr const char* NoItemText = "出品がありません";

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> listView;
    Engine::ObjectRef<PullDownButton> filterButton;
    Engine::ObjectRef<ExButton> onlyCanTradeButton;
    Engine::ObjectRef<ExToggle> onlyCanTradeToggle;
    Engine::ObjectRef<Engine::GameObject> noItemRoot;

    TradeTopSearchView();
    ~TradeTopSearchView() override;

    Engine::Rx::Observable<ViewModel> SelectObservable() const { return selectSubject; }
    // OpenFilter from the pull-down.
    Engine::Rx::Observable<Trade::TradeUiEvent> OnUiEventObservable() const { return uiEventSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnChangeOnlyCanTradeObservable() const;
    // The end of the list came into view (every change while the list is empty).
    Engine::Rx::Observable<Engine::Rx::Unit> OnMoreLoadObservable() const { return moreLoadSubject; }

    // Binds the list anew to the rows, scrolled to the top; later additions show without a rebind.
    void Reload(const Rows& rows);
    void SetFilterToggle(bool isOn);
    void SetFilterApplied(bool isApplied);
    void SetNoItem(bool show);

    // What the screen shows, for the probe and checks.
    std::string FilterLabel() const;
    bool IsNoItemShown() const;
    bool IsFilterToggleOn() const;
    // The list holds rows and its last one is in view.
    bool IsListEndShown() const;

    // A standalone copy of the template under the parent.
    static TradeTopSearchView* Create(Engine::Transform* parent);
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<ViewModel> selectSubject;
    Engine::Rx::Subject<Trade::TradeUiEvent> uiEventSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> moreLoadSubject;
};

}  // namespace Tamsine::UI
