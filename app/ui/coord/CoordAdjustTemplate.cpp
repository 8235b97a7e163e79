// The adjust panel's built-in template: the six tabs over one row per control, a background that
// closes the panel, and the close button. Sliders move in whole steps.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color PanelColorOfAdjust{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color TrackColorOfAdjust{0.85f, 0.83f, 0.9f, 1};
constexpr Engine::Color AccentColorOfAdjust{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color TextColorOfAdjust{0.15f, 0.15f, 0.2f, 1};

// Five rows and the gaps of 8 between them take 5 * 56 + 4 * 8 = 312 of the 340 high rows box; a
// sixth shown row would bring that to 376.
constexpr float RowHeightOfAdjust = 56;

// The cast is unchecked, so it is meant for objects made by CreateUI, whose transform is a
// RectTransform.
Engine::RectTransform* RectOfAdjust(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The anchors stay as CreateUI leaves them, and `at` is the offset from them.
Engine::GameObject* BoxOfAdjust(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 at) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfAdjust(go)->SetSizeDelta(size);
    RectOfAdjust(go)->SetAnchoredPosition(at);
    return go;
}

// takesTouches is false for the tab marks and the toggle's check, so a tap on the check lands on
// the toggle box beneath it.
Engine::Image* FillOfAdjust(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

// The text never takes touches itself; otherwise a tap on a button's caption would stop at the
// caption instead of the button's image.
ExTmpText* TextOfAdjust(Engine::GameObject* go, const char* text, int fontSize) {
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(fontSize);
    label->SetColor(TextColorOfAdjust);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// A row named after its control, with the control's label on its left.
Engine::GameObject* RowOfAdjust(const char* name, Engine::Transform* rows, const char* label) {
    // The position is left at zero because the layout group of the rows box places each row.
    Engine::GameObject* row = BoxOfAdjust(name, rows, {700, RowHeightOfAdjust}, {});
    // The label covers -345 to -115 of the row's -350 to 350, which leaves a gap of 25 before the
    // slider track that begins at -90.
    TextOfAdjust(BoxOfAdjust("label", row->transform(), {230, RowHeightOfAdjust}, {-230, 0}), label, 26);
    return row;
}

Engine::Slider* SliderOfAdjust(const char* name, Engine::Transform* rows, const char* label, float min, float max) {
    Engine::GameObject* row = RowOfAdjust(name, rows, label);
    Engine::GameObject* track = BoxOfAdjust("slider", row->transform(), {400, 16}, {110, 0});
    FillOfAdjust(track, TrackColorOfAdjust, true);
    auto* slider = track->AddComponent<Engine::Slider>();
    Engine::GameObject* handle = BoxOfAdjust("handle", track->transform(), {36, 44}, {});
    FillOfAdjust(handle, AccentColorOfAdjust, true);
    slider->SetHandleRect(RectOfAdjust(handle));
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetWholeNumbers(true);
    // The limits are set first, so the start value is judged against the final range. It is 0
    // where the range holds 0 (-5 to 5, 0 to 10), else the minimum: 2 to 10 would start at 2.
    // Setting it without notifying keeps the build from looking like a change by the user.
    slider->SetValueWithoutNotify(min > 0 || max < 0 ? min : 0);
    return slider;
}

// `label` is an optional out parameter: with null the text is still made, but the caller gets no
// handle on it.
ExButton* ButtonOfAdjust(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 at,
                         Engine::Color color, ExTmpText** label = nullptr, const char* text = "") {
    Engine::GameObject* go = BoxOfAdjust(name, parent, size, at);
    FillOfAdjust(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* written = TextOfAdjust(BoxOfAdjust("label", go->transform(), size, {}), text, 26);
    if (label) *label = written;
    return button;
}

// Children are made back to front: the background button first, then the panel, so the panel lies
// over it and gets the touches in its own area.
CoordAdjust* BuildCoordAdjust(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordAdjust", parent);
    Brivel::RectTransformExtension::Stretch(RectOfAdjust(root));
    auto* view = root->AddComponent<CoordAdjust>();
    view->blackColor.id = "Text/Primary";
    view->grayColor.id = "Text/Secondary";

    Engine::GameObject* background = Engine::GameObject::CreateUI("bgButton", root->transform());
    Brivel::RectTransformExtension::Stretch(RectOfAdjust(background));
    // Fully transparent, yet it must have an image that takes touches, since the button has
    // nothing else to be hit by.
    FillOfAdjust(background, {0, 0, 0, 0}, true);
    view->bgButton = Engine::ObjectRef<ExButton>(background->AddComponent<ExButton>());

    Engine::GameObject* panel = BoxOfAdjust("panel", root->transform(), {750, 520}, {0, -407});
    // The panel takes touches too, so a tap between its rows does not fall through to the
    // background button and close it.
    FillOfAdjust(panel, PanelColorOfAdjust, true);
    // The names follow the order of CoordAdjust::TabCategories. The same index picks a tab's
    // button, label, mark and category, so a new tab has to go to the same place in both lists.
    static constexpr const char* TabNames[CoordAdjust::TabCount] = {"ヘア", "アイ", "まゆ", "ノーズ", "リップ", "りんかく"};
    for (std::size_t i = 0; i < CoordAdjust::TabCount; ++i) {
        // Tab centres run from -310 to 310 in steps of 124. At a width of 116 that leaves gaps of
        // 8, and the outer edges at 368 stay inside the panel's half width of 375.
        const Engine::Vector2 at{-310.0f + 124.0f * static_cast<float>(i), 220};
        ExTmpText* label = nullptr;
        const std::string name = std::string("tab") + TabNames[i];
        view->categoryButtons[i] = Engine::ObjectRef<ExButton>(
            ButtonOfAdjust(name.c_str(), panel->transform(), {116, 60}, at, PanelColorOfAdjust, &label, TabNames[i]));
        view->categoryLabels[i] = Engine::ObjectRef<ExTmpText>(label);
        // The mark is centred at 220 - 34 = 186 and is 6 high, so its top at 189 sits just under
        // the tab's lower edge at 190. It is a child of the panel and not of the tab, so it can be
        // switched without touching the button.
        Engine::GameObject* mark = BoxOfAdjust("selector", panel->transform(), {96, 6}, {at.x, at.y - 34});
        FillOfAdjust(mark, AccentColorOfAdjust, false);
        view->categorySelectors[i] = mark;
    }
    view->button = Engine::ObjectRef<ExButton>(
        ButtonOfAdjust("button", panel->transform(), {160, 52}, {0, -220}, TrackColorOfAdjust, nullptr, "閉じる"));

    // The box spans -160 to 180, between the marks, which end at 183, and the close button, whose
    // top is at -194.
    Engine::GameObject* rows = BoxOfAdjust("rows", panel->transform(), {700, 340}, {0, 10});
    // The group only places the rows from the top down. Control and expansion of the children are
    // off, so each row keeps its 700 by 56 and the label and track offsets inside it stay right.
    auto* group = rows->AddComponent<Engine::VerticalLayoutGroup>();
    group->SetSpacing(8);
    group->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    Engine::Transform* at = rows->transform();
    // The order of these calls is the order of the rows from top to bottom. The limits are in
    // slider steps; colorTint alone starts at the end of its range, the others in the middle.
    view->hairBrightness = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("hairBrightness", at, "髪の明るさ", -5, 5));
    view->size = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("size", at, "目の大きさ", -5, 5));
    view->position = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("position", at, "上下の位置", -5, 5));
    view->distance = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("distance", at, "目の間隔", -5, 5));
    view->colorTint = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("colorTint", at, "目の色味", 0, 10));
    view->headRotate = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("headRotate", at, "顔の傾き", -10, 10));
    view->headScale = Engine::ObjectRef<Engine::Slider>(SliderOfAdjust("headScale", at, "顔の大きさ", -5, 5));
    Engine::GameObject* eyebrowRow = RowOfAdjust("eyebrowOption", at, "前髪の上");
    // The toggle's box takes the touches, and the check inside it is the graphic that the toggle
    // shows for its on state.
    Engine::GameObject* box = BoxOfAdjust("toggle", eyebrowRow->transform(), {96, 48}, {-40, 0});
    FillOfAdjust(box, TrackColorOfAdjust, true);
    auto* toggle = box->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    Engine::GameObject* check = BoxOfAdjust("on", box->transform(), {80, 36}, {});
    toggle->SetGraphic(FillOfAdjust(check, AccentColorOfAdjust, false));
    view->eyebrowOption = Engine::ObjectRef<ExToggle>(toggle);
    return view;
}

}  // namespace

void CoordAdjust::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordAdjust);
    // A template registered earlier under this path wins, and a repeated call changes nothing.
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder captures nothing, so it may run long after this call; each run makes a separate
    // panel under the parent it is given.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordAdjust(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
