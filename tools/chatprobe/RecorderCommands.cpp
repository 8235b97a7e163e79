// chatprobe's microphone and recorder commands: the microphone's settings, the check before the
// sheet, the sheet opened on the Front layer, its buttons tapped, and what changes on it printed
// frame by frame.

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/audio/AudioClipWavEncoder.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Permission.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "tools/OpenScreens.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/Recorder.h"
#include "tools/chatprobe/ScriptWords.h"

namespace ChatProbe {

namespace {

using Tamsine::UI::ExButton;
using Tamsine::UI::Chat::Voice::VoiceRecordView;
using RecorderState = VoiceRecordView::RecorderState;

const char* StateName(RecorderState state) {
    switch (state) {
        case RecorderState::None: return "None";
        case RecorderState::First: return "First";
        case RecorderState::Recording: return "Recording";
        case RecorderState::Recorded: return "Recorded";
        case RecorderState::Preview: return "Preview";
    }
    // A value that matches no enumerator leaves the switch without returning and prints as None
    // too.
    return "None";
}

// Being active in the hierarchy takes every parent into account, so a part that is switched on
// under a hidden parent still counts as hidden.
bool IsShown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
bool IsShown(const ExButton* button) { return button && button->gameObject()->activeInHierarchy(); }
bool IsUsable(const ExButton* button) { return IsShown(button) && button->IsInteractable(); }

const char* OnOff(bool on) { return on ? "on" : "off"; }

// The centre names the first button found shown, tried in the order mic, stop, play, and a greyed
// one still counts there. Dispose and send must also be interactable to read "on". A sheet with a
// shown play button and both side buttons enabled gives "dispose=on send=on centre=play".
std::string ButtonsLine(const VoiceRecordView& view) {
    const char* centre = IsShown(view.MicButton())    ? "mic"
                         : IsShown(view.StopButton()) ? "stop"
                         : IsShown(view.PlayButton()) ? "play"
                                                      : "none";
    return std::string("dispose=") + OnOff(IsUsable(view.DisposeButton())) + " send=" + OnOff(IsUsable(view.SendButton())) +
           " centre=" + centre;
}

}  // namespace

// --- microphone

std::optional<int> ChatScene::MicCommand(const std::vector<std::string>& words) {
    // An empty optional says the line is not a mic command, while a mic line with bad arguments
    // ends in Malformed. The code relies on Malformed not returning: words[1] is read right after
    // the size check, and the function ends on such a call without a return value.
    if (words[0] != "mic") return std::nullopt;
    constexpr const char* forms =
        "mic takes devices NAME,...|none, permission granted|denied|denied-forever or source tone HZ AMP|silence|wav FILE";
    if (words.size() < 2) Malformed(forms);
    const std::string& what = words[1];
    if (what == "devices") {
        // Taken from the raw line and not from the split words, so that a device name may hold
        // spaces.
        const std::string list = RestOfLine(2);
        if (list == "none") {
            micSettings.Set("MicDevices", "");
            return 1;
        }
        std::string names;
        // Blanks around each name are cut and those inside it kept: "Front mic , Back mic" is
        // stored as "Front mic,Back mic". A blank piece between commas, as in "a, ,b", is refused
        // and nothing is stored, since the setting is written only after the loop.
        for (const std::string& piece : UikitProbe::SplitAt(list, ',')) {
            const auto first = piece.find_first_not_of(" \t");
            if (first == std::string::npos) Malformed("mic devices: a device name is empty in '" + list + "'");
            const auto last = piece.find_last_not_of(" \t");
            names += (names.empty() ? "" : ",") + piece.substr(first, last - first + 1);
        }
        micSettings.Set("MicDevices", names);
        return 1;
    }
    if (what == "permission") {
        Arity(words, 2, 2);
        const std::string& answer = words[2];
        if (answer != "granted" && answer != "denied" && answer != "denied-forever")
            Malformed("mic permission takes granted, denied or denied-forever: " + answer);
        micSettings.Set("MicPermission", answer);
        return 1;
    }
    if (what == "source") {
        if (words.size() < 3) Malformed("mic source takes tone HZ AMP, silence or wav FILE");
        const std::string& kind = words[2];
        if (kind == "tone") {
            // Arity counts the words after the command: "mic source tone 440 0.5" has five words,
            // of which four follow "mic".
            Arity(words, 4, 4);
            const float hz = UikitProbe::ParseNumber(words[3], "hz");
            const float amplitude = UikitProbe::ParseNumber(words[4], "amplitude");
            // Written as a negated comparison so that a NaN fails it as well as zero and negative
            // values.
            if (!(hz > 0)) Malformed("mic source tone: HZ " + words[3] + " is not above 0");
            if (amplitude < 0 || amplitude > 1) Malformed("mic source tone: AMP " + words[4] + " is out of range 0..1");
            micSettings.Set("MicSource", "tone:" + UikitProbe::Number(hz) + ":" + UikitProbe::Number(amplitude));
        } else if (kind == "silence") {
            Arity(words, 2, 2);
            micSettings.Set("MicSource", "silence");
        } else if (kind == "wav") {
            // The rest of the line, so that a path may hold spaces; the engine reads it as it stands.
            std::error_code error;
            // A relative path is resolved against the working directory here, so the stored
            // setting holds the full path. The tests then run in order: the path resolved, it
            // names a regular file, and it opens for reading.
            const std::filesystem::path file = std::filesystem::absolute(RestOfLine(3), error);
            if (error || !std::filesystem::is_regular_file(file, error) || !std::ifstream(file, std::ios::binary))
                Malformed("mic source wav: no readable file " + RestOfLine(3));
            micSettings.Set("MicSource", "wav:" + file.string());
        } else {
            Malformed("mic source takes tone HZ AMP, silence or wav FILE: " + kind);
        }
        return 1;
    }
    Malformed(std::string(forms) + ": " + what);
}

// --- recorder

std::optional<int> ChatScene::RecorderCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "recorder") {
        if (words.size() < 2) Malformed("recorder takes check or open");
        const std::string& what = words[1];
        Arity(words, 1, 1);
        if (what == "check") {
            // The check is started before the prompts are printed and awaited after, so a prompt
            // journaled by the call itself comes out ahead of the "canuse" answer.
            Engine::Task<bool> checking = VoiceRecordView::CanUseMicrophone();
            PrintPermissionPrompts();
            const bool canUse = Await("recorder check", std::move(checking));
            harness.Answer(std::string("canuse ") + Bool(canUse));
            return 0;
        }
        if (what == "open") {
            OpenRecorder();
            return 1;
        }
        Malformed("recorder takes check or open: " + what);
    }
    if (command == "rec") {
        Arity(words, 1, 1);
        const std::string& button = words[1];
        // The name must be settled here, because Tap takes whatever it does not recognise for the
        // send button.
        if (button != "mic" && button != "stop" && button != "play" && button != "discard" && button != "send")
            Malformed("rec takes mic, stop, play, discard or send: " + button);
        Tap(button);
        return 1;
    }
    return std::nullopt;
}

void ChatScene::OnBack() { app->Layer()->OnBack(); }

void ChatScene::OpenRecorder() {
    // Only a sheet that is still open blocks a second one. A closed sheet that is kept because its
    // microphone still records does not, and WatchRecorderView replaces it.
    if (recorder && recorder->view && !recorder->view->Closed()) Malformed("recorder open: the recorder is open already");
    VoiceRecordView::RegisterTemplate();
    Tamsine::LayerHandler& layers = *app->Layer();
    auto opening = layers.AddAsync<VoiceRecordView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::VoiceRecordView);
    VoiceRecordView* view = Await("recorder open", std::move(opening));
    if (!view) throw Engine::InvalidOperationException("the recorder did not open");
    // The start-up's splash would cover the sheet's pictures; no scene of this probe takes it down.
    if (layers.Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash))
        layers.ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});
    WatchRecorderView(*view);
}

// Makes the given sheet the watched one, whether `recorder open` or the chat screen opened it. The
// old watch gets a last look, a new Recorder takes its place, and the closing WatchRecorder call
// prints the sheet's first lines right after "recorder open".
void ChatScene::WatchRecorderView(VoiceRecordView& view) {
    // A sheet still watched for its microphone's end is done with.
    if (recorder) WatchRecorder();
    recorder = std::make_unique<Recorder>();
    recorder->view = Engine::ObjectRef<VoiceRecordView>(&view);
    // The subscription belongs to this Recorder, so clips are heard for as long as the sheet is
    // watched. OnClip uses the scene through `this`, which must therefore outlive the Recorder.
    view.ClipSendObs()
        .Subscribe([this](const std::shared_ptr<Engine::AudioClip>& clip) { OnClip(clip); })
        .AddTo(recorder->subscriptions);
    harness.Event("recorder open");
    WatchRecorder();
}

// Comparing instances keeps a sheet that is already watched from being adopted again, which would
// repeat "recorder open" and start its lines over.
void ChatScene::AdoptScreenRecorder() {
    if (!screen) return;
    // The chat screen's microphone button opens the sheet itself: it is watched and tapped as one
    // `recorder open` opened.
    for (VoiceRecordView* view : Tools::OpenScreens<VoiceRecordView>(*app->Layer()))
        if (!recorder || recorder->view.Get() != view) WatchRecorderView(*view);
}

// A sheet that is not open at the start is a script error, but one that goes away while frames run
// for the tap just ends the command quietly. The click goes straight to the button's handler, so
// no screen position is involved.
void ChatScene::Tap(const std::string& name) {
    if (!recorder || !recorder->view || recorder->view->Closed()) Malformed("rec " + name + ": the recorder is not open (recorder open)");
    // A user's next tap comes once the lock of the last one has passed.
    for (int i = 0; ExButton::AnyProcess() && i < AwaitFrameLimit; ++i) harness.RunFrames(1);
    harness.RaiseInNextFrame();
    // Frames have run since the check above, and the sheet may have closed or the Recorder been
    // dropped meanwhile, so both are looked up again and no earlier pointer is used.
    VoiceRecordView* view = recorder ? recorder->view.Get() : nullptr;
    if (!view || view->Closed()) return;
    ExButton* button = name == "mic"       ? view->MicButton()
                       : name == "stop"    ? view->StopButton()
                       : name == "play"    ? view->PlayButton()
                       : name == "discard" ? view->DisposeButton()
                                           : view->SendButton();
    // A hidden or greyed button takes no tap.
    if (!IsUsable(button)) return;
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(click);
    // OnClip stores a failed write here instead of throwing, and it is raised only once the click
    // handler has returned.
    if (clipFailure) throw Engine::IOException(*clipFailure);
    // A stop or a send shows the loading indicator until its silence test comes back.
    WatchRecorder();
}

// The number is taken before the clip is looked at, so an empty send uses one up: with a clip, an
// empty send and another clip, the files are 1.wav and 3.wav.
void ChatScene::OnClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    const int number = ++clipsSent;
    if (!clip) {
        harness.Event("clip " + std::to_string(number) + " none");
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(clip->length()));
    // Printed before the export, so the clip's line appears even when writing its file fails.
    harness.Event("clip " + std::to_string(number) + " " + seconds);
    if (clipFolder.empty()) return;
    // Thrown inside the sheet's send, a failure would cut it short: the run ends after it instead.
    try {
        Tamsine::Audio::AudioClipWavEncoder::ExportWav(clip, clipFolder / (std::to_string(number) + ".wav"), false);
    } catch (const Engine::Exception& error) {
        // The first failure is kept, and later ones do not overwrite it.
        if (!clipFailure) clipFailure = error.Message();
    }
}

// Compares the sheet, its microphone and its preview with what was last printed and prints only
// the differences, so calling it again without a change prints nothing. The Recorder may be gone
// when it returns, so callers must test `recorder` again.
void ChatScene::WatchRecorder() {
    if (!recorder) return;
    Recorder& watched = *recorder;
    // An empty optional equals no string, so the first look prints a line even when the text
    // itself is empty.
    const auto changed = [this](std::optional<std::string>& last, std::string now, const char* what) {
        if (last == now) return;
        harness.Event(std::string(what) + now);
        last = std::move(now);
    };
    VoiceRecordView* view = watched.view.Get();
    const bool open = view && !view->Closed();
    // Stays false once the sheet is closed or destroyed, so a preview that was playing until then
    // still gets its "preview stop".
    bool previewing = false;
    if (open) {
        changed(watched.state, StateName(view->State()), "rec state ");
        changed(watched.error, ShownHidden(IsShown(view->ErrorText())), "rec error ");
        const Tamsine::UI::ExTmpText* time = view->TimeText();
        changed(watched.time, UikitProbe::Text(time ? time->text() : std::string()), "rec time ");
        changed(watched.buttons, ButtonsLine(*view), "rec buttons ");
        changed(watched.loading, ShownHidden(view->IsLoadingShown()), "rec loading ");
        // The last name that was not empty is remembered, since the microphone must still be asked
        // about by name after the sheet has gone.
        if (!view->MicDeviceName().empty()) watched.device = view->MicDeviceName();
        const Engine::AudioSource* source = view->AudioSource();
        previewing = source && source->isPlaying();
    }
    const bool recording = !watched.device.empty() && Engine::Microphone::IsRecording(watched.device);
    if (recording != watched.recording) harness.Event(recording ? "mic start " + watched.device : std::string("mic end"));
    watched.recording = recording;
    if (previewing != watched.previewing) harness.Event(previewing ? "preview start" : "preview stop");
    watched.previewing = previewing;
    // The flag set on the next line keeps this to one print while a closed sheet is still watched
    // for its microphone.
    if (!open && !watched.closed) harness.Event("recorder closed");
    watched.closed = !open;
    // A sheet closed while recording prints "recorder closed" but keeps its Recorder; a later look
    // that finds the microphone stopped prints "mic end" and drops it. This must stay the last
    // step, because `watched` refers to the object destroyed here.
    if (!open && !recording) recorder.reset();
}

// The counter marks how much of the journal has been read, so each prompt is printed once. If it
// stands at 2 and the journal is emptied, it falls back to 0 and the next entry is read. Requests
// that showed no prompt move the counter on without a line.
void ChatScene::PrintPermissionPrompts() {
    const auto& journal = Engine::Platform::Permission::Instance().Journal();
    // A reset journal starts over.
    seenPermissionRequests = std::min(seenPermissionRequests, journal.size());
    for (; seenPermissionRequests < journal.size(); ++seenPermissionRequests)
        if (journal[seenPermissionRequests].prompted) harness.Event("permission asked");
}

}  // namespace ChatProbe
