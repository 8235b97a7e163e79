#include "app/ui/coord/MultiCoordPreviewView.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Operators.h"

namespace Tamsine::UI {

namespace {

// Buttons carrying a save code, whatever it is changed to later.
bool IsSaveOfPreview(Coord::UiEvent code) { return code == Coord::UiEvent::SaveMulti; }
bool IsSaveDraftOfPreview(Coord::UiEvent code) {
    return code == Coord::UiEvent::SaveDraft || code == Coord::UiEvent::SaveDraftInMultiEdit;
}

}  // namespace

MultiCoordPreviewView::MultiCoordPreviewView() = default;
MultiCoordPreviewView::~MultiCoordPreviewView() = default;

void MultiCoordPreviewView::Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
                                  GetTexture getTexture) {
    Record("Setup", pageCount, selectedIndex, maxCount);
    if (ExTmpText* text = titleText.Get())
        text->SetText(std::to_string(pageCount) + "/" + std::to_string(maxCount));
    const auto enable = [this](bool (*is)(Coord::UiEvent), bool on) {
        for (Coord::UiEvent code : {Coord::UiEvent::SaveMulti, Coord::UiEvent::SaveDraft,
                                    Coord::UiEvent::SaveDraftInMultiEdit})
            if (is(code))
                if (CoordUIEvent* event = FindEventButton(code))
                    if (ExButton* button = event->Button()) button->SetInteractable(on);
    };
    enable(&IsSaveOfPreview, pageCount > 1);
    enable(&IsSaveDraftOfPreview, pageCount >= 1);
}

Engine::Rx::Observable<Coord::UiEvent> MultiCoordPreviewView::SaveButtonObservable() {
    return Engine::Rx::Observable<Coord::UiEvent>(uiEventSubject).Where(&IsSaveOfPreview);
}

Engine::Rx::Observable<Coord::UiEvent> MultiCoordPreviewView::SaveDraftButtonObservable() {
    return Engine::Rx::Observable<Coord::UiEvent>(uiEventSubject).Where(&IsSaveDraftOfPreview);
}

}  // namespace Tamsine::UI
