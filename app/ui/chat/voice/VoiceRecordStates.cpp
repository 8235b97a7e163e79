/*
 * Implements what the recorder sheet shows and does in each of its four states. Each Enter first
 * sets the common layout through ShowLayout and then starts the state's own work, such as the
 * microphone or playback. Exit in Recording and Preview ends that work, so any change of state
 * stops it, whoever asked for the change. The states share no data of their own: time, clip and
 * audio source are read from the view through an ObjectRef that is checked on each call.
 */
#include "app/ui/chat/voice/VoiceRecordStates.h"

#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "engine/audio/AudioSource.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Chat::Voice {

namespace {

using RecorderState = VoiceRecordView::RecorderState;

void SetShown(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

void SetShown(ExButton* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

// What every state sets: the explanation or the timer, discard and send, the one centre button.
void ShowLayout(VoiceRecordView& view, bool hasRecording, ExButton* centre) {
    // In the template the explanation and the timer have the same rectangle, so one must be hidden
    // whenever the other is shown.
    SetShown(view.DescriptionRoot(), !hasRecording);
    SetShown(view.TimerRoot(), hasRecording);
    for (ExButton* button : {view.DisposeButton(), view.SendButton()})
        if (button) button->SetInteractable(hasRecording);
    // All centre buttons go off before one goes on; in the reverse order the chosen one would be
    // hidden again.
    view.DisEnableAllCenterButtons();
    SetShown(centre, true);
}

}  // namespace

FirstState::FirstState(VoiceRecordView& view) : view(&view) {}

void FirstState::Enter() {
    VoiceRecordView* sheet = view.Get();
    if (!sheet) return;
    ShowLayout(*sheet, false, sheet->MicButton());
    SetShown(sheet->ErrorText(), false);
}

RecordingState::RecordingState(VoiceRecordView& view) : view(&view) {}

void RecordingState::Enter() {
    VoiceRecordView* sheet = view.Get();
    if (!sheet) return;
    ShowLayout(*sheet, true, sheet->StopButton());
    sheet->StartRecord();
}

void RecordingState::Update() {
    // The value is advanced by the subscription made in StartRecord; this only displays it.
    if (VoiceRecordView* sheet = view.Get()) sheet->SetTimeText(sheet->RecordSec().Value());
}

void RecordingState::Exit() {
    // Send stops the recording before the state changes, so this may be the second stop, which
    // then finds nothing left to end.
    if (VoiceRecordView* sheet = view.Get()) sheet->StopRecord();
}

RecordedState::RecordedState(VoiceRecordView& view) : view(&view) {}

void RecordedState::Enter() {
    VoiceRecordView* sheet = view.Get();
    if (!sheet) return;
    ShowLayout(*sheet, true, sheet->PlayButton());
    // Coming back from Preview, the text still shows a playback position, so the full length is
    // written again.
    sheet->SetTimeText(sheet->RecordSec().Value());
}

PreviewState::PreviewState(VoiceRecordView& view) : view(&view) {}

void PreviewState::Enter() {
    VoiceRecordView* sheet = view.Get();
    if (!sheet) return;
    ShowLayout(*sheet, true, sheet->StopButton());
    if (Engine::AudioSource* source = sheet->AudioSource()) {
        source->SetClip(sheet->RecordedAudioClip().Value());
        source->SetTime(0);
        source->Play();
    }
    // The clip is as long as the longest recording; only what was recorded plays.
    Engine::ObjectRef<VoiceRecordView> owner = view;
    timer.SetDisposable(Engine::Rx::Timer(sheet->RecordSec().Value()).Subscribe([owner](std::int64_t) {
        if (VoiceRecordView* shown = owner.Get()) shown->StateMachine().ChangeState(RecorderState::Recorded);
    }));
}

void PreviewState::Update() {
    VoiceRecordView* sheet = view.Get();
    if (!sheet) return;
    if (Engine::AudioSource* source = sheet->AudioSource()) sheet->SetTimeText(source->time());
}

void PreviewState::Exit() {
    // Without this, a preview stopped early would leave its timer running, and it could later
    // force Recorded on whatever state the sheet is in by then.
    timer.SetDisposable({});
    if (VoiceRecordView* sheet = view.Get())
        if (Engine::AudioSource* source = sheet->AudioSource()) source->Stop();
}

}  // namespace Tamsine::UI::Chat::Voice
