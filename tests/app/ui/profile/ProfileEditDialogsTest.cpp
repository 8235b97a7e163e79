/*
 * Tests the rules of the profile's id, confirmation, name and self-introduction dialogs. Text goes
 * in as a platform message to the native field, the server's answer is set by hand on the id
 * dialog's status property, and the results are read from the cautions, the done button and the
 * dialogs' streams. The dialogs only report what was entered, and the test plays the opener that
 * would act on it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProfileEditDialogFixture.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "app/ui/widget/ExTmpText.h"
#include "tests/support/CaseName.h"

namespace ProfileViewTesting {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::ProfileIdConfirmView;
using Status = ProfileEditIdView::ServerIdCheckStatus;

// Serves both as the dialog's default and as a typed text, which gives the case of an id that was
// not changed.
constexpr const char* CurrentId = "rina_01";

class ProfileEditDialogsTest : public ProfileEditDialogFixture {
protected:
    // The default is set before the frames run, so the field holds the current id when a test
    // begins to type. A null return is left for the caller to assert on.
    ProfileEditIdView* OpenIdDialog() {
        auto* dialog = OpenLayer<ProfileEditIdView>(SubLayerType::ProfileIdEditView);
        if (!dialog) return nullptr;
        dialog->SetDefaultId(CurrentId);
        clock.AdvanceFrames(3);
        return dialog;
    }
    // Looks at the object's own flag only: a caution can count as active while the root above it
    // is hidden. A missing object counts as inactive.
    static bool Active(const Engine::ObjectRef<Engine::GameObject>& go) { return go.Get() && go->activeSelf(); }
};

// ---- the user id dialog

enum class Caution { None, Length, Format, LengthAndFormat, Taken };

// One typed text with the server's answer to it, and what the dialog must then show. The local
// rules count as well: an Available answer does not open done for a text that breaks them.
struct IdCase {
    std::string name;
    std::string text;
    Status answer;
    // None means that none of the three caution objects is active; the root around them is still
    // expected to be.
    Caution caution;
    bool done;
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

class IdDialogTest : public ProfileEditDialogsTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(IdDialogTest, TheLocalCheckAndTheServersAnswerGiveTheCautionAndDone) {
    const IdCase& c = GetParam();
    auto* dialog = OpenIdDialog();
    ASSERT_NE(dialog, nullptr);
    // The typed text reaches the field as a message to its receiver, so the native side must exist
    // first.
    ASSERT_TRUE(dialog->idInput->IsNativeUiCreated());
    int cancels = 0;
    auto cancelSubscription = dialog->IdCheckCancelObs().Subscribe([&](const Engine::Rx::Unit&) { ++cancels; });

    Type(dialog->idInput.Get(), c.text);
    EXPECT_EQ(dialog->IdInputRp().Value(), c.text);
    // Typing the current id again changes nothing, so no cancel or loading state is expected for
    // that case.
    if (c.text != CurrentId) {
        // Typing shuts done and waits for the next answer.
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));
        EXPECT_TRUE(Active(dialog->loadingRoot));
        EXPECT_FALSE(Active(dialog->cautionRoot));
    }
    // Going through Checking makes each answer a change of status, even None in the case without
    // an answer.
    dialog->ServerIdCheckStatusRp().SetValue(Status::Checking);
    EXPECT_TRUE(Active(dialog->loadingRoot));
    dialog->ServerIdCheckStatusRp().SetValue(c.answer);

    EXPECT_FALSE(Active(dialog->loadingRoot));
    EXPECT_TRUE(Active(dialog->cautionRoot));
    // The combined caution is split into its two objects, which are shown independently of each
    // other.
    const bool length = c.caution == Caution::Length || c.caution == Caution::LengthAndFormat;
    const bool format = c.caution == Caution::Format || c.caution == Caution::LengthAndFormat;
    EXPECT_EQ(Active(dialog->idLengthCautionObject), length);
    EXPECT_EQ(Active(dialog->idFormatCautionObject), format);
    EXPECT_EQ(Active(dialog->cantUseIdCautionObject), c.caution == Caution::Taken);
    // Done needs a changed id, a clean local check and the server's Available; the cases without
    // an answer and with the owner's own id both leave it shut.
    EXPECT_EQ(DoneOpen(dialog->doneButton.Get()), c.done);
    cancelSubscription.Dispose();
}

// Lengths are tried on both sides of the limits: 2 and 3, 30 and 31. The four full-width letters
// are 12 bytes long but break only the format. An empty text gives the length caution alone,
// though it does not fit the pattern either. The line break case matters because in some regex
// dialects a closing $ also matches just before a final line break.
INSTANTIATE_TEST_SUITE_P(
    Ids, IdDialogTest,
    ::testing::Values(IdCase{"TwoCharacters", "ab", Status::Available, Caution::Length, false},
                      IdCase{"ThreeCharacters", "a.b", Status::Available, Caution::None, true},
                      IdCase{"ThirtyCharacters", std::string(30, 'a'), Status::Available, Caution::None, true},
                      IdCase{"ThirtyOneCharacters", std::string(31, 'a'), Status::Available, Caution::Length, false},
                      IdCase{"UpperCase", "Rina_02", Status::Available, Caution::Format, false},
                      IdCase{"Hyphen", "rina-02", Status::Available, Caution::Format, false},
                      IdCase{"ShortAndUpperCase", "Ab", Status::Available, Caution::LengthAndFormat, false},
                      IdCase{"Empty", "", Status::Available, Caution::Length, false},
                      IdCase{"TrailingLineBreak", "rina_02\n", Status::Available, Caution::Format, false},
                      IdCase{"FullWidthLetters", "ｒｉｎａ", Status::Available, Caution::Format, false},
                      IdCase{"TheCurrentIdTakenByItsOwner", CurrentId, Status::Unavailable, Caution::None, false},
                      IdCase{"AFreeId", "mio.02_x", Status::Available, Caution::None, true},
                      IdCase{"ATakenId", "taken_id", Status::Unavailable, Caution::Taken, false},
                      IdCase{"NoAnswer", "mio.02_x", Status::None, Caution::None, false}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(ProfileEditDialogsTest, TheIdDialogSendsTheTypedIdAndShutsDoneAgainWhenTheTextChanges) {
    auto* dialog = OpenIdDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> edited;
    int cancels = 0;
    auto editedSubscription = dialog->IdEditedObs().Subscribe([&](const std::string& id) { edited.push_back(id); });
    auto cancelSubscription = dialog->IdCheckCancelObs().Subscribe([&](const Engine::Rx::Unit&) { ++cancels; });

    Type(dialog->idInput.Get(), "mio_02");
    // The test stands in for the server: without this line done would stay shut and the press
    // below would send nothing.
    dialog->ServerIdCheckStatusRp().SetValue(Status::Available);
    ASSERT_TRUE(DoneOpen(dialog->doneButton.Get()));
    Press(dialog->doneButton->button.Get());
    // The typed id goes out once, and only on the press, not while typing.
    EXPECT_EQ(edited, std::vector<std::string>{"mio_02"});
    EXPECT_FALSE(dialog->Closed()) << "the opener closes it";

    // The same text reported again is no change.
    Type(dialog->idInput.Get(), "mio_02");
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(DoneOpen(dialog->doneButton.Get()));

    // An answer for the earlier text must not open done for the new one.
    Type(dialog->idInput.Get(), "mio_03");
    // Each real change of the text raises one more cancel, so that the opener can drop the check
    // for the old text.
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));
    EXPECT_TRUE(Active(dialog->loadingRoot));

    Press(dialog->clearButton.Get());
    // Clearing goes the same way as typing: it cancels the running check and empties the property
    // along with the field.
    EXPECT_EQ(cancels, 3);
    EXPECT_EQ(dialog->idInput->Text(), "");
    EXPECT_EQ(dialog->IdInputRp().Value(), "");
    // The length caution comes from the local check, as no new answer was set after the clearing.
    EXPECT_TRUE(Active(dialog->idLengthCautionObject));
    Press(dialog->doneButton->button.Get());
    EXPECT_EQ(edited.size(), 1u) << "done is shut for an empty field";
    // The callbacks hold references to locals of this test, while the dialog lives until the
    // fixture is torn down, so they are released here.
    editedSubscription.Dispose();
    cancelSubscription.Dispose();
}

TEST_F(ProfileEditDialogsTest, ABrokenIdPatternAcceptsNothing) {
    auto* dialog = OpenIdDialog();
    ASSERT_NE(dialog, nullptr);
    // An unclosed bracket cannot be compiled as a pattern; the check must then refuse the id and
    // show the format caution rather than throw.
    dialog->idRegex = "^[a-z";
    EXPECT_FALSE(dialog->ValidateId("mio_02"));
    EXPECT_TRUE(Active(dialog->idFormatCautionObject));
    // This pattern allows a hyphen, which the template's own refuses, so the next check can only
    // pass if the new pattern is really in use.
    dialog->idRegex = "^[a-z0-9._-]+$";
    EXPECT_TRUE(dialog->ValidateId("mio-02")) << "the template's pattern is read again when it changes";
}

TEST_F(ProfileEditDialogsTest, TheIdDialogMayBeClosedFromItsOwnDoneHandler) {
    auto* dialog = OpenIdDialog();
    ASSERT_NE(dialog, nullptr);
    // The close is called from inside the done stream's own emission, so the dialog must bear
    // being closed while it is still notifying.
    auto subscription = dialog->IdEditedObs().Subscribe([&](const std::string&) { dialog->Close(true); });
    Type(dialog->idInput.Get(), "mio_02");
    dialog->ServerIdCheckStatusRp().SetValue(Status::Available);
    Press(dialog->doneButton->button.Get());
    // Press has already let half a second pass; these frames let the rest of the closing finish.
    clock.AdvanceFrames(3);
    EXPECT_TRUE(dialog->Closed());
    subscription.Dispose();
}

// ---- the confirmation

TEST_F(ProfileEditDialogsTest, TheConfirmationShowsTheNewIdAsTypedAndReportsItsButton) {
    auto* confirm = OpenLayer<ProfileIdConfirmView>(SubLayerType::ProfileIdDialog);
    ASSERT_NE(confirm, nullptr);
    int confirmed = 0;
    auto subscription = confirm->OnConfirmObs().Subscribe([&](const Engine::Rx::Unit&) { ++confirmed; });
    // Tags in the id must show as typed. Both the text and the switched-off rich text are checked,
    // as the text alone would read the same if the tags were drawn as styles.
    confirm->Setup("<b>mio</b>");
    EXPECT_EQ(confirm->newIdText->text(), "<b>mio</b>");
    EXPECT_FALSE(confirm->newIdText->supportRichText());
    Press(confirm->confirmButton.Get());
    EXPECT_EQ(confirmed, 1);
    subscription.Dispose();
}

// ---- the name dialog

struct NameCase {
    std::string name;
    std::string text;
    // Whether done is open after the text was typed over the default name, Rina.
    bool done;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameDialogTest : public ProfileEditDialogsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameDialogTest, DoneIsOpenForAChangedNameOfOneToThirtyUnits) {
    auto* dialog = OpenLayer<ProfileNameEditView>(SubLayerType::ProfileNameEditView);
    ASSERT_NE(dialog, nullptr);
    dialog->SetDefaultName("Rina");
    clock.AdvanceFrames(3);
    // The field still holds the default, and an unchanged name has nothing to send.
    EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));
    Type(dialog->nameInput.Get(), GetParam().text);
    EXPECT_EQ(DoneOpen(dialog->doneButton.Get()), GetParam().done);
}

// The limit counts UTF-16 units, not bytes or visible characters: the emoji is 2, so with 28
// letters it makes 30 and passes, with 29 it makes 31 and fails. Thirty kana pass although they
// take 90 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, NameDialogTest,
    ::testing::Values(NameCase{"Empty", "", false}, NameCase{"Unchanged", "Rina", false}, NameCase{"OneUnit", "R", true},
                      // A surrogate pair counts two units.
                      NameCase{"ThirtyUnitsWithASurrogatePair", "😀" + std::string(28, 'a'), true},
                      NameCase{"ThirtyOneUnitsWithASurrogatePair", "😀" + std::string(29, 'a'), false},
                      NameCase{"ThirtyKana", Repeat("あ", 30), true}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(ProfileEditDialogsTest, TheNameDialogSendsTheFieldsTextAndClearEmptiesIt) {
    auto* dialog = OpenLayer<ProfileNameEditView>(SubLayerType::ProfileNameEditView);
    ASSERT_NE(dialog, nullptr);
    dialog->SetDefaultName("Rina");
    clock.AdvanceFrames(3);
    EXPECT_EQ(dialog->nameInput->Text(), "Rina");
    std::vector<std::string> edited;
    auto subscription = dialog->NameEditedObs().Subscribe([&](const std::string& name) { edited.push_back(name); });
    Type(dialog->nameInput.Get(), "Mio");
    Press(dialog->doneButton->button.Get());
    // The handler only records the name, so the dialog stays open and the test can go on with the
    // same field.
    EXPECT_EQ(edited, std::vector<std::string>{"Mio"});
    Press(dialog->clearButton.Get());
    EXPECT_EQ(dialog->nameInput->Text(), "");
    EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));
    // A new default equal to the text shuts done.
    Type(dialog->nameInput.Get(), "Mio");
    // The text stays and the default moves to it: done must be worked out again when the default
    // changes, not only when the text does.
    dialog->SetDefaultName("Mio");
    EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));
    subscription.Dispose();
}

// ---- the self-introduction dialog

TEST_F(ProfileEditDialogsTest, TheCounterShowsTheUnitsLeftAfterEachChangeAndEmptyingCountsAsAChange) {
    auto* dialog = OpenLayer<ProfileCommentEditView>(SubLayerType::ProfileCommentEditView);
    ASSERT_NE(dialog, nullptr);
    // Reads the label anew at each call, so the checks see what is shown at that moment.
    auto counter = [&] { return dialog->remainCommentCountText->text(); };
    // With no text set yet the whole allowance of 320 is left.
    EXPECT_EQ(counter(), "320");
    dialog->SetDefaultComment("よろしく");
    clock.AdvanceFrames(3);
    EXPECT_EQ(counter(), "316");
    // Setting the default fills the field and moves the counter but is not an edit, so done stays
    // shut.
    EXPECT_FALSE(DoneOpen(dialog->doneButton.Get()));

    // The steps run in order on one open dialog, so each one is a change from the text of the step
    // before it.
    struct Step {
        std::string text;
        std::string counter;
        bool done;
    };
    // The counter is 320 less the UTF-16 units: four kana and an emoji are 4 + 2 = 6, leaving 314,
    // and a line break counts as one. Past the limit the counter goes below zero and done stays
    // open. Done is shut only for the text equal to the default, so emptying the field opens it.
    const Step steps[] = {
        {"よろしくね", "315", true},
        {"よろしく", "316", false},
        {"よろしく😀", "314", true},
        {"a\nb", "317", true},
        {Repeat("a", 320), "0", true},
        {Repeat("a", 321), "-1", true},
        {"", "320", true},
    };
    std::vector<std::string> edited;
    auto subscription = dialog->CommentEditedObs().Subscribe([&](const std::string& text) { edited.push_back(text); });
    for (const Step& step : steps) {
        // Names the failing step by its first 20 bytes, which keeps the two texts of over 300
        // letters short.
        SCOPED_TRACE(step.text.substr(0, 20));
        Type(dialog->commentInput.Get(), step.text);
        EXPECT_EQ(counter(), step.counter);
        EXPECT_EQ(DoneOpen(dialog->doneButton.Get()), step.done);
    }
    Press(dialog->doneButton->button.Get());
    // The last step left the field empty, and that empty text is sent as a valid edit.
    EXPECT_EQ(edited, std::vector<std::string>{""});
    subscription.Dispose();
}

// ---- the fields

TEST_F(ProfileEditDialogsTest, EveryDialogHidesItsFieldWhenAskedAndWhenItCloses) {
    // A generic lambda, as the three dialogs are of different types and need only share
    // ShowEditText and Close.
    auto check = [&](auto* dialog, Brivel::Input::NativeEditText* field) {
        ASSERT_NE(dialog, nullptr);
        clock.AdvanceFrames(3);
        ASSERT_TRUE(field->IsNativeUiCreated());
        // Taken while the field is surely there, for the message printed after the dialog has
        // closed.
        const std::string receiver = field->ReceiverName();
        EXPECT_TRUE(FieldShown(field));
        dialog->ShowEditText(false);
        EXPECT_FALSE(FieldShown(field));
        dialog->ShowEditText(true);
        EXPECT_TRUE(FieldShown(field));
        // Forgets the calls made so far, so that a hide found below can only come from the
        // closing.
        native->ClearCalls();
        dialog->Close(false);
        // Gives the dialog a second, in steps of a quarter, to close before the calls are
        // searched.
        clock.AdvanceSeconds(1, 0.25);
        bool hidden = false;
        for (const auto& call : native->Calls()) hidden = hidden || call.method == "hide";
        EXPECT_TRUE(hidden) << receiver;
    };
    // The dialogs are opened one after the other, each closed by the check before the next is
    // opened, so the recorded calls belong to one closing at a time.
    auto* name = OpenLayer<ProfileNameEditView>(SubLayerType::ProfileNameEditView);
    check(name, name->nameInput.Get());
    auto* id = OpenLayer<ProfileEditIdView>(SubLayerType::ProfileIdEditView);
    check(id, id->idInput.Get());
    auto* comment = OpenLayer<ProfileCommentEditView>(SubLayerType::ProfileCommentEditView);
    check(comment, comment->commentInput.Get());
}

}  // namespace
}  // namespace ProfileViewTesting
