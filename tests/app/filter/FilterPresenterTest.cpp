/*
 * Drives the filter presenter through real dialogs: a test sets conditions on its model, opens a
 * dialog, works the toggles or the text and checks what the callback receives. Openings are
 * awaited and the clock is stepped before the dialog is looked up by its sub-layer type, and
 * confirming runs on through the frames in which the dialog closes and answers. The editor tests
 * add a local database, where a sort stays only if the save switch was on at confirm and is
 * checked again when loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterPresenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/filter/FilterDialog.h"
#include "app/ui/filter/SearchFilterDialog.h"
#include "app/ui/filter/SelectFilterDialog.h"
#include "app/ui/filter/SortDialog.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/ui/UiKitFixture.h"

namespace FilterPresenterTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterPresenter;
using Tamsine::UI::Filter::FilterDialog;
using Tamsine::UI::Filter::SearchFilterDialog;
using Tamsine::UI::Filter::SelectFilterDialog;
using Tamsine::UI::Filter::SortDialog;
using Sort = FilterDefine::Sort;
using SortType = FilterDefine::SortType;

// What the sort dialog answers when no toggle is on: one entry for each type, not an empty table.
const FilterDefine::SortTable AllNone{{SortType::AcquisitionTime, Sort::None},
                                      {SortType::Release, Sort::None},
                                      {SortType::Possessions, Sort::None},
                                      {SortType::LastUseTime, Sort::None}};

// The presenter over the real layer facade and the built-in dialogs; events go into one log, so
// a test can see what came first.
class FilterPresenterTest : public UiKitTest::UiKitFixture {
protected:
    FilterPresenterTest() { clock.Advance(); }
    // Drops the presenter while closing and log still exist. Members are destroyed in reverse
    // order, so left alone it would outlive both, although callbacks given to it write to log.
    // Resetting does nothing if a test has already emptied the pointer.
    ~FilterPresenterTest() override { presenter.reset(); }

    template <class D>
    D* Dialog(SubLayerType kind) {
        D* dialog = layers->GetFirst<D>(LayerType::Middle, kind);
        // Logs only the true signal that starts a close, so "closing" can be compared in order
        // with what the callback logs. A dialog that was not found is returned as null for the
        // caller to assert on.
        if (dialog) closing.Add(dialog->ClosingObservable().Subscribe([this](bool start) {
            if (start) log.push_back("closing");
        }));
        return dialog;
    }
    void Tap(Tamsine::UI::ExToggle* toggle) {
        ASSERT_NE(toggle, nullptr);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        toggle->OnPointerClick(data);
        clock.AdvanceFrames(15);
    }
    void Confirm(Tamsine::UI::ExButton* button) {
        UiKitTest::Click(button);
        clock.AdvanceFrames(30);
    }
    // The list from GetAll is filtered by Closed, so a screen that has closed but is still listed
    // does not count as open.
    int OpenCount(SubLayerType kind) {
        int open = 0;
        for (auto* screen : layers->GetAll<Tamsine::AbstractSubLayer>(LayerType::Middle, kind))
            if (!screen->Closed()) ++open;
        return open;
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    // Made from native, so it must be declared after it; both stand before the presenter and
    // therefore exist before it is built.
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
    std::unique_ptr<FilterPresenter> presenter = std::make_unique<FilterPresenter>(*layers, nullptr);
    Engine::CompositeDisposable closing;
    std::vector<std::string> log;
};

std::string Describe(const FilterDefine::SortTable& table) {
    std::string text;
    for (const auto& [type, order] : table)
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(type)) + "=" +
                std::to_string(static_cast<int>(order));
    return text;
}

TEST_F(FilterPresenterTest, TheSortDialogShowsTheActiveSortAndAnswersAfterClosing) {
    // Release comes first and is on, so it alone is the active sort; acquisition is also on but
    // second, and the dialog shows it as off.
    presenter->Model().SetSort({{SortType::Release, Sort::Desc}, {SortType::AcquisitionTime, Sort::Asc}});
    Await(presenter->OpenSortDialog(
        [this](const FilterDefine::SortTable& sort, bool isSave) {
            log.push_back("sort " + Describe(sort) + (isSave ? " save" : ""));
        },
        false, true, true, true));
    clock.Advance();
    auto* dialog = Dialog<SortDialog>(SubLayerType::SortDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "並び替え");
    // Index 0 is the ascending toggle of a row and index 1 the descending one.
    EXPECT_TRUE(dialog->releaseToggles[1]->isOn());
    EXPECT_FALSE(dialog->acquisitionToggles[0]->isOn());
    EXPECT_FALSE(dialog->possessionsParent->activeSelf());
    EXPECT_TRUE(dialog->lastUseParent->activeSelf());
    EXPECT_TRUE(dialog->saveParent->activeSelf());
    EXPECT_TRUE(dialog->saveToggle->isOn());
    Confirm(dialog->confirmButton.Get());
    // The close starts before the callback runs. The answer holds all four types in enum order,
    // with 0=0 for the acquisition entry that was on in the model and 2=0 for the possessions row
    // that was hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"closing", "sort 0=0 1=2 2=0 3=0 save"}));
    EXPECT_EQ(OpenCount(SubLayerType::SortDialog), 0);
}

TEST_F(FilterPresenterTest, ASortWithNothingOnGivesFourNonesAndNoSaveWithoutItsRow) {
    FilterDefine::SortTable got;
    bool saved = true;
    Await(presenter->OpenSortDialog(
        [&](const FilterDefine::SortTable& sort, bool isSave) {
            got = sort;
            saved = isSave;
        },
        true, false, false, true));
    clock.Advance();
    auto* dialog = Dialog<SortDialog>(SubLayerType::SortDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->possessionsParent->activeSelf());
    EXPECT_FALSE(dialog->lastUseParent->activeSelf());
    EXPECT_FALSE(dialog->saveParent->activeSelf());
    // The default sort has acquisition ascending on, and a tap on an active toggle switches it
    // off, which leaves nothing on.
    Tap(dialog->acquisitionToggles[0].Get());
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(got, AllNone);
    // Saving was asked for when the dialog opened, but its row is hidden, and a hidden row must
    // not save. The variable starts true, so the false has to come from the callback.
    EXPECT_FALSE(saved);
    presenter->Model().SetSort(got);
    EXPECT_EQ(presenter->Model().GetSortText(), "入手順-");
}

TEST_F(FilterPresenterTest, TheRarityDialogRebuildsTheTableFromItsRows) {
    // Two entries make two rows, not four, and the answer keeps those two keys in their order.
    presenter->Model().SetRarityList({{pb::ItemRarity::SR, true}, {pb::ItemRarity::N, false}});
    FilterDefine::RarityTable got;
    Await(presenter->OpenRarityFilterDialog([&](const FilterDefine::RarityTable& rarity) { got = rarity; }));
    clock.Advance();
    auto* dialog = Dialog<SelectFilterDialog>(SubLayerType::SelectFilterDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "レアリティで絞り込み");
    ASSERT_EQ(dialog->ItemList().size(), 2u);
    EXPECT_EQ(dialog->ItemList()[0]->Key(), "SR");
    EXPECT_TRUE(dialog->ItemList()[0]->Value());
    Tap(dialog->ItemList()[1]->toggle.Get());
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(got, (FilterDefine::RarityTable{{pb::ItemRarity::SR, true}, {pb::ItemRarity::N, true}}));
}

TEST_F(FilterPresenterTest, TheFilterDialogHidesAForcedGiftableSwitchAndItsClearEmptiesTheText) {
    auto& model = presenter->Model();
    model.SetFixCanPresentFilterIsOn(true);
    model.SetCanPresentFilter(true);
    model.SetSearchText("リボン");
    bool present = false;
    std::string text = "unset";
    Await(presenter->OpenFilterDialog([&](bool canPresent, const FilterDefine::RarityTable&, const std::string& t) {
        present = canPresent;
        text = t;
    }));
    clock.Advance();
    auto* dialog = Dialog<FilterDialog>(SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->presentRoot->activeSelf());
    EXPECT_TRUE(dialog->presentToggle->isOn());
    EXPECT_EQ(dialog->editText->PlaceHolder(), "アイテム名を入力");
    EXPECT_EQ(dialog->editText->Text(), "リボン");
    EXPECT_EQ(dialog->ItemList().size(), 4u);
    // Clearing empties the text but must not drop the forced giftable filter, whose switch is
    // hidden from the user.
    UiKitTest::Click(dialog->clearButton.Get());
    clock.AdvanceFrames(30);
    Confirm(dialog->confirmButton.Get());
    EXPECT_TRUE(present);
    EXPECT_EQ(text, "");
}

TEST_F(FilterPresenterTest, ConfirmingAnEmptySearchPassesTheEmptyText) {
    presenter->Model().SetSearchText("リボン");
    std::vector<std::string> got;
    Await(presenter->OpenSearchDialog([&](const std::string& text) { got.push_back(text); }));
    clock.Advance();
    auto* dialog = Dialog<SearchFilterDialog>(SubLayerType::SearchFilterDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "アイテム名で絞り込み");
    EXPECT_EQ(dialog->editText->PlaceHolder(), "アイテム名を入力");
    EXPECT_EQ(dialog->editText->Text(), "リボン");
    // An empty text is an answer too: it lifts the search, so it must arrive as exactly one call
    // and not be skipped.
    dialog->editText->SetText("");
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(got, (std::vector<std::string>{""}));
}

TEST_F(FilterPresenterTest, ClosingWithoutConfirmCallsNothing) {
    int calls = 0;
    Await(presenter->OpenRarityFilterDialog([&](const FilterDefine::RarityTable&) { ++calls; }));
    clock.Advance();
    auto* dialog = Dialog<SelectFilterDialog>(SubLayerType::SelectFilterDialog);
    ASSERT_NE(dialog, nullptr);
    // Taken before the close, so the late click does not have to go through the dialog pointer;
    // that click must no longer reach the callback.
    Tamsine::UI::ExButton* confirm = Keep(dialog->confirmButton.Get());
    dialog->Close(false);
    clock.AdvanceFrames(30);
    EXPECT_EQ(OpenCount(SubLayerType::SelectFilterDialog), 0);
    UiKitTest::Click(confirm);
    EXPECT_EQ(calls, 0);
}

TEST_F(FilterPresenterTest, AnOpenDialogIsReusedAndOnlyTheLatestCallbackAnswersOnce) {
    std::vector<std::string> calls;
    Await(presenter->OpenSearchDialog([&](const std::string&) { calls.push_back("first"); }));
    clock.Advance();
    auto* first = layers->GetFirst<SearchFilterDialog>(LayerType::Middle, SubLayerType::SearchFilterDialog);
    // Changed between the two openings: the reused dialog must take its text from the model again,
    // not keep what it first showed.
    presenter->Model().SetSearchText("ドレス");
    Await(presenter->OpenSearchDialog([&](const std::string& text) { calls.push_back("second " + text); }));
    clock.Advance();
    auto* second = layers->GetFirst<SearchFilterDialog>(LayerType::Middle, SubLayerType::SearchFilterDialog);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(OpenCount(SubLayerType::SearchFilterDialog), 1);
    EXPECT_EQ(second->editText->Text(), "ドレス");
    Confirm(second->confirmButton.Get());
    // The second opening replaces the first callback, so one confirm gives one entry, and it comes
    // from the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"second ドレス"}));
}

TEST_F(FilterPresenterTest, ClearClosesEveryDialogItOpened) {
    int calls = 0;
    Await(presenter->OpenSortDialog([&](const FilterDefine::SortTable&, bool) { ++calls; }, false, true, false, false));
    Await(presenter->OpenSearchDialog([&](const std::string&) { ++calls; }));
    clock.Advance();
    EXPECT_EQ(OpenCount(SubLayerType::SortDialog), 1);
    EXPECT_EQ(OpenCount(SubLayerType::SearchFilterDialog), 1);
    // Closing through Clear is not a confirm, so neither callback may run.
    presenter->Clear();
    clock.AdvanceFrames(5);
    EXPECT_EQ(OpenCount(SubLayerType::SortDialog), 0);
    EXPECT_EQ(OpenCount(SubLayerType::SearchFilterDialog), 0);
    EXPECT_EQ(calls, 0);
    // Still usable after a clear.
    Await(presenter->OpenSearchDialog([&](const std::string&) { ++calls; }));
    clock.Advance();
    auto* dialog = layers->GetFirst<SearchFilterDialog>(LayerType::Middle, SubLayerType::SearchFilterDialog);
    ASSERT_NE(dialog, nullptr);
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(calls, 1);
}

TEST_F(FilterPresenterTest, ACallbackMayDisposeThePresenter) {
    // Destroys the presenter from within its own answer, so nothing on that path may use presenter
    // state once the callback returns.
    Await(presenter->OpenSearchDialog([&](const std::string&) { presenter.reset(); }));
    clock.Advance();
    auto* dialog = layers->GetFirst<SearchFilterDialog>(LayerType::Middle, SubLayerType::SearchFilterDialog);
    ASSERT_NE(dialog, nullptr);
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(OpenCount(SubLayerType::SearchFilterDialog), 0);
}

// The outfit editor keeps its sort choice in the local database.
class EditorUseTest : public FilterPresenterTest {
protected:
    // paths is a member and so is in place before this body opens the database. The version and
    // the time state are set before that opening too, and the destructor undoes the three steps in
    // reverse.
    EditorUseTest() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("filter-user");
    }
    ~EditorUseTest() override {
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }
    // The last-use tap flips the descending toggle and does not force it on, so the sort sent
    // depends on what the dialog showed at opening. The save switch is tapped only if it differs
    // from save, so its final state does not depend on where it started.
    void ConfirmSort(bool save) {
        auto* dialog = layers->GetFirst<SortDialog>(LayerType::Middle, SubLayerType::SortDialog);
        ASSERT_NE(dialog, nullptr);
        Tap(dialog->lastUseToggles[1].Get());
        if (dialog->saveToggle->isOn() != save) Tap(dialog->saveToggle.Get());
        Confirm(dialog->confirmButton.Get());
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
};

TEST_F(EditorUseTest, ASavedSortIsKeptAndAnUnsavedOneClearsIt) {
    auto& store = db->CoordItemSortAccessor();
    int applied = 0;
    Await(presenter->OpenEditorSortDialog(&store, [&] { ++applied; }));
    clock.Advance();
    auto* dialog = layers->GetFirst<SortDialog>(LayerType::Middle, SubLayerType::SortDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->possessionsParent->activeSelf());
    EXPECT_TRUE(dialog->lastUseParent->activeSelf());
    EXPECT_FALSE(dialog->saveToggle->isOn());
    ConfirmSort(true);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(presenter->Model().GetSortText(), "使用順-古");
    ASSERT_TRUE(store.GetData().has_value());

    // A second presenter has a model of its own, so the label it shows after loading has to come
    // from the store.
    FilterPresenter later(*layers, nullptr);
    later.LoadSavedSort(store);
    EXPECT_EQ(later.Model().GetSortText(), "使用順-古");

    // The save switch now starts on; switching it off forgets the kept sort.
    Await(presenter->OpenEditorSortDialog(&store, [&] { ++applied; }));
    clock.Advance();
    EXPECT_TRUE(layers->GetFirst<SortDialog>(LayerType::Middle, SubLayerType::SortDialog)->saveToggle->isOn());
    ConfirmSort(false);
    EXPECT_EQ(applied, 2);
    // Confirming with the switch off does more than skip the write: it erases what was kept. The
    // other presenter holds the old sort until it loads again, and an empty store then gives the
    // defaults.
    EXPECT_FALSE(store.GetData().has_value());
    later.LoadSavedSort(store);
    EXPECT_EQ(later.Model().Sort(), FilterDefine::DefaultSort());
}

// A repeated type and a type of 12 both end in the defaults. The valid table at the end shows that
// an earlier bad one leaves nothing behind.
TEST_F(EditorUseTest, AnInvalidKeptSortFallsBackToTheDefaults) {
    auto& store = db->CoordItemSortAccessor();
    store.SetData({{SortType::Release, Sort::Asc}, {SortType::Release, Sort::Desc}});
    presenter->LoadSavedSort(store);
    EXPECT_EQ(presenter->Model().Sort(), FilterDefine::DefaultSort());
    store.SetData({{static_cast<SortType>(12), Sort::Asc}});
    presenter->LoadSavedSort(store);
    EXPECT_EQ(presenter->Model().Sort(), FilterDefine::DefaultSort());
    store.SetData({{SortType::Release, Sort::Asc}});
    presenter->LoadSavedSort(store);
    EXPECT_EQ(presenter->Model().GetSortText(), "リリース順-新");
}

TEST_F(EditorUseTest, AKeptSortThatDoesNotApplyIsNoSavedSort) {
    auto& store = db->CoordItemSortAccessor();
    Tamsine::SaveData::ItemSortAccessor::Data data;
    data.SortDataList.push_back({SortType::Release, Sort::Asc});
    data.UseSortData = false;
    // Inserted directly, since SetData is given only the table and UseSortData has to be false
    // here. Such a record exists but counts as nothing kept, both for loading and for the dialog's
    // save switch.
    store.getCollection().Insert(data);
    presenter->LoadSavedSort(store);
    EXPECT_EQ(presenter->Model().Sort(), FilterDefine::DefaultSort());
    Await(presenter->OpenEditorSortDialog(&store, nullptr));
    clock.Advance();
    auto* dialog = layers->GetFirst<SortDialog>(LayerType::Middle, SubLayerType::SortDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->saveToggle->isOn());
}

TEST_F(FilterPresenterTest, TheInventoryFilterKeepsAForcedGiftableFilterOn) {
    auto& model = presenter->Model();
    model.SetFixCanPresentFilterIsOn(true);
    model.SetCanPresentFilter(true);
    int applied = 0;
    Await(presenter->OpenInventoryFilterDialog([&] { ++applied; }));
    clock.Advance();
    auto* dialog = layers->GetFirst<FilterDialog>(LayerType::Middle, SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    // Switches the hidden toggle off without raising its change event, so the dialog holds false
    // at confirm. The presenter must keep the forced filter on all the same.
    dialog->presentToggle->SetIsOnWithoutNotify(false);
    dialog->editText->SetText("ドレス");
    Confirm(dialog->confirmButton.Get());
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(model.CanPresentFilter());
    EXPECT_EQ(model.SearchText(), "ドレス");
    // The forced giftable filter is on but goes unnamed, so the label is the search text alone.
    EXPECT_EQ(model.GetFilterText(), "ドレス");
}

}  // namespace
}  // namespace FilterPresenterTest
