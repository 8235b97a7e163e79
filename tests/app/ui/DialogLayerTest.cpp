/*
 * Opens dialogs through the layer manager and checks what they report: the index of the clicked
 * button, or -1 when they close without one. Open adds a dialog, waits out its fade and points the
 * shared answers list at that dialog's stream; a test then clicks or closes the dialog and
 * compares the list. A click or the back key closes with a fade, so the clock has to be advanced
 * before Closed is checked. The numbering rules are a table of step strings run by one
 * parameterised test.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/core/Debug.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace DialogLayerTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::DialogLayer;
using Tamsine::UI::ExButton;
using ::testing::ElementsAre;

class DialogTest : public UiKitTest::UiKitFixture {
protected:
    // Leaves the dialog past its opening fade, with answers empty and listening to this dialog
    // alone. A test that needs the answers of two dialogs at once must subscribe to one of them
    // itself.
    DialogLayer* Open(LayerType layer = LayerType::Front) {
        DialogLayer* dialog = Keep(Await(layers->AddDialog(layer)));
        EXPECT_NE(dialog, nullptr);
        Settle();
        // Unsubscribing comes before the clear, so an earlier dialog that is still open cannot add
        // to the list the new one is judged by.
        answer.Dispose();
        answers.clear();
        // EXPECT_NE lets the test run on after a failure, so null still has to be kept out here.
        if (dialog)
            answer = dialog->ButtonObs().Subscribe([this](std::int32_t index) { answers.push_back(index); });
        return dialog;
    }
    // The dialog's buttons that are not on their way out, in the order added.
    static std::vector<ExButton*> Buttons(DialogLayer* dialog) {
        std::vector<ExButton*> buttons;
        // A reset leaves the removed buttons among the children until the frame ends. Skipping
        // those being destroyed gives the right list even before the clock moves.
        for (Engine::Transform* child : dialog->contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed()) buttons.push_back(child->GetComponent<ExButton>());
        return buttons;
    }
    // Past the dialog's fade in or out.
    void Settle() { clock.AdvanceSeconds(0.2); }
    static std::string LabelOf(ExButton* button) { return button->GetComponentInChildren<Engine::Text>(true)->text(); }

    std::vector<std::int32_t> answers;
    Engine::Disposable answer;
};

// ---- numbering

struct NumberingCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    // t: title, b: body, p: positive button, n: negative button, 2: SetupTwoButton
    const char* steps;
    int pressed;  // position among the remaining buttons
    std::vector<std::string> labels;
    // The index expected from the stream. It differs from pressed once a reset has removed
    // buttons: in "tpbp" the body removes l1, which had index 0, so l3 stands at position 0 but
    // reports 1.
    std::int32_t reported;
};

class DialogNumberingTest : public DialogTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(DialogNumberingTest, ButtonsAreNumberedInTheOrderAddedAndAResetKeepsCounting) {
    const NumberingCase& c = GetParam();
    Engine::Testing::LogCapture logs;  // a reset is warned about; that warning has its own test
    DialogLayer* dialog = Open();
    // Counts steps, not buttons: in "bppn" the body takes l0 and the buttons are l1, l2 and l3. A
    // '2' step uses one number for both its buttons, such as l2 and l2b.
    int label = 0;
    for (const char* step = c.steps; *step; ++step) {
        const std::string text = "l" + std::to_string(label++);
        switch (*step) {
            case 't': dialog->AddTitle(text); break;
            case 'b': dialog->AddBody(text); break;
            case 'p': dialog->AddPositiveButton(text); break;
            case 'n': dialog->AddNegativeButton(text); break;
            case '2': dialog->SetupTwoButton(text, text + "b"); break;
        }
    }
    clock.Advance();  // the buttons a reset removed are gone at the end of the frame

    std::vector<ExButton*> buttons = Buttons(dialog);
    std::vector<std::string> labels;
    for (ExButton* button : buttons) labels.push_back(LabelOf(button));
    EXPECT_EQ(labels, c.labels);
    // at() throws if there are too few buttons, which can be reached because the label check above
    // does not stop the test.
    UiKitTest::Click(buttons.at(static_cast<std::size_t>(c.pressed)));

    // The answer is there as soon as the click returns; only the closing needs the wait below.
    EXPECT_THAT(answers, ElementsAre(c.reported));
    Settle();
    EXPECT_TRUE(dialog->Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogNumberingTest,
    ::testing::Values(NumberingCase{"FirstOfTwo", "tb2", 0, {"l2", "l2b"}, 0},
                      NumberingCase{"SecondOfTwo", "tb2", 1, {"l2", "l2b"}, 1},
                      NumberingCase{"ThirdAdded", "bppn", 2, {"l1", "l2", "l3"}, 2},
                      // A body after a button removes it; the next button still counts on.
                      NumberingCase{"BodyAfterAButton", "tpbp", 0, {"l3"}, 1}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ABodyAfterAButtonIsWarnedAbout) {
    Engine::Testing::LogCapture logs;
    DialogLayer* dialog = Open();
    dialog->AddTitle("t").AddPositiveButton("a");
    // Without a body the same calls stay quiet, so the warning below comes from AddBody following
    // a button.
    EXPECT_FALSE(logs.Contains(Engine::LogType::Warning, "AddBody"));
    dialog->AddBody("b");
    // The text says that calling AddBody after a button has been added resets the buttons.
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "ボタン追加後にAddBodyを呼ぶとボタンがリセットされます"));
}

// ---- closing without a button

TEST_F(DialogTest, TheBackKeyReportsMinusOneOnceAndAButtonReportsNoMinusOne) {
    DialogLayer* first = Open();
    first->SetupTwoButton("OK", "キャンセル");
    // A list of its own, since opening the second dialog clears answers.
    std::vector<std::int32_t> firstAnswers;
    auto firstAnswer = first->ButtonObs().Subscribe([&](std::int32_t index) { firstAnswers.push_back(index); });

    EXPECT_TRUE(layers->OnBack());
    Settle();
    EXPECT_TRUE(first->Closed());
    // With the one dialog gone, the back key finds nothing to close and is reported as not
    // handled.
    EXPECT_TRUE(layers->OnBack() == false);
    EXPECT_THAT(firstAnswers, ElementsAre(-1));

    DialogLayer* second = Open();
    second->SetupTwoButton("OK", "キャンセル");
    std::vector<ExButton*> buttons = Buttons(second);
    // The buttons are kept because buttons[0] is clicked below, after its dialog has closed.
    for (ExButton* button : buttons) Keep(button);
    UiKitTest::Click(buttons[1]);
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(buttons[0]);  // the dialog has gone: nothing more
    // A single 1 shows both that closing by a button adds no -1 and that the late click is not
    // heard.
    EXPECT_THAT(answers, ElementsAre(1));
}

TEST_F(DialogTest, RemovalAndDisposalReportMinusOne) {
    DialogLayer* removed = Open(LayerType::System);
    std::vector<std::int32_t> removedAnswers;
    auto sub = removed->ButtonObs().Subscribe([&](std::int32_t index) { removedAnswers.push_back(index); });
    Await(layers->RemoveAsync(LayerType::System, {SubLayerType::Dialog}));
    EXPECT_THAT(removedAnswers, ElementsAre(-1));

    DialogLayer* disposed = Open();
    // Needs no wait: the -1 and the closed state are both expected before the clock moves again.
    disposed->Dispose();
    EXPECT_THAT(answers, ElementsAre(-1));
    EXPECT_TRUE(disposed->Closed());
}

TEST_F(DialogTest, TheButtonStreamEndsWithTheDialog) {
    DialogLayer* dialog = Open();
    bool completed = false;
    auto sub = dialog->ButtonObs().Subscribe([](std::int32_t) {}, [&] { completed = true; });
    dialog->AddPositiveButton("OK");
    UiKitTest::Click(Buttons(dialog)[0]);
    // Past the closing fade.
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(completed);
    // Subscribing to a stream that has already ended must complete at once, within the Subscribe
    // call, so that a late listener is not left waiting.
    bool lateCompleted = false;
    auto late = dialog->ButtonObs().Subscribe([](std::int32_t) {}, [&] { lateCompleted = true; });
    EXPECT_TRUE(lateCompleted);
}

TEST_F(DialogTest, ASubscriberMayDestroyTheDialogWhileItHearsTheAnswer) {
    DialogLayer* dialog = Open();
    dialog->AddPositiveButton("OK");
    ExButton* button = Keep(Buttons(dialog)[0]);
    auto destroyer = dialog->ButtonObs().Subscribe([dialog](std::int32_t) {
        // DestroyImmediate acts inside the callback, while the click and the stream's delivery are
        // still on the call stack.
        Engine::Object::DestroyImmediate(dialog->gameObject());
    });
    UiKitTest::Click(button);
    // The 0 stands alone: being destroyed after it has answered must not make the dialog report -1
    // as well.
    EXPECT_THAT(answers, ElementsAre(0));
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::Dialog));
}

// ---- opening

TEST_F(DialogTest, AddDialogOpensAFurtherDialogEachTimeAndAnnouncesIt) {
    std::vector<bool> closing;
    // The outer stream hands over one inner bool stream per dialog added, and the values of all of
    // them are gathered in closing.
    auto announced = layers->DialogAddObservable().Subscribe([&](Engine::Rx::Observable<bool> stream) {
        stream.Subscribe([&](bool value) { closing.push_back(value); });
    });
    DialogLayer* lower = Open(LayerType::System);
    DialogLayer* upper = Open(LayerType::System);
    EXPECT_NE(lower, upper);
    // GetFirst finds the dialog opened last, so the back key below closes upper and leaves lower
    // in place.
    EXPECT_EQ(layers->GetFirst<DialogLayer>(LayerType::System, SubLayerType::Dialog), upper);

    EXPECT_TRUE(layers->OnBack());
    Settle();
    // Two dialogs were opened and one closed, yet a single true and false are expected, so lower
    // has added nothing while it stays open.
    EXPECT_THAT(closing, ElementsAre(true, false));
    EXPECT_EQ(layers->GetFirst<DialogLayer>(LayerType::System, SubLayerType::Dialog), lower);
}

TEST_F(DialogTest, ShowSimpleDialogPutsTheMessageAndOneOkButtonOnTheFrontLayer) {
    DialogLayer* dialog = Keep(Await(layers->ShowSimpleDialog("保存しました")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Key(), LayerType::Front);
    EXPECT_EQ(dialog->message->text(), "保存しました");
    // This dialog did not come from Open, so answers does not hear it and the test subscribes for
    // itself.
    std::vector<std::int32_t> got;
    auto sub = dialog->ButtonObs().Subscribe([&](std::int32_t index) { got.push_back(index); });
    std::vector<ExButton*> buttons = Buttons(dialog);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(LabelOf(buttons[0]), "OK");
    UiKitTest::Click(buttons[0]);
    EXPECT_THAT(got, ElementsAre(0));
}

TEST_F(DialogTest, LabelsTakeThePaletteColourOfTheirKindAndTheReverseSetupSwapsOnlyTheColours) {
    auto palette = std::make_shared<Engine::ColorPalette>("DialogColours");
    palette->SetColor("Dialog/Positive", {0, 0.5f, 1, 1});
    palette->SetColor("Dialog/Negative", {0.4f, 0.4f, 0.4f, 1});
    // The active palette is shared by the whole program, so the end of the test sets it back to
    // none.
    Engine::ColorPaletteStore::SetActivePalette(palette);
    DialogLayer* dialog = Open();
    // The colour names are set before the buttons are added, so that each label can take its
    // colour when it is made.
    dialog->positiveColor = {"Dialog/Positive"};
    dialog->negativeColor = {"Dialog/Negative"};
    const Engine::Color positive{0, 0.5f, 1, 1};
    const Engine::Color negative{0.4f, 0.4f, 0.4f, 1};
    auto colourOf = [](ExButton* button) { return button->GetComponentInChildren<Engine::Text>(true)->color(); };

    dialog->SetupTwoButton("OK", "Cancel");
    dialog->AddButton(Tamsine::UI::DialogButtonType::Negative, "Later");
    std::vector<ExButton*> buttons = Buttons(dialog);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(colourOf(buttons[0]), positive);
    EXPECT_EQ(colourOf(buttons[1]), negative);
    EXPECT_EQ(colourOf(buttons[2]), negative);

    // Removes all three buttons, so the two added next are the only ones Buttons returns.
    dialog->AddBody("Again?");
    dialog->SetupTwoButtonReverseColor("Delete", "Keep");
    buttons = Buttons(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(LabelOf(buttons[0]), "Delete");
    // The labels keep the order of the arguments; the first button takes the negative colour and
    // the second the positive one.
    EXPECT_EQ(colourOf(buttons[0]), negative);
    EXPECT_EQ(colourOf(buttons[1]), positive);
    UiKitTest::Click(buttons[0]);
    clock.AdvanceFrames(3);
    // The index keeps counting over the reset: three buttons came before.
    EXPECT_THAT(answers, ElementsAre(3));
    Engine::ColorPaletteStore::SetActivePalette(std::shared_ptr<Engine::ColorPalette>());
}

}  // namespace
}  // namespace DialogLayerTest
