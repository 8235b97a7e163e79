/*
 * Runs a text search dialog around a native input field, reaching the field and the other widgets
 * through references that are checked on use. Setup fills and creates the field; OnOpen hooks up
 * the outside tap and the keyboard height, and OnDestroy drops both. A height change moves the
 * body and switches the tap detector, whose taps in turn take the focus from the field.
 */
#include "app/ui/filter/SearchFilterDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Filter {

void SearchFilterDialog::Setup(const std::string& title, const std::string& placeHolderText, const std::string& defaultText) {
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    if (Brivel::Input::NativeEditText* field = editText.Get()) {
        field->SetPlaceHolder(placeHolderText);
        field->SetText(defaultText);
        field->Create();
    }
}

// Captures a reference to the field and reads it at tap time, so a tap after the field is gone
// yields an empty string.
Engine::Rx::Observable<std::string> SearchFilterDialog::ConfirmObservable() const {
    Engine::ObjectRef<Brivel::Input::NativeEditText> field = editText;
    return OnClickAsObservable(confirmButton.Get()).Select([field](Engine::Rx::Unit) {
        const Brivel::Input::NativeEditText* target = field.Get();
        return target ? target->Text() : std::string();
    });
}

Engine::Task<void> SearchFilterDialog::OnOpen() {
    if (TapDetector* detector = keyboardUnFocusDetector.Get()) {
        Engine::ObjectRef<Brivel::Input::NativeEditText> field = editText;
        disposables.Add(detector->TapObs().Subscribe([field](Engine::Rx::Unit) {
            if (Brivel::Input::NativeEditText* target = field.Get()) target->UnFocus();
        }));
    }
    if (Brivel::Input::NativeEditText* field = editText.Get()) {
        StopListening();
        listenedEditText = field;
        Engine::ObjectRef<SearchFilterDialog> self(this);
        heightListener = field->onKeyboardHeightChanged().AddListener([self](std::int32_t height) {
            if (SearchFilterDialog* dialog = self.Get()) dialog->OnKeyboardHeightChanged(height);
        });
    }
    return AbstractSubLayer::OnOpen();
}

void SearchFilterDialog::OnKeyboardHeightChanged(std::int32_t height) {
    Engine::Canvas* canvas = selfCanvas.Get();
    if (!canvas) canvas = gameObject()->GetComponentInParent<Engine::Canvas>();
    // Converts pixels to canvas units: 600 pixels at a scale factor of 1.5 lift the body by 400,
    // and height 0 puts it back.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (Engine::RectTransform* body = rootRect.Get()) body->SetAnchoredPosition({0, static_cast<float>(height) / scale});
    if (TapDetector* detector = keyboardUnFocusDetector.Get()) detector->gameObject()->SetActive(height > 0);
}

void SearchFilterDialog::StopListening() {
    // The listener id belongs to the field that issued it, so removal goes through the remembered
    // field and not through editText, which can be reassigned.
    if (Brivel::Input::NativeEditText* field = listenedEditText.Get())
        field->onKeyboardHeightChanged().RemoveListener(heightListener);
    listenedEditText = {};
}

void SearchFilterDialog::OnDestroy() {
    disposables.Dispose();
    StopListening();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Filter
