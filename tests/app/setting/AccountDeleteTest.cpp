/*
 * Drives the account deletion screen through its three pages, a reason list, a free-text page and
 * a confirmation, using button presses and messages from a loopback of the native text input. Most
 * tests press something and compare State, one line of text that sums up page, choice, buttons,
 * counter, root position and input. The fixture opens the screen and collects the reasons it
 * reports in sent. A last test builds the page without a canvas to check how keyboard height
 * becomes a shift of the page.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AccountViewsFixture.h"
#include "app/setting/AccountDelete.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/NativeMessages.h"

namespace AccountViewsTests {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::AccountDeleteReasonToggle;
using Tamsine::UI::Account::AccountDelete;
using Code = pb::DeleteUserReasonCode;

// A missing control counts as hidden. Only the control's own active flag is read, so one that is
// on inside an inactive page still reads as shown.
std::string ShownOfDeleteTest(const Engine::Component* control) {
    return control && control->gameObject()->activeSelf() ? "shown" : "hidden";
}

class AccountDeleteTest : public AccountViewsFixture {
protected:
    // Subscribes only if the screen opened. Each test asserts on screen first, so a failed opening
    // ends there and not in a null access.
    AccountDeleteTest() {
        screen = Open<AccountDelete>(SubLayerType::AccountDelete);
        if (screen) executing = screen->ExecuteObs().Subscribe([this](const AccountDelete::Reason& r) { sent.push_back(r); });
    }
    // Ends the subscription before the members go, because its callback writes to sent.
    ~AccountDeleteTest() override { executing.Dispose(); }

    // Finds the text field among the platform's instances by class name. Null means that no field
    // has been requested yet.
    const Engine::Platform::LoopbackNativeInput::Instance* Field() const {
        for (const auto& instance : native->Instances())
            if (instance->className == Engine::Platform::LoopbackNativeInput::EditTextClass) return instance.get();
        return nullptr;
    }
    // The screen as a user sees it, in the probe's words.
    std::string State() const {
        // The first active page wins, so the names are checked in the order the user meets the
        // pages.
        auto page = [&] {
            if (screen->topContent->activeSelf()) return "list";
            if (screen->reasonContent->activeSelf()) return "reason";
            if (screen->confirmContent->activeSelf()) return "confirm";
            return "none";
        };
        // Several checked rows would be joined with a plus sign, so a choice that isn't exclusive
        // shows up as a mismatch.
        std::string checked;
        for (const auto& row : screen->toggles)
            if (row->IsChecked()) checked += (checked.empty() ? "" : "+") + Code::Enum_Name(row->Reason());
        // A hidden button reads as hidden whether or not it is interactable, since visibility is
        // tested first.
        const Tamsine::UI::ExButton* next = screen->nextButton.Get();
        const std::string nextState = !next->gameObject()->activeSelf() ? "hidden"
                                      : next->interactable()            ? "enabled"
                                                                        : "disabled";
        // The int casts below cut off fractions. Half of about 1067 keyboard pixels is 533 and a
        // fraction, which is printed as 533.
        const Engine::Vector2 root = screen->rootRect->anchoredPosition();
        const auto* field = Field();
        // The platform has to have created the field, not disposed it, and be showing it. An
        // instance that merely exists isn't enough.
        const bool inputShown = field && field->created && !field->disposed && field->shown;
        return std::string("page=") + page() + " checked=" + checked + " next=" + nextState +
               " cancel=" + ShownOfDeleteTest(screen->cancelButton.Get()) +
               " execute=" + ShownOfDeleteTest(screen->executeButton.Get()) +
               " counter=" + screen->remainReasonCountText->text() + " root=" + std::to_string(int(root.x)) + "," +
               std::to_string(int(root.y)) +
               " detector=" + (screen->keyboardUnFocusDetector->gameObject()->activeSelf() ? "on" : "off") +
               " input=" + (inputShown ? "shown" : "hidden");
    }
    void Row(int index) { Press(screen->toggles.at(static_cast<std::size_t>(index))->button.Get()); }
    // The user's text as the platform reports it, replacing what was there.
    void Type(const std::string& text) {
        // The field exists only once the free-text page has been opened, so Row(5) has to come
        // before Type.
        ASSERT_NE(Field(), nullptr);
        ASSERT_TRUE(native->Replace(Field()->receiver, text));
        clock.Advance();
    }
    // Sends the height as text to the input's receiver name, the route a platform message takes,
    // and then runs a frame so the page can react.
    void Keyboard(std::int32_t height) {
        Engine::NativeMessages::Send(screen->reasonInput->ReceiverName(), "OnHeightChanged", std::to_string(height));
        clock.Advance();
    }

    AccountDelete* screen = nullptr;
    Engine::Disposable executing;
    std::vector<AccountDelete::Reason> sent;
};

TEST_F(AccountDeleteTest, ItOpensOnTheReasonListWithTheFirstOfTheSixRowsChosen) {
    ASSERT_NE(screen, nullptr);
    std::vector<Code::Enum> order;
    for (const auto& row : screen->toggles) order.push_back(row->Reason());
    // This order also fixes what Row's index means in the tests below: 2 is ITEMS_TOO_EXPENSIVE, 4
    // is STOPPED_PLAYING and 5 is OTHER.
    EXPECT_EQ(order, (std::vector<Code::Enum>{Code::TOO_MANY_ERRORS, Code::TOO_MANY_NOTIFICATIONS,
                                              Code::ITEMS_TOO_EXPENSIVE, Code::DATA_TOO_HEAVY, Code::STOPPED_PLAYING,
                                              Code::OTHER}));
    EXPECT_EQ(State(), "page=list checked=TOO_MANY_ERRORS next=enabled cancel=hidden execute=hidden counter=100 "
                       "root=0,0 detector=off input=hidden");
    EXPECT_EQ(screen->LastSelectToggle(), screen->toggles.front().Get());
}

TEST_F(AccountDeleteTest, AListedReasonGoesThroughTheConfirmationAndExecutesWithAnEmptyText) {
    ASSERT_NE(screen, nullptr);
    Row(2);
    EXPECT_EQ(State(), "page=list checked=ITEMS_TOO_EXPENSIVE next=enabled cancel=hidden execute=hidden counter=100 "
                       "root=0,0 detector=off input=hidden");
    Press(screen->nextButton.Get());
    EXPECT_EQ(State(), "page=confirm checked=ITEMS_TOO_EXPENSIVE next=hidden cancel=shown execute=shown counter=100 "
                       "root=0,0 detector=off input=hidden");
    // Two presses give two reports: the screen doesn't lock itself after the first, so holding
    // back repeats is up to its opener.
    Press(screen->executeButton.Get());
    Press(screen->executeButton.Get());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (AccountDelete::Reason{Code::ITEMS_TOO_EXPENSIVE, ""}));
    // The screen waits on its confirmation page for its opener.
    EXPECT_TRUE(IsOpen(SubLayerType::AccountDelete));
    // Twelve characters are exactly the length of "page=confirm".
    EXPECT_EQ(State().substr(0, 12), "page=confirm");
}

TEST_F(AccountDeleteTest, OtherOpensTheFreeTextPageAtOnceAndTheTextGatesNext) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    // The input is created on its page and focused: the keyboard's 0.4 of 2668 pixels lifts the
    // page by half as many canvas units.
    EXPECT_EQ(State(), "page=reason checked=OTHER next=disabled cancel=hidden execute=hidden counter=100 "
                       "root=0,533 detector=on input=shown");

    struct Case {
        const char* name;
        std::string text;
        const char* next;
        const char* counter;
    };
    const std::string thirty(30, 'a');
    // The cases run in order on one screen, each replacing the previous text. The last one
    // therefore shows next going back to disabled, not just starting that way. Three kana are
    // three UTF-16 units, so 100 becomes 97.
    const std::vector<Case> cases = {
        {"first character", "a", "enabled", "99"},
        {"thirty characters", thirty, "enabled", "70"},
        // An emoji is two UTF-16 units, as the server counts the limit.
        {"emoji", "\xF0\x9F\x98\x80", "enabled", "98"},
        {"kana", "あいう", "enabled", "97"},
        // The input itself stops at the limit.
        {"over the limit", std::string(120, 'b'), "enabled", "0"},
        {"cleared", "", "disabled", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.text);
        EXPECT_EQ(State(), std::string("page=reason checked=OTHER next=") + c.next +
                               " cancel=hidden execute=hidden counter=" + c.counter +
                               " root=0,533 detector=on input=shown");
    }
}

TEST_F(AccountDeleteTest, BackFromTheConfirmationReturnsToThePageTheReasonCameFrom) {
    ASSERT_NE(screen, nullptr);
    // After a listed reason: the list.
    Row(4);
    Press(screen->nextButton.Get());
    BackKey();
    EXPECT_EQ(State(), "page=list checked=STOPPED_PLAYING next=enabled cancel=hidden execute=hidden counter=100 "
                       "root=0,0 detector=off input=hidden");

    // After OTHER: the free-text page with the input, the text kept.
    Row(5);
    Type("重すぎる");
    // Closes the keyboard first, which puts the root back at 0,0 and turns the detector off.
    // Without this the states below would still show the lifted page.
    Keyboard(0);
    Press(screen->nextButton.Get());
    EXPECT_EQ(State(), "page=confirm checked=OTHER next=hidden cancel=shown execute=shown counter=96 root=0,0 "
                       "detector=off input=hidden");
    // The on-screen button is used here and the back key above; both lead back to the page the
    // reason came from. Four characters were typed, hence the counter of 96.
    Press(screen->backButton.Get());
    EXPECT_EQ(State(), "page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=96 root=0,0 "
                       "detector=off input=shown");
    Press(screen->nextButton.Get());
    Press(screen->executeButton.Get());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (AccountDelete::Reason{Code::OTHER, "重すぎる"}));
}

TEST_F(AccountDeleteTest, BackFromTheFreeTextPageReturnsToTheListAndTheNextBackCloses) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    BackKey();
    // The keyboard is the platform's to close: hiding the input leaves the detector as it was.
    EXPECT_EQ(State(), "page=list checked=OTHER next=enabled cancel=hidden execute=hidden counter=100 root=0,0 "
                       "detector=on input=hidden");
    EXPECT_TRUE(IsOpen(SubLayerType::AccountDelete));
    // OTHER is still the choice: next leads to the free text again.
    Press(screen->nextButton.Get());
    EXPECT_EQ(State().substr(0, 11), "page=reason");
    // The first back goes from the free text to the list and the second closes the screen.
    BackKey();
    BackKey();
    // Closing takes some frames. The loop stops as soon as the screen is gone and gives up after
    // 30, so a screen that stays open fails the check instead of hanging.
    for (int i = 0; i < 30 && IsOpen(SubLayerType::AccountDelete); ++i) clock.Advance();
    EXPECT_FALSE(IsOpen(SubLayerType::AccountDelete));
    EXPECT_TRUE(sent.empty());
}

TEST_F(AccountDeleteTest, CancelChoosesTheFirstRowAgainAndForgetsTheText) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    Type("もう遊ばない");
    Press(screen->nextButton.Get());
    Press(screen->cancelButton.Get());
    // The keyboard opened on the free-text page was never closed.
    EXPECT_EQ(State(), "page=list checked=TOO_MANY_ERRORS next=enabled cancel=hidden execute=hidden counter=100 "
                       "root=0,0 detector=on input=hidden");
    // The text must be gone both in the component and in the platform's field, or the two would
    // disagree when the page is opened again.
    EXPECT_EQ(screen->reasonInput->Text(), "");
    EXPECT_EQ(Field()->text, "");
    Press(screen->nextButton.Get());
    // Sends the first row without choosing it again, so the reason really was reset and the
    // forgotten text isn't sent along.
    Press(screen->executeButton.Get());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (AccountDelete::Reason{Code::TOO_MANY_ERRORS, ""}));
}

TEST_F(AccountDeleteTest, TheKeyboardMovesThePageRootInCanvasUnits) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    // The expected numbers rest on this factor: 600 pixels divided by 2 are 300 canvas units.
    ASSERT_FLOAT_EQ(screen->GetComponentInParent<Engine::Canvas>()->scaleFactor(), 2.0f);
    struct Case {
        std::int32_t height;
        const char* root;
        const char* detector;
    };
    // A height of 1 gives half a unit, printed as 0, and yet the detector is on. The detector
    // depends on the height being above zero, not on the visible shift.
    for (const Case& c : {Case{600, "root=0,300", "detector=on"}, Case{0, "root=0,0", "detector=off"},
                          Case{1, "root=0,0", "detector=on"}}) {
        SCOPED_TRACE(c.height);
        Keyboard(c.height);
        const std::string state = State();
        EXPECT_NE(state.find(c.root), std::string::npos) << state;
        EXPECT_NE(state.find(c.detector), std::string::npos) << state;
    }
}

TEST_F(AccountDeleteTest, ATapBesideTheInputClosesTheKeyboard) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    ASSERT_TRUE(screen->keyboardUnFocusDetector->gameObject()->activeSelf());
    // Forgets the calls made while the page opened, so the last call below stems from the tap.
    native->ClearCalls();
    Engine::PointerEventData tap;
    // Press and release share one position, which makes this a tap and not a drag.
    tap.SetPosition({10, 10});
    tap.SetPressPosition({10, 10});
    screen->keyboardUnFocusDetector->OnPointerDown(tap);
    screen->keyboardUnFocusDetector->OnPointerUp(tap);
    ASSERT_FALSE(native->Calls().empty());
    EXPECT_EQ(native->Calls().back().method, "unFocus");
    // After a frame the closed keyboard has been reported back: the page is down and the detector
    // off, but the input stays, as only its focus was lost.
    clock.Advance();
    EXPECT_NE(State().find("root=0,0 detector=off input=shown"), std::string::npos) << State();
}

TEST_F(AccountDeleteTest, ClosingHidesTheInputAndLateReportsReachNoOne) {
    ASSERT_NE(screen, nullptr);
    Row(5);
    // The input is used after the screen has closed, so the pointer goes through Keep.
    Brivel::Input::NativeEditText* input = Keep(screen->reasonInput.Get());
    screen->Close(false);
    for (int i = 0; i < 30 && IsOpen(SubLayerType::AccountDelete); ++i) clock.Advance();
    ASSERT_FALSE(IsOpen(SubLayerType::AccountDelete));
    ASSERT_NE(Field(), nullptr);
    // Hidden or disposed are both accepted, as either takes the field off the display.
    EXPECT_TRUE(!Field()->shown || Field()->disposed);
    // Plays a platform that reports after the closing. Neither call may reach the screen's
    // handlers in a harmful way, and no reason may be sent.
    input->onKeyboardHeightChanged().Invoke(600);
    input->onTextChanged().Invoke("late");
    EXPECT_TRUE(sent.empty());
}

TEST_F(AccountDeleteTest, AnOpenerClosingTheScreenFromItsExecuteHandlerEndsItCleanly) {
    ASSERT_NE(screen, nullptr);
    // A second subscriber beside the fixture's own. It disposes the screen while the execute event
    // is still being delivered, so the screen must not rely on its own state once the handlers
    // return.
    Engine::Disposable closing = screen->ExecuteObs().Subscribe([this](const AccountDelete::Reason&) { screen->Dispose(); });
    Row(5);
    Type("x");
    Press(screen->nextButton.Get());
    Press(screen->executeButton.Get());
    for (int i = 0; i < 30 && IsOpen(SubLayerType::AccountDelete); ++i) clock.Advance();
    EXPECT_FALSE(IsOpen(SubLayerType::AccountDelete));
    // Exactly one report, with the typed text intact although the screen ended during its
    // delivery.
    EXPECT_EQ(sent, (std::vector<AccountDelete::Reason>{{Code::OTHER, "x"}}));
    closing.Dispose();
}

// Uses the plain kit fixture, because the account fixture would open the screen under a canvas
// with a scale factor.
class AccountDeleteScaleTest : public UiKitTest::UiKitFixture {};

// Without a canvas to read a factor from, one canvas unit is one pixel.
TEST_F(AccountDeleteScaleTest, APageWithoutACanvasTakesTheHeightAsItIs) {
    Engine::ObjectRef<Engine::GameObject> holder = Engine::GameObject::CreateUI("holder");
    Engine::GameObject* built = AccountDelete::BuildTemplate(holder->transform());
    auto* screen = built->GetComponent<AccountDelete>();
    ASSERT_NE(screen, nullptr);
    // Called directly, as no native input has been opened here to carry the message. The 600
    // pixels arrive as 600 units, where the factor of 2 above made them 300.
    screen->OnKeyboardHeightChanged(600);
    EXPECT_FLOAT_EQ(screen->rootRect->anchoredPosition().y, 600);
    EXPECT_TRUE(screen->keyboardUnFocusDetector->gameObject()->activeSelf());
    // Removes the holder at once, along with the page built beneath it, so that nothing is left
    // for later tests.
    Engine::Object::DestroyImmediate(holder.Get());
}

}  // namespace
}  // namespace AccountViewsTests
