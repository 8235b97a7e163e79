// The picture filter and blur panel on its built-in template under the test clock: the hold area
// (the bare picture while held, the stored choice again at release, nothing for an early
// release), closing re-emitting the stored choice, the cells' colours, taps and preset choices,
// the tabs, the filter pictures of the thumbnail renderer (a missing one reads "オリジナル" and
// cannot be chosen) also when they come late, and pictures of both tabs read back by OCR.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/coord/model/filter/CoordFilterContentModel.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordFilterContent.h"
#include "app/ui/coord/CoordFilterItem.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/ListItemGroup.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/InputSimulator.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/RectTransformExtension.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordFilterTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::Filter::CoordFilterContentModel;
using Tamsine::UI::CoordFilter;
using Tamsine::UI::CoordFilterContent;
using Tamsine::UI::CoordFilterItem;
using Tab = CoordFilter::TabType;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using Log = std::vector<std::string>;

// The fixture's palette gives Text/Primary and Text/Secondary these two values, so the tests don't
// depend on the colours of a shipped palette.
constexpr Engine::Color Black{0, 0, 0, 1};
constexpr Engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

// A picture through a filter, tinted by its number so the cells tell apart in the pictures.
TexturePtr PictureOf(float red, float green, float blue) {
    // The vector below must end up with exactly Width * Height entries, here 30 * 44 = 1320,
    // filled row by row with x running fastest.
    constexpr int Width = 30, Height = 44;
    auto texture = Engine::Texture2D::Create(Width, Height);
    std::vector<Engine::Color> pixels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The shade climbs with the row, from 0.6 at y = 0 to 0.6 + 0.4 * 43 / 44, about 0.99,
            // at y = 43. It stays below 1, so no channel goes above the tint passed in.
            const float shade = 0.6f + 0.4f * static_cast<float>(y) / Height;
            pixels.emplace_back(shade * red, shade * green, shade * blue, 1);
        }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// The empty id is the entry for no filter, so choosing it logs as "filter:" with nothing after the
// colon. Tests compare icon loads and renderer requests with this order, so moving an entry
// changes their expected lists.
CoordFilterContentModel Filters() {
    return CoordFilterContentModel({{"", "オリジナル"}, {"F2", "セピア"}, {"F3", "モノクロ"}, {"F4", "ネオン"}});
}
// Unlike the filter list, no blur has an id of its own, "None". A log line "blur:None" is
// therefore a stored choice, while "blur:" with an empty id is the bare picture during a hold.
CoordFilterContentModel Blurs() {
    return CoordFilterContentModel({{"None", "ぼかしなし"}, {"FrontBlur", "前景ぼかし"}, {"BackBlur", "背景ぼかし"}});
}

// Opens the panel on the test clock and writes both of its streams into one log, as "filter:<id>"
// and "blur:<id>". Sharing one log lets the tests check the order across the two streams as well
// as the values. Icon requests go to a separate list, so a test can tell whether a cell fell back
// to its icon.
class CoordFilterFixture : public UiKitTest::UiKitFixture {
protected:
    // The active palette and the icon loader are static state shared by the whole process, not
    // owned by this object. Both are set here before any panel is opened.
    CoordFilterFixture() {
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Text/Primary", Black);
        palette->SetColor("Text/Secondary", Grey);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        auto iconTexture = Engine::Texture2D::Create(4, 4);
        icon = Engine::Sprite::Create(iconTexture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        // The loader answers at once with the same small sprite for any request and notes it as
        // type:id, for example "PostFilter:F2". The lambda holds this, so it must not outlive the
        // fixture; the destructor replaces it.
        Tamsine::UI::ExImage::SetLoadMethod(
            nullptr, nullptr,
            [this](Tamsine::IconType type, Tamsine::IconSize, const std::string& id, const std::string&) {
                iconLoads.push_back(std::string(Engine::Enums::ToString(type)) + ":" + id);
                return Engine::Rx::Return(icon);
            });
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    // The subscriptions go first, so nothing the panel emits while the layers are torn down is
    // written to the log. The layers follow, and then one step of the clock runs before the loader
    // is taken away.
    ~CoordFilterFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        // An empty delegate takes the place of the lambda that captured this fixture. Left in
        // place, it would be called with a dangling pointer by the next test that loads an icon.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
    }

    // Opened and filled as the finish presenter does: set up, the present choice marked, then
    // both streams followed.
    CoordFilter* Open(const std::string& filterId = "", const std::string& blurId = "None",
                      CoordFilter::FilterThumbnailRenderer renderer = nullptr) {
        // Returns null when the panel could not be opened, so callers assert on the result before
        // they touch panel.
        panel = Keep(Await(layers->AddFirstAsync<CoordFilter>(LayerType::Middle, SubLayerType::CoordFilter)));
        clock.AdvanceSeconds(0.3);
        if (!panel) return nullptr;
        // The renderer has to be known before Setup, because building the cells is what asks for
        // their pictures. Without one the cells use icons.
        if (renderer) panel->SetFilterThumbnailRenderer(std::move(renderer));
        panel->Setup(Filters(), Blurs());
        panel->SetDefaultSelectedFilter(filterId, blurId);
        // Following the streams comes after the preset, so the log starts with whatever is emitted
        // from here on. A stream that replayed its last value to a new subscriber would show up as
        // an entry nobody tapped.
        subscriptions.Add(panel->SelectFilterObs().Subscribe([this](const std::string& id) { log.push_back("filter:" + id); }));
        subscriptions.Add(panel->SelectBlurObs().Subscribe([this](const std::string& id) { log.push_back("blur:" + id); }));
        clock.AdvanceFrames(3);
        return panel;
    }

    // Needs an open panel, as both lists are reached through it. Any tab other than Filter gives
    // the blur list.
    CoordFilterContent& List(Tab tab) const { return tab == Tab::Filter ? *panel->filterContent : *panel->blurContent; }
    // Null when the list has no cell with this id, which tests use to show that a cell has gone.
    CoordFilterItem* Cell(Tab tab, const std::string& id) const { return List(tab).Find(id); }
    // The ids of the cells whose frame shows, in list order.
    Log OnCells(Tab tab) const {
        // An empty result means that no cell is marked, which differs from a result holding one
        // empty string: that is the no-filter cell being on.
        Log on;
        for (const auto& cell : List(tab).Items())
            if (cell->IsOn()) on.push_back(cell->FilterId());
        return on;
    }
    // The half second lets the closing run to its end, so tests can read the closed state and the
    // last emissions straight afterwards.
    void Close() {
        panel->Close(false);
        clock.AdvanceSeconds(0.5);
    }

    CoordFilter* panel = nullptr;
    std::shared_ptr<Engine::Sprite> icon;
    Log iconLoads;
    Log log;
    Engine::CompositeDisposable subscriptions;
};

using CoordFilterPanelTest = CoordFilterFixture;

// ---- the hold area

struct HoldCase {
    // Both logs count from the opening of the panel, so atRelease repeats the entries of whileHeld
    // and adds what the release gives.
    const char* name;
    double heldSeconds;
    Log whileHeld;
    Log atRelease;
};

// The two times sit on either side of the hold time: 0.6 seconds must be enough and 0.4 must not.
// A change of the hold time beyond that range needs new values here.
const HoldCase HoldCases[] = {
    // The bare picture after the hold time, the stored choice back at release.
    {"HeldPastTheHoldTime", 0.6, {"filter:", "blur:"}, {"filter:", "blur:", "filter:F2", "blur:FrontBlur"}},
    {"ReleasedBeforeTheHoldTime", 0.4, {}, {}},
};

class CoordFilterHoldTest : public CoordFilterFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CoordFilterHoldTest, APressShowsTheBarePictureOnlyPastTheHoldTimeAndTouchesComeBackAtRelease) {
    ASSERT_NE(Open("F2", "FrontBlur"), nullptr);
    ASSERT_TRUE(panel->IsContentBlockingTouches());
    // The lists stop blocking touches at the press itself, before the hold time has passed, so
    // this is checked ahead of moving the clock.
    panel->PressHold();
    EXPECT_FALSE(panel->IsContentBlockingTouches()) << "the lists let the press through";
    clock.AdvanceSeconds(GetParam().heldSeconds);
    EXPECT_EQ(log, GetParam().whileHeld);
    panel->ReleaseHold();
    // Blocking is checked again after two frames in both cases, so a press released too early must
    // also hand the touches back.
    clock.AdvanceFrames(2);
    EXPECT_EQ(log, GetParam().atRelease);
    EXPECT_TRUE(panel->IsContentBlockingTouches());
    EXPECT_EQ(panel->SelectedFilterId(), "F2") << "a press never changes the stored choice";
    EXPECT_EQ(panel->SelectedBlurId(), "FrontBlur");
}

INSTANTIATE_TEST_SUITE_P(Presses, CoordFilterHoldTest, ::testing::ValuesIn(HoldCases),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The panel opens on "" and "None", then F3 and BackBlur are tapped. If the release used the
// preset, the log would end in "filter:" and "blur:None" instead of the tapped ids.
TEST_F(CoordFilterPanelTest, AReleaseAfterAHoldGivesBackTheLastTappedChoiceNotThePresetOne) {
    ASSERT_NE(Open("", "None"), nullptr);
    ASSERT_TRUE(panel->PressCell(Tab::Filter, "F3"));
    // The blur list must be showing before its cell can be pressed, since PressCell refuses a cell
    // of the hidden list.
    panel->PressTab(Tab::Blur);
    ASSERT_TRUE(panel->PressCell(Tab::Blur, "BackBlur"));
    // Drops the reports of the two taps, leaving only what the hold and the release emit.
    log.clear();
    panel->PressHold();
    clock.AdvanceSeconds(0.6);
    panel->ReleaseHold();
    EXPECT_EQ(log, (Log{"filter:", "blur:", "filter:F3", "blur:BackBlur"}));
}

// Fingers through the event system: the picture above the panel is the hold area, and the cells
// and tabs take their own taps.
class CoordFilterFingerTest : public CoordFilterFixture {
protected:
    // Simulated touches reach the panel through an event system with an input module, so both must
    // exist before the first press.
    CoordFilterFingerTest() {
        Engine::GameObject* system = Engine::GameObject::Create("EventSystem");
        system->AddComponent<Engine::EventSystem>();
        system->AddComponent<Engine::StandaloneInputModule>();
    }
    // The replaced touches are static state. Passing nullopt ends the replacement, so a finger
    // left down here does not carry over into the next test.
    ~CoordFilterFingerTest() override { Engine::EnhancedTouch::ReplaceActiveTouches(std::nullopt); }
    // Call it after Open, as it adds to the panel's own object. The raycaster works on a canvas,
    // so one is added first if the panel has none, and two frames pass before any touch.
    void Touchable() {
        if (!panel->gameObject()->GetComponent<Engine::Canvas>()) panel->gameObject()->AddComponent<Engine::Canvas>();
        panel->gameObject()->AddComponent<Engine::GraphicRaycaster>();
        input.Frames(2);
    }
    // Uses the world position directly as a screen point and drops z, so it fits a canvas whose
    // world units are screen pixels.
    static Engine::Vector2 ScreenOf(Engine::Component* c) {
        const Engine::Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }
    // Runs on the fixture's clock, so input frames and the hold time are measured on the same time
    // line.
    Engine::InputSimulator input{clock};
};

TEST_F(CoordFilterFingerTest, HoldingThePictureShowsItBareAndTapsOnCellsAndTabsChoose) {
    ASSERT_NE(Open("F2", "None"), nullptr);
    Touchable();
    // A point on the picture above the panel, clear of the cells and tabs, so that the press lands
    // on the hold area.
    const Engine::Vector2 picture{375, 1000};
    input.Press(picture);
    input.Frames(2);
    EXPECT_FALSE(panel->IsContentBlockingTouches());
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(log, (Log{"filter:", "blur:"}));
    input.Release();
    input.Frames(2);
    EXPECT_EQ(log, (Log{"filter:", "blur:", "filter:F2", "blur:None"}));
    EXPECT_TRUE(panel->IsContentBlockingTouches());

    // Starts the log afresh, so that an accidental hold during the taps would stand out as an
    // extra "filter:" and "blur:" pair.
    log.clear();
    Tamsine::UI::ExButton::SetAnyProcess(false);
    input.Tap(ScreenOf(Cell(Tab::Filter, "F3")));
    input.Frames(2);
    EXPECT_EQ(log, Log{"filter:F3"});
    clock.AdvanceRealTime(0.5);
    input.Tap(ScreenOf(panel->tabSelector->TabItems()[1].Get()));
    input.Frames(2);
    EXPECT_TRUE(panel->IsListShown(Tab::Blur));
    EXPECT_EQ(log, Log{"filter:F3"}) << "neither tap was taken for a hold";
}

// ---- closing

TEST_F(CoordFilterPanelTest, ClosingEmitsTheStoredIdsOnceAlsoWhenNothingChanged) {
    // The log is compared whole, so closing must give exactly two entries, filter before blur,
    // although nothing was tapped.
    ASSERT_NE(Open("F4", "BackBlur"), nullptr);
    EXPECT_TRUE(log.empty()) << "the preset choice is not reported";
    Close();
    EXPECT_EQ(log, (Log{"filter:F4", "blur:BackBlur"}));
    EXPECT_TRUE(panel->Closed());
}

TEST_F(CoordFilterPanelTest, ClosingMidHoldRestoresTheStoredChoiceLast) {
    ASSERT_NE(Open("F2", "None"), nullptr);
    panel->PressHold();
    clock.AdvanceSeconds(0.6);
    Close();
    clock.AdvanceFrames(3);
    ASSERT_FALSE(log.empty());
    // Only the last two entries are compared. How often the panel emits between the start of the
    // hold and the end of closing is left open; what counts is that the stored ids come last.
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"filter:F2", "blur:None"}))
        << "the picture must not stay bare once the panel is gone";
}

// ---- cells

TEST_F(CoordFilterPanelTest, CellsAreColouredByTheirIdsEntryElseTheDefaultColour) {
    ASSERT_NE(Open(), nullptr);
    const CoordFilterItem& sample = *panel->filterContent->itemPrefab;
    ASSERT_FALSE(sample.idData.empty());
    // emplace keeps the first colour when an id occurs twice in the data, so a later duplicate is
    // not the expected one.
    std::map<std::string, Engine::Color> colours;
    for (const auto& entry : sample.idData) colours.emplace(entry.Id, entry.color);
    // If the no-filter colour equalled the default, the loop below could not tell a proper lookup
    // from the fallback. A template with no entry for the empty id fails here too, since at
    // throws.
    ASSERT_NE(colours.at(""), sample.defaultColor) << "the template tells no-filter apart";
    for (Tab tab : {Tab::Filter, Tab::Blur})
        for (const auto& cell : List(tab).Items()) {
            const auto it = colours.find(cell->FilterId());
            EXPECT_EQ(cell->BaseColor(), it == colours.end() ? sample.defaultColor : it->second) << cell->FilterId();
        }
    // Pins one cell to each branch: F2 takes the default colour, while "None" must have an entry
    // of its own. Without these the loop would also pass with every cell on the default.
    EXPECT_EQ(Cell(Tab::Filter, "F2")->BaseColor(), sample.defaultColor);
    EXPECT_EQ(Cell(Tab::Blur, "None")->BaseColor(), colours.at("None"));
}

TEST_F(CoordFilterPanelTest, ATapReportsOnceStoresTheIdAndMovesTheFrame) {
    ASSERT_NE(Open("", "None"), nullptr);
    EXPECT_EQ(OnCells(Tab::Filter), Log{""});
    EXPECT_EQ(OnCells(Tab::Blur), Log{"None"});
    ASSERT_TRUE(panel->PressCell(Tab::Filter, "F2"));
    EXPECT_EQ(log, Log{"filter:F2"});
    EXPECT_EQ(panel->SelectedFilterId(), "F2");
    EXPECT_EQ(OnCells(Tab::Filter), Log{"F2"});
    EXPECT_EQ(OnCells(Tab::Blur), Log{"None"}) << "the other list keeps its choice";
    // The cell exists but its list is hidden, so the press returns false and neither the log nor
    // the stored blur changes.
    EXPECT_FALSE(panel->PressCell(Tab::Blur, "FrontBlur")) << "the blur list is hidden on the filter tab";
    EXPECT_EQ(log, Log{"filter:F2"});

    panel->PressTab(Tab::Blur);
    ASSERT_TRUE(panel->PressCell(Tab::Blur, "FrontBlur"));
    EXPECT_EQ(log, (Log{"filter:F2", "blur:FrontBlur"}));
    EXPECT_EQ(panel->SelectedBlurId(), "FrontBlur");
    EXPECT_EQ(panel->SelectedFilterId(), "F2");
    // With the blur tab showing, the id is looked up among the blur cells only, so an id of the
    // filter list finds nothing.
    EXPECT_FALSE(panel->PressCell(Tab::Blur, "F2")) << "each list has only its own cells";
}

// The ids are what is preset; the two logs are the cells whose frame must then show, empty when no
// cell has the id.
struct PresetCase {
    const char* name;
    std::string filterId, blurId;
    Log filterOn, blurOn;
};

// The second row uses ids that neither list contains. No frame shows, yet the ids are stored and
// come out again at closing, here as "filter:F99" and "blur:Sideways".
const PresetCase PresetCases[] = {
    {"Known", "F3", "BackBlur", {"F3"}, {"BackBlur"}},
    {"UnknownIdsLeaveEveryCellOff", "F99", "Sideways", {}, {}},
};

class CoordFilterPresetTest : public CoordFilterFixture, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(CoordFilterPresetTest, ThePresetMarksItsCellsSilentlyAndIsStoredEvenWhenNoCellHasIt) {
    ASSERT_NE(Open(GetParam().filterId, GetParam().blurId), nullptr);
    EXPECT_EQ(OnCells(Tab::Filter), GetParam().filterOn);
    EXPECT_EQ(OnCells(Tab::Blur), GetParam().blurOn);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(panel->SelectedFilterId(), GetParam().filterId);
    EXPECT_EQ(panel->SelectedBlurId(), GetParam().blurId);
    // The panel keeps the last call of a method as text with its arguments, for example
    // "SetDefaultSelectedFilter(F3, BackBlur)" for the first row.
    EXPECT_EQ(panel->LastCall("SetDefaultSelectedFilter"),
              "SetDefaultSelectedFilter(" + GetParam().filterId + ", " + GetParam().blurId + ")");
    Close();
    EXPECT_EQ(log, (Log{"filter:" + GetParam().filterId, "blur:" + GetParam().blurId}));
}

INSTANTIATE_TEST_SUITE_P(Presets, CoordFilterPresetTest, ::testing::ValuesIn(PresetCases),
                         [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST_F(CoordFilterPanelTest, ASecondSetupReplacesTheCellsAndKeepsOneReportPerTap) {
    ASSERT_NE(Open(), nullptr);
    panel->Setup(CoordFilterContentModel({{"", "オリジナル"}, {"F7", "ソフト"}}), Blurs());
    clock.AdvanceFrames(2);
    // Counts the objects under the content root and not just the list entries, so old cells left
    // in the scene would raise it above 2. The frames before it give their removal time to take
    // effect.
    EXPECT_EQ(panel->filterContent->contentRoot->childCount(), 2u) << "the earlier cells are gone";
    EXPECT_EQ(Cell(Tab::Filter, "F2"), nullptr);
    EXPECT_EQ(OnCells(Tab::Filter), Log{}) << "a new list starts with every cell off";
    ASSERT_TRUE(panel->PressCell(Tab::Filter, "F7"));
    // A tap handler left connected from the first set-up would make this two entries for one tap.
    EXPECT_EQ(log, Log{"filter:F7"});
}

// ---- tabs

TEST_F(CoordFilterPanelTest, TheTabsAreLabelledAndSwitchTheListsByTapAndByTheirProperty) {
    ASSERT_NE(Open(), nullptr);
    const auto& tabs = panel->tabSelector->TabItems();
    ASSERT_EQ(tabs.size(), 2u);
    Log labels;
    // The cast to a reference throws if a tab is of another type, so a changed template fails the
    // test here instead of reading a wrong label.
    for (const auto& tab : tabs) labels.push_back(dynamic_cast<Tamsine::UI::LabelTabItem&>(*tab).labelText->text());
    EXPECT_EQ(labels, (Log{"フィルター", "ぼかし"}));

    std::vector<Tab> seen;
    // The property gives its present value on subscribing, so seen begins with Filter before any
    // switch. The tap adds Blur and ChangeTab adds the second Filter, which makes the three
    // entries expected below.
    subscriptions.Add(panel->CurrentTabTypeRp().Subscribe([&seen](const Tab& tab) { seen.push_back(tab); }));
    EXPECT_TRUE(panel->IsListShown(Tab::Filter));
    EXPECT_FALSE(panel->IsListShown(Tab::Blur));
    panel->PressTab(Tab::Blur);
    EXPECT_FALSE(panel->IsListShown(Tab::Filter));
    EXPECT_TRUE(panel->IsListShown(Tab::Blur));
    // Switches without a tap, and has to show and hide the lists just as PressTab does.
    panel->ChangeTab(Tab::Filter);
    EXPECT_TRUE(panel->IsListShown(Tab::Filter));
    EXPECT_FALSE(panel->IsListShown(Tab::Blur));
    EXPECT_EQ(seen, (std::vector<Tab>{Tab::Filter, Tab::Blur, Tab::Filter}));
    EXPECT_TRUE(log.empty()) << "switching tabs chooses nothing";
}

// ---- thumbnails

TEST_F(CoordFilterPanelTest, WithoutARendererFilterCellsShowIconsByIdAndBlurCellsTheTemplatesSprites) {
    ASSERT_NE(Open(), nullptr);
    // The empty id is loaded under a fixed icon id of its own, while the others pass their id
    // unchanged. The full comparison also shows that the blur cells ask this loader for nothing.
    EXPECT_EQ(iconLoads, (Log{"PostFilter:F00001-F-none-post_filter", "PostFilter:F2", "PostFilter:F3", "PostFilter:F4"}));
    ASSERT_EQ(panel->blurThumbData.size(), 3u);
    for (const auto& thumb : panel->blurThumbData) {
        ASSERT_NE(thumb.icon, nullptr);
        // Any type that is neither NONE nor BACK_BLUR is taken as the front blur, so a further
        // blur type in the template would need its own branch here.
        const std::string id = thumb.blurType == pb::BlurOption_BlurTypeEnum_NONE        ? "None"
                               : thumb.blurType == pb::BlurOption_BlurTypeEnum_BACK_BLUR ? "BackBlur"
                                                                                           : "FrontBlur";
        EXPECT_EQ(Cell(Tab::Blur, id)->iconImage->sprite(), thumb.icon) << id;
    }
    for (const auto& cell : List(Tab::Filter).Items()) EXPECT_TRUE(cell->IsSelectable()) << cell->FilterId();
}

// A renderer whose pictures the test hands out when it likes.
struct PendingRenders {
    // The returned function holds this, so the object must live for as long as the panel may ask
    // for pictures. The tasks stay open until a test sets a result or an exception on their
    // source.
    CoordFilter::FilterThumbnailRenderer Renderer() {
        return [this](std::string id) {
            asked.push_back(id);
            // Each request adds a new source under its id instead of replacing the earlier one.
            // After two set-ups, front is the answer owed to the first round and back the one owed
            // to the second.
            return pending[id].emplace_back().GetTask();
        };
    }
    Log asked;
    std::map<std::string, std::vector<Engine::TaskCompletionSource<TexturePtr>>> pending;
};

TEST_F(CoordFilterPanelTest, ARendererGivesEachCellItsPictureAndAMissingOneReadsOriginalAndIgnoresTaps) {
    PendingRenders renders;
    ASSERT_NE(Open("", "None", renders.Renderer()), nullptr);
    EXPECT_EQ(renders.asked, (Log{"", "F2", "F3", "F4"}));
    EXPECT_TRUE(iconLoads.empty()) << "the pictures stand in for the icons";
    // An unknown id returns false, while F2 on the next line returns true although nothing gets
    // chosen. The result tells whether a cell could be pressed, not whether the choice was taken.
    ASSERT_FALSE(panel->PressCell(Tab::Filter, "nothing"));
    ASSERT_TRUE(panel->PressCell(Tab::Filter, "F2"));
    EXPECT_TRUE(log.empty()) << "a cell is not chosen before its picture is known";

    const TexturePtr original = PictureOf(0.9f, 0.8f, 0.7f), sepia = PictureOf(0.7f, 0.5f, 0.3f);
    renders.pending[""].front().SetResult(original);
    renders.pending["F2"].front().SetResult(sepia);
    // The two ways a picture can be missing, a null result and a failed task, must leave the cell
    // in the same state.
    renders.pending["F3"].front().SetResult(TexturePtr());
    renders.pending["F4"].front().SetException(std::make_exception_ptr(std::runtime_error("material failed to load")));
    clock.AdvanceFrames(2);

    struct Expect {
        std::string id;
        TexturePtr picture;
        bool selectable;
        std::string label;
    };
    // The rows run in list order, and the log is cleared before each tap. F2 is the last
    // selectable one, so it must still be the stored filter after the taps on F3 and F4.
    for (const Expect& e : {Expect{"", original, true, "オリジナル"}, Expect{"F2", sepia, true, "セピア"},
                            Expect{"F3", nullptr, false, "オリジナル"}, Expect{"F4", nullptr, false, "オリジナル"}}) {
        CoordFilterItem* cell = Cell(Tab::Filter, e.id);
        ASSERT_NE(cell, nullptr) << e.id;
        EXPECT_EQ(cell->HasPicture(), e.picture != nullptr) << e.id;
        if (e.picture) {
            EXPECT_EQ(cell->pictureImage->texture(), e.picture.get()) << e.id;
        }
        EXPECT_EQ(cell->IsSelectable(), e.selectable) << e.id;
        EXPECT_EQ(cell->LabelText(), e.label) << e.id;
        log.clear();
        panel->PressCell(Tab::Filter, e.id);
        EXPECT_EQ(log, e.selectable ? Log{"filter:" + e.id} : Log{}) << e.id;
    }
    EXPECT_EQ(panel->SelectedFilterId(), "F2") << "taps on missing filters are not stored";
}

TEST_F(CoordFilterPanelTest, NoPictureForNoFilterKeepsItChoosableOnItsIcon) {
    PendingRenders renders;
    ASSERT_NE(Open("F2", "None", renders.Renderer()), nullptr);
    // Only the no-filter cell gets an answer; the other three are still waiting. That is why
    // exactly one icon load is expected below.
    renders.pending[""].front().SetResult(TexturePtr());
    clock.AdvanceFrames(2);
    CoordFilterItem* cell = Cell(Tab::Filter, "");
    EXPECT_TRUE(cell->IsSelectable()) << "taking a filter off must always be possible";
    EXPECT_EQ(iconLoads, Log{"PostFilter:F00001-F-none-post_filter"});
    ASSERT_TRUE(panel->PressCell(Tab::Filter, ""));
    EXPECT_EQ(log, Log{"filter:"});
}

TEST_F(CoordFilterPanelTest, PicturesFinishingAfterTheCellsWentAwayTouchNothing) {
    PendingRenders renders;
    ASSERT_NE(Open("", "None", renders.Renderer()), nullptr);
    // Set up again: the first round's answers belong to cells that are gone.
    panel->Setup(Filters(), Blurs());
    clock.AdvanceFrames(2);
    // Null answers show up best if they go astray: a new cell with the same id would turn to the
    // original label, and the no-filter cell would become selectable and load its icon. The checks
    // below look for each of these.
    for (auto& [id, sources] : renders.pending) sources.front().SetResult(TexturePtr());
    clock.AdvanceFrames(2);
    for (const auto& cell : List(Tab::Filter).Items()) {
        EXPECT_FALSE(cell->IsSelectable()) << cell->FilterId() << " still waits for its own picture";
        if (!cell->FilterId().empty()) {
            EXPECT_NE(cell->LabelText(), "オリジナル") << cell->FilterId();
        }
    }
    EXPECT_TRUE(iconLoads.empty());

    // Then the panel closes and goes while the second round is still out.
    Close();
    clock.AdvanceFrames(5);
    // Removes the entries that closing wrote, so the empty log at the end speaks only for the late
    // pictures.
    log.clear();
    for (auto& [id, sources] : renders.pending) {
        // One request per set-up for each id. The second source must exist before back can stand
        // for the unanswered round.
        ASSERT_EQ(sources.size(), 2u) << id;
        // F3 gets no picture and the others get one, so both kinds of answer arrive after the
        // panel has closed.
        sources.back().SetResult(id == "F3" ? TexturePtr() : PictureOf(0.5f, 0.5f, 0.5f));
    }
    clock.AdvanceFrames(3);
    EXPECT_TRUE(log.empty());
}

// ---- the item group

TEST_F(CoordFilterPanelTest, AnItemGroupGivesTheTileAtAnIndexAndNullOutsideOrOnceTheTileIsGone) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("group", canvasRoot->transform());
    auto* group = root->AddComponent<Tamsine::UI::ListItemGroup>();
    Engine::GameObject* tileObject = Engine::GameObject::CreateUI("tile", root->transform());
    auto* tile = tileObject->AddComponent<Tamsine::Item>();
    // Slot 0 refers to a live tile and slot 1 is an empty reference, so index 1 is in range but
    // still gives null, unlike index 2.
    group->items = {Engine::ObjectRef<Tamsine::Item>(tile), Engine::ObjectRef<Tamsine::Item>()};
    EXPECT_EQ(group->GetItem(0), tile);
    EXPECT_EQ(group->GetItem(1), nullptr);
    EXPECT_EQ(group->GetItem(2), nullptr);
    // The cast turns -1 into the largest std::size_t. A bounds check written as index + 1 <= size
    // would wrap to 0 and let it through.
    EXPECT_EQ(group->GetItem(static_cast<std::size_t>(-1)), nullptr);
    // The group's list still has two slots after this; the null at index 0 comes from the
    // reference noticing that its tile was destroyed.
    Engine::Object::DestroyImmediate(tileObject);
    EXPECT_EQ(group->GetItem(0), nullptr);
    Engine::Object::DestroyImmediate(root);
}

// ---- pictures

class CoordFilterPictureTest : public ScreenText::ViewPictures<CoordFilterFixture> {
protected:
    CoordFilterPictureTest() : ViewPictures("coord_filter_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // rest would still run for a skipped test.
        if (IsSkipped()) return;
        // The fixture's constructor has already set the small test palette. The pictures need the
        // full one, so it is replaced before the panel is opened.
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // The finish screen's picture behind the panel.
        Engine::GameObject* backdrop = Engine::GameObject::CreateUI("picture", canvasRoot->transform());
        Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(backdrop->transform()));
        // The backdrop has its own canvas with a low sorting order, which keeps it behind the
        // panel even though it is created first and stretched over the whole root.
        backdrop->AddComponent<Engine::Canvas>()->SetSortingOrder(-100);
        backdrop->AddComponent<Engine::Image>()->SetColor({0.55f, 0.7f, 0.85f, 1});
    }
};

TEST_F(CoordFilterPictureTest, BothTabsShowTheirLabelsAndAMissingFilterReadsOriginal) {
    PendingRenders renders;
    ASSERT_NE(Open("F2", "FrontBlur", renders.Renderer()), nullptr);
    // Every request is answered before the first shot, so no cell is pictured while still waiting.
    // F3 gets a null picture and is the missing filter of this test.
    renders.pending[""].front().SetResult(PictureOf(0.9f, 0.85f, 0.8f));
    renders.pending["F2"].front().SetResult(PictureOf(0.75f, 0.55f, 0.35f));
    renders.pending["F3"].front().SetResult(TexturePtr());
    renders.pending["F4"].front().SetResult(PictureOf(0.4f, 0.9f, 0.8f));
    const auto filters = Shot("filters");
    EXPECT_TRUE(ScreenText::Shows(filters, {"フィルター", "ぼかし", "オリジナル", "セピア", "ネオン"}));
    // The no-filter cell carries the same word, so finding it by OCR does not prove that F3 shows
    // it. The label is therefore read from the cell itself.
    EXPECT_EQ(Cell(Tab::Filter, "F3")->LabelText(), "オリジナル");

    panel->PressTab(Tab::Blur);
    // The tab labels are expected again, since they stay visible whichever list is showing.
    EXPECT_TRUE(ScreenText::Shows(Shot("blurs"), {"フィルター", "ぼかし", "ぼかしなし", "前景ぼかし", "背景ぼかし"}));
}

}  // namespace
}  // namespace CoordFilterTest
