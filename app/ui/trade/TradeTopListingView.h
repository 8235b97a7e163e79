#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeTopListingViewModel.h"
#include "app/trade/TradeUiEvent.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class TradeTopListingItemView;

// The listings tab of the trade top screen: the user's open listings as cards, the buttons that
// start a new one, how many may be open, and the states of no listing and of a user who may not
// list yet. It shows what it is given and emits the user's taps.
class TradeTopListingView : public Engine::MonoBehaviour {
public:
    using Listings = std::shared_ptr<const std::vector<std::shared_ptr<const Trade::TradeTopListingViewModel>>>;

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTopListingView";
    static constexpr const char* LimitTextFormat = "出品可能数：{0}";
    static constexpr const char* RestrictDayFormat = "アカウント作成から{0}日";
    static constexpr const char* OneListingNote = "同時に出品できるのは1件までです";
    static constexpr const char* StartListingText = "出品する";
    static constexpr const char* NoListingText = "出品中のアイテムはありません";
    static constexpr const char* CannotListingText = "経過後に出品できるようになります";

    static std::string LimitText(int listingLimit);
    static std::string RestrictDayText(int restrictDay);

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> noListingRoot;
    Engine::ObjectRef<ExButton> startListingButton;
    Engine::ObjectRef<ExTmpText> tradeLimitText;
    Engine::ObjectRef<TradeTopListingItemView> tmpItem;
    Engine::ObjectRef<Engine::Transform> listingItemRoot;
    std::vector<Engine::ObjectRef<TradeTopListingItemView>> listingItemViews;
    Engine::ObjectRef<Engine::GameObject> addObject;
    Engine::ObjectRef<Engine::GameObject> startListingMultiButtonBg;
    Engine::ObjectRef<ExButton> startListingMultiButton;
    Engine::ObjectRef<ExTmpText> limitText;
    Engine::ObjectRef<Engine::GameObject> conditions2Text;
    Engine::ObjectRef<Engine::GameObject> cannotListingRoot;
    Engine::ObjectRef<ExTmpText> cannotListingDayText;

    TradeTopListingView();
    ~TradeTopListingView() override;

    // OpenListing from either start button.
    Engine::Rx::Observable<Trade::TradeUiEvent> OnUiEventObservable() const { return uiEventSubject; }
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return selectItemSubject; }
    // The index of the card whose named user was tapped.
    Engine::Rx::Observable<int> OpenProfileObservable() const { return openProfileSubject; }
    // The trade id of the card whose cancel button was tapped: an index could name another
    // listing once the cards are set up anew.
    Engine::Rx::Observable<std::int64_t> OnCancelObservable() const { return cancelSubject; }

    void Setup(const Listings& viewModels, bool canListing, int restrictDay, int listingLimit);
    void SetCanStartListing(bool canStart);

    // The cards shown, in order, for the probe and checks.
    std::vector<TradeTopListingItemView*> ShownCards() const;

    // A standalone copy of the template under the parent.
    static TradeTopListingView* Create(Engine::Transform* parent);
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TradeTopListingItemView* TakeCard();

    Engine::CompositeDisposable lifetime;
    Engine::CompositeDisposable cardBindings;
    Engine::Rx::Subject<Trade::TradeUiEvent> uiEventSubject;
    Engine::Rx::Subject<std::string> selectItemSubject;
    Engine::Rx::Subject<int> openProfileSubject;
    Engine::Rx::Subject<std::int64_t> cancelSubject;
};

}  // namespace Tamsine::UI
