/*
 * Keeps the dialog's text in inputRp and derives the done button's state from it. Typing reaches
 * inputRp through the text listener, while the clear button and SetDefaultName go through
 * SetInput, which also writes the native box. A press on done sends the held text to the listeners
 * of NameEditedObs.
 */
#include "app/ui/avatar/AvatarProfileNameEditView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Utf16.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Avatar {

AvatarProfileNameEditView::AvatarProfileNameEditView() = default;
AvatarProfileNameEditView::~AvatarProfileNameEditView() = default;

bool AvatarProfileNameEditView::CanSubmit(const std::string& text, const std::string& defaultName) {
    if (text.empty() || text == defaultName) return false;
    // Counts UTF-16 units, not characters: an emoji outside the basic plane takes two, so 15 of
    // them just fit the limit of 30 and 16 are refused.
    const int length = Engine::Length16(text);
    return length >= 1 && length <= MaxNameLength;
}

AvatarProfileNameEditView& AvatarProfileNameEditView::SetDefaultName(const std::string& name) {
    // Stored before SetInput, because the done button is refreshed there against this value; the
    // text then equals the default, so done starts out disabled.
    defaultName = name;
    SetInput(name);
    return *this;
}

void AvatarProfileNameEditView::SetInput(const std::string& text) {
    if (auto* field = editText.Get()) field->SetText(text);
    inputRp.SetValue(text);
    // The rule also depends on the default name, which may have changed with the same text.
    RefreshDoneButton();
}

void AvatarProfileNameEditView::ShowEditText(bool isShow) {
    auto* field = editText.Get();
    if (!field) return;
    if (isShow)
        field->Show();
    else
        field->Hide();
}

void AvatarProfileNameEditView::RefreshDoneButton() {
    if (auto* done = doneButton.Get()) done->SetInteractable(CanSubmit(inputRp.Value(), defaultName));
}

Engine::Task<void> AvatarProfileNameEditView::OnOpen() {
    if (auto* field = editText.Get()) {
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) { inputRp.SetValue(text); });
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef = editText;
        // The removal holds a reference to the box rather than a raw pointer, since the box may
        // already be gone when the disposables run.
        disposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (auto* live = fieldRef.Get()) live->onTextChanged().RemoveListener(id);
        }));
    }
    disposables.Add(OnClickAsObservable(clearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) { SetInput({}); }));
    // The name rule is not tested again here; it is enforced through the button's interactable
    // state.
    disposables.Add(OnClickAsObservable(doneButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        nameEditedSubject.OnNext(inputRp.Value());
    }));
    disposables.Add(inputRp.Subscribe([this](const std::string&) { RefreshDoneButton(); }));
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> AvatarProfileNameEditView::OnClose(bool force) {
    // The native box is hidden before the base class begins to close the dialog.
    ShowEditText(false);
    return AbstractSubLayer::OnClose(force);
}

void AvatarProfileNameEditView::OnDestroy() {
    disposables.Dispose();
    nameEditedSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Avatar
