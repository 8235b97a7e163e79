// The chat's message cells bound to their records: read marks, alignment, times and dates, the
// partner's icon, the text cell's menu, the GIF cell's loads and the typing row's countdown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/chat/NativeChatMessageBalloon.h"
#include "app/ui/chat/NativeChatReadItem.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/platform/NativeTextPlugin.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/chat/ChatCellsFixture.h"
#include "tests/support/CultureScope.h"

namespace ChatCellsTesting {
namespace {

using Engine::TextAnchor;

// Asks for the state in the hierarchy, so an active object under a hidden parent counts as hidden,
// and so does null.
bool Visible(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }

// A press held down as long as the seconds, then let go.
void Hold(UiKitTest::UiKitFixture& fixture, Tamsine::UI::ExButton* button, Engine::TestClock& clock, double seconds) {
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_NE(button, nullptr);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerDown(data);
    // Steps of 0.05 seconds let the button see the hold grow over many frames: 0.6 seconds is
    // twelve of them.
    clock.AdvanceSeconds(seconds, 0.05);
    button->OnPointerUp(data);
    clock.Advance();
}

class ChatMessageCellsTest : public ChatCellsFixture {
protected:
    // Returns void because ASSERT_NE needs that. A null cell fails the test and is not touched.
    static void Bind(AsyncListCellView* cell, std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> record) {
        ASSERT_NE(cell, nullptr);
        // As the list binds: the last binding's work is cancelled first.
        cell->ReleaseWait();
        // The task is not awaited. Checks made right after Bind see what the binding did at once;
        // whatever waits for a load needs the clock advanced.
        cell->UpdateData(std::move(record)).Forget();
    }
};

TEST_F(ChatMessageCellsTest, TheReadMarkShowsOnOwnReadMessagesWhileApprovedAndTheRowAlignsBySender) {
    struct Case {
        bool own;
        Permission permission;
        bool isRead;
        bool readMark;
    };
    // The first case meets the three conditions for the mark: own, approved and read. The cases
    // after it each break at least one, and the last breaks them all.
    const Case cases[] = {
        {true, pb::ChatMessagePermissionType::APPROVED, true, true},
        {true, pb::ChatMessagePermissionType::APPROVED, false, false},
        {true, pb::ChatMessagePermissionType::REQUEST_PENDING, true, false},
        {true, pb::ChatMessagePermissionType::APPROVE_PENDING, true, false},
        {true, pb::ChatMessagePermissionType::NONE, true, false},
        {false, pb::ChatMessagePermissionType::APPROVED, true, false},
        {false, pb::ChatMessagePermissionType::REQUIRE_REQUEST, false, false},
    };
    // The same four cells are bound again for each case, so a mark, icon or alignment left over
    // from the case before would show up as a failure.
    auto* text = NewCell<Chat::NativeChatMessageItem>();
    auto* gif = NewCell<Chat::NativeChatGifItem>();
    auto* deleted = NewCell<Chat::NativeChatDeletedStampItem>();
    auto* voice = NewCell<Chat::NativeChatVoiceItem>();
    // Counts on across the cases, the first using 1 to 4 and the second 5 to 8, so that no binding
    // repeats an earlier id.
    std::uint64_t id = 1;
    for (const Case& c : cases) {
        // Set before binding. The records of the previous case are still bound at this moment and
        // see the change too.
        permission.SetValue(c.permission);
        const std::string name = std::string(c.own ? "own" : "other") + " permission " + std::to_string(c.permission) +
                                 (c.isRead ? " read" : " unread");
        // Pairs a cell with its expected alignments, since the voice cell lines up at the top
        // while the others line up at the bottom.
        struct Bound {
            const char* kind;
            Chat::NativeChatMessageCell* cell;
            TextAnchor own;
            TextAnchor other;
        };
        Bind(text, std::make_shared<Chat::NativeChatMessageItem::Data>(Fields(id++, c.own, c.isRead), "hello"));
        Bind(gif, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(id++, c.own, c.isRead), GifUrl("a")));
        Bind(deleted, std::make_shared<Chat::NativeChatDeletedStampItem::Data>(Fields(id++, c.own, c.isRead)));
        auto voiceRow = std::make_shared<Chat::NativeChatVoiceItem::Data>(Fields(id++, c.own, c.isRead), "https://v/1.zip", "p");
        Bind(voice, voiceRow);
        for (const Bound& b : {Bound{"text", text, TextAnchor::LowerRight, TextAnchor::LowerLeft},
                               Bound{"gif", gif, TextAnchor::LowerRight, TextAnchor::LowerLeft},
                               Bound{"deleted", deleted, TextAnchor::LowerRight, TextAnchor::LowerLeft},
                               Bound{"voice", voice, TextAnchor::UpperRight, TextAnchor::UpperLeft}}) {
            EXPECT_EQ(Visible(b.cell->readItem->readObj.Get()), c.readMark) << b.kind << " " << name;
            EXPECT_EQ(b.cell->selfHorizontalLayout->childAlignment(), c.own ? b.own : b.other) << b.kind << " " << name;
            EXPECT_EQ(Visible(b.cell->userIcon->gameObject()), !c.own) << b.kind << " " << name;
        }
    }
}

TEST_F(ChatMessageCellsTest, TheReadMarkFollowsThePermissionWithoutANewBindingAndTheTimeStandsOutside) {
    auto* own = NewCell<Chat::NativeChatMessageItem>();
    auto* other = NewCell<Chat::NativeChatMessageItem>();
    // Both records are marked as read, so the permission is what holds back the own mark, and the
    // sender what holds back the partner's.
    permission.SetValue(pb::ChatMessagePermissionType::REQUEST_PENDING);
    Bind(own, Text(1, true, "mine", true));
    Bind(other, Text(2, false, "yours", true));
    EXPECT_FALSE(Visible(own->readItem->readObj.Get()));
    permission.SetValue(pb::ChatMessagePermissionType::APPROVED);
    // No frame passes between the change and this check: the cell must react within SetValue
    // itself.
    EXPECT_TRUE(Visible(own->readItem->readObj.Get()));
    EXPECT_FALSE(Visible(other->readItem->readObj.Get()));
    permission.SetValue(pb::ChatMessagePermissionType::REQUEST_PENDING);
    EXPECT_FALSE(Visible(own->readItem->readObj.Get()));

    // Own: at the balloon's lower left, reaching out of it; the partner's: at the lower right.
    Engine::RectTransform* ownRect = own->readItem->itemRect.Get();
    // The anchor is the balloon's lower left corner and the pivot the item's own lower right, so
    // the item extends to the left, out of the balloon. The partner's is the mirror image.
    EXPECT_EQ(ownRect->anchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(ownRect->anchorMax(), Engine::Vector2(0, 0));
    EXPECT_EQ(ownRect->pivot(), Engine::Vector2(1, 0));
    Engine::RectTransform* otherRect = other->readItem->itemRect.Get();
    EXPECT_EQ(otherRect->anchorMin(), Engine::Vector2(1, 0));
    EXPECT_EQ(otherRect->pivot(), Engine::Vector2(0, 0));
    // With no offset the pivot lies exactly on the balloon's corner.
    EXPECT_EQ(otherRect->anchoredPosition(), Engine::Vector2(0, 0));

    // A binding ends the last one's subscription: the old record's permission no longer reaches it.
    Bind(own, Text(3, true, "later", false));
    // Record 3 is unread and shows no mark even when approved. Record 1 was read, so a
    // subscription left over from it would turn the mark on here.
    permission.SetValue(pb::ChatMessagePermissionType::APPROVED);
    EXPECT_FALSE(Visible(own->readItem->readObj.Get()));
}

TEST_F(ChatMessageCellsTest, DatesAndTimesAreLocalAroundMidnight) {
    struct Case {
        const char* zone;
        Engine::DateTime utc;
        const char* culture;
        const char* date;
        const char* time;
    };
    using Engine::DateTime;
    using Engine::DateTimeKind;
    // Each zone with an offset is tried a minute before and a minute after its own midnight. Tokyo
    // is nine hours ahead, so 14:59 UTC is 23:59 on 12/31 and 15:01 is 00:01 on 1/1; New York is
    // five behind, so its day turns at 05:00 UTC. Month and day carry no leading zero, hours and
    // minutes do, and the culture decides the weekday's name.
    const Case cases[] = {
        {"Asia/Tokyo", DateTime(2026, 12, 31, 14, 59, 0, DateTimeKind::Utc), "ja-JP", "12/31(木)", "23:59"},
        {"Asia/Tokyo", DateTime(2026, 12, 31, 15, 1, 0, DateTimeKind::Utc), "ja-JP", "1/1(金)", "00:01"},
        {"America/New_York", DateTime(2027, 1, 1, 4, 59, 0, DateTimeKind::Utc), "ja-JP", "12/31(木)", "23:59"},
        {"America/New_York", DateTime(2027, 1, 1, 5, 1, 0, DateTimeKind::Utc), "en-US", "1/1(Fri)", "00:01"},
        {"UTC", DateTime(2027, 3, 7, 0, 1, 0, DateTimeKind::Utc), "ja-JP", "3/7(日)", "00:01"},
    };
    auto* dateCell = NewCell<Chat::NativeChatDateItem>();
    auto* textCell = NewCell<Chat::NativeChatMessageItem>();
    std::uint64_t id = 1;
    for (const Case& c : cases) {
        // Zone and culture must be in force before the bindings below, as the texts are checked
        // straight after them. Both last for one pass of the loop.
        LocalZone zone(c.zone);
        CultureScope culture(c.culture);
        Bind(dateCell, std::make_shared<Chat::NativeChatDateItem::Data>(id++, c.utc));
        Bind(textCell, std::make_shared<Chat::NativeChatMessageItem::Data>(Fields(id++, true, false, c.utc), "hi"));
        EXPECT_EQ(dateCell->dateText->text(), c.date) << c.zone;
        EXPECT_EQ(textCell->readItem->dateText->text(), c.time) << c.zone;
    }
}

TEST_F(ChatMessageCellsTest, APartnerWithoutAUsableThumbnailShowsTheDefaultOne) {
    auto* cell = NewCell<Chat::NativeChatMessageItem>();
    Chat::NativeChatUserIcon* icon = cell->userIcon.Get();
    // The fixture's property starts with a web address, which would be requested on binding, so it
    // is emptied first.
    thumbUrl.SetValue("");
    Bind(cell, Text(1, false, "hi"));
    EXPECT_TRUE(icon->ShowsDefaultThumb());
    EXPECT_TRUE(thumbLoads.empty());

    // Not a web address: never handed to the loader.
    thumbUrl.SetValue("file:///etc/passwd");
    // The cell is not bound again from here on: each new address reaches the icon through the
    // property it follows.
    EXPECT_TRUE(icon->ShowsDefaultThumb());
    EXPECT_TRUE(thumbLoads.empty());

    // A load that brings nothing ends in the default picture.
    thumbUrl.SetValue("https://cdn.example/broken.png");
    // Compares the whole list, which also proves that the two earlier values requested nothing.
    ASSERT_EQ(thumbLoads, std::vector<std::string>{"https://cdn.example/broken.png"});
    // The change of address above has already made the cell subscribe, so the null reaches it. A
    // Subject does not replay values to later subscribers.
    thumbs["https://cdn.example/broken.png"].OnNext(nullptr);
    thumbs["https://cdn.example/broken.png"].OnCompleted();
    clock.Advance();
    EXPECT_TRUE(icon->ShowsDefaultThumb());

    // One that arrives is shown; the property is followed without a new binding.
    thumbUrl.SetValue("https://cdn.example/partner.png");
    auto picture = Engine::Texture2D::Create(8, 8);
    thumbs["https://cdn.example/partner.png"].OnNext(picture);
    thumbs["https://cdn.example/partner.png"].OnCompleted();
    clock.Advance();
    EXPECT_FALSE(icon->ShowsDefaultThumb());
    // Compared by pointer: the icon must show the very texture that was delivered, not the loading
    // picture.
    EXPECT_EQ(icon->userIcon->texture(), picture.get());
}

TEST_F(ChatMessageCellsTest, TheTextCellShowsTheMessageAsTypedAndAHoldOfHalfASecondAsksForItsMenu) {
    auto* cell = NewCell<Chat::NativeChatMessageItem>();
    std::vector<std::string> menus;
    // Subscribed once on the cell, before any record is bound, so it also shows that the
    // observable carries on through new bindings and reports the id of the record bound at the
    // time.
    Engine::Disposable watch = cell->MenuOpenObservable().Subscribe([&](const std::string& id) { menus.push_back(id); });

    Bind(cell, Text(7, false, "<color=red>hi</color> <b>there</b>"));
    Brivel::UI::NativeText* label = cell->label.Get();
    EXPECT_EQ(label->text(), "<color=red>hi</color> <b>there</b>");
    // With rich text on, the tags a user typed would be applied instead of shown.
    EXPECT_FALSE(label->supportRichText());
    Engine::RectTransform* rect = label->rectTransform();
    EXPECT_EQ(rect->anchorMin(), Engine::Vector2(0, 1));
    EXPECT_EQ(rect->pivot(), Engine::Vector2(0, 1));
    EXPECT_EQ(cell->messageBalloon->bgRect->localScale(), Engine::Vector3(1, 1, 1));

    // The two holds bracket the limit: 0.3 seconds must ask for nothing and 0.6 must ask once.
    Hold(*this, cell->selfButton.Get(), clock, 0.3);
    EXPECT_TRUE(menus.empty());
    Hold(*this, cell->selfButton.Get(), clock, 0.6);
    EXPECT_EQ(menus, std::vector<std::string>{"msg-7"});

    // Own: the label keeps its size at the upper right and the balloon is mirrored in the own colour.
    Bind(cell, Text(8, true, "mine"));
    EXPECT_EQ(rect->anchorMin(), Engine::Vector2(1, 1));
    EXPECT_EQ(rect->pivot(), Engine::Vector2(1, 1));
    // Mirrored by a negative horizontal scale on the background's rect, so the balloon's tail side
    // changes without a second picture.
    EXPECT_EQ(cell->messageBalloon->bgRect->localScale(), Engine::Vector3(-1, 1, 1));
    EXPECT_EQ(cell->messageBalloon->background->color(), cell->messageBalloon->ownColor);
    // The flag belongs to the button class, not to one button, so it is put back to false between
    // the hold that opened a menu and the next one.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Hold(*this, cell->selfButton.Get(), clock, 0.6);
    EXPECT_EQ(menus, (std::vector<std::string>{"msg-7", "msg-8"}));

    // A record of another kind leaves the cell without one: a hold then asks for nothing.
    Bind(cell, std::make_shared<Chat::NativeChatDateItem::Data>(9, Engine::DateTime(2027, 1, 1)));
    // The date record is not of the type this cell shows, so the cell must drop record 8 as well;
    // otherwise the hold below would report "msg-8" again.
    EXPECT_EQ(cell->CurrentData(), nullptr);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Hold(*this, cell->selfButton.Get(), clock, 0.6);
    EXPECT_EQ(menus.size(), 2u);
    watch.Dispose();
}

TEST_F(ChatMessageCellsTest, ALongerTextMakesATallerRowAndAShorterOneShrinksItAgain) {
    // Texts measured as on a phone.
    auto measuring = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Held in a local so that the registration lasts for the whole test. It comes before the text
    // service is initialised and before any label is measured.
    Engine::Platform::AndroidClassRegistration registration = measuring->Register();
    Brivel::UI::NativeTextService::Init({750, 1334});
    MakeList();
    // Two hundred letters without a space, so the label has to break inside a word to stay within
    // its greatest width.
    const std::string longText(200, 'a');
    Show({Text(1, false, "short"), Text(2, false, longText)});
    auto* shortCell = CellOf<Chat::NativeChatMessageItem>(1);
    auto* longCell = CellOf<Chat::NativeChatMessageItem>(2);
    ASSERT_NE(shortCell, nullptr);
    ASSERT_NE(longCell, nullptr);
    const float shortHeight = shortCell->RectTransform()->rect().height();
    const float longHeight = longCell->RectTransform()->rect().height();
    // The margin of 60 asks for clearly more height, not a difference that rounding could explain.
    EXPECT_GT(longHeight, shortHeight + 60);
    EXPECT_LE(longCell->label->rectTransform()->rect().width(), Chat::NativeChatMessageItem::MaxLabelWidth);

    // The cell bound again to a short text is measured again, not left at the long height.
    Bind(longCell, Text(3, false, "short"));
    // The text is the same as in row 1, so the heights must agree, and no frame passes in between:
    // the binding itself measures.
    EXPECT_FLOAT_EQ(longCell->RectTransform()->rect().height(), shortHeight);
    // Runs while the registration and the plugin are still alive, as locals go at the end of the
    // scope.
    Brivel::UI::NativeTextService::Dispose();
}

TEST_F(ChatMessageCellsTest, AGifCellRecycledBeforeItsGifArrivesNeitherShowsNorMeasuresIt) {
    auto* cell = NewCell<Chat::NativeChatGifItem>();
    // Counts the cell's signals that its content changed size; a GIF that arrives too late must
    // not raise one.
    int reloads = 0;
    Engine::Disposable watch = cell->ReloadObs().Subscribe([&](int) { ++reloads; });
    Bind(cell, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(1, false), GifUrl("a")));
    // The request leaves during the binding, with no frame in between.
    ASSERT_EQ(gifs.requests, std::vector<std::string>{GifUrl("a")});
    // Bound to another row first: the first load is given up.
    Bind(cell, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(2, false), GifUrl("b")));
    // The answer for the row given up arrives after the cell has moved on to "b". Several frames
    // pass so that a late reaction would have time to show.
    gifs.streams[GifUrl("a")].OnNext(GifTesting::SolidGif(Engine::Color(1, 0, 0, 1)));
    clock.AdvanceFrames(3);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(cell->gifImage->animatedImage->frames().empty());

    gifs.streams[GifUrl("b")].OnNext(GifTesting::SolidGif(Engine::Color(0, 1, 0, 1)));
    clock.AdvanceFrames(3);
    // One signal in total, for "b". A second would mean that the first load was still being
    // followed.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(cell->gifImage->animatedImage->url(), GifUrl("b"));
    EXPECT_EQ(cell->gifImage->animatedImage->frames().size(), 1u);
    watch.Dispose();
}

TEST_F(ChatMessageCellsTest, AGifCellLoadsOnlyFromTheGifHostsAndDestroyedEarlyEndsItsLoad) {
    auto* cell = NewCell<Chat::NativeChatGifItem>();
    // Under the loader's limits for GIFs other users chose.
    EXPECT_TRUE(cell->gifImage->animatedImage->fromOtherUsers);
    // Two addresses that must be refused for different reasons: a host that is not on the list,
    // then a listed host over plain http.
    Bind(cell, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(1, false), "https://tracker.example/x.gif"));
    Bind(cell, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(2, false), "http://media.gifs.example/media/a/giphy.gif"));
    EXPECT_TRUE(gifs.requests.empty());

    Bind(cell, std::make_shared<Chat::NativeChatGifItem::Data>(Fields(3, false), GifUrl("c")));
    // The one request is for the valid address, so the refused rows did not stop the cell from
    // loading later.
    EXPECT_EQ(gifs.requests, std::vector<std::string>{GifUrl("c")});
    // The load is still open when the cell goes. The answer is sent after the frame that follows,
    // and the last two frames must pass without anything reaching for the destroyed cell.
    Engine::Object::Destroy(cell->gameObject());
    clock.Advance();
    gifs.streams[GifUrl("c")].OnNext(GifTesting::SolidGif(Engine::Color(1, 0, 0, 1)));
    clock.AdvanceFrames(2);
}

TEST_F(ChatMessageCellsTest, TheTypingCountdownRunsOnlyWhileTheRowIsLaidOut) {
    // A low view and thirty rows above the typing row keep it out of the layout while the list
    // stands at the top.
    MakeList(600);
    int expired = 0;
    std::vector<AsyncScrollListView::Record> records;
    for (std::uint64_t id = 1; id <= 30; ++id)
        records.push_back(std::make_shared<Chat::NativeChatDateItem::Data>(id, Engine::DateTime(2027, 1, 1)));
    auto typing = std::make_shared<Chat::NativeChatTypingItem::Data>(100, [&] { ++expired; }, thumbUrl);
    records.push_back(typing);
    Show(std::move(records));
    list->ToTop();
    clock.AdvanceFrames(3);
    ASSERT_EQ(CellOf<Chat::NativeChatTypingItem>(100), nullptr);
    // Eight seconds are longer than the countdown, so a row that counted while out of sight would
    // have expired by now.
    clock.AdvanceSeconds(8, 0.25);
    EXPECT_FLOAT_EQ(typing->remainSec, typing->expiredSec);
    EXPECT_EQ(expired, 0);

    list->ToBottom();
    clock.AdvanceFrames(3);
    ASSERT_NE(CellOf<Chat::NativeChatTypingItem>(100), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    // The remaining time is kept in the record, not in the cell. The half second of slack allows
    // for frames in which the row was not yet counting.
    EXPECT_LT(typing->remainSec, typing->expiredSec - 1.5f);
    EXPECT_EQ(expired, 0);

    // Scrolled away part-way, it keeps what is left.
    list->ToTop();
    clock.AdvanceFrames(3);
    // Read after the frames that take the row away, since it may still count during them.
    const float left = typing->remainSec;
    clock.AdvanceSeconds(5, 0.25);
    EXPECT_FLOAT_EQ(typing->remainSec, left);

    // A new notice restarts it; back on screen it expires once, five seconds later.
    typing->Reset();
    list->ToBottom();
    // These seconds include the frames in which the row is laid out again. At 4.5 it must still be
    // running, and the next second carries it past five.
    clock.AdvanceSeconds(4.5, 0.25);
    EXPECT_EQ(expired, 0);
    clock.AdvanceSeconds(1, 0.25);
    EXPECT_EQ(expired, 1);
    clock.AdvanceSeconds(2, 0.25);
    // Two more seconds on screen must not call the callback again.
    EXPECT_EQ(expired, 1);
}

}  // namespace
}  // namespace ChatCellsTesting
