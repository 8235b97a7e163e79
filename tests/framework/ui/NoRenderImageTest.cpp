/*
 * Checks a UI element that catches touches without drawing anything. The fixture lays a 300 by 300
 * touch area over a 200 by 200 button on a 400 by 400 screen, and the tests then ask what a ray
 * hits or count the button's clicks. Both elements are children of the same canvas, so their order
 * of creation decides which one is hit first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/NoRenderImage.h"

namespace Brivel::UI {
namespace {

using namespace Engine;

// An overlay canvas of screen pixels with an event system, and a button covered by a touch area.
class NoRenderImageTest : public ::testing::Test {
protected:
    NoRenderImageTest() {
        Screen::SetResolution(400, 400);
        GameObject* systemObject = GameObject::Create("EventSystem");
        eventSystem = systemObject->AddComponent<EventSystem>();
        systemObject->AddComponent<StandaloneInputModule>();
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();

        GameObject* buttonObject = GameObject::CreateUI("button", canvasObject->transform());
        Size(buttonObject, {200, 200});
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        button->onClick().AddListener([this] { ++clicks; });

        // Created after the button, which puts it in front. Around the centre at (200, 200) it
        // reaches from 50 to 350 on each axis, the button from 100 to 300.
        GameObject* areaObject = GameObject::CreateUI("touchArea", canvasObject->transform());
        Size(areaObject, {300, 300});
        area = areaObject->AddComponent<NoRenderImage>();
    }

    static void Size(GameObject* go, Vector2 size) { static_cast<RectTransform*>(go->transform())->SetSizeDelta(size); }

    // Returns the names in the order of the raycast results, front to back, so a test can check
    // the stacking as well as the hits.
    std::vector<std::string> NamesUnder(Vector2 point) {
        PointerEventData data(eventSystem);
        data.SetPosition(point);
        std::vector<RaycastResult> results;
        eventSystem->RaycastAll(data, results);
        std::vector<std::string> names;
        for (const auto& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "(gone)");
        return names;
    }

    // Built before the constructor body runs, so the clock exists by the time the scene objects
    // are created.
    TestClock clock;
    EventSystem* eventSystem = nullptr;
    Button* button = nullptr;
    NoRenderImage* area = nullptr;
    int clicks = 0;
};

TEST_F(NoRenderImageTest, TakesRaysAndDrawsNothing) {
    // One step passes first, so an empty mesh isn't merely the state before the first frame.
    clock.Advance();
    EXPECT_TRUE(area->raycastTarget());
    EXPECT_EQ(area->canvasRenderer()->mesh().vertexCount(), 0);
    EXPECT_EQ(NamesUnder({200, 200}), (std::vector<std::string>{"touchArea", "button"}));
    // Its rectangle is what counts, though there is no geometry.
    EXPECT_EQ(NamesUnder({340, 340}), (std::vector<std::string>{"touchArea"}));
}

TEST_F(NoRenderImageTest, BlocksTouchesToWhatLiesBehind) {
    InputSimulator input(clock);
    input.Tap({200, 200});
    EXPECT_EQ(clicks, 0);

    // The same point is tapped again, so the flag alone explains why the click now gets through to
    // the button.
    area->SetRaycastTarget(false);
    input.Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Brivel::UI
