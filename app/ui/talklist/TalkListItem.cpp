/*
 * Lays out one conversation row as a template and fills its cells as records are bound to them.
 * Binding casts the record, keeps the row height, then sets the user card, message, date and badge
 * in turn. The message is the costly part: it is measured and cut to its box, and the last full
 * text is remembered so that an unchanged one is not measured again. A tap sends the ids of the
 * record bound at that moment.
 */
#include "app/ui/talklist/TalkListItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/BadgedRowParts.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::TalkList {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace TemplatePlacement;

constexpr float WidthOfTalkRow = 750;
constexpr float MessageLeftOfTalkRow = 134;
constexpr float MessageTopOfTalkRow = 94;
// The message ends at 134 + 470 = 604, just before the date's left edge at 610 and clear of the
// badge at 675.
constexpr float MessageWidthOfTalkRow = 470;
// Two lines of the message's font.
constexpr float MessageHeightOfTalkRow = 60;
// The right edge is 675 + 60 = 735, the same as the date's 610 + 125, so the two line up inside
// the 750 wide row.
constexpr UserListRowParts::BadgePlace BadgeOfTalkRow{.x = 675, .y = 84, .width = 60, .height = 40};

Engine::GameObject* BuildTalkListItem(Engine::Transform* parent) {
    const auto row = UserListRowParts::StartBadgedRow<TalkListItem>("TalkListItem", parent, TalkListItem::RowHeight);
    Engine::GameObject* root = row.root;
    TalkListItem* cell = row.cell;
    cell->button = row.button;

    Engine::GameObject* info = UserInfoItem::BuildTemplate(root->transform());
    MoveTopLeft(info, 10, 10, 600, 120);
    auto* userInfo = info->GetComponent<UserInfoItem>();
    // The partner's name and id are their own words, never markup; the avatar-name line is not
    // used here.
    if (userInfo && userInfo->midText) {
        // With rich text on, a tag typed by the partner would change how the line is drawn instead
        // of showing as written.
        userInfo->midText->SetSupportRichText(false);
        // Tall enough for a line of its font, which is drawn only when it fits.
        MoveTopLeft(userInfo->midText->gameObject(), 124, 50, 380, 34);
    }
    if (userInfo && userInfo->userNameText) userInfo->userNameText->SetSupportRichText(false);
    if (userInfo && userInfo->avatarNameText) userInfo->avatarNameText->gameObject()->SetActive(false);
    cell->userInfo = userInfo;

    Engine::GameObject* message = PlaceTopLeft("Message", root->transform(), MessageLeftOfTalkRow, MessageTopOfTalkRow,
                                               MessageWidthOfTalkRow, MessageHeightOfTalkRow);
    auto* messageText = message->AddComponent<Brivel::UI::NativeText>();
    // A picture with a clear background, measured at its full height so that it can be cut.
    messageText->SetRenderType(Brivel::UI::NativeTextRenderType::Png);
    messageText->SetSupportRichText(false);
    messageText->SetFontSize(22);
    messageText->SetColor(UserListRowParts::SubInkColor);
    messageText->SetAlignment(Engine::TextAnchor::UpperLeft);
    messageText->SetRaycastTarget(false);
    // With overflow the text is not clipped at the box, so its height can exceed 60 and show
    // SetMessage that a cut is needed.
    messageText->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    cell->messageText = messageText;
    // SetMessage reads the box size from the cell. A height left at 0 turns the cutting off, so
    // both values must be set along with the text.
    cell->messageMaxHeight = MessageHeightOfTalkRow;
    cell->messageWidth = MessageWidthOfTalkRow;

    cell->dateText = UserListRowParts::Label(PlaceTopLeft("Date", root->transform(), 610, 20, 125, 32), 20,
                                             UserListRowParts::SubInkColor, Engine::TextAnchor::MiddleRight);

    const UserListRowParts::CountBadge badge =
        UserListRowParts::FinishBadgedRow(root->transform(), TalkListItem::RowHeight, WidthOfTalkRow, BadgeOfTalkRow);
    cell->badge = badge.badge;
    cell->badgeText = badge.countText;
    return root;
}

}  // namespace

RowKind TalkListItem::DataType() const { return RowKind::Of<Data>(); }

void TalkListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call must not subscribe again, or one tap would select the row twice.
    if (created) return;
    created = true;
    // The tap reads the row bound at the time, so the wiring survives recycling.
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentItem) selectSubject.OnNext({row->mid, row->roomId});
    }));
}

Engine::Task<void> TalkListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // A null record or one of another type leaves currentItem null. The old texts then stay on the
    // cell, but a tap sends nothing.
    currentItem = std::dynamic_pointer_cast<Data>(data);
    UserListRowParts::KeepRowHeight(*this, RowHeight, laidOut);
    const auto row = currentItem;
    if (!row) co_return;
    if (UserInfoItem* info = userInfo.Get())
        info->Set(row->userName, row->mid, UserInfoItem::Thumb{row->thumbUrl, nullptr}, row->loginStatus,
                  row->fanOfSelf, false);
    SetMessage(row->latestMessage);
    SetDate(*row);
    SetBadge(row->unReadCount);
    co_return;
}

// Sets the text, cuts it to the box with an ellipsis and puts the box back to its size. The cut
// depends only on the message and the fixed box, so the same message can be skipped.
void TalkListItem::SetMessage(const std::string& message) {
    // The flag tells "nothing set yet" from "an empty message was set"; without it a first empty
    // message would match the empty shownMessage and leave the template's text in place.
    if (hasShownMessage && message == shownMessage) return;
    Brivel::UI::NativeText* text = messageText.Get();
    if (!text) return;
    text->SetText(MeasuredPartOf(*text, message));
    if (messageMaxHeight > 0) TextExtension::DecreaseTextWithinHeight(text, messageMaxHeight, Ellipsis);
    // Measuring the whole text grew the box; it goes back to its size for the next row's text.
    if (Engine::RectTransform* box = text->rectTransform(); box && box->rect().height() > messageMaxHeight)
        box->SetSizeDelta({messageWidth, messageMaxHeight});
    // Remembered only once the text was really set: the return above for a missing text object
    // leaves the cache alone, so the next bind tries again. It holds the full message, since the
    // cut one would never match a long message again.
    shownMessage = message;
    hasShownMessage = true;
}

// Limits how much text the cut has to work on. It writes the head into the text object to measure
// it, so the caller must set the returned text afterwards, as SetMessage does.
std::string TalkListItem::MeasuredPartOf(Brivel::UI::NativeText& text, const std::string& message) const {
    // A partner may send a message far longer than the box: every probe of the cut measures the
    // text, so a head that already overflows is cut instead, which ends the same way.
    if (messageMaxHeight <= 0 || Engine::Length16(message) <= MeasuredUnits) return message;
    // For a message of 5000 units, a head of at most 1000 is measured. If it is higher than 60 the
    // head is returned and cut further; if it fits, the whole message is returned, because the
    // overflow may come later in it. Cutting at text elements keeps a character made of several
    // units whole.
    std::string head = Engine::CutToTextElements16(message, MeasuredUnits);
    text.SetText(head);
    return text.preferredHeight() > messageMaxHeight ? head : message;
}

void TalkListItem::SetDate(const Data& row) {
    ExTmpText* text = dateText.Get();
    if (!text) return;
    // The message decides, not the date: a talk without one carries DateTime::MinValue, which must
    // not be formatted.
    const bool shown = !row.latestMessage.empty();
    text->SetText(shown ? DateTextOf(row.latestMessageDate) : std::string());
    text->gameObject()->SetActive(shown);
}

void TalkListItem::SetBadge(int unReadCount) {
    const std::string count = BadgeTextOf(unReadCount);
    if (ExTmpText* text = badgeText.Get()) text->SetText(count);
    if (Engine::GameObject* shown = badge.Get()) shown->SetActive(!count.empty());
}

// Compares calendar dates, not elapsed hours. At 00:30 a message from 23:50 the evening before is
// 40 minutes old, yet its date is one day back, so it reads as yesterday.
std::string TalkListItem::DateTextOf(Engine::DateTime messageDate) {
    const Engine::DateTime today = TimeUtility::UtcNow().ToLocalTime().Date();
    const Engine::DateTime day = messageDate.ToLocalTime().Date();
    const double days = (today - day).TotalDays();
    // A message dated after today gives a negative difference and also shows its time, which
    // covers clocks that differ a little.
    if (days < 1) return TimeExtension::FormatTime(messageDate);
    if (days < 2) return YesterdayText;
    return TimeExtension::FormatDate(messageDate);
}

// Gives an empty string for 0 and below, "98" for 98 and "99+" from 99 on. SetBadge hides the
// badge on the empty string, so it must stay the sign for no badge.
std::string TalkListItem::BadgeTextOf(int unReadCount) {
    if (unReadCount <= 0) return {};
    return unReadCount >= BadgeLimit ? std::string(OverLimitText) : std::to_string(unReadCount);
}

void TalkListItem::RegisterTemplate() { UserListRowParts::RegisterOnce(TemplatePath, &BuildTalkListItem); }

void TalkListItem::OnDestroy() {
    // Taps are cut off first, then the record is let go, and then subscribers learn that no more
    // selections come. The base class is torn down last.
    buttons.Dispose();
    currentItem.reset();
    selectSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::TalkList
