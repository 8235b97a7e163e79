/*
 * Builds the four filter dialogs in code and registers a builder for each under its sub-layer's
 * resource path. The small helpers make the shared pieces (labels, buttons, switches, panel, row
 * list, text field), and each dialog builder places them and stores references to them in the
 * dialog's fields. Positions are offsets from the parent's centre, so they are derived from the
 * panel height. The builders create structure only; the entries, most titles and the field's text
 * come later from the dialogs. Register has to run before a dialog is created by its path.
 */
#include "app/ui/filter/FilterTemplates.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/filter/FilterDefine.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/filter/FilterDialog.h"
#include "app/ui/filter/SearchFilterDialog.h"
#include "app/ui/filter/SelectFilterDialog.h"
#include "app/ui/filter/SelectFilterItem.h"
#include "app/ui/filter/SortDialog.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Filter {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfFilter{1, 1, 1, 1};
// Fills the buttons and also the mark of a switch that is on.
constexpr Engine::Color ButtonColorOfFilter{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfFilter{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color SwitchColorOfFilter{0.9f, 0.89f, 0.92f, 1};
constexpr Engine::Color FieldColorOfFilter{0.96f, 0.95f, 0.97f, 1};
// The rows and the list are 60 narrower, 580, which leaves a margin of 30 on each side of the
// panel.
constexpr float PanelWidthOfFilter = 640;
constexpr float RowHeightOfFilter = 88;

// The cast is unchecked: the object must come from CreateUI, which gives it a RectTransform.
Engine::RectTransform* RectOfFilter(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// `go` placed by its centre at (x, y) from its parent's centre, y up.
void PlaceOfFilter(Engine::GameObject* go, float x, float y, float width, float height) {
    // The size delta equals the size only while the anchors coincide in one point. On a stretched
    // object it would be added to the parent's size, so an object is either placed with this or
    // stretched, not both.
    RectOfFilter(go)->SetSizeDelta({width, height});
    RectOfFilter(go)->SetAnchoredPosition({x, y});
}

// With blocksTouches the image takes the taps in its area; without it, they pass to whatever lies
// behind.
Engine::Image* PanelOfFilter(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

ExTmpText* LabelOfFilter(const char* name, Engine::Transform* parent, int fontSize, Engine::TextAnchor anchor,
                         Engine::Color color = TextColorOfFilter) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(anchor);
    text->SetColor(color);
    // Text would otherwise catch the tap meant for the button or switch it lies on.
    text->SetRaycastTarget(false);
    return text;
}

// Gives the button its look and label but no position; the caller places it.
ExButton* ButtonOfFilter(const char* name, Engine::Transform* parent, const char* label) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    PanelOfFilter(go, ButtonColorOfFilter, true);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* text = LabelOfFilter("label", go->transform(), 28, Engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
    RectTransformExtension::Stretch(RectOfFilter(text->gameObject()));
    text->SetText(label);
    return button;
}

// A switch: a plate with a mark that shows while it is on, and an optional label on the plate.
ExToggle* SwitchOfFilter(const char* name, Engine::Transform* parent, const char* label) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    PanelOfFilter(go, SwitchColorOfFilter, true);
    auto* toggle = go->AddComponent<ExToggle>();
    Engine::GameObject* mark = Engine::GameObject::CreateUI("on", go->transform());
    RectTransformExtension::Stretch(RectOfFilter(mark));
    // The mark covers the whole plate while the switch is on, so it must not take touches, or it
    // would lie in the way of the plate.
    Engine::Image* markImage = PanelOfFilter(mark, ButtonColorOfFilter, false);
    // Hidden to match a switch that starts off; from then on the toggle drives it through
    // changeGraphics.
    mark->SetActive(false);
    toggle->changeGraphics.emplace_back(markImage);
    // Added after the mark, so the text is drawn over it and stays readable while the switch is
    // on. The label may be null, for rows that carry their own text at the left.
    if (label) {
        ExTmpText* text = LabelOfFilter("label", go->transform(), 24, Engine::TextAnchor::MiddleCenter);
        RectTransformExtension::Stretch(RectOfFilter(text->gameObject()));
        text->SetText(label);
    }
    return toggle;
}

ExTmpText* TitleOfFilter(Engine::Transform* panel, float panelHeight) {
    ExTmpText* title = LabelOfFilter("title", panel, 32, Engine::TextAnchor::MiddleCenter);
    // For a height of 700 the centre is at 350 - 50 = 300, so the 80 high title ends 10 below the
    // panel's top edge.
    PlaceOfFilter(title->gameObject(), 0, panelHeight / 2 - 50, PanelWidthOfFilter - 40, 80);
    return title;
}

// D can be a component with these four fields. The root stretches over the whole parent, and the
// visible panel is a separate child.
template <class D>
D* DialogOfFilter(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfFilter(root));
    auto* dialog = root->AddComponent<D>();
    dialog->useCurtain = true;
    dialog->isParts = true;
    dialog->inTransitionType = TransitionType::Fade;
    dialog->outTransitionType = TransitionType::Fade;
    return dialog;
}

Engine::GameObject* BodyOfFilter(Engine::Transform* root, float height) {
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root);
    PlaceOfFilter(panel, 0, 0, PanelWidthOfFilter, height);
    // Takes touches, so a tap beside the controls but on the panel doesn't fall through to what
    // lies behind, such as the search dialog's keyboard detector.
    PanelOfFilter(panel, PanelColorOfFilter, true);
    return panel;
}

// The rarity rows stack from the top of their list.
Engine::RectTransform* ListOfFilter(Engine::Transform* panel, float y, float height) {
    Engine::GameObject* list = Engine::GameObject::CreateUI("listParent", panel);
    PlaceOfFilter(list, 0, y, PanelWidthOfFilter - 60, height);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    // Four rows need 4 × 88 + 3 × 8 = 376 and so fit the 400 high lists made below.
    column->SetSpacing(8);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    // Rows keep their preferred height; with true, a short list would be spread over the full
    // height.
    column->SetChildForceExpandHeight(false);
    return RectOfFilter(list);
}

SelectFilterItem* BuildRowOfFilter(Engine::Transform* parent) {
    Engine::GameObject* row = Engine::GameObject::CreateUI("SelectFilterItem", parent);
    RectOfFilter(row)->SetSizeDelta({PanelWidthOfFilter - 60, RowHeightOfFilter});
    // The list's layout group controls the height and reads it from here; without a preferred
    // height the row would have none to offer, whatever its size delta says.
    row->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(RowHeightOfFilter);
    auto* item = row->AddComponent<SelectFilterItem>();
    ExTmpText* label = LabelOfFilter("label", row->transform(), 28, Engine::TextAnchor::MiddleLeft);
    // The label takes 300 at the left and the switch 120 at the right, which leaves 160 of the 580
    // wide row between them.
    RectTransformExtension::LeftStretch(RectOfFilter(label->gameObject()), 300);
    ExToggle* toggle = SwitchOfFilter("toggle", row->transform(), nullptr);
    RectTransformExtension::RightStretch(RectOfFilter(toggle->gameObject()), 120);
    item->label = label;
    item->toggle = toggle;
    return item;
}

// Makes a single-line field of at most 50 characters on a tinted plate. The plate takes no touches
// itself.
Brivel::Input::NativeEditText* FieldOfFilter(Engine::Transform* panel, float x, float y, float width) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("editText", panel);
    PlaceOfFilter(go, x, y, width, 80);
    PanelOfFilter(go, FieldColorOfFilter, false);
    auto* field = go->AddComponent<Brivel::Input::NativeEditText>();
    // Created by the dialog's set-up, once the placeholder is known.
    field->settings().createOnStart = false;
    field->settings().editMode = Brivel::Input::NativeEditText::Mode::SingleLine;
    field->settings().lineLimit = 1;
    field->settings().fontSize = 28;
    field->settings().characterLimit = 50;
    field->settings().verticalAlign = Brivel::Input::NativeEditText::VAlign::Middle;
    return field;
}

// Top to bottom in a panel from 350 to -350: the title down to 260, the list from 220 to -180, the
// confirm button from -236 to -324.
SelectFilterDialog* BuildSelectFilterDialog(Engine::Transform* parent) {
    auto* dialog = DialogOfFilter<SelectFilterDialog>("SelectFilterDialog", parent);
    constexpr float height = 700;
    Engine::GameObject* panel = BodyOfFilter(dialog->transform(), height);
    dialog->titleText = TitleOfFilter(panel->transform(), height);
    dialog->listParent = ListOfFilter(panel->transform(), 20, 400);
    // Stores the builder, not a row: rows come into being when the template is instantiated, one
    // for each entry.
    dialog->rowTemplate = Engine::Template<SelectFilterItem>(&BuildRowOfFilter);
    ExButton* confirm = ButtonOfFilter("confirmButton", panel->transform(), "OK");
    PlaceOfFilter(confirm->gameObject(), 0, -height / 2 + 70, 300, 88);
    dialog->confirmButton = confirm;
    return dialog;
}

FilterDialog* BuildFilterDialog(Engine::Transform* parent) {
    auto* dialog = DialogOfFilter<FilterDialog>("FilterDialog", parent);
    constexpr float height = 960;
    Engine::GameObject* panel = BodyOfFilter(dialog->transform(), height);
    // This title is fixed and set here; the other three dialogs keep a reference in titleText
    // instead.
    TitleOfFilter(panel->transform(), height)->SetText("絞り込み");

    Engine::GameObject* presentRow = Engine::GameObject::CreateUI("presentRoot", panel->transform());
    // At 480 - 150 = 330 the row spans 374 to 286, between the title, which ends at 390, and the
    // list, which starts at 220.
    PlaceOfFilter(presentRow, 0, height / 2 - 150, PanelWidthOfFilter - 60, RowHeightOfFilter);
    ExTmpText* presentLabel = LabelOfFilter("label", presentRow->transform(), 26, Engine::TextAnchor::MiddleLeft);
    RectTransformExtension::LeftStretch(RectOfFilter(presentLabel->gameObject()), 400);
    presentLabel->SetText(Tamsine::Filter::FilterDefine::CanPresentText);
    ExToggle* present = SwitchOfFilter("presentToggle", presentRow->transform(), nullptr);
    RectTransformExtension::RightStretch(RectOfFilter(present->gameObject()), 120);
    // Refers to the whole row, so hiding it takes the label away together with the switch.
    dialog->presentRoot = presentRow;
    dialog->presentToggle = present;

    dialog->listParent = ListOfFilter(panel->transform(), 20, 400);
    dialog->rowTemplate = Engine::Template<SelectFilterItem>(&BuildRowOfFilter);
    // The field is 480 wide around -50 and spans -290 to 190; the clear button, 80 wide around
    // 250, spans 210 to 290. Together they fill the 580 width of the rows with a gap of 20, so a
    // change to one needs a change to the other.
    dialog->editText = FieldOfFilter(panel->transform(), -50, -height / 2 + 200, PanelWidthOfFilter - 160);
    ExButton* clear = ButtonOfFilter("clearButton", panel->transform(), "×");
    PlaceOfFilter(clear->gameObject(), PanelWidthOfFilter / 2 - 70, -height / 2 + 200, 80, 80);
    dialog->clearButton = clear;
    ExButton* confirm = ButtonOfFilter("confirmButton", panel->transform(), "OK");
    PlaceOfFilter(confirm->gameObject(), 0, -height / 2 + 70, 300, 88);
    dialog->confirmButton = confirm;
    return dialog;
}

// The order of creation matters: the detector comes first and the body second, so the body's
// controls lie above the detector and get their taps first.
SearchFilterDialog* BuildSearchFilterDialog(Engine::Transform* parent) {
    auto* dialog = DialogOfFilter<SearchFilterDialog>("SearchFilterDialog", parent);
    // Behind the body: a tap anywhere but on the dialog closes the keyboard; it takes taps only
    // while the keyboard is up.
    Engine::GameObject* outside = Engine::GameObject::CreateUI("keyboardUnFocusDetector", dialog->transform());
    RectTransformExtension::Stretch(RectOfFilter(outside));
    // The colour is fully transparent, but the image is still needed as the target that receives
    // the taps.
    PanelOfFilter(outside, Engine::Color::clear(), true);
    dialog->keyboardUnFocusDetector = outside->AddComponent<TapDetector>();
    outside->SetActive(false);

    // The body stands on the screen's lower half, so the keyboard's height lifts it clear.
    Engine::GameObject* body = Engine::GameObject::CreateUI("rootRect", dialog->transform());
    // Stretched over the dialog without an image of its own, so taps beside the panel still reach
    // the detector behind it. Moving this rect moves the panel with all its controls.
    RectTransformExtension::Stretch(RectOfFilter(body));
    dialog->rootRect = RectOfFilter(body);
    constexpr float height = 400;
    Engine::GameObject* panel = BodyOfFilter(body->transform(), height);
    dialog->titleText = TitleOfFilter(panel->transform(), height);
    dialog->editText = FieldOfFilter(panel->transform(), 0, 10, PanelWidthOfFilter - 60);
    ExButton* confirm = ButtonOfFilter("confirmButton", panel->transform(), "OK");
    PlaceOfFilter(confirm->gameObject(), 0, -height / 2 + 70, 300, 88);
    dialog->confirmButton = confirm;
    return dialog;
}

// One key's row: its name and the ascending and descending switches, both in the group.
Engine::GameObject* SortRowOfFilter(Engine::Transform* panel, const char* name, const char* label, float y,
                                    SortDialog::TogglePair& pair, Engine::ToggleGroup* group) {
    // The row is returned so that the caller can keep it for hiding; the switches go out through
    // pair.
    Engine::GameObject* row = Engine::GameObject::CreateUI(name, panel);
    PlaceOfFilter(row, 0, y, PanelWidthOfFilter - 60, RowHeightOfFilter);
    ExTmpText* text = LabelOfFilter("label", row->transform(), 26, Engine::TextAnchor::MiddleLeft);
    RectTransformExtension::LeftStretch(RectOfFilter(text->gameObject()), 220);
    text->SetText(label);
    // The order fixes the meaning of the pair: index 0 is ascending, index 1 is descending.
    const char* const directions[] = {"昇順", "降順"};
    for (int i = 0; i < 2; ++i) {
        ExToggle* toggle = SwitchOfFilter(i == 0 ? "asc" : "desc", row->transform(), directions[i]);
        // The centres lie at 60 and 230; at a width of 150 that leaves 20 between the two
        // switches.
        PlaceOfFilter(toggle->gameObject(), 60.0f + 170.0f * static_cast<float>(i), 0, 150, 72);
        // One group serves the switches of all four rows, so turning one on turns off a switch in
        // another row too.
        toggle->SetGroup(group);
        pair[static_cast<std::size_t>(i)] = toggle;
    }
    return row;
}

SortDialog* BuildSortDialog(Engine::Transform* parent) {
    auto* dialog = DialogOfFilter<SortDialog>("SortDialog", parent);
    constexpr float height = 780;
    Engine::GameObject* panel = BodyOfFilter(dialog->transform(), height);
    dialog->titleText = TitleOfFilter(panel->transform(), height);
    // The eight direction switches: one at most is on, and none leaves the list unsorted.
    auto* group = panel->AddComponent<Engine::ToggleGroup>();
    // Lets a tap on the switch that is on turn it off again; the group would otherwise hold on to
    // one.
    group->SetAllowSwitchOff(true);
    // 390 - 150 = 240. The rows follow in steps of 100, at 240, 140, 40 and -60, and the save row
    // at -160; with a height of 88 that leaves gaps of 12.
    const float top = height / 2 - 150;
    SortRowOfFilter(panel->transform(), "acquisition", "入手順", top, dialog->acquisitionToggles, group);
    SortRowOfFilter(panel->transform(), "release", "発売順", top - 100, dialog->releaseToggles, group);
    // This row and the next are kept in the dialog so they can be shown or hidden; the two above
    // are not. Positions are fixed here, so hiding a row leaves its place empty.
    dialog->possessionsParent =
        SortRowOfFilter(panel->transform(), "possessionsParent", "所持数順", top - 200, dialog->possessionsToggles, group);
    dialog->lastUseParent =
        SortRowOfFilter(panel->transform(), "lastUseParent", "最終使用順", top - 300, dialog->lastUseToggles, group);

    Engine::GameObject* saveRow = Engine::GameObject::CreateUI("saveParent", panel->transform());
    PlaceOfFilter(saveRow, 0, top - 400, PanelWidthOfFilter - 60, RowHeightOfFilter);
    ExTmpText* saveLabel = LabelOfFilter("label", saveRow->transform(), 26, Engine::TextAnchor::MiddleLeft);
    RectTransformExtension::LeftStretch(RectOfFilter(saveLabel->gameObject()), 400);
    saveLabel->SetText("この並び順を保存する");
    ExToggle* save = SwitchOfFilter("saveToggle", saveRow->transform(), nullptr);
    RectTransformExtension::RightStretch(RectOfFilter(save->gameObject()), 120);
    // The row and its switch are stored separately: one to hide the option with its label, the
    // other to read the choice.
    dialog->saveParent = saveRow;
    dialog->saveToggle = save;

    ExButton* confirm = ButtonOfFilter("confirmButton", panel->transform(), "OK");
    PlaceOfFilter(confirm->gameObject(), 0, -height / 2 + 70, 300, 88);
    dialog->confirmButton = confirm;
    return dialog;
}

// Adapts a builder that returns its dialog component to the registry, which expects the game
// object. A path that is already registered keeps its builder, so Register can be called again
// without effect.
template <class F>
void RegisterOfFilter(SubLayerType kind, F builder) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            // The builder is captured by value, as the lambda outlives this call.
            return builder(parent)->gameObject();
        });
}

}  // namespace

void FilterTemplates::Register() {
    RegisterOfFilter(SubLayerType::FilterDialog, &BuildFilterDialog);
    RegisterOfFilter(SubLayerType::SearchFilterDialog, &BuildSearchFilterDialog);
    RegisterOfFilter(SubLayerType::SelectFilterDialog, &BuildSelectFilterDialog);
    RegisterOfFilter(SubLayerType::SortDialog, &BuildSortDialog);
}

}  // namespace Tamsine::UI::Filter
