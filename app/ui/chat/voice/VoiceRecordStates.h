#pragma once

#include "app/utility/SimpleStateMachine.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::UI::Chat::Voice {

class VoiceRecordView;

// The recorder sheet's states. Each shows its part of the sheet on entry; a state whose sheet has
// gone does nothing.

// Before a recording: the explanation and the microphone button; discard and send disabled.
class FirstState final : public SimpleStateMachine::IState {
public:
    explicit FirstState(VoiceRecordView& view);
    void Enter() override;
    void Update() override {}
    void Exit() override {}

private:
    Engine::ObjectRef<VoiceRecordView> view;
};

// The microphone records; the time counts up; the stop button.
class RecordingState final : public SimpleStateMachine::IState {
public:
    explicit RecordingState(VoiceRecordView& view);
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    Engine::ObjectRef<VoiceRecordView> view;
};

// A recording to listen to or send: its length and the play button.
class RecordedState final : public SimpleStateMachine::IState {
public:
    explicit RecordedState(VoiceRecordView& view);
    void Enter() override;
    void Update() override {}
    void Exit() override {}

private:
    Engine::ObjectRef<VoiceRecordView> view;
};

// The recording plays from its start for its recorded length, then Recorded again.
class PreviewState final : public SimpleStateMachine::IState {
public:
    explicit PreviewState(VoiceRecordView& view);
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    Engine::ObjectRef<VoiceRecordView> view;
    Engine::SerialDisposable timer;
};

}  // namespace Tamsine::UI::Chat::Voice
