/*
 * Drives the debug menu through its own calls: rows are added under a key, read back by that key,
 * then removed or cleared, and the last tests check the menu's size and its response to taps. Each
 * test builds its own MenuScene, so no row carries over from one test to the next. Key lookups go
 * through the menu, while rows() counts the children of the scroll content, so the tests advance
 * the clock after clearing before they count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugMenuTestScene.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/develop/ForceAddScope.h"
#include "tests/support/LogCapture.h"

using namespace DebugMenuTest;

TEST(DebugContentTest, AddingAnExistingKeyReRunsTheSetUpOnTheSameRow) {
    MenuScene scene;
    int first = 0, second = 0;
    DebugButton* button = scene.menu->AddButton("reset", "Reset", [&] { ++first; });
    DebugButton* again = scene.menu->AddButton("reset", "Reset all", [&] { ++second; });
    EXPECT_EQ(button, again);
    EXPECT_EQ(scene.rows(), 1u);
    EXPECT_EQ(button->titleText->text(), "Reset all");
    // One click reaches the second callback alone, so setting the row up again must replace the
    // earlier listener; adding to it would leave first at 1.
    button->button->onClick().Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(scene.menu->GetValue<bool>("reset"));
    // A key keeps its row type. Asking for a toggle where a button stands throws instead of
    // replacing the row.
    EXPECT_THROW(scene.menu->AddToggle("reset", "Sound", true, {}), InvalidOperationException);
}

TEST(DebugContentTest, ForcedRowsSurviveClearAndRemoveKeyButNotTheirForcedForms) {
    MenuScene scene;
    scene.menu->AddText("plain");
    {
        // Rows added while this object is alive are the forced ones, so its block decides which of
        // the four rows are protected.
        ForceAddScope scope;
        scene.menu->AddText("kept");
        scene.menu->AddText("also kept");
    }
    scene.menu->AddText("later");
    // One call covers three situations: a forced row that stays, an ordinary row that goes, and an
    // unknown key that must not stop the others.
    scene.menu->RemoveKey({"kept", "later", "missing"});
    EXPECT_TRUE(scene.menu->Contains("kept"));
    EXPECT_FALSE(scene.menu->Contains("later"));
    scene.menu->Clear();
    // Contains is checked right after a removal, but the child count is read a frame later. The
    // two rows left are "kept" and "also kept".
    scene.clock.Advance();
    EXPECT_EQ(scene.rows(), 2u);
    EXPECT_EQ(scene.menu->GetValue<std::string>("also kept"), "also kept");

    scene.menu->ForceRemoveKey({"kept"});
    EXPECT_FALSE(scene.menu->Contains("kept"));
    // Added again outside a scope it is an ordinary row.
    scene.menu->AddText("kept");
    scene.menu->Clear();
    EXPECT_FALSE(scene.menu->Contains("kept"));
    EXPECT_TRUE(scene.menu->Contains("also kept"));
    scene.menu->ForceClear();
    scene.clock.Advance();
    EXPECT_EQ(scene.rows(), 0u);
}

TEST(DebugContentTest, IgnoredKeysMakeHiddenRowsWhoseValuesCanBeRead) {
    MenuScene scene;
    // The ignored keys are set before any row is added, because a row is hidden or shown as it is
    // made.
    scene.menu->Initialize("Develop", std::vector<std::string>{"secret"});
    EXPECT_EQ(scene.menu->Title(), "Develop");
    DebugToggle* hidden = scene.menu->AddToggle("secret", "Secret", true, {});
    DebugToggle* shown = scene.menu->AddToggle("open", "Open", false, {});
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_TRUE(scene.menu->GetValue<bool>("secret"));
}

TEST(DebugContentTest, AMissingKeyWarnsAndGivesTheDefault) {
    MenuScene scene;
    Testing::LogCapture log;
    // An unknown key yields the default of the requested type and a warning, without an exception.
    // A row that exists but holds another type throws, as the last check shows.
    EXPECT_EQ(scene.menu->GetValue<float>("nothing"), 0.0f);
    EXPECT_EQ(scene.menu->GetValue<std::string>("nothing"), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "not found debug content key => nothing"));
    scene.menu->AddText("text");
    EXPECT_THROW(scene.menu->GetValue<float>("text"), InvalidCastException);
}

TEST(DebugContentTest, TheMenuTakesItsContentsHeightUpTo600) {
    struct Case {
        int rows;
        float height;
    };
    // Twelve rows of 100 make 1200 units of content, so the menu stops at 600 and the rest has to
    // scroll. Two rows make 200, which is below the limit and is taken as it is.
    for (const Case c : {Case{12, 600}, Case{2, 200}}) {
        SCOPED_TRACE(c.rows);
        MenuScene scene;
        auto templates = scene.menu->templates();
        // A row with a fixed preferred height makes the expected sum exact, whatever the normal
        // text template measures.
        templates.text = Template<DebugText>([](Transform* parent) {
            GameObject* row = GameObject::CreateUI("Tall", parent);
            row->AddComponent<LayoutElement>()->SetPreferredHeight(100);
            return row->AddComponent<DebugText>();
        });
        scene.menu->SetTemplates(templates);
        // Any spacing would add to the content height and break the plain rows times 100.
        scene.content()->gameObject()->GetComponent<VerticalLayoutGroup>()->SetSpacing(0);
        for (int i = 0; i < c.rows; ++i) scene.menu->AddText("row " + std::to_string(i));
        scene.clock.AdvanceFrames(3);
        EXPECT_FLOAT_EQ(scene.content()->rect().height(), c.rows * 100.0f);
        EXPECT_FLOAT_EQ(scene.menu->RootRect()->rect().height(), c.height);
        EXPECT_FLOAT_EQ(scene.menu->RootRect()->rect().width(), 700);
    }
}

TEST(DebugContentTest, ContentEnableSwitchesTheScrollView) {
    MenuScene scene;
    EXPECT_TRUE(scene.menu->ContentEnable());
    scene.menu->SetContentEnable(false);
    EXPECT_FALSE(scene.menu->ContentEnable());
    EXPECT_FALSE(scene.menu->scrollRect()->gameObject()->activeSelf());
}

TEST(DebugContentTest, TheBuiltMenuTakesTapsOnItsRows) {
    MenuScene scene;
    GameObject* system = GameObject::Create("EventSystem");
    system->AddComponent<EventSystem>();
    system->AddComponent<StandaloneInputModule>();
    // A tap needs all three parts: the event system, its input module and a raycaster on the
    // canvas that holds the menu.
    scene.menu->gameObject()->GetComponentInParent<Canvas>()->gameObject()->AddComponent<GraphicRaycaster>();
    int clicks = 0;
    scene.menu->AddButton("first", "First", [&] { ++clicks; });
    bool on = false;
    scene.menu->AddToggle("second", "Second", false, [&](bool value) { on = value; });
    scene.clock.AdvanceFrames(3);
    // Rows of 48 units with 4 between them, from the top of the screen.
    InputSimulator input(scene.clock);
    // Screen y grows upwards, so the middle of the first row is 1334 - 24 = 1310, and that of the
    // second is 1334 - 48 - 4 - 24 = 1258. The x of 375 is half the width.
    input.Tap({375, 1334 - 24});
    EXPECT_EQ(clicks, 1);
    input.Tap({375, 1334 - 48 - 4 - 24});
    EXPECT_TRUE(on);
    // The event system is not a child of the canvas, so it is destroyed here to keep it out of
    // later tests.
    Object::DestroyImmediate(system);
}
