#pragma once

#include <memory>
#include <string>

#include "app/trade/TradeTopListingViewModel.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

class ExButton;
class TradeListedItemContent;
class TradeTargetContent;
class TradeWishItemContent;

// One of the user's open listings on the listings tab: the listed item with its deadline, the
// wanted items, who may take it, and the button that withdraws it.
class TradeTopListingItemView : public Engine::MonoBehaviour {
public:
    using ViewModel = std::shared_ptr<const Trade::TradeTopListingViewModel>;

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopListingItemView";
    static constexpr const char* ListedItemTitle = "出品中のアイテム";
    static constexpr const char* WantedItemsTitle = "ほしいアイテム";
    static constexpr const char* WantedItemsBody = "登録したアイテムの中から相手がいずれか1つを選んで交換します";
    static constexpr const char* CancelText = "出品をキャンセル";

    // Set by the template.
    Engine::ObjectRef<TradeListedItemContent> listedItemContent;
    Engine::ObjectRef<TradeWishItemContent> wishItemContent;
    Engine::ObjectRef<TradeTargetContent> targetContent;
    Engine::ObjectRef<ExButton> cancelButton;

    TradeTopListingItemView();
    ~TradeTopListingItemView() override;

    // Shows the listing; the bindings of the one shown before end.
    void Setup(ViewModel viewModel);
    // The listing shown, or null.
    const ViewModel& Current() const { return current; }

    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return selectItemSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnCancelObservable() const { return cancelSubject; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    Engine::CompositeDisposable bindings;
    Engine::Rx::Subject<std::string> selectItemSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openProfileSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> cancelSubject;
    ViewModel current;
};

}  // namespace Tamsine::UI
