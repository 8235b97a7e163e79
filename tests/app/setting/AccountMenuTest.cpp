/*
 * Presses the buttons of the account menu and the login dialog on a hand-moved clock and checks
 * what follows. For the menu, tracked events and the four observables write into one shared string
 * log, so a single comparison covers both which signals came and in what order. The menu opens in
 * the fixture's constructor, before anything is subscribed. The dialog test needs no log and
 * therefore runs on the plain base fixture.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "AccountViewsFixture.h"
#include "app/define/UserEvent.h"
#include "app/define/WebUrlPage.h"
#include "app/setting/AccountMenu.h"
#include "app/tracking/UserEventTracker.h"
#include "tests/app/tracking/StartTrackers.h"

namespace AccountViewsTests {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UserEvent;
using Tamsine::WebUrlPage;
using Tamsine::UI::Account::AccountLoginDialog;
using Tamsine::UI::Account::AccountMenu;

// The menu with everything it tracks and emits in one log, in order.
class AccountMenuTest : public AccountViewsFixture {
protected:
    AccountMenuTest() {
        TrackingTesting::StartUserEventTrackers(clock);
        Tamsine::UserEventTracker::SetEventObserver([this](UserEvent e, std::string_view value) {
            log.push_back("track " + Engine::ToString(e) + " '" + std::string(value) + "'");
        });
        menu = Open<AccountMenu>(SubLayerType::AccountMenu);
        // A constructor cannot end a test with a fatal assertion, so a failed opening leaves the
        // pointer null and the menu tests assert on it first.
        if (!menu) return;
        keep.Add(menu->ChangeUiObs().Subscribe([this](bool isTitle) { log.push_back(isTitle ? "title" : "signup"); }));
        keep.Add(menu->WebViewObs().Subscribe(
            [this](WebUrlPage page) { log.push_back("web " + Engine::ToString(page)); }));
        keep.Add(menu->LoginObs().Subscribe([this](Engine::Rx::Unit) { log.push_back("login"); }));
        keep.Add(menu->StartObs().Subscribe([this](Engine::Rx::Unit) { log.push_back("start"); }));
    }
    ~AccountMenuTest() override {
        // The subscriptions and the tracker's observer all capture this fixture. The tracker's
        // state is static and outlives the test, so a leftover observer would write into a
        // destroyed log.
        keep.Dispose();
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
    }
    // Title alpha before sign-up alpha, as percentages cut to whole numbers: alphas of 1 and 0
    // read "100/0", and 0.459 would read 45.
    std::string Alphas() const {
        return std::to_string(int(menu->titleGroup->alpha() * 100)) + "/" +
               std::to_string(int(menu->signupGroup->alpha() * 100));
    }

    AccountMenu* menu = nullptr;
    std::vector<std::string> log;
    Engine::CompositeDisposable keep;
};

TEST_F(AccountMenuTest, EachButtonTracksAndEmitsWhatItStandsFor) {
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsTitleGroupActive());
    EXPECT_EQ(Alphas(), "100/0");
    struct Case {
        const char* name;
        Engine::ObjectRef<Tamsine::UI::ExButton> AccountMenu::*button;
        std::vector<std::string> logged;
    };
    // The order matters because one menu serves all rows: "create" brings up the sign-up group
    // that holds the next buttons, and "back" leaves it again.
    const std::vector<Case> cases = {
        {"login", &AccountMenu::loginButton, {"login"}},
        {"create", &AccountMenu::createButton, {"track NewBtnStart ''", "signup"}},
        {"terms", &AccountMenu::termsOfServiceButton, {"track NewBtnKiyaku ''", "web TermsOfService"}},
        {"privacy", &AccountMenu::privacyPolicyButton, {"track NewBtnPolicy ''", "web PrivacyPolicy"}},
        {"start", &AccountMenu::startButton, {"start"}},
        {"back", &AccountMenu::backButton, {"title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Press((menu->*c.button).Get());
        EXPECT_EQ(log, c.logged);
    }
}

TEST_F(AccountMenuTest, TheGroupsFadeInAThirdOfASecondAndAReversedFadeEndsAtTheNewerTarget) {
    ASSERT_NE(menu, nullptr);
    menu->ChangeUI(false);
    EXPECT_FALSE(menu->titleGroup->interactable());
    EXPECT_TRUE(menu->signupGroup->interactable());
    // Less than the third of a second a fade takes, so the alphas must have left the old end
    // without reaching the new one.
    clock.AdvanceSeconds(0.15);
    EXPECT_NE(Alphas(), "100/0");
    EXPECT_NE(Alphas(), "0/100");
    // Back before the fade ends: the first fade stops, the second one wins.
    menu->ChangeUI(true);
    // Long enough for both fades to finish. Had the first one kept running, it could still have
    // pulled the alphas towards "0/100".
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(Alphas(), "100/0");
    EXPECT_TRUE(menu->titleGroup->interactable());
    EXPECT_FALSE(menu->signupGroup->interactable());
    // With the second argument true the final alphas stand at once, so the clock is not moved
    // before the check.
    menu->ChangeUI(false, true);
    EXPECT_EQ(Alphas(), "0/100");
    // The log is not cleared in this test, so it also shows that subscribing replays no initial
    // state and that the immediate change emits like a faded one.
    EXPECT_EQ(log, (std::vector<std::string>{"signup", "title", "signup"}));
}

TEST_F(AccountMenuTest, TheBackKeyOnTheSignUpGroupReturnsAndTheNextOneCloses) {
    ASSERT_NE(menu, nullptr);
    Press(menu->createButton.Get());
    BackKey();
    EXPECT_TRUE(menu->IsTitleGroupActive());
    EXPECT_TRUE(IsOpen(SubLayerType::AccountMenu));
    BackKey();
    // Closing takes some frames. The loop gives up after 30, and the expectation after it reports
    // a menu that is still open.
    for (int i = 0; i < 30 && IsOpen(SubLayerType::AccountMenu); ++i) clock.Advance();
    EXPECT_FALSE(IsOpen(SubLayerType::AccountMenu));
}

TEST_F(AccountViewsFixture, UpdateStatusTakesTapsFromTheProvidersAlreadySignedIn) {
    auto* dialog = Open<AccountLoginDialog>(SubLayerType::AccountLoginDialog);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        int flags;
        bool google;
        bool apple;
    };
    // Bit 4 blocks the Google button and bit 8 the Apple one, so 12 blocks both, while 5 acts like
    // 4 because bit 1 blocks neither. The same dialog takes every row, so going from 12 to 1 also
    // proves that blocked buttons are released again.
    for (const Case& c : {Case{12, false, false}, Case{1, true, true}, Case{4, false, true}, Case{8, true, false},
                          Case{5, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.flags);
        dialog->UpdateStatus(c.flags);
        EXPECT_EQ(dialog->googleButton->interactable(), c.google);
        EXPECT_EQ(dialog->appleButton->interactable(), c.apple);
    }
}

}  // namespace
}  // namespace AccountViewsTests
