/*
 * Fills in the texts of a bottom sheet and offers its confirm clicks as a stream; a part the
 * template left unset is skipped.
 */
#include "app/ui/layer/BottomDialogLayer.h"

#include "engine/rx/Factories.h"

namespace Tamsine::UI {

void BottomDialogLayer::Setup(const std::string& title, const std::string& message, const std::string& confirmText) {
    if (Brivel::UI::NativeText* text = titleText.Get()) text->SetText(title);
    if (ExTmpText* text = messageText.Get()) text->SetText(message);
    if (ExTmpText* text = confirmButtonText.Get()) text->SetText(confirmText);
}

Engine::Rx::Observable<Engine::Rx::Unit> BottomDialogLayer::ConfirmObservable() const {
    Engine::ObjectRef<ExButton> source = confirmButton;
    // The listener is added per subscription, and disposing the subscription removes it by its id.
    // The button is held by reference and looked up again then, since it may be gone first.
    return Engine::Rx::Create<Engine::Rx::Unit>([source](const Engine::Rx::Observer<Engine::Rx::Unit>& observer) {
        ExButton* target = source.Get();
        if (!target) return Engine::Disposable();
        const auto id = target->onClick().AddListener([observer] { observer.OnNext({}); });
        return Engine::Disposable::Create([source, id] {
            if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
        });
    });
}

}  // namespace Tamsine::UI
