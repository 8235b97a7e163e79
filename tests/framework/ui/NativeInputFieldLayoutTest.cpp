#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "InputFieldFixture.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace InputFieldTest;
using Engine::KeyCode;
using Engine::Vector2;
using LineType = Field::LineType;

// Three lines in a 100-wide field: "one two" 0-6 (LF at 7), "three four" 8-17 (LF at 18), "five" 19-22.
const char* const ThreeLines = "one two\nthree four\nfive";

class NativeInputFieldLayoutTest : public FieldFixture {
protected:
    NativeInputFieldLayoutTest() { HardwareKeys(); }

    // A focused multi-line field whose label, fitted to the viewport's width, is `height` high.
    TestField* MultiLineField(const char* text, Vector2 size = {100, 60}, float height = 60) {
        TestField* field = MakeField(LineType::MultiLineNewline, size);
        clock.Advance();
        label->rectTransform()->SetSizeDelta({size.x, height});
        Focus(*field);
        field->SetText(text);
        return field;
    }

    TestField* SingleLineField(const char* text, float width) {
        TestField* field = MakeField(LineType::SingleLine, {width, 20});
        Focus(*field);
        field->SetText(text);
        return field;
    }

    static void Caret(TestField& field, int anchor, int focus) {
        field.SetSelectionAnchorPosition(anchor);
        field.SetSelectionFocusPosition(focus);
    }

    static void ExpectCaret(const TestField& field, int anchor, int focus, const char* what) {
        EXPECT_EQ(field.selectionAnchorPosition(), anchor) << what;
        EXPECT_EQ(field.selectionFocusPosition(), focus) << what;
    }

    Engine::PointerEventData Pointer(Vector2 position) {
        Engine::PointerEventData data(eventSystem);
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        data.SetPosition(position);
        return data;
    }
};

TEST_F(NativeInputFieldLayoutTest, LineAndWordMovesInAThreeLineField) {
    TestField* field = MultiLineField(ThreeLines);
    struct Case {
        const char* what;
        int anchor;
        int focus;
        void (*move)(TestField&);
        int expectedAnchor;
        int expectedFocus;
    };
    const Case cases[] = {
        {"down under the same x", 5, 5, [](TestField& f) { f.MoveDown(false); }, 13, 13},
        {"down to a shorter line's end", 13, 13, [](TestField& f) { f.MoveDown(false); }, 23, 23},
        {"down on the last line goes to the end", 20, 20, [](TestField& f) { f.MoveDown(false); }, 23, 23},
        {"down with shift extends", 5, 5, [](TestField& f) { f.MoveDown(true); }, 5, 13},
        {"down collapses to the upper end first", 13, 5, [](TestField& f) { f.MoveDown(false); }, 23, 23},
        {"up over the same x", 22, 22, [](TestField& f) { f.MoveUp(false); }, 11, 11},
        {"up again", 11, 11, [](TestField& f) { f.MoveUp(false); }, 3, 3},
        {"up on the first line goes to the start", 3, 3, [](TestField& f) { f.MoveUp(false); }, 0, 0},
        {"up from a line's end to a shorter line's end", 18, 18, [](TestField& f) { f.MoveUp(false); }, 7, 7},
        {"up collapses to the lower end first", 13, 22, [](TestField& f) { f.MoveUp(false); }, 5, 5},
        {"the up key", 22, 22, [](TestField& f) { f.KeyPressed(Key(KeyCode::UpArrow, Engine::EventModifiers::Shift)); },
         22, 11},
        {"a word move crosses the line break", 4, 4,
         [](TestField& f) { f.KeyPressed(Key(KeyCode::RightArrow, Engine::EventModifiers::Control)); }, 8, 8},
        {"and back", 8, 8, [](TestField& f) { f.KeyPressed(Key(KeyCode::LeftArrow, Engine::EventModifiers::Control)); },
         4, 4},
        {"the next word start one before the end is the end", 22, 22,
         [](TestField& f) { f.KeyPressed(Key(KeyCode::RightArrow, Engine::EventModifiers::Control)); }, 23, 23},
    };
    for (const Case& c : cases) {
        Caret(*field, c.anchor, c.focus);
        c.move(*field);
        ExpectCaret(*field, c.expectedAnchor, c.expectedFocus, c.what);
    }
    // The line positions themselves, for a caret that is no laid-out character.
    EXPECT_EQ(field->LineUpCharacterPosition(99, true), 0);
    EXPECT_EQ(field->LineDownCharacterPosition(99, true), 23);
    EXPECT_EQ(field->LineUpCharacterPosition(3, false), 3);
    EXPECT_EQ(field->LineDownCharacterPosition(20, false), 20);
}

TEST_F(NativeInputFieldLayoutTest, TheCharacterUnderAPoint) {
    TestField* field = MultiLineField(ThreeLines);
    // The label's top-left corner is its origin; lines are 20 high and characters 10 wide.
    struct Case {
        const char* what;
        Vector2 point;
        int expected;
    } cases[] = {
        {"above the lines", {24, 10}, 0},
        {"nearer a character's left edge", {24, -5}, 2},
        {"nearer its right edge", {26, -5}, 3},
        {"past the line's end", {95, -5}, 7},
        {"on the edge between two lines", {4, -20}, 8},
        {"on the last line", {14, -50}, 20},
        {"below the lines", {5, -70}, 23},
    };
    for (const Case& c : cases) EXPECT_EQ(field->GetCharacterIndexFromPosition(c.point), c.expected) << c.what;

    // A single line ignores the height.
    TestField* single = SingleLineField("abcdef", 200);
    EXPECT_EQ(single->GetCharacterIndexFromPosition({-76, 500}), 2);
    single->SetText("");
    EXPECT_EQ(single->GetCharacterIndexFromPosition({-76, 0}), 0);
}

TEST_F(NativeInputFieldLayoutTest, APressOnAFocusedFieldPlacesTheCaretInTheVisibleRange) {
    TestField* field = SingleLineField("abcdefghij", 50);
    field->MoveTextEnd(false);
    ASSERT_EQ(label->text(), "fghij");
    // 14 units from the label's left edge: nearer the left of "g".
    const Vector2 press{350 + 14, 667};
    Engine::InputEvents::MouseDown(0, press);
    clock.Advance();
    Engine::InputEvents::MouseUp(0, press);
    clock.AdvanceFrames(2);
    ExpectCaret(*field, 6, 6, "press");
    EXPECT_TRUE(field->isFocused());
}

TEST_F(NativeInputFieldLayoutTest, TheVisibleRangeOfASingleLineFollowsTheCaret) {
    TestField* field = SingleLineField("abcdefghij", 50);
    struct Case {
        int caret;
        const char* shown;
        int start;
        int end;
    } cases[] = {
        {10, "fghij", 5, 10},                      // the end: the range reaches back as far as it fits
        {0, "abcde", 0, 5},   {7, "cdefg", 2, 7},  // past the range: it ends at the caret
        {3, "cdefg", 2, 7},                        // inside: it stays
        {1, "bcdef", 1, 6},                        // before: it starts at the caret
    };
    for (const Case& c : cases) {
        Caret(*field, c.caret, c.caret);
        field->ForceLabelUpdate();
        EXPECT_EQ(label->text(), c.shown) << c.caret;
        EXPECT_EQ(field->drawStart(), c.start) << c.caret;
        EXPECT_EQ(field->drawEnd(), c.end) << c.caret;
    }
    // An idle field shows its text from the start.
    Caret(*field, 9, 9);
    field->DeactivateInputField();
    EXPECT_EQ(label->text(), "abcde");
}

TEST_F(NativeInputFieldLayoutTest, TheVisibleRangeNeverSplitsAPair) {
    // 35 wide: "fgh" and the pair's second half would fit, its first half not.
    TestField* field = SingleLineField(
        "abcd\xF0\x9F\x98\x80"
        "fgh",
        35);
    field->MoveTextEnd(false);
    EXPECT_EQ(label->text(), "fgh");
    EXPECT_EQ(field->drawStart(), 6);
}

TEST_F(NativeInputFieldLayoutTest, TheVisibleRangeOfSeveralLinesTakesWholeLines) {
    TestField* field = MultiLineField("aaa\nbbb\nccc\nddd", {100, 40}, 40);
    field->MoveTextEnd(false);
    EXPECT_EQ(label->text(), "ccc\nddd");
    EXPECT_EQ(field->drawStart(), 8);
    EXPECT_EQ(field->drawEnd(), 15);
    field->MoveTextStart(false);
    EXPECT_EQ(label->text(), "aaa\nbbb");
    EXPECT_EQ(field->drawStart(), 0);
    EXPECT_EQ(field->drawEnd(), 7);
    Caret(*field, 5, 5);  // inside the range: it stays
    field->ForceLabelUpdate();
    EXPECT_EQ(label->text(), "aaa\nbbb");
    Caret(*field, 9, 9);  // on the line below: that line's end closes the range
    field->ForceLabelUpdate();
    EXPECT_EQ(label->text(), "bbb\nccc");
}

TEST_F(NativeInputFieldLayoutTest, TheLayoutSizesTheFieldReports) {
    TestField* single = SingleLineField("abcdef", 200);
    EXPECT_FLOAT_EQ(single->preferredWidth(), 60);
    EXPECT_FLOAT_EQ(single->preferredHeight(), 20);
    EXPECT_FLOAT_EQ(single->minWidth(), 5);
    EXPECT_FLOAT_EQ(single->minHeight(), 0);
    EXPECT_FLOAT_EQ(single->flexibleWidth(), -1);
    EXPECT_FLOAT_EQ(single->flexibleHeight(), -1);
    EXPECT_EQ(single->layoutPriority(), 1);

    TestField* multi = MultiLineField("aaaa bbbb cccc dddd eeee");
    EXPECT_FLOAT_EQ(multi->preferredWidth(), 240);  // unwrapped
    EXPECT_FLOAT_EQ(multi->preferredHeight(), 60);  // wrapped at the label's 100

    // Pixels back to canvas units: at scale 2 the 20-unit font is 40 pixels.
    canvas->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(single->preferredWidth(), 60);
    single->SetTextComponent(nullptr);
    EXPECT_FLOAT_EQ(single->preferredWidth(), 0);
    EXPECT_FLOAT_EQ(single->preferredHeight(), 0);
}

TEST_F(NativeInputFieldLayoutTest, TheScrollContainerFollowsTheKeyboardCaret) {
    // Ten lines, each measured 20 high.
    plugin->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
        const std::string text = nlohmann::json::parse(record)["text"].get<std::string>();
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        return nlohmann::json{{"x", 100}, {"y", 20 * lines}}.dump();
    });
    TestField* field = MultiLineField("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", {100, 60}, 200);
    Engine::ScrollRect* scroll = field->scrollRect();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->gameObject()->name(), "scroll");
    EXPECT_EQ(scroll->viewport()->gameObject()->name(), "viewport");
    EXPECT_EQ(scroll->content()->gameObject()->name(), "content");
    EXPECT_EQ(label->transform()->parent(), scroll->content());
    // A content taller than the viewport, so its position reads back.
    scroll->content()->GetComponent<Engine::ContentSizeFitter>()->SetEnabled(false);
    scroll->content()->SetSizeDelta({0, 400});
    Engine::Canvas::ForceUpdateCanvases();

    auto position = [&](Engine::RangeInt range) {
        scroll->SetVerticalNormalizedPosition(0.5f);
        field->UpdateScrollPosition(range);
        return scroll->verticalNormalizedPosition();
    };
    field->SetCharacterLimit(1000);
    EXPECT_NEAR(position({3, 0}), 1, 1e-4);     // 40 measured up to the caret: less than the viewport
    EXPECT_NEAR(position({15, 0}), 0, 1e-4);    // 160 of 200: the rest is less than the viewport
    EXPECT_NEAR(position({9, 0}), 0.65, 1e-4);  // 100 of 200: 1 - (100 - 60 / 2) / 200
    EXPECT_NEAR(position({9, 0}), 0.5, 1e-4);   // the same selection again changes nothing
    field->SetCharacterLimit(0);                // nothing is cut: the whole text is measured
    EXPECT_NEAR(position({3, 1}), 0, 1e-4);
    label->rectTransform()->SetSizeDelta({100, 40});  // a label lower than the viewport
    EXPECT_NEAR(position({4, 0}), 1, 1e-4);
}

TEST_F(NativeInputFieldLayoutTest, APasswordReachesThePlugInOnlyMasked) {
    std::vector<std::string> measured;
    plugin->SetDisplaySizeResponder([&](const std::string& record, float, float) -> std::optional<std::string> {
        measured.push_back(nlohmann::json::parse(record)["text"].get<std::string>());
        return nlohmann::json{{"x", 100}, {"y", 200}}.dump();
    });
    TestField* field = MultiLineField("", {100, 60}, 200);
    field->SetInputType(Field::InputType::Password);
    field->SetCharacterLimit(100);
    field->SetText("se\ncret");
    field->UpdateScrollPosition({4, 0});
    ASSERT_FALSE(measured.empty());
    for (const std::string& text : measured) EXPECT_EQ(text.find_first_not_of('*'), std::string::npos) << text;
    for (const auto& batch : plugin->Updates())
        for (const std::string& record : batch.text) EXPECT_EQ(record.find("cret"), std::string::npos);
}

TEST_F(NativeInputFieldLayoutTest, ScreenPointsToLabelPoints) {
    TestField* field = SingleLineField("abc", 200);
    Engine::Canvas::ForceUpdateCanvases();
    // An overlay canvas: screen points are world points.
    const Vector2 overlay = field->ScreenToLocal({385, 677});
    EXPECT_NEAR(overlay.x, 10, 1e-3);
    EXPECT_NEAR(overlay.y, 10, 1e-3);

    // A camera canvas: the ray from the camera meets the label's plane.
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);
    Engine::Canvas::ForceUpdateCanvases();
    for (Vector2 point : {Vector2{375, 667}, Vector2{400, 700}, Vector2{10, 1300}}) {
        Vector2 expected;
        ASSERT_TRUE(Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), point,
                                                                                     camera, expected));
        const Vector2 local = field->ScreenToLocal(point);
        EXPECT_NEAR(local.x, expected.x, 1e-2) << point.x;
        EXPECT_NEAR(local.y, expected.y, 1e-2) << point.y;
    }
    // A label turned edge-on to the camera: the ray meets it at its own origin.
    label->transform()->SetLocalEulerAngles({0, 90, 0});
    const Engine::Vector3 origin = camera->ScreenToWorldPoint({400, 700, camera->nearClipPlane()});
    const Engine::Vector3 atOrigin = label->transform()->InverseTransformPoint(origin);
    const Vector2 edgeOn = field->ScreenToLocal({400, 700});
    EXPECT_NEAR(edgeOn.x, atOrigin.x, 1e-2);
    EXPECT_NEAR(edgeOn.y, atOrigin.y, 1e-2);
    label->transform()->SetLocalEulerAngles({0, 0, 0});

    canvas->SetWorldCamera(nullptr);
    const Vector2 noCamera = field->ScreenToLocal({400, 700});
    EXPECT_FLOAT_EQ(noCamera.x, 0);
    EXPECT_FLOAT_EQ(noCamera.y, 0);

    // Without a canvas the point is its own.
    auto* loose = Engine::GameObject::CreateUI("Loose")->AddComponent<Brivel::UI::NativeText>();
    field->SetTextComponent(loose);
    const Vector2 same = field->ScreenToLocal({12, 34});
    EXPECT_FLOAT_EQ(same.x, 12);
    EXPECT_FLOAT_EQ(same.y, 34);
}

TEST_F(NativeInputFieldLayoutTest, DraggingPastASingleLineStepsEveryFiftiethOfASecond) {
    TestField* field = SingleLineField("abcdefghij", 50);
    field->MoveTextStart(false);
    // To the right of the label, which spans x 350 to 400.
    Engine::PointerEventData drag = Pointer({440, 667});
    field->OnBeginDrag(drag);
    field->OnDrag(drag);
    // The caret goes to the end of what shows, then one step at once.
    ExpectCaret(*field, 0, 6, "first step");
    clock.AdvanceSeconds(0.04, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 6);
    clock.AdvanceSeconds(0.03, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 7);
    clock.AdvanceSeconds(0.05, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 8);
    EXPECT_EQ(field->selectionAnchorPosition(), 0);  // the steps extend the selection
    field->OnEndDrag(drag);
    clock.AdvanceSeconds(0.3, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 8);
}

TEST_F(NativeInputFieldLayoutTest, DraggingBelowSeveralLinesStepsEveryTenthOfASecond) {
    TestField* field = MultiLineField("aaa\nbbb\nccc\nddd\neee");
    field->MoveTextStart(false);
    ASSERT_EQ(label->text(), "aaa\nbbb\nccc");
    // Below the label, whose top-left corner is at (325, 697).
    Engine::PointerEventData drag = Pointer({330, 600});
    field->OnBeginDrag(drag);
    field->OnDrag(drag);
    EXPECT_EQ(field->selectionFocusPosition(), 15);  // the end of what shows, then a line down
    clock.AdvanceSeconds(0.09, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 15);
    clock.AdvanceSeconds(0.03, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), 19);
    EXPECT_EQ(label->text(), "ccc\nddd\neee");
    // Back inside the label the routine stops.
    drag.SetPosition({330, 690});
    field->OnDrag(drag);
    const int caret = field->selectionFocusPosition();
    clock.AdvanceSeconds(0.3, 0.01);
    EXPECT_EQ(field->selectionFocusPosition(), caret);
}

TEST_F(NativeInputFieldLayoutTest, AFieldDestroyedWhileItsDragRoutineWaitsIsLeftAlone) {
    TestField* field = SingleLineField("abcdefghij", 50);
    Engine::PointerEventData drag = Pointer({440, 667});
    field->OnBeginDrag(drag);
    field->OnDrag(drag);
    Engine::Object::DestroyImmediate(field->gameObject());
    clock.AdvanceSeconds(0.2, 0.01);
    SUCCEED();
}

}  // namespace
