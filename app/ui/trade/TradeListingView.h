/*
 * Declares a screen that reads its listing through a view model it cannot change and answers only
 * with events, so data comes in by one way and taps go out by another. The template fills the
 * public references, Setup ties the screen to a flow, and the private methods turn the model's
 * state into what is shown. Taps leave through subjects that are handed out as observables, and
 * whoever drives the flow subscribes to them. The step change is left to a TradeStepTransition
 * held as a member, whose timing the class passes on under its own names.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/trade/IReadOnlyTradeListingViewModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/trade/TradeStepTransition.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/trade.pb.h"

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
class TradeListingProgressContent;
class TradeTargetContent;
class TradeTargetSelector;
class TradeWishItemContent;

// The listing flow's one screen: the step's choices under a progress bar, the floating Next
// button, and at Confirm the whole listing with its fee and terms. It shows a listing and emits
// the user's taps; the listing model moves the steps.
class TradeListingView final : public AbstractSubLayer {
public:
    using ListingStepType = Trade::ListingStepType;

    static constexpr const char* TitleText = "出品手続き";
    static constexpr const char* ListedItemTitle = "出品アイテム";
    static constexpr const char* WishItemTitle = "ほしいアイテム";
    static constexpr const char* WishItemBody = "登録したアイテムの中から相手がいずれか1つを選んで交換します";
    // The number is part of the wording and limits nothing by itself, so this text has to be
    // changed by hand if the number of wanted items allowed changes.
    static constexpr const char* WishItemSubBody = "（最大5個まで）";
    // {0}: the term. The second line opens with an ideographic space.
    static constexpr const char* DescriptionFormat =
        "・出品するアイテムとダイヤはトレード成立まで\n\u3000plumettaがお預かりします\n・出品期限は<color=#F74EB1>最大{0}</color>です\n・期限を過ぎた場合、<color=#F74EB1>アイテムとダイヤは返却されます</color>";
    // Taken from TradeStepTransition rather than written again, so that 0.3 seconds and 100 units
    // have one source and cannot drift apart between the two classes.
    static constexpr float TransitionSeconds = TradeStepTransition::Seconds;
    static constexpr float TransitionOffset = TradeStepTransition::Offset;

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Engine::RectTransform> scrollViewport;
    Engine::ObjectRef<Engine::RectTransform> scrollContent;
    Engine::ObjectRef<Engine::CanvasGroup> scrollContentGroup;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> scrollContentLayout;
    Engine::ObjectRef<Engine::LayoutElement> scrollContentSize;
    Engine::ObjectRef<TradeListingProgressContent> progressContent;
    Engine::ObjectRef<Engine::GameObject> itemArea;
    Engine::ObjectRef<TradeListedItemContent> listedItemContent;
    Engine::ObjectRef<Engine::GameObject> exchangeMark;
    Engine::ObjectRef<TradeWishItemContent> wishItemContent;
    Engine::ObjectRef<TradeTargetSelector> targetSelector;
    Engine::ObjectRef<TradeTargetContent> targetContent;
    // A list rather than single fields, so that the template can tie another object to the Confirm
    // step without a new member here.
    std::vector<Engine::ObjectRef<Engine::GameObject>> confirmOnlyObjects;
    Engine::ObjectRef<ExTmpText> feeLabel;
    Engine::ObjectRef<ExTmpText> descriptionLabel;
    Engine::ObjectRef<ExButton> nextButton;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<ExButton> backButton;
    // The type needs its UI:: prefix: inside this class the plain name CurrencyItem means the
    // method of that name, which hides the class.
    Engine::ObjectRef<UI::CurrencyItem> currencyItem;

    TradeListingView();
    ~TradeListingView() override;

    // Binds the screen to one flow for the screen's lifetime (until the next Setup).
    void Setup(std::shared_ptr<const Trade::IReadOnlyTradeListingViewModel> viewModel);

    // The add slot of the listed item.
    Engine::Rx::Observable<Engine::Rx::Unit> OnSelectListingItemObservable() const { return selectListingItemSubject; }
    // Adding emits a Unit, as an empty slot has no item to name, while removing carries a string
    // for the item concerned. Callers get an Observable, so they can subscribe but not emit.
    Engine::Rx::Observable<std::string> OnUnselectListingItemObservable() const { return unselectListingItemSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnSelectWishItemObservable() const { return selectWishItemSubject; }
    Engine::Rx::Observable<std::string> OnUnselectWishItemObservable() const { return unselectWishItemSubject; }
    // A tile of the listed item or of a wanted item, for its detail.
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return selectItemSubject; }
    Engine::Rx::Observable<pb::TradeOpenType::Enum> OnSelectTradeTargetObservable() const { return selectTargetSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnSearchUserObservable() const { return searchUserSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnNextObservable() const { return nextSubject; }
    // The header's back button, the screen's Back button and the device back key.
    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() const { return backSubject; }

    UI::CurrencyItem* CurrencyItem() const;

    // Static and dependent on the term alone, so the terms text can be built without an open
    // screen.
    static std::string DescriptionText(Engine::TimeSpan term);
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStep(ListingStepType step);
    void StartTransition(ListingStepType step);
    void StopTransition();
    void ShowListedItem();
    void SetupWishItems();
    void FitWishItemBlock();
    void BindUser(const Trade::IReadOnlyTradeListingViewModel::UserCard& user);
    void RefreshNext();
    void FitBottomPadding();
    ListingStepType CurrentStep() const;

    // Shared ownership keeps the model alive while the screen holds it, and the const type keeps
    // the screen from changing the listing through it.
    std::shared_ptr<const Trade::IReadOnlyTradeListingViewModel> viewModel;
    // None stands for no step shown yet, which tells the first step from a later change.
    ListingStepType shownStep = ListingStepType::None;
    // One transition for the whole screen: its Play stops the change before it, so two quick step
    // changes never pull the content in two directions.
    TradeStepTransition transition;
    Engine::CompositeDisposable bindings;
    // Kept apart from the other two groups, so that the subscriptions of a user card can be
    // replaced without ending the rest.
    Engine::CompositeDisposable userBindings;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<Engine::Rx::Unit> selectListingItemSubject;
    Engine::Rx::Subject<std::string> unselectListingItemSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> selectWishItemSubject;
    Engine::Rx::Subject<std::string> unselectWishItemSubject;
    Engine::Rx::Subject<std::string> selectItemSubject;
    Engine::Rx::Subject<pb::TradeOpenType::Enum> selectTargetSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> searchUserSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openProfileSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> nextSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

}  // namespace Tamsine::UI
