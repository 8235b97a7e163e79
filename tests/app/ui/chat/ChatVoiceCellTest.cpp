// The voice cell's player over one shared audio source and the null sink: resuming, starting over
// at the end, one voice at a time, a cell that keeps its row while it plays, and failed loads.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Slider.h"
#include "tests/app/ui/chat/ChatCellsFixture.h"
#include "tests/support/LogCapture.h"

namespace ChatCellsTesting {
namespace {

using VoiceCell = Chat::NativeChatVoiceItem;

// Seconds per frame for the player tests. A position can be off by about one frame, which is where
// the looser tolerances below come from.
constexpr double FrameOfVoice = 0.05;

class ChatVoiceCellTest : public ChatCellsFixture {
protected:
    ChatVoiceCellTest() {
        // The scene gets a listener and one audio source, and each voice cell made here is given
        // that same source.
        Engine::GameObject::Create("Listener")->AddComponent<Engine::AudioListener>();
        source = Engine::GameObject::Create("ChatAudio")->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        // Samples gathered so far are taken and dropped here, and again in the destructor, so that
        // sound does not carry over between tests.
        Engine::AudioOutput::TakeNullSinkSamples();
    }
    ~ChatVoiceCellTest() override { Engine::AudioOutput::TakeNullSinkSamples(); }

    // Loads answer at once, or (slow) when the test completes them from `pending`.
    template <bool Slow = false>
    VoiceCell* NewVoice() {
        VoiceCell* cell = NewCell<VoiceCell>();
        // Records each address and password it is asked for, so a test can count loads. The lambda
        // holds the fixture's pointer, so cells must not ask for clips after the fixture is gone.
        cell->Initialize(source, [this](const std::string& url, const std::string& password, Engine::CancellationToken) -> Engine::Task<std::shared_ptr<Engine::AudioClip>> {
            loads.push_back(url);
            passwords.push_back(password);
            if constexpr (Slow) {
                // Requests queue up in the order they are made, and the test completes them
                // through these sources.
                pending.emplace_back();
                return pending.back().GetTask();
            }
            // An address without a clip gives a failed task rather than a throw, so the failure
            // reaches the cell through its await.
            auto clip = clips.find(url);
            if (clip == clips.end())
                return Engine::Tasks::FromException<std::shared_ptr<Engine::AudioClip>>(
                    std::make_exception_ptr(std::runtime_error("the archive did not open")));
            return Engine::Tasks::FromResult(clip->second);
        });
        return cell;
    }
    // Also registers a clip for the row's address. A row made with Voice alone has none, and its
    // load fails.
    std::shared_ptr<VoiceCell::Data> VoiceOf(std::uint64_t id, float seconds) {
        auto row = Voice(id, false);
        // Adding a half rounds to the nearest sample instead of cutting off: 30 seconds make
        // 1,323,000 samples.
        const int frames = static_cast<int>(seconds * 44100.0f + 0.5f);
        clips[row->voiceUrl] = Engine::AudioClip::Create("voice", 1, 44100, std::vector<float>(static_cast<std::size_t>(frames), 0.25f));
        return row;
    }
    void Bind(VoiceCell* cell, const std::shared_ptr<VoiceCell::Data>& row) {
        cell->ReleaseWait();
        cell->UpdateData(row).Forget();
    }
    // One button both starts and pauses, so what a press does depends on the state of the cell.
    // The class-wide flag is cleared first so that presses can follow one another.
    static void Press(VoiceCell* cell) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(cell->voiceButton.Get());
    }
    // Reads the icon's own flag and ignores whether its parents are active.
    static bool Shown(const Engine::ObjectRef<Engine::GameObject>& go) { return go && go->activeSelf(); }

    Engine::AudioSource* source = nullptr;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> clips;
    std::vector<std::string> loads;
    std::vector<std::string> passwords;
    std::vector<Engine::TaskCompletionSource<std::shared_ptr<Engine::AudioClip>>> pending;
};

TEST_F(ChatVoiceCellTest, AMessagePausedPartWayResumesThereAndIsLoadedOnce) {
    VoiceCell* cell = NewVoice();
    auto row = VoiceOf(1, 30);
    Bind(cell, row);
    EXPECT_EQ(cell->playTimeText->text(), "00:00");
    Press(cell);
    // True straight after the press, because the loader answered at once.
    EXPECT_TRUE(cell->IsPlaying());
    EXPECT_TRUE(Shown(cell->pauseIcon));
    EXPECT_FALSE(Shown(cell->playIcon));
    EXPECT_EQ(passwords, std::vector<std::string>{"room-secret-pass"});
    clock.AdvanceSeconds(12.4, FrameOfVoice);
    Press(cell);
    // The press asks for the pause; the frames let the player act on it before its state is read.
    clock.AdvanceFrames(2, FrameOfVoice);
    EXPECT_FALSE(cell->IsPlaying());
    EXPECT_TRUE(Shown(cell->playIcon));
    EXPECT_NEAR(row->voiceTimeSec, 12.4, 0.01);
    EXPECT_EQ(cell->playTimeText->text(), "00:12");
    // The slider shows the share of the clip that was played, here about 0.41.
    EXPECT_NEAR(cell->slider->value(), 12.4 / 30, 0.01);

    Press(cell);
    // The source starts at the position saved in the record, not at the beginning.
    EXPECT_NEAR(source->time(), 12.4, 0.01);
    clock.AdvanceSeconds(1, FrameOfVoice);
    EXPECT_NEAR(row->voiceTimeSec, 13.4, 0.06);
    EXPECT_EQ(loads.size(), 1u);

    // A cell bound again to the record shows where it stands.
    Press(cell);
    clock.AdvanceFrames(2, FrameOfVoice);
    VoiceCell* other = NewVoice();
    Bind(other, row);
    // The position lives in the record, so a cell that never played it shows 13 of the 13.4
    // seconds, with the fraction cut off.
    EXPECT_EQ(other->playTimeText->text(), "00:13");
}

TEST_F(ChatVoiceCellTest, AMessageStoppedWithinHalfASecondOfItsEndStartsOverNextTime) {
    struct Case {
        float length;
        float start;
        double played;
        float kept;  // 0: starts over
    };
    // A voice is at its end when position and length round to the same whole second. In the second
    // case 29 plus 0.6 gives 29.6, which rounds to 30 as 30.2 does, so it starts over; in the
    // first, 12.4 gives 12 against 30 and is kept.
    const Case cases[] = {
        {30.0f, 12.0f, 0.4, 12.4f},
        {30.2f, 29.0f, 0.6, 0.0f},
        // Halves go to the even second: 29.5 and 30.5 both give 30.
        {30.5f, 29.0f, 0.5, 0.0f},
        // 30.5 gives 30 and 31.5 gives 32.
        {31.5f, 30.0f, 0.5, 30.5f},
        // Played to its end.
        {2.0f, 0.0f, 3.0, 0.0f},
    };
    std::uint64_t id = 1;
    for (const Case& c : cases) {
        VoiceCell* cell = NewVoice();
        auto row = VoiceOf(id++, c.length);
        Bind(cell, row);
        // Written after the binding and before the press, which takes the starting point from the
        // record.
        row->voiceTimeSec = c.start;
        Press(cell);
        clock.AdvanceSeconds(c.played, FrameOfVoice);
        // The two-second voice has already stopped by itself, and a press would start it again.
        if (cell->IsPlaying()) Press(cell);
        clock.AdvanceFrames(2, FrameOfVoice);
        EXPECT_FALSE(cell->IsPlaying()) << c.length << " from " << c.start;
        EXPECT_NEAR(row->voiceTimeSec, c.kept, 0.01) << c.length << " from " << c.start;
        if (c.kept == 0) {
            EXPECT_EQ(cell->playTimeText->text(), "00:00") << c.length;
            EXPECT_EQ(cell->slider->value(), 0) << c.length;
        }
    }
}

TEST_F(ChatVoiceCellTest, TheEndTestRoundsBothToWholeSecondsHalvesToEven) {
    struct Case {
        float position;
        float length;
        bool atEnd;
    };
    // The 2.5 case lies beyond its length, yet both round to 2. A clip of 0.4 seconds rounds to 0
    // and counts as ended even at its start, while one of 0.6 rounds to 1 and does not.
    const Case cases[] = {
        {29.6f, 30.2f, true}, {12.4f, 30.0f, false}, {29.5f, 30.5f, true}, {30.5f, 31.5f, false},
        {2.5f, 2.4f, true},   {0.0f, 0.4f, true},    {0.0f, 0.6f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(VoiceCell::IsAtEnd(c.position, c.length), c.atEnd) << c.position << " of " << c.length;
}

TEST_F(ChatVoiceCellTest, ThePlayTimeIsWholeMinutesAndSecondsOfAnyPosition) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, so 179.5 is 02:59. Negative, NaN and infinite positions read
    // as zero, whereas a huge finite one stops at 99:59.
    const Case cases[] = {
        {0.0f, "00:00"},   {12.4f, "00:12"}, {59.99f, "00:59"}, {60.0f, "01:00"},   {179.5f, "02:59"},
        {-3.0f, "00:00"},  {std::numeric_limits<float>::quiet_NaN(), "00:00"},
        {std::numeric_limits<float>::infinity(), "00:00"}, {1e30f, "99:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(VoiceCell::FormatPlayTime(c.seconds), c.text) << c.seconds;
}

TEST_F(ChatVoiceCellTest, StartingASecondMessageStopsTheFirstWhichKeepsItsPosition) {
    VoiceCell* first = NewVoice();
    VoiceCell* second = NewVoice();
    auto firstRow = VoiceOf(1, 30);
    auto secondRow = VoiceOf(2, 30);
    Bind(first, firstRow);
    Bind(second, secondRow);
    Press(first);
    clock.AdvanceSeconds(3, FrameOfVoice);
    Press(second);
    // Both cells share the source, so the first learns that it was displaced as the frames run.
    clock.AdvanceFrames(2, FrameOfVoice);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(Shown(first->playIcon));
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(source->clip(), secondRow->voiceClip);
    EXPECT_NEAR(firstRow->voiceTimeSec, 3.0, FrameOfVoice + 0.01);
    // The position may fall just short of or just past three seconds, so the text is compared with
    // the saved position rather than a fixed "00:03".
    EXPECT_EQ(first->playTimeText->text(), VoiceCell::FormatPlayTime(firstRow->voiceTimeSec));

    clock.AdvanceSeconds(2, FrameOfVoice);
    Press(first);
    // The source has been playing the second clip in between, so this position can only come from
    // the first row.
    EXPECT_NEAR(source->time(), firstRow->voiceTimeSec, 0.01);
    clock.AdvanceFrames(2, FrameOfVoice);
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_NEAR(secondRow->voiceTimeSec, 2.0, FrameOfVoice + 0.01);
}

TEST_F(ChatVoiceCellTest, APressWhileTheClipLoadsCancelsThePlayAndLeavesAnotherVoicePlaying) {
    VoiceCell* playing = NewVoice();
    auto playingRow = VoiceOf(1, 30);
    Bind(playing, playingRow);
    Press(playing);
    clock.AdvanceSeconds(1, FrameOfVoice);

    VoiceCell* slow = NewVoice<true>();
    auto slowRow = VoiceOf(2, 30);
    Bind(slow, slowRow);
    Press(slow);
    // Playing already counts from the press, while the clip is still on its way. That is why a
    // second press cancels instead of asking again.
    EXPECT_TRUE(slow->IsPlaying());
    Press(slow);
    // Neither press may touch the shared source, which still belongs to the other voice.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), playingRow->voiceClip);
    ASSERT_EQ(pending.size(), 1u);
    // The load is completed although its play was cancelled.
    pending.front().TrySetResult(clips[slowRow->voiceUrl]);
    clock.AdvanceFrames(2, FrameOfVoice);
    // The clip is kept for the next press, but nothing starts by itself.
    EXPECT_FALSE(slow->IsPlaying());
    EXPECT_TRUE(Shown(slow->playIcon));
    EXPECT_EQ(slowRow->voiceClip, clips[slowRow->voiceUrl]);
    EXPECT_EQ(source->clip(), playingRow->voiceClip);
    EXPECT_TRUE(playing->IsPlaying());

    // Now the clip is at hand, and this press takes the source over from the first voice.
    Press(slow);
    clock.AdvanceFrames(2, FrameOfVoice);
    EXPECT_TRUE(slow->IsPlaying());
    EXPECT_FALSE(playing->IsPlaying());
}

TEST_F(ChatVoiceCellTest, APlayingCellKeepsItsRowAndIsNotRecycled) {
    VoiceCell* cell = NewVoice();
    auto row = VoiceOf(1, 30);
    Bind(cell, row);
    EXPECT_TRUE(cell->CanReuse());
    Press(cell);
    EXPECT_FALSE(cell->CanReuse());
    // The list would bind a recycled cell this way. While playing, the cell must refuse the new
    // row, or its sound and its controls would belong to different messages.
    Bind(cell, VoiceOf(2, 30));
    EXPECT_EQ(cell->CurrentData(), row);
    clock.AdvanceSeconds(1, FrameOfVoice);
    EXPECT_TRUE(cell->IsPlaying());
    Press(cell);
    clock.AdvanceFrames(2, FrameOfVoice);
    // Pausing is enough to release the cell; the voice need not reach its end.
    EXPECT_TRUE(cell->CanReuse());
}

TEST_F(ChatVoiceCellTest, AMessageThatCannotBeLoadedDoesNotPlayAndTheLogKeepsItsSecrets) {
    // In place before the press, so that it catches what the failed load writes.
    Engine::Testing::LogCapture log;
    VoiceCell* cell = NewVoice();
    // Made without a clip for its address, so the loader answers with an error.
    auto row = Voice(5, true);
    Bind(cell, row);
    Press(cell);
    clock.AdvanceFrames(2, FrameOfVoice);
    EXPECT_FALSE(cell->IsPlaying());
    EXPECT_TRUE(Shown(cell->playIcon));
    EXPECT_FALSE(Shown(cell->pauseIcon));
    EXPECT_EQ(row->voiceClip, nullptr);
    EXPECT_FALSE(source->isPlaying());
    // The log names the message by its id, which is enough to find it, but neither the password
    // nor the archive's address.
    EXPECT_TRUE(log.Contains("msg-5"));
    EXPECT_FALSE(log.Contains("room-secret-pass"));
    EXPECT_FALSE(log.Contains(row->voiceUrl));
    // It may be tried again.
    Press(cell);
    // The failure is not remembered: the second press asks the loader again.
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(ChatVoiceCellTest, HoldingTheMenuButtonAsksForTheMenuOfItsMessage) {
    VoiceCell* cell = NewVoice();
    std::vector<std::string> menus;
    Engine::Disposable watch = cell->MenuOpenObservable().Subscribe([&](const std::string& id) { menus.push_back(id); });
    Bind(cell, VoiceOf(4, 3));
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    cell->menuButton->OnPointerDown(data);
    // Held past the limit for the menu, in twelve frames, with the button still down.
    clock.AdvanceSeconds(0.6, FrameOfVoice);
    cell->menuButton->OnPointerUp(data);
    EXPECT_EQ(menus, std::vector<std::string>{"msg-4"});
    // The menu has its own button, so holding it must not start the voice.
    EXPECT_FALSE(cell->IsPlaying());
    watch.Dispose();
}

}  // namespace
}  // namespace ChatCellsTesting
