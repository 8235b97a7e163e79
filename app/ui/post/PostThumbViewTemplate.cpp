// The post grids' templates: the common header on top, a scroll view of three thumbnails a row
// under it and the empty state over the grid. The collab grid puts the original post's block
// between the header and the grid. A cell is the post's first picture with the own-post mark in
// its top-left corner and the several-pictures mark in its top-right one.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

namespace {

// RegisterCell registers the cell builder under this path and BuildGridParts loads it by the same
// constant, so the two cannot drift apart.
constexpr const char* CellPathOfPostGrid = "UI/Post/PostThumbListLayoutItem";
constexpr float ScreenWidthOfPostGrid = 750;
// Grid heights come from this: a grid starting at 100 is 1234 units high, one starting at 430 is
// 904.
constexpr float ScreenHeightOfPostGrid = 1334;
constexpr float HeaderHeightOfPostGrid = 100;
constexpr float MixBlockHeightOfPostGrid = 330;
// Three cells of the picture's 750 x 1084 shape and two gaps fill the 750-unit row.
constexpr Engine::Vector2 CellSizeOfPostGrid{246, 356};
// Three cells of 246 and two gaps of 4 take 738 + 8 = 746 units. A gap above 6 would push the row
// past 750.
constexpr float GapOfPostGrid = 4;

const Engine::Color BackdropOfPostGrid{0.97f, 0.96f, 0.98f, 1};
const Engine::Color CellOfPostGrid{0.88f, 0.87f, 0.9f, 1};
const Engine::Color InkOfPostGrid{0.35f, 0.35f, 0.4f, 1};
const Engine::Color SelfBadgeOfPostGrid{1.0f, 0.36f, 0.54f, 1};
const Engine::Color MultiBadgeOfPostGrid{0.2f, 0.2f, 0.24f, 0.8f};
const Engine::Color BlockOfPostGrid{1, 1, 1, 1};
const Engine::Color OnOfPostGrid{1.0f, 0.36f, 0.54f, 1};
const Engine::Color OffOfPostGrid{0.78f, 0.78f, 0.82f, 1};

constexpr auto RectOfPostGrid = TemplatePlacement::RectOf;

constexpr auto PlaceInPostGrid = TemplatePlacement::PlaceTopLeft;

constexpr auto StretchedInPostGrid = TemplatePlacement::Stretched;

// Gives the object a flat coloured image. With `takesTouches` off, touches pass through to
// whatever lies under it, which is how badges and button looks avoid stealing a tap.
ExImage* FillOfPostGrid(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

// Labels do not take touches, so a label on a button leaves the tap to the button. The ink colour
// is a default that a caller may replace, as CollabButton does.
ExTmpText* LabelOfPostGrid(Engine::GameObject* go, const std::string& text, int fontSize) {
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(fontSize);
    label->SetColor(InkOfPostGrid);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// Builds both the registered cell template and the sample cell of a grid, so the size read from
// the sample matches the cells made later.
PostThumbListLayoutItem* BuildCell(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceInPostGrid("PostThumbListLayoutItem", parent, 0, 0, CellSizeOfPostGrid.x,
                                               CellSizeOfPostGrid.y);
    auto* item = root->AddComponent<PostThumbListLayoutItem>();
    // The whole cell is the tap area.
    auto* tap = root->AddComponent<ExButton>();
    // This fill is the one part of the cell that takes touches. The picture and both badges have
    // theirs off, so a tap on them still lands on the button.
    tap->SetTargetGraphic(FillOfPostGrid(root, CellOfPostGrid, true));
    item->button = tap;
    Engine::GameObject* picture = StretchedInPostGrid("rawImage", root->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    item->rawImage = raw;
    Engine::GameObject* self = PlaceInPostGrid("selfBadge", root->transform(), 8, 8, 36, 36);
    FillOfPostGrid(self, SelfBadgeOfPostGrid, false);
    // Both badges start hidden, so a fresh cell makes no claim about its post before it is bound
    // to one.
    self->SetActive(false);
    item->selfBadge = self;
    // The x is 246 - 44 = 202, and with a width of 36 the badge ends at 238. That leaves the same
    // 8 units on the right as the own-post mark has on the left.
    Engine::GameObject* multi = PlaceInPostGrid("multiBadge", root->transform(), CellSizeOfPostGrid.x - 44, 8, 36, 36);
    FillOfPostGrid(multi, MultiBadgeOfPostGrid, false);
    multi->SetActive(false);
    item->multiBadge = multi;
    return item;
}

// The scroll view from `top` to the screen's bottom; its content carries the grid.
Brivel::UI::LayoutGroupScrollRect* BuildGrid(Engine::Transform* parent, float top) {
    Engine::GameObject* scrollObject =
        PlaceInPostGrid("scrollGroup", parent, 0, top, ScreenWidthOfPostGrid, ScreenHeightOfPostGrid - top);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInPostGrid("viewport", scrollObject->transform());
    RectOfPostGrid(viewport)->SetPivot({0, 1});
    // Clips the cells to the viewport; without it, rows scrolled past the top would show behind or
    // over the header.
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the grid.
    FillOfPostGrid(viewport, {0, 0, 0, 0}, true);
    // The content starts with no height, because the number of elements is not known while the
    // template is being built.
    Engine::GameObject* content = PlaceInPostGrid("content", viewport->transform(), 0, 0, ScreenWidthOfPostGrid, 0);
    auto* grid = content->AddComponent<Brivel::UI::LayoutGroupGrid>();
    grid->spacing = GapOfPostGrid;
    grid->spacing2 = GapOfPostGrid;
    // Leaves room under the last row, so it can be scrolled clear of the screen's bottom edge.
    grid->padding.bottom = 40;
    scroll->SetViewport(RectOfPostGrid(viewport));
    scroll->SetContent(RectOfPostGrid(content));
    // Added last, when the ScrollRect on the same object already has its viewport and content.
    return scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
}

// Lays the empty state over the start of the grid area. The text is 600 wide at x 75, which leaves
// 75 units on both sides of the 750-unit screen.
void BuildGridEmptyState(PostThumbListView& view, Engine::Transform* parent, float top) {
    Engine::GameObject* empty = PlaceInPostGrid("emptyObj", parent, 0, top, ScreenWidthOfPostGrid, 400);
    Engine::GameObject* textObject = PlaceInPostGrid("emptyText", empty->transform(), 75, 160, 600, 160);
    view.emptyText = LabelOfPostGrid(textObject, PostView::NoItemText, 34);
    // Starts hidden, so a view that has not been given a count yet does not claim to be empty.
    empty->SetActive(false);
    view.emptyObj = empty;
}

// The shared parts are registered before Load asks for the header by its path; swapping the two
// lines would look up a template that may not be there yet.
void BuildGridHeader(PostThumbListView& view, Engine::Transform* parent) {
    PartsTemplates::Register();
    view.header = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(parent);
}

// The parts every grid has, with the grid starting at `gridTop`.
void BuildGridParts(PostThumbListView& view, Engine::Transform* top, float gridTop) {
    // The order of the calls is the order of the siblings: the empty state comes after the grid,
    // and the header last, so it stays above everything else built here.
    view.scrollGroup = BuildGrid(top, gridTop);
    // The sample cell only gives the elements their size; it stays out of the grid.
    view.itemPrefab = BuildCell(top);
    // The path must already be registered. Both RegisterTemplate methods see to that by calling
    // RegisterCell before anything else.
    view.itemSource = Engine::Template<PostThumbListLayoutItem>::Load(CellPathOfPostGrid);
    BuildGridEmptyState(view, top, gridTop);
    BuildGridHeader(view, top);
}

// The backdrop takes touches, so a tap that misses the controls ends here and does not reach what
// lies under the layer. The typed view is returned so that the caller can fill in its references.
template <class View>
View* BuildRoot(const char* name, Engine::Transform* parent) {
    Engine::GameObject* object = StretchedInPostGrid(name, parent);
    FillOfPostGrid(object, BackdropOfPostGrid, true);
    return object->AddComponent<View>();
}

// Both grids call this, and the check turns the second call into a no-op instead of a second
// registration.
void RegisterCell() {
    if (Engine::Templates::IsRegistered(CellPathOfPostGrid)) return;
    Engine::Templates::Register(CellPathOfPostGrid, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCell(parent)->gameObject();
    });
}

// The button's image is also its touch area. A colour with zero alpha therefore gives an invisible
// button that can still be tapped, as the profile button and the collab buttons use it.
ExButton* ButtonOfPostGrid(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                           Engine::Color color) {
    Engine::GameObject* go = PlaceInPostGrid(name, parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(FillOfPostGrid(go, color, true));
    return button;
}

// A collab button with its allowed and not-allowed looks under its label.
ExButton* CollabButton(const char* name, Engine::Transform* parent, float x, float y, const std::string& label,
                       Engine::ObjectRef<Engine::GameObject>& iconOn, Engine::ObjectRef<Engine::GameObject>& iconOff) {
    // The button itself is transparent; what the user sees are the two looks stretched over it,
    // neither of which takes touches.
    ExButton* button = ButtonOfPostGrid(name, parent, x, y, 180, 72, {0, 0, 0, 0});
    Engine::Transform* at = button->transform();
    Engine::GameObject* on = StretchedInPostGrid("iconOn", at);
    FillOfPostGrid(on, OnOfPostGrid, false);
    iconOn = on;
    Engine::GameObject* off = StretchedInPostGrid("iconOff", at);
    FillOfPostGrid(off, OffOfPostGrid, false);
    iconOff = off;
    // Built after both looks so that it lies over whichever is showing, and turned white because
    // the default ink is meant for light backgrounds.
    ExTmpText* text = LabelOfPostGrid(StretchedInPostGrid("label", at), label, 28);
    text->SetColor(Engine::Color::white());
    return button;
}

// Two layers share the block: the original post's details and the notice that it was deleted. The
// notice starts hidden, so the details are what a new view shows.
void BuildMixBlock(PostMixListView& view, Engine::Transform* parent) {
    Engine::GameObject* block =
        PlaceInPostGrid("mixBlock", parent, 0, HeaderHeightOfPostGrid, ScreenWidthOfPostGrid, MixBlockHeightOfPostGrid);
    FillOfPostGrid(block, BlockOfPostGrid, false);
    Engine::Transform* at = block->transform();

    Engine::GameObject* user = StretchedInPostGrid("userRootObj", at);
    view.userRootObj = user;
    Engine::Transform* userAt = user->transform();
    // The size keeps the pictures' shape: 170 * 1084 / 750 is about 246.
    ExButton* thumb = ButtonOfPostGrid("thumbBtn", userAt, 20, 20, 170, 246, CellOfPostGrid);
    view.thumbBtn = thumb;
    Engine::GameObject* mainThumb = StretchedInPostGrid("mainThumb", thumb->transform());
    auto* raw = mainThumb->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    view.mainThumb = raw;

    UserInfoItem::RegisterTemplate();
    Engine::GameObject* row = UserInfoItem::BuildTemplate(userAt);
    auto* rowRect = RectOfPostGrid(row);
    // The row comes from another builder, so its rect is moved to the top-left corner by hand.
    // With that anchor and pivot y grows upwards, so -20 means 20 units below the block's top.
    rowRect->SetAnchorMin({0, 1});
    rowRect->SetAnchorMax({0, 1});
    rowRect->SetPivot({0, 1});
    rowRect->SetSizeDelta({520, 120});
    rowRect->SetAnchoredPosition({210, -20});
    view.userInfoItem = row->GetComponent<UserInfoItem>();
    // The owner's row as a whole opens the profile.
    ExButton* profile = ButtonOfPostGrid("profileBtn", userAt, 210, 20, 320, 120, {0, 0, 0, 0});
    view.profileBtn = profile;

    FollowButton::RegisterTemplate();
    Engine::GameObject* follow = FollowButton::BuildTemplate(userAt);
    auto* followRect = RectOfPostGrid(follow);
    followRect->SetAnchorMin({0, 1});
    followRect->SetAnchorMax({0, 1});
    followRect->SetPivot({0, 1});
    // Position, anchors and pivot are set but no size, so the follow button keeps the one its own
    // builder gave it.
    followRect->SetAnchoredPosition({540, -50});
    view.followBtn = follow->GetComponent<FollowButton>();

    // The two buttons span 350 to 530 and 550 to 730, a 20-unit gap inside the 750-unit block.
    // Both sit under the user root, so hiding that root hides them too.
    view.mixBtn = CollabButton("mixBtn", userAt, 350, 180, "mix", view.mixIconOn, view.mixIconOff);
    view.mashupBtn = CollabButton("mashupBtn", userAt, 550, 180, "switch", view.mashupIconOn, view.mashupIconOff);

    Engine::GameObject* deleted = StretchedInPostGrid("deletedObj", at);
    LabelOfPostGrid(PlaceInPostGrid("deletedText", deleted->transform(), 40, 100, 670, 80),
                    "オリジナルコーデが削除されています", 30);
    deleted->SetActive(false);
    view.deletedObj = deleted;

    // The count stays in sight whether or not the original still exists.
    ExTmpText* count = LabelOfPostGrid(PlaceInPostGrid("postCountText", at, 210, 190, 140, 56), "", 28);
    // Replaces the centred default, so the number starts at x 210, in line with the owner's row.
    // The text area ends at 350, where the first collab button begins.
    count->SetAlignment(Engine::TextAnchor::MiddleLeft);
    view.postCountText = count;
}

}  // namespace

// Safe to repeat: a path that is already registered is left alone. Nothing is built here; the
// lambda runs when the template is instantiated.
void PostThumbListView::RegisterTemplate() {
    RegisterCell();
    // The path is derived from the layer type, so code that knows just the type can arrive at the
    // same template.
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PostThumbView);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        auto* view = BuildRoot<PostThumbListView>("PostThumbView", parent);
        BuildGridParts(*view, view->transform(), HeaderHeightOfPostGrid);
        return view->gameObject();
    });
}

// Differs from the plain grid in the block built first and in the grid's start, 100 + 330 = 430,
// which leaves 904 units for the thumbnails.
void PostMixListView::RegisterTemplate() {
    RegisterCell();
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PostMixListView);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        auto* view = BuildRoot<PostMixListView>("PostMixListView", parent);
        BuildMixBlock(*view, view->transform());
        BuildGridParts(*view, view->transform(), HeaderHeightOfPostGrid + MixBlockHeightOfPostGrid);
        return view->gameObject();
    });
}

}  // namespace Tamsine::UI
