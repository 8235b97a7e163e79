/*
 * Checks the sort dialog, in which four sort types each have an ascending and a descending switch
 * and at most one of the eight is on. Setup receives an ordered map of default directions and
 * flags that show or hide the optional rows and the save switch. The tests look at the state from
 * two sides, the switches themselves and the Result built from them, both turned into text or
 * labels for comparison. The remaining tests tap switches, call Setup over an earlier choice and
 * press confirm.
 */
#include <string>
#include <vector>

#include "FilterDialogFixture.h"
#include "app/ui/filter/SortDialog.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/GameObject.h"

namespace FilterDialogTest {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::ExToggle;
using Tamsine::UI::Filter::SortDialog;
using Tamsine::UI::Filter::SortMap;
using Sort = SortDialog::Sort;
using SortType = SortDialog::SortType;

// Each pair is followed by a space, so the save part needs no separator of its own. With Release
// descending and save off, the text ends in "LastUseTime=None save=false".
std::string DescribeOfSortTest(const SortDialog::SortResult& result) {
    std::string text;
    for (const auto& [type, sort] : result.sort)
        text += std::string(Engine::Enums::ToString(type)) + "=" + std::string(Engine::Enums::ToString(sort)) + " ";
    return text + "save=" + (result.isSave ? "true" : "false");
}

// The switches that are on, by key and direction ("Release-desc").
std::vector<std::string> OnSwitchesOfSortTest(const SortDialog& dialog) {
    std::vector<std::string> on;
    // Walks the types in a fixed order, so the returned list does not depend on the order of taps.
    // Index 0 of a pair is ascending and index 1 descending; a missing toggle is skipped and not
    // counted as on.
    for (SortType type : {SortType::AcquisitionTime, SortType::Release, SortType::Possessions, SortType::LastUseTime})
        for (int i = 0; i < 2; ++i)
            if (const ExToggle* toggle = dialog.Toggles(type)[static_cast<std::size_t>(i)].Get(); toggle && toggle->isOn())
                on.push_back(std::string(Engine::Enums::ToString(type)) + (i == 0 ? "-asc" : "-desc"));
    return on;
}

class SortDialogTest : public FilterDialogFixture {
protected:
    SortDialog* OpenSort() { return Open<SortDialog>(SubLayerType::SortDialog); }
};

// The first five values after the name go to Setup in this order, after the title. The last two
// are the expected switches, as OnSwitchesOfSortTest lists them, and the expected Result as text.
struct SetupCase {
    const char* name;
    // The order of entries matters: when several carry a direction, the first of them is the one
    // that shows.
    SortMap defaultSort;
    bool showPossessions;
    bool showLastUse;
    bool useSaveToggle;
    bool defaultIsSave;
    std::vector<std::string> on;
    const char* result;
};

class SortSetupTest : public SortDialogTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SortSetupTest, ShowsTheFirstDirectionOfAShownRowAndReadsItBack) {
    const SetupCase& c = GetParam();
    SortDialog* dialog = OpenSort();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("並び替え", c.defaultSort, c.showPossessions, c.showLastUse, c.useSaveToggle, c.defaultIsSave);
    clock.Advance();

    EXPECT_EQ(dialog->titleText->text(), "並び替え");
    // Reading the switches as well as the Result tells a wrong switch apart from a wrong
    // translation of the switches into the result.
    EXPECT_EQ(OnSwitchesOfSortTest(*dialog), c.on);
    EXPECT_EQ(dialog->possessionsParent->activeSelf(), c.showPossessions);
    EXPECT_EQ(dialog->lastUseParent->activeSelf(), c.showLastUse);
    EXPECT_EQ(dialog->saveParent->activeSelf(), c.useSaveToggle);
    EXPECT_EQ(DescribeOfSortTest(dialog->Result()), c.result);
}

// What Result gives when no direction switch is on: all four types are still listed, each as None,
// instead of an empty map.
const char* const AllNone = "AcquisitionTime=None Release=None Possessions=None LastUseTime=None save=false";

// In OnlyTheFirstDirectionShows, AcquisitionTime is None and is passed over, Possessions
// descending is taken, and Release ascending is ignored because a direction has already been
// found. A default aimed at a hidden row switches nothing on, and the save flag reads back as true
// only where the save switch is both shown and asked on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortSetupTest,
    ::testing::Values(
        SetupCase{"ReleaseDescWithoutPossessions", {{SortType::Release, Sort::Desc}}, false, true, false, false,
                  {"Release-desc"}, "AcquisitionTime=None Release=Desc Possessions=None LastUseTime=None save=false"},
        SetupCase{"AcquisitionAsc", {{SortType::AcquisitionTime, Sort::Asc}}, true, true, true, false,
                  {"AcquisitionTime-asc"}, "AcquisitionTime=Asc Release=None Possessions=None LastUseTime=None save=false"},
        SetupCase{"PossessionsOnAHiddenRowSetsNothing", {{SortType::Possessions, Sort::Asc}}, false, true, false, false,
                  {}, AllNone},
        SetupCase{"PossessionsOnAShownRow", {{SortType::Possessions, Sort::Asc}}, true, false, false, false,
                  {"Possessions-asc"}, "AcquisitionTime=None Release=None Possessions=Asc LastUseTime=None save=false"},
        SetupCase{"LastUseOnAShownRow", {{SortType::LastUseTime, Sort::Desc}}, false, true, false, false,
                  {"LastUseTime-desc"}, "AcquisitionTime=None Release=None Possessions=None LastUseTime=Desc save=false"},
        SetupCase{"LastUseOnAHiddenRowSetsNothing", {{SortType::LastUseTime, Sort::Desc}}, true, false, false, false,
                  {}, AllNone},
        SetupCase{"NoDirectionLeavesEverythingOff", {{SortType::Release, Sort::None}}, true, true, false, false, {},
                  AllNone},
        SetupCase{"AnEmptyMap", {}, true, true, false, false, {}, AllNone},
        SetupCase{"OnlyTheFirstDirectionShows",
                  {{SortType::AcquisitionTime, Sort::None}, {SortType::Possessions, Sort::Desc}, {SortType::Release, Sort::Asc}},
                  true, true, false, false, {"Possessions-desc"},
                  "AcquisitionTime=None Release=None Possessions=Desc LastUseTime=None save=false"},
        SetupCase{"SaveShownAndOn", {{SortType::Release, Sort::Asc}}, false, false, true, true, {"Release-asc"},
                  "AcquisitionTime=None Release=Asc Possessions=None LastUseTime=None save=true"},
        SetupCase{"SaveAskedOnButHidden", {{SortType::Release, Sort::Asc}}, false, false, false, true, {"Release-asc"},
                  "AcquisitionTime=None Release=Asc Possessions=None LastUseTime=None save=false"}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// Starts with Release descending on. Since the helper lists every switch that is on, a list of
// exactly one entry after a tap proves that the previous switch went off, even though it belongs
// to another sort type.
TEST_F(SortDialogTest, TheEightDirectionSwitchesFormOneGroup) {
    SortDialog* dialog = OpenSort();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("", {{SortType::Release, Sort::Desc}}, true, true, true, false);
    clock.Advance();

    Tap(dialog->acquisitionToggles[0].Get());
    EXPECT_EQ(OnSwitchesOfSortTest(*dialog), std::vector<std::string>{"AcquisitionTime-asc"});
    Tap(dialog->lastUseToggles[1].Get());
    EXPECT_EQ(OnSwitchesOfSortTest(*dialog), std::vector<std::string>{"LastUseTime-desc"});
    // The save switch stands apart from the group.
    Tap(dialog->saveToggle.Get());
    // Unchanged by the save tap: were the save switch in the same group, turning it on would have
    // switched LastUseTime off.
    EXPECT_EQ(OnSwitchesOfSortTest(*dialog), std::vector<std::string>{"LastUseTime-desc"});
    EXPECT_EQ(DescribeOfSortTest(dialog->Result()),
              "AcquisitionTime=None Release=None Possessions=None LastUseTime=Desc save=true");
    // Tapping the switch that is on leaves the list unsorted.
    Tap(dialog->lastUseToggles[1].Get());
    EXPECT_EQ(DescribeOfSortTest(dialog->Result()),
              "AcquisitionTime=None Release=None Possessions=None LastUseTime=None save=true");
}

// The earlier choice is a different type and direction from the default, so both would be listed
// if Setup only switched its own toggle on.
TEST_F(SortDialogTest, ASetUpDirectionSwitchesTheOthersOff) {
    SortDialog* dialog = OpenSort();
    ASSERT_NE(dialog, nullptr);
    // Left on by an earlier choice in the template.
    dialog->acquisitionToggles[1]->SetIsOn(true);
    dialog->Setup("", {{SortType::Release, Sort::Asc}}, true, true, false, false);
    // Read without a clock step after Setup, so the old switch has to go off within the call
    // itself and not a frame later.
    EXPECT_EQ(OnSwitchesOfSortTest(*dialog), std::vector<std::string>{"Release-asc"});
}

// Confirm is only a signal: the dialog reports the tap and leaves closing to its caller, so it
// must still be on the Middle layer afterwards.
TEST_F(SortDialogTest, ConfirmTapsReachTheCallerAndTheDialogStaysUntilClosed) {
    SortDialog* dialog = OpenSort();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("", {{SortType::Release, Sort::Desc}}, false, false, false, false);
    int confirmed = 0;
    Engine::Disposable subscription = dialog->ConfirmObservable().Subscribe([&](Engine::Rx::Unit) { ++confirmed; });
    UiKitTest::Click(dialog->confirmButton.Get());
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(layers->Exists(Tamsine::LayerType::Middle, SubLayerType::SortDialog));
    // The callback refers to a local of this test while the dialog is still open, so the
    // subscription ends before that local goes out of scope.
    subscription.Dispose();
}

}  // namespace
}  // namespace FilterDialogTest
