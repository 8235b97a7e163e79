/*
 * Runs the name editor around nameInputRp, which holds the text as last known. Typing, the clear
 * button and SetDefaultName all feed it, and each change decides whether the done button can be
 * pressed. Done publishes the text through nameEditedSubject; saving it is up to the subscriber.
 * The subscriptions are made in OnOpen and last until OnDestroy.
 */
#include "app/ui/profile/ProfileNameEditView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Utf16.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

ProfileNameEditView::ProfileNameEditView() = default;
ProfileNameEditView::~ProfileNameEditView() = default;

void ProfileNameEditView::ShowEditText(bool isShow) {
    auto* field = nameInput.Get();
    if (!field) return;
    if (isShow)
        field->Show();
    else
        field->Hide();
}

// Stores the default before the property changes, because the check run by that change compares
// against it.
void ProfileNameEditView::SetDefaultName(const std::string& name) {
    defaultName = name;
    if (auto* field = nameInput.Get()) field->SetText(name);
    nameInputRp.SetValue(name);
    // The same text may now be the default.
    OnInputValueChange(nameInputRp.Value());
}

// Acceptable means not empty, different from the default and within both limits, ends included.
// Length is counted in UTF-16 units, so a character outside the basic plane, such as many emoji,
// counts as 2.
void ProfileNameEditView::OnInputValueChange(const std::string& text) {
    const int length = Engine::Length16(text);
    const bool acceptable = !text.empty() && text != defaultName && length >= Tamsine::Profile::Define::UserNameMin &&
                            length <= Tamsine::Profile::Define::UserNameMax;
    if (auto* done = doneButton.Get()) done->SetInteractable(acceptable);
}

Engine::Task<void> ProfileNameEditView::OnOpen() {
    if (auto* field = nameInput.Get()) {
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) { nameInputRp.SetValue(text); });
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef = nameInput;
        // A listener is removed by its id, not by a disposable, so this wraps the removal to let
        // it end with the other subscriptions. The field may be gone by then.
        disposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (auto* live = fieldRef.Get()) live->onTextChanged().RemoveListener(id);
        }));
    }
    disposables.Add(OnClickAsObservable(clearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        if (auto* field = nameInput.Get()) field->SetText({});
        // Setting the field reports nothing.
        nameInputRp.SetValue({});
    }));
    if (auto* done = doneButton.Get())
        disposables.Add(done->OnClickObs().Subscribe([this](const Engine::Rx::Unit&) {
            auto* field = nameInput.Get();
            // Takes the text from the field itself, falling back to the last known value if the
            // field no longer exists.
            nameEditedSubject.OnNext(field ? field->Text() : nameInputRp.Value());
        }));
    // Also runs at once with the current value, so the done button has the right state from the
    // start.
    disposables.Add(nameInputRp.Subscribe([this](const std::string& text) { OnInputValueChange(text); }));
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> ProfileNameEditView::OnClose(bool force) {
    // Hides the input before the closing begins, so it does not stay up while the layer goes away.
    ShowEditText(false);
    return AbstractSubLayer::OnClose(force);
}

void ProfileNameEditView::OnDestroy() {
    // Disposed first: the callbacks capture this directly and must not run once the view is gone.
    disposables.Dispose();
    nameEditedSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
