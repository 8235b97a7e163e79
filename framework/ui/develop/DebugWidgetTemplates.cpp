/*
 * Builds the debug menu and its rows in code, as trees of UI objects. Each public method returns a
 * template holding a builder; the objects are made when that builder runs with a parent. A builder
 * makes a row of fixed height, adds the row's component, then creates the controls inside it and
 * stores them in the component's fields. The small helpers at the top place the controls by
 * fractions of their parent, so a row follows the width of the menu. Several child names are part
 * of the contract, because builders and row components find children by name.
 */
#include "framework/ui/develop/DebugWidgetTemplates.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/develop/DebugButton.h"
#include "framework/ui/develop/DebugDropdown.h"
#include "framework/ui/develop/DebugInputDate.h"
#include "framework/ui/develop/DebugInputField.h"
#include "framework/ui/develop/DebugKeypad.h"
#include "framework/ui/develop/DebugSeparate.h"
#include "framework/ui/develop/DebugSlider.h"
#include "framework/ui/develop/DebugText.h"
#include "framework/ui/develop/DebugToggle.h"

namespace Brivel::Develop {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

// The height of one line of controls. Taller rows are multiples of it: the keypads take 5 lines
// (240) and the date row 2 (96).
constexpr float DebugRowHeight = 48;
const Engine::Color DebugWidgetInk(0.15f, 0.15f, 0.15f, 1);
const Engine::Color DebugWidgetPanel(0.95f, 0.95f, 0.95f, 1);
const Engine::Color DebugWidgetKey(0.82f, 0.85f, 0.9f, 1);

// The cast is unchecked, so pass only objects made by GameObject::CreateUI, as the callers here
// do.
RectTransform* DebugWidgetRectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A child spanning the fraction xMin..xMax of its parent's width (and yMin..yMax of its height).
GameObject* DebugWidgetNode(const std::string& name, Transform* parent, float xMin, float xMax, float yMin = 0,
                            float yMax = 1) {
    // Anchors are fractions of the parent and the offsets then pull each edge in by 2 units, which
    // leaves a gap of 4 between neighbours. In a parent 700 wide, a node from 0.5 to 1 runs from
    // 352 to 698.
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = DebugWidgetRectOf(go);
    rect->SetAnchorMin({xMin, yMin});
    rect->SetAnchorMax({xMax, yMax});
    rect->SetOffsetMin({2, 2});
    rect->SetOffsetMax({-2, -2});
    return go;
}

// A row of the menu at a fixed height.
GameObject* DebugWidgetRow(const std::string& name, Transform* parent, float height) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // The row states its height through a layout element, because the menu's layout group controls
    // the size of its children. Minimum and preferred height are equal, so the row is not squeezed
    // when space is short.
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetMinHeight(height);
    element->SetPreferredHeight(height);
    element->SetFlexibleWidth(1);
    return go;
}

Engine::Text* DebugWidgetLabel(const std::string& name, Transform* parent, float xMin = 0, float xMax = 1,
                               float yMin = 0, float yMax = 1) {
    auto* text = DebugWidgetNode(name, parent, xMin, xMax, yMin, yMax)->AddComponent<Engine::Text>();
    text->SetColor(DebugWidgetInk);
    text->SetFontSize(24);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The text takes no raycasts, so a tap on a caption reaches the graphic behind it, such as the
    // image of a button.
    text->SetRaycastTarget(false);
    return text;
}

Engine::Button* DebugWidgetButton(const std::string& name, Transform* parent, float xMin, float xMax, float yMin = 0,
                                  float yMax = 1) {
    GameObject* go = DebugWidgetNode(name, parent, xMin, xMax, yMin, yMax);
    // The image gives the button a surface to be hit on, since its label takes no raycasts.
    go->AddComponent<Engine::Image>()->SetColor(DebugWidgetKey);
    auto* button = go->AddComponent<Engine::Button>();
    // The row builders look this label up again by the name "Text" to set or store it, so a rename
    // here must be made there too.
    DebugWidgetLabel("Text", go->transform())->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return button;
}

Engine::InputField* DebugWidgetInputField(const std::string& name, Transform* parent, float xMin, float xMax,
                                          float yMin = 0, float yMax = 1) {
    GameObject* go = DebugWidgetNode(name, parent, xMin, xMax, yMin, yMax);
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::white());
    auto* field = go->AddComponent<Engine::InputField>();
    // The field needs two labels in the same place: a grey one for the placeholder and one in the
    // normal ink for the typed text. Neither is given any words here.
    Engine::Text* placeholder = DebugWidgetLabel("Placeholder", go->transform());
    placeholder->SetColor(Engine::Color(0.6f, 0.6f, 0.6f, 1));
    field->SetPlaceholder(placeholder);
    field->SetTextComponent(DebugWidgetLabel("Text", go->transform()));
    return field;
}

Engine::Dropdown* DebugWidgetDropdown(const std::string& name, Transform* parent, float xMin, float xMax,
                                      float yMin = 0, float yMax = 1) {
    GameObject* go = DebugWidgetNode(name, parent, xMin, xMax, yMin, yMax);
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::white());
    auto* dropdown = go->AddComponent<Engine::Dropdown>();
    // The caption label is the only child made here; neither options nor a list to show them in
    // are set up by this helper.
    dropdown->SetCaptionText(DebugWidgetLabel("Label", go->transform()));
    return dropdown;
}

// T is named by the caller and F is deduced from the lambda. The builder is copied into the
// template's own closure, so the template can be kept after this call returns.
template <class T, class F>
Engine::Template<T> DebugWidgetTemplate(F builder) {
    return Engine::Template<T>([builder](Transform* parent) -> T* { return builder(parent); });
}

}  // namespace

Engine::Template<DebugSeparate> DebugWidgetTemplates::Separate() {
    return DebugWidgetTemplate<DebugSeparate>([](Transform* parent) {
        // A separator is lower than a normal row, 32 against 48, and has a tinted band of its own
        // to set off the rows that follow.
        GameObject* row = DebugWidgetRow("DebugSeparate", parent, 32);
        row->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.7f, 0.72f, 0.78f, 1));
        auto* separate = row->AddComponent<DebugSeparate>();
        // DebugSeparate::Setup writes the key into this label; if it were left unset, the key
        // would be kept but not shown.
        separate->label = DebugWidgetLabel("Label", row->transform());
        return separate;
    });
}

Engine::Template<DebugText> DebugWidgetTemplates::Text() {
    return DebugWidgetTemplate<DebugText>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugText", parent, DebugRowHeight);
        auto* text = row->AddComponent<DebugText>();
        // This label is also where the row's value lives, as DebugText::GetValue reads the text
        // back from it.
        text->text = DebugWidgetLabel("Text", row->transform());
        return text;
    });
}

Engine::Template<DebugButton> DebugWidgetTemplates::Button() {
    return DebugWidgetTemplate<DebugButton>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugButton", parent, DebugRowHeight);
        auto* button = row->AddComponent<DebugButton>();
        button->button = DebugWidgetButton("Button", row->transform(), 0, 1);
        // DebugWidgetButton returns the button and not its label, so the label is fetched by name.
        // The lookup result is used without a check and relies on that helper having just created
        // the child.
        button->titleText = button->button->transform()->Find("Text")->gameObject()->GetComponent<Engine::Text>();
        return button;
    });
}

Engine::Template<DebugButtonDouble> DebugWidgetTemplates::ButtonDouble() {
    return DebugWidgetTemplate<DebugButtonDouble>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugButtonDouble", parent, DebugRowHeight);
        auto* buttons = row->AddComponent<DebugButtonDouble>();
        // The two buttons share the row at its middle; their insets keep a gap of 4 units between
        // them.
        buttons->leftButton = DebugWidgetButton("LeftButton", row->transform(), 0, 0.5f);
        buttons->rightButton = DebugWidgetButton("RightButton", row->transform(), 0.5f, 1);
        buttons->leftText = buttons->leftButton->transform()->Find("Text")->gameObject()->GetComponent<Engine::Text>();
        buttons->rightText = buttons->rightButton->transform()->Find("Text")->gameObject()->GetComponent<Engine::Text>();
        return buttons;
    });
}

namespace {

// The keypad's display, run button and keys: 7 8 9 / 4 5 6 / 1 2 3 / . 0 <.
template <class T>
T* DebugWidgetKeypad(Transform* parent, const char* name) {
    // Of the five lines, the top one (0.8 to 1 of the height) holds the display and the run
    // button, and the lower four hold the keys, so each key line is about 48 units high before the
    // insets.
    GameObject* row = DebugWidgetRow(name, parent, 5 * DebugRowHeight);
    row->AddComponent<Engine::Image>()->SetColor(DebugWidgetPanel);
    // T must have the fields inputText, runButton and keyParent, which are filled below; both
    // keypad types share this builder through them.
    auto* keypad = row->AddComponent<T>();
    keypad->inputText = DebugWidgetLabel("InputText", row->transform(), 0, 0.7f, 0.8f, 1);
    keypad->inputText->SetAlignment(Engine::TextAnchor::MiddleRight);
    keypad->runButton = DebugWidgetButton("RunButton", row->transform(), 0.7f, 1, 0.8f, 1);
    // The word template is required because the type of keypad depends on T; without it the
    // compiler would read the following < as a less-than sign.
    keypad->runButton->transform()->Find("Text")->gameObject()->template GetComponent<Engine::Text>()->SetText("Run");
    GameObject* keys = DebugWidgetNode("Keys", row->transform(), 0, 1, 0, 0.8f);
    // The keys get a parent of their own, so the keypad can find them by name under keyParent,
    // apart from the display and the run button.
    keypad->keyParent = keys->transform();
    const char* layout[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {".", "0", "<"}};
    for (int line = 0; line < 4; ++line) {
        for (int column = 0; column < 3; ++column) {
            const std::string key = layout[line][column];
            Engine::Button* button =
                DebugWidgetButton("Button" + key, keys->transform(), column / 3.0f, (column + 1) / 3.0f,
                                  (3 - line) / 4.0f, (4 - line) / 4.0f);
            button->transform()->Find("Text")->gameObject()->template GetComponent<Engine::Text>()->SetText(key);
        }
    }
    return keypad;
}

}  // namespace

// The two keypads look the same; they differ in the component added and in the name of the row.
Engine::Template<DebugFloatKeypad> DebugWidgetTemplates::FloatKeypad() {
    return DebugWidgetTemplate<DebugFloatKeypad>(
        [](Transform* parent) { return DebugWidgetKeypad<DebugFloatKeypad>(parent, "DebugFloatKeypad"); });
}

Engine::Template<DebugIntegerKeypad> DebugWidgetTemplates::IntegerKeypad() {
    return DebugWidgetTemplate<DebugIntegerKeypad>(
        [](Transform* parent) { return DebugWidgetKeypad<DebugIntegerKeypad>(parent, "DebugIntegerKeypad"); });
}

Engine::Template<DebugDropdown> DebugWidgetTemplates::Dropdown() {
    return DebugWidgetTemplate<DebugDropdown>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugDropdown", parent, DebugRowHeight);
        auto* dropdown = row->AddComponent<DebugDropdown>();
        // The dropdown fills the whole row and comes without options.
        dropdown->dropdown = DebugWidgetDropdown("Dropdown", row->transform(), 0, 1);
        return dropdown;
    });
}

Engine::Template<DebugToggle> DebugWidgetTemplates::Toggle() {
    return DebugWidgetTemplate<DebugToggle>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugToggle", parent, DebugRowHeight);
        auto* debugToggle = row->AddComponent<DebugToggle>();
        // The toggle sits on a child object and not on the row, and everything it shows is placed
        // under that child.
        GameObject* toggleObject = DebugWidgetNode("Toggle", row->transform(), 0, 1);
        // The whole row takes the tap, its caption too.
        toggleObject->AddComponent<Engine::Image>()->SetColor(Engine::Color(1, 1, 1, 0));
        auto* toggle = toggleObject->AddComponent<Engine::Toggle>();
        GameObject* box = DebugWidgetNode("Background", toggleObject->transform(), 0, 0.08f);
        auto* background = box->AddComponent<Engine::Image>();
        background->SetColor(Engine::Color::white());
        // The target graphic is the visible box and not the transparent image, so that the
        // toggle's state colours can be seen.
        toggle->SetTargetGraphic(background);
        // The check mark is a child of the box and covers its middle 70 percent, from 0.15 to 0.85
        // both ways.
        auto* check = DebugWidgetNode("Checkmark", box->transform(), 0.15f, 0.85f, 0.15f, 0.85f)->AddComponent<Engine::Image>();
        check->SetColor(DebugWidgetInk);
        check->SetRaycastTarget(false);
        toggle->SetGraphic(check);
        // DebugToggle::Setup looks for "Label" directly under the toggle, so this must be a child
        // of toggleObject and keep that name. It starts at 0.1, just right of the box, which ends
        // at 0.08.
        DebugWidgetLabel("Label", toggleObject->transform(), 0.1f, 1);
        debugToggle->toggle = toggle;
        return debugToggle;
    });
}

Engine::Template<DebugSlider> DebugWidgetTemplates::Slider() {
    return DebugWidgetTemplate<DebugSlider>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugSlider", parent, DebugRowHeight);
        auto* debugSlider = row->AddComponent<DebugSlider>();
        // The track uses the middle 40 percent of the row's height: 0.4 of 48 is 19.2, less the
        // insets 15.2. It ends at 0.75 of the width to leave the last quarter to the number field.
        GameObject* track = DebugWidgetNode("Slider", row->transform(), 0, 0.75f, 0.3f, 0.7f);
        track->AddComponent<Engine::Image>()->SetColor(DebugWidgetKey);
        auto* slider = track->AddComponent<Engine::Slider>();
        GameObject* fillArea = DebugWidgetNode("Fill Area", track->transform(), 0, 1);
        GameObject* fill = DebugWidgetNode("Fill", fillArea->transform(), 0, 1);
        auto* fillImage = fill->AddComponent<Engine::Image>();
        fillImage->SetColor(Engine::Color(0.4f, 0.6f, 0.9f, 1));
        // The fill lets raycasts through, so a tap on the filled part lands on the track behind
        // it.
        fillImage->SetRaycastTarget(false);
        GameObject* handleArea = DebugWidgetNode("Handle Slide Area", track->transform(), 0, 1);
        // The handle is given a size of its own, so it does not go through DebugWidgetNode, which
        // would stretch it over a part of its parent.
        GameObject* handle = GameObject::CreateUI("Handle", handleArea->transform());
        DebugWidgetRectOf(handle)->SetSizeDelta({24, 24});
        handle->AddComponent<Engine::Image>()->SetColor(DebugWidgetInk);
        // The slider moves these two rects to show its value, so both must exist before they are
        // handed over.
        slider->SetFillRect(DebugWidgetRectOf(fill));
        slider->SetHandleRect(DebugWidgetRectOf(handle));
        debugSlider->slider = slider;
        // DebugSlider::Setup gives up unless both the slider and the field are set, so a template
        // for this row has to provide the two together.
        debugSlider->inputField = DebugWidgetInputField("InputField", row->transform(), 0.75f, 1);
        return debugSlider;
    });
}

Engine::Template<DebugInputField> DebugWidgetTemplates::InputField() {
    return DebugWidgetTemplate<DebugInputField>([](Transform* parent) {
        GameObject* row = DebugWidgetRow("DebugInputField", parent, DebugRowHeight);
        auto* field = row->AddComponent<DebugInputField>();
        // The row component gets the field itself; the placeholder and text labels stay reachable
        // through it.
        field->inputField = DebugWidgetInputField("InputField", row->transform(), 0, 1);
        return field;
    });
}

Engine::Template<DebugInputDate> DebugWidgetTemplates::InputDate() {
    return DebugWidgetTemplate<DebugInputDate>([](Transform* parent) {
        // The row has two lines: the text field in the upper half and six dropdowns side by side
        // in the lower half.
        GameObject* row = DebugWidgetRow("DebugInputDate", parent, 2 * DebugRowHeight);
        auto* date = row->AddComponent<DebugInputDate>();
        date->inputField = DebugWidgetInputField("InputField", row->transform(), 0, 1, 0.5f, 1);
        // Pointers to the component's fields let one loop fill all six. This array and names below
        // go by the same index, so a change of order in one must be made in the other.
        Engine::ObjectRef<Engine::Dropdown>* dropdowns[] = {&date->yearDropdown,   &date->monthDropdown,
                                                            &date->dayDropdown,    &date->hourDropdown,
                                                            &date->minuteDropdown, &date->secondsDropdown};
        const char* names[] = {"Year", "Month", "Day", "Hour", "Minute", "Seconds"};
        // Each dropdown takes a sixth of the width: Year (i = 0) spans 0 to 1/6 and Seconds (i =
        // 5) spans 5/6 to 1. The objects are named "YearDropdown" to "SecondsDropdown".
        for (int i = 0; i < 6; ++i)
            *dropdowns[i] = DebugWidgetDropdown(std::string(names[i]) + "Dropdown", row->transform(), i / 6.0f,
                                                (i + 1) / 6.0f, 0, 0.5f);
        return date;
    });
}

Engine::Template<DebugContent> DebugWidgetTemplates::Menu() {
    return DebugWidgetTemplate<DebugContent>([](Transform* parent) {
        GameObject* root = GameObject::CreateUI("DebugMenu", parent);
        RectTransform* rootRect = DebugWidgetRectOf(root);
        // Both anchors are the same point, the middle of the parent's top edge, so the size delta
        // is the plain size. With the pivot on the top edge as well, the menu hangs down from
        // there; its height is 0 as built here.
        rootRect->SetAnchorMin({0.5f, 1});
        rootRect->SetAnchorMax({0.5f, 1});
        rootRect->SetPivot({0.5f, 1});
        rootRect->SetSizeDelta({700, 0});
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.2f, 0.25f, 0.85f));
        auto* scroll = root->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(false);
        GameObject* viewport = DebugWidgetNode("Viewport", root->transform(), 0, 1);
        // DebugWidgetNode leaves an inset of 2 units; it is taken back here so that the viewport
        // covers the whole menu.
        DebugWidgetRectOf(viewport)->SetOffsetMin({0, 0});
        DebugWidgetRectOf(viewport)->SetOffsetMax({0, 0});
        viewport->AddComponent<Engine::RectMask2D>();
        GameObject* content = GameObject::CreateUI("Content", viewport->transform());
        RectTransform* contentRect = DebugWidgetRectOf(content);
        // The content is stretched across the viewport's top edge, so a size delta of 0 makes it
        // exactly as wide as the viewport. The pivot on the top edge keeps the first row in place
        // and lets the content grow downwards as rows are added.
        contentRect->SetAnchorMin({0, 1});
        contentRect->SetAnchorMax({1, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({0, 0});
        auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
        // The group sets the width and height of the rows itself, which is why the rows carry
        // layout elements. Width is expanded to fill the menu but height is not, so spare height
        // is not spread over the rows.
        layout->SetChildControlWidth(true);
        layout->SetChildControlHeight(true);
        layout->SetChildForceExpandWidth(true);
        layout->SetChildForceExpandHeight(false);
        layout->SetSpacing(4);
        // Makes the content as high as its rows ask for, which is what gives the scroll view
        // something to scroll. Two rows of 48 with the spacing of 4 come to 100.
        content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetViewport(DebugWidgetRectOf(viewport));
        scroll->SetContent(contentRect);
        auto* menu = root->AddComponent<DebugContent>();
        // The menu component is handed the scroll view only after the viewport and content are in
        // it.
        menu->SetScrollRect(scroll);
        return menu;
    });
}

// The templates are matched to the members of WidgetTemplates by position, so this list has to
// follow their order. The menu's own template is not among them.
DebugContent::WidgetTemplates DebugWidgetTemplates::Defaults() {
    return {Separate(), Text(),   Button(), ButtonDouble(), FloatKeypad(), IntegerKeypad(),
            Dropdown(), Toggle(), Slider(), InputField(),   InputDate()};
}

}  // namespace Brivel::Develop
