#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/trade/IReadOnlyTradeTradingViewModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/trade/TradeStepTransition.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class LayoutElement;
class RectTransform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Tamsine::UI {

class CommonHeader;
class CurrencyItem;
class ExButton;
class ExTmpText;
class TradeListedItemContent;
class TradeTargetContent;
class TradeWishItemContent;

// Taking another user's listing in two steps: choose the wanted item to give, then confirm. It
// shows a flow and emits the user's taps; the trading model moves the flow.
class TradeTradingView final : public AbstractSubLayer {
public:
    using TradeStepType = Trade::TradeStepType;

    static constexpr const char* HeaderText = "トレード手続き";
    static constexpr const char* ListedItemTitle = "出品アイテム";
    static constexpr const char* GiveItemTitle = "送るアイテム";
    static constexpr const char* SelectItemText = "送るアイテムを選択してください";
    static constexpr const char* ConfirmText = "この内容でトレードします";
    // {0}: the account age in days from which trading opens.
    static constexpr const char* RestrictFormat = "アカウント作成から{0}日";
    // The slide of a step change, in units, and its length in seconds.
    static constexpr float TransitionOffset = TradeStepTransition::Offset;
    static constexpr float TransitionDuration = TradeStepTransition::Seconds;

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Engine::RectTransform> scrollViewport;
    Engine::ObjectRef<Engine::RectTransform> scrollContent;
    Engine::ObjectRef<Engine::CanvasGroup> contentCanvasGroup;
    Engine::ObjectRef<Engine::LayoutElement> contentLayoutElement;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> contentLayout;
    Engine::ObjectRef<ExTmpText> titleLabel;
    Engine::ObjectRef<TradeListedItemContent> listedItemContent;
    Engine::ObjectRef<TradeWishItemContent> wishItemContent;
    Engine::ObjectRef<TradeTargetContent> targetContent;
    std::vector<Engine::ObjectRef<Engine::GameObject>> confirmOnlyObjects;
    Engine::ObjectRef<Engine::GameObject> restrictRoot;
    Engine::ObjectRef<ExTmpText> restrictLabel;
    Engine::ObjectRef<ExTmpText> feeLabel;
    Engine::ObjectRef<ExButton> nextButton;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<UI::CurrencyItem> currencyItem;

    TradeTradingView();
    ~TradeTradingView() override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() const { return backSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnNextObservable() const { return nextSubject; }
    // (item id, false) for the listed item; (item id, true) for a wanted item, to choose it.
    Engine::Rx::Observable<std::pair<std::string, bool>> OpenItemDetailObservable() const { return itemDetailSubject; }
    // The id whose delete mark was tapped.
    Engine::Rx::Observable<std::string> UnselectItemObservable() const { return unselectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenProfileObservable() const { return profileSubject; }
    // The diamond balance, for the presenter to set up.
    UI::CurrencyItem* CurrencyItem() const;

    // Shows the flow until the next call or the close. While `canTrade` is false the notice names
    // `restrictDay` and no wanted item can be opened for choosing.
    void SetViewModel(std::shared_ptr<const Trade::IReadOnlyTradeTradingViewModel> viewModel, bool canTrade,
                      int restrictDay);

    static std::string RestrictText(int restrictDay);
    // The bottom room of the content: the spacing, and with the floating Next button its height
    // and the spacing again; whole units, halves to even.
    static int BottomInset(float spacing, float nextButtonHeight, bool nextShown);
    bool IsTransitionRunning() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStep(TradeStepType step);
    void OnSelected(const std::string& itemId);
    void ShowSelected(const std::string& itemId, TradeStepType step);
    void RefreshNext();
    void StopTransition();

    std::shared_ptr<const Trade::IReadOnlyTradeTradingViewModel> viewModel;
    bool canTrade = true;
    bool hasStep = false;
    TradeStepType lastStep = TradeStepType::None;
    TradeStepTransition transition;
    Engine::CompositeDisposable bindings;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> nextSubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> itemDetailSubject;
    Engine::Rx::Subject<std::string> unselectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> profileSubject;
};

}  // namespace Tamsine::UI
