#pragma once

#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/SimpleStateMachine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Chat::Voice {

// The sheet in which the user records a voice message: up to maxRecordSec seconds from the first
// microphone at 44,100 Hz, listened to, discarded or sent. A recording with nothing but silence is
// refused with the on-sheet error and the sheet goes back to First. The clip sent is the whole
// microphone clip; RecordSec is how much of it counts.
//
// The microphone records only while the sheet is open and in Recording: leaving Recording, closing
// or destroying the sheet ends it. While the silence test after a stop or a send runs, the buttons
// do nothing.
class VoiceRecordView final : public AbstractSubLayer {
public:
    enum class RecorderState : int { None = 0, First = 1, Recording = 2, Recorded = 3, Preview = 4 };
    using StateMachineType = SimpleStateMachine::SimpleStateMachine<RecorderState>;

    static constexpr int RecordFrequency = 44100;
    // The send button answers one press per this many seconds.
    static constexpr double SendIntervalSeconds = 0.2;

    // Set by the template.
    int maxRecordSec = 180;
    Engine::ObjectRef<Engine::GameObject> descriptionRoot;
    Engine::ObjectRef<Engine::GameObject> errorText;
    Engine::ObjectRef<Engine::GameObject> timerRoot;
    Engine::ObjectRef<ExTmpText> timeText;
    Engine::ObjectRef<ExButton> disposeButton;
    Engine::ObjectRef<ExButton> micButton;
    Engine::ObjectRef<ExButton> stopButton;
    Engine::ObjectRef<ExButton> playButton;
    Engine::ObjectRef<ExButton> sendButton;
    Engine::ObjectRef<Engine::GameObject> loadingRoot;
    Engine::ObjectRef<Engine::AudioSource> audioSource;

    VoiceRecordView();
    ~VoiceRecordView() override;

    // Whether the app may record: asks for the microphone permission when it is not granted yet,
    // then looks for a microphone. Logs "Microphone is not found" or "TargetMicrophone:" and the
    // device's name.
    static Engine::Task<bool> CanUseMicrophone();

    // The clip of each send; the sheet closes right after.
    Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> ClipSendObs() const { return clipSendSubject; }

    // For the states.
    Engine::GameObject* DescriptionRoot() const;
    Engine::GameObject* ErrorText() const;
    Engine::GameObject* TimerRoot() const;
    ExTmpText* TimeText() const;
    ExButton* DisposeButton() const;
    ExButton* MicButton() const;
    ExButton* StopButton() const;
    ExButton* PlayButton() const;
    ExButton* SendButton() const;
    Engine::AudioSource* AudioSource() const;
    Engine::Rx::ReactiveProperty<float>& RecordSec() { return recordSec; }
    StateMachineType& StateMachine() { return *stateMachine; }
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::AudioClip>>& RecordedAudioClip() { return recordedAudioClip; }
    const std::string& MicDeviceName() const { return micDeviceName; }
    // The state, None before the opening.
    RecorderState State() const;
    // Whether the silence test of a stop or a send is running.
    bool IsTesting() const { return testing; }
    bool IsLoadingShown() const;

    void StartRecord();
    void StopRecord();
    // "MM:SS"; negative seconds show 00:00.
    void SetTimeText(float sec);
    // Hides the microphone, stop and play buttons.
    void DisEnableAllCenterButtons();
    // Shows the loading indicator until the returned disposable is disposed.
    Engine::Disposable GetLoadingScope();
    // Emits the recorded clip on ClipSendObs, then closes the sheet.
    void SendClip();

    // "MM:SS" of `sec`.
    static std::string TimeTextOf(float sec);

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    // The stop button, the time limit and a microphone that went away: Recorded, then the
    // silence test.
    void Stop();
    // The send button.
    void Send();
    // The silence test with the loading indicator shown: a silent (or missing) clip goes back to
    // First with the error; otherwise the clip is sent when `thenSend`.
    Engine::Task<void> FinishRecording(bool thenSend);
    void EndMicrophone();

    std::string micDeviceName;
    std::unique_ptr<StateMachineType> stateMachine;
    Engine::Rx::ReactiveProperty<float> recordSec{0.0f};
    double recordedSeconds = 0;
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::AudioClip>> recordedAudioClip;
    Engine::Rx::Subject<std::shared_ptr<Engine::AudioClip>> clipSendSubject;
    Engine::SerialDisposable recordDisposable;
    Engine::CompositeDisposable buttonHandlers;
    Engine::CancellationTokenSource lifetime;
    bool testing = false;
    // Sent or closing: nothing more changes the sheet.
    bool closing = false;
};

}  // namespace Tamsine::UI::Chat::Voice
