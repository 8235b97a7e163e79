/*
 * Checks the option menu, overlay menu, hide timer, top toast, bottom toast and sheet without any
 * prefab. Builder functions assemble a small object tree for each layer and assign its element
 * fields. MenuTest registers such a builder as the template of one resource path, opens the layer
 * through the facade and then steps the test clock by hand. The tests call the layer's methods or
 * click its buttons, and read the result from element state and from Closed(). The hide timer and
 * the placement arithmetic are tested directly, with no layer opened.
 */
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/HideTimer.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/input/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace ToastsAndMenusTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Comment::OptionDialogView;
using Tamsine::UI::ExButton;
using Tamsine::UI::OverlayDirection;
using Tamsine::UI::OverlayMenu;
using Tamsine::UI::OverlayMenuType;
using OptionType = OptionDialogView::OptionType;
using ::testing::ElementsAre;

Engine::RectTransform* RectOfMenus(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

ExButton* ButtonOfMenus(Engine::Transform* parent, const char* name) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    go->AddComponent<Engine::Image>();
    return go->AddComponent<ExButton>();
}

// The order of this list matters to the tests: index 1 is Delete, index 3 is Block, and
// OptionCase::shown compares by position. Adding or moving a type means updating those as well.
Engine::GameObject* BuildOptionsOfMenus(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Options", parent);
    auto* view = go->AddComponent<OptionDialogView>();
    for (OptionType type : {OptionType::None, OptionType::Delete, OptionType::Report, OptionType::Block,
                            OptionType::AddPin, OptionType::RemovePin})
        view->buttons.push_back({type, ButtonOfMenus(go->transform(), "option")});
    return go;
}

// Puts UnFollow at views[0] and Pending at views[1], each 200 x 80. JoiningFanClub has no entry,
// and one test relies on that to ask for a case without a view.
Engine::GameObject* BuildOverlayOfMenus(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Overlay", parent);
    auto* menu = go->AddComponent<OverlayMenu>();
    for (OverlayMenuType type : {OverlayMenuType::UnFollow, OverlayMenuType::Pending}) {
        ExButton* button = ButtonOfMenus(go->transform(), "view");
        RectOfMenus(button->gameObject())->SetSizeDelta({200, 80});
        menu->views.push_back({type, button->gameObject(), button});
    }
    return go;
}

Engine::GameObject* BuildTopToastOfMenus(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("TopToast", parent);
    auto* toast = go->AddComponent<Tamsine::UI::TopToastLayer>();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", go->transform());
    // The anchors span the parent's full top edge, so a width delta of 0 means the parent's own
    // width. With the pivot on the top edge too, the panel hangs 120 units down from there, which
    // the swipe cases need as a real height.
    RectOfMenus(panel)->SetAnchorMin({0, 1});
    RectOfMenus(panel)->SetAnchorMax({1, 1});
    RectOfMenus(panel)->SetPivot({0.5f, 1});
    RectOfMenus(panel)->SetSizeDelta({0, 120});
    toast->panelRect = RectOfMenus(panel);
    toast->confirmButton = ButtonOfMenus(panel->transform(), "confirm");
    toast->confirmButtonText =
        Engine::GameObject::CreateUI("label", toast->confirmButton->transform())->AddComponent<Tamsine::UI::ExTmpText>();
    return go;
}

Engine::GameObject* BuildBottomToastOfMenus(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("BottomToast", parent);
    auto* toast = go->AddComponent<Tamsine::UI::BottomToastLayer>();
    toast->messageText = Engine::GameObject::CreateUI("message", go->transform())->AddComponent<Tamsine::UI::ExTmpText>();
    return go;
}

Engine::GameObject* BuildSheetOfMenus(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Sheet", parent);
    auto* sheet = go->AddComponent<Tamsine::UI::BottomDialogLayer>();
    sheet->messageText = Engine::GameObject::CreateUI("message", go->transform())->AddComponent<Tamsine::UI::ExTmpText>();
    sheet->confirmButton = ButtonOfMenus(go->transform(), "confirm");
    sheet->confirmButtonText =
        Engine::GameObject::CreateUI("label", sheet->confirmButton->transform())->AddComponent<Tamsine::UI::ExTmpText>();
    return go;
}

// All hand-built layers borrow the Setting path, so a test opens one kind of layer. The destructor
// unregisters the builder before the base fixture disposes the facade, and this keeps the template
// from reaching the next test. It also runs for the hide timer tests, which register nothing.
class MenuTest : public UiKitTest::UiKitFixture {
protected:
    ~MenuTest() override { Engine::Templates::Unregister(Path()); }
    static const std::string& Path() { return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Setting); }

    // Registers the builder first, because the facade finds the layer's template by its path. Keep
    // holds the layer's memory, so Closed() can still be read once the layer has closed. The 0.2 s
    // pass before the caller gets the layer, so times set by a test count from after that.
    template <class T>
    T* Open(Engine::TemplateBuilder builder) {
        Engine::Templates::Register(Path(), std::move(builder));
        T* screen = Keep(Await(layers->AddAsync<T>(LayerType::Front, SubLayerType::Setting)));
        clock.AdvanceSeconds(0.2);
        return screen;
    }
    // The flag is static and thus shared by every ExButton. Tests that click a second time clear
    // it in between, so that an earlier press has no say in the later one.
    static void Unlock() { ExButton::SetAnyProcess(false); }
};

// ---- option menu

struct OptionCase {
    const char* name;
    OptionType flags;
    std::vector<bool> shown;  // None, Delete, Report, Block, AddPin, RemovePin
};

class OptionFlagTest : public MenuTest, public ::testing::WithParamInterface<OptionCase> {};

// Reads each button's own active flag in list order and compares the whole row at once, so a
// button shown by mistake fails as surely as a missing one. The None entry asks for no flag and is
// therefore expected in every case: Delete | Report gives None, Delete and Report.
TEST_P(OptionFlagTest, AButtonShowsExactlyWhenAllItsFlagsAreGiven) {
    auto* view = Open<OptionDialogView>(&BuildOptionsOfMenus);
    view->SetupButtonActive(GetParam().flags);
    std::vector<bool> shown;
    for (const auto& option : view->buttons) shown.push_back(option.button->gameObject()->activeSelf());
    EXPECT_EQ(shown, GetParam().shown);
}

// The lambda turns the case's name into the test's suffix. GoogleTest wants these unique within
// the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionFlagTest,
    ::testing::Values(OptionCase{"DeleteAndReport", OptionType::Delete | OptionType::Report,
                                 {true, true, true, false, false, false}},
                      OptionCase{"Nothing", OptionType::None, {true, false, false, false, false, false}},
                      OptionCase{"RemovePin", OptionType::RemovePin, {true, false, false, false, false, true}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheOptionMenuReportsThePressedButtonsTypeAndStaysOpen) {
    auto* view = Open<OptionDialogView>(&BuildOptionsOfMenus);
    std::vector<OptionType> pressed;
    // The list is declared before the subscription, so it is destroyed after it and the captured
    // reference stays valid throughout.
    Engine::Disposable sub = view->ButtonClickObs().Subscribe([&](OptionType type) { pressed.push_back(type); });
    UiKitTest::Click(view->buttons[3].button.Get());
    Unlock();
    UiKitTest::Click(view->buttons[1].button.Get());
    EXPECT_THAT(pressed, ElementsAre(OptionType::Block, OptionType::Delete));
    EXPECT_FALSE(view->Closed());
}

// ---- overlay menu

struct PlacementCase {
    const char* name;
    OverlayDirection direction;
    // Offset expected from the starting local position, not an absolute place.
    Engine::Vector2 moved;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The first size is the target's, 100 x 40, and the second the menu's, 200 x 80. Centres end up
// (40 + 80) / 2 = 60 apart vertically, so the two touch, and (200 - 100) / 2 = 50 apart
// horizontally, so one edge lines up. For BottomRight the menu's right edge is -50 + 100 = 50, the
// same as the target's. The start has z = 3 to show that depth is left alone.
TEST_P(PlacementTest, TheMenuSitsAboveOrBelowWithAnEdgeAligned) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("menu");
    go->transform()->SetLocalPosition({10, 20, 3});
    OverlayMenu::CalcPosition(go->transform(), {100, 40}, {200, 80}, GetParam().direction);
    EXPECT_EQ(go->transform()->localPosition(),
              Engine::Vector3(10 + GetParam().moved.x, 20 + GetParam().moved.y, 3));
    // This suite has no fixture and no clock to run a later frame, so the object is removed at
    // once. A failed EXPECT does not leave the test, so this line is still reached.
    Engine::Object::DestroyImmediate(go);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(PlacementCase{"BottomRight", OverlayDirection::BottomRight, {-50, -60}},
                      PlacementCase{"BottomLeft", OverlayDirection::BottomLeft, {50, -60}},
                      PlacementCase{"TopRight", OverlayDirection::TopRight, {-50, 60}},
                      PlacementCase{"TopLeft", OverlayDirection::TopLeft, {50, 60}},
                      PlacementCase{"LeftStays", OverlayDirection::Left, {0, 0}},
                      PlacementCase{"NoneStays", OverlayDirection::None, {0, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheOverlayShowsTheViewOfTheCaseBesideTheTargetAndRunsTheAction) {
    Engine::GameObject* target = Engine::GameObject::CreateUI("target", canvasRoot->transform());
    RectOfMenus(target)->SetSizeDelta({100, 40});
    target->transform()->SetPosition({120, 300, 0});
    auto* menu = Open<OverlayMenu>(&BuildOverlayOfMenus);
    for (const auto& entry : menu->views) EXPECT_FALSE(entry.view->activeSelf());

    int actions = 0;
    // No view is registered for this type, so the call must leave both views hidden.
    menu->Show(OverlayMenuType::JoiningFanClub, OverlayDirection::BottomRight, RectOfMenus(target), [&] { ++actions; });
    for (const auto& entry : menu->views) EXPECT_FALSE(entry.view->activeSelf());

    // With direction None the view lands on the target's own position, 120, 300.
    menu->Show(OverlayMenuType::Pending, OverlayDirection::None, RectOfMenus(target), [&] { ++actions; });
    Engine::GameObject* pending = menu->views[1].view.Get();
    EXPECT_TRUE(pending->activeSelf());
    EXPECT_FALSE(menu->views[0].view->activeSelf());
    EXPECT_NEAR(pending->transform()->position().x, 120, 0.01f);
    EXPECT_NEAR(pending->transform()->position().y, 300, 0.01f);
    UiKitTest::Click(menu->views[1].button.Get());
    // Both Show calls passed an action that adds one, so a count of 1 shows that a single action
    // ran.
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(menu->Closed());
}

// Each Show must replace the button's earlier action instead of adding to it, or the list would
// hold 1 and 2. A null target is accepted here together with direction None. The braces in the
// expected value make one element with the value 2, not two elements.
TEST_F(MenuTest, AMenuShownAgainRunsOnlyTheNewestAction) {
    auto* menu = Open<OverlayMenu>(&BuildOverlayOfMenus);
    std::vector<int> ran;
    menu->Show(OverlayMenuType::UnFollow, OverlayDirection::None, nullptr, [&] { ran.push_back(1); });
    menu->Show(OverlayMenuType::UnFollow, OverlayDirection::None, nullptr, [&] { ran.push_back(2); });
    UiKitTest::Click(menu->views[0].button.Get());
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(MenuTest, TheOverlayIsPlacedByTheRectanglesWhateverTheirPivots) {
    // A button placed by its top-left corner, as the profile's follow-state button is.
    Engine::GameObject* target = Engine::GameObject::CreateUI("target", canvasRoot->transform());
    // With this pivot the position 120, 300 is the target's top-left corner, so it covers x 120 to
    // 220 and y 260 to 300. Code that took the position for the centre would misplace the menu.
    RectOfMenus(target)->SetPivot({0, 1});
    RectOfMenus(target)->SetSizeDelta({100, 40});
    target->transform()->SetPosition({120, 300, 0});
    auto* menu = Open<OverlayMenu>(&BuildOverlayOfMenus);
    Engine::GameObject* unfollow = menu->views[0].view.Get();
    RectOfMenus(unfollow)->SetPivot({1, 0});

    menu->Show(OverlayMenuType::UnFollow, OverlayDirection::BottomLeft, RectOfMenus(target), [] {});
    // The rectangle is relative to the pivot: with pivot 1, 0 and size 200 x 80 it runs from x
    // -200 to 0 and y 0 to 80. Converting its corner to world space makes the check independent of
    // the pivot.
    const Engine::Rect shown = RectOfMenus(unfollow)->rect();
    const Engine::Vector3 topLeft = unfollow->transform()->TransformPoint({shown.xMin(), shown.yMax(), 0});
    // Below the target, its left edge on the target's left edge.
    EXPECT_NEAR(topLeft.x, 120, 0.01f);
    EXPECT_NEAR(topLeft.y, 300 - 40, 0.01f);
}

// ---- hide timer

TEST_F(MenuTest, TheHideTimerFadesItsElementOutAfterItsTimeAndLeavesItActive) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("hint", canvasRoot->transform());
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // The object is inactive while the timer is added, so both durations are set before activation
    // can start the count.
    go->SetActive(false);
    auto* timer = go->AddComponent<Tamsine::UI::HideTimer>();
    timer->hideTimerSec = 0.5f;
    timer->fadeTimerSec = 0.2f;
    go->SetActive(true);
    // The fade runs from 0.5 s to 0.7 s. The samples fall at 0.45 s, still opaque, at 0.60 s,
    // partway, and at 0.80 s, finished. The middle one checks bounds only, so it does not depend
    // on the shape of the fade.
    clock.AdvanceSeconds(0.45);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    clock.AdvanceSeconds(0.15);
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(MenuTest, AnElementDestroyedBeforeItsHideTimeEndsItsTimer) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("hint", canvasRoot->transform());
    go->AddComponent<Engine::CanvasGroup>();
    go->AddComponent<Tamsine::UI::HideTimer>()->hideTimerSec = 0.1f;
    clock.AdvanceFrames(2);
    Engine::Object::Destroy(go);
    // Runs well past the 0.1 s hide time with the element gone. Nothing is left to read, so the
    // test passes if the timer causes no failure on the way.
    clock.AdvanceSeconds(0.5);
    SUCCEED();
}

// ---- top toast

struct SwipeCase {
    const char* name;
    Tamsine::Input::SwipeStatus status;
    float startFromPanelTopInHeights;  // 0 = the panel's top edge, 1 = its bottom edge
    Engine::Vector2 delta;
    bool closes;
};

class SwipeTest : public MenuTest, public ::testing::WithParamInterface<SwipeCase> {};

// The accepted zone is the panel plus one panel height beneath it, so a start at 1.9 heights
// closes the toast and one at 2.2 does not. The swipe must also have ended and point upward. A
// slight sideways part, 3 against 12, does no harm.
TEST_P(SwipeTest, AnUpwardSwipeFromThePanelOrJustBelowItClosesTheToast) {
    const SwipeCase& c = GetParam();
    auto* toast = Open<Tamsine::UI::TopToastLayer>(&BuildTopToastOfMenus);
    const Engine::Rect panel = Tamsine::RectTransformUtil::GetScreenRect(*toast->panelRect);
    // With a height of zero all the start points would fall together and the cases would prove
    // nothing.
    ASSERT_GT(panel.height(), 0);
    // The panel's rectangle is measured downward from the top of the screen, while the swipe's
    // position counts upward from the bottom, hence the subtraction below. With the panel's top at
    // 0 and a height of 120, a start of 1.9 is 228 from the top, or y = 1334 - 228 = 1106.
    const float fromTop = panel.y() + c.startFromPanelTopInHeights * panel.height();
    Tamsine::Input::SwipeEventData e(c.status, 1, {100, static_cast<float>(Engine::Screen::height()) - fromTop}, c.delta,
                                     c.delta);
    toast->OnSwipe(e);
    EXPECT_EQ(toast->Closed(), c.closes);
}

using Tamsine::Input::SwipeStatus;
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeTest,
    ::testing::Values(SwipeCase{"OnThePanelUp", SwipeStatus::End, 0.5f, {0, 12}, true},
                      SwipeCase{"OneHeightBelowUp", SwipeStatus::End, 1.9f, {3, 12}, true},
                      SwipeCase{"FurtherBelowUp", SwipeStatus::End, 2.2f, {0, 12}, false},
                      SwipeCase{"OnThePanelDown", SwipeStatus::End, 0.5f, {0, -12}, false},
                      SwipeCase{"NoMovement", SwipeStatus::End, 0.5f, {0, 0}, false},
                      SwipeCase{"NotEnded", SwipeStatus::Running, 0.5f, {0, 12}, false}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheToastsButtonShowsOnlyWithAnActionAndClosesTheToastUnlessToldNot) {
    auto* toast = Open<Tamsine::UI::TopToastLayer>(&BuildTopToastOfMenus);
    EXPECT_FALSE(toast->confirmButton->gameObject()->activeSelf());
    // A label without an action is not enough to show the button.
    toast->SetConfirmButton("Later", nullptr);
    EXPECT_FALSE(toast->confirmButton->gameObject()->activeSelf());

    std::vector<std::string> ran;
    // The third argument false keeps the toast open after the click. The second call replaces both
    // label and action, so "old" must never run.
    toast->SetConfirmButton("Old", [&] { ran.push_back("old"); }, false);
    toast->SetConfirmButton("Open", [&] { ran.push_back("open"); }, false);
    EXPECT_TRUE(toast->confirmButton->gameObject()->activeSelf());
    EXPECT_EQ(toast->confirmButtonText->text(), "Open");
    UiKitTest::Click(toast->confirmButton.Get());
    Unlock();
    EXPECT_THAT(ran, ElementsAre("open"));
    EXPECT_FALSE(toast->Closed());

    // Leaving out the third argument gives the closing behaviour.
    toast->SetConfirmButton("Go", [&] { ran.push_back("go"); });
    UiKitTest::Click(toast->confirmButton.Get());
    EXPECT_THAT(ran, ElementsAre("open", "go"));
    EXPECT_TRUE(toast->Closed());
}

// ---- bottom toast and sheet

TEST_F(MenuTest, TheBottomToastClosesAfterItsTimeCountedFromTheLastCall) {
    auto* toast = Open<Tamsine::UI::BottomToastLayer>(&BuildBottomToastOfMenus);
    toast->SetMessage("Saved").SetCloseTime(0.5f);
    EXPECT_EQ(toast->messageText->text(), "Saved");
    clock.AdvanceSeconds(0.3);
    toast->SetCloseTime(0.5f);
    clock.AdvanceSeconds(0.3);
    EXPECT_FALSE(toast->Closed());
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(toast->Closed());
}

TEST_F(MenuTest, TheSheetShowsItsTextsAndReportsTheConfirmButtonWithoutClosing) {
    auto* sheet = Open<Tamsine::UI::BottomDialogLayer>(&BuildSheetOfMenus);
    // The builder assigns no element for the first string, so only the message and the button's
    // label are checked.
    sheet->Setup("Follow?", "You will see their posts.", "Follow");
    EXPECT_EQ(sheet->messageText->text(), "You will see their posts.");
    EXPECT_EQ(sheet->confirmButtonText->text(), "Follow");
    int confirmed = 0;
    Engine::Disposable sub = sheet->ConfirmObservable().Subscribe([&](Engine::Rx::Unit) { ++confirmed; });
    UiKitTest::Click(sheet->confirmButton.Get());
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(sheet->Closed());
}

}  // namespace
}  // namespace ToastsAndMenusTest
