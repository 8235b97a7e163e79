/*
 * Runs the dialog in which a user types a new id. Each change shuts the done button, shows the
 * loading row, cancels the check under way and publishes the text through idInputRp. The opener
 * answers through ServerIdCheckStatusRp, and OnServerIdCheckStatusChanged combines that answer
 * with the local rules to choose the cautions and open or shut the button. Pressing done only
 * emits the text; saving it is up to the subscriber.
 */
#include "app/ui/profile/ProfileEditIdView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

namespace {

void SetActiveOf(const Engine::ObjectRef<Engine::GameObject>& target, bool active) {
    if (auto* go = target.Get()) go->SetActive(active);
}

}  // namespace

ProfileEditIdView::ProfileEditIdView() = default;
ProfileEditIdView::~ProfileEditIdView() = default;

void ProfileEditIdView::ShowEditText(bool isShow) {
    auto* field = idInput.Get();
    if (!field) return;
    if (isShow)
        field->Show();
    else
        field->Hide();
}

void ProfileEditIdView::SetAllCautionObjectActive(bool active) {
    SetActiveOf(cantUseIdCautionObject, active);
    SetActiveOf(idLengthCautionObject, active);
    SetActiveOf(idFormatCautionObject, active);
}

// Clears all cautions first, so they always match the id just given. An empty id earns the length
// caution only, and the unchanged default fails without any caution. Length and characters are
// judged separately: "AB" breaks both rules and shows both cautions, "ab" only the one for length.
bool ProfileEditIdView::ValidateId(const std::string& id) {
    SetAllCautionObjectActive(false);
    if (id.empty()) {
        SetActiveOf(idLengthCautionObject, true);
        return false;
    }
    if (id == defaultId) return false;
    const int length = Engine::Length16(id);
    const bool lengthFits = length >= idRange.min && length <= idRange.max;
    if (!lengthFits) SetActiveOf(idLengthCautionObject, true);
    if (!MatchesIdRegex(id)) {
        SetActiveOf(idFormatCautionObject, true);
        return false;
    }
    return lengthFits;
}

bool ProfileEditIdView::MatchesIdRegex(const std::string& id) {
    try {
        // Compares with the pattern in use now, so an idRegex changed after the first check is
        // compiled again.
        if (!compiledIdRegex || compiledIdRegex->Pattern() != idRegex)
            compiledIdRegex = std::make_shared<const Engine::Regex>(idRegex);
        const Engine::RegexMatch match = compiledIdRegex->Match(id);
        // "$" also matches before a final line break; an id never carries one.
        return match.Success() && match.Value() == id;
    } catch (const Engine::ArgumentException& error) {
        // A template with a broken pattern accepts nothing rather than everything.
        Engine::Debug::LogWarning("ProfileEditIdView: invalid id pattern: " + error.Message());
        // Drops an expression left from an earlier pattern. With none kept, the next check tries
        // to compile again.
        compiledIdRegex.reset();
        return false;
    }
}

void ProfileEditIdView::SetDefaultId(const std::string& id) {
    // Set before the text is published, because a subscriber of idInputRp may run ValidateId,
    // which compares with the default.
    defaultId = id;
    if (auto* field = idInput.Get()) field->SetText(id);
    idInputRp.SetValue(id);
    // The rule depends on the default too, which may have changed under the same text.
    ValidateId(idInputRp.Value());
}

void ProfileEditIdView::SetDoneInteractable(bool value) {
    if (auto* done = doneButton.Get()) done->SetInteractable(value);
}

void ProfileEditIdView::OnInputTextChanged(const std::string& text) {
    // A report of the same text must not cancel a check that is still valid for it.
    if (text == idInputRp.Value()) return;
    SetDoneInteractable(false);
    SetActiveOf(cautionRoot, false);
    SetActiveOf(loadingRoot, true);
    // Goes out before the new text, so a listener can drop the old check before the new value may
    // start another.
    idCheckCancelSubject.OnNext({});
    idInputRp.SetValue(text);
}

void ProfileEditIdView::OnServerIdCheckStatusChanged(ServerIdCheckStatus status) {
    const bool checking = status == ServerIdCheckStatus::Checking;
    SetActiveOf(cautionRoot, !checking);
    SetActiveOf(loadingRoot, checking);
    // Has to run before the line below: it switches off all three cautions, including the one that
    // line may switch on.
    const bool valid = ValidateId(idInputRp.Value());
    // The user's own id counts as taken too, so that caution is held back for the default.
    SetActiveOf(cantUseIdCautionObject, status == ServerIdCheckStatus::Unavailable && idInputRp.Value() != defaultId);
    // Needs both conditions; the answer "available" alone doesn't open the button for an id that
    // breaks a local rule.
    SetDoneInteractable(status == ServerIdCheckStatus::Available && valid);
}

Engine::Task<void> ProfileEditIdView::OnOpen() {
    if (auto* field = idInput.Get()) {
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) { OnInputTextChanged(text); });
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef = idInput;
        // Removes the listener through a reference, as the field may be gone by the time this
        // runs.
        disposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (auto* live = fieldRef.Get()) live->onTextChanged().RemoveListener(id);
        }));
    }
    disposables.Add(OnClickAsObservable(clearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        if (auto* field = idInput.Get()) field->SetText({});
        // Setting the field reports nothing; the dialog reacts as to typing.
        OnInputTextChanged({});
    }));
    if (auto* done = doneButton.Get())
        disposables.Add(done->OnClickObs().Subscribe([this](const Engine::Rx::Unit&) {
            auto* field = idInput.Get();
            // Reads the field at the moment of the tap and falls back on the last published text
            // when there is no field.
            idEditedSubject.OnNext(field ? field->Text() : idInputRp.Value());
        }));
    // Skips the value delivered on subscribing, so opening the dialog doesn't show a caution
    // before anything is typed.
    disposables.Add(idInputRp.Skip(1).Subscribe([this](const std::string& value) { ValidateId(value); }));
    disposables.Add(serverIdCheckStatusRp.Skip(1).Subscribe(
        [this](const ServerIdCheckStatus& status) { OnServerIdCheckStatusChanged(status); }));
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> ProfileEditIdView::OnClose(bool force) {
    // The platform draws the field itself, so it is hidden before the dialog begins to close.
    ShowEditText(false);
    return AbstractSubLayer::OnClose(force);
}

void ProfileEditIdView::OnDestroy() {
    // The wiring goes first, so no input reaches the subjects once they are completed.
    disposables.Dispose();
    idEditedSubject.OnCompleted();
    idCheckCancelSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
