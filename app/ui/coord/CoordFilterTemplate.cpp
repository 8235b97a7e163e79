// The filter panel's built-in template: over the lower part of the finish screen, the two tabs on
// top and under them a sideways list of thumbnails per tab; everything around the lists and
// tabs, the picture above included, is the hold area. A cell is its picture (150 x 217) over a
// coloured plate, its name under it, and the selection frame round both.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/HoldDetector.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordFilterContent.h"
#include "app/ui/coord/CoordFilterItem.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

namespace Parts = CoordTemplateParts;
using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfCoordFilter{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color TextColorOfCoordFilter{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color AccentColorOfCoordFilter{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color PlateColorOfCoordFilter{0.88f, 0.87f, 0.92f, 1};
// The plate of "no filter" and "no blur".
constexpr Engine::Color PlainPlateColorOfCoordFilter{0.84f, 0.93f, 0.9f, 1};

// With 24 kept free at the bottom and 84 + 8 at the top, a list is 420 - 116 = 304 high, which
// leaves room for a cell 267 high. Raising the cell's parts by more than 37 would get them clipped
// by the viewport's mask.
constexpr float PanelHeightOfCoordFilter = 420;
constexpr float TabHeightOfCoordFilter = 84;
constexpr Engine::Vector2 PictureSizeOfCoordFilter{150, 217};
constexpr float FrameWidthOfCoordFilter = 5;
constexpr float LabelHeightOfCoordFilter = 40;
// Comes to 160 x 267: 150 + 2 * 5 wide, and 217 + 40 + 2 * 5 high. The offsets in
// BuildCoordFilterItem are worked out from this size, so picture, name and frame stay aligned when
// one of the parts changes.
constexpr Engine::Vector2 CellSizeOfCoordFilter{PictureSizeOfCoordFilter.x + 2 * FrameWidthOfCoordFilter,
                                                PictureSizeOfCoordFilter.y + LabelHeightOfCoordFilter +
                                                    2 * FrameWidthOfCoordFilter};

// A small picture of a blur kind: a figure before a striped wall, the figure or the wall soft.
std::shared_ptr<Engine::Sprite> BlurPictureOfCoordFilter(pb::BlurOption_BlurTypeEnum type) {
    // Close to the proportions of the cell's picture (60 / 86 is about 0.70, 150 / 217 about
    // 0.69).
    constexpr int Width = 60, Height = 86;
    // The width over which the figure's edge fades: 6 gives a visible blur, 0.6 stays under one
    // pixel and looks sharp. NONE takes the sharp value here and the striped wall below.
    const float figureSoft = type == pb::BlurOption_BlurTypeEnum_FRONT_BLUR ? 6.0f : 0.6f;
    // Works as a switch: above zero, the stripes are replaced by their middle value, so the wall
    // is an even 0.55 + 0.3 * 0.5 = 0.7 instead of swinging between 0.55 and 0.85.
    const float wallSoft = type == pb::BlurOption_BlurTypeEnum_BACK_BLUR ? 0.5f : 0.0f;
    std::vector<Engine::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(Width * Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const float stripe = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.7f);
            const float wall = 0.55f + 0.3f * (wallSoft > 0 ? 0.5f : stripe);
            const float dx = static_cast<float>(x) - Width / 2.0f, dy = static_cast<float>(y) - Height * 0.45f;
            // Negative inside the figure, zero on its outline, positive outside. Halving dy * dy
            // makes it an upright oval, 16 to each side of its centre and about 22.6 up and down.
            const float distance = std::sqrt(dx * dx + dy * dy * 0.5f) - 16.0f;
            // Coverage of the figure: 0.5 on the outline, clamped to 1 inside and 0 outside. With
            // a softness of 6, a distance of -3 gives 1 and +3 gives 0.
            const float figure = std::clamp(0.5f - distance / figureSoft, 0.0f, 1.0f);
            // Mixes each channel from the wall's colour to the figure's (0.95, 0.45, 0.6) by the
            // coverage.
            pixels.emplace_back(wall + (0.95f - wall) * figure, wall * 0.9f + (0.45f - wall * 0.9f) * figure,
                                wall + (0.6f - wall) * figure, 1);
        }
    auto texture = Engine::Texture2D::Create(Width, Height);
    // The loops push Width * Height colours, row by row, which is the count and order the texture
    // is filled with.
    texture->SetPixels(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, Width, Height), {0.5f, 0.5f});
}

// Builds a complete cell under `parent`. It serves both for the hidden sample and as the source of
// the real cells, so whatever a cell needs from the template has to be set in here. Children made
// later are drawn over earlier ones, so the order below matters.
CoordFilterItem* BuildCoordFilterItem(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Box("CoordFilterItem", parent, CellSizeOfCoordFilter);
    auto* item = root->AddComponent<CoordFilterItem>();
    item->defaultColor = PlateColorOfCoordFilter;
    item->idData = {{"", PlainPlateColorOfCoordFilter}, {"None", PlainPlateColorOfCoordFilter}};

    // The whole cell is the tap area.
    auto* plate = root->AddComponent<ExImage>();
    // The same colour as the panel, so the tap area is not seen as a box of its own. The other
    // graphics of the cell are made without a raycast target, which leaves presses to this plate.
    plate->SetColor(PanelColorOfCoordFilter);
    plate->SetRaycastTarget(true);
    auto* tap = root->AddComponent<ExButton>();
    tap->SetTargetGraphic(plate);
    item->button = Engine::ObjectRef<ExButton>(tap);

    // The frame lies under the picture and the name and shows round them.
    Engine::GameObject* frame = Parts::Stretched("frame", root->transform());
    Parts::Fill(frame, AccentColorOfCoordFilter, false);
    // A new cell starts unselected.
    frame->SetActive(false);
    item->frame = frame;
    // Covers the middle of the frame, so that just a rim 5 wide remains visible when the frame is
    // on.
    Engine::GameObject* inner = Parts::Box("inner", root->transform(),
                                           {CellSizeOfCoordFilter.x - 2 * FrameWidthOfCoordFilter,
                                            CellSizeOfCoordFilter.y - 2 * FrameWidthOfCoordFilter});
    Parts::Fill(inner, PanelColorOfCoordFilter, false);

    // Moves the picture up by (267 - 217) / 2 - 5 = 20. Its top edge is then at 128.5, which is 5
    // under the cell's top edge at 133.5, the width of the frame.
    const Engine::Vector2 pictureOffset{0, (CellSizeOfCoordFilter.y - PictureSizeOfCoordFilter.y) / 2 - FrameWidthOfCoordFilter};
    Engine::GameObject* back = Parts::Box("pictureBack", root->transform(), PictureSizeOfCoordFilter, pictureOffset);
    // The background coloured by id, behind the icon; the tap area stays the whole cell.
    auto* backImage = back->AddComponent<ExImage>();
    backImage->SetRaycastTarget(false);
    backImage->SetColor(item->defaultColor);
    item->baseImage = Engine::ObjectRef<ExImage>(backImage);

    // Smaller than the plate, so 15 of the id's colour shows at each side and 22.5 above and
    // below. Keeping the aspect stops icons of another shape from being stretched.
    Engine::GameObject* icon = Parts::Box("iconImage", back->transform(), {120, 172});
    auto* iconImage = icon->AddComponent<ExImage>();
    iconImage->SetRaycastTarget(false);
    iconImage->SetPreserveAspect(true);
    icon->SetActive(false);
    item->iconImage = Engine::ObjectRef<ExImage>(iconImage);

    // As large as the plate and added after the icon, so an active picture hides both of them.
    // Like the icon, it starts inactive.
    Engine::GameObject* picture = Parts::Box("pictureImage", back->transform(), PictureSizeOfCoordFilter);
    auto* pictureImage = picture->AddComponent<ExRawImage>();
    pictureImage->SetRaycastTarget(false);
    picture->SetActive(false);
    item->pictureImage = Engine::ObjectRef<ExRawImage>(pictureImage);

    // The centre lies at -133.5 + 5 + 20 = -108.5, so the name reaches from the frame's inner edge
    // at -128.5 up to -88.5, where the picture ends.
    ExTmpText* label = Parts::Label("label", root->transform(), {PictureSizeOfCoordFilter.x, LabelHeightOfCoordFilter},
                                    {0, -CellSizeOfCoordFilter.y / 2 + FrameWidthOfCoordFilter + LabelHeightOfCoordFilter / 2},
                                    22, "", TextColorOfCoordFilter);
    item->label = Engine::ObjectRef<ExTmpText>(label);
    return item;
}

// A sideways scroll list of cells under the tabs; its content is the cells' parent.
CoordFilterContent* ListOfCoordFilter(const char* name, Engine::Transform* panel) {
    Engine::GameObject* list = Engine::GameObject::CreateUI(name, panel);
    Engine::RectTransform* listRect = Parts::Rect(list);
    // Stretched over the panel, less 24 at the bottom and the tabs plus a gap of 8 at the top.
    listRect->SetAnchorMin({0, 0});
    listRect->SetAnchorMax({1, 1});
    listRect->SetOffsetMin({0, 24});
    listRect->SetOffsetMax({0, -TabHeightOfCoordFilter - 8});
    auto* content = list->AddComponent<CoordFilterContent>();

    Engine::GameObject* viewport = Parts::Stretched("viewport", list->transform());
    // Clips the cells that are scrolled out of the list.
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere over the list, gaps included, move it.
    Parts::Fill(viewport, {0, 0, 0, 0}, true);
    Engine::GameObject* row = Engine::GameObject::CreateUI("contentRoot", viewport->transform());
    Engine::RectTransform* rowRect = Parts::Rect(row);
    // Tied to the left edge and as high as the viewport. With the pivot on the left, the row grows
    // to the right as cells are added. The width of 750 is a starting value that the size fitter
    // below replaces.
    rowRect->SetAnchorMin({0, 0});
    rowRect->SetAnchorMax({0, 1});
    rowRect->SetPivot({0, 0.5f});
    rowRect->SetSizeDelta({750, 0});
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(14);
    layout->SetPadding({24, 24, 0, 0});
    layout->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The layout just places the cells and leaves their size of 160 x 267 alone. Without these
    // settings it could squeeze them or spread them over the row.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Keeps the row as wide as its cells, which gives the scroll view its range. Five cells make
    // 48 of padding + 5 * 160 + 4 * 14 = 904.
    row->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetViewport(Parts::Rect(viewport));
    scroll->SetContent(rowRect);
    content->contentRoot = Engine::ObjectRef<Engine::Transform>(row->transform());

    // The hidden sample cell, outside the row so it takes no place in it.
    CoordFilterItem* sample = BuildCoordFilterItem(list->transform());
    sample->gameObject()->SetActive(false);
    content->itemPrefab = Engine::ObjectRef<CoordFilterItem>(sample);
    // Holds the build function itself, not the sample, so changes made to the sample do not reach
    // cells made from this source.
    content->itemSource = Engine::Template<CoordFilterItem>(&BuildCoordFilterItem);
    return content;
}

// Assembles the whole view and fills in the references CoordFilter works with. The hold area is
// made before the panel, so the tabs and lists lie over it and get their touches first.
CoordFilter* BuildCoordFilter(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Stretched("CoordFilter", parent);
    auto* view = root->AddComponent<CoordFilter>();

    // Behind everything: a press anywhere outside the tabs and lists shows the bare picture.
    Engine::GameObject* holdArea = Parts::Stretched("holdDetector", root->transform());
    Parts::Fill(holdArea, {0, 0, 0, 0}, true);
    auto* hold = holdArea->AddComponent<HoldDetector>();
    hold->holdSec = 0.5f;
    view->holdDetector = Engine::ObjectRef<HoldDetector>(hold);

    Engine::GameObject* panel = Engine::GameObject::CreateUI("rootCanvasGroup", root->transform());
    RectTransformExtension::BottomStretch(Parts::Rect(panel), PanelHeightOfCoordFilter);
    // The background takes no touches, so a press on a bare part of the panel falls through to the
    // hold area behind it.
    Parts::Fill(panel, PanelColorOfCoordFilter, false);
    // The group sits on the panel, and the hold area is its sibling. Fading the group therefore
    // affects the tabs and lists but not the detector.
    view->rootCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(panel->AddComponent<Engine::CanvasGroup>());

    Engine::GameObject* tabObject = Engine::GameObject::CreateUI("tabSelector", panel->transform());
    RectTransformExtension::TopStretch(Parts::Rect(tabObject), TabHeightOfCoordFilter);
    auto* tabs = tabObject->AddComponent<LabelTabSelector>();
    Engine::GameObject* tabRow = Parts::Box("tabRoot", tabObject->transform(), {2 * CoordFilter::TabSpacing, TabHeightOfCoordFilter});
    tabs->root = tabRow->transform();
    // Has to come before the load in the next statement, which finds the tab by its registered
    // path.
    PartsTemplates::Register();
    tabs->tabTemplate = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem"));
    // Its centre is at -42 + 6 = -36, so the 6 high bar ends 3 above the bottom edge of the tab
    // row.
    Engine::GameObject* bar = Parts::Box("selector", tabRow->transform(), {180, 6}, {0, -TabHeightOfCoordFilter / 2 + 6});
    Parts::Fill(bar, AccentColorOfCoordFilter, false);
    tabs->selector = Engine::ObjectRef<Engine::RectTransform>(Parts::Rect(bar));
    tabs->activeColor.id = "Text/Primary";
    tabs->inactiveColor.id = "Text/Secondary";
    view->tabSelector = Engine::ObjectRef<LabelTabSelector>(tabs);

    // Both lists get the same anchors and offsets and so lie on top of each other; while both are
    // active, the blur list is in front.
    view->filterContent = Engine::ObjectRef<CoordFilterContent>(ListOfCoordFilter("filterContent", panel->transform()));
    view->blurContent = Engine::ObjectRef<CoordFilterContent>(ListOfCoordFilter("blurContent", panel->transform()));
    // Draws the three thumbnails anew for each view that is built, 60 * 86 = 5160 pixels apiece.
    for (auto type : {pb::BlurOption_BlurTypeEnum_NONE, pb::BlurOption_BlurTypeEnum_FRONT_BLUR,
                      pb::BlurOption_BlurTypeEnum_BACK_BLUR})
        view->blurThumbData.push_back({type, BlurPictureOfCoordFilter(type)});
    return view;
}

}  // namespace

// Can be called repeatedly: a template already registered at the path is kept. Registering builds
// nothing yet; the view is made when the stored function is called with a parent.
void CoordFilter::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordFilter);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordFilter(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
