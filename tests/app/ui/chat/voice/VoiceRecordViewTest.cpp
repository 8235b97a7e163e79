/*
 * Drives the voice recorder sheet through First, Recording, Recorded and Preview and checks what
 * it shows, sends and leaves running. A recording that ends by stop, send, the time limit or a
 * lost device goes through a silence test on the thread pool, so the tests call Settle before they
 * read the outcome. The subscriptions made by the fixture's Open collect the clips sent and the
 * states passed through, and CloseAndForget empties them between the cases of one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VoiceRecordFixture.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/LogCapture.h"

namespace VoiceRecordTesting {
namespace {

using Tamsine::UI::ExButton;

// The state's value is used directly as the index, with no range check, so the names must keep the
// order of the enumerators and a new state needs its name here.
const char* NameOf(RecorderState state) {
    constexpr const char* names[] = {"None", "First", "Recording", "Recorded", "Preview"};
    return names[static_cast<int>(state)];
}

class VoiceRecordViewTest : public VoiceRecordFixture {
protected:
    // Opens a sheet and brings it to `state` with the tone source.
    VoiceRecordView* OpenIn(RecorderState state) {
        VoiceRecordView* view = Open();
        // A sheet opens in First, so that state needs no taps. A null view is passed on for the
        // caller's ASSERT_NE.
        if (!view || state == RecorderState::First) return view;
        if (state == RecorderState::Recording) {
            Tap(view->MicButton());
            clock.AdvanceSeconds(1);
            return view;
        }
        // Record waits for the silence test, so the sheet has settled in Recorded before play is
        // tapped.
        Record(*view, 2);
        if (state == RecorderState::Preview) {
            Tap(view->PlayButton());
            // Half a second is well inside the 2 s recording, so playback is still running when
            // the caller gets the view.
            clock.AdvanceSeconds(0.5);
        }
        return view;
    }

    // Ends one case of a loop so that the next starts clean. A sheet that a send has already
    // closed is not closed twice, and the frames let the closing finish. Clear drops the
    // subscriptions but leaves the container usable for the next Open, which Dispose would not.
    void CloseAndForget(VoiceRecordView* view) {
        if (view && !view->Closed()) view->Close(true);
        clock.AdvanceFrames(10);
        subscriptions.Clear();
        sent.clear();
        states.clear();
    }
};

TEST_F(VoiceRecordViewTest, EveryButtonInEveryState) {
    // The order must match the array of buttons in the loop, which is indexed by these values.
    enum class Button { Dispose, Mic, Stop, Play, Send };
    struct Case {
        RecorderState from;
        Button button;
        // Nothing: the sheet closed with the clip.
        std::optional<RecorderState> to;
    };
    using S = RecorderState;
    // Four states times five buttons give 20 cases. Where the target equals the start, the tap
    // must have no effect, as with play during a recording, when that button is hidden.
    const Case cases[] = {
        // In First discard and send are disabled, stop and play hidden.
        {S::First, Button::Dispose, S::First},       {S::First, Button::Mic, S::Recording},
        {S::First, Button::Stop, S::First},          {S::First, Button::Play, S::First},
        {S::First, Button::Send, S::First},          {S::Recording, Button::Dispose, S::First},
        {S::Recording, Button::Mic, S::Recording},   {S::Recording, Button::Stop, S::Recorded},
        {S::Recording, Button::Play, S::Recording},  {S::Recording, Button::Send, std::nullopt},
        {S::Recorded, Button::Dispose, S::First},    {S::Recorded, Button::Mic, S::Recorded},
        {S::Recorded, Button::Stop, S::Recorded},    {S::Recorded, Button::Play, S::Preview},
        {S::Recorded, Button::Send, std::nullopt},   {S::Preview, Button::Dispose, S::First},
        {S::Preview, Button::Mic, S::Preview},       {S::Preview, Button::Stop, S::Recorded},
        {S::Preview, Button::Play, S::Preview},      {S::Preview, Button::Send, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.from)) + " button " + std::to_string(static_cast<int>(c.button)));
        VoiceRecordView* view = OpenIn(c.from);
        ASSERT_NE(view, nullptr);
        // Makes sure that the sheet really reached the starting state, so that a failure of OpenIn
        // is not taken for one of the button.
        ASSERT_EQ(view->State(), c.from);
        ExButton* const buttons[] = {view->DisposeButton(), view->MicButton(), view->StopButton(), view->PlayButton(),
                                     view->SendButton()};
        Tap(buttons[static_cast<int>(c.button)]);
        Settle(*view);
        // A send closes the sheet over several frames, so the closed state is read only after
        // these.
        clock.AdvanceFrames(10);
        if (c.to) {
            EXPECT_EQ(view->State(), *c.to);
            EXPECT_FALSE(view->Closed());
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(view->Closed());
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_NE(sent[0], nullptr);
            // The clip that was sent is the recorded one itself, not a copy.
            EXPECT_EQ(sent[0], view->RecordedAudioClip().Value());
        }
        // An empty target compares unequal to Recording, so the microphone must be off after a
        // send as well. It may run only where the case ends in Recording.
        EXPECT_EQ(Engine::Microphone::IsRecording(Mic), c.to == S::Recording);
        CloseAndForget(view);
    }
}

TEST_F(VoiceRecordViewTest, EachStateShowsItsPartOfTheSheet) {
    struct Case {
        RecorderState state;
        bool description;
        // The getter of the one centre button this state shows.
        ExButton* (VoiceRecordView::*centre)() const;
    };
    const Case cases[] = {{RecorderState::First, true, &VoiceRecordView::MicButton},
                          {RecorderState::Recording, false, &VoiceRecordView::StopButton},
                          {RecorderState::Recorded, false, &VoiceRecordView::PlayButton},
                          {RecorderState::Preview, false, &VoiceRecordView::StopButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.state));
        VoiceRecordView* view = OpenIn(c.state);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view->DescriptionRoot()), c.description);
        EXPECT_EQ(Shown(view->TimerRoot()), !c.description);
        // Discard and send follow the timer: they can be pressed in the three states that show it
        // and not in First.
        EXPECT_EQ(Enabled(view->DisposeButton()), !c.description);
        EXPECT_EQ(Enabled(view->SendButton()), !c.description);
        // Mic, stop and play share the centre, so exactly one of the three may be shown. Recording
        // and Preview both expect stop.
        for (ExButton* button : {view->MicButton(), view->StopButton(), view->PlayButton()})
            EXPECT_EQ(Shown(button), button == (view->*c.centre)());
        EXPECT_FALSE(Shown(view->ErrorText()));
        EXPECT_FALSE(view->IsLoadingShown());
        CloseAndForget(view);
    }
}

TEST_F(VoiceRecordViewTest, TheTimeReadsMinutesAndSeconds) {
    // Seconds are cut, not rounded: 59.99 reads 00:59, and 179.5 is 2 minutes and 59 seconds. A
    // negative time reads 00:00, and so does 1e30, which is far too large to be converted to an
    // integer.
    const std::pair<float, const char*> cases[] = {{0, "00:00"},     {59.99f, "00:59"}, {60, "01:00"},
                                                   {179.5f, "02:59"}, {180, "03:00"},   {-1, "00:00"},
                                                   {1e30f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(VoiceRecordView::TimeTextOf(seconds), text) << seconds;
}

TEST_F(VoiceRecordViewTest, ARecordingOfAToneStopsByItselfAtThreeMinutes) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    // 179.9 s is just short of the limit and the 0.2 s after it goes past 180, so the change of
    // state can only come from the limit: no button is tapped in between.
    clock.AdvanceSeconds(179.9);
    EXPECT_EQ(view->State(), RecorderState::Recording);
    clock.AdvanceSeconds(0.2);
    Settle(*view);
    EXPECT_EQ(view->State(), RecorderState::Recorded);
    EXPECT_EQ(TimeOf(*view), "03:00");
    // The recorded length may miss the limit by a little, since time passes in whole frames.
    EXPECT_NEAR(view->RecordSec().Value(), 180, 0.05);
    EXPECT_FALSE(Engine::Microphone::IsRecording(Mic));
    EXPECT_FALSE(Shown(view->ErrorText()));
    const auto clip = view->RecordedAudioClip().Value();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 44100);
    // The clip holds the full three minutes: 180 * 44100 = 7938000 samples.
    EXPECT_EQ(clip->samples(), 180 * 44100);
}

TEST_F(VoiceRecordViewTest, ASilentRecordingThatReachesTheLimitIsRefused) {
    Configure({{"MicSource", "silence"}});
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    // Just past the 180 s limit, so the sheet stops by itself and nobody taps stop.
    clock.AdvanceSeconds(180.1);
    Settle(*view);
    EXPECT_EQ(view->State(), RecorderState::First);
    EXPECT_TRUE(Shown(view->ErrorText()));
    EXPECT_FALSE(view->IsLoadingShown());
    // It passed through Recorded, as a stop does.
    EXPECT_NE(std::find(states.begin(), states.end(), RecorderState::Recorded), states.end());
    // Back in First send is disabled, so the refused clip must not get out by this way either.
    Tap(view->SendButton());
    clock.AdvanceFrames(20);
    EXPECT_TRUE(sent.empty());
}

TEST_F(VoiceRecordViewTest, AStopRightAfterTheStartOnSilenceIsRefusedAndTheNextRecordingStartsAnew) {
    Configure({{"MicSource", "silence"}});
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    // A single frame, so that next to nothing has been recorded when stop is tapped.
    clock.Advance();
    {
        // With the pool held, the silence test cannot end between the tap and the check of the
        // loading indicator. The hold has to go at the end of this block, because Settle waits for
        // that same test.
        PoolHold hold;
        Tap(view->StopButton());
        EXPECT_TRUE(view->IsLoadingShown());
    }
    Settle(*view);
    EXPECT_EQ(view->State(), RecorderState::First);
    EXPECT_TRUE(Shown(view->ErrorText()));
    EXPECT_FALSE(view->IsLoadingShown());

    // Keeping the refused clip also keeps its address in use, so a different pointer further down
    // proves that a new clip was made.
    const auto refused = view->RecordedAudioClip().Value();
    // The source changes while the sheet stays open, so the second recording is made by the same
    // sheet that refused the first.
    Configure({{"MicSource", Tone}});
    Tap(view->MicButton());
    EXPECT_EQ(view->State(), RecorderState::Recording);
    EXPECT_TRUE(Engine::Microphone::IsRecording(Mic));
    EXPECT_NE(view->RecordedAudioClip().Value(), refused);
    clock.AdvanceSeconds(1);
    Tap(view->StopButton());
    Settle(*view);
    EXPECT_EQ(view->State(), RecorderState::Recorded);
    EXPECT_EQ(TimeOf(*view), "00:01");
    // The error stays until First is entered again.
    EXPECT_TRUE(Shown(view->ErrorText()));
    Tap(view->DisposeButton());
    EXPECT_FALSE(Shown(view->ErrorText()));
}

TEST_F(VoiceRecordViewTest, ASendWhileRecordingSendsWhatWasRecordedWithoutPassingThroughRecorded) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    clock.AdvanceSeconds(2);
    Tap(view->SendButton());
    // The microphone stops with the tap itself; the clip goes out only after the silence test that
    // Settle waits for.
    EXPECT_FALSE(Engine::Microphone::IsRecording(Mic));
    Settle(*view);
    clock.AdvanceFrames(10);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(sent[0], nullptr);
    // The clip is not cut to what was recorded: it keeps the length of the full three minutes
    // although only 2 s were taken.
    EXPECT_EQ(sent[0]->samples(), 180 * 44100);
    // The tone is in its first seconds, silence after them.
    std::vector<float> head(44100);
    sent[0]->GetData(head, 0);
    EXPECT_GT(*std::max_element(head.begin(), head.end()), 0.4f);
    std::vector<float> tail(44100);
    // Ten seconds in is far past the 2 s recorded, so this second of the clip must hold nothing
    // but zeros.
    sent[0]->GetData(tail, 10 * 44100);
    EXPECT_EQ(*std::max_element(tail.begin(), tail.end()), 0.0f);
    // The recorded states show the path taken, which the final state alone would not.
    EXPECT_EQ(std::find(states.begin(), states.end(), RecorderState::Recorded), states.end());
    EXPECT_TRUE(view->Closed());
}

// A send during a recording has to pass the silence test like a stop. On silence the sheet stays
// open and shows the error instead of closing.
TEST_F(VoiceRecordViewTest, ASilentSendWhileRecordingSendsNothingAndGoesBackToFirst) {
    Configure({{"MicSource", "silence"}});
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    clock.AdvanceSeconds(2);
    Tap(view->SendButton());
    Settle(*view);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(view->State(), RecorderState::First);
    EXPECT_TRUE(Shown(view->ErrorText()));
    EXPECT_FALSE(view->IsLoadingShown());
    EXPECT_FALSE(view->Closed());
}

TEST_F(VoiceRecordViewTest, TwoSendsWithinAFifthOfASecondSendOnce) {
    VoiceRecordView* view = OpenIn(RecorderState::Recorded);
    ASSERT_NE(view, nullptr);
    // onClick as a button raises it, past the app's one-tap-at-a-time lock.
    view->SendButton()->onClick().Invoke();
    // The second click comes 0.1 s after the first, inside the fifth of a second in which a
    // repeated send is ignored.
    clock.AdvanceSeconds(0.1);
    view->SendButton()->onClick().Invoke();
    clock.AdvanceFrames(20);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(VoiceRecordViewTest, AReceiverThatDestroysTheSheetOnTheClipIsSafe) {
    VoiceRecordView* view = OpenIn(RecorderState::Recorded);
    ASSERT_NE(view, nullptr);
    // The fixture subscribed first, in Open, so the clip is already noted when this receiver
    // destroys the sheet in the middle of the same notification. After that the view must not be
    // used, so the checks read only the fixture's list and the microphone.
    view->ClipSendObs()
        .Subscribe([view](const std::shared_ptr<Engine::AudioClip>&) { Engine::Object::DestroyImmediate(view->gameObject()); })
        .AddTo(subscriptions);
    Tap(view->SendButton());
    clock.AdvanceFrames(10);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(Engine::Microphone::IsRecording(Mic));
}

TEST_F(VoiceRecordViewTest, ListeningToAFiveSecondRecordingEndsAfterFiveSeconds) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Record(*view, 5);
    ASSERT_EQ(view->State(), RecorderState::Recorded);
    EXPECT_EQ(TimeOf(*view), "00:05");
    Tap(view->PlayButton());
    Engine::AudioSource* source = view->AudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // Playback uses the recorded clip itself, which can be much longer than the recording, as the
    // send test above shows. Its own end therefore cannot be what ends the preview after 5 s.
    EXPECT_EQ(source->clip(), view->RecordedAudioClip().Value());
    clock.AdvanceSeconds(2.5);
    // The time is where playback is.
    EXPECT_EQ(TimeOf(*view), "00:02");
    // 2.5 + 2.3 = 4.8 s is still short of the 5 s recorded, and the next 0.4 s reach 5.2. After
    // that the label goes back from the playback position to the recording's length.
    clock.AdvanceSeconds(2.3);
    EXPECT_EQ(view->State(), RecorderState::Preview);
    clock.AdvanceSeconds(0.4);
    EXPECT_EQ(view->State(), RecorderState::Recorded);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(TimeOf(*view), "00:05");
}

TEST_F(VoiceRecordViewTest, LeavingPreviewStopsPlayback) {
    // Stop goes back to Recorded, discard to First, and the third way closes the sheet from
    // outside.
    const std::function<void(VoiceRecordView&)> ways[] = {
        [this](VoiceRecordView& view) { Tap(view.StopButton()); },
        [this](VoiceRecordView& view) { Tap(view.DisposeButton()); },
        [](VoiceRecordView& view) { view.Close(false); },
    };
    for (const auto& leave : ways) {
        VoiceRecordView* view = OpenIn(RecorderState::Preview);
        ASSERT_NE(view, nullptr);
        Engine::AudioSource* source = view->AudioSource();
        ASSERT_TRUE(source && source->isPlaying());
        leave(*view);
        // Checked before another frame runs: playback has to stop in the call that leaves Preview.
        EXPECT_FALSE(source->isPlaying());
        Settle(*view);
        CloseAndForget(view);
    }
}

TEST_F(VoiceRecordViewTest, ClosingOrDestroyingTheSheetWhileRecordingEndsTheMicrophone) {
    // The last way skips Close altogether, so the microphone has to be released on destruction
    // too.
    const std::function<void(VoiceRecordView&)> ends[] = {
        [](VoiceRecordView& view) { view.Close(false); },
        [](VoiceRecordView& view) { view.Close(true); },
        [](VoiceRecordView& view) { Engine::Object::DestroyImmediate(view.gameObject()); },
    };
    for (const auto& end : ends) {
        VoiceRecordView* view = OpenIn(RecorderState::Recording);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Engine::Microphone::IsRecording(Mic));
        end(*view);
        EXPECT_FALSE(Engine::Microphone::IsRecording(Mic));
        // A second later the microphone must still be off, so nothing left over from the sheet may
        // have started it again. The unfinished recording is not sent either.
        clock.AdvanceSeconds(1);
        EXPECT_FALSE(Engine::Microphone::IsRecording(Mic));
        EXPECT_TRUE(sent.empty());
        CloseAndForget(view);
    }
}

TEST_F(VoiceRecordViewTest, PressesWhileTheSilenceTestRunsDoNothing) {
    // Both outcomes of the test are covered: presses must neither let a silent clip out nor be
    // remembered and carried out once a good one has passed.
    for (const char* source : {"silence", Tone}) {
        SCOPED_TRACE(source);
        Configure({{"MicSource", source}});
        VoiceRecordView* view = Open();
        ASSERT_NE(view, nullptr);
        Tap(view->MicButton());
        clock.AdvanceSeconds(2);
        // The hold has to be in place before stop is tapped, as that tap starts the silence test.
        PoolHold hold;
        Tap(view->StopButton());
        ASSERT_TRUE(view->IsTesting());
        // Shown with send enabled meanwhile: a quick send must not get past the test.
        for (ExButton* button : {view->SendButton(), view->PlayButton(), view->DisposeButton(), view->MicButton()}) {
            // Tap goes the user's way, through a button that is shown and enabled. The direct
            // click after it reaches the send handler even past the button's own lock.
            Tap(button);
            view->SendButton()->onClick().Invoke();
        }
        EXPECT_EQ(view->State(), RecorderState::Recorded);
        EXPECT_TRUE(view->IsLoadingShown());
        // Settle would wait in vain while the workers are held, so they are let go first.
        hold.Release();
        Settle(*view);
        EXPECT_TRUE(sent.empty());
        // Only now does the result count: silence sends the sheet back to First, a tone leaves it
        // in Recorded.
        EXPECT_EQ(view->State(), std::string(source) == "silence" ? RecorderState::First : RecorderState::Recorded);
        EXPECT_FALSE(view->IsLoadingShown());
        CloseAndForget(view);
    }
}

TEST_F(VoiceRecordViewTest, AMicrophoneThatGoesAwayEndsTheRecordingAsAStopWould) {
    VoiceRecordView* view = OpenIn(RecorderState::Recording);
    ASSERT_NE(view, nullptr);
    // The device that is recording vanishes from the list, and the sheet has two frames to notice
    // it.
    Configure({{"MicDevices", "Other"}});
    clock.AdvanceFrames(2);
    Settle(*view);
    EXPECT_EQ(view->State(), RecorderState::Recorded);
    // The second recorded by OpenIn is kept and not thrown away with the device.
    EXPECT_EQ(TimeOf(*view), "00:01");
}

TEST_F(VoiceRecordViewTest, TheMicrophoneCheckAsksForPermissionAndNamesTheDevice) {
    struct Case {
        const char* permission;
        const char* devices;
        bool canUse;
        const char* log;
    };
    // Only the first name in the device list counts: in " , Desk Mic" it is blank, so the check
    // fails although a usable name follows. A null log means that no particular message is looked
    // for.
    const Case cases[] = {
        {"granted", Mic, true, "TargetMicrophone:Desk Mic"},
        {"denied", Mic, false, nullptr},
        {"denied-forever", Mic, false, nullptr},
        {"granted", "", false, "Microphone is not found"},
        {"granted", " , Desk Mic", false, "Microphone is not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.permission) + " [" + c.devices + "]");
        // Clears what the case before left behind, so that the journal's size can be checked from
        // zero.
        Engine::Platform::Permission::Instance().Reset();
        Configure({{"MicPermission", c.permission}, {"MicDevices", c.devices}});
        // The capture has to exist before the check runs, or its messages would be missed.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(Await(VoiceRecordView::CanUseMicrophone()), c.canUse);
        const auto& journal = Engine::Platform::Permission::Instance().Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_TRUE(journal[0].prompted);
        EXPECT_EQ(journal[0].permission, "android.permission.RECORD_AUDIO");
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        // The device may be named in the log only when the check succeeds. For usable cases this
        // line holds whatever was logged.
        EXPECT_FALSE(log.Contains("TargetMicrophone:") && !c.canUse);

        // Asked again: a grant is not asked for twice, a refusal for ever is not asked at all.
        Await(VoiceRecordView::CanUseMicrophone());
        const auto& again = Engine::Platform::Permission::Instance().Journal();
        // The branch goes by the permission, not by the result: with a grant but no device the
        // check fails, and still the user is not asked again.
        if (std::string(c.permission) == "granted") {
            EXPECT_EQ(again.size(), 1u);
        } else {
            ASSERT_EQ(again.size(), 2u);
            // Both kinds of refusal add a second entry, but only after a plain "denied" is the
            // user prompted again.
            EXPECT_EQ(again[1].prompted, std::string(c.permission) == "denied");
        }
    }
}

}  // namespace
}  // namespace VoiceRecordTesting
