// The item reset settings panel on its built-in template: the rows in the given order with the room
// section only for a solo post, face options indented with a shorter separator, the note under
// some switched-on rows (the row growing to hold it), the clear button reporting only the rows off
// their default, taps, the reset, back and back-key reports, the scroll reaching every row, and
// pictures of both ends of the list read back by OCR.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordItemSettingListItem.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/ScrollRect.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordItemSettingTest {
namespace {

using Tamsine::ItemTypeExtension;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::Define;
using Tamsine::UI::CoordItemSetting;
using Tamsine::UI::CoordItemSettingListItem;
using Setting = CoordItemSetting::Setting;
using Settings = std::vector<Setting>;

// The picture test searches both of its shots for this sentence. The other tests ask IsNoticeShown
// and do not depend on the wording.
constexpr const char* Note = "リセット後は最新の所持アイテムになります";

// A fresh copy in the table's own order, so a test can switch entries without touching the shared
// defaults. The expected row order is derived from this order.
Settings Defaults() { return Settings(Define::DefaultResetItem.begin(), Define::DefaultResetItem.end()); }

// The defaults with these categories switched to the other side.
Settings Flipped(std::initializer_list<pb::ItemCategory> categories) {
    // The order of the defaults is kept and only isOn changes, through the reference in the loop.
    // DRESS, off by default, comes back on; HAIR_ACC, on by default, comes back off. A category
    // that is not in the defaults is passed over without a failure.
    Settings settings = Defaults();
    for (auto& [category, isOn] : settings)
        if (std::find(categories.begin(), categories.end(), category) != categories.end()) isOn = !isOn;
    return settings;
}

// A category missing from the table marks the test as failed but still answers false, so the
// caller's loop goes on to check the remaining rows.
bool DefaultOf(pb::ItemCategory category) {
    for (const auto& [key, isOn] : Define::DefaultResetItem)
        if (key == category) return isOn;
    ADD_FAILURE() << "no default for " << category;
    return false;
}

// Column and Expected both spell a row with this name, so comparing them compares categories and
// order, not the label texts on screen.
std::string NameOf(pb::ItemCategory category) { return Engine::Enums::ToString(category); }

class CoordItemSettingFixture : public UiKitTest::UiKitFixture {
protected:
    // Registered in the constructor, before a test's Open asks the layer handler to build the
    // panel.
    CoordItemSettingFixture() { Tamsine::UI::CoordScreenTemplates::Register(); }
    ~CoordItemSettingFixture() override {
        // The subscriptions go first because their callbacks write into this fixture's members.
        // The panel's layers follow, and one more frame then runs while the base class, which is
        // destroyed after this body, is still whole.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
    }

    // Opens the panel and connects the recorders, then fills it and lets it settle. Null means the
    // layer could not be made; the tests assert on the result before they use the panel.
    CoordItemSetting* Open(const Settings& settings, bool isSolo) {
        panel = Keep(Await(layers->AddAsync<CoordItemSetting>(LayerType::Middle, SubLayerType::CoordItemSetting)));
        if (!panel) return nullptr;
        // Subscribed before Setup, so that a change reported while the rows are being built would
        // land in changes. The check that building reports nothing depends on this order.
        subscriptions.Add(panel->ChangeObservable().Subscribe([this](const Setting& change) { changes.push_back(change); }));
        subscriptions.Add(panel->ResetObs().Subscribe([this](const Engine::Rx::Unit&) { ++resets; }));
        subscriptions.Add(panel->BackObs().Subscribe([this](const Engine::Rx::Unit&) { ++backs; }));
        panel->Setup(settings, isSolo);
        // Past the opening and the switches' lock; the layout settles.
        clock.AdvanceSeconds(0.4);
        return panel;
    }

    // What the column shows from the top: "GLIMM" and "ルーム" for the titles, the category for a row.
    std::vector<std::string> Column() const {
        // Walks the column's children in sibling order, which is the order from top to bottom.
        // Inactive children are skipped, so a room title hidden for a mix does not appear in the
        // reading.
        std::vector<std::string> shown;
        Engine::Transform* column = panel->itemParent.Get();
        for (std::size_t i = 0; i < column->childCount(); ++i) {
            Engine::GameObject* child = column->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            // The titles are recognised by identity, the rows by their component. A child that is
            // neither gets a "?" and its name, which makes the comparison fail instead of letting
            // a stray object go unnoticed.
            if (child == panel->avatarTitle.Get()) shown.emplace_back("GLIMM");
            else if (child == panel->sceneTitle.Get()) shown.emplace_back("ルーム");
            else if (auto* row = child->GetComponent<CoordItemSettingListItem>()) shown.push_back(NameOf(row->Category()));
            else shown.push_back("?" + child->name());
        }
        return shown;
    }
    // The column's expected reading for these settings.
    static std::vector<std::string> Expected(const Settings& settings, bool isSolo) {
        // Two passes over the same settings: first everything outside the room, then the room
        // title and the room rows, each part keeping the given order. For SPACE, DRESS, TOP a solo
        // post reads GLIMM, DRESS, ルーム, SPACE, TOP, while a mix reads GLIMM, DRESS.
        std::vector<std::string> shown{"GLIMM"};
        for (const auto& [category, isOn] : settings)
            if (!ItemTypeExtension::IsRoomType(category)) shown.push_back(NameOf(category));
        if (isSolo) shown.emplace_back("ルーム");
        for (const auto& [category, isOn] : settings)
            if (isSolo && ItemTypeExtension::IsRoomType(category)) shown.push_back(NameOf(category));
        return shown;
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing row is
    // therefore recorded as a failure and null still reaches the caller.
    CoordItemSettingListItem* Row(pb::ItemCategory category) const {
        CoordItemSettingListItem* row = panel->RowOf(category);
        EXPECT_NE(row, nullptr) << NameOf(category);
        return row;
    }
    static std::string LabelOf(const CoordItemSettingListItem* row) { return row->label->text(); }
    // Top and bottom of the rect in world units.
    static std::pair<float, float> Span(Engine::Transform* transform) {
        // Corner 1 is the top left and corner 0 the bottom left, and y grows upwards, so first is
        // the larger value. The cast is unchecked: the transform passed in has to be a
        // RectTransform.
        const auto corners = static_cast<Engine::RectTransform*>(transform)->GetWorldCorners();
        return {corners[1].y, corners[0].y};
    }
    static float Height(Engine::Transform* transform) {
        const auto [top, bottom] = Span(transform);
        return top - bottom;
    }

    // Set by Open to the panel made last. The loops also read it as "a panel has been opened
    // before", which decides whether the old layers must be disposed first.
    CoordItemSetting* panel = nullptr;
    // Collects over the whole test, whichever panel reported. A test that opens several panels
    // clears it in between, so that a round sees its own changes alone.
    std::vector<Setting> changes;
    int resets = 0;
    int backs = 0;
    Engine::CompositeDisposable subscriptions;
};

using CoordItemSettingPanelTest = CoordItemSettingFixture;

TEST_F(CoordItemSettingPanelTest, RowsFollowTheGivenOrderAndTheRoomSectionOnlyShowsForASoloPost) {
    // Flips categories from both sections, DRESS, EYE_SIZE and HAIR_ACC above the room title and
    // SPACE and TOP below it. A panel that showed the defaults instead of the given settings would
    // fail the IsOn checks.
    const Settings settings = Flipped({pb::DRESS, pb::EYE_SIZE, pb::HAIR_ACC, pb::SPACE, pb::TOP});
    for (const bool isSolo : {true, false}) {
        SCOPED_TRACE(isSolo ? "solo" : "mix");
        // Each case on a fresh panel, as the presenter makes one per opening.
        if (panel) layers->Dispose();
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        changes.clear();
        ASSERT_NE(Open(settings, isSolo), nullptr);
        EXPECT_EQ(Column(), Expected(settings, isSolo));
        EXPECT_EQ(panel->IsSceneTitleShown(), isSolo);
        // The difference of three is the room section: SPACE, TOP and BOTTOM have rows for a solo
        // post and none for a mix.
        EXPECT_EQ(panel->Rows().size(), isSolo ? 27u : 24u);
        for (const auto& [category, isOn] : settings) {
            // In a mix a room category has no row at all, not a hidden one. The press asks for the
            // opposite of the given value, so it would be a real tap if a row did exist.
            if (!isSolo && ItemTypeExtension::IsRoomType(category)) {
                EXPECT_EQ(panel->RowOf(category), nullptr) << NameOf(category);
                EXPECT_FALSE(panel->PressSwitch(category, !isOn)) << NameOf(category);
                continue;
            }
            const CoordItemSettingListItem* row = Row(category);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->IsOn(), isOn) << NameOf(category);
            // Searched for inside the label rather than compared with it, because face options
            // carry leading spaces. A category without a name gives "?", which the label does not
            // contain, and so fails.
            const std::string name(Define::FindCategoryName(category).value_or("?"));
            EXPECT_NE(LabelOf(row).find(name), std::string::npos) << NameOf(category) << ": " << LabelOf(row);
        }
        EXPECT_TRUE(changes.empty()) << "building reports nothing";
        EXPECT_TRUE(panel->itemPrefab->gameObject()->activeSelf() == false) << "the sample row stays hidden";
    }
}

TEST_F(CoordItemSettingPanelTest, FaceOptionsAreIndentedByTwoFullWidthSpacesWithAShorterLine) {
    ASSERT_NE(Open(Defaults(), true), nullptr);
    // The sample row's separator is the measure for the built rows. The assert that follows rules
    // out a collapsed sample, against which the width comparisons would mean little.
    const float fullLine = panel->itemPrefab->line->sizeDelta().x;
    ASSERT_GT(fullLine, 100.0f);
    int faceOptions = 0;
    for (const auto& ref : panel->Rows()) {
        const CoordItemSettingListItem* row = ref.Get();
        const bool faceOption = ItemTypeExtension::IsSubCategory(row->Category());
        // Adds 1 for true and 0 for false. The total is checked after the loop, so the test cannot
        // pass with the face-option branch never taken.
        faceOptions += faceOption;
        const std::string name(Define::FindCategoryName(row->Category()).value_or("?"));
        SCOPED_TRACE(NameOf(row->Category()));
        EXPECT_EQ(LabelOf(row), faceOption ? "\u3000\u3000" + name : name);
        EXPECT_EQ(row->IsIndented(), faceOption);
        EXPECT_FLOAT_EQ(row->line->rect().width(),
                        faceOption ? fullLine - CoordItemSettingListItem::FaceOptionLineInset : fullLine);
    }
    EXPECT_EQ(faceOptions, 11);

    // The line's right ends stay aligned: a face option's starts further in.
    const auto rightEnd = [](const CoordItemSettingListItem* row) { return row->line->GetWorldCorners()[3].x; };
    EXPECT_FLOAT_EQ(rightEnd(Row(pb::EYE_SIZE)), rightEnd(Row(pb::EYE)));
}

TEST_F(CoordItemSettingPanelTest, TheNoteShowsUnderASwitchedOnRowButNotForAccessoriesTopBottomOrFaceOptions) {
    struct Case {
        pb::ItemCategory category;
        bool note;
    };
    // The true cases include SPACE, which shows that the room section is not left out as a whole,
    // only TOP and BOTTOM. HAIR_ACC and BACK_BODY stand for the accessories, the last three for
    // the face options.
    const Case cases[] = {
        {pb::DRESS, true},     {pb::HAIR, true},      {pb::SKIN, true},        {pb::FACELINE, true},
        {pb::SPACE, true},     {pb::HAIR_ACC, false}, {pb::BACK_BODY, false},  {pb::TOP, false},
        {pb::BOTTOM, false},   {pb::EYE_SIZE, false}, {pb::EYEBROW_OPTION, false}, {pb::HEAD_SCALE, false},
    };
    // Everything off at first; one tap switches each on, another off.
    Settings allOff = Defaults();
    for (auto& [category, isOn] : allOff) isOn = false;
    // Opened as a solo post, since SPACE, TOP and BOTTOM would have no row to press in a mix.
    ASSERT_NE(Open(allOff, true), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.category));
        CoordItemSettingListItem* row = Row(c.category);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->IsNoticeShown());
        ASSERT_TRUE(panel->PressSwitch(c.category, true));
        // Waits out the switches' lock. Without it the next press would be refused and the assert
        // on it would stop the test.
        clock.AdvanceSeconds(0.25);
        EXPECT_EQ(row->IsNoticeShown(), c.note);
        // The row grows by the note, so nothing under it is covered.
        const float bodyHeight = Height(row->transform()->GetChild(0));
        EXPECT_FLOAT_EQ(Height(row->transform()), bodyHeight + (c.note ? Height(row->noticeLabel->transform()) : 0));
        ASSERT_TRUE(panel->PressSwitch(c.category, false));
        clock.AdvanceSeconds(0.25);
        EXPECT_FALSE(row->IsNoticeShown());
        EXPECT_FLOAT_EQ(Height(row->transform()), bodyHeight);
    }

    // A row built switched on shows its note from the start.
    Settings allOn = Defaults();
    // The other way to a note: here Setup brings the switch state in, with no tap, so a note
    // updated only by taps would be missed.
    for (auto& [category, isOn] : allOn) isOn = true;
    layers->Dispose();
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
    ASSERT_NE(Open(allOn, true), nullptr);
    for (const Case& c : cases) EXPECT_EQ(Row(c.category)->IsNoticeShown(), c.note) << NameOf(c.category);
}

TEST_F(CoordItemSettingPanelTest, EveryRowStaysInTheColumnWithoutOverlapAndTheScrollReachesTheLast) {
    // With every switch on, all possible notes are out and the column has its greatest length, the
    // hardest case for overlap and for the scroll.
    Settings allOn = Defaults();
    for (auto& [category, isOn] : allOn) isOn = true;
    ASSERT_NE(Open(allOn, true), nullptr);
    Engine::Transform* column = panel->itemParent.Get();
    // 27 rows and the two titles.
    ASSERT_EQ(column->childCount(), 29u);
    // Carries the lower edge of the previous child through the loop, starting from the column's
    // own top. A child may begin at that edge or below it, with 0.01 left for rounding.
    float above = Span(column).first;
    for (std::size_t i = 0; i < column->childCount(); ++i) {
        const auto [top, bottom] = Span(column->GetChild(i));
        EXPECT_LE(top, above + 0.01f) << "child " << i << " overlaps the one above";
        EXPECT_GT(top - bottom, 40.0f) << "child " << i;
        above = bottom;
    }
    Engine::RectTransform* viewport = panel->scrollRect->viewport();
    const auto [viewTop, viewBottom] = Span(viewport);
    // A precondition for the rest: if the whole list fitted its view, scrolling would prove
    // nothing and the last row would be in view from the start.
    ASSERT_GT(Height(column), viewTop - viewBottom) << "the list is longer than its view";

    // A part counts as in view only when it lies there completely, give or take half a unit at
    // either edge. The part's span is measured anew at each call, so the same check works before
    // and after the scroll.
    const auto inView = [&](Engine::Transform* part) {
        const auto [top, bottom] = Span(part);
        return top <= viewTop + 0.5f && bottom >= viewBottom - 0.5f;
    };
    EXPECT_TRUE(inView(panel->avatarTitle->transform()));
    EXPECT_FALSE(inView(Row(pb::BOTTOM)->transform()));
    // 0 is the end of the list, as the checks below show: the last row and the room title come
    // into view and the first title leaves it.
    panel->ScrollTo(0);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(inView(Row(pb::BOTTOM)->transform()));
    EXPECT_TRUE(inView(panel->sceneTitle->transform()));
    EXPECT_FALSE(inView(panel->avatarTitle->transform()));
    // The last row, scrolled to, takes a tap.
    EXPECT_TRUE(panel->PressSwitch(pb::BOTTOM, false));
    EXPECT_EQ(changes, (std::vector<Setting>{{pb::BOTTOM, false}}));
}

TEST_F(CoordItemSettingPanelTest, ClearReportsOneChangePerRowOffItsDefaultAndNoneForTheOthers) {
    struct Case {
        const char* name;
        bool isSolo;
        std::vector<Setting> expected;
    };
    // DRESS, EYE_SIZE, EYEBROW_OPTION and SPACE are turned on against their default, HAIR_ACC and
    // TOP are turned off. The expected reports carry the value after the clear, so the first four
    // read false and the other two true.
    const Settings settings = Flipped({pb::DRESS, pb::EYE_SIZE, pb::EYEBROW_OPTION, pb::HAIR_ACC, pb::SPACE, pb::TOP});
    const Case cases[] = {
        {"solo", true,
         {{pb::DRESS, false},
          {pb::EYE_SIZE, false},
          {pb::EYEBROW_OPTION, false},
          {pb::HAIR_ACC, true},
          {pb::SPACE, false},
          {pb::TOP, true}}},
        {"mix", false, {{pb::DRESS, false}, {pb::EYE_SIZE, false}, {pb::EYEBROW_OPTION, false}, {pb::HAIR_ACC, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mix expects four reports instead of six: SPACE and TOP are off their defaults in the
        // settings too, but have no row to clear.
        if (panel) layers->Dispose();
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        changes.clear();
        ASSERT_NE(Open(settings, c.isSolo), nullptr);
        panel->PressClear();
        EXPECT_EQ(changes, c.expected);
        for (const auto& ref : panel->Rows()) {
            EXPECT_EQ(ref->IsOn(), DefaultOf(ref->Category())) << NameOf(ref->Category());
            EXPECT_EQ(ref->IsNoticeShown(), false) << NameOf(ref->Category()) << ": every noted row is off by default";
        }
        // Everything at its default already: nothing to report.
        changes.clear();
        // Lets the switches' lock from the first clear run out, so that silence at the second one
        // comes from there being nothing to change and not from locked switches.
        clock.AdvanceSeconds(0.3);
        panel->PressClear();
        EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes);
        EXPECT_EQ(resets, 0);
    }
}

TEST_F(CoordItemSettingPanelTest, ARebuildFromAClearedChangeStopsTheClearOnTheOldRows) {
    ASSERT_NE(Open(Flipped({pb::DRESS, pb::HAIR, pb::TOP}), true), nullptr);
    bool rebuilt = false;
    subscriptions.Add(panel->ChangeObservable().Subscribe([this, &rebuilt](const Setting&) {
        // exchange hands back the old value and stores true, so only the first change rebuilds the
        // panel. Setup then runs inside the clear's own notification, while the clear is still
        // working through DRESS, HAIR and TOP.
        if (std::exchange(rebuilt, true)) return;
        panel->Setup(Defaults(), false);
    }));
    panel->PressClear();
    EXPECT_EQ(changes, (std::vector<Setting>{{pb::DRESS, false}})) << "the replaced rows report nothing more";
    // The rebuild happened in the middle of the clear, so two frames pass before the column is
    // read. It must then show the mix from the second Setup, free of leftovers from the solo rows.
    clock.AdvanceFrames(2);
    EXPECT_EQ(Column(), Expected(Defaults(), false));
    for (const auto& ref : panel->Rows()) EXPECT_EQ(ref->IsOn(), DefaultOf(ref->Category())) << NameOf(ref->Category());
}

TEST_F(CoordItemSettingPanelTest, AnEmptyListShowsOnlyTheTitles) {
    for (const bool isSolo : {true, false}) {
        SCOPED_TRACE(isSolo ? "solo" : "mix");
        if (panel) layers->Dispose();
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // With no settings the room title depends on isSolo alone, not on whether any room row
        // exists below it.
        ASSERT_NE(Open({}, isSolo), nullptr);
        EXPECT_EQ(Column(), isSolo ? (std::vector<std::string>{"GLIMM", "ルーム"}) : (std::vector<std::string>{"GLIMM"}));
        EXPECT_TRUE(panel->Rows().empty());
        changes.clear();
        panel->PressClear();
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(CoordItemSettingPanelTest, ATapReportsOnceAndTheButtonsAndBackKeyReportOnce) {
    ASSERT_NE(Open(Defaults(), true), nullptr);
    ASSERT_TRUE(panel->PressSwitch(pb::DRESS, true));
    EXPECT_EQ(changes, (std::vector<Setting>{{pb::DRESS, true}}));
    EXPECT_TRUE(Row(pb::DRESS)->IsNoticeShown());
    // A second tap inside the switches' lock is lost, as a finger's is.
    EXPECT_FALSE(panel->PressSwitch(pb::DRESS, false));
    clock.AdvanceSeconds(0.25);
    // Already so: no tap, no report.
    EXPECT_TRUE(panel->PressSwitch(pb::DRESS, true));
    // Asking for the state the switch already has returns true without a report, while a refused
    // or impossible press returns false. The result tells whether the state was reached, not
    // whether a tap happened.
    EXPECT_EQ(changes.size(), 1u);
    ASSERT_TRUE(panel->PressSwitch(pb::DRESS, false));
    EXPECT_EQ(changes, (std::vector<Setting>{{pb::DRESS, true}, {pb::DRESS, false}}));
    EXPECT_FALSE(Row(pb::DRESS)->IsNoticeShown());

    // A category the panel has no row for.
    EXPECT_FALSE(panel->PressSwitch(pb::MUSIC, true));

    panel->PressReset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(backs, 0);
    panel->PressBack();
    EXPECT_EQ(backs, 1);
    clock.AdvanceSeconds(0.5);
    // The back key does what the back button does; the presenter closes the panel.
    EXPECT_TRUE(layers->OnBack());
    EXPECT_EQ(backs, 2);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(layers->Exists(LayerType::Middle, SubLayerType::CoordItemSetting));
    // Neither back path counts as a reset or touches a switch: the counters stand where the taps
    // and the single press of reset left them.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changes.size(), 2u);
}

// ---- pictures

class CoordItemSettingPictureTest : public ScreenText::ViewPictures<CoordItemSettingFixture> {
protected:
    CoordItemSettingPictureTest() : ViewPictures("coord_item_setting_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // A skip in the base SetUp returns from that function alone, so this body would still run.
        // IsSkipped keeps the palette untouched in that case.
        if (!IsSkipped()) Engine::ColorPaletteStore::SetActivePalette("Default");
    }
};

TEST_F(CoordItemSettingPictureTest, BothEndsOfTheListShowTitlesLabelsNoteAndButtons) {
    // DRESS and SPACE are off by default and show a note when on. One lies near each end of the
    // list, so both shots have a note to read.
    ASSERT_NE(Open(Flipped({pb::DRESS, pb::SPACE}), true), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("top"), {"GLIMM", "ドレス", "ヘア", "髪の明るさ", "アイ", "大きさ", "左右", Note,
                                                "戻る", "クリア", "リセット"}));
    // The three buttons are expected in this shot as in the first, so they have to stay in place
    // while the list moves.
    panel->ScrollTo(0);
    EXPECT_TRUE(ScreenText::Shows(Shot("end"), {"ルーム", "スペース", "トップ", "ボトム", "フェイスアクセ", "バック", Note,
                                                "戻る", "クリア", "リセット"}));
}

}  // namespace
}  // namespace CoordItemSettingTest
