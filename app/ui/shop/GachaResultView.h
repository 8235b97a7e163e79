#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::ItemShop {
class SpinGaugeBonusData;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ShopBonusGauge;

// The draw result: reveals the drawn groups, then fades in the owned count (or the complete mark),
// counts the spin gauge up when the shop has one and slides in the footer with close, retry and
// return. The back key is blocked until the footer is in with a button to press. It only shows and
// emits; the presenter decides what the buttons do, except close, which closes the screen itself.
class GachaResultView final : public AbstractSubLayer {
public:
    using IsWishFunc = GachaResultItem::IsWishFunc;

    static constexpr float FadeSeconds = 0.5f;
    static constexpr float FooterSlideSeconds = 0.5f;
    // The footer's anchored y before it slides in.
    static constexpr float FooterStartY = -200;
    // The multi-draw slots of the built-in template.
    static constexpr int MultiSlotCount = 10;
    static constexpr const char* ResultRootTemplatePath = "UI/Shop/GachaResultRoot";
    // Registers the built-in templates of the screen and of its result root, unless registered.
    static void RegisterTemplate();

    // "GET  {0} / {1}", two blanks after GET.
    static std::string OwnedCountText(int allOwnedItemCount, int totalItemCount);
    // "BONUS x{0}", the rate in general number format.
    static std::string BonusRateText(float bonusRate);

    // Set by the template.
    Engine::ObjectRef<Engine::CanvasGroup> rootCanvasGroup;
    Engine::ObjectRef<Engine::CanvasGroup> headerCanvasGroup;
    Engine::ObjectRef<Engine::GameObject> ownedItemCountRoot;
    Engine::ObjectRef<ExTmpText> ownedItemCountText;
    Engine::ObjectRef<Engine::GameObject> completeRoot;
    // The hidden result root in the template and what makes each result's own.
    Engine::ObjectRef<GachaResultRoot> gachaResultRootPrefab;
    Engine::Template<GachaResultRoot> gachaResultRootSource;
    Engine::ObjectRef<Engine::Transform> gachaResultRootTrans;
    Engine::ObjectRef<Engine::CanvasGroup> bonusGaugeCanvasGroup;
    Engine::ObjectRef<ShopBonusGauge> bonusGauge;
    Engine::ObjectRef<Engine::GameObject> bonusRateRoot;
    Engine::ObjectRef<ExTmpText> bonusRateText;
    Engine::ObjectRef<Engine::RectTransform> footerTransform;
    Engine::ObjectRef<Engine::CanvasGroup> footerCanvasGroup;
    Engine::ObjectRef<Engine::Transform> footerButtonRoot;
    Engine::ObjectRef<ExButton> closeButton;
    Engine::ObjectRef<ExButton> retryButton;
    Engine::ObjectRef<ExButton> returnButton;

    GachaResultView();
    ~GachaResultView() override;

    // Fills the screen and starts the result's sequence without waiting for it. A result still
    // shown is replaced.
    void Init(std::vector<UserItemDataGroup> itemDataList, int allOwnedItemCount, int totalItemCount,
              IsWishFunc isWishFunc, bool isReturnButtonOnly, bool isGachaW);
    // The gauge counted up from its previous to its current count once the items are revealed; a
    // reward due hides close and retry. Right after Init.
    void SetupBonusGauge(const ItemShop::SpinGaugeBonusData& data);
    // Before a repeated draw: blocks the back key, ends the presenter's subscriptions and fades the
    // shown result out and away. Completes at once when there is none.
    Engine::Task<void> HideAsync();

    Engine::Rx::Observable<Engine::Rx::Unit> RetryObservable() const { return retrySubject; }
    // Taps of close and of return.
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObservable() const { return closeSubject; }
    // Once per sequence that reached its footer.
    Engine::Rx::Observable<Engine::Rx::Unit> AnimationEndObservable() const { return animationEndSubject; }
    // The current result's item taps (after the animation); ask after Init.
    Engine::Rx::Observable<UserItemChange> OnSelectItem() const;
    // The presenter's subscriptions for one result: cleared by HideAsync, disposed on closing.
    Engine::CompositeDisposable& HideDisposable() { return hideDisposable; }

    // The current result; null before the first Init and after HideAsync.
    GachaResultRoot* CurrentRoot() const { return gachaResultRoot.Get(); }
    // The sequence of the last Init is still running.
    bool IsPlaying() const { return playing; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    struct BonusData {
        float previousCount = 0;
        float maxCount = 0;
        Engine::Rx::ReadOnlyReactiveProperty<float> currentCount;
    };

    static Engine::Task<void> StartAnimation(Engine::ObjectRef<GachaResultView> self, std::vector<UserItemDataGroup> groups,
                                             IsWishFunc isWishFunc, bool isGachaW, Engine::CancellationToken token);
    static Engine::Task<void> RunBonusGauge(Engine::ObjectRef<GachaResultView> self, Engine::CancellationToken token);
    static Engine::Task<void> Hide(Engine::ObjectRef<GachaResultView> self);
    void ShowHeader();
    void ShowFooter(int generation);
    void StopSequence();
    void DestroyRoot();
    bool HasActiveFooterButton() const;
    void SetBonusGaugeShown(bool shown);

    Engine::ObjectRef<GachaResultRoot> gachaResultRoot;
    std::optional<BonusData> bonusData;
    // Counts Inits and hides, so the steps of a replaced sequence do nothing.
    int generation = 0;
    bool playing = false;
    Engine::CancellationTokenSource sequenceCancel;
    Engine::Rx::Subject<Engine::Rx::Unit> retrySubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> animationEndSubject;
    Engine::CompositeDisposable hideDisposable;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
