// The viewer's template: the cells' pager over the whole screen, the header on top, the pull
// indicator under the header and the empty state in the middle.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/post/PostView.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

// The design size in canvas units. The fixed positions below are worked out against this width and
// height.
constexpr float PageWidthOfViewer = 750;
constexpr float PageHeightOfViewer = 1334;
constexpr float HeaderHeightOfViewer = 100;
const Engine::Color BackdropOfViewer{0.1f, 0.1f, 0.12f, 1};
const Engine::Color EmptyPageOfViewer{0.97f, 0.96f, 0.98f, 1};
const Engine::Color InkOfViewer{0.35f, 0.35f, 0.4f, 1};
const Engine::Color IndicatorOfViewer{1, 1, 1, 0.9f};

constexpr auto RectOfViewer = TemplatePlacement::RectOf;

constexpr auto PlaceInViewer = TemplatePlacement::PlaceTopLeft;

constexpr auto StretchedInViewer = TemplatePlacement::Stretched;

// Makes two rects of the same size: an empty page that only gives the size of one step, and the
// root that carries the cells and the scroller.
void BuildPager(PostView& view, Engine::Transform* top) {
    auto* page = PlaceInViewer("Page", top, 0, 0, PageWidthOfViewer, PageHeightOfViewer);
    auto* cells = PlaceInViewer("Root", top, 0, 0, PageWidthOfViewer, PageHeightOfViewer);
    view.root = cells->transform();
    auto* pager = cells->AddComponent<UniAxialCellScroller>();
    // Each next post comes from below.
    pager->direction = SwipeDirection::Vertical | SwipeDirection::Descending;
    // The scroller moves the cells' rect and takes its page size from the other one. Both are 750
    // x 1334 here; if the page were smaller than a cell, a step would stop short of the next post.
    pager->scrollTargetRect = RectOfViewer(cells);
    pager->contentSizeRect = RectOfViewer(page);
    view.vertical = pager;
    // Registration has to come first, since Load looks the cell up by its path.
    PostRelationGroupItem::RegisterTemplate();
    view.cellTemplate = Engine::Template<PostRelationGroupItem>::Load(PostRelationGroupItem::TemplatePath);
}

// Centred across the screen, as (750 - 80) / 2 = 335, and 20 units below the header, at y = 120.
// Neither the image nor the group takes presses, so a pull that starts on the indicator still
// reaches the pager.
void BuildReloadIndicator(PostView& view, Engine::Transform* top) {
    auto* indicator = PlaceInViewer("ReloadIndicator", top, 335, HeaderHeightOfViewer + 20, 80, 80);
    auto* image = indicator->AddComponent<ExImage>();
    image->SetColor(IndicatorOfViewer);
    image->SetRaycastTarget(false);
    auto* group = indicator->AddComponent<Engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    view.reloadIndicator = group;
}

// An opaque plate over the whole viewer with its text as a child, so switching the one object
// shows or hides both. The plate and the text let presses through to the backdrop, which keeps
// swipes working while no posts are shown.
void BuildEmptyState(PostView& view, Engine::Transform* top) {
    auto* empty = StretchedInViewer("NoItem", top);
    auto* plate = empty->AddComponent<ExImage>();
    plate->SetColor(EmptyPageOfViewer);
    plate->SetRaycastTarget(false);
    view.noItem = empty;
    // 75 units are left free on both sides: 75 + 600 + 75 = 750.
    auto* textObject = PlaceInViewer("NoItemText", empty->transform(), 75, 600, 600, 80);
    auto* text = textObject->AddComponent<ExTmpText>();
    text->SetFontSize(34);
    text->SetColor(InkOfViewer);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(PostView::NoItemText);
    view.noItemText = text;
    // Starts hidden, so the message does not flash up before the number of posts is known.
    empty->SetActive(false);
}

// The shared parts must be registered before the header's template is loaded by its path.
void BuildHeader(PostView& view, Engine::Transform* top) {
    PartsTemplates::Register();
    auto* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(top);
    view.header = bar;
}

PostView* BuildViewer(Engine::Transform* parent) {
    Engine::GameObject* object = StretchedInViewer("PostView", parent);
    // The backdrop takes the presses that make this the swiping pager.
    object->AddComponent<ExImage>()->SetColor(BackdropOfViewer);
    auto* view = object->AddComponent<PostView>();
    view->scroller = object->AddComponent<SwipeCellScroller>();
    // The back key goes through to the screen below unless the presenter asks for it.
    view->ignoreBackReason = PostView::IgnoreBackReason::Through;
    Engine::Transform* top = object->transform();
    // Build order is stacking order: the empty plate covers the cells, the indicator lies over the
    // plate, and the header comes last so that it stays visible in all states.
    BuildPager(*view, top);
    BuildEmptyState(*view, top);
    BuildReloadIndicator(*view, top);
    BuildHeader(*view, top);
    return view;
}

}  // namespace

// The path comes from the layer type, the same key by which the layer is found when it is opened.
// A second call returns early, so callers need not know whether another has registered it. Nothing
// is built here: the builder runs when the template is instantiated.
void PostView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PostView);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildViewer(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
