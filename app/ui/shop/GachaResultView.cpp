/*
 * Runs the draw result screen as a sequence of coroutine steps: item reveal, header, optional
 * gauge count-up, footer. Init resets the parts and starts a sequence, and SetupBonusGauge adds
 * the data that the gauge step looks for. A sequence belongs to one value of generation and one
 * cancellation token; StopSequence ends both, and the steps check them after each wait. The
 * coroutines are static and hold an ObjectRef, because the view can be destroyed while they are
 * suspended. Subscriptions in disposables last as long as the screen, those in hideDisposable for
 * one result.
 */
#include "app/ui/shop/GachaResultView.h"

#include <algorithm>
#include <utility>

#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

namespace {

using BackPolicyOfResult = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason;

// For a GameObject reference both overloads fit and this one wins as the non-template. The other
// reaches the object through its component. Either does nothing for a reference that is unset.
void ShowOfResult(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

template <class T>
void ShowOfResult(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* component = part.Get()) component->gameObject()->SetActive(shown);
}

// Stops the fades and slides still running on the part.
void StopTweensOfResult(Engine::Object* part) {
    // Tweens are looked up by the object they animate. The footer therefore needs two calls, one
    // for its CanvasGroup's fade and one for its RectTransform's slide.
    if (part) Engine::Tweens::Kill(part);
}

}  // namespace

GachaResultView::GachaResultView() = default;
GachaResultView::~GachaResultView() = default;

std::string GachaResultView::OwnedCountText(int allOwnedItemCount, int totalItemCount) {
    // Negative counts show as 0, so -1 of 30 reads "GET  0 / 30". A count above the total is not
    // cut down, but Init hides this text in that case.
    return Engine::Format("GET  {0} / {1}", std::max(allOwnedItemCount, 0), std::max(totalItemCount, 0));
}

std::string GachaResultView::BonusRateText(float bonusRate) { return Engine::Format("BONUS x{0}", bonusRate); }

Engine::Task<void> GachaResultView::OnOpen() {
    // Lifted only at the end of the footer's slide.
    ignoreBackReason = BackPolicyOfResult::Block;
    ShowOfResult(gachaResultRootPrefab, false);
    const Engine::ObjectRef<GachaResultView> self(this);
    const Engine::Rx::Subject<Engine::Rx::Unit> close = closeSubject;
    const Engine::Rx::Subject<Engine::Rx::Unit> retry = retrySubject;
    OnClickAsObservable(closeButton.Get())
        .Subscribe([self, close](Engine::Rx::Unit) {
            // Reported before closing, because OnClose disposes the presenter's per-result
            // subscriptions. A subscriber may close or destroy the view in response, so the
            // handler emits through its own copy of the subject and checks the view again
            // afterwards.
            close.OnNext({});
            if (GachaResultView* view = self.Get(); view && !view->Closed()) view->Close(false);
        })
        .AddTo(disposables);
    // Return is the presenter's to act on: it only reports.
    OnClickAsObservable(returnButton.Get()).Subscribe([close](Engine::Rx::Unit) { close.OnNext({}); }).AddTo(disposables);
    OnClickAsObservable(retryButton.Get()).Subscribe([retry](Engine::Rx::Unit) { retry.OnNext({}); }).AddTo(disposables);
    // The block is switched off here, so SetupBonusGauge has to come after OnOpen for the gauge to
    // be seen.
    SetBonusGaugeShown(false);
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> GachaResultView::OnClose(bool force) {
    StopSequence();
    // Disposed and not just cleared: the container is finished, and a subscription added later is
    // disposed at once. Hide uses Clear because another result may follow.
    hideDisposable.Dispose();
    return AbstractSubLayer::OnClose(force);
}

// Repeats the steps of OnClose for a view that is destroyed without being closed, then completes
// the subjects so that outside subscribers end too.
void GachaResultView::OnDestroy() {
    StopSequence();
    hideDisposable.Dispose();
    disposables.Dispose();
    retrySubject.OnCompleted();
    closeSubject.OnCompleted();
    animationEndSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

void GachaResultView::SetBonusGaugeShown(bool shown) {
    if (Engine::CanvasGroup* group = bonusGaugeCanvasGroup.Get()) {
        // A fade still running would overwrite the alpha set below.
        StopTweensOfResult(group);
        group->gameObject()->SetActive(shown);
        // Zero even when shown: RunBonusGauge fades the block in after the reveal.
        group->SetAlpha(0);
    }
}

void GachaResultView::StopSequence() {
    // Raised before the cancel, so a sequence that resumes because of it already finds itself
    // outdated and leaves the flags alone. That is also why playing is reset here.
    ++generation;
    playing = false;
    sequenceCancel.Cancel();
}

void GachaResultView::DestroyRoot() {
    if (GachaResultRoot* root = gachaResultRoot.Get()) Engine::Object::Destroy(root->gameObject());
    gachaResultRoot = Engine::ObjectRef<GachaResultRoot>();
}

void GachaResultView::Init(std::vector<UserItemDataGroup> itemDataList, int allOwnedItemCount, int totalItemCount,
                           IsWishFunc isWishFunc, bool isReturnButtonOnly, bool isGachaW) {
    // A result still on screen (its sequence included) gives way to the new one.
    StopSequence();
    DestroyRoot();
    // A fade-out begun by Hide would otherwise go on and take the new result with it.
    StopTweensOfResult(rootCanvasGroup.Get());

    if (Engine::CanvasGroup* header = headerCanvasGroup.Get()) {
        StopTweensOfResult(header);
        header->SetAlpha(0);
    }
    // 30 of 30 counts as complete, and so does 0 of 0.
    const bool complete = allOwnedItemCount >= totalItemCount;
    ShowOfResult(ownedItemCountRoot, !complete);
    if (ExTmpText* text = ownedItemCountText.Get()) text->SetText(OwnedCountText(allOwnedItemCount, totalItemCount));
    ShowOfResult(completeRoot, complete);

    // Cleared for each result, so SetupBonusGauge must follow Init and not precede it.
    bonusData.reset();
    SetBonusGaugeShown(false);

    if (Engine::CanvasGroup* footer = footerCanvasGroup.Get()) {
        StopTweensOfResult(footer);
        footer->SetInteractable(false);
        footer->SetAlpha(0);
    }
    StopTweensOfResult(footerTransform.Get());
    ShowOfResult(closeButton, !isReturnButtonOnly);
    ShowOfResult(retryButton, !isReturnButtonOnly);
    ShowOfResult(returnButton, isReturnButtonOnly);

    // Linked, so that the token fires on StopSequence as well as on the view's destruction.
    sequenceCancel = Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()});
    Engine::Task<void> sequence = StartAnimation(Engine::ObjectRef<GachaResultView>(this), std::move(itemDataList),
                                                 std::move(isWishFunc), isGachaW, sequenceCancel.Token());
    sequence.Forget();
}

void GachaResultView::SetupBonusGauge(const ItemShop::SpinGaugeBonusData& data) {
    // The previous and maximum counts are kept as numbers. The current count stays a property, and
    // its value is read when the count-up begins.
    bonusData = BonusData{data.PreviousCount(), data.maxCount(), data.currentCountRp()};
    SetBonusGaugeShown(true);
    if (ShopBonusGauge* gauge = bonusGauge.Get()) {
        gauge->Setup(data.hasBonusRp());
        // Stands at the old count during the reveal, so the count-up has somewhere to start from.
        gauge->SetProgress(data.PreviousCount(), data.maxCount());
    }
    const bool hasBonus = data.hasBonus();
    ShowOfResult(bonusRateRoot, hasBonus);
    if (ExTmpText* text = bonusRateText.Get(); text && hasBonus) text->SetText(BonusRateText(data.bonusRate()));
    // The reward picker follows at once: nothing to go back to.
    if (data.HasReward()) {
        // The return button is left as Init set it. If it is hidden too, the footer has no active
        // button and the back key stays blocked after the slide.
        ShowOfResult(closeButton, false);
        ShowOfResult(retryButton, false);
    }
}

Engine::Rx::Observable<UserItemChange> GachaResultView::OnSelectItem() const {
    if (const GachaResultRoot* root = gachaResultRoot.Get()) return root->OnSelectItem();
    // Never neither emits nor completes, so subscribing without a result is harmless but will not
    // pick up a later one.
    return Engine::Rx::Never<UserItemChange>();
}

Engine::Task<void> GachaResultView::StartAnimation(Engine::ObjectRef<GachaResultView> self,
                                                   std::vector<UserItemDataGroup> groups, IsWishFunc isWishFunc,
                                                   bool isGachaW, Engine::CancellationToken token) {
    // Taken before the first wait, while it still names this sequence.
    const int generation = self->generation;
    self->playing = true;
    ShowOfResult(self->footerTransform, false);
    // Undoes the fade-out of an earlier Hide.
    if (Engine::CanvasGroup* root = self->rootCanvasGroup.Get()) root->SetAlpha(1);
    GachaResultRoot* root = nullptr;
    if (self->gachaResultRootSource && self->gachaResultRootTrans)
        root = self->gachaResultRootSource.Instantiate(self->gachaResultRootTrans.Get());
    if (root) {
        root->gameObject()->SetActive(true);
        self->gachaResultRoot = Engine::ObjectRef<GachaResultRoot>(root);
    }
    // Captures self and token by reference; both are parameters kept in the coroutine's frame, so
    // they outlive every wait below.
    const auto current = [&self, generation, &token] {
        return self && self->generation == generation && !token.IsCancellationRequested();
    };
    try {
        if (root) {
            Engine::Task<void> revealing = root->StartAnimation(std::move(groups), std::move(isWishFunc), isGachaW);
            co_await revealing;
        }
        if (!current()) co_return;
        self->ShowHeader();
        // Looked at only now, after the reveal, which is what lets SetupBonusGauge be called after
        // Init has started the sequence.
        if (self->bonusData) {
            Engine::Task<void> gauge = RunBonusGauge(self, token);
            co_await gauge;
            if (!current()) co_return;
        }
        self->ShowFooter(generation);
        // Reset before the event, so a subscriber sees IsPlaying as false and may call Init from
        // its handler; nothing after the event touches the view. The footer is still sliding at
        // this point.
        self->playing = false;
        self->animationEndSubject.OnNext({});
    } catch (const Engine::OperationCanceledException&) {
        // The result or the screen went mid-sequence: no header, no footer.
        if (self && self->generation == generation) self->playing = false;
    }
}

void GachaResultView::ShowHeader() {
    Engine::CanvasGroup* header = headerCanvasGroup.Get();
    if (!header) return;
    header->SetAlpha(0);
    Engine::DOFade(header, 1, FadeSeconds);
}

Engine::Task<void> GachaResultView::RunBonusGauge(Engine::ObjectRef<GachaResultView> self, Engine::CancellationToken token) {
    if (Engine::CanvasGroup* group = self->bonusGaugeCanvasGroup.Get()) {
        Engine::Task<void> fading = Engine::DOFade(group, 1, FadeSeconds).ToTask();
        co_await fading;
        // Throws into StartAnimation, whose catch ends the sequence without a footer.
        token.ThrowIfCancellationRequested();
        if (!self) co_return;
    }
    ShopBonusGauge* gauge = self->bonusGauge.Get();
    if (!gauge || !self->bonusData) co_return;
    // A copy, because an Init during the count-up resets bonusData.
    const BonusData data = *self->bonusData;
    // Its result (cut short or not) changes nothing here.
    Engine::Task<bool> counting = gauge->StartProgressAnimation(data.previousCount, data.currentCount.Value(), data.maxCount);
    co_await counting;
    token.ThrowIfCancellationRequested();
}

bool GachaResultView::HasActiveFooterButton() const {
    const Engine::Transform* buttons = footerButtonRoot.Get();
    if (!buttons) return false;
    // Passing false leaves out inactive objects, so only buttons on show count. The footer must be
    // active when this is asked.
    return !buttons->gameObject()->GetComponentsInChildren<Engine::Button>(false).empty();
}

void GachaResultView::ShowFooter(int shownGeneration) {
    Engine::CanvasGroup* footer = footerCanvasGroup.Get();
    Engine::RectTransform* rect = footerTransform.Get();
    if (footer) {
        // The buttons react from the start of the slide, half a second before the back key does.
        footer->SetInteractable(true);
        footer->gameObject()->SetActive(true);
        footer->SetAlpha(0);
        Engine::DOFade(footer, 1, FadeSeconds);
    }
    if (!rect) return;
    rect->gameObject()->SetActive(true);
    rect->SetAnchoredPosition({rect->anchoredPosition().x, FooterStartY});
    const Engine::ObjectRef<GachaResultView> self(this);
    Engine::DOAnchorPos(rect, {rect->anchoredPosition().x, 0}, FooterSlideSeconds).OnComplete([self, shownGeneration] {
        GachaResultView* view = self.Get();
        // Hide raises generation but does not stop the slide, so without this check a slide ending
        // during the fade-out would lift the block that Hide has just set.
        if (!view || view->generation != shownGeneration) return;
        // With no button to press the screen waits for the presenter, back key blocked.
        if (view->HasActiveFooterButton()) view->ignoreBackReason = BackPolicyOfResult::None;
    });
}

Engine::Task<void> GachaResultView::HideAsync() { return Hide(Engine::ObjectRef<GachaResultView>(this)); }

Engine::Task<void> GachaResultView::Hide(Engine::ObjectRef<GachaResultView> self) {
    self->ignoreBackReason = BackPolicyOfResult::Block;
    if (Engine::CanvasGroup* footer = self->footerCanvasGroup.Get()) footer->SetInteractable(false);
    self->hideDisposable.Clear();
    self->StopSequence();
    // Remembers the root this call is to remove, since an Init during the fade can put a new one
    // in its place.
    const Engine::ObjectRef<GachaResultRoot> root = self->gachaResultRoot;
    if (!root) co_return;
    const Engine::CancellationToken token = self->GetCancellationTokenOnDestroy();
    if (Engine::CanvasGroup* group = self->rootCanvasGroup.Get()) {
        Engine::Task<void> fading = Engine::DOFade(group, 0, FadeSeconds).ToTask();
        co_await fading;
        // Not caught here: if the view is destroyed during the fade, whoever awaits HideAsync gets
        // the cancellation.
        token.ThrowIfCancellationRequested();
    }
    if (GachaResultRoot* shown = root.Get()) Engine::Object::Destroy(shown->gameObject());
    // Cleared only if it still refers to the root removed above, so a newer result keeps its
    // reference.
    if (self && self->gachaResultRoot == root) self->gachaResultRoot = Engine::ObjectRef<GachaResultRoot>();
}

}  // namespace Tamsine::UI
