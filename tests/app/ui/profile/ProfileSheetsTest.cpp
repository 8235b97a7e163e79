/*
 * Checks the edit menu, the link sheet and the option sheet through their text, textures and
 * emitted events. The edit menu is bound to the reactive values of the fixture's card plus an id
 * date kept here, so tests change those values and expect the open menu to follow. Taps are
 * counted through subscriptions that end before the locals they capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProfileViewFixture.h"
#include "app/avatar/AvatarInfo.h"
#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileLinkItem.h"
#include "app/ui/profile/ProfileOptionView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "engine/core/Format.h"
#include "engine/core/TimeSpan.h"

namespace ProfileViewTesting {
namespace {

using Tamsine::TimeUtility;

class ProfileSheetsTest : public ProfileViewFixture {
protected:
    ProfileEditView* OpenEdit(Engine::DateTime availableTime) {
        // Set before the layer is opened, so the first caution and the first state of the id
        // button already reflect this time.
        idAvailable.SetValue(availableTime);
        auto* edit = OpenLayer<ProfileEditView>(Tamsine::SubLayerType::ProfileEditView);
        // Passed on as null so that the calling test can stop with its own ASSERT.
        if (!edit) return nullptr;
        // The fallback picture has to be known before Setup, as the card may have no picture to
        // show at that point.
        edit->defaultThumb = defaultPicture;
        edit->Setup(card.thumb, card.name, card.id, idAvailable, card.comment, linkCount, nullptr, 0);
        Settle();
        return edit;
    }

    // MinValue lies in the past for any current time, so by default the id can be edited and the
    // caution names no date.
    Engine::Rx::ReactiveProperty<Engine::DateTime> idAvailable{Engine::DateTime::MinValue};
    std::shared_ptr<Engine::Texture2D> defaultPicture = Engine::Texture2D::Create(4, 4);
};

TEST_F(ProfileSheetsTest, TheIdCautionNamesTheNextDateUntilItHasPassed) {
    // Read once and passed in, so the result doesn't depend on time going by between the checks.
    const Engine::DateTime now = TimeUtility::UtcNow();
    const Engine::DateTime later = now + Engine::TimeSpan::FromDays(12);
    const std::string before = ProfileEditView::CautionTextOf(later, now);
    // The time is held in UTC but written in local time, hence ToLocalTime in the expected text.
    EXPECT_EQ(before, std::string(ProfileEditView::IdCautionText) + "次回は、<color=#525D73>" +
                          Engine::Format("{0:yyyy/MM/dd HH:mm}", later.ToLocalTime()) + "</color>以降に変更できます。");
    // One second past is enough to drop the date sentence and leave the plain caution.
    EXPECT_EQ(ProfileEditView::CautionTextOf(now - Engine::TimeSpan::FromSeconds(1), now), ProfileEditView::IdCautionText);
    EXPECT_EQ(ProfileEditView::CautionTextOf(Engine::DateTime::MinValue, now), ProfileEditView::IdCautionText);
}

TEST_F(ProfileSheetsTest, TheIdEditButtonPassesOnlyOnceTheAvailableTimeHasPassed) {
    ProfileEditView* edit = OpenEdit(TimeUtility::UtcNow() + Engine::TimeSpan::FromDays(3));
    ASSERT_NE(edit, nullptr);
    int idEdits = 0, nameEdits = 0;
    auto a = edit->OnClickIdEditObs().Subscribe([&](Engine::Rx::Unit) { ++idEdits; });
    auto b = edit->OnClickNameEditObs().Subscribe([&](Engine::Rx::Unit) { ++nameEdits; });
    EXPECT_FALSE(edit->canEditId());
    Tap(edit->idEditButton.Get());
    // Serves as a control: the name button reacts to the same kind of tap, so the silence of the
    // id button comes from the date and not from a lost tap.
    Tap(edit->nameEditButton.Get());
    EXPECT_EQ(idEdits, 0);
    EXPECT_EQ(nameEdits, 1);
    EXPECT_NE(edit->idCautionText->text().find("次回は、"), std::string::npos);

    // Only the property changes, without a new Setup. Both the button's condition and the caution
    // text have to follow it.
    idAvailable.SetValue(TimeUtility::UtcNow() - Engine::TimeSpan::FromMinutes(1));
    EXPECT_TRUE(edit->canEditId());
    EXPECT_EQ(edit->idCautionText->text(), ProfileEditView::IdCautionText);
    Tap(edit->idEditButton.Get());
    EXPECT_EQ(idEdits, 1);
    a.Dispose();
    b.Dispose();
}

TEST_F(ProfileSheetsTest, TheEditMenuFollowsTheOwnProfile) {
    // The markup in the comment must appear literally. Equal text alone wouldn't prove that, so
    // supportRichText is checked as well.
    card.comment.SetValue("<color=red>hi</color>");
    linkCount.SetValue(2);
    ProfileEditView* edit = OpenEdit(Engine::DateTime::MinValue);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameText->text(), "Rina");
    EXPECT_EQ(edit->idText->text(), "rina_01");
    EXPECT_EQ(edit->linkCountText->text(), "2");
    EXPECT_EQ(edit->commentText->text(), "<color=red>hi</color>");
    EXPECT_FALSE(edit->commentText->supportRichText());
    EXPECT_TRUE(edit->idCautionText->supportRichText()) << "the caution's own colour";
    card.name.SetValue("Mio");
    linkCount.SetValue(3);
    EXPECT_EQ(edit->nameText->text(), "Mio");
    EXPECT_EQ(edit->linkCountText->text(), "3");

    // No picture: the default one; a loaded one as it is.
    EXPECT_EQ(edit->thumbImage->texture(), edit->defaultThumb.get());
    auto picture = Engine::Texture2D::Create(8, 8);
    // The picture comes along with its address, so it is shown without waiting for a load.
    card.thumb.SetValue({"url/me", picture});
    EXPECT_EQ(edit->thumbImage->texture(), picture.get());
    // An address that yields nothing falls back to the default picture.
    failing.insert("url/broken");
    // The address is marked as failing before the card points to it. With no picture given, the
    // view must try to load, and Settle leaves time for that to fail.
    card.thumb.SetValue({"url/broken", nullptr});
    Settle();
    EXPECT_EQ(edit->thumbImage->texture(), edit->defaultThumb.get());
}

TEST_F(ProfileSheetsTest, TheAvatarListShowsTheOwnAvatarsAndReportsATappedOne) {
    Engine::Rx::ReactiveProperty<std::string> name{std::string("Aoi")};
    std::vector<std::shared_ptr<Tamsine::AvatarInfo>> avatars;
    for (int i = 0; i < 3; ++i) avatars.push_back(std::make_shared<Tamsine::AvatarInfo>(100 + i, Engine::Texture2D::Create(8, 8), TexturePtr(), name));
    auto* edit = OpenLayer<ProfileEditView>(Tamsine::SubLayerType::ProfileEditView);
    ASSERT_NE(edit, nullptr);
    // Indexes outside 0 to 2 give null, so a request beyond the three avatars doesn't read past
    // the vector.
    edit->Setup(card.thumb, card.name, card.id, idAvailable, card.comment, linkCount,
                [&](int index) { return index >= 0 && index < 3 ? avatars[static_cast<std::size_t>(index)] : nullptr; }, 3);
    Settle(8);
    std::vector<std::int64_t> selected;
    auto listening = edit->SelectObservable().Subscribe([&](std::int64_t id) { selected.push_back(id); });
    std::vector<Tamsine::UI::Avatar::AvatarProfileListItem*> cells;
    for (auto* cell : edit->scrollGroup->gameObject()->GetComponentsInChildren<Tamsine::UI::Avatar::AvatarProfileListItem>(false))
        cells.push_back(cell);
    ASSERT_GE(cells.size(), 3u);
    for (auto* cell : cells) Tap(cell->button.Get());
    // The order in which the cells were found need not be that of the avatars, so ids are sorted
    // before comparing. The equality still requires one report for each avatar.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::int64_t>{100, 101, 102}));
    listening.Dispose();
    // Disposed only after the tapping is over, since the cells show these objects.
    for (auto& info : avatars) info->Dispose();
}

TEST_F(ProfileSheetsTest, TheLinkSheetListsTheLinksInOrderAndOpensOnlyWebAddresses) {
    auto* sheet = OpenLayer<ProfileLinkBottomLayer>(Tamsine::SubLayerType::ProfileLinkDialog);
    ASSERT_NE(sheet, nullptr);
    // The prefab in the layout is only the pattern for entries and must not show as an extra row.
    EXPECT_FALSE(sheet->linkItemPrefab->gameObject()->activeSelf());
    sheet->Setup({{"Blog", "https://example.com/blog"}, {"<b>Shop</b>", "http://shop.example.com"}, {"Bad", "javascript:x"}});
    ASSERT_EQ(sheet->Items().size(), 3u);
    EXPECT_EQ(sheet->Items()[0]->titleText->text(), "Blog");
    EXPECT_EQ(sheet->Items()[1]->titleText->text(), "<b>Shop</b>");
    EXPECT_FALSE(sheet->Items()[1]->titleText->supportRichText());
    EXPECT_EQ(sheet->Items()[2]->urlText->text(), "javascript:x");
    // All three entries are tapped, but the browser must have opened two addresses, in order.
    // "javascript:x" is listed as text and goes nowhere.
    for (const auto& item : sheet->Items()) Tap(item->linkButton.Get());
    EXPECT_EQ(Engine::Platform::Browser::Instance().Opened(),
              (std::vector<std::string>{"https://example.com/blog", "http://shop.example.com"}));

    // A second set-up replaces the entries.
    sheet->Setup({{"One", "https://example.com/1"}});
    clock.Advance();
    // One entry, not four: the earlier three are dropped and not added to.
    ASSERT_EQ(sheet->Items().size(), 1u);
    EXPECT_EQ(sheet->Items()[0]->titleText->text(), "One");
}

TEST_F(ProfileSheetsTest, TheOptionSheetReportsItsButton) {
    auto* option = OpenLayer<ProfileOptionView>(Tamsine::SubLayerType::ProfileOptionView);
    ASSERT_NE(option, nullptr);
    int taps = 0;
    auto listening = option->OnClickDeleteFollowerObs().Subscribe([&](Engine::Rx::Unit) { ++taps; });
    Tap(option->deleteFollowerButton.Get());
    EXPECT_EQ(taps, 1);
    listening.Dispose();
}

}  // namespace
}  // namespace ProfileViewTesting
