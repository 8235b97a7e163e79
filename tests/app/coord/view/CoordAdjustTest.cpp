// The face and hair adjust panel opened as the editor opens it: the rows of each tab, the values
// it sets without telling, the reports of what the user moves, and closing from its background.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Slider.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordAdjustTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CoordAdjust;
using Names = std::vector<std::string>;

// Clears ExButton's static flag before each click, so that consecutive clicks in one test start
// from the same state whatever the button before left behind.
void Click(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

class CoordAdjustTest : public UiKitTest::UiKitFixture {
protected:
    // Makes the palette active and registers the templates before the panel is opened. The palette
    // holds just the two colours that the tab labels are compared with, and the clock then runs
    // 0.3 s so that tests start on an opened panel.
    CoordAdjustTest() {
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Text/Primary", {0, 0, 0, 1});
        palette->SetColor("Text/Secondary", {0.5f, 0.5f, 0.5f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        Tamsine::UI::CoordScreenTemplates::Register();
        panel = Keep(Await(layers->AddFirstAsync<CoordAdjust>(LayerType::Middle, SubLayerType::CoordAdjust)));
        clock.AdvanceSeconds(0.3);
    }

    // Subscribes every stream, noting "NAME VALUE" per value.
    void Listen() {
        // The cast to int cuts the fraction off and does not round. A report of "colorTint 10"
        // therefore proves that the slider itself had gone to 10, since 9.6 would have been noted
        // as 9.
        const auto note = [this](const char* name) {
            return [this, name](const float& value) { reports.push_back(std::string(name) + " " + std::to_string(static_cast<int>(value))); };
        };
        subscriptions.Add(panel->SizeObservable().Subscribe(note("size")));
        subscriptions.Add(panel->PositionObservable().Subscribe(note("position")));
        subscriptions.Add(panel->DistanceObservable().Subscribe(note("distance")));
        subscriptions.Add(panel->HairBrightnessObservable().Subscribe(note("hairBrightness")));
        subscriptions.Add(panel->HeadRotateObservable().Subscribe(note("headRotate")));
        subscriptions.Add(panel->HeadScaleObservable().Subscribe(note("headScale")));
        subscriptions.Add(panel->ColorTintObservable().Subscribe(note("colorTint")));
        subscriptions.Add(panel->EyebrowOptionObservable().Subscribe(
            [this](const bool& on) { reports.push_back(std::string("eyebrowOption ") + (on ? "1" : "0")); }));
        subscriptions.Add(panel->ButtonObservable().Subscribe([this](Engine::Rx::Unit) { reports.push_back("button"); }));
    }

    // Gives each control a value of its own, so that a mix-up shows: the eye's size, position and
    // distance are 2, -3 and 4, the head tilt is -4, and 3, -2 and 7 are hair brightness, head
    // scale and colour tint. The true is the eyebrow option. Other categories get a position of
    // category % 5, which stays inside the slider's range of -5 to 5.
    void Setup(pb::ItemCategory category) {
        panel->Setup(
            category, [this](pb::ItemCategory c) { changes.push_back(c); },
            [](pb::ItemCategory c) -> std::array<std::int32_t, 3> {
                if (c == pb::EYE) return {2, -3, 4};
                return {0, static_cast<std::int32_t>(c) % 5, 0};
            },
            true, [] { return -4.0f; }, 3, -2, 7);
    }

    // The rows shown, by their control's name.
    Names Rows() const {
        Names shown;
        // The order here decides the order of the result, and the expected lists are compared with
        // it as vectors. A TabCase must name its rows in this same order.
        const std::pair<const char*, const Engine::Component*> rows[] = {
            {"size", panel->size.Get()},
            {"position", panel->position.Get()},
            {"distance", panel->distance.Get()},
            {"hairBrightness", panel->hairBrightness.Get()},
            {"headRotate", panel->headRotate.Get()},
            {"headScale", panel->headScale.Get()},
            {"colorTint", panel->colorTint.Get()},
            {"eyebrowOption", panel->eyebrowOption.Get()},
        };
        for (const auto& [name, control] : rows)
            if (CoordAdjust::RowShown(control)) shown.push_back(name);
        return shown;
    }

    CoordAdjust* panel = nullptr;
    Names reports;
    std::vector<pb::ItemCategory> changes;
    // Declared last and so destroyed first, before the vectors that the subscribed callbacks write
    // to.
    Engine::CompositeDisposable subscriptions;
};

// One category with the index of the tab it marks and the rows it shows. The tab is checked
// against both the marked tab and GetCategoryIndex.
struct TabCase {
    const char* name;
    pb::ItemCategory category;
    int tab;
    Names rows;
};

// The first six entries are the categories with a tab of their own, in tab order. The picture
// tests take exactly those six by position, so a further category without a tab belongs after
// them.
const TabCase TabCases[] = {
    {"Hair", pb::HAIR, 0, {"hairBrightness"}},
    {"Eye", pb::EYE, 1, {"size", "position", "distance", "colorTint"}},
    {"Eyebrow", pb::EYEBROW, 2, {"position", "eyebrowOption"}},
    {"Nose", pb::NOSE, 3, {"position"}},
    {"Lip", pb::LIP, 4, {"position"}},
    {"Faceline", pb::FACELINE, 5, {"headRotate", "headScale"}},
    // Without a tab of their own the Hair tab is marked, but the rows follow the category.
    {"Skin", pb::SKIN, 0, {"position"}},
    {"Dress", pb::DRESS, 0, {"position"}},
};

class AdjustTabTest : public CoordAdjustTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(AdjustTabTest, EachCategoryShowsExactlyItsRowsAndMarksItsTab) {
    const TabCase& c = GetParam();
    Setup(c.category);
    EXPECT_EQ(panel->MarkedTab(), c.tab);
    EXPECT_EQ(CoordAdjust::GetCategoryIndex(c.category), c.tab);
    EXPECT_EQ(Rows(), c.rows);
    // Checks every label, not just the marked one: the tab in use has the primary colour and the
    // others the secondary. This catches a tab that stays highlighted next to the right one.
    for (std::size_t i = 0; i < CoordAdjust::TabCount; ++i) {
        const Engine::Color expected = static_cast<int>(i) == c.tab ? Engine::Color{0, 0, 0, 1} : Engine::Color{0.5f, 0.5f, 0.5f, 1};
        EXPECT_EQ(panel->categoryLabels[i]->color(), expected) << i;
    }
    // Setup reports the category it starts with, and does so once.
    EXPECT_EQ(changes, (std::vector<pb::ItemCategory>{c.category}));
}

INSTANTIATE_TEST_SUITE_P(Categories, AdjustTabTest, ::testing::ValuesIn(TabCases),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a case's name must have no spaces.
                             return std::string(info.param.name);
                         });

// Subscribes before Setup, so any value that Setup or a tab switch passed on as if the user had
// moved it would land in the reports.
TEST_F(CoordAdjustTest, SetUpValuesAndTabSwitchesAreSetWithoutAReport) {
    Listen();
    const Names initial = reports;
    // Listen subscribes nine streams. Eight hold a value and send it at once; the button stream
    // carries only events, so 9 - 1 = 8 reports are due.
    EXPECT_EQ(initial.size(), 9u - 1u) << "each stream gives its value on subscription, the button none";
    reports.clear();
    Setup(pb::EYE);
    EXPECT_FLOAT_EQ(panel->size->value(), 2);
    EXPECT_FLOAT_EQ(panel->position->value(), -3);
    EXPECT_FLOAT_EQ(panel->distance->value(), 4);
    EXPECT_FLOAT_EQ(panel->hairBrightness->value(), 3);
    EXPECT_FLOAT_EQ(panel->headScale->value(), -2);
    EXPECT_FLOAT_EQ(panel->colorTint->value(), 7);
    EXPECT_TRUE(panel->eyebrowOption->isOn());
    // The tabs switch as their buttons do; Faceline takes the head tilt.
    Click(panel->categoryButtons[5].Get());
    // The tilt comes from the callback given to Setup and is checked once Faceline is chosen.
    EXPECT_FLOAT_EQ(panel->headRotate->value(), -4);
    Click(panel->categoryButtons[3].Get());
    // The position slider is shared by several tabs, so it must take the Nose value in place of
    // the eye's -3.
    EXPECT_FLOAT_EQ(panel->position->value(), static_cast<float>(pb::NOSE % 5));
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
    // One entry for Setup and one for each switch, in order. The category callback is told of
    // switches although the value streams stay silent.
    EXPECT_EQ(changes, (std::vector<pb::ItemCategory>{pb::EYE, pb::FACELINE, pb::NOSE}));
}

// Setting a control's value stands for the user's move here. The reports are cleared after Listen
// because subscribing has already noted the current values.
TEST_F(CoordAdjustTest, UserMovesAreReportedAndANewSubscriberStartsFromTheCurrentValue) {
    Setup(pb::EYE);
    Listen();
    reports.clear();
    panel->size->SetValue(5);
    // The slider holds whole numbers: 9.6 becomes 10 before it is reported.
    panel->colorTint->SetValue(9.6f);
    panel->eyebrowOption->SetIsOn(false);
    EXPECT_EQ(reports, (Names{"size 5", "colorTint 10", "eyebrowOption 0"}));

    Names late;
    // Subscribes after the moves. The subscriber must get the 5 that the size has now, not the 2
    // from Setup, and nothing of the steps between.
    subscriptions.Add(panel->SizeObservable().Subscribe([&](const float& v) { late.push_back(std::to_string(static_cast<int>(v))); }));
    subscriptions.Add(panel->EyebrowOptionObservable().Subscribe([&](const bool& on) { late.push_back(on ? "on" : "off"); }));
    EXPECT_EQ(late, (Names{"5", "off"}));
    panel->size->SetValue(-1);
    EXPECT_EQ(late, (Names{"5", "off", "-1"}));
}

// Feeds the extremes of each type. The eye values, hair brightness and head scale end at 5 or -5,
// the tint of -3 rises to 0, and the infinite tilt stops at 10. The category callback is left
// empty, which Setup has to accept.
TEST_F(CoordAdjustTest, ValuesOutsideTheRangesAreHeldAtTheirEnds) {
    panel->Setup(
        pb::EYE, {}, [](pb::ItemCategory) {
            return std::array<std::int32_t, 3>{std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::min(), 99};
        },
        false, [] { return std::numeric_limits<float>::infinity(); }, 1e9f, -1e9f, -3);
    EXPECT_FLOAT_EQ(panel->size->value(), 5);
    EXPECT_FLOAT_EQ(panel->position->value(), -5);
    EXPECT_FLOAT_EQ(panel->distance->value(), 5);
    EXPECT_FLOAT_EQ(panel->hairBrightness->value(), 5);
    EXPECT_FLOAT_EQ(panel->headScale->value(), -5);
    EXPECT_FLOAT_EQ(panel->colorTint->value(), 0);
    panel->SetCategory(pb::FACELINE);
    EXPECT_FLOAT_EQ(panel->headRotate->value(), 10);
}

// The two ways out differ. The button only sends its event and the panel is still there 0.5 s
// later, while the background removes the panel within a second and sends nothing.
TEST_F(CoordAdjustTest, TheCloseButtonIsReportedAndTheBackgroundClosesWithoutAReport) {
    Setup(pb::HAIR);
    Listen();
    reports.clear();
    Click(panel->button.Get());
    EXPECT_EQ(reports, (Names{"button"}));
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(layers->Exists(LayerType::Middle, SubLayerType::CoordAdjust)) << "the presenter closes it";

    reports.clear();
    Click(panel->bgButton.Get());
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CoordAdjust));
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
}

class AdjustPictureTest : public CoordAdjustTest, public ::testing::WithParamInterface<TabCase> {};

// Reads the rendered picture back as text, so it is skipped where no text recognition is
// available. The renderer is installed before Setup and switched off again at the end, so that it
// does not stay on for other tests.
TEST_P(AdjustPictureTest, EachTabDrawsItsTabsAndOnlyItsRows) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    Setup(GetParam().category);
    clock.AdvanceFrames(10);
    Engine::CameraRenderer::RenderFrame();
    const std::string name = GetParam().name;
    const auto file = ScreenText::PictureFolder() / ("coord_adjust_" + name + ".png");
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    // Maps the row names used in TabCases to the words on the screen. A row missing here makes
    // labels.at throw, so a new row needs its entry too.
    static const std::map<std::string, const char*> labels = {
        {"size", "目の大きさ"},     {"position", "上下の位置"},  {"distance", "目の間隔"},      {"hairBrightness", "髪の明るさ"},
        {"headRotate", "顔の傾き"}, {"headScale", "顔の大きさ"}, {"colorTint", "目の色味"}, {"eyebrowOption", "前髪の上"},
    };
    // These words are expected on every tab; the labels of the rows that the case lists are added
    // to them.
    std::vector<std::string> words = {"ノーズ", "リップ", "りんかく", "閉じる"};
    for (const std::string& row : GetParam().rows) words.push_back(labels.at(row));
    EXPECT_TRUE(ScreenText::Shows(file, words));
    Engine::CameraRenderer::Install(false);
}

// Takes the six categories with their own tab. Skin and Dress would mark the Hair tab again.
INSTANTIATE_TEST_SUITE_P(Tabs, AdjustPictureTest, ::testing::ValuesIn(std::begin(TabCases), std::begin(TabCases) + 6),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace CoordAdjustTest
