/*
 * Renders the recorder sheet before, during and after a recording, while listening, after a
 * refusal and under the loading indicator, and checks the texts in each shot. The states are
 * reached by tapping through the fixture, so the times shown follow from the scripted clock.
 */
#include <gtest/gtest.h>

#include "VoiceRecordFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace VoiceRecordTesting {
namespace {

class VoiceRecordPictureTest : public ScreenText::ViewPictures<VoiceRecordFixture> {
protected:
    // Few frames per shot: a recording or a preview keeps going meanwhile. Every frame is drawn
    // here, so seconds pass in long frames.
    VoiceRecordPictureTest() : ViewPictures("voicerecord_", 2) { frameSeconds = LongFrame; }
    static constexpr double LongFrame = 0.25;

    // Opened with its fade-in over.
    VoiceRecordView* Open() {
        // Hides the fixture's Open, so the tests here get this one. A null view is passed on for
        // the test to report.
        VoiceRecordView* view = VoiceRecordFixture::Open();
        clock.AdvanceFrames(10);
        return view;
    }
};

TEST_F(VoiceRecordPictureTest, BeforeARecordingTheSheetExplainsAndOffersTheMicrophone) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    // Discard and send are greyed out.
    EXPECT_TRUE(ScreenText::Shows(Shot("first"), {"ボタンを押して録音を始めます", "最大3分まで録音できます", "録音",
                                                  "取り消す"}));
}

TEST_F(VoiceRecordPictureTest, WhileRecordingTheTimeCountsAndStopIsOffered) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->MicButton());
    // Half a second past 12 keeps the label at 00:12 even if a few frames more or less are
    // counted.
    clock.AdvanceSeconds(12.5, LongFrame);
    EXPECT_TRUE(ScreenText::Shows(Shot("recording"), {"00:12", "停止", "取り消す", "送信"}));
}

TEST_F(VoiceRecordPictureTest, ARecordingShowsItsLengthAndPlay) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Record(*view, 7);
    EXPECT_TRUE(ScreenText::Shows(Shot("recorded"), {"00:07", "再生", "取り消す", "送信"}));
}

TEST_F(VoiceRecordPictureTest, ListeningShowsWherePlaybackIsAndStop) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Record(*view, 7);
    Tap(view->PlayButton());
    clock.AdvanceSeconds(3.5, LongFrame);
    EXPECT_TRUE(ScreenText::Shows(Shot("preview"), {"00:03", "停止", "送信"}));
}

TEST_F(VoiceRecordPictureTest, ASilentRecordingIsRefusedWithTheError) {
    Configure({{"MicSource", "silence"}});
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    // Record returns only after the silence test has ended, so the refusal is already on the sheet
    // when the shot is taken.
    Record(*view, 2);
    EXPECT_TRUE(ScreenText::Shows(Shot("refused"), {"音声が録音されていません", "もう一度録音してください", "録音"}));
}

TEST_F(VoiceRecordPictureTest, TheLoadingIndicatorCoversTheSheet) {
    VoiceRecordView* view = Open();
    ASSERT_NE(view, nullptr);
    Record(*view, 2);
    // The indicator stays up for as long as this scope is held, so the shot has to come before
    // Dispose.
    const auto loading = view->GetLoadingScope();
    EXPECT_TRUE(ScreenText::Shows(Shot("loading"), {"確認中"}));
    loading.Dispose();
}

}  // namespace
}  // namespace VoiceRecordTesting
