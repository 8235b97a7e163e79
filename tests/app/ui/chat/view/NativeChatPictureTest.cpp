/*
 * Renders the chat room, its header, the request dialog and the message menu with the chat's real
 * cells, and checks that the expected texts can be read in the shots. Each test opens a room
 * through one of the class's helpers, brings the view into the wanted state, takes a named Shot
 * and hands it to ScreenText::Shows. The texts depend on the culture, zone and partner properties
 * held as members, so those are in place before a test body opens anything.
 */
#include <gtest/gtest.h>

#include "ChatViewFixture.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Texture2D.h"
#include "tests/support/CultureScope.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ChatViewTesting {
namespace {

// The chat's own cells, in Japanese on a device in Tokyo; the partner has no picture.
class NativeChatPictureTest : public ScreenText::ViewPictures<ChatViewCellsFixture> {
protected:
    NativeChatPictureTest() : ViewPictures("chatview_", 20) { thumbUrl.SetValue(""); }

    // Every kind of row: the day, both sides' texts (the user's read), a GIF, a deleted sticker,
    // the unread line, the user's voice paused at 12.4 s and the partner's not played yet, and the
    // partner typing.
    NativeChatView* OpenFullRoom() {
        // The GIF's answer is registered before the room opens, so that it is there when the row
        // asks for its address.
        sources.gifs.answers[ChatCellsTesting::GifUrl("wave")] = GifTesting::SolidGif(Engine::Color(0.3f, 0.6f, 0.9f, 1), 120);
        NativeChatView::Collection rows;
        rows.Add(Date());
        rows.Add(Text("おはよう"));
        Row own = Text("また明日ね", true);
        static_cast<NativeChatItemData&>(*own).isRead = true;
        rows.Add(own);
        rows.Add(Gif(ChatCellsTesting::GifUrl("wave")));
        rows.Add(Deleted());
        rows.Add(Unread());
        Row ownVoice = Voice(true);
        auto& paused = static_cast<NativeChatVoiceItem::Data&>(*ownVoice);
        // 30 s at 8000 frames a second make 240000 silent frames, so the paused position of 12.4 s
        // lies inside the clip. The row shows it as 00:12.
        paused.voiceClip = Engine::AudioClip::Create("voice", 1, 8000, std::vector<float>(30 * 8000, 0.0f));
        paused.voiceTimeSec = 12.4f;
        rows.Add(ownVoice);
        rows.Add(Voice());
        rows.Add(Typing());
        return OpenRoom(rows);
    }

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
        // A header that failed to open is handed back as null, so that the test's own ASSERT_NE
        // reports it.
        if (header) header->Setup(name, "MID1234", thumb, login, fan);
        return header;
    }

    // The expected weekday 木 and the time 21:34 rest on this culture and the zone below; changing
    // either changes the texts the shots must show.
    CultureScope culture{"ja-JP"};
    ChatCellsTesting::LocalZone zone{"Asia/Tokyo"};
    Engine::Rx::ReactiveProperty<std::string> name{std::string("さくら")};
    Engine::Rx::ReactiveProperty<std::string> thumb{std::string("https://cdn/partner.png")};
    Engine::Rx::ReactiveProperty<pb::LoginStatus::Enum> login{pb::LoginStatus::OLINE};
    Engine::Rx::ReactiveProperty<bool> fan{true};
};

// 12:34 UTC on the last day of 2026 is 21:34 on a Thursday in Tokyo.
TEST_F(NativeChatPictureTest, TheRoomShowsEveryKindOfRow) {
    NativeChatView* view = OpenFullRoom();
    ASSERT_NE(view, nullptr);
    // The rows are checked in two shots, one from each end of the list. The deleted sticker stands
    // in the middle and is expected in both.
    view->ScrollListView()->ToTop();
    EXPECT_TRUE(ScreenText::Shows(Shot("room_top"), {"12/31(木)", "おはよう", "また明日ね", "既読", "21:34",
                                                     Tamsine::UI::Chat::NativeChatDeletedStampItem::PlaceholderText}));
    view->ScrollListView()->ToBottom();
    // The request notice is switched on only for the second shot. There 00:12 is the user's paused
    // voice and 00:00 the partner's unplayed one.
    view->ShowChatRequestDescription(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("room_bottom"), {"メッセージリクエストが届いています",
                                                        Tamsine::UI::Chat::NativeChatDeletedStampItem::PlaceholderText,
                                                        Tamsine::UI::Chat::NativeChatUnReadItem::LineText, "00:12", "00:00",
                                                        "21:34", "入力中"}));
}

TEST_F(NativeChatPictureTest, TheHeaderShowsThePartnerAndTheProfileButton) {
    // The room is opened before the header because the shot must show both: おはよう comes from a row,
    // the other texts from the header.
    ASSERT_NE(OpenShortRoom(), nullptr);
    ASSERT_NE(OpenPartnerHeader(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("header"), {"さくら", "MID1234", "プロフィール", "おはよう"}));
}

TEST_F(NativeChatPictureTest, TheRequestDialogAsksToApproveOrDelete) {
    ASSERT_NE(OpenShortRoom(), nullptr);
    NativeChatRequestDialog* dialog = OpenRequestDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("さくら", "https://cdn/partner.png");
    // The requester's picture arrives.
    auto picture = Engine::Texture2D::Create(64, 64);
    picture->SetPixels(std::vector<Engine::Color>(64 * 64, Engine::Color(0.95f, 0.6f, 0.7f, 1)));
    picture->Apply(false);
    // The picture is sent under the same address that Setup was given, and only after Setup, as a
    // download that ends late would be.
    sources.thumbs["https://cdn/partner.png"].OnNext(picture);
    sources.thumbs["https://cdn/partner.png"].OnCompleted();
    EXPECT_TRUE(ScreenText::Shows(Shot("request"), {"さくらさんからのリクエスト", "承認", "削除"}));
    // Texts cannot tell whether the picture replaced the default one, so the icon itself is asked,
    // down to the very texture.
    EXPECT_FALSE(dialog->UserIcon()->ShowsDefaultThumb());
    EXPECT_EQ(dialog->UserIcon()->userIcon->texture(), picture.get());
}

TEST_F(NativeChatPictureTest, TheMessageMenuOffersCopyAndReport) {
    NativeChatView* view = OpenShortRoom();
    ASSERT_NE(view, nullptr);
    // Held on the second message.
    Engine::InputSimulator input(clock);
    // A fixed screen point that fits the rows of OpenShortRoom. Rows added or removed there can
    // put another message under the finger.
    input.Down(0, {520, 950});
    input.Frame();
    // The menu is opened while the finger is still down and the finger is lifted afterwards, in
    // the order a real hold has.
    MessageMenuItem* menu = view->OpenMessageMenu();
    ASSERT_NE(menu, nullptr);
    input.Up(0);
    input.Frame();
    menu->SetOptions(MessageMenuItem::Option::Copy | MessageMenuItem::Option::Report);
    EXPECT_TRUE(ScreenText::Shows(Shot("menu"), {"コピー", "通報"}));
}

}  // namespace
}  // namespace ChatViewTesting
