#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeTopHistoryViewModel.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/trade.pb.h"

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}
namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The history tab of the trade top screen: the entries, the four filter buttons, the block shown
// when there is nothing and the note of how long history is kept. It shows what it is given and
// emits the user's taps; the history model and the presenter do the rest.
class TradeTopHistoryView : public Engine::MonoBehaviour {
public:
    using Rows = Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using ViewModel = std::shared_ptr<const Trade::TradeTopHistoryViewModel>;
    using Filter = pb::GetTradeHistoryListRequest::FilterType;

    // One filter button: its graphic is on while its filter is chosen.
    struct FilterItem {
        Filter filterType = pb::GetTradeHistoryListRequest::ALL;
        Engine::ObjectRef<Engine::GameObject> toggle;
        Engine::ObjectRef<ExButton> button;
        std::vector<Engine::ObjectRef<ExTmpText>> labels;
    };

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopHistoryView";
    static constexpr const char* HistoryExpireTextFormat = "過去{0}日分の履歴が表示されます";
    static constexpr const char* NoItemText = "履歴がありません";

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> listView;
    std::vector<FilterItem> filterItems;
    Engine::ObjectRef<Engine::GameObject> noItemRoot;
    Engine::ObjectRef<ExTmpText> historyExpireText;

    TradeTopHistoryView();
    ~TradeTopHistoryView() override;

    Engine::Rx::Observable<ViewModel> SelectObservable() const { return selectSubject; }
    // The end of the list came into view (every change while the list is empty).
    Engine::Rx::Observable<Engine::Rx::Unit> OnMoreLoadObservable() const { return moreLoadSubject; }
    Engine::Rx::Observable<Filter> FilterObservable() const { return filterSubject; }

    // Binds the list anew to the rows, scrolled to the top; later additions show without a rebind.
    void Reload(const Rows& rows);
    void SetFilterSelected(Filter type);
    void SetNoItem(bool show);
    void SetHistoryExpireText(int expireDays);

    // What the screen shows, for the probe and checks.
    bool IsNoItemShown() const;
    // The filter whose mark is on; ALL also when none is.
    Filter SelectedFilter() const;
    std::string HistoryExpireText() const;

    // A standalone copy of the template under the parent.
    static TradeTopHistoryView* Create(Engine::Transform* parent);
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<ViewModel> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> moreLoadSubject;
    Engine::Rx::Subject<Filter> filterSubject;
};

}  // namespace Tamsine::UI
