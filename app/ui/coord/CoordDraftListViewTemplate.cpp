// The drafts screen's built-in template: the header (back, title, count, delete icon), a grid of
// the drafts' pictures three a row that scrolls, the footer with the adjust and finish buttons and
// the delete button in their place, and the placeholder over the grid when there is no draft. A
// row is the draft's picture on a card inside its select frame, the update time in place of a
// picture that does not decode, the kind badges down its top-left corner and the delete-mode check
// in its top-right corner over a dimmed picture.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

namespace Parts = CoordTemplateParts;

// Colours are red, green, blue and alpha, each from 0 to 1.
constexpr Engine::Color PanelColorOfDraftList{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BarColorOfDraftList{1, 1, 1, 1};
constexpr Engine::Color CardColorOfDraftList{0.86f, 0.85f, 0.89f, 1};
constexpr Engine::Color TextColorOfDraftList{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietTextColorOfDraftList{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color QuietPlateOfDraftList{0.86f, 0.85f, 0.9f, 1};
constexpr Engine::Color AccentColorOfDraftList{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color AdjustColorOfDraftList{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color DeleteColorOfDraftList{0.86f, 0.27f, 0.3f, 1};
// Black at 40 percent, so a ticked picture is dimmed but can still be made out.
constexpr Engine::Color CoverColorOfDraftList{0, 0, 0, 0.4f};
constexpr Engine::Color White{1, 1, 1, 1};

// The bars and the grid are placed by these numbers from the middle of the parent, so a change to
// one height moves the others: 1334 less 110 and 150 leaves 1074 for the grid.
constexpr float CanvasWidthOfDraftList = 750;
constexpr float CanvasHeightOfDraftList = 1334;
constexpr float HeaderHeightOfDraftList = 110;
constexpr float FooterHeightOfDraftList = 150;
// Three a row, in the post picture's proportions (750 x 1084).
constexpr Engine::Vector2 CellSizeOfDraftList{230, 332};
// Both the face and the picture are inset by this much, so the select frame shows as a border 6
// wide and the picture gets 218 x 320 of the 230 x 332 card.
constexpr float FrameWidthOfDraftList = 6;
// With the column's spacing of 6, each badge takes 46 of height; the badge column's size is worked
// out from that 46.
constexpr Engine::Vector2 BadgeSizeOfDraftList{120, 40};

Engine::GameObject* InsetOfDraftList(const char* name, Engine::Transform* parent, float inset) {
    Engine::GameObject* go = Parts::Stretched(name, parent);
    // On a stretched rect the offsets are measured from the parent's corners, so the lower left
    // must be positive and the upper right negative to shrink it. An inset of 6 turns 230 x 332
    // into 218 x 320.
    Parts::Rect(go)->SetOffsetMin({inset, inset});
    Parts::Rect(go)->SetOffsetMax({-inset, -inset});
    return go;
}

// A box of that size whose centre lies `offset` from its parent's top-left (x right, y down) or,
// with `right`, top-right (x left) corner.
Engine::GameObject* CorneredOfDraftList(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                             Engine::Vector2 offset, bool right) {
    Engine::GameObject* go = Parts::Box(name, parent, size);
    Engine::RectTransform* rect = Parts::Rect(go);
    // Anchors run from 0 to 1 with y upwards, so y is 1 for the top edge and x picks the left or
    // right corner.
    const Engine::Vector2 corner{right ? 1.0f : 0.0f, 1};
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    // The pivot is the centre, which makes the anchored position the place of the box's centre and
    // not of its edge.
    rect->SetPivot({0.5f, 0.5f});
    // Turns "down" and "inwards" into the anchor's axes: an offset of {40, 40} becomes (40, -40)
    // from the top left, and (-40, -40) from the top right.
    rect->SetAnchoredPosition({right ? -offset.x : offset.x, -offset.y});
    return go;
}

Engine::GameObject* BadgeOfDraftList(const char* name, Engine::Transform* parent, const std::string& text,
                                     Engine::Color color) {
    Engine::GameObject* go = Parts::Box(name, parent, BadgeSizeOfDraftList);
    Parts::Fill(go, color, false);
    Parts::Label("label", go->transform(), BadgeSizeOfDraftList, {}, 24, text, White);
    // Badges start hidden, so a row shows just those turned on for its draft.
    go->SetActive(false);
    return go;
}

// A tick of two white strokes.
void CheckMarkOfDraftList(Engine::Transform* parent) {
    Engine::GameObject* shortStroke = Parts::Box("short", parent, {16, 7}, {-9, -3});
    Parts::Rect(shortStroke)->SetLocalEulerAngles({0, 0, -45});
    Parts::Fill(shortStroke, White, false);
    // The short stroke, turned -45 degrees, falls to about (-3, -9). This one, turned 50 degrees,
    // starts near there at about (-6, -9) and rises to about (14, 13), so the two join at the
    // bottom. Changing a length or angle means moving the centres too.
    Engine::GameObject* longStroke = Parts::Box("long", parent, {30, 7}, {4, 2});
    Parts::Rect(longStroke)->SetLocalEulerAngles({0, 0, 50});
    Parts::Fill(longStroke, White, false);
}

// Builds one complete row and fills in the item's references, for the hidden sample as well as for
// the rows of the list. Later children draw over earlier ones, so the order of the blocks matters:
// frame, face, picture, time text, badges, then the delete-mode parts on top.
CoordDraftListItem* BuildDraftListItem(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Box("CoordDraftListItem", parent, CellSizeOfDraftList);
    auto* item = root->AddComponent<CoordDraftListItem>();
    // The whole card is the tap area.
    auto* tap = root->AddComponent<ExButton>();
    // The card's own fill takes the taps for the button; the fills laid over it are made with
    // false so that they do not catch them.
    tap->SetTargetGraphic(Parts::Fill(root, CardColorOfDraftList, true));
    tap->useAnimation = false;
    item->button = Engine::ObjectRef<ExButton>(tap);

    // The frame lies under the card's face and shows round it.
    Engine::GameObject* frame = Parts::Stretched("selectFrame", root->transform());
    Parts::Fill(frame, AccentColorOfDraftList, false);
    frame->SetActive(false);
    item->selectFrame = frame;
    // Same colour as the card. Without it, a selected row that has no picture would be a solid
    // block of the frame's colour instead of a card with a border.
    Parts::Fill(InsetOfDraftList("face", root->transform(), FrameWidthOfDraftList), CardColorOfDraftList, false);

    Engine::GameObject* picture = InsetOfDraftList("thumbImage", root->transform(), FrameWidthOfDraftList);
    auto* raw = picture->AddComponent<Engine::RawImage>();
    // A raycast target here would lie over the card and take its taps.
    raw->SetRaycastTarget(false);
    item->thumbImage = Engine::ObjectRef<Engine::RawImage>(raw);

    ExTmpText* time = Parts::Label("loadFailedText", root->transform(), {CellSizeOfDraftList.x - 20, 60}, {0, -20},
                                   26, "", TextColorOfDraftList);
    // Empty and hidden to begin with; it is needed only in place of a picture.
    time->gameObject()->SetActive(false);
    item->loadFailedText = Engine::ObjectRef<ExTmpText>(time);

    // Shown badges close up from the top.
    Engine::GameObject* badges = CorneredOfDraftList("badges", root->transform(), {BadgeSizeOfDraftList.x, 4 * 46},
                                          {FrameWidthOfDraftList + 4 + BadgeSizeOfDraftList.x / 2,
                                           FrameWidthOfDraftList + 4 + 2 * 46},
                                          false);
    // The column is 120 x 184 with its centre at (70, 102), which puts its top-left corner 10 in
    // from both card edges, that is 4 inside the frame. Four badges need 4 x 40 + 3 x 6 = 178, so
    // they fit. The layout neither sizes nor spreads its children, which keeps them at 120 x 40
    // and packed at the top.
    auto* column = badges->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(6);
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperLeft);
    // The order of creation is the order down the card. With just mixBadge and rentalBadge shown,
    // the first is at the top and the second 46 below it.
    item->mashupBadge = BadgeOfDraftList("mashupBadge", badges->transform(), "マッシュ", {0.55f, 0.33f, 0.8f, 1});
    item->mixBadge = BadgeOfDraftList("mixBadge", badges->transform(), "ミックス", {0.18f, 0.5f, 0.9f, 1});
    item->multipleBadge = BadgeOfDraftList("multipleBadge", badges->transform(), "複数", {0.16f, 0.58f, 0.4f, 1});
    item->rentalBadge = BadgeOfDraftList("rentalBadge", badges->transform(), "レンタル", {0.93f, 0.5f, 0.15f, 1});

    // Delete mode: an empty box to tick; ticked, the card dims and the box fills.
    Engine::GameObject* toggleRoot = Parts::Stretched("toggleRoot", root->transform());
    // Parent of all the delete-mode parts, so hiding it hides the cover and the check whatever
    // their own flags say.
    toggleRoot->SetActive(false);
    item->toggleRoot = toggleRoot;
    // Made before the box and the check, so it dims the picture but not them.
    Engine::GameObject* cover = InsetOfDraftList("toggleCover", toggleRoot->transform(), FrameWidthOfDraftList);
    Parts::Fill(cover, CoverColorOfDraftList, false);
    cover->SetActive(false);
    item->toggleCover = cover;
    // The centre is 40 in from the corner; a box of 56 reaches 28 from its centre, which leaves 12
    // to the card's edge.
    const Engine::Vector2 boxOffset{FrameWidthOfDraftList + 34, FrameWidthOfDraftList + 34};
    Engine::GameObject* box = CorneredOfDraftList("toggleBox", toggleRoot->transform(), {56, 56}, boxOffset, true);
    Parts::Fill(box, QuietTextColorOfDraftList, false);
    // A white square of 48 on the grey 56 leaves a grey outline 4 wide.
    Parts::Fill(InsetOfDraftList("inner", box->transform(), 4), White, false);
    // Same size and place as the box but made later, so when shown it covers the empty box
    // completely and the box need not be hidden.
    Engine::GameObject* check = CorneredOfDraftList("toggleCheck", toggleRoot->transform(), {56, 56}, boxOffset, true);
    Parts::Fill(check, AccentColorOfDraftList, false);
    CheckMarkOfDraftList(check->transform());
    check->SetActive(false);
    item->toggleCheck = check;
    return item;
}

// A vertical scroll view between the header and the footer whose content carries the grid.
Engine::ScrollRect* GridOfDraftList(Engine::Transform* parent) {
    const float height = CanvasHeightOfDraftList - HeaderHeightOfDraftList - FooterHeightOfDraftList;
    // The footer is 40 taller than the header, so the middle of the free space lies 20 above the
    // canvas centre. The view then runs from 20 + 537 = 557, the header's lower edge, to 20 - 537
    // = -517, the footer's upper edge.
    const float centre = (FooterHeightOfDraftList - HeaderHeightOfDraftList) / 2;
    Engine::GameObject* scrollObject = Parts::Box("scroll", parent, {CanvasWidthOfDraftList, height}, {0, centre});
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = Parts::Stretched("viewport", scrollObject->transform());
    // Clips the rows to the viewport while they scroll.
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    Parts::Fill(viewport, {0, 0, 0, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("scrollContent", viewport->transform());
    Engine::RectTransform* contentRect = Parts::Rect(content);
    // Anchored along the top edge with the pivot at the top, so the content is as wide as the
    // viewport and grows downwards; with a centred pivot, added rows would push the first ones up.
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize(CellSizeOfDraftList);
    grid->SetSpacing({12, 14});
    // The width comes out exactly: 18 + 3 x 230 + 2 x 12 + 18 = 750. A change to the cell, spacing
    // or padding has to keep this sum, or the three columns no longer fill the canvas.
    grid->SetPadding({18, 18, 16, 16});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // Sets the content's height from the grid, which is what gives the scroll view its range.
    // Seven drafts make three lines and need 3 x 332 + 2 x 14 + 32 = 1056, which fits in 1074; ten
    // make four lines and need 1402, so the list scrolls.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(Parts::Rect(viewport));
    scroll->SetContent(contentRect);
    return scroll;
}

// Finds the text inside a plate button by its child's name, "label". If there is none the result
// is null, and UpdateDeleteConfirmText then does nothing.
ExTmpText* LabelOfPlateOfDraftList(ExButton* button) {
    Engine::Transform* label = button->transform()->Find("label");
    return label ? label->GetComponent<ExTmpText>() : nullptr;
}

// Builds the whole screen and fills in the view's public references, which the view's methods work
// through. Each field must be set here, or the methods using it skip that part.
CoordDraftListView* BuildCoordDraftListView(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Stretched("CoordDraftListView", parent);
    // Takes the taps that hit no control, so they do not fall through to whatever lies under the
    // screen.
    Parts::Fill(root, PanelColorOfDraftList, true);
    auto* view = root->AddComponent<CoordDraftListView>();
    Engine::Transform* at = root->transform();

    // The grid first, so the header and footer bars lie over its scrolled rows.
    Engine::ScrollRect* scroll = GridOfDraftList(at);
    // Setup makes its rows under this transform, so it has to be the content that carries the
    // grid.
    view->scrollContent = Engine::ObjectRef<Engine::Transform>(scroll->content());
    ExTmpText* none = Parts::Label("noneObject", at, {700, 80}, {0, 40}, 30, "保存した下書きはありません",
                                   QuietTextColorOfDraftList);
    // Hidden until the view learns its row count, so that "no drafts" does not show before the
    // list is known.
    none->gameObject()->SetActive(false);
    view->noneObject = none->gameObject();

    // The centre is at (1334 - 110) / 2 = 612, so the bar's top edge meets the canvas top at 667.
    Engine::GameObject* header = Parts::Box("header", at, {CanvasWidthOfDraftList, HeaderHeightOfDraftList},
                                            {0, (CanvasHeightOfDraftList - HeaderHeightOfDraftList) / 2});
    Parts::Fill(header, BarColorOfDraftList, true);
    Engine::Transform* top = header->transform();
    view->backButton = Engine::ObjectRef<ExButton>(
        Parts::PlateButton("backButton", top, {120, 64}, {-305, 0}, "戻る", QuietPlateOfDraftList, TextColorOfDraftList, 28));
    view->titleText =
        Engine::ObjectRef<ExTmpText>(Parts::Label("titleText", top, {420, 60}, {0, 0}, 34, "", TextColorOfDraftList));
    // Spans 115 to 225 across, which ends 20 short of the delete icon's left edge at 245.
    view->draftCountText = Engine::ObjectRef<ExTmpText>(
        Parts::Label("draftCountText", top, {110, 50}, {170, 0}, 28, "", QuietTextColorOfDraftList));
    view->deleteIconButton = Engine::ObjectRef<ExButton>(
        Parts::PlateButton("deleteIconButton", top, {120, 64}, {305, 0}, "削除", QuietPlateOfDraftList, DeleteColorOfDraftList, 28));

    Engine::GameObject* footer = Parts::Box("footerRoot", at, {CanvasWidthOfDraftList, FooterHeightOfDraftList},
                                            {0, -(CanvasHeightOfDraftList - FooterHeightOfDraftList) / 2});
    Parts::Fill(footer, BarColorOfDraftList, true);
    // Hidden until OnListItemCountChanged reports at least one row.
    footer->SetActive(false);
    view->footerRoot = footer;
    Engine::Transform* bottom = footer->transform();
    // This button spans -345 to -15 and the next one 15 to 345, which leaves a gap of 30 between
    // them.
    view->adjustmentButton = Engine::ObjectRef<ExButton>(
        Parts::PlateButton("adjustmentButton", bottom, {330, 96}, {-180, 0}, "調整する", AdjustColorOfDraftList, White, 32));
    view->finishingButton = Engine::ObjectRef<ExButton>(
        Parts::PlateButton("finishingButton", bottom, {330, 96}, {180, 0}, "仕上げる", AccentColorOfDraftList, White, 32));
    // Spans -345 to 345, right over the two select-mode buttons, so a mode must hide one set
    // before it shows the other. The starting text is what UpdateDeleteConfirmText(0) would write.
    ExButton* confirm =
        Parts::PlateButton("deleteConfirmButton", bottom, {690, 96}, {0, 0}, "0件 削除する", DeleteColorOfDraftList, White, 32);
    view->deleteConfirmButton = Engine::ObjectRef<ExButton>(confirm);
    view->deleteButtonText = Engine::ObjectRef<ExTmpText>(LabelOfPlateOfDraftList(confirm));

    // The hidden sample row; the rows come from the builder.
    CoordDraftListItem* sample = BuildDraftListItem(at);
    // The sample is a child of the screen itself, not of the grid, so if shown it would lie on top
    // of everything.
    sample->gameObject()->SetActive(false);
    view->listItemPrefab = Engine::ObjectRef<CoordDraftListItem>(sample);
    // Holds the builder function, so each Instantiate makes a fresh row with its own references.
    // Setup makes no rows while this is unset.
    view->listItemSource = Engine::Template<CoordDraftListItem>(&BuildDraftListItem);
    return view;
}

}  // namespace

void CoordDraftListView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordDraftListView);
    // The first registration stays, so a second call is harmless and a template registered earlier
    // is not replaced.
    if (Engine::Templates::IsRegistered(path)) return;
    // Only the builder is stored here; the screen's objects are made when the template is used.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordDraftListView(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
