/*
 * Checks the rows of two dialogs, the rarity picker and the combined filter, by setting them up
 * from a rarity map and reading the map back as text. One table of cases runs against both, so
 * they must agree on row order, labels and the odd inputs. The other tests tap switches, set a
 * dialog up twice, and cover the present switch, the text field and its clear button. Each test
 * opens a dialog, calls Setup and lets a frame pass before it reads or taps anything.
 */
#include <memory>
#include <string>
#include <vector>

#include "FilterDialogFixture.h"
#include "app/ui/filter/FilterDialog.h"
#include "app/ui/filter/SelectFilterDialog.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"

namespace FilterDialogTest {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::Filter::FilterDialog;
using Tamsine::UI::Filter::RarityMap;
using Tamsine::UI::Filter::SelectFilterDialog;
using Tamsine::UI::Filter::SelectFilterItem;

// Writes the pairs in the map's own iteration order, so a wrong row order fails the comparison as
// surely as a wrong switch. The rarity is printed as its number: SSR on followed by N off gives
// "4=on 1=off".
std::string DescribeOfRarityTest(const RarityMap& map) {
    std::string text;
    for (const auto& [rarity, shown] : map)
        text += (text.empty() ? "" : " ") + std::to_string(rarity) + "=" + (shown ? "on" : "off");
    return text;
}

std::vector<std::string> LabelsOfRarityTest(const std::vector<Engine::ObjectRef<SelectFilterItem>>& rows) {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row->Key());
    return labels;
}

class RarityDialogTest : public FilterDialogFixture {
protected:
    // Must stay declared before registrations, whose initialiser calls Register on it. Both are
    // ready before a test body runs, so the native input is registered by the time a dialog with a
    // text field opens.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
};

// One input map with two expectations: the labels in row order, and the text DescribeOfRarityTest
// makes of the map read back. They are separate because a row's label and the rarity it reads back
// as can differ, as the last case shows.
struct RowsCase {
    const char* name;
    RarityMap list;
    std::vector<std::string> labels;
    const char* result;
};

// Covers the full set, a reversed partial set, no rows at all and a rarity without a label. The
// second case would come back as "1=off 4=on" if a dialog sorted its rows instead of keeping the
// given order.
const RowsCase RowsCasesOfRarityTest[] = {
    {"AllFourInOrder",
     {{pb::ItemRarity::N, true}, {pb::ItemRarity::R, false}, {pb::ItemRarity::SR, true}, {pb::ItemRarity::SSR, false}},
     {"N", "R", "SR", "SSR"},
     "1=on 2=off 3=on 4=off"},
    {"TheGivenOrderIsTheRowOrder",
     {{pb::ItemRarity::SSR, true}, {pb::ItemRarity::N, false}},
     {"SSR", "N"},
     "4=on 1=off"},
    {"Empty", {}, {}, ""},
    // A rarity outside the four gets no label and reads back as N.
    {"OutsideTheFour", {{pb::ItemRarity::NONE, true}}, {""}, "1=on"},
};

class SelectRowsTest : public RarityDialogTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(SelectRowsTest, TheRarityPickerReadsItsRowsBack) {
    auto* dialog = Open<SelectFilterDialog>(SubLayerType::SelectFilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("レアリティ", GetParam().list);
    clock.Advance();
    EXPECT_EQ(dialog->titleText->text(), "レアリティ");
    EXPECT_EQ(LabelsOfRarityTest(dialog->ItemList()), GetParam().labels);
    // activeInHierarchy also takes the parents into account, so a row that is on under a
    // switched-off list would fail here.
    for (const auto& row : dialog->ItemList()) EXPECT_TRUE(row->gameObject()->activeInHierarchy());
    EXPECT_EQ(DescribeOfRarityTest(dialog->Result()), GetParam().result);
}

// Same table as the picker's test. The present flags are both false and play no part; the rarity
// map is one member of the combined result.
TEST_P(SelectRowsTest, TheCombinedFilterReadsItsRowsBack) {
    auto* dialog = Open<FilterDialog>(SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, false, GetParam().list, "アイテム名", "");
    clock.Advance();
    EXPECT_EQ(LabelsOfRarityTest(dialog->ItemList()), GetParam().labels);
    EXPECT_EQ(DescribeOfRarityTest(dialog->Result().rarity), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectRowsTest, ::testing::ValuesIn(RowsCasesOfRarityTest),
                         [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// N starts on and is tapped off, SR starts off and is tapped on, and R is left alone, so "1=off
// 2=on 3=on" shows that a tap changes its own row and no other.
TEST_F(RarityDialogTest, TheResultFollowsTheUsersSwitches) {
    auto* dialog = Open<SelectFilterDialog>(SubLayerType::SelectFilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("", {{pb::ItemRarity::N, true}, {pb::ItemRarity::R, true}, {pb::ItemRarity::SR, false}});
    clock.Advance();
    Tap(dialog->ItemList()[0]->toggle.Get());
    Tap(dialog->ItemList()[2]->toggle.Get());
    EXPECT_EQ(DescribeOfRarityTest(dialog->Result()), "1=off 2=on 3=on");

    int confirmed = 0;
    Engine::Disposable subscription = dialog->ConfirmObservable().Subscribe([&](Engine::Rx::Unit) { ++confirmed; });
    UiKitTest::Click(dialog->confirmButton.Get());
    EXPECT_EQ(confirmed, 1);
    subscription.Dispose();
}

TEST_F(RarityDialogTest, ASecondSetUpReplacesTheRows) {
    auto* dialog = Open<FilterDialog>(SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, false, {{pb::ItemRarity::N, true}, {pb::ItemRarity::R, true}}, "", "");
    clock.Advance();
    // Held as an ObjectRef, not a raw pointer, because the check below asks whether the row's
    // object still exists after the second Setup.
    Engine::ObjectRef<SelectFilterItem> first = dialog->ItemList()[0];
    dialog->Setup(false, false, {{pb::ItemRarity::SSR, false}}, "", "");
    clock.Advance();
    EXPECT_FALSE(first);
    EXPECT_EQ(DescribeOfRarityTest(dialog->Result().rarity), "4=off");
    // One child under the list's parent means the two old rows were removed from it, not merely
    // left out of ItemList.
    EXPECT_EQ(dialog->listParent->childCount(), 1u);
}

// The expectations follow two rules: the row is shown when the switch is not fixed, and the switch
// is on when it is fixed or isPresent is set. Fixed with isPresent false therefore still reads
// back as true.
struct PresentCase {
    const char* name;
    bool isFixedPresentOn;
    bool isPresent;
    bool rowShown;
    bool switchOn;
};

class PresentSwitchTest : public RarityDialogTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentSwitchTest, AFixedSwitchIsHiddenAndOn) {
    auto* dialog = Open<FilterDialog>(SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(GetParam().isFixedPresentOn, GetParam().isPresent, {}, "", "");
    clock.Advance();
    EXPECT_EQ(dialog->presentRoot->activeSelf(), GetParam().rowShown);
    EXPECT_EQ(dialog->Result().isPresent, GetParam().switchOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentSwitchTest,
                         ::testing::Values(PresentCase{"FixedAndNotPresent", true, false, false, true},
                                           PresentCase{"FixedAndPresent", true, true, false, true},
                                           PresentCase{"FreeAndPresent", false, true, true, true},
                                           PresentCase{"FreeAndNotPresent", false, false, true, false}),
                         [](const ::testing::TestParamInfo<PresentCase>& info) { return std::string(info.param.name); });

TEST_F(RarityDialogTest, TheFieldGetsThePlaceholderAndTheTextAndTheClearButtonEmptiesOnlyIt) {
    auto* dialog = Open<FilterDialog>(SubLayerType::FilterDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, true, {{pb::ItemRarity::SR, true}}, "アイテム名で検索", "リボン");
    clock.Advance();
    EXPECT_EQ(dialog->editText->PlaceHolder(), "アイテム名で検索");
    EXPECT_TRUE(dialog->editText->IsNativeUiCreated());
    // A copy taken before the click, so the later result can be compared with a field known to
    // have held the text.
    FilterDialog::FilterResult before = dialog->Result();
    EXPECT_EQ(before.text, "リボン");

    UiKitTest::Click(dialog->clearButton.Get());
    clock.Advance();
    FilterDialog::FilterResult after = dialog->Result();
    EXPECT_EQ(after.text, "");
    // The present switch and the SR row keep the values given to Setup, so clearing must not reset
    // the whole dialog.
    EXPECT_TRUE(after.isPresent);
    EXPECT_EQ(DescribeOfRarityTest(after.rarity), "3=on");
}

}  // namespace
}  // namespace FilterDialogTest
