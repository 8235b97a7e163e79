#include <gtest/gtest.h>

#include "ChatViewFixture.h"
#include "engine/input/InputSimulator.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ChatViewTesting {
namespace {

class NativeChatPictureTest : public ScreenText::ViewPictures<ChatViewFixture> {
protected:
    NativeChatPictureTest() : ViewPictures("chatview_", 20) {}

    // A short room whose last messages are unread, as its first page shows it.
    NativeChatView* OpenShortRoom() {
        NativeChatView::Collection rows;
        rows.Add(Date());
        rows.Add(Text("おはよう"));
        rows.Add(Text("また明日ね", true));
        rows.Add(Unread());
        rows.Add(Text("写真を見てね"));
        rows.Add(Voice());
        return OpenRoom(rows);
    }
    NativeChatHeader* OpenPartnerHeader() {
        NativeChatHeader* header = OpenHeader();
        if (header) header->Setup(name, "MID1234", thumb, login, fan);
        return header;
    }

    Engine::Rx::ReactiveProperty<std::string> name{std::string("さくら")};
    Engine::Rx::ReactiveProperty<std::string> thumb{std::string("https://cdn/partner.png")};
    Engine::Rx::ReactiveProperty<pb::LoginStatus::Enum> login{pb::LoginStatus::OLINE};
    Engine::Rx::ReactiveProperty<bool> fan{true};
};

TEST_F(NativeChatPictureTest, TheRoomShowsItsRowsAndTheRequestNotice) {
    NativeChatView* view = OpenShortRoom();
    ASSERT_NE(view, nullptr);
    view->ShowChatRequestDescription(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("room"), {"メッセージリクエストが届いています", "おはよう", "また明日ね",
                                                 "ここから未読メッセージ", "写真を見てね", "ボイスメッセージ"}));
}

TEST_F(NativeChatPictureTest, TheHeaderShowsThePartnerAndTheProfileButton) {
    ASSERT_NE(OpenShortRoom(), nullptr);
    ASSERT_NE(OpenPartnerHeader(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("header"), {"さくら", "MID1234", "プロフィール", "おはよう"}));
}

TEST_F(NativeChatPictureTest, TheRequestDialogAsksToApproveOrDelete) {
    ASSERT_NE(OpenShortRoom(), nullptr);
    NativeChatRequestDialog* dialog = OpenRequestDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("さくら", "https://cdn/partner.png");
    EXPECT_TRUE(ScreenText::Shows(Shot("request"), {"さくらさんからのリクエスト", "承認", "削除"}));
}

TEST_F(NativeChatPictureTest, TheMessageMenuOffersCopyAndReport) {
    NativeChatView* view = OpenShortRoom();
    ASSERT_NE(view, nullptr);
    // Held on the second message.
    Engine::InputSimulator input(clock);
    input.Down(0, {520, 950});
    input.Frame();
    MessageMenuItem* menu = view->OpenMessageMenu();
    ASSERT_NE(menu, nullptr);
    input.Up(0);
    input.Frame();
    menu->SetOptions(MessageMenuItem::Option::Copy | MessageMenuItem::Option::Report);
    EXPECT_TRUE(ScreenText::Shows(Shot("menu"), {"コピー", "通報"}));
}

}  // namespace
}  // namespace ChatViewTesting
