// The drafts presenter over the real drafts screen, the real saved-drafts model on a temporary
// database and the app's layer facade, under the test clock: the count against the limit, deleting
// in delete mode with its toast, the empty list, back in both modes, the expired-rental dialog
// however it closes, picking a draft to adjust or to finish (a post of several pictures only to
// adjust, a deleted one never), a draft gone meanwhile, one screen at a time, and the
// presenter disposed or destroyed while an opening is still loading or from inside its streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/coord/draft/Model.h"
#include "app/coord/draft/Presenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace DraftPresenterTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::Draft::Model;
using Tamsine::Coord::Draft::Presenter;
using Tamsine::UI::CoordDraftListView;
using Tamsine::UI::DialogLayer;
using ViewState = Presenter::ViewState;

// What SelectDraftObs published, with whether the working copy held the draft at that moment.
struct Heard {
    // Filled from inside the SelectDraftObs callback, since the state at that moment is what the
    // tests judge; read afterwards, a draft stored too late would look the same as one stored in
    // time.
    std::int32_t draftId = 0;
    bool isCustom = false;
    bool heldByWorkingCopy = false;
};

// Owns the chain the tests work on: the accessor, the model built on it, and the presenter built
// on the model and the layer facade. The stream callbacks capture this, so the subscriptions must
// end before the counters and hooks below go away.
class DraftPresenterFixture : public UiKitTest::UiKitFixture {
protected:
    // The templates are registered and a palette is made active before the presenter exists, so a
    // screen opened by a test finds both. The default palette is set only when none is active;
    // whatever was active is kept for the destructor.
    DraftPresenterFixture() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        if (!previousPalette) Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("drafts-user");
        model = std::make_unique<Model>(db.get());
        Build();
    }
    // The order runs from user to used: subscriptions first, so the presenter's going does not
    // call back into a half-dismantled fixture, then the presenter, the model it refers to, the
    // layers, and the database last. The frame advanced in between runs while the database is
    // still there, with the layers already gone.
    ~DraftPresenterFixture() override {
        listening.Dispose();
        presenter.reset();
        model.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // A presenter over the model, with its two streams written down.
    void Build() {
        // The presenter gets a plain pointer to the layers and a reference to the model and owns
        // neither, so both have to outlive it.
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), layers.get(), *model);
        listening.Add(presenter->SelectDraftObs().Subscribe([this](const Presenter::Selection& selection) {
            // Looks for the published id in the working copy while the publication is still
            // running. A presenter that published first and stored afterwards would leave false
            // here.
            bool held = false;
            for (const auto& working : db->PostTempDraftAccessor().GetAll())
                held = held || working.DraftId == selection.first.Id;
            // The ids are copied before the hook runs, because the hook may destroy the presenter;
            // nothing of the selection is used after it.
            selections.push_back({selection.first.Id, selection.second, held});
            if (onSelection) onSelection();
        }));
        // The second callback counts the end of the stream, which a test expects exactly once even
        // after two calls of Dispose.
        listening.Add(presenter->DraftListViewBackObs().Subscribe(
            [this](const Engine::Rx::Unit&) {
                ++backs;
                if (onBack) onBack();
            },
            [this] { ++streamEnds; }));
    }

    // Ordinary saved drafts of one picture each, a little apart; their ids oldest first.
    std::vector<std::int32_t> SaveDrafts(int count) {
        // Two frames pass before each save so that the drafts differ in time and their order is
        // settled. The returned ids run oldest first and the screen lists newest first: after
        // SaveDrafts(3) the top row is ids[2]. A save that fails adds no id, so the size of the
        // result tells whether all went in.
        std::vector<std::int32_t> ids;
        for (int i = 0; i < count; ++i) {
            clock.AdvanceFrames(2);
            Tamsine::SaveData::PostTempDraftData working;
            working.CurrentType = Tamsine::UI::NewPostType::Avatar;
            const auto saved =
                db->PostDraftAccessor().UpdatePostDrafts({working}, ScreenText::NumberedPicture(i)->EncodeToPNG());
            if (saved) ids.push_back(saved->Id);
        }
        return ids;
    }
    // A saved post of two pictures.
    std::int32_t SaveMultiDraft() {
        // Both pages carry the type Multi and differ in their index, 0 and 1; they are saved in
        // one call and become one draft with one id. A failed save gives 0, which the caller has
        // to check.
        clock.AdvanceFrames(2);
        std::vector<Tamsine::SaveData::PostTempDraftData> pages(2);
        for (int page = 0; page < 2; ++page) {
            pages[page].CurrentType = Tamsine::UI::NewPostType::Multi;
            pages[page].PostIndex = page;
        }
        const auto saved = db->PostDraftAccessor().UpdatePostDrafts(pages, ScreenText::NumberedPicture(9)->EncodeToPNG());
        return saved ? saved->Id : 0;
    }
    // A rental draft whose items expired a minute ago.
    std::int32_t SaveExpiredRentalDraft() {
        // The end time is taken from the same clock the test advances, one minute before now, so
        // the draft has already expired when it is saved. Saved last, it is also the newest and
        // stands in the top row.
        clock.AdvanceFrames(2);
        Tamsine::SaveData::RentalPostTempDraftData rental;
        rental.ShopId = "shop-7";
        const Engine::DateTime ended = Tamsine::TimeUtility::UtcNow().AddMinutes(-1);
        return db->PostDraftAccessor().UpdateRentalPostDraft(rental, ScreenText::NumberedPicture(5)->EncodeToPNG(), ended).Id;
    }

    // Moves test time only, without really waiting. The default half second is used after opening
    // and closing, and 0.3 s after most presses.
    void Settle(double seconds = 0.5) { clock.AdvanceSeconds(seconds); }
    // Waits for the opening task and then lets the screen come to rest. With an expired rental
    // draft the dialog is still up on return. The result is null when no screen stayed, so callers
    // assert on it before using the view.
    CoordDraftListView* Open() {
        Await(presenter->OpenDraftMenu(), 30);
        Settle();
        return presenter->DraftListView();
    }
    // Null both when no screen is open and when the test has already destroyed the presenter, so
    // the helpers below can be called in either state.
    CoordDraftListView* View() const { return presenter ? presenter->DraftListView() : nullptr; }
    // Without a screen this gives a text no count can equal, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string CountText() const {
        CoordDraftListView* view = View();
        return view && view->DraftCountText() ? view->DraftCountText()->text() : "(no screen)";
    }
    std::vector<std::int32_t> RowIds() const {
        // The loop ends at the first place for which RowAt gives null. A row without data is
        // written down as -1, so it shows up in a comparison instead of being skipped.
        std::vector<std::int32_t> ids;
        if (CoordDraftListView* view = View())
            for (int i = 0; Tamsine::UI::CoordDraftListItem* row = view->RowAt(i); ++i)
                ids.push_back(row->ItemData() ? row->ItemData()->draftId : -1);
        return ids;
    }
    std::vector<std::int32_t> StoredIds() const {
        // Keeps the order the store gives, which the tests expect to be newest first, as on the
        // screen. Reading the store beside RowIds tells a draft really deleted from one that only
        // left the list.
        std::vector<std::int32_t> ids;
        for (const auto& draft : db->PostDraftAccessor().GetAll()) ids.push_back(draft.Id);
        return ids;
    }
    // Drafts screens on the Front layer that have not closed.
    int OpenScreens() const {
        // Screens already closed but still held by the layer are left out; counting them would
        // report a second screen just after a close.
        int open = 0;
        for (auto* screen : layers->GetAll<CoordDraftListView>(LayerType::Front, SubLayerType::CoordDraftListView))
            if (!screen->Closed()) ++open;
        return open;
    }
    std::vector<DialogLayer*> OpenDialogs() const {
        std::vector<DialogLayer*> open;
        for (auto* dialog : layers->GetAll<DialogLayer>(LayerType::Front, SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    static std::vector<Tamsine::UI::ExButton*> Buttons(DialogLayer& dialog) {
        // A dialog without a content root gives an empty list, so a test has to check for a button
        // before taking the first one.
        std::vector<Tamsine::UI::ExButton*> buttons;
        if (dialog.contentRoot)
            for (auto* button : dialog.contentRoot->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>())
                buttons.push_back(button);
        return buttons;
    }
    static std::vector<std::string> ButtonLabels(DialogLayer& dialog) {
        // A button without a text adds an empty string, so the number of labels still equals the
        // number of buttons.
        std::vector<std::string> labels;
        for (auto* button : Buttons(dialog)) {
            auto* label = button->GetComponentInChildren<Engine::Text>(true);
            labels.push_back(label ? label->text() : "");
        }
        return labels;
    }
    std::vector<std::string> Toasts() const {
        // One entry for each toast still up, so comparing with a one-element list also proves that
        // deleting several drafts raised a single toast.
        std::vector<std::string> texts;
        for (auto* toast : layers->GetAll<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast))
            if (!toast->Closed()) texts.push_back(toast->messageText ? toast->messageText->text() : "");
        return texts;
    }
    // Into delete mode, the rows at these places ticked, and deleted.
    void DeleteRows(const std::vector<int>& places) {
        // A failed assertion in here leaves only this helper, not the test that called it; the
        // checks after the call still run and then fail on the unchanged count.
        ASSERT_NE(View(), nullptr);
        View()->PressDeleteIcon();
        Settle(0.3);
        ASSERT_EQ(presenter->CurrentState(), ViewState::Delete);
        // Places refer to the list as it stood on entering delete mode, since ticking removes
        // nothing yet. With three drafts, {0, 1} ticks ids[2] and ids[1] and leaves ids[0].
        for (int place : places) {
            ASSERT_TRUE(View()->PressRow(place));
            Settle(0.3);
        }
        View()->PressDeleteConfirm();
        Settle(0.3);
    }

    // Declared first and therefore destroyed after all the members below it, the database
    // included.
    Engine::ScopedPaths paths;
    // May be null when no palette was active before; the destructor hands back whatever is kept
    // here.
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Model> model;
    std::unique_ptr<Presenter> presenter;
    Engine::CompositeDisposable listening;
    std::vector<Heard> selections;
    int backs = 0;
    int streamEnds = 0;
    // Empty unless a test sets them. They run inside the presenter's own publication, which is how
    // the last tests destroy it from within its streams.
    std::function<void()> onSelection;
    std::function<void()> onBack;
};

using DraftPresenterTest = DraftPresenterFixture;

// Follows one deletion through every place it must show: the header count goes from 3/12 to 1/12,
// the rows and the store both keep only ids[0], the state returns to Select and one toast appears.
// The screen itself stays and no back is reported.
TEST_F(DraftPresenterTest, ThreeDraftsCountAgainstTwelveAndDeletingTwoLeavesOneWithTheToast) {
    const auto ids = SaveDrafts(3);
    ASSERT_EQ(ids.size(), 3u);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CountText(), "3/12");
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{ids[2], ids[1], ids[0]}));
    EXPECT_TRUE(OpenDialogs().empty()) << "no rental draft has expired";

    DeleteRows({0, 1});
    EXPECT_EQ(CountText(), "1/12");
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{ids[0]}));
    EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{ids[0]}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"下書きを削除しました"}));
    EXPECT_EQ(OpenScreens(), 1);
    // The toast goes by itself; nothing waited for it.
    Settle(3);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(OpenScreens(), 1);
    EXPECT_EQ(backs, 0);
}

// Ticks every row, so 2 - 2 leaves nothing to select. The screen must still return to select mode
// and announce the deletion as it does when drafts remain.
TEST_F(DraftPresenterTest, DeletingTheLastDraftsCountsZero) {
    const auto ids = SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    DeleteRows({0, 1});
    EXPECT_EQ(CountText(), "0/12");
    EXPECT_TRUE(RowIds().empty());
    EXPECT_TRUE(StoredIds().empty());
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"下書きを削除しました"}));
}

TEST_F(DraftPresenterTest, WithoutDraftsTheScreenCountsZeroAndOffersNothingToPick) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CountText(), "0/12");
    EXPECT_TRUE(RowIds().empty());
    // With nothing listed the hint takes the place of the rows, and both the delete icon and the
    // footer with its buttons are hidden. The presses further down are sent all the same, to reach
    // the handlers behind the hidden footer.
    EXPECT_TRUE(View()->IsNoneShown());
    EXPECT_FALSE(View()->IsDeleteIconShown());
    EXPECT_FALSE(View()->IsFooterShown());
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_TRUE(OpenDialogs().empty());
    // No row is selected, so neither button hands anything to the scene.
    View()->PressAdjustment();
    View()->PressFinishing();
    Settle(0.3);
    EXPECT_TRUE(selections.empty());
    // A press without a selection must not reach the store either; an empty working copy proves
    // that nothing was prepared and then merely left unpublished.
    EXPECT_TRUE(db->PostTempDraftAccessor().GetAll().empty());
    // Back still leaves.
    View()->PressBack();
    Settle(0.3);
    EXPECT_EQ(backs, 1);
}

// The select mode keeps its row across a visit to delete mode; a deleted row can no longer be
// picked and the first row is selected instead.
struct DeleteSelectedCase {
    const char* name;
    // Places count from 0 in the newest-first list as it was before anything was deleted.
    int selectedPlace;
    std::vector<int> deletedPlaces;
    int pickedPlace;  // among the three drafts, newest first
};
// Found by googletest through the parameter's type, so a failing case prints its name instead of
// its raw bytes.
void PrintTo(const DeleteSelectedCase& deleting, std::ostream* out) { *out << deleting.name; }

class DeleteSelectedTest : public DraftPresenterFixture, public ::testing::WithParamInterface<DeleteSelectedCase> {};

TEST_P(DeleteSelectedTest, AfterDeletingThePickedDraftIsOneStillListed) {
    const DeleteSelectedCase& deleting = GetParam();
    const auto ids = SaveDrafts(3);
    ASSERT_EQ(ids.size(), 3u);
    // The expected draft is looked up in this order fixed before the deletion, because the places
    // on the screen shift once rows are gone.
    const std::vector<std::int32_t> newestFirst{ids[2], ids[1], ids[0]};
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(View()->PressRow(deleting.selectedPlace));
    Settle(0.3);
    DeleteRows(deleting.deletedPlaces);
    ASSERT_EQ(presenter->CurrentState(), ViewState::Select);
    ASSERT_EQ(RowIds().size(), 3u - deleting.deletedPlaces.size());

    // Picks without pressing a row again, so the published draft is the one the screen selected by
    // itself on coming back from delete mode.
    View()->PressAdjustment();
    Settle(0.3);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].draftId, newestFirst[deleting.pickedPlace]);
    EXPECT_TRUE(selections[0].isCustom);
    EXPECT_TRUE(selections[0].heldByWorkingCopy);
}

// With A, B, C newest first: selecting B and deleting it falls back to A, place 0. Deleting A and
// B leaves C, place 2. Selecting C and deleting A moves C up one row, and C must still be picked,
// so the selection follows the draft and not the row number.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeleteSelectedTest,
    ::testing::Values(DeleteSelectedCase{"SelectedDeleted", 1, {1}, 0},
                      DeleteSelectedCase{"SelectedAndFirstDeleted", 1, {0, 1}, 2},
                      DeleteSelectedCase{"OthersDeleted", 2, {0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- back

struct BackCase {
    const char* name;
    bool inDeleteMode;
    bool byBackKey;
};
void PrintTo(const BackCase& backCase, std::ostream* out) { *out << backCase.name; }

class DraftBackTest : public DraftPresenterFixture, public ::testing::WithParamInterface<BackCase> {};

// In delete mode the first back is used up by leaving that mode, so the scene hears 0 backs; in
// select mode it hears 1. Both ways of going back must act alike, hence the four combinations.
TEST_P(DraftBackTest, BackInDeleteModeReturnsToSelectAndInSelectModeIsReported) {
    const BackCase& backCase = GetParam();
    SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    if (backCase.inDeleteMode) {
        View()->PressDeleteIcon();
        Settle(0.3);
        ASSERT_EQ(presenter->CurrentState(), ViewState::Delete);
    }
    // The key has to be reported as handled in both modes; otherwise the layers would treat it as
    // meant for something else.
    if (backCase.byBackKey)
        EXPECT_TRUE(layers->OnBack());
    else
        View()->PressBack();
    Settle(0.3);
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_EQ(backs, backCase.inDeleteMode ? 0 : 1);
    // The scene closes the screen once it has left; the presenter never does on back.
    EXPECT_EQ(OpenScreens(), 1);
    EXPECT_NE(View(), nullptr);
    // Leaving delete mode by back is a cancel, so both drafts are still stored.
    EXPECT_EQ(StoredIds().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Modes, DraftBackTest,
                         ::testing::Values(BackCase{"SelectButton", false, false}, BackCase{"SelectKey", false, true},
                                           BackCase{"DeleteButton", true, false}, BackCase{"DeleteKey", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the expired-rental dialog

enum class DialogClose { OkButton, BackKey, Dispose };
// Serves both the printed parameter and the generated test name, which may hold only letters,
// digits and underscores. The return after the switch covers a value outside the three listed.
const char* NameOf(DialogClose close) {
    switch (close) {
        case DialogClose::OkButton: return "OkButton";
        case DialogClose::BackKey: return "BackKey";
        case DialogClose::Dispose: return "Dispose";
    }
    return "Unknown";
}
void PrintTo(DialogClose close, std::ostream* out) { *out << NameOf(close); }

class ExpiredDialogTest : public DraftPresenterFixture, public ::testing::WithParamInterface<DialogClose> {};

// The removal hangs on the dialog closing and not on its button, so all three ways out must leave
// the same store. The expired draft is saved last and listed first; once it goes, the count drops
// from 3/12 to 2/12.
TEST_P(ExpiredDialogTest, HoweverTheDialogClosesTheExpiredDraftsGoAndTheCountFollows) {
    const auto ordinary = SaveDrafts(2);
    const std::int32_t expired = SaveExpiredRentalDraft();
    ASSERT_NE(Open(), nullptr);
    const auto dialogs = OpenDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    DialogLayer& dialog = *dialogs.front();
    ASSERT_TRUE(dialog.message);
    EXPECT_EQ(dialog.message->text(),
              "一部の下書きで使用している\nアイテムのレンタル期限が過ぎています\n利用できない下書きを削除します");
    EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"OK"}));
    // Nothing goes before the user has been told.
    EXPECT_EQ(CountText(), "3/12");
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{expired, ordinary[1], ordinary[0]}));

    switch (GetParam()) {
        case DialogClose::OkButton:
            Tamsine::UI::ExButton::SetAnyProcess(false);
            UiKitTest::Click(Buttons(dialog).front());
            break;
        case DialogClose::BackKey:
            EXPECT_TRUE(layers->OnBack());
            break;
        // Here the dialog has been shown, so the expired draft is deleted even though the
        // presenter goes away. PendingOpenTest covers the opposite case, where the dialog never
        // appeared and nothing may be deleted.
        case DialogClose::Dispose:
            presenter->Dispose();
            break;
    }
    Settle();
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{ordinary[1], ordinary[0]}));
    // After Dispose there is no view left to read rows or a count from, so this case ends with the
    // store and the closed screen checked.
    if (GetParam() == DialogClose::Dispose) {
        EXPECT_EQ(OpenScreens(), 0);
        return;
    }
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{ordinary[1], ordinary[0]}));
    EXPECT_EQ(CountText(), "2/12");
    // The back key went to the dialog, not to the screen below it.
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    // The next opening has nothing to tell.
    presenter->CloseDraftListView();
    Settle();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(OpenDialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(Closes, ExpiredDialogTest,
                         ::testing::Values(DialogClose::OkButton, DialogClose::BackKey, DialogClose::Dispose),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// ---- picking a draft

class PickTest : public DraftPresenterFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PickTest, APickedDraftIsTheWorkingCopyWhenItIsPublishedAndTheScreenStaysUntilClosed) {
    // True presses the adjust button and false the finish button; the same value must come back as
    // isCustom in the published selection.
    const bool adjust = GetParam();
    const auto ids = SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    // Opening alone must leave the working copy empty. Without this check, a draft held at
    // publication could have been there before the pick.
    EXPECT_TRUE(db->PostTempDraftAccessor().GetAll().empty());
    // The older draft, second in the list.
    ASSERT_TRUE(View()->PressRow(1));
    Settle(0.3);
    if (adjust)
        View()->PressAdjustment();
    else
        View()->PressFinishing();
    Settle(0.3);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].draftId, ids[0]);
    EXPECT_EQ(selections[0].isCustom, adjust);
    EXPECT_TRUE(selections[0].heldByWorkingCopy);
    EXPECT_EQ(OpenScreens(), 1);

    // Closing has two stages: the presenter drops its pointer at once, while the screen itself is
    // gone only after time has passed. The second call further down finds no view and has to do
    // nothing.
    presenter->CloseDraftListView();
    EXPECT_EQ(View(), nullptr) << "forgotten as soon as it starts closing";
    Settle();
    EXPECT_EQ(OpenScreens(), 0);
    presenter->CloseDraftListView();
    EXPECT_EQ(StoredIds().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AdjustOrFinish, PickTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Adjust" : "Finish"); });

// The newest draft is selected on opening; a post of several pictures can only be adjusted.
TEST_F(DraftPresenterTest, AMultiPictureDraftIsOnlyOfferedForAdjusting) {
    // Saved before the post of two pictures, so that post is the newest, stands in row 0 and is
    // the one selected on opening.
    const auto ordinary = SaveDrafts(1);
    const std::int32_t multi = SaveMultiDraft();
    ASSERT_NE(multi, 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(RowIds(), (std::vector<std::int32_t>{multi, ordinary[0]}));
    ASSERT_NE(View()->FinishingButton(), nullptr);
    EXPECT_FALSE(View()->FinishingButton()->IsInteractable());
    // The press is sent although the button is not interactable. Neither a selection nor a working
    // copy may come of it.
    View()->PressFinishing();
    Settle(0.3);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(db->PostTempDraftAccessor().GetAll().empty());

    View()->PressAdjustment();
    Settle(0.3);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].draftId, multi);
    EXPECT_TRUE(selections[0].isCustom);
    EXPECT_TRUE(selections[0].heldByWorkingCopy);
    // One draft becomes two working records here, one for each page, both carrying the draft's id.
    EXPECT_EQ(db->PostTempDraftAccessor().GetAll().size(), 2u) << "both pictures are the working copy";

    // Moving to the ordinary draft must enable the finish button again. The second publication
    // also shows that a first pick uses up neither the screen nor the stream.
    ASSERT_TRUE(View()->PressRow(1));
    Settle(0.3);
    EXPECT_TRUE(View()->FinishingButton()->IsInteractable());
    View()->PressFinishing();
    Settle(0.3);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].draftId, ordinary[0]);
    EXPECT_FALSE(selections[1].isCustom);
    EXPECT_TRUE(selections[1].heldByWorkingCopy);
}

TEST_F(DraftPresenterTest, ADraftGoneFromTheStorePublishesNothing) {
    const auto ids = SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    // The selected (newest) draft goes behind the screen's back.
    const std::vector<std::int32_t> gone{ids[1]};
    // Deleted through the accessor, so the screen still lists and selects the row. The presenter
    // can notice only when it looks the draft up on the press.
    db->PostDraftAccessor().DeleteDrafts(gone);
    View()->PressAdjustment();
    Settle(0.3);
    // Calls the handler directly with an id that no save returned, which covers an unknown draft
    // without needing a row for it.
    presenter->OnSelectDraftData(ids[1] + 1000, false);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(db->PostTempDraftAccessor().GetAll().empty());
    EXPECT_EQ(OpenScreens(), 1);
}

// ---- one screen at a time

TEST_F(DraftPresenterTest, OpeningWhileOpeningOrOpenMakesNoSecondScreenAndNoSecondWiring) {
    SaveDrafts(1);
    // Neither task is awaited before the other starts, so the second call arrives while the first
    // is still loading. The third comes with the screen already open. All of them must complete
    // and leave one screen.
    Engine::Task<void> first = presenter->OpenDraftMenu();
    Engine::Task<void> second = presenter->OpenDraftMenu();
    Await(first, 30);
    Await(second, 30);
    Settle();
    Await(presenter->OpenDraftMenu(), 30);
    Settle();
    EXPECT_EQ(OpenScreens(), 1);
    EXPECT_EQ(CountText(), "1/12");
    // One press is the test for double wiring: had the repeated openings subscribed to the view
    // again, this single back would be counted more than once.
    View()->PressBack();
    Settle(0.3);
    EXPECT_EQ(backs, 1) << "one back, heard once";

    // After it closed, the next opening starts afresh in select mode.
    presenter->CloseDraftListView();
    Settle();
    EXPECT_EQ(presenter->CurrentState(), ViewState::None);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(OpenScreens(), 1);
    EXPECT_EQ(presenter->CurrentState(), ViewState::Select);
    EXPECT_EQ(CountText(), "1/12");
    // The total goes from 1 to 2, so the new screen is wired once and the closed one no longer
    // reports.
    View()->PressBack();
    Settle(0.3);
    EXPECT_EQ(backs, 2);
}

// ---- going away

enum class Gone { Disposed, Destroyed };
struct PendingCase {
    const char* name;
    bool withExpiredRental;  // pending on the dialog rather than on the screen
    Gone gone;
};
void PrintTo(const PendingCase& pending, std::ostream* out) { *out << pending.name; }

class PendingOpenTest : public DraftPresenterFixture, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingOpenTest, AnOpeningThatResumesAfterThePresenterWentLeavesNothingOpen) {
    const PendingCase& pending = GetParam();
    const auto ids = SaveDrafts(1);
    std::optional<std::int32_t> expired;
    if (pending.withExpiredRental) expired = SaveExpiredRentalDraft();
    // Started without waiting, so the test holds the task at the point where it waits for the
    // screen's template.
    Engine::Task<void> opening = presenter->OpenDraftMenu();
    ASSERT_FALSE(opening.IsCompleted()) << "the screen's template loads on a later frame";
    if (pending.withExpiredRental) {
        // Goes one frame at a time and stops as soon as the view exists. A longer step could load
        // the dialog as well, and the task would then no longer be waiting for it.
        for (int i = 0; i < 30 && !View(); ++i) clock.Advance();
        ASSERT_NE(View(), nullptr);
        ASSERT_FALSE(opening.IsCompleted()) << "the dialog's template loads on a later frame";
    }
    if (pending.gone == Gone::Disposed)
        presenter->Dispose();
    else
        presenter.reset();
    Settle();
    // The task must reach its end although its presenter is gone; one left waiting would hang
    // whoever awaits it.
    EXPECT_TRUE(opening.IsCompleted());
    EXPECT_EQ(OpenScreens(), 0);
    EXPECT_TRUE(OpenDialogs().empty());
    // A dialog nobody saw deletes nothing.
    std::vector<std::int32_t> stored = ids;
    // The rental draft was saved later, so it goes in front: the expected store is the expired id
    // followed by ids[0], in the order the store gives.
    if (expired) stored.insert(stored.begin(), *expired);
    EXPECT_EQ(StoredIds(), stored);
    // Runs for the disposed cases only, since the destroyed ones have reset the pointer. Opening
    // again has to complete without making a screen.
    if (presenter) {
        EXPECT_EQ(presenter->DraftListView(), nullptr);
        EXPECT_EQ(presenter->CurrentState(), ViewState::None);
        // Disposed for good.
        Await(presenter->OpenDraftMenu(), 30);
        Settle();
        EXPECT_EQ(OpenScreens(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PendingOpenTest,
    ::testing::Values(PendingCase{"ScreenDisposed", false, Gone::Disposed},
                      PendingCase{"ScreenDestroyed", false, Gone::Destroyed},
                      PendingCase{"DialogDisposed", true, Gone::Disposed},
                      PendingCase{"DialogDestroyed", true, Gone::Destroyed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftPresenterTest, DisposeClosesTheScreenAtOnceEndsTheStreamsAndIsSafeTwice) {
    SaveDrafts(1);
    ASSERT_NE(Open(), nullptr);
    presenter->Dispose();
    presenter->Dispose();
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(presenter->CurrentState(), ViewState::None);
    // Two calls of Dispose, one end of the stream: the second call must find nothing more to do.
    EXPECT_EQ(streamEnds, 1);
    // A single frame is enough here, where CloseDraftListView is given time to settle; disposing
    // does not wait for a closing animation.
    clock.Advance();
    EXPECT_EQ(OpenScreens(), 0);
    // The id is that of a draft still in the store, so the call is refused because the presenter
    // is disposed and not because the draft is missing.
    presenter->OnSelectDraftData(StoredIds().front(), true);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(db->PostTempDraftAccessor().GetAll().empty()) << "a disposed presenter changes no working copy";
}

// The scene may drop the presenter from inside the streams it follows.
TEST_F(DraftPresenterTest, ThePresenterMayBeDestroyedInsideTheSelectionItPublishes) {
    SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    // The presenter is destroyed while its own code is still publishing, so that code must not
    // touch its members once the callback returns. Its screen has to close as well, although
    // nobody calls CloseDraftListView.
    onSelection = [this] { presenter.reset(); };
    View()->PressAdjustment();
    Settle();
    EXPECT_EQ(selections.size(), 1u);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(OpenScreens(), 0);
}

TEST_F(DraftPresenterTest, ThePresenterMayBeDestroyedInsideTheBackItPublishes) {
    SaveDrafts(2);
    ASSERT_NE(Open(), nullptr);
    onBack = [this] { presenter.reset(); };
    // The key still counts as handled even though the presenter dies while handling it.
    EXPECT_TRUE(layers->OnBack());
    Settle();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(OpenScreens(), 0);
    // A later back key finds nothing of it.
    layers->OnBack();
    Settle();
    EXPECT_EQ(backs, 1);
}

// ---- pictures

class DraftPresenterPictureTest : public ScreenText::ViewPictures<DraftPresenterFixture> {
protected:
    // The prefix goes to the picture helper, so the shots named below are kept apart from those of
    // other screens.
    DraftPresenterPictureTest() : ViewPictures("coord_drafts_presenter_") {}
};

TEST_F(DraftPresenterPictureTest, TheCountAndTheDeletedToastAreDrawn) {
    SaveDrafts(3);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("three"), {"下書き", "3/12"}));
    View()->PressDeleteIcon();
    Settle(0.3);
    // The same steps as DeleteRows but without its last 0.3 s, which would come off the time the
    // toast is up.
    for (int place : {0, 1}) {
        View()->PressRow(place);
        Settle(0.3);
    }
    View()->PressDeleteConfirm();
    // Shot lets a second pass: the 1.5 s toast is still up, over the header.
    EXPECT_TRUE(ScreenText::Shows(Shot("deleted"), {"下書きを削除しました"}));
    // With the second spent by the shot, 2.5 s have passed since the deletion, longer than the
    // toast's 1.5 s, so the header can be read again.
    Settle(1.5);
    EXPECT_TRUE(ScreenText::Shows(Shot("after_toast"), {"下書き", "1/12"}));
}

TEST_F(DraftPresenterPictureTest, TheExpiredRentalDialogIsDrawn) {
    SaveDrafts(1);
    SaveExpiredRentalDraft();
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(OpenDialogs().size(), 1u);
    // The message is one text with two line breaks; each of its lines is looked for separately,
    // together with the button.
    EXPECT_TRUE(ScreenText::Shows(Shot("expired"), {"一部の下書きで使用している", "アイテムのレンタル期限が過ぎています",
                                                      "利用できない下書きを削除します", "OK"}));
}

}  // namespace
}  // namespace DraftPresenterTesting
