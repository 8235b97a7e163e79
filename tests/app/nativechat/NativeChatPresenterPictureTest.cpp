// The chat screen as the presenter puts it together, drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include "app/tutorial/ChatTutorialPresenter.h"
#include "tests/app/nativechat/NativeChatPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace NativeChatPresenterTesting {
namespace {

class NativeChatPresenterPictureTest : public ScreenText::ViewPictures<NativeChatPresenterFixture> {
protected:
    NativeChatPresenterPictureTest() : ViewPictures("chatpresenter_", 20) {}

    // Two texts, one from each side: the partner's two hours before BaseMs and the user's own one
    // hour before. The voice tip test reads the second one back to show that the room is still
    // drawn along with the tip.
    void SeedRoom() {
        server.Add(Info("m1", Partner, BaseMs - 2 * HourMs, pb::ChatMessageType_Enum_MSG_TEXT, "おはよう", true));
        server.Add(Info("m2", Me, BaseMs - HourMs, pb::ChatMessageType_Enum_MSG_TEXT, "また明日ね", true));
    }
};

TEST_F(NativeChatPresenterPictureTest, ARequestShowsTheRoomUnderItsHeaderAndTheRequestDialog) {
    SeedRoom();
    server.permission = pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
    OpenShared();
    ASSERT_TRUE(RunUntil([&] { return RequestDialog() != nullptr; }, 10));
    EXPECT_TRUE(ScreenText::Shows(Shot("request"), {"Partner Nameさんからのリクエスト", "承認", "削除", "Partner Name"}));
}

TEST_F(NativeChatPresenterPictureTest, TheVoiceTipTellsWhoCanReceiveVoiceMessages) {
    SeedRoom();
    // An empty voice password puts the bar in its voice-disabled state, the one in which this
    // action belongs.
    server.voiceEncrypt = "";
    OpenShared();
    Bar()->onVoiceDisabledAction().Invoke();
    // Two frames are enough for the tip to be drawn, and far fewer than the three seconds after
    // which it closes itself.
    Frames(2);
    EXPECT_TRUE(ScreenText::Shows(Shot("voicetip"), {"ボイスメッセージを送ることができるユーザー", "相互フォロー",
                                                    "フォローされている", "あなたのファン", "また明日ね"}));
}

}  // namespace
}  // namespace NativeChatPresenterTesting
