/*
 * Records a voice message, checks it for silence and passes the clip to whoever listens for it.
 * OnOpen builds the state machine and connects the buttons; the states then call back into
 * StartRecord and StopRecord. Stopping, or sending while still recording, leads to
 * FinishRecording, which runs the test and chooses what follows. Two flags guard this path:
 * testing blocks presses during the test, and closing blocks them once the clip is sent or the
 * sheet is going away. Delayed callbacks hold an ObjectRef and check it first, because the sheet
 * may be destroyed before they run.
 */
#include "app/ui/chat/voice/VoiceRecordView.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/audio/AudioClipWavEncoder.h"
#include "app/ui/chat/voice/VoiceRecordStates.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Time.h"
#include "engine/platform/Permission.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI::Chat::Voice {

namespace {

using Engine::Platform::Permission;
using Engine::Platform::PermissionAnswer;

void SetShownPart(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

// The list is read anew on each call, since devices can be plugged in or removed. With no device
// the result is nullopt.
std::optional<std::string> FirstDeviceName() {
    const auto devices = Engine::Microphone::devices();
    if (devices.empty()) return std::nullopt;
    return devices.front();
}

}  // namespace

VoiceRecordView::VoiceRecordView() = default;
VoiceRecordView::~VoiceRecordView() = default;

// Asks for permission only if it has not been granted yet, and any answer other than Granted gives
// false. Permission alone is not enough: there must also be a device with a name.
Engine::Task<bool> VoiceRecordView::CanUseMicrophone() {
    Permission& permission = Permission::Instance();
    if (!permission.HasUserAuthorizedPermission(Permission::Microphone)) {
        auto request = permission.RequestUserPermission(Permission::Microphone);
        const PermissionAnswer answer = co_await request;
        if (answer != PermissionAnswer::Granted) co_return false;
    }
    const auto device = FirstDeviceName();
    if (!device || device->empty()) {
        Brivel::R7Debug::Log("Microphone is not found");
        co_return false;
    }
    Brivel::R7Debug::Log("TargetMicrophone:" + *device);
    co_return true;
}

Engine::GameObject* VoiceRecordView::DescriptionRoot() const { return descriptionRoot.Get(); }
Engine::GameObject* VoiceRecordView::ErrorText() const { return errorText.Get(); }
Engine::GameObject* VoiceRecordView::TimerRoot() const { return timerRoot.Get(); }
ExTmpText* VoiceRecordView::TimeText() const { return timeText.Get(); }
ExButton* VoiceRecordView::DisposeButton() const { return disposeButton.Get(); }
ExButton* VoiceRecordView::MicButton() const { return micButton.Get(); }
ExButton* VoiceRecordView::StopButton() const { return stopButton.Get(); }
ExButton* VoiceRecordView::PlayButton() const { return playButton.Get(); }
ExButton* VoiceRecordView::SendButton() const { return sendButton.Get(); }
Engine::AudioSource* VoiceRecordView::AudioSource() const { return audioSource.Get(); }

VoiceRecordView::RecorderState VoiceRecordView::State() const {
    // Before OnOpen there is no state machine, and None makes Stop and Send return without
    // touching it.
    return stateMachine ? stateMachine->stateRp().Value() : RecorderState::None;
}

bool VoiceRecordView::IsLoadingShown() const {
    const Engine::GameObject* loading = loadingRoot.Get();
    return loading && loading->activeSelf();
}

void VoiceRecordView::StartRecord() {
    recordedSeconds = 0;
    recordSec.SetValue(0);
    // The group is handed to recordDisposable before anything is added to it. Replacing that one
    // value in StopRecord therefore ends both the per-frame subscription and the limit timer, and
    // a new recording also drops those of the previous one.
    auto recording = std::make_shared<Engine::CompositeDisposable>();
    recordDisposable.SetDisposable(Engine::Disposable(recording));
    // Recording does not loop, and the clip has room for maxRecordSec whatever is actually
    // recorded. The length of the recording is thus known only from recordSec.
    recordedAudioClip.SetValue(
        Engine::Microphone::Start(micDeviceName, false, maxRecordSec, RecordFrequency));

    Engine::ObjectRef<VoiceRecordView> self(this);
    Engine::Rx::EveryUpdate()
        .Subscribe([self](std::int64_t) {
            VoiceRecordView* view = self.Get();
            if (!view) return;
            // Summed in double: 180 s of 1/60 s frames must read 03:00, not 02:59.
            view->recordedSeconds += Engine::Time::deltaTime();
            view->recordSec.SetValue(static_cast<float>(view->recordedSeconds));
            // A microphone that went away (or never started) ends the recording as a stop does.
            if (!Engine::Microphone::IsRecording(view->micDeviceName)) view->Stop();
        })
        .AddTo(*recording);
    // The time limit ends the recording just as the stop button does. If something else stopped it
    // first, this timer has already been disposed.
    Engine::Rx::Timer(maxRecordSec)
        .Subscribe([self](std::int64_t) {
            if (VoiceRecordView* view = self.Get()) view->Stop();
        })
        .AddTo(*recording);
}

void VoiceRecordView::StopRecord() {
    recordDisposable.SetDisposable({});
    EndMicrophone();
}

void VoiceRecordView::EndMicrophone() {
    // The check lets this be called from several places, including OnDestroy, when nothing is
    // being recorded.
    if (Engine::Microphone::IsRecording(micDeviceName)) Engine::Microphone::End(micDeviceName);
}

// Turns seconds into minutes and seconds, rounding down: 75.9 becomes 75 and reads 01:15. NaN,
// infinity, zero and negative values read 00:00.
std::string VoiceRecordView::TimeTextOf(float sec) {
    // Whole seconds, as a clock shows them; anything outside a day's range reads 00:00.
    const double whole = std::isfinite(sec) && sec > 0 && sec < 86400 ? std::floor(static_cast<double>(sec)) : 0.0;
    const long total = static_cast<long>(whole);
    char text[8];
    // Minutes wrap at 60 and hours are not shown, so 3661 seconds read 01:01. The text is
    // therefore five characters long and fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 60) % 60, total % 60);
    return text;
}

void VoiceRecordView::SetTimeText(float sec) {
    if (ExTmpText* text = timeText.Get()) text->SetText(TimeTextOf(sec));
}

void VoiceRecordView::DisEnableAllCenterButtons() {
    for (ExButton* button : {MicButton(), StopButton(), PlayButton()})
        if (button) button->gameObject()->SetActive(false);
}

// Shows the loading veil and returns a handle that hides it when disposed. The handle refers to
// the veil and not to the view, so it still works out correctly if the veil has been destroyed.
Engine::Disposable VoiceRecordView::GetLoadingScope() {
    Engine::ObjectRef<Engine::GameObject> loading = loadingRoot;
    SetShownPart(loading.Get(), true);
    return Engine::Disposable::Create([loading] { SetShownPart(loading.Get(), false); });
}

void VoiceRecordView::SendClip() {
    if (closing) return;
    // Set before the receivers run, so that a press or a call made from inside one of them cannot
    // send the clip a second time.
    closing = true;
    Engine::ObjectRef<VoiceRecordView> self(this);
    clipSendSubject.OnNext(recordedAudioClip.Value());
    // A receiver may have taken the sheet down already.
    if (self.Get() && !Closed()) Close(false);
}

void VoiceRecordView::Stop() {
    const RecorderState state = State();
    if (testing || closing || (state != RecorderState::Recording && state != RecorderState::Preview)) return;
    // Leaving Recording runs its Exit, which ends the microphone before the clip is tested. From
    // Preview the same change stops playback.
    stateMachine->ChangeState(RecorderState::Recorded);
    FinishRecording(false).Forget();
}

void VoiceRecordView::Send() {
    if (testing || closing) return;
    switch (State()) {
        case RecorderState::Recording:
            // The state stays Recording during the test, and the testing flag keeps presses out
            // meanwhile. FinishRecording then sends the clip or moves to another state.
            StopRecord();
            FinishRecording(true).Forget();
            return;
        case RecorderState::Recorded:
        case RecorderState::Preview:
            // The clip goes out as it stands, without another silence test.
            SendClip();
            return;
        case RecorderState::None:
        case RecorderState::First:
            return;
    }
}

// Tests the clip and picks one of three outcomes: silent returns to First with the error text, a
// failed test keeps the recording in Recorded, and audible sound is sent if thenSend is set. A
// missing clip counts as silent.
Engine::Task<void> VoiceRecordView::FinishRecording(bool thenSend) {
    Engine::ObjectRef<VoiceRecordView> self(this);
    testing = true;
    Engine::Disposable loading = GetLoadingScope();
    // Stays empty if the test throws, which keeps a failed test apart from a result of true or
    // false.
    std::optional<bool> silent;
    if (const auto clip = recordedAudioClip.Value(); !clip) {
        silent = true;
    } else {
        try {
            auto test = Audio::AudioClipWavEncoder::IsAllSilent(clip, lifetime.Token());
            silent = co_await test;
        } catch (...) {
            // Gone or closing: nothing is left to show. Otherwise the recording stays.
            if (self.Get() && !closing) Brivel::R7Debug::LogException(std::current_exception());
        }
    }
    // The sheet may have been destroyed during the wait, so no member may be used before this
    // check.
    if (!self.Get()) co_return;
    testing = false;
    loading.Dispose();
    if (closing) co_return;
    if (!silent) {
        // The test failed: the recording is kept to be tried again.
        stateMachine->ChangeState(RecorderState::Recorded);
        co_return;
    }
    if (*silent) {
        // The state has to change first, because entering First hides the error text that the next
        // line shows.
        stateMachine->ChangeState(RecorderState::First);
        SetShownPart(ErrorText(), true);
        co_return;
    }
    if (thenSend) SendClip();
}

Engine::Task<void> VoiceRecordView::OnOpen() {
    SetShownPart(loadingRoot.Get(), false);
    // Chosen once per opening, so that starting, checking and ending a recording all address the
    // same device.
    micDeviceName = FirstDeviceName().value_or("");
    closing = false;
    testing = false;
    // All four states are registered before the first change, which already needs First to be
    // there.
    stateMachine = std::make_unique<StateMachineType>();
    stateMachine->ResisterState(RecorderState::First, std::make_shared<FirstState>(*this));
    stateMachine->ResisterState(RecorderState::Recording, std::make_shared<RecordingState>(*this));
    stateMachine->ResisterState(RecorderState::Recorded, std::make_shared<RecordedState>(*this));
    stateMachine->ResisterState(RecorderState::Preview, std::make_shared<PreviewState>(*this));
    stateMachine->ChangeState(RecorderState::First);

    // Clear drops earlier handlers but leaves the group usable for the ones added below, so a
    // press is not handled twice.
    buttonHandlers.Clear();
    Engine::ObjectRef<VoiceRecordView> self(this);
    // A press while the silence test runs is not taken: the test decides what the sheet shows.
    const auto change = [self](RecorderState to) {
        return [self, to](Engine::Rx::Unit) {
            VoiceRecordView* view = self.Get();
            if (view && !view->testing && !view->closing) view->stateMachine->ChangeState(to);
        };
    };
    // Discarding in the middle of a recording leaves Recording, whose Exit ends the microphone,
    // and no silence test is run.
    OnClickAsObservable(DisposeButton()).Subscribe(change(RecorderState::First)).AddTo(buttonHandlers);
    OnClickAsObservable(MicButton()).Subscribe(change(RecorderState::Recording)).AddTo(buttonHandlers);
    OnClickAsObservable(PlayButton()).Subscribe(change(RecorderState::Preview)).AddTo(buttonHandlers);
    OnClickAsObservable(StopButton())
        .Subscribe([self](Engine::Rx::Unit) {
            if (VoiceRecordView* view = self.Get()) view->Stop();
        })
        .AddTo(buttonHandlers);
    // After one accepted press, further ones are dropped for SendIntervalSeconds. Send still makes
    // its own checks on the flags and the state.
    OnClickAsObservable(SendButton())
        .ThrottleFirst(SendIntervalSeconds)
        .Subscribe([self](Engine::Rx::Unit) {
            if (VoiceRecordView* view = self.Get()) view->Send();
        })
        .AddTo(buttonHandlers);
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> VoiceRecordView::OnClose(bool force) {
    // Set before the cancel below, since a cancelled test may resume FinishRecording, which reads
    // this flag to avoid logging or changing the state.
    closing = true;
    // A silence test under way is of no use any more.
    lifetime.Cancel();
    buttonHandlers.Clear();
    const RecorderState state = State();
    // Closing does not change the state, so no Exit runs here and the microphone or playback has
    // to be ended directly.
    if (state == RecorderState::Recording) StopRecord();
    if (state == RecorderState::Preview)
        if (Engine::AudioSource* source = AudioSource()) source->Stop();
    return AbstractSubLayer::OnClose(force);
}

// Repeats the clean-up without relying on OnClose having run. The microphone is ended whatever the
// state, and the groups are disposed for good instead of cleared.
void VoiceRecordView::OnDestroy() {
    closing = true;
    lifetime.Cancel();
    buttonHandlers.Dispose();
    recordDisposable.Dispose();
    EndMicrophone();
    // The machine exists only if OnOpen ran, hence the check.
    if (stateMachine) stateMachine->Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Chat::Voice
