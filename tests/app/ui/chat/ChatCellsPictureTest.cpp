// Every kind of chat cell drawn headless in the message list, its texts read back by OCR.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ui/chat/ChatCellsFixture.h"
#include "tests/support/CultureScope.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ChatCellsTesting {
namespace {

// The base takes the ordinary chat fixture as its parameter, so the list helpers work here as in
// the other tests, with the pictures added.
class ChatCellsPictureTest : public ScreenText::ViewPictures<ChatCellsFixture> {
protected:
    ChatCellsPictureTest() : ViewPictures("chat_cells_") {}

    // The expected texts depend on both scopes: the culture gives the weekday as 木, and the zone
    // moves the UTC times nine hours on.
    CultureScope culture{"ja-JP"};
    LocalZone zone{"Asia/Tokyo"};
};

TEST_F(ChatCellsPictureTest, TextsWithTimeAndReadMarkTheDateTheUnreadLineAndTheTypingRow) {
    MakeList();
    // Emptied before the rows are bound, so no picture is requested and the partner's icon is the
    // default one.
    thumbUrl.SetValue("");
    using Engine::DateTime;
    using Engine::DateTimeKind;
    const DateTime evening(2026, 12, 31, 12, 34, 0, DateTimeKind::Utc);
    Show({
        std::make_shared<Chat::NativeChatDateItem::Data>(1, evening),
        std::make_shared<Chat::NativeChatMessageItem::Data>(Fields(2, true, true, evening), "おはよう、今日もよろしくね"),
        std::make_shared<Chat::NativeChatUnReadItem::Data>(3),
        std::make_shared<Chat::NativeChatMessageItem::Data>(Fields(4, false, false, evening), "<color=red>Hello</color> friend"),
        std::make_shared<Chat::NativeChatTypingItem::Data>(5, [] {}, thumbUrl),
    });
    // 12:34 UTC reads 21:34 in Tokyo. The read mark can come from row 2 alone, as row 4 is an
    // unread message of the partner. The colour tags must be legible as typed.
    EXPECT_TRUE(ScreenText::Shows(Shot("texts"), {"12/31(木)", "おはよう", "よろしくね", "既読", "21:34",
                                                  Chat::NativeChatUnReadItem::LineText, "<color=red>Hello</color>",
                                                  "friend", "入力中"}));
}

TEST_F(ChatCellsPictureTest, AGifADeletedStickerAndAVoiceMessage) {
    MakeList();
    thumbUrl.SetValue("");
    using Engine::DateTime;
    using Engine::DateTimeKind;
    // 03:05 UTC is 12:05 in Tokyo, the time expected in the picture.
    const DateTime noon(2027, 1, 1, 3, 5, 0, DateTimeKind::Utc);
    // Laid in before Show, because binding the row already sends the request.
    gifs.answers[GifUrl("smile")] = GifTesting::SolidGif(Engine::Color(0.3f, 0.6f, 0.9f, 1), 120);
    auto voice = std::make_shared<Chat::NativeChatVoiceItem::Data>(Fields(3, true, true, noon), "https://voice.example/3.zip",
                                                                  "room-secret-pass");
    Show({
        std::make_shared<Chat::NativeChatGifItem::Data>(Fields(1, false, false, noon), GifUrl("smile")),
        std::make_shared<Chat::NativeChatDeletedStampItem::Data>(Fields(2, false, false, noon)),
        voice,
    });
    // The GIF is a plain colour with nothing to read, so these words vouch for the other two rows.
    // The voice is never pressed and stays at 00:00.
    EXPECT_TRUE(ScreenText::Shows(Shot("stickers_voice"), {Chat::NativeChatDeletedStampItem::PlaceholderText, "00:00",
                                                           "12:05", "既読"}));
}

}  // namespace
}  // namespace ChatCellsTesting
