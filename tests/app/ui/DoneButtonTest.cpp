/*
 * Checks two small controls, the DoneButton and the ToggleGraphic. The first fixture wires a
 * DoneButton by hand, with its picture and button on a child object and its two colours named from
 * an active palette; its tests read the picture's colour, the click stream and the state left when
 * the button is gone. The other test switches a ToggleGraphic and reads the alpha of both its
 * picture sets.
 */
#include <memory>
#include <string>
#include <vector>

#include "ExWidgetScene.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ToggleGraphic.h"
#include "app/ui/widget/ExImage.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"

namespace DoneButtonTest {
namespace {

using Tamsine::UI::DoneButton;
using Tamsine::UI::ExButton;
using Tamsine::UI::ExImage;

const Engine::Rect AreaDone{300, 300, 200, 80};

class DoneTest : public ExWidgetTest::WidgetScene {
protected:
    DoneTest() {
        // The palette holds the two names that defaultColor and disableColor refer to, so the
        // expected colours in the tests must match the values here.
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Button/Done", {1, 0.5f, 0, 1});
        palette->SetColor("Button/Disabled", {0.5f, 0.5f, 0.5f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        Engine::GameObject* object = Engine::GameObject::CreateUI("done", canvas);
        done = object->AddComponent<DoneButton>();
        Engine::GameObject* buttonObject = Engine::GameObject::CreateUI("button", object->transform());
        auto* rect = static_cast<Engine::RectTransform*>(buttonObject->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({AreaDone.width(), AreaDone.height()});
        // The centre of AreaDone is (400, 340), which gives an anchored position of (25, -327)
        // once half of the 750 x 1334 canvas is taken off.
        rect->SetAnchoredPosition(Centre(AreaDone) - Engine::Vector2(375, 667));
        done->buttonImage = buttonObject->AddComponent<ExImage>();
        done->button = buttonObject->AddComponent<ExButton>();
        done->defaultColor = {"Button/Done"};
        done->disableColor = {"Button/Disabled"};
    }
    DoneButton* done = nullptr;
};

TEST_F(DoneTest, InteractableColoursThePictureFromThePalette) {
    done->SetInteractable(false);
    EXPECT_FALSE(done->Interactable());
    EXPECT_EQ(done->buttonImage->color(), Engine::Color(0.5f, 0.5f, 0.5f, 1));
    done->SetInteractable(true);
    EXPECT_TRUE(done->Interactable());
    EXPECT_EQ(done->buttonImage->color(), Engine::Color(1, 0.5f, 0, 1));
}

TEST_F(DoneTest, TheClickStreamFollowsTheButton) {
    int clicks = 0;
    Engine::Disposable subscription = done->OnClickObs().Subscribe([&](Engine::Rx::Unit) { ++clicks; });
    done->button->onClick().Invoke();
    subscription.Dispose();
    // Comes after the Dispose and must not be counted, which is why the total stays at 1.
    done->button->onClick().Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DoneTest, WithoutAButtonItIsInertAndNotInteractable) {
    // Destroys the button component alone; its object and the picture remain, so SetInteractable
    // still has a picture to work on.
    Engine::Object::DestroyImmediate(done->button.Get());
    done->SetInteractable(true);
    EXPECT_FALSE(done->Interactable());
    int clicks = 0;
    // Subscribing must still work without a button; the stream simply has nothing to send.
    done->OnClickObs().Subscribe([&](Engine::Rx::Unit) { ++clicks; });
    EXPECT_EQ(clicks, 0);
}

class ToggleGraphicTest : public ExWidgetTest::WidgetScene {};

TEST_F(ToggleGraphicTest, ShowsOneSetAtOnceEvenWhilePaused) {
    Engine::GameObject* object = Engine::GameObject::CreateUI("graphic", canvas);
    auto* graphic = object->AddComponent<Tamsine::UI::ToggleGraphic>();
    Engine::Image* on = MakeArea("on", {0, 0, 10, 10}, object->transform());
    Engine::Image* off = MakeArea("off", {0, 0, 10, 10}, object->transform());
    // The null entry stands for an empty slot in the list, which SetIsOn has to pass over.
    graphic->isOnGraphics = {on, nullptr};
    graphic->isOffGraphics = {off};
    // With the time scale at 0 a fade in game time would never move, and no frame is run either,
    // so the alphas must be set within SetIsOn.
    Engine::Time::SetTimeScale(0);
    graphic->SetIsOn(true);
    EXPECT_EQ(on->canvasRenderer()->GetAlpha(), 1);
    EXPECT_EQ(off->canvasRenderer()->GetAlpha(), 0);
    graphic->SetIsOn(false);
    EXPECT_EQ(on->canvasRenderer()->GetAlpha(), 0);
    EXPECT_EQ(off->canvasRenderer()->GetAlpha(), 1);
}

}  // namespace
}  // namespace DoneButtonTest
