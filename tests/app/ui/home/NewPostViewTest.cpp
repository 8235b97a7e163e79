/*
 * Checks the two new-post menus: which buttons show, which kind a tap emits, the draft count, the
 * campaign mark and the time left on the rental menu. The fixture adds a known server time and
 * time zone to the home bars' stage. Its open helpers subscribe to the view they open, so taps on
 * either menu gather in one list. End times are mostly written relative to Now, and the picture
 * tests look for the same texts on the rendered screen.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeBarFixture.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/home/NewRentalPostView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeBarTesting {
namespace {

using Tamsine::TimeUtility;
using Tamsine::UI::NewPostType;
using Tamsine::UI::NewPostView;
using Tamsine::UI::NewRentalPostView;

// The two new-post menus over the home bars' screen, with the server clock standing still at
// 2024-05-03 00:05 UTC on a device at UTC+9.
class NewPostMenuFixture : public HomeBarFixture {
protected:
    // Milliseconds since 1970 in UTC: 19846 whole days and 300 seconds, hence five minutes past
    // midnight, or 09:05 on the device.
    static constexpr std::int64_t Now = 1714694700000;

    NewPostMenuFixture() {
        // Time and zone are set through static calls, so whatever an earlier test left is dropped
        // before the new values go in.
        TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", Engine::TimeSpan(9, 0, 0)));
        TimeUtility::UpdateServerTime(Now);
        NewPostView::RegisterTemplate();
        NewRentalPostView::RegisterTemplate();
    }
    ~NewPostMenuFixture() override {
        // This body runs before the base destructor closes the layers, so views still open are
        // closed with the time already reset.
        TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::ClearCachedData();
    }

    NewPostView* OpenMenu() {
        NewPostView* view =
            Keep(Await(layers->AddFirstAsync<NewPostView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewPostView)));
        // Subscribes before the test can tap, so no kind is missed. A view that failed to open is
        // passed on as null for the test's own assert.
        if (view) listening.Add(view->TypeObservable().Subscribe([this](NewPostType type) { emitted.push_back(type); }));
        return view;
    }
    NewRentalPostView* OpenRental() {
        NewRentalPostView* view = Keep(Await(
            layers->AddFirstAsync<NewRentalPostView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::RentalPostView)));
        if (view) listening.Add(view->TypeObservable().Subscribe([this](NewPostType type) { emitted.push_back(type); }));
        return view;
    }
    // False for a null component, and for one whose own object is active but sits under an
    // inactive parent.
    static bool Shown(Engine::Component* component) { return component && component->gameObject()->activeInHierarchy(); }

    Engine::CompositeDisposable listening;
    std::vector<NewPostType> emitted;
};

TEST_F(NewPostMenuFixture, TheDraftButtonWaitsHiddenUntilActivatedWithItsCountZeroIncluded) {
    NewPostView* view = OpenMenu();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->draftBtn.Get()));
    for (NewPostType type : {NewPostType::Avatar, NewPostType::Choice, NewPostType::History, NewPostType::Multi})
        EXPECT_TRUE(Shown(view->TypeButton(type))) << Engine::Enums::ToString(type);
    // It is the call that brings the button up, not the count: with 0 drafts it must show as well.
    // A second call just replaces the number.
    view->ActivateDraftButton(0);
    EXPECT_TRUE(Shown(view->draftBtn.Get()));
    EXPECT_EQ(view->draftBtnText->text(), "下書き(0)");
    view->ActivateDraftButton(12);
    EXPECT_EQ(view->draftBtnText->text(), "下書き(12)");
}

TEST_F(NewPostMenuFixture, MultiModeHidesOnlyTheMultiButton) {
    NewPostView* view = OpenMenu();
    ASSERT_NE(view, nullptr);
    // The draft button starts hidden, so it is brought up first; otherwise the loop below would
    // fail on it whatever SetupMultiMode does.
    view->ActivateDraftButton(2);
    view->SetupMultiMode();
    EXPECT_FALSE(Shown(view->multiBtn.Get()));
    for (NewPostType type : {NewPostType::Avatar, NewPostType::Choice, NewPostType::History, NewPostType::Draft})
        EXPECT_TRUE(Shown(view->TypeButton(type))) << Engine::Enums::ToString(type);
}

TEST_F(NewPostMenuFixture, EachButtonEmitsItsKindAndLeavesTheMenuOpenWhileCloseEmitsNothing) {
    NewPostView* view = OpenMenu();
    ASSERT_NE(view, nullptr);
    view->ActivateDraftButton(1);
    clock.AdvanceSeconds(0.5);
    const std::vector<std::pair<Tamsine::UI::ExButton*, NewPostType>> buttons{
        {view->avatarBtn.Get(), NewPostType::Avatar}, {view->choiceBtn.Get(), NewPostType::Choice},
        {view->historyBtn.Get(), NewPostType::History}, {view->multiBtn.Get(), NewPostType::Multi},
        {view->draftBtn.Get(), NewPostType::Draft}};
    for (const auto& [button, type] : buttons) {
        // Cleared for each button, so the comparison also fails if one tap emits twice or emits a
        // second kind.
        emitted.clear();
        Tap(button);
        EXPECT_EQ(emitted, std::vector<NewPostType>{type}) << Engine::Enums::ToString(type);
    }
    emitted.clear();
    // Choosing a kind neither closes the menu nor blocks the button: the second tap emits again.
    Tap(view->avatarBtn.Get());
    Tap(view->avatarBtn.Get());
    EXPECT_EQ(emitted, (std::vector<NewPostType>{NewPostType::Avatar, NewPostType::Avatar}));
    EXPECT_FALSE(view->Closed());
    emitted.clear();
    // Comes last because it ends the view. After a second for the closing, the layer must no
    // longer hold the menu, and view is not used again.
    Tap(view->closeBtn.Get());
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(emitted.empty());
    EXPECT_FALSE(layers->Exists(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewPostView));
}

TEST_F(NewPostMenuFixture, TheCampaignMarkFollowsItsSetting) {
    // The menus are opened on different layers, Front and Middle, so both can be up at once and
    // get the same values.
    NewPostView* view = OpenMenu();
    NewRentalPostView* rental = OpenRental();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(rental, nullptr);
    EXPECT_FALSE(view->campaignObject->activeSelf());
    EXPECT_FALSE(rental->campaignObject->activeSelf());
    // On first, then off: the marks start off, so a setter that does nothing fails in the first
    // round and one that can only switch on fails in the second.
    for (bool active : {true, false}) {
        view->SetCampaignObjectActive(active);
        rental->SetCampaignObjectActive(active);
        EXPECT_EQ(view->campaignObject->activeSelf(), active);
        EXPECT_EQ(rental->campaignObject->activeSelf(), active);
    }
}

TEST_F(NewPostMenuFixture, TheRentalButtonStartsFromAnAvatar) {
    NewRentalPostView* view = OpenRental();
    ASSERT_NE(view, nullptr);
    // The rental menu has no kind of its own here: its button emits the same Avatar as the other
    // menu's avatar button, and does so on each tap.
    Tap(view->coordBtn.Get());
    Tap(view->coordBtn.Get());
    EXPECT_EQ(emitted, (std::vector<NewPostType>{NewPostType::Avatar, NewPostType::Avatar}));
    EXPECT_FALSE(view->Closed());
}

TEST_F(NewPostMenuFixture, TheRentalExpiryShowsTheTimeLeftInItsLargestWholeUnit) {
    // All in milliseconds, the unit of Now, so they can be added to it directly.
    constexpr std::int64_t Second = 1000, Minute = 60 * Second, Hour = 60 * Minute, Day = 24 * Hour;
    struct Case {
        std::int64_t end;
        const char* text;
    };
    // The time left is cut down to a whole unit, never rounded up: 90 minutes read as 1 hour, 59
    // and a half minutes as 59, 3 days and 5 hours as 3 days. Below a minute a fixed text takes
    // over, and an end already past reads as zero seconds. The largest end is held at the
    // calendar's last day, 2913050 whole days after Now.
    const Case cases[] = {
        {Now + 90 * Minute, "1時間"},
        {Now + 30 * Second, "1分未満"},
        {Now + 59 * Second, "1分未満"},
        {Now + 12 * Minute + 30 * Second, "12分"},
        {Now + 59 * Minute + 30 * Second, "59分"},
        {Now + 23 * Hour + 59 * Minute, "23時間"},
        {Now + 3 * Day + 5 * Hour, "3日"},
        {Now - Second, "0秒"},
        {0, "0秒"},
        // Ends outside the calendar read as its edges, not as now.
        {std::numeric_limits<std::int64_t>::min(), "0秒"},
        {std::numeric_limits<std::int64_t>::max(), "2913050日"},
    };
    NewRentalPostView* view = OpenRental();
    ASSERT_NE(view, nullptr);
    // Set again after the menu has opened, so that the cases are measured from Now itself.
    TimeUtility::UpdateServerTime(Now);
    for (const Case& c : cases) {
        view->SetExpireText(c.end);
        EXPECT_EQ(view->expireText->text(), c.text) << c.end;
    }
    // Set once: the text does not count down by itself.
    view->SetExpireText(Now + 90 * Minute);
    // Only 10 of the 90 minutes are left from here on, so a text that followed the clock would
    // read 10分 instead of one hour.
    TimeUtility::UpdateServerTime(Now + 80 * Minute);
    clock.AdvanceSeconds(2);
    EXPECT_EQ(view->expireText->text(), "1時間");
}

class NewPostMenuPictureTest : public ScreenText::ViewPictures<NewPostMenuFixture> {
protected:
    NewPostMenuPictureTest() : ViewPictures("newpost_") {}
};

TEST_F(NewPostMenuPictureTest, TheMenuShowsItsChoicesAndTheDraftCount) {
    NewPostView* view = OpenMenu();
    ASSERT_NE(view, nullptr);
    // Draft button and campaign mark both start hidden, so each has to be switched on before its
    // text can be in the picture.
    view->ActivateDraftButton(3);
    view->SetCampaignObjectActive(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("menu"), {"下書き(3)", "コーデを作る", "おまかせコーデ", "過去のコーデから",
                                                 "スライドコーデ", "開催中", "閉じる"}));
}

TEST_F(NewPostMenuPictureTest, TheRentalMenuShowsTheTimeLeft) {
    NewRentalPostView* view = OpenRental();
    ASSERT_NE(view, nullptr);
    // Five hours and one minute. The spare minute keeps the text at five hours if the server time
    // has moved a little since Now; an end at exactly five hours would then drop to four.
    view->SetExpireText(Now + 5 * 60 * 60 * 1000 + 60 * 1000);
    view->SetCampaignObjectActive(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("rental"), {"5時間", "残り時間", "コーデを作る", "開催中"}));
}

}  // namespace
}  // namespace HomeBarTesting
