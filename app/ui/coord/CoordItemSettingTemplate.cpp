// The item reset settings panel's built-in template: a sheet over the lower screen with the back and
// clear buttons on top, a scrolling column of the two section titles and the switch rows, and the
// reset button at the bottom. A row is the category's name, its switch on the right, the note
// under it while shown (the row grows to hold it) and the separator along its bottom edge.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordItemSettingListItem.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

namespace Parts = CoordTemplateParts;

// Half see-through black: the editor stays visible behind the panel.
constexpr Engine::Color BackdropColorOfItemSetting{0, 0, 0, 0.35f};
constexpr Engine::Color PanelColorOfItemSetting{1, 1, 1, 1};
constexpr Engine::Color TitleColorOfItemSetting{0.94f, 0.93f, 0.96f, 1};
constexpr Engine::Color TextColorOfItemSetting{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color NoteColorOfItemSetting{0.85f, 0.22f, 0.4f, 1};
constexpr Engine::Color AccentColorOfItemSetting{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color OffColorOfItemSetting{0.8f, 0.8f, 0.84f, 1};
constexpr Engine::Color KnobColorOfItemSetting{1, 1, 1, 1};
constexpr Engine::Color LineColorOfItemSetting{0.86f, 0.86f, 0.9f, 1};
constexpr Engine::Color ChipColorOfItemSetting{0.92f, 0.91f, 0.94f, 1};

constexpr float WidthOfItemSetting = 750;
// The header and footer take 112 + 140 of this, which leaves 828 for the list, room for eight
// plain rows of 96.
constexpr float PanelHeightOfItemSetting = 1080;
constexpr float HeaderHeightOfItemSetting = 112;
constexpr float FooterHeightOfItemSetting = 140;
constexpr float MarginOfItemSetting = 40;
constexpr float RowHeightOfItemSetting = 96;
constexpr float NoteHeightOfItemSetting = 52;
constexpr float TitleHeightOfItemSetting = 80;
constexpr Engine::Vector2 SwitchSizeOfItemSetting{96, 52};

// Sets the rect over its parent, inset by the margins (left, bottom, right, top).
void InsetOfItemSetting(Engine::GameObject* go, float left, float bottom, float right, float top) {
    // The margins are given as positive distances inwards. The right and top ones are negated
    // because the upper offset is measured from the parent's top right corner.
    Engine::RectTransform* rect = Parts::Rect(go);
    Brivel::RectTransformExtension::Stretch(rect);
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

// A left-aligned line of text over its parent, inset from the sides.
ExTmpText* TextOfItemSetting(const char* name, Engine::Transform* parent, float left, float right, int fontSize,
                             const std::string& text, Engine::Color color) {
    // Made without a size or position, since the inset on the next line sets both from the parent.
    ExTmpText* label = Parts::Label(name, parent, {}, {}, fontSize, text, color);
    InsetOfItemSetting(label->gameObject(), left, 0, right, 0);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    return label;
}

// The on-off switch: a grey track with the knob on the left, and the coloured track with the knob
// on the right shown while on.
ExToggle* SwitchOfItemSetting(Engine::Transform* parent) {
    Engine::GameObject* go = Parts::Box("toggle", parent, SwitchSizeOfItemSetting);
    Engine::RectTransform* rect = Parts::Rect(go);
    // Hung on the middle of the parent's right edge. In a row 750 wide, the switch reaches from
    // 614 to 710.
    rect->SetAnchorMin({1, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetPivot({1, 0.5f});
    rect->SetAnchoredPosition({-MarginOfItemSetting, 0});
    auto* toggle = go->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    // The grey track is the graphic that takes the taps. The knobs and the coloured track take
    // none, so a tap on them reaches it too.
    toggle->SetTargetGraphic(Parts::Fill(go, OffColorOfItemSetting, true));
    // The track reaches 48 to each side of its centre. The knob covers -42 to -2, which leaves 6
    // at the left, the same as above and below it. The knob of the on state mirrors this at +22.
    Engine::GameObject* offKnob = Parts::Box("offKnob", go->transform(), {40, 40}, {-22, 0});
    toggle->disableGraphics.emplace_back(Parts::Fill(offKnob, KnobColorOfItemSetting, false));
    // Stretched over the grey track and added after the off knob, so it covers both while it is
    // shown.
    Engine::GameObject* on = Parts::Stretched("on", go->transform());
    toggle->changeGraphics.emplace_back(Parts::Fill(on, AccentColorOfItemSetting, false));
    Engine::GameObject* knob = Parts::Box("knob", on->transform(), {40, 40}, {22, 0});
    toggle->changeGraphics.emplace_back(Parts::Fill(knob, KnobColorOfItemSetting, false));
    return toggle;
}

// Builds a complete row. It makes the hidden sample and is also the source of the rows that
// CoordItemSetting::Setup creates, so both have the same structure.
CoordItemSettingListItem* BuildItemSettingRow(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Box("CoordItemSettingListItem", parent, {WidthOfItemSetting, RowHeightOfItemSetting});
    auto* item = root->AddComponent<CoordItemSettingListItem>();
    // The row's height is its body's plus the note's while that shows.
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    // The column gives its children the row's width and their preferred height without stretching
    // them: 96 for the body alone, 96 + 52 = 148 with the note.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    Engine::GameObject* body = Engine::GameObject::CreateUI("body", root->transform());
    // The body's height is stated here because the column asks its children for a preferred
    // height, and the body has no graphic or layout of its own to supply one.
    body->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(RowHeightOfItemSetting);
    // The right inset is 2 * 40 + 96 = 176, so the name ends at 574, which is 40 before the
    // switch.
    item->label = Engine::ObjectRef<ExTmpText>(TextOfItemSetting(
        "label", body->transform(), MarginOfItemSetting, 2 * MarginOfItemSetting + SwitchSizeOfItemSetting.x, 28, "",
        TextColorOfItemSetting));
    item->toggle = Engine::ObjectRef<ExToggle>(SwitchOfItemSetting(body->transform()));

    Engine::GameObject* note = Engine::GameObject::CreateUI("noticeLabel", root->transform());
    note->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(NoteHeightOfItemSetting);
    ExTmpText* noteText = TextOfItemSetting("text", note->transform(), MarginOfItemSetting, MarginOfItemSetting, 22,
                                            "リセット後は最新の所持アイテムになります", NoteColorOfItemSetting);
    // Replaces the insets set by TextOfItemSetting. With 12 kept free at the bottom, the text is
    // centred in the upper 40 of the note's 52, away from the separator.
    Parts::Rect(noteText->gameObject())->SetOffsetMin({MarginOfItemSetting, 12});
    Parts::Rect(noteText->gameObject())->SetOffsetMax({-MarginOfItemSetting, 0});
    // An inactive note takes no place in the column; CoordItemSettingListItem::SetNoticeLabel
    // switches it on.
    note->SetActive(false);
    item->noticeLabel = note;

    // Along the bottom edge, from the right margin leftwards, so a shortened line starts further in.
    Engine::GameObject* line = Engine::GameObject::CreateUI("line", root->transform());
    // Taken out of the column, which would otherwise stack the line under the note and set its
    // size.
    line->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    Engine::RectTransform* lineRect = Parts::Rect(line);
    // Anchored to the bottom right corner, so the line stays on the lower edge when the note makes
    // the row higher. Its width is 750 - 2 * 40 = 670.
    lineRect->SetAnchorMin({1, 0});
    lineRect->SetAnchorMax({1, 0});
    lineRect->SetPivot({1, 0});
    lineRect->SetSizeDelta({WidthOfItemSetting - 2 * MarginOfItemSetting, 2});
    lineRect->SetAnchoredPosition({-MarginOfItemSetting, 0});
    Parts::Fill(line, LineColorOfItemSetting, false);
    item->line = Engine::ObjectRef<Engine::RectTransform>(lineRect);
    return item;
}

// A title is a child of the same column as the rows, so it needs a preferred height too and moves
// with them when the list scrolls.
Engine::GameObject* TitleOfItemSetting(const char* name, Engine::Transform* parent, const std::string& text) {
    Engine::GameObject* title = Engine::GameObject::CreateUI(name, parent);
    title->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(TitleHeightOfItemSetting);
    Parts::Fill(title, TitleColorOfItemSetting, false);
    TextOfItemSetting("label", title->transform(), MarginOfItemSetting, MarginOfItemSetting, 30, text,
                      TextColorOfItemSetting);
    return title;
}

// A vertical scroll view of `size` at `offset`; its content column grows with the rows.
Engine::ScrollRect* ColumnOfItemSetting(Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset) {
    Engine::GameObject* scrollObject = Parts::Box("scrollView", parent, size, offset);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // The list stops at its ends instead of being pulled past them.
    scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
    Engine::GameObject* viewport = Parts::Stretched("viewport", scrollObject->transform());
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, titles included, move the list.
    Parts::Fill(viewport, Engine::Color::clear(), true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("itemParent", viewport->transform());
    Engine::RectTransform* contentRect = Parts::Rect(content);
    // Starts with no height and hangs on the viewport's top edge. With the pivot at the top, the
    // column grows downwards as rows are added.
    Brivel::RectTransformExtension::TopStretch(contentRect, {0.5f, 1}, 0);
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    // Leaves 24 free under the last row.
    column->SetPadding({0, 0, 0, 24});
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    // Follows the rows as they come, go or open their note, which keeps the scroll range right.
    // Two titles and ten plain rows make 2 * 80 + 10 * 96 + 24 = 1144, more than the 828 in view,
    // so the list scrolls.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(Parts::Rect(viewport));
    scroll->SetContent(contentRect);
    return scroll;
}

// Assembles the whole panel and fills in the references that CoordItemSetting uses. Positions
// inside the panel are measured from its centre, so its upper edge is at 540 and its lower edge at
// -540.
CoordItemSetting* BuildCoordItemSetting(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Stretched("CoordItemSetting", parent);
    // The dim backdrop keeps touches off the editor while the panel is open.
    Parts::Fill(root, BackdropColorOfItemSetting, true);
    auto* view = root->AddComponent<CoordItemSetting>();

    const float top = PanelHeightOfItemSetting / 2;
    // The centre is moved down by (1334 - 1080) / 2 = 127. Under a parent 1334 high, the lower
    // edge lands at -127 - 540 = -667, exactly the parent's own.
    Engine::GameObject* panel = Parts::Box("panel", root->transform(), {WidthOfItemSetting, PanelHeightOfItemSetting},
                                           {0, -(1334 - PanelHeightOfItemSetting) / 2});
    Parts::Fill(panel, PanelColorOfItemSetting, true);
    Engine::Transform* at = panel->transform();

    // The middle of the header: 540 - 56 = 484.
    const float headerY = top - HeaderHeightOfItemSetting / 2;
    // The 75 is half the button's width. The centre is at -375 + 40 + 75 = -260, so the left edge
    // keeps the margin of 40; the clear button mirrors this on the right.
    view->backButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "backButton", at, {150, 64}, {-WidthOfItemSetting / 2 + MarginOfItemSetting + 75, headerY}, "戻る",
        ChipColorOfItemSetting, TextColorOfItemSetting, 28));
    view->clearButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "clearButton", at, {150, 64}, {WidthOfItemSetting / 2 - MarginOfItemSetting - 75, headerY}, "クリア",
        ChipColorOfItemSetting, TextColorOfItemSetting, 28));

    const float listHeight = PanelHeightOfItemSetting - HeaderHeightOfItemSetting - FooterHeightOfItemSetting;
    // 540 - 112 - 414 = 14, so the list spans 428 down to -400 and fits between header and footer.
    const float listY = top - HeaderHeightOfItemSetting - listHeight / 2;
    Engine::ScrollRect* scroll = ColumnOfItemSetting(at, {WidthOfItemSetting, listHeight}, {0, listY});
    view->scrollRect = Engine::ObjectRef<Engine::ScrollRect>(scroll);
    Engine::Transform* column = scroll->content();
    // Setup puts the rows into this column beside the two titles and then orders them by sibling
    // index.
    view->itemParent = Engine::ObjectRef<Engine::Transform>(column);
    view->avatarTitle = TitleOfItemSetting("avatarTitle", column, "GLIMM");
    view->sceneTitle = TitleOfItemSetting("sceneTitle", column, "ルーム");

    // The centre is at -540 + 70 = -470, the middle of the footer.
    view->resetButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "resetButton", at, {460, 88}, {0, -top + FooterHeightOfItemSetting / 2}, "リセット", AccentColorOfItemSetting,
        {1, 1, 1, 1}, 32));

    // The hidden sample row lies outside the column, so it takes no place there.
    view->itemPrefab = Engine::ObjectRef<CoordItemSettingListItem>(BuildItemSettingRow(at));
    view->itemSource = Engine::Template<CoordItemSettingListItem>(&BuildItemSettingRow);
    return view;
}

}  // namespace

// A template already registered at the path stays in force, and repeated calls change nothing. The
// stored function captures nothing, so it can build any number of panels.
void CoordItemSetting::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordItemSetting);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordItemSetting(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
