/*
 * Opens the shop's two hints as overlays on the middle layer and records each as shown once its
 * content is set up. Both take the same path: check, raise an opening flag, await the overlay,
 * then check again, because the presenter, the overlay or the screen may have gone during the
 * wait. Subscriptions collect in one shared disposable, which also gates every new hint once it is
 * disposed.
 */
#include "app/tutorial/ShopTutorialPresenter.h"

#include <exception>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;

namespace {

// The shop screens' library builds on this one, so only what their headers hold is used of them.
Engine::Rx::Observable<Engine::Rx::Unit> GaugeTaps(const UI::GachaDetailView& view) {
    return OnClickAsObservable(view.bonusGaugeButton.Get());
}
Engine::RectTransform* GaugeAnchor(const UI::GachaDetailView& view) { return view.bonusGaugeTutorialPopRect.Get(); }

}  // namespace

ShopTutorialPresenter::ShopTutorialPresenter(Engine::Guid id, ShopTutorialModel& model, LayerHandler& layerHandler)
    : id(id), model(model), layerHandler(layerHandler) {
    TutorialOverlayPopup::RegisterTemplate();
}

TutorialOverlayPopup* ShopTutorialPresenter::ShopSpinBonusPop() const { return shopSpinBonusPop.Get(); }

// A coroutine still suspended holds its own copy of the alive pointer, so it reads false on
// resuming and leaves without touching the presenter.
ShopTutorialPresenter::~ShopTutorialPresenter() {
    Dispose();
    *alive = false;
}

// Turns a failed opening into a warning and a null result, so callers need a null check instead of
// a handler.
Engine::Task<TutorialOverlayPopup*> ShopTutorialPresenter::OpenOverlay() {
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, disposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The shop hint did not open: ") + error.what());
    }
    co_return overlay;
}

Engine::Task<void> ShopTutorialPresenter::SetupShopTutorial(UI::ShopSpinConfirmView* confirmView,
                                                            UI::CurrencyHeader* header) {
    const std::shared_ptr<bool> live = alive;
    // The record is written only after the panel is set up, so openingShopPanel is what stops a
    // second call during the wait from opening another panel.
    if (!confirmView || openingShopPanel || model.IsOpenShopConfirmViewFirst() || disposable->IsDisposed()) co_return;
    // The screens can be destroyed during the wait, so they are held by reference and looked up
    // again afterwards.
    Engine::ObjectRef<UI::ShopSpinConfirmView> viewRef(confirmView);
    Engine::ObjectRef<UI::CurrencyHeader> headerRef(header);
    openingShopPanel = true;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay();
    TutorialOverlayPopup* overlay = co_await opening;
    // Must come before any member access, including the flag reset below.
    if (!*live) co_return;
    openingShopPanel = false;
    if (!overlay || overlay->Closed() || disposable->IsDisposed()) co_return;
    UI::ShopSpinConfirmView* view = viewRef.Get();
    // A confirmation gone while the overlay opened saw no panel: the next one tries again.
    if (!view || view->Closed()) {
        overlay->Dispose();
        co_return;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // The closing stream gives true when a close starts and false when it has finished; taking the
    // first true makes the panel leave together with the confirmation.
    disposable->Add(Engine::TakeUntilDestroy(view->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *view)
                        .Take(1)
                        .Subscribe([ref](bool) {
                            if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
                        }));
    UI::CurrencyHeader* shownHeader = headerRef.Get();
    // A missing header gives a null anchor; the step is still recorded.
    overlay->SetupShopTutorialPop(shownHeader ? shownHeader->CurrencyRect() : nullptr);
    model.SetOpenShopConfirmView();
}

void ShopTutorialPresenter::SetupSpinBonusTutorial(UI::GachaDetailView* detailView) {
    if (!detailView || disposable->IsDisposed()) return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<UI::GachaDetailView> ref(detailView);
    // Serves both triggers below and checks the alive flag before using the presenter.
    auto show = [this, live, ref](Engine::Rx::Unit) {
        if (*live) ShowSpinBonusTutorial(ref.Get()).Forget();
    };
    // Take(1) precedes Delay, so only the gauge's first appearance counts and leads to one showing
    // 0.1 s later.
    if (!model.IsOpenSpinBonusPopOnce())
        disposable->Add(Engine::TakeUntilDestroy(
                            detailView->BonusGaugeShownObservable().Take(1).Delay(GaugeShownDelaySeconds, Engine::Clock::Game),
                            *detailView)
                            .Subscribe(show));
    // Taps are wired whatever the record says, so the hint can be called up again.
    disposable->Add(Engine::TakeUntilDestroy(GaugeTaps(*detailView), *detailView).Subscribe(show));
}

Engine::Task<void> ShopTutorialPresenter::ShowSpinBonusTutorial(UI::GachaDetailView* detailView) {
    const std::shared_ptr<bool> live = alive;
    // Two guards cover one hint's life: openingSpinBonus while the overlay is awaited,
    // shopSpinBonusPop from then until its close has finished.
    if (!detailView || shopSpinBonusPop.Get() || openingSpinBonus || disposable->IsDisposed()) co_return;
    Engine::ObjectRef<UI::GachaDetailView> viewRef(detailView);
    openingSpinBonus = true;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay();
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return;
    openingSpinBonus = false;
    if (!overlay || overlay->Closed() || disposable->IsDisposed()) co_return;
    UI::GachaDetailView* view = viewRef.Get();
    if (!view) {
        overlay->Dispose();
        co_return;
    }
    shopSpinBonusPop = overlay;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Forgotten only once the close has finished: taps while it is still closing show nothing.
    disposable->Add(Engine::TakeUntilDestroy(overlay->ClosingObservable().Where([](bool starting) { return !starting; }),
                                             *overlay)
                        .Take(1)
                        .Subscribe([this, live, ref](bool) {
                            // Clears the slot only if it still holds this overlay.
                            if (*live && shopSpinBonusPop == ref) shopSpinBonusPop = {};
                        }));
    overlay->SetupTailTopMessagePop(SpinBonusText, GaugeAnchor(*view), true,
                                    TutorialOverlayPopup::PopColorType::Black, {0, 0}, {-50, 0});
    // Saved when shown, not when closed, so a hint cut short still counts; on later showings the
    // flag is already set and nothing is written.
    model.SetOpenSpinBonusPopOnce();

    try {
        // The wait is bound to the overlay's life: if it is destroyed after, say, two of the five
        // seconds, the wait is cancelled and the method ends quietly.
        Engine::Task<void> waiting =
            Engine::Tasks::Delay(SpinBonusShowSeconds, Engine::Clock::Game, overlay->GetCancellationTokenOnDestroy());
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live) co_return;
    if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
}

// Final, as the disposable is never replaced: later setup and show calls return at their
// IsDisposed checks. The slot is emptied by hand because the subscription that would clear it has
// ended.
void ShopTutorialPresenter::Dispose() {
    disposable->Dispose();
    shopSpinBonusPop = {};
}

}  // namespace Tamsine::Tutorial
