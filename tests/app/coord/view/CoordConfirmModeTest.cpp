// The finish screen's mode panel on the node tree under the test clock: the edit target, simple
// and layer operation, the tabs and the custom-order window, the avatar and decoration rows with
// their locks and reorder, the background tap, the mash-up case, and the layout preset list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/coord/DecoItem.h"
#include "app/coord/DecoMode.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "app/ui/coord/CoordConfirmPositionList.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Utf16.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/core/Color32.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/SwiperTestScene.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordConfirmModeTest {
namespace {

using Tamsine::Dragger;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoMode;
using Tamsine::Coord::DecoType;
using Tamsine::UI::CoordConfirmAvatarItem;
using Tamsine::UI::CoordConfirmDecoItem;
using Tamsine::UI::CoordConfirmMode;
using Tamsine::UI::CoordConfirmPositionList;
using Tamsine::UI::ExButton;

// One test frame of 0.05 s. The tab underline's slide of 0.2 s therefore spans four such frames.
constexpr double Step = 0.05;

// A tap, after the app-wide lock of an earlier tap has passed.
void Click(Engine::Button* button) {
    // The flag is static and shared by the buttons, so it is cleared before each click. Tests
    // press two buttons in a row with no clock advance between them, for example layerModeBtn and
    // then layerCustomModeBtn, and a flag left over from the first would hold back the second.
    ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}
void Click(const Engine::ObjectRef<ExButton>& button) { Click(button.Get()); }

// Asks for visibility through the whole parent chain, so a node that is switched on inside a
// closed window counts as not shown. Tests that mean the node's own switch read activeSelf
// instead. An empty reference also counts as not shown.
bool Shown(const Engine::ObjectRef<Engine::GameObject>& go) { return go && go->activeInHierarchy(); }
bool Shown(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }

// A picture element: a frame that shows while it is the current one.
struct Element {
    // The id given here is also the dragger's id. Avatar tests pass the avatar number as text, and
    // the decoration tests pass the decoration's id.
    explicit Element(Engine::Transform* parent, const std::string& id) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(id, parent);
        frame = Engine::GameObject::CreateUI("frame", go->transform());
        dragger = go->AddComponent<Dragger>();
        dragger->inActiveObj = frame;
        dragger->SetId(id);
        dragger->SetEnable(true);
        // The frame starts switched off, so a test that later finds it on knows that the dragger
        // turned it on.
        frame->SetActive(false);
        taps = std::make_shared<int>(0);
        // The counter is captured as a shared pointer by value, not through this. The subscription
        // stays valid after the Element itself has gone, which happens in CancelScene, where the
        // Element member is destroyed before the stage in the base class.
        dragger->TapObservable().Subscribe([count = taps](Engine::Rx::Unit) { ++*count; });
    }
    Dragger* dragger = nullptr;
    Engine::GameObject* frame = nullptr;
    std::shared_ptr<int> taps;
};

// Builds the panel on the stage's canvas and records the values it publishes, so a test can
// compare both the nodes and the exact sequence of events. The current element and the sibling
// flag are static in Dragger, so they are reset on the way in and on the way out. Otherwise one
// test's selection would still stand when the next one starts.
struct PanelScene : SwiperTest::SwiperStage {
    PanelScene() {
        Dragger::SetIsFixSibling(false);
        Dragger::ReleaseCurrent(nullptr);
        // The app's palette, active from its start; the stage's clock forgot any earlier one.
        if (!Engine::ColorPaletteStore::SetActivePalette("Default")) ADD_FAILURE() << "no Default palette";
        // Built as the finish screen's template builds it: the panel wakes once it is whole.
        Engine::Template<Engine::GameObject> screen([this](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::CreateUI("CoordConfirm", parent);
            Brivel::RectTransformExtension::Stretch(SwiperTest::RT(root));
            picture = Engine::GameObject::CreateUI("stickerParent", root->transform())->transform();
            mode = Tamsine::UI::BuildCoordConfirmMode(root->transform(), avatarSwiper, decoSwiper);
            return root;
        });
        // Once this returns, the builder above has filled mode, picture and both swiper pointers,
        // which are null until then. The subscriptions below must therefore come after it.
        screen.Instantiate(canvas);
        // This stream sends nothing on subscribing, while the layer and tab streams deliver their
        // current value at once. After construction modes is empty, layer holds {false} and tabs
        // holds {true}.
        mode->SelectModeObservable().Subscribe([this](DecoMode m) { modes.push_back(m); });
        mode->LayerModeChangeObservable().Subscribe([this](bool on) { layer.push_back(on); });
        mode->SelectDecoAvatarTabObservable().Subscribe([this](bool deco) { tabs.push_back(deco); });
        clock.Advance(Step);
    }
    // The body runs before the base stage is torn down, so the current dragger is let go while its
    // node still exists.
    ~PanelScene() {
        Dragger::SetIsFixSibling(false);
        Dragger::ReleaseCurrent(nullptr);
    }

    // The callback is what the panel calls on a background tap in layer operation. The recorded
    // value is the tab at that moment, true for decorations.
    void Setup(bool mashup) {
        mode->Setup(mashup, [this](bool tab) { cancels.push_back(tab); });
    }
    // Drops the values replayed at subscription and those sent by Setup, so the next exact
    // comparison covers only the clicks that follow. The cancels, tapped and locked records are
    // kept.
    void ClearStreams() {
        modes.clear();
        layer.clear();
        tabs.clear();
    }
    // Rows of a list top to bottom by their names or decoration ids.
    std::vector<std::string> DecoRows() const {
        std::vector<std::string> ids;
        // The order is read from the tree, child 0 being the top row, and not from the panel's own
        // bookkeeping, so a row in the wrong place is noticed. Children without a row component
        // are passed over.
        Engine::Transform* parent = mode->decoListParent.Get();
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<CoordConfirmDecoItem>())
                ids.push_back(row->Id());
        return ids;
    }
    // Gives the rows in tree order, top first, as pointers that can be compared with
    // AvatarItem(id). The result is a snapshot, so a test takes it again after adding, moving or
    // removing a row.
    std::vector<CoordConfirmAvatarItem*> AvatarRows() const {
        std::vector<CoordConfirmAvatarItem*> rows;
        Engine::Transform* parent = mode->avatarItemParent.Get();
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<CoordConfirmAvatarItem>()) rows.push_back(row);
        return rows;
    }
    // The rows find their records here by id, as the screen finds them in the model.
    void Register(DecoItem& deco) {
        // Only the address is stored. The caller's item must stay alive and in place for as long
        // as its row is used, because a lock tap writes IsLocked straight into it. A second
        // registration under the same id replaces the pointer.
        records[deco.Id] = &deco;
        Register(deco, [this](const std::string& id) -> DecoItem* {
            const auto found = records.find(id);
            return found == records.end() ? nullptr : found->second;
        });
    }
    // Takes the lookup from the test, for records that are not kept at a fixed address. The record
    // is passed as const here, so a row's changes have to go through the lookup.
    void Register(const DecoItem& deco, CoordConfirmDecoItem::RecordLookup lookup) {
        mode->RegisterDeco(
            deco, std::move(lookup), [this](const std::string& id) { tapped.push_back(id); },
            [this](const std::string& id) { locked.push_back(id); });
    }

    CoordConfirmMode* mode = nullptr;
    Tamsine::SwiperScrollRect* avatarSwiper = nullptr;
    Tamsine::SwiperScrollRect* decoSwiper = nullptr;
    // Parent of the elements and stickers that tests place on the picture. Like the other raw
    // pointers here it owns nothing, because the nodes belong to the scene tree.
    Engine::Transform* picture = nullptr;
    std::vector<DecoMode> modes;
    // In layer, true means layer operation. In tabs and cancels, true means the decoration tab.
    std::vector<bool> layer, tabs, cancels;
    // Decoration ids in order of arrival: tapped from a row's select button, locked from its lock
    // button. A lock and the unlock after it give two entries with the same id.
    std::vector<std::string> tapped, locked;
    std::map<std::string, DecoItem*> records;
};

// Builds a record with only the fields a row needs. An empty value is not assigned, so Value keeps
// its default.
DecoItem Deco(DecoType type, const std::string& id, const std::string& value = "") {
    DecoItem deco;
    deco.Id = id;
    deco.DecoType = type;
    if (!value.empty()) deco.Value = value;
    return deco;
}

// ---- set-up, edit target and operation style

TEST(CoordConfirmModeTest, ThePanelStartsInSimpleOperationWithTheWindowClosedOnTheDecorationTab) {
    // Setup is deliberately not called, so these checks describe the state in which the panel
    // wakes, one frame after it was built.
    PanelScene scene;
    CoordConfirmMode* mode = scene.mode;
    // Both values come at once to a new subscriber.
    EXPECT_EQ(scene.layer, (std::vector<bool>{false}));
    EXPECT_EQ(scene.tabs, (std::vector<bool>{true}));
    EXPECT_FALSE(Shown(mode->layerCustomWindow));
    // The reopen button belongs to layer operation with its window closed. In simple operation
    // both the window and this button stay hidden.
    EXPECT_FALSE(Shown(mode->layerCustomOpenBtn->gameObject()));
    EXPECT_FALSE(Shown(mode->layerModeFrame));
    EXPECT_FALSE(Shown(mode->editSelectFrame));
    EXPECT_EQ(mode->layerModeLabel->text(), "シンプル操作");
    EXPECT_TRUE(mode->layerCustomDecoList->activeSelf());
    EXPECT_FALSE(mode->layerCustomAvatarList->activeSelf());
    // The decoration list's own switch is on, yet the panel does not count it as the list in use.
    // That also needs layer operation with the window open.
    EXPECT_FALSE(mode->IsCustomDecoList());
    EXPECT_EQ(mode->DecoListCount(), 0);
    EXPECT_EQ(mode->AvatarSwiperScroll(), scene.avatarSwiper);
    EXPECT_EQ(mode->DecoSwiperScroll(), scene.decoSwiper);
    // The background tap lies behind everything else of the screen.
    EXPECT_EQ(mode->selectCanceller->transform()->GetSiblingIndex(), 0);
}

TEST(CoordConfirmModeTest, SetupShowsTheEditTargetOnlyOutsideAMashupAndStartsOnEverything) {
    for (bool mashup : {false, true}) {
        // Each pass gets a fresh scene, so the recorded streams and the panel's state of the first
        // case cannot reach the second.
        PanelScene scene;
        CoordConfirmMode* mode = scene.mode;
        // The target is first moved away from AvatarAndDeco. Setup's return to it is then a real
        // change, and the stream must hold exactly that one value.
        mode->SetDecoMode(DecoMode::Deco);
        EXPECT_TRUE(scene.modes.empty()) << "setting the target by code does not notify";
        scene.Setup(mashup);
        EXPECT_EQ(scene.modes, (std::vector<DecoMode>{DecoMode::AvatarAndDeco})) << mashup;
        EXPECT_EQ(mode->DecoMode(), DecoMode::AvatarAndDeco);
        EXPECT_EQ(mode->editSelectRoot->activeSelf(), !mashup);
        // The two headers exclude each other: a mash-up shows the decorations-only one, and
        // otherwise the one with both tabs is used.
        EXPECT_EQ(mode->layerCustomDecoOnlyCategory->activeSelf(), mashup);
        EXPECT_EQ(mode->layerCustomDecoAvatarCategory->activeSelf(), !mashup);
        mode->EnableUI(false);
        EXPECT_FALSE(mode->editSelectRoot->activeSelf());
        EXPECT_FALSE(mode->layerModeRoot->activeSelf());
        // The root's own switch is checked, not its visibility on screen, because the window
        // inside it is closed in simple operation whatever EnableUI does.
        EXPECT_FALSE(mode->layerCustomRoot->gameObject()->activeSelf());
        mode->EnableUI(true);
        EXPECT_EQ(mode->editSelectRoot->activeSelf(), !mashup) << "a mash-up never shows the edit target";
        EXPECT_TRUE(mode->layerModeRoot->activeSelf());
        EXPECT_TRUE(mode->layerCustomRoot->gameObject()->activeSelf());
        // In a mash-up the decorations-only header makes the list the decoration one on any tab.
        mode->OnLayerModeChange(true);
        // Passing false picks the avatar tab. Without a mash-up the decoration list is then no
        // longer the one in use and the result is false. With a mash-up it stays true.
        mode->OnCustomModeChange(false);
        EXPECT_EQ(mode->IsCustomDecoList(), mashup);
    }
}

TEST(CoordConfirmModeTest, TheEditTargetButtonsEmitTheirTargetShowItsIconAndCloseTheMenus) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    const struct {
        // A pointer to member lets the table name a button without reading it from the panel. The
        // reference is looked up at the click through mode->*c.button.
        Engine::ObjectRef<ExButton> CoordConfirmMode::*button;
        DecoMode target;
    } cases[] = {{&CoordConfirmMode::editAvatarBtn, DecoMode::Avatar},
                 {&CoordConfirmMode::editDecoBtn, DecoMode::Deco},
                 {&CoordConfirmMode::editAllBtn, DecoMode::AvatarAndDeco}};
    for (const auto& c : cases) {
        Click(mode->editSelectBtn);
        ASSERT_TRUE(Shown(mode->editSelectFrame));
        // Opening the menu sends no target, but Setup and the previous case did. Clearing here
        // means that one click has to give exactly one value.
        scene.modes.clear();
        Click(mode->*c.button);
        EXPECT_EQ(scene.modes, (std::vector<DecoMode>{c.target}));
        EXPECT_EQ(mode->DecoMode(), c.target);
        // The target's numeric value is the index into the icon list, so the list must keep the
        // order of the DecoMode values. Reordering one without the other would show the wrong
        // icon.
        EXPECT_EQ(mode->editSelectIcon->sprite(), mode->editSelectIconList[static_cast<std::size_t>(c.target)]);
        EXPECT_FALSE(Shown(mode->editSelectFrame));
    }
    // The two menus never show together.
    Click(mode->editSelectBtn);
    // Pressing the other menu's button closes the open menu and opens its own. A second press on
    // the same button closes that menu again.
    Click(mode->layerModeBtn);
    EXPECT_FALSE(Shown(mode->editSelectFrame));
    EXPECT_TRUE(Shown(mode->layerModeFrame));
    Click(mode->layerModeBtn);
    EXPECT_FALSE(Shown(mode->layerModeFrame));
}

TEST(CoordConfirmModeTest, ChoosingLayerOperationSwitchesOnceAndASecondIdenticalChoiceChangesNothing) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    int clicks = 0;
    mode->LayerModeBtnObservable().Subscribe([&](Engine::Rx::Unit) { ++clicks; });
    // Set to Deco by code, which notifies nobody, so that the reset to AvatarAndDeco on switching
    // shows up as a value in the stream.
    mode->SetDecoMode(DecoMode::Deco);
    scene.ClearStreams();
    Click(mode->layerModeBtn);
    EXPECT_EQ(clicks, 1);
    Click(mode->layerCustomModeBtn);
    EXPECT_EQ(scene.layer, (std::vector<bool>{true}));
    // The tab value comes again unchanged, so the screen re-applies its tab rule.
    EXPECT_EQ(scene.tabs, (std::vector<bool>{true}));
    EXPECT_EQ(scene.modes, (std::vector<DecoMode>{DecoMode::AvatarAndDeco}));
    EXPECT_TRUE(mode->IsLayerMode());
    // The flag follows the operation style in both directions: set here, and cleared again when
    // simple operation is chosen further down.
    EXPECT_TRUE(Dragger::IsFixSibling());
    EXPECT_EQ(mode->layerModeLabel->text(), "レイヤー操作");
    EXPECT_FALSE(Shown(mode->layerModeFrame));
    EXPECT_TRUE(Shown(mode->layerCustomWindow));
    EXPECT_FALSE(Shown(mode->layerCustomOpenBtn->gameObject()));
    // In layer operation the target is reset to everything and its button is hidden, so the user
    // has no way to narrow it until simple operation returns.
    EXPECT_FALSE(mode->editSelectBtn->gameObject()->activeSelf());
    EXPECT_FALSE(mode->layerDefaultModeCheck->activeSelf());
    EXPECT_TRUE(mode->layerCustomModeCheck->activeSelf());
    EXPECT_TRUE(mode->IsCustomDecoList());

    // The same choice again: the menu closes and nothing else happens.
    mode->SetDecoMode(DecoMode::Deco);
    // The target now stands at Deco while layer operation is still on. Running the switch a second
    // time would put it back to AvatarAndDeco, so finding Deco afterwards shows that none of the
    // switching steps ran.
    scene.ClearStreams();
    Click(mode->layerModeBtn);
    Click(mode->layerCustomModeBtn);
    EXPECT_TRUE(scene.layer.empty());
    EXPECT_TRUE(scene.tabs.empty());
    EXPECT_TRUE(scene.modes.empty());
    EXPECT_EQ(mode->DecoMode(), DecoMode::Deco);
    EXPECT_FALSE(Shown(mode->layerModeFrame));

    Click(mode->layerModeBtn);
    Click(mode->layerDefaultModeBtn);
    EXPECT_EQ(scene.layer, (std::vector<bool>{false}));
    EXPECT_TRUE(scene.tabs.empty()) << "only switching on re-emits the tab";
    // Leaving layer operation resets the target as entering it does, here from Deco back to
    // AvatarAndDeco.
    EXPECT_EQ(scene.modes, (std::vector<DecoMode>{DecoMode::AvatarAndDeco}));
    EXPECT_FALSE(Dragger::IsFixSibling());
    EXPECT_EQ(mode->layerModeLabel->text(), "シンプル操作");
    EXPECT_FALSE(Shown(mode->layerCustomWindow));
    EXPECT_TRUE(mode->editSelectBtn->gameObject()->activeSelf());
    EXPECT_TRUE(mode->layerDefaultModeCheck->activeSelf());
    EXPECT_FALSE(mode->layerCustomModeCheck->activeSelf());
}

TEST(CoordConfirmModeTest, TheTabsSwapListsAndColoursAndTheUnderlineSlidesInAFifthOfASecond) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    scene.ClearStreams();
    // The label's colour is converted to Color32 before comparing, so equality is decided on whole
    // bytes and not on floating-point values.
    auto labelColor = [](const Engine::ObjectRef<ExButton>& tab) {
        return Engine::Color32(tab->gameObject()->GetComponentInChildren<Tamsine::UI::ExTmpText>()->color());
    };
    // The palette's accent and secondary text colours.
    const Engine::Color32 accent(0xFF, 0x5C, 0x8A, 0xFF);
    const Engine::Color32 secondary(0x8C, 0x8C, 0x8C, 0xFF);
    EXPECT_EQ(labelColor(mode->layerCustomCategoryDeco), accent);
    EXPECT_EQ(labelColor(mode->layerCustomCategoryAvatar), secondary);
    const float decoX = mode->layerCustomCategoryDeco->transform()->localPosition().x;
    const float avatarX = mode->layerCustomCategoryAvatar->transform()->localPosition().x;
    // The slide can only be measured if the tabs lie apart. With equal positions the start and end
    // checks would both pass without the underline moving.
    ASSERT_NE(decoX, avatarX);
    EXPECT_FLOAT_EQ(mode->layerCustomCategorySelector->localPosition().x, decoX);

    Click(mode->layerCustomCategoryAvatar);
    EXPECT_EQ(scene.tabs, (std::vector<bool>{false}));
    EXPECT_FALSE(mode->IsDecoTab());
    EXPECT_FALSE(mode->layerCustomDecoList->activeSelf());
    EXPECT_TRUE(mode->layerCustomAvatarList->activeSelf());
    EXPECT_FALSE(mode->IsCustomDecoList());
    EXPECT_EQ(labelColor(mode->layerCustomCategoryAvatar), accent);
    EXPECT_EQ(labelColor(mode->layerCustomCategoryDeco), secondary);
    // Halfway through the 0.2 s slide the underline has to be more than one unit away from both
    // tabs. No exact position is expected, so the test does not depend on the easing curve.
    scene.clock.Advance(0.1);
    const float midway = mode->layerCustomCategorySelector->localPosition().x;
    EXPECT_GT(std::abs(midway - decoX), 1);
    EXPECT_GT(std::abs(midway - avatarX), 1);
    // Three more frames bring the total to 0.1 + 3 * 0.05 = 0.25 s, just past the end of the
    // slide, so the underline must rest exactly on the avatar tab.
    scene.clock.AdvanceFrames(3, Step);
    EXPECT_FLOAT_EQ(mode->layerCustomCategorySelector->localPosition().x, avatarX);

    // The chosen tab again changes nothing.
    Click(mode->layerCustomCategoryAvatar);
    // There is still only the value of the first click. Pressing the chosen tab is filtered out,
    // unlike the switch to layer operation, which sends an unchanged tab value on purpose.
    EXPECT_EQ(scene.tabs, (std::vector<bool>{false}));

    Click(mode->layerCustomCategoryDeco);
    EXPECT_EQ(scene.tabs, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mode->IsCustomDecoList());
    EXPECT_EQ(labelColor(mode->layerCustomCategoryDeco), accent);
    EXPECT_EQ(labelColor(mode->layerCustomCategoryAvatar), secondary);
}

TEST(CoordConfirmModeTest, TheWindowClosesToItsReopenButtonAndComesBackWithTheListRebound) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    DecoItem a = Deco(DecoType::Text, "a", "あ");
    // One row is registered before closing, so the window comes back to a list that has content.
    scene.Register(a);
    Click(mode->layerCustomCloseBtn);
    EXPECT_FALSE(Shown(mode->layerCustomWindow));
    EXPECT_TRUE(Shown(mode->layerCustomOpenBtn->gameObject()));
    // The decoration tab is still chosen, but a closed window means that no list is in use.
    // Reopening makes the answer true again without another tap on the tab.
    EXPECT_FALSE(mode->IsCustomDecoList());
    Click(mode->layerCustomOpenBtn);
    EXPECT_TRUE(Shown(mode->layerCustomWindow));
    EXPECT_FALSE(Shown(mode->layerCustomOpenBtn->gameObject()));
    EXPECT_TRUE(mode->IsCustomDecoList());
}

// ---- avatar rows

TEST(CoordConfirmModeTest, AvatarRowsGoOnTopSelectedAndOneRowPerAvatar) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    // The avatar rows as the user sees them: layer operation on the avatar tab.
    mode->OnLayerModeChange(true);
    mode->OnCustomModeChange(false);
    Element a(scene.picture, "1"), b(scene.picture, "2"), c(scene.picture, "3");
    std::vector<std::int64_t> taps;
    const auto onTap = [&](std::int64_t id) { taps.push_back(id); };
    // Each added row goes to the top and takes the selection from the one before. Adding 1, 2 and
    // 3 therefore lists 3, 2, 1 with row 3 selected. The second argument drives mixIcon, which
    // shows for false and stays hidden for true.
    mode->AddAvatarItem(1, true, onTap, a.dragger);
    mode->AddAvatarItem(2, true, onTap, b.dragger);
    mode->AddAvatarItem(3, false, onTap, c.dragger);
    std::vector<CoordConfirmAvatarItem*> rows = scene.AvatarRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], mode->AvatarItem(3));
    EXPECT_EQ(rows[2], mode->AvatarItem(1));
    EXPECT_TRUE(mode->AvatarItem(3)->IsSelected());
    EXPECT_FALSE(mode->AvatarItem(1)->IsSelected());
    EXPECT_FALSE(mode->AvatarItem(2)->IsSelected());
    EXPECT_TRUE(mode->AvatarItem(3)->mixIcon->activeSelf());
    EXPECT_FALSE(mode->AvatarItem(1)->mixIcon->activeSelf());

    // The same avatar again keeps its one row and brings it up.
    mode->AddAvatarItem(1, true, onTap, a.dragger);
    // The list is read again because the order has changed: with 1 brought up, it goes from 3, 2,
    // 1 to 1, 3, 2, still three rows.
    rows = scene.AvatarRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], mode->AvatarItem(1));
    EXPECT_TRUE(mode->AvatarItem(1)->IsSelected());

    // A tap on a row: the presenter hears it, the avatar's frame is current and the row selected.
    Click(mode->AvatarItem(2)->selectBtn);
    EXPECT_EQ(taps, (std::vector<std::int64_t>{2}));
    // One tap has three results that must agree: the callback gets the id, the matching element on
    // the picture becomes the current one, and the row selection moves over.
    EXPECT_EQ(Dragger::Current(), b.dragger);
    EXPECT_TRUE(b.frame->activeSelf());
    EXPECT_TRUE(mode->AvatarItem(2)->IsSelected());
    EXPECT_FALSE(mode->AvatarItem(1)->IsSelected());

    mode->ChangeAvatarSibling(2, 2);
    EXPECT_EQ(scene.AvatarRows()[2], mode->AvatarItem(2));

    mode->OnRemoveAvatar(2);
    EXPECT_EQ(mode->AvatarItem(2), nullptr);
    // No frame passes between the removal and this count, so the row has to leave the tree within
    // the call itself.
    EXPECT_EQ(scene.AvatarRows().size(), 2u) << "the row leaves its list at once";
    // Ids without a row: nothing happens.
    mode->OnRemoveAvatar(2);
    // No avatar 9 was ever added, and 2 has just been removed. Both kinds of unknown id must be
    // ignored, and the lock query answers false for them.
    mode->ChangeAvatarSibling(9, 0);
    mode->SetAvatarIcon(9, Engine::Texture2D::Create(4, 4));
    EXPECT_FALSE(mode->IsAvatarLocked(9));

    // Set-up again empties the avatar list.
    scene.Setup(false);
    // After Setup the list is checked one frame later, whereas OnRemoveAvatar above is checked
    // with no frame in between.
    scene.clock.Advance(Step);
    EXPECT_TRUE(scene.AvatarRows().empty());
    EXPECT_EQ(mode->AvatarItem(1), nullptr);
}

TEST(CoordConfirmModeTest, ALockedAvatarRowIgnoresTapsAndTakesTheFrameOutOfTouch) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    mode->OnCustomModeChange(false);
    Element a(scene.picture, "1");
    int taps = 0;
    mode->AddAvatarItem(1, true, [&](std::int64_t) { ++taps; }, a.dragger);
    CoordConfirmAvatarItem* row = mode->AvatarItem(1);
    EXPECT_FALSE(row->lockIcon->activeSelf());
    EXPECT_TRUE(row->unlockIcon->activeSelf());

    // The same button locks and unlocks. The row's two icons swap, and the element's dragger is
    // disabled along with the row, so the avatar cannot be dragged on the picture either.
    Click(row->lockBtn);
    EXPECT_TRUE(mode->IsAvatarLocked(1));
    EXPECT_TRUE(row->lockIcon->activeSelf());
    EXPECT_FALSE(row->unlockIcon->activeSelf());
    EXPECT_FALSE(a.dragger->isEnable());
    Click(row->selectBtn);
    EXPECT_EQ(taps, 0);
    // A tap on a locked row stops before both effects: the callback is not called and no element
    // becomes current.
    EXPECT_EQ(Dragger::Current(), nullptr);

    Click(row->lockBtn);
    EXPECT_FALSE(mode->IsAvatarLocked(1));
    EXPECT_TRUE(a.dragger->isEnable());
    Click(row->selectBtn);
    // The total is one, because the tap made while the row was locked was not counted.
    EXPECT_EQ(taps, 1);

    // The icon: a texture shows, none keeps it.
    auto thumb = Engine::Texture2D::Create(4, 4);
    mode->SetAvatarIcon(1, thumb);
    EXPECT_EQ(row->icon->texture(), thumb.get());
    mode->SetAvatarIcon(1, nullptr);
    // Passing no texture leaves the earlier icon in place and does not blank the row.
    EXPECT_EQ(row->icon->texture(), thumb.get());
}

// ---- decoration rows

TEST(CoordConfirmModeTest, DecorationRowsListTheLastRegisteredFirstWithTheirKindsParts) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    EXPECT_TRUE(Shown(mode->decoListNone));
    DecoItem text = Deco(DecoType::Text, "t", "こんにちは");
    DecoItem tag = Deco(DecoType::HashTag, "h", "#夏コーデ");
    DecoItem balloon = Deco(DecoType::Balloon, "b", "やっほー");
    DecoItem sticker = Deco(DecoType::Giphy, "g", "https://gif.example/1.gif");
    for (DecoItem* deco : {&text, &tag, &balloon, &sticker}) scene.Register(*deco);
    // Registered in stacking order, the topmost decoration heads the list.
    EXPECT_EQ(scene.DecoRows(), (std::vector<std::string>{"g", "b", "h", "t"}));
    EXPECT_EQ(mode->DecoListCount(), 4);
    EXPECT_FALSE(Shown(mode->decoListNone));

    const struct {
        const char* id;
        // Exactly one of the three marks is on for the text kinds and none for a sticker, which
        // shows its icon instead. The icon and the text never show together.
        bool icon, text, markText, markHashTag, markBalloon;
        const char* shown;
    } cases[] = {
        {"t", false, true, true, false, false, "こんにちは"},
        {"h", false, true, false, true, false, "#夏コーデ"},
        {"b", false, true, false, false, true, "やっほー"},
        {"g", true, false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        CoordConfirmDecoItem* row = mode->FindDecoItem(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->icon->gameObject()->activeSelf(), c.icon) << c.id;
        EXPECT_EQ(row->text->gameObject()->activeSelf(), c.text) << c.id;
        EXPECT_EQ(row->markText->activeSelf(), c.markText) << c.id;
        EXPECT_EQ(row->markHashTag->activeSelf(), c.markHashTag) << c.id;
        EXPECT_EQ(row->markBalloon->activeSelf(), c.markBalloon) << c.id;
        EXPECT_EQ(row->text->text(), c.shown) << c.id;
        // A sticker's Value is its image address and is given back as the icon's address. For the
        // text kinds that address stays empty, even though they have a Value too.
        EXPECT_EQ(row->IconUrl(), c.icon ? "https://gif.example/1.gif" : "") << c.id;
        EXPECT_TRUE(row->unlockIcon->activeSelf()) << c.id;
    }

    mode->OnSelectDeco("h");
    EXPECT_TRUE(mode->FindDecoItem("h")->IsSelected());
    EXPECT_FALSE(mode->FindDecoItem("t")->IsSelected());
    mode->UpdateDecoText("h", "#秋コーデ");
    EXPECT_EQ(mode->FindDecoItem("h")->text->text(), "#秋コーデ");

    Click(mode->FindDecoItem("b")->selectBtn);
    EXPECT_EQ(scene.tapped, (std::vector<std::string>{"b"}));

    mode->RemoveDeco("b");
    EXPECT_EQ(scene.DecoRows(), (std::vector<std::string>{"g", "h", "t"}));
    // Unknown ids are ignored by both calls, so the count below stays at the three rows that are
    // left.
    mode->RemoveDeco("nothing");
    mode->UpdateDecoText("nothing", "x");
    EXPECT_EQ(mode->DecoItems().size(), 3u);
    // Taking the remaining rows away one by one has to bring the empty-list notice back, just as
    // ClearDeco does further down.
    for (const char* id : {"g", "h", "t"}) mode->RemoveDeco(id);
    EXPECT_TRUE(Shown(mode->decoListNone));
    EXPECT_EQ(mode->DecoListCount(), 0);

    // Clearing counts at once, before the rows are gone at the frame's end.
    scene.Register(text);
    scene.Register(tag);
    mode->ClearDeco();
    EXPECT_EQ(mode->DecoListCount(), 0);
    EXPECT_TRUE(mode->DecoItems().empty());
    EXPECT_TRUE(Shown(mode->decoListNone));
}

TEST(CoordConfirmModeTest, ADecorationLockFlipsTheRecordAndReportsItWhileARemovedRowStaysSilent) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    DecoItem text = Deco(DecoType::Text, "t", "ロックして");
    DecoItem preset = Deco(DecoType::Text, "p", "はじめから");
    preset.IsLocked = true;
    scene.Register(text);
    scene.Register(preset);
    EXPECT_TRUE(mode->FindDecoItem("p")->lockIcon->activeSelf()) << "the row shows the record's lock";

    CoordConfirmDecoItem* row = mode->FindDecoItem("t");
    // The row reaches the record through the lookup, so the click changes the test's own text
    // variable, and the icons follow that new value.
    Click(row->lockBtn);
    EXPECT_TRUE(text.IsLocked);
    EXPECT_TRUE(row->lockIcon->activeSelf());
    EXPECT_FALSE(row->unlockIcon->activeSelf());
    EXPECT_EQ(scene.locked, (std::vector<std::string>{"t"}));
    Click(row->lockBtn);
    EXPECT_FALSE(text.IsLocked);
    // Locking and unlocking both report. The callback carries only the id, so a listener has to
    // read the new state from the record.
    EXPECT_EQ(scene.locked, (std::vector<std::string>{"t", "t"}));

    // A row removed during the frame no longer reports.
    ExButton* lock = row->lockBtn.Get();
    mode->RemoveDeco("t");
    Click(lock);
    EXPECT_EQ(scene.locked.size(), 2u);
}

TEST(CoordConfirmModeTest, ARowFindsItsRecordAfreshAfterTheRecordsMovedAndIsInertOnceItIsGone) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    // Records held by value, as the model holds them: a later addition moves them all.
    std::vector<DecoItem> held{Deco(DecoType::Text, "t", "うごく")};
    // The lookup searches the vector by id on every call and keeps no address. That is what lets
    // the row survive the vector's growth.
    scene.Register(held.front(), [&held](const std::string& id) -> DecoItem* {
        const auto found = std::find_if(held.begin(), held.end(), [&](const DecoItem& d) { return d.Id == id; });
        return found == held.end() ? nullptr : &*found;
    });
    const DecoItem* before = held.data();
    // Forty additions to a vector of one element force it to reallocate. The assertion that
    // follows confirms that the storage really moved, since the test would show nothing otherwise.
    for (int i = 0; i < 40; ++i) held.push_back(Deco(DecoType::Text, "n" + std::to_string(i), "x"));
    ASSERT_NE(held.data(), before);

    CoordConfirmDecoItem* row = mode->FindDecoItem("t");
    ASSERT_NE(row, nullptr);
    // The row answers with the record's new address, which means it asked the lookup again and did
    // not reuse what it saw at registration.
    EXPECT_EQ(row->CurrentItem(), &held.front());
    EXPECT_EQ(row->Kind(), DecoType::Text);
    EXPECT_EQ(row->Value(), "うごく");
    Click(row->lockBtn);
    EXPECT_TRUE(held.front().IsLocked);
    EXPECT_TRUE(row->IsLocked());
    EXPECT_TRUE(row->lockIcon->activeSelf());
    EXPECT_EQ(scene.locked, (std::vector<std::string>{"t"}));
    Click(row->selectBtn);
    EXPECT_EQ(scene.tapped, (std::vector<std::string>{"t"}));

    // Gone from the records while its row still stands: the row neither locks nor reports.
    held.erase(held.begin());
    // Erasing the first record shifts the others down, so its old place now holds "n0". A row that
    // had kept a pointer would lock that neighbour, which is why the loop at the end checks that
    // no other record was locked.
    EXPECT_EQ(row->CurrentItem(), nullptr);
    Click(row->lockBtn);
    Click(row->selectBtn);
    EXPECT_EQ(scene.locked.size(), 1u);
    EXPECT_EQ(scene.tapped.size(), 1u);
    EXPECT_TRUE(row->IsLocked()) << "it shows what it last knew";
    for (const DecoItem& other : held) EXPECT_FALSE(other.IsLocked) << other.Id;
}

TEST(CoordConfirmModeTest, ALongRowTextIsCutToTheRowHeightWithAnEllipsis) {
    PanelScene scene;
    auto drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Brivel::UI::NativeTextService::Dispose();
    // The plugin is registered before the text service starts, and the registration is held in a
    // local that lasts to the end of the test. The cut depends on measured text heights, so the
    // service has to be running before the rows are registered.
    Engine::Platform::AndroidClassRegistration registration = drawing->Register();
    Brivel::UI::NativeTextService::Init({750, 1334});
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    const std::string longText =
        "とても長いテキストスタンプの文章なので一行にも二行にも収まらず途中で切られることになるはずです";
    DecoItem shortDeco = Deco(DecoType::Text, "s", "みじかい");
    DecoItem longDeco = Deco(DecoType::Text, "l", longText);
    scene.Register(shortDeco);
    scene.Register(longDeco);
    Brivel::UI::NativeText* cut = mode->FindDecoItem("l")->text.Get();
    // This is a reference to the label's own text, not a copy. It is used again at the end as the
    // expected cut for the other row.
    const std::string& shown = cut->text();
    // Guards the substr calls below: with fewer than three bytes, size() - 3 would wrap around to
    // a huge offset.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The whole text with three dots added would have exactly longText.size() + 3 bytes, so
    // anything shorter shows that some of the text was dropped.
    EXPECT_LT(shown.size(), longText.size() + 3);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // shown text, without its dots, begins the original.
    EXPECT_EQ(longText.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "a prefix of the text: " << shown;
    EXPECT_LE(cut->preferredHeight(), mode->FindDecoItem("l")->maxTextHeight);
    EXPECT_EQ(mode->FindDecoItem("s")->text->text(), "みじかい");
    // The same rule for a text edited later.
    mode->UpdateDecoText("s", longText);
    // The same text in a row of the same size has to be cut at the same place, whether it came
    // with the registration or by a later edit.
    EXPECT_EQ(mode->FindDecoItem("s")->text->text(), shown);
    Brivel::UI::NativeTextService::Dispose();
}

// A GIF source the test answers by hand.
class ScriptedGifLoader final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    // The map creates a stream on the first request for an address. The test later reaches the
    // same subject through the same key, and nothing arrives until it calls OnNext.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::GifData>> LoadAsync(std::string url) override {
        return streams[url].AsObservable();
    }
    void Compress() override {}
    // The object is both the provider and the loader it hands out, so one instance can be given to
    // SetLoader.
    Tamsine::GifLoader& Gif() override { return *this; }
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Tamsine::GifData>>> streams;
};

TEST(CoordConfirmModeTest, AStickerRowShowsTheStillOnceTheAnimatedImageHasLoaded) {
    ScriptedGifLoader loader;
    // The loader is set statically and points to a local. The inner block ends the scene and its
    // images first, then the pointer is cleared, and only then does the loader go out of scope.
    Tamsine::AnimatedImage::SetLoader(&loader);
    {
        PanelScene scene;
        scene.Setup(false);
        Engine::GameObject* sticker = Engine::GameObject::CreateUI("sticker", scene.picture);
        Engine::GameObject* gifObject = Engine::GameObject::CreateUI("gif", sticker->transform());
        gifObject->AddComponent<Engine::RawImage>();
        auto* gif = gifObject->AddComponent<Tamsine::AnimatedImage>();
        const std::string url = "https://gif.example/cat.gif";
        // Loading is started before the row is registered, so the row meets an image that has been
        // requested but not answered.
        gif->Load(url, true, false, false, 0);
        DecoItem deco = Deco(DecoType::Giphy, "g", url);
        // The record points to the sticker's outer node, while the animated image sits on a child.
        // The row has to look below the node it is given.
        deco.SceneObject = sticker;
        scene.Register(deco);
        CoordConfirmDecoItem* row = scene.mode->FindDecoItem("g");
        EXPECT_EQ(row->icon->sprite(), nullptr);
        // One frame with one delay is enough, since the row shows only a still and no animation.
        auto frames = std::make_shared<Tamsine::GifData>();
        frames->Frames.push_back(Engine::Texture2D::Create(8, 8));
        frames->Delays.push_back(0.1f);
        loader.streams[url].OnNext(frames);
        loader.streams[url].OnCompleted();
        scene.clock.AdvanceFrames(3, Step);
        ASSERT_NE(row->icon->sprite(), nullptr);
        // The sprite must use the very texture of the first frame, not a copy of it, so the
        // pointers are compared.
        EXPECT_EQ(row->icon->sprite()->texture(), frames->Frames.front().get());
        // A second row of a loaded sticker takes the still at once.
        DecoItem again = deco;
        // The copy keeps the same SceneObject, so its image is already loaded. No frame is
        // advanced before the check, and the row must have its still as soon as Register returns.
        again.Id = "g2";
        scene.Register(again);
        EXPECT_NE(scene.mode->FindDecoItem("g2")->icon->sprite(), nullptr);
    }
    Tamsine::AnimatedImage::SetLoader(nullptr);
}

// ---- reorder

TEST(CoordConfirmModeTest, DraggingADecorationRowDownReportsEachPlaceThroughTheListsMoveStream) {
    PanelScene scene;
    scene.Setup(false);
    CoordConfirmMode* mode = scene.mode;
    mode->OnLayerModeChange(true);
    DecoItem a = Deco(DecoType::Text, "a", "一"), b = Deco(DecoType::Text, "b", "二"), c = Deco(DecoType::Text, "c", "三");
    for (DecoItem* deco : {&a, &b, &c}) scene.Register(*deco);
    mode->OnCustomWindowChangeView();
    mode->OnCustomWindowChangeView();
    std::vector<std::pair<int, int>> moves;
    mode->DecoSwiperScroll()->ChangeSiblingIndexObs().Subscribe([&](std::pair<int, int> m) { moves.push_back(m); });
    // Two frames pass before the handle's corners are read, so the start point of the drag comes
    // from rows that have settled in place.
    scene.clock.AdvanceFrames(2, Step);
    ASSERT_EQ(scene.DecoRows(), (std::vector<std::string>{"c", "b", "a"}));
    // The topmost row's handle, dragged two rows down.
    auto* handle = static_cast<Engine::RectTransform*>(mode->FindDecoItem("c")->swiperItem->button->transform());
    const auto corners = handle->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre of the handle.
    const Engine::Vector2 from{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // The y axis points up, so dragging down subtracts. Two rows of 90 units and 10 more make 190,
    // which carries the row clearly past the second neighbour.
    scene.input.Drag(from, {from.x, from.y - 2 * 90 - 10}, 12);
    scene.clock.AdvanceFrames(2, Step);
    // Each neighbour passed gives its own pair of old and new index. From c, b, a the first move
    // gives b, c, a and the second b, a, c, so one long drag reports two steps and not a single
    // {0, 2}.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(scene.DecoRows(), (std::vector<std::string>{"b", "a", "c"}));
}

// ---- the background tap

struct CancelScene : PanelScene {
    // The base class is built first, so picture already points to a node when the element is
    // placed on it. The element and the decoration share the id "e".
    CancelScene() : element(picture, "e") {
        Setup(false);
        deco = Deco(DecoType::Text, "e", "えらんだ");
        // The decoration is a member, not a local of this constructor, because Register stores its
        // address and the row uses it during the test.
        Register(deco);
        mode->OnSelectDeco("e");
        element.dragger->ChangeCurrent(element.dragger, false);
    }
    Element element;
    DecoItem deco;
};

TEST(CoordConfirmModeTest, TheBackgroundTapClearsTheSelectionAndReportsTheTabOnlyInLayerOperation) {
    for (bool layerOn : {false, true}) {
        CancelScene scene;
        scene.mode->OnLayerModeChange(layerOn);
        // The row is selected again after the mode change, so the checks below do not depend on
        // whether that change keeps a selection.
        scene.mode->OnSelectDeco("e");
        // A menu is left open so that the same background tap can be seen to close it.
        Click(scene.mode->layerModeBtn);
        Click(scene.mode->selectCanceller);
        EXPECT_FALSE(Shown(scene.mode->layerModeFrame)) << layerOn;
        EXPECT_FALSE(scene.mode->FindDecoItem("e")->IsSelected()) << layerOn;
        // In simple operation the screen is told nothing. In layer operation it gets one value,
        // true, because the decoration tab is the one chosen.
        EXPECT_EQ(scene.cancels, layerOn ? std::vector<bool>{true} : std::vector<bool>{}) << layerOn;
        EXPECT_EQ(Dragger::Current(), nullptr) << layerOn;
        EXPECT_FALSE(scene.element.frame->activeSelf()) << layerOn;
    }
}

TEST(CoordConfirmModeTest, WhileTheCancellerIsLockedTheBackgroundTapKeepsTheSelection) {
    CancelScene scene;
    scene.mode->OnLayerModeChange(true);
    scene.mode->OnSelectDeco("e");
    scene.mode->SetCancellerLock(true);
    EXPECT_TRUE(scene.mode->IsCancellerLocked());
    Click(scene.mode->selectCanceller);
    EXPECT_TRUE(scene.mode->FindDecoItem("e")->IsSelected());
    // The lock stops the whole tap: the row selection, the callback and the current element all
    // stay as they were.
    EXPECT_TRUE(scene.cancels.empty());
    EXPECT_EQ(Dragger::Current(), scene.element.dragger);
    EXPECT_TRUE(scene.element.frame->activeSelf());
    // Once unlocked, the same tap works again with no other step in between.
    scene.mode->SetCancellerLock(false);
    Click(scene.mode->selectCanceller);
    EXPECT_EQ(Dragger::Current(), nullptr);
}

TEST(CoordConfirmModeTest, APointerDownOnAnElementKeepsTheCurrentElementButNotTheRowSelection) {
    CancelScene scene;
    scene.mode->OnLayerModeChange(true);
    scene.mode->OnSelectDeco("e");
    Element other(scene.picture, "o");
    Engine::PointerEventData press;
    other.dragger->OnPointerDown(press);
    // A held press on any element counts as an active touch. While it lasts, the background tap
    // still clears the row selection and reports the tab, but it does not release the current
    // element.
    ASSERT_EQ(Dragger::ActiveTouchCount(), 1);
    Click(scene.mode->selectCanceller);
    EXPECT_FALSE(scene.mode->FindDecoItem("e")->IsSelected());
    EXPECT_EQ(scene.cancels, (std::vector<bool>{true}));
    EXPECT_EQ(Dragger::Current(), scene.element.dragger);
    EXPECT_TRUE(scene.element.frame->activeSelf());
    // The touch count is static, so the press has to be ended here or it would still count in the
    // next test.
    other.dragger->OnPointerUp(press);
    EXPECT_EQ(Dragger::ActiveTouchCount(), 0);
}

TEST(CoordConfirmModeTest, ABackgroundTapRightAfterTappingAnElementIsNoSecondTapOnIt) {
    CancelScene scene;
    Engine::PointerEventData press;
    scene.element.dragger->OnPointerDown(press);
    scene.clock.Advance(0.05);
    scene.element.dragger->OnPointerUp(press);
    ASSERT_EQ(*scene.element.taps, 1);
    // The background tap follows the element's release by only 0.05 s. It must clear the current
    // element without being taken as another tap on it, so the counter stays at 1.
    scene.clock.Advance(0.05);
    Click(scene.mode->selectCanceller);
    EXPECT_EQ(*scene.element.taps, 1);
    EXPECT_EQ(Dragger::Current(), nullptr);
    EXPECT_FALSE(scene.element.frame->activeSelf());
}

// ---- the layout presets

class PositionListTest : public UiKitTest::UiKitFixture {
protected:
    // The templates are registered in the constructor because Open builds the window from them.
    // The five item rows all belong to the couple-place category.
    PositionListTest() {
        Tamsine::UI::PartsTemplates::Register();
        Tamsine::UI::CoordScreenTemplates::Register();
        for (const char* id : {"place_01", "place_02", "place_03", "place_04", "place_05"}) {
            pb::ItemMaster::Data data;
            data.set_item_id(id);
            data.set_category(pb::COUPLE_PLACE);
            master.Put(data);
        }
    }
    // The window is added through the layer stack and the asynchronous add is awaited, so tests
    // get a list that is ready for Setup.
    CoordConfirmPositionList* Open() {
        return Keep(Await(layers->AddFirstAsync<CoordConfirmPositionList>(Tamsine::LayerType::Middle,
                                                                          Tamsine::SubLayerType::CoordConfirmPositionList)));
    }
    // Keeps the order of the ids given, which lets a test tell whether the list preserves its
    // caller's order.
    std::vector<Tamsine::Master::IItemMaster::ItemData> Rows(std::initializer_list<const char*> ids) const {
        std::vector<Tamsine::Master::IItemMaster::ItemData> rows;
        for (const char* id : ids) rows.push_back(master.GetOrDefault(id));
        return rows;
    }
    TestSupport::RowItemMaster master;
};

TEST_F(PositionListTest, EachTemplateBecomesABackgroundOnlyTileInOrderAndATapGivesItsId) {
    CoordConfirmPositionList* list = Open();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> chosen;
    list->SelectObservable().Subscribe([&](const std::string& id) { chosen.push_back(id); });
    list->Setup(Rows({"place_03", "place_01", "place_02"}));
    std::vector<Tamsine::Item*> tiles = list->Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    // The ids are deliberately not in ascending order, so a list that sorted its tiles would fail
    // here.
    const char* order[] = {"place_03", "place_01", "place_02"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->ItemId(), order[i]);
        EXPECT_EQ(tiles[i]->Category(), pb::COUPLE_PLACE);
        EXPECT_EQ(tiles[i]->Content(), Tamsine::ItemShow::Bg);
        EXPECT_EQ(tiles[i]->IconSize(), Tamsine::IconSize::S);
        EXPECT_TRUE(tiles[i]->gameObject()->activeSelf());
    }
    Click(tiles[1]->btnMain.Get());
    EXPECT_EQ(chosen, (std::vector<std::string>{"place_01"}));

    // A new list replaces the tiles at once; missing rows are skipped.
    list->Setup({master.GetOrDefault("place_05"), nullptr});
    // Of the two entries only place_05 holds a row. The null one leaves neither a tile nor a gap.
    ASSERT_EQ(list->Tiles().size(), 1u);
    EXPECT_EQ(list->Tiles().front()->ItemId(), "place_05");
    list->Setup({});
    EXPECT_TRUE(list->Tiles().empty());
}

// ---- pictures

struct Shot {
    Shot() {
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        // Any earlier text service is ended before the new plugin is registered and Init starts
        // the service again, so drawing goes through this plugin.
        Brivel::UI::NativeTextService::Dispose();
        registration = drawing->Register();
        Brivel::UI::NativeTextService::Init({750, 1334});
    }
    // Frames with the native text service's tick, as the layer stack gives it.
    void Frames(Engine::TestClock& clock, int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(Step);
            // The frame number is a member, so it keeps rising over several calls of Frames and
            // never repeats within one picture test.
            Brivel::UI::NativeTextService::Update(++frame);
        }
    }
    // The service is stopped in the body, while the plugin and its registration still exist. The
    // members are destroyed only afterwards, the registration before the plugin that made it.
    ~Shot() {
        Brivel::UI::NativeTextService::Dispose();
        Engine::CameraRenderer::Install(false);
    }
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration;
    std::int64_t frame = 0;
};

TEST(CoordConfirmModeTest, ThePanelDrawsItsOperationStyleAndTheRowsTexts) {
    // The check comes before any set-up, so a machine without the text reader skips the test and
    // leaves no renderer or text service behind.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    // The scene first: its clock starts the app afresh, which would end a text service begun before.
    PanelScene scene;
    Shot shot;
    // The panel over the finish screen's picture.
    Engine::RectTransform* backdrop = SwiperTest::SwiperStage::MakeRect("picture", scene.canvas, 0, 0, 750, 1334);
    backdrop->gameObject()->AddComponent<Engine::Image>()->SetColor({0.75f, 0.85f, 0.95f, 1});
    // Placed first among its siblings, the backdrop is drawn behind the panel and not over it.
    backdrop->SetAsFirstSibling();
    scene.Setup(false);
    shot.Frames(scene.clock, 4);
    Engine::CameraRenderer::RenderFrame();
    const auto simple = ScreenText::PictureFolder() / "coord_confirm_mode_simple.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(simple.string()));
    EXPECT_TRUE(ScreenText::Shows(simple, {"シンプル操作", "編集対象"}));
    // One word is asked for and one is reported as not found, so the other style's name is absent
    // from the picture while the menu is closed.
    EXPECT_EQ(ScreenText::Missing(ScreenText::Read(simple), {"レイヤー操作"}).size(), 1u);

    // Each menu of simple operation, opened by its button.
    struct Menu {
        const char* file;
        Engine::ObjectRef<ExButton> button;
        std::vector<std::string> words;
    };
    const Menu menus[] = {
        {"coord_confirm_mode_style_menu.png", scene.mode->layerModeBtn, {"シンプル操作", "レイヤー操作"}},
        {"coord_confirm_mode_target_menu.png", scene.mode->editSelectBtn, {"編集対象", "すべて", "GLIMM", "デコ"}},
    };
    for (const Menu& menu : menus) {
        Click(menu.button);
        shot.Frames(scene.clock, 2);
        Engine::CameraRenderer::RenderFrame();
        const auto file = ScreenText::PictureFolder() / menu.file;
        ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
        EXPECT_TRUE(ScreenText::Shows(file, menu.words)) << menu.file;
        // The menu is closed after its picture, so the next one starts from the plain panel.
        scene.mode->CloseModeWindow();
    }

    scene.mode->OnLayerModeChange(true);
    DecoItem text = Deco(DecoType::Text, "t", "おでかけ");
    DecoItem tag = Deco(DecoType::HashTag, "h", "#春コーデ");
    DecoItem balloon = Deco(DecoType::Balloon, "b", "やっほー");
    for (DecoItem* deco : {&text, &tag, &balloon}) scene.Register(*deco);
    scene.mode->OnSelectDeco("b");
    shot.Frames(scene.clock, 6);
    Engine::CameraRenderer::RenderFrame();
    const auto layered = ScreenText::PictureFolder() / "coord_confirm_mode_layer.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(layered.string()));
    EXPECT_TRUE(ScreenText::Shows(layered, {"レイヤー操作", "デコ", "GLIMM", "おでかけ", "#春コーデ", "やっほー"}));
    // Each row's type mark is drawn in its place: ink on the row's white.
    const std::shared_ptr<Engine::Texture2D> screen = Engine::Screenshot::CaptureAsTexture();
    ASSERT_TRUE(screen);
    for (const char* id : {"t", "h", "b"}) {
        CoordConfirmDecoItem* row = scene.mode->FindDecoItem(id);
        ASSERT_NE(row, nullptr);
        // Picks whichever mark is on, with the balloon as the fallback. If none were on, the
        // fallback would be hidden and the assertion below would stop the test.
        const Engine::GameObject* mark = Shown(row->markText) ? row->markText.Get()
                                         : Shown(row->markHashTag) ? row->markHashTag.Get()
                                                                   : row->markBalloon.Get();
        ASSERT_TRUE(Shown(mark)) << id;
        // The corners are used directly as pixel positions, which relies on the canvas being drawn
        // at one unit per pixel.
        const auto corners = static_cast<Engine::RectTransform*>(mark->transform())->GetWorldCorners();
        int ink = 0;
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x)
            for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
                const Engine::Color32 c(screen->GetPixel(x, y));
                // A pixel counts as ink when its channels add up to less than 600. White gives 765
                // and does not count, while a mid grey of 140 per channel gives 420 and does.
                ink += c.r + c.g + c.b < 600;
            }
        // More than 20 pixels are required, so a few blended pixels at an edge are not enough to
        // pass for a mark.
        EXPECT_GT(ink, 20) << "the mark of " << id << " shows";
    }
}

TEST_F(PositionListTest, ThePresetListDrawsItsTiles) {
    // The fixture has been constructed by the time the body runs, so the text service starts after
    // the test's clock, in the same order as in the panel's picture test.
    Shot shot;
    CoordConfirmPositionList* list = Open();
    list->Setup(Rows({"place_01", "place_02", "place_03", "place_04", "place_05"}));
    clock.AdvanceSeconds(0.3);
    Engine::CameraRenderer::RenderFrame();
    const auto file = ScreenText::PictureFolder() / "coord_confirm_position_list.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    // No title of its own: the picture is checked for its tiles, drawn on the panel.
    std::vector<Tamsine::Item*> tiles = list->Tiles();
    ASSERT_EQ(tiles.size(), 5u);
    const std::shared_ptr<Engine::Texture2D> screen = Engine::Screenshot::CaptureAsTexture();
    ASSERT_TRUE(screen);
    auto pixel = [&](float x, float y) { return Engine::Color32(screen->GetPixel(static_cast<int>(x), static_cast<int>(y))); };
    // Adds up the channel differences and ignores alpha. A shift of 2 in each channel gives 6 and
    // counts as different, while 1, 1 and 3 give 5 and do not.
    auto differs = [](Engine::Color32 a, Engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 6;
    };
    // The panel's own colour, in the gap left of the first tile.
    const auto first = static_cast<Engine::RectTransform*>(tiles.front()->transform())->GetWorldCorners();
    // The panel's colour is read halfway between the screen's left edge and the first tile. A gap
    // of at least 4 keeps that point 2 or more units away from the tile.
    ASSERT_GE(first[0].x, 4) << "a gap before the first tile";
    const Engine::Color32 panel = pixel(first[0].x / 2, (first[0].y + first[2].y) / 2);
    for (Tamsine::Item* tile : tiles) {
        ASSERT_TRUE(tile->bg);
        EXPECT_TRUE(tile->bg->gameObject()->activeInHierarchy()) << tile->ItemId();
        const auto corners = static_cast<Engine::RectTransform*>(tile->transform())->GetWorldCorners();
        EXPECT_GE(corners[0].y, 0) << tile->ItemId();
        // With the lower bound above, the tile has to lie fully between 0 and 420, counted upwards
        // from the bottom of the screen.
        EXPECT_LE(corners[2].y, 420) << "inside the panel along the bottom: " << tile->ItemId();
        // Most of the tile's place, sampled on a grid inside its edges, shows the tile, not the panel.
        int drawn = 0, samples = 0;
        // Both indices run from 1 to 9, which gives 81 points at tenths of the width and height
        // and none on the tile's edge.
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j, ++samples)
                drawn += differs(pixel(corners[0].x + (corners[2].x - corners[0].x) * i / 10,
                                       corners[0].y + (corners[2].y - corners[0].y) * j / 10),
                                 panel);
        // In whole numbers 81 * 3 / 4 is 60, so at least 61 of the 81 points must differ from the
        // panel's colour. The rest may happen to match it.
        EXPECT_GT(drawn, samples * 3 / 4) << tile->ItemId() << " against the panel " << panel;
    }
}

}  // namespace
}  // namespace CoordConfirmModeTest
