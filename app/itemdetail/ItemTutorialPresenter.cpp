/*
 * Shows a single hint bubble at the item pop-up's wish toggle and remembers when it has done its
 * work. ShowWishTutorial tests whether a hint is wanted, loads the overlay, then ties it to the
 * view by subscriptions: the view starting to close, or its first wish change, closes the hint.
 * Only the wish change sets the model's flag, so a hint that closed otherwise can come again.
 */
#include "app/itemdetail/ItemTutorialPresenter.h"

#include <exception>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemdetail/ItemTutorialModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;

namespace {

bool ShownOnScreen(const Engine::RectTransform* anchor) {
    return anchor && anchor->gameObject() && anchor->gameObject()->activeInHierarchy();
}

}  // namespace

ItemTutorialPresenter::ItemTutorialPresenter(Engine::Guid id, std::unique_ptr<ItemTutorialModel> model,
                                             LayerHandler& layerHandler)
    : id(id), model(std::move(model)), layerHandler(layerHandler) {
    // Registered here so that the overlay's template is known before the first hint asks the
    // layers for it.
    TutorialOverlayPopup::RegisterTemplate();
}

TutorialOverlayPopup* ItemTutorialPresenter::CurrentPop() const { return wishTutorialLayer.Get(); }

ItemTutorialPresenter::~ItemTutorialPresenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> ItemTutorialPresenter::ShowWishTutorial(UI::ItemDetailView* view) {
    // This copy of the pointer keeps the flag readable when the presenter is destroyed during the
    // wait.
    const std::shared_ptr<bool> live = alive;
    if (!view || opening || wishTutorialLayer.Get() || disposable->IsDisposed()) co_return;
    if (model->IsWishOnce() || !ShownOnScreen(view->WishToggleRect())) co_return;
    Engine::ObjectRef<UI::ItemDetailView> viewRef(view);
    // Set before the wait, while wishTutorialLayer is still empty, so the test above turns away a
    // second call made in that time.
    opening = true;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Front, SubLayerType::TutorialOverlayPopup, Engine::Color{}, disposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        // A failure leaves overlay null; opening is cleared below, so a later call may try again.
        Engine::Debug::LogWarning(std::string("The wish hint did not open: ") + error.what());
    }
    if (!*live) co_return;
    opening = false;
    if (!overlay || overlay->Closed() || disposable->IsDisposed()) co_return;
    UI::ItemDetailView* shown = viewRef.Get();
    // The pop-up went while the overlay loaded, so there is no toggle left to point at.
    if (!shown || shown->Closed()) {
        overlay->Dispose();
        co_return;
    }
    wishTutorialLayer = overlay;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    auto closeOverlay = [ref] {
        if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
    };
    disposable->Add(Engine::TakeUntilDestroy(overlay->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *overlay)
                        .Take(1)
                        .Subscribe([this, live, ref](bool) {
                            // The comparison keeps a late closing of this overlay from clearing
                            // the reference to a newer one.
                            if (*live && wishTutorialLayer == ref) wishTutorialLayer = {};
                        }));
    disposable->Add(Engine::TakeUntilDestroy(shown->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *shown)
                        .Take(1)
                        .Subscribe([closeOverlay](bool) { closeOverlay(); }));
    overlay->SetupTailCenterMessagePop(WishTutorialText, shown->WishToggleRect(), true,
                                       TutorialOverlayPopup::PopColorType::Black, {0, 0}, {-120, 0});
    // Either way, on or off: the user has found the toggle.
    disposable->Add(Engine::TakeUntilDestroy(shown->WishObservable(), *overlay)
                        .Take(1)
                        .Subscribe([this, live, closeOverlay](const UI::ItemDetailView::WishChange&) {
                            closeOverlay();
                            if (*live) model->SetWishOnce();
                        }));
}

void ItemTutorialPresenter::Dispose() {
    // The disposed collection also makes later ShowWishTutorial calls end at their first test.
    disposable->Dispose();
    wishTutorialLayer = {};
}

}  // namespace Tamsine::Tutorial
