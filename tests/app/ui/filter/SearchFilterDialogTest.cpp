/*
 * Drives the search dialog through its native text field and follows how the body moves with the
 * keyboard. A reported height in pixels is divided by the canvas scale and becomes the body's y,
 * while a detector for taps outside the field is active as long as the keyboard is up. The
 * constructor opens and sets up the dialog, so each test starts with a null check and a field
 * already created.
 */
#include <memory>
#include <string>
#include <vector>

#include "FilterDialogFixture.h"
#include "app/ui/filter/SearchFilterDialog.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NativeMessages.h"

namespace FilterDialogTest {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::Filter::SearchFilterDialog;

// A screen of twice the reference size, so one canvas unit is two pixels.
class SearchFilterDialogTest : public FilterDialogFixture {
protected:
    // The resolution is set and a frame run before the dialog opens, so it is laid out at the
    // doubled scale from the start. ASSERT macros cannot be used in a constructor, hence the plain
    // null check here and the assertion at the top of each test.
    SearchFilterDialogTest() {
        Engine::Screen::SetResolution(1500, 2668);
        clock.Advance();
        dialog = Open<SearchFilterDialog>(SubLayerType::SearchFilterDialog);
        if (dialog) dialog->Setup("検索", "アイテム名", "");
        clock.Advance();
    }
    // Takes the path of a platform message: addressed by receiver name, with the height in pixels
    // passed as text. The frame afterwards lets the dialog react before a test reads its position.
    void Report(const char* height) {
        Engine::NativeMessages::Send(dialog->editText->ReceiverName(), "OnHeightChanged", height);
        clock.Advance();
    }
    float BodyY() const { return dialog->rootRect->anchoredPosition().y; }
    bool DetectorActive() const { return dialog->keyboardUnFocusDetector->gameObject()->activeSelf(); }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
    SearchFilterDialog* dialog = nullptr;
};

TEST_F(SearchFilterDialogTest, TheSetUpFillsAndCreatesTheField) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "検索");
    EXPECT_EQ(dialog->editText->PlaceHolder(), "アイテム名");
    EXPECT_TRUE(dialog->editText->IsNativeUiCreated());
    EXPECT_FALSE(DetectorActive());
}

// At scale 2, a report of 600 pixels lifts the body by 600 / 2 = 300 units, and a report of 0
// brings it back to 0. The scale is asserted first because the expected number depends on it.
TEST_F(SearchFilterDialogTest, TheKeyboardLiftsTheBodyInCanvasUnitsAndLowersIt) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_FLOAT_EQ(dialog->GetComponentInParent<Engine::Canvas>()->scaleFactor(), 2.0f);
    Report("600");
    EXPECT_FLOAT_EQ(BodyY(), 300);
    EXPECT_FLOAT_EQ(dialog->rootRect->anchoredPosition().x, 0);
    EXPECT_TRUE(DetectorActive());
    Report("0");
    EXPECT_FLOAT_EQ(BodyY(), 0);
    EXPECT_FALSE(DetectorActive());
}

// Focus alone raises the keyboard here, without Report: 0.4 of 2668 is 1067.2, reported as 1067
// whole pixels, which makes 533.5 units.
TEST_F(SearchFilterDialogTest, ATapOutsideTheFieldClosesTheKeyboard) {
    ASSERT_NE(dialog, nullptr);
    dialog->editText->Focus();
    clock.Advance();
    // The on-screen keyboard's 0.4 of 2668 pixels.
    EXPECT_FLOAT_EQ(BodyY(), 1067 / 2.0f);
    ASSERT_TRUE(DetectorActive());

    // Drops the calls made while focusing, so the last recorded call can only come from the tap.
    native->ClearCalls();
    Engine::PointerEventData tap;
    tap.SetPosition({10, 10});
    tap.SetPressPosition({10, 10});
    dialog->keyboardUnFocusDetector->OnPointerDown(tap);
    dialog->keyboardUnFocusDetector->OnPointerUp(tap);
    ASSERT_FALSE(native->Calls().empty());
    EXPECT_EQ(native->Calls().back().method, "unFocus");
    clock.Advance();
    EXPECT_FLOAT_EQ(BodyY(), 0);
    EXPECT_FALSE(DetectorActive());
}

TEST_F(SearchFilterDialogTest, EachConfirmHandsOverTheFieldsText) {
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> words;
    Engine::Disposable subscription =
        dialog->ConfirmObservable().Subscribe([&](const std::string& word) { words.push_back(word); });
    UiKitTest::Click(dialog->confirmButton.Get());
    clock.AdvanceRealTime(0.5);
    clock.Advance();
    dialog->editText->SetText("ワンピース");
    UiKitTest::Click(dialog->confirmButton.Get());
    EXPECT_EQ(words, (std::vector<std::string>{"", "ワンピース"}));
    subscription.Dispose();
}

TEST_F(SearchFilterDialogTest, NothingMovesAfterTheDialogIsGone) {
    ASSERT_NE(dialog, nullptr);
    Engine::ObjectRef<Engine::RectTransform> body = dialog->rootRect;
    // Both pointers are read while the dialog still exists, since its members cannot be reached
    // after RemoveAsync. The field is used once more at the end of the test.
    Brivel::Input::NativeEditText* field = dialog->editText.Get();
    Keep(field);
    Keep(body.Get());
    Await(layers->RemoveAsync(true, Tamsine::LayerType::Middle, {SubLayerType::SearchFilterDialog}));
    clock.Advance();
    EXPECT_FALSE(body);
    // A late report to the dead field's listeners reaches no one.
    field->onKeyboardHeightChanged().Invoke(600);
}

}  // namespace
}  // namespace FilterDialogTest
