// The past-posts panel's built-in template: the two tabs, the bookmark counter and the close
// button on top, the mix note, a grid of post pictures (four a row) with the empty notes over it,
// and the customise button at the bottom. The cell is the post's picture inside its selection
// frame, with the bookmark switch in its top-right corner.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordLogItem.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

namespace {

namespace Parts = CoordTemplateParts;
using Coord::UiEvent;

constexpr Engine::Color PanelColorOfCoordLog{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color CellColorOfCoordLog{1, 1, 1, 1};
constexpr Engine::Color TextColorOfCoordLog{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietTextColorOfCoordLog{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color AccentColorOfCoordLog{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color OffColorOfCoordLog{0.8f, 0.8f, 0.84f, 1};
constexpr Engine::Color CloseColorOfCoordLog{0.88f, 0.87f, 0.9f, 1};

// Sizes are in units of the 750 x 1334 screen, so the panel takes its full width.
constexpr Engine::Vector2 PanelSizeOfCoordLog{750, 760};
// Four cells need 680 of the list's 720 width, and three gaps of 8 or of 10 still fit; a fifth
// cell would need 850 before gaps. Check the row again when changing this or the spacing.
constexpr Engine::Vector2 CellSizeOfCoordLog{170, 220};
// The rim of the selection frame left visible on each side of the picture.
constexpr float FrameWidthOfCoordLog = 6;

// A button over a plate carrying its label.
ExButton* ButtonOfCoordLog(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                           const std::string& text, Engine::Color plate, Engine::Color ink, int fontSize) {
    // The button and its plate sit on one object, and the label is a child of the same size, so
    // the text is laid out over the whole plate.
    Engine::GameObject* go = Parts::Box(name, parent, size, offset);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Parts::Fill(go, plate, true));
    Parts::Label("label", go->transform(), size, {}, fontSize, text, ink);
    return button;
}

CoordUIEvent* EventButtonOfCoordLog(const char* name, Engine::Transform* parent, UiEvent code, Engine::Vector2 size,
                                    Engine::Vector2 offset, const std::string& text, Engine::Color plate,
                                    Engine::Color ink, int fontSize) {
    // Adds an event code to a plain button. CoordLog looks its tabs up by this code, so the two
    // tabs need different ones.
    ExButton* button = ButtonOfCoordLog(name, parent, size, offset, text, plate, ink, fontSize);
    auto* event = button->gameObject()->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
    return event;
}

// Builds one cell under the given parent. It makes both the hidden sample and the cells of the
// list, so the size measured on the sample holds for every cell.
CoordLogItem* BuildCoordLogItem(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Box("CoordLogItem", parent, CellSizeOfCoordLog);
    // Cells hang from the parent's top-left corner, which gives the negative y downwards that
    // ScrollToRow reckons with.
    Brivel::RectTransformExtension::SetAlignment(Parts::Rect(root), Engine::TextAnchor::UpperLeft);
    Parts::Rect(root)->SetSizeDelta(CellSizeOfCoordLog);
    auto* item = root->AddComponent<CoordLogItem>();
    // The whole cell is the tap area.
    auto* tap = root->AddComponent<ExButton>();
    tap->SetTargetGraphic(Parts::Fill(root, CellColorOfCoordLog, true));
    item->button = Engine::ObjectRef<ExButton>(tap);

    // The frame lies under the picture and shows round it.
    Engine::GameObject* frame = Parts::Stretched("selector", root->transform());
    Parts::Fill(frame, AccentColorOfCoordLog, false);
    // Hidden until a bound row's IsSelect turns it on; unbinding the cell hides it again.
    frame->SetActive(false);
    item->selector = frame;

    // 170 - 12 by 220 - 12 gives a picture of 158 x 208, centred, so 6 of the frame shows on every
    // side.
    const Engine::Vector2 inner{CellSizeOfCoordLog.x - 2 * FrameWidthOfCoordLog,
                                CellSizeOfCoordLog.y - 2 * FrameWidthOfCoordLog};
    Engine::GameObject* picture = Parts::Box("rawImage", root->transform(), inner);
    auto* raw = picture->AddComponent<ExRawImage>();
    // The picture covers nearly the whole cell; it takes no touches itself, so they land on the
    // cell's plate.
    raw->SetRaycastTarget(false);
    item->rawImage = Engine::ObjectRef<ExRawImage>(raw);

    // The offset is from the cell's centre: 85 - 34 = 51 and 110 - 34 = 76. The 52 square then
    // ends at 77 and 102, 8 short of the right and top edges.
    Engine::GameObject* mark = Parts::Box("bookmark", root->transform(), {52, 52},
                                          {CellSizeOfCoordLog.x / 2 - 34, CellSizeOfCoordLog.y / 2 - 34});
    auto* toggle = mark->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(Parts::Fill(mark, OffColorOfCoordLog, true));
    Engine::GameObject* on = Parts::Box("on", mark->transform(), {40, 40});
    // The mark stays active; the switch fades it in and out.
    toggle->changeGraphics.emplace_back(Parts::Fill(on, AccentColorOfCoordLog, false));
    item->bookmark = Engine::ObjectRef<ExToggle>(toggle);
    return item;
}

// A vertical scroll view of `size` at `offset` whose content carries the grid.
Engine::ScrollRect* GridOfCoordLog(Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset) {
    // Builds the scroll view without cells; CoordLog::Setup initialises the grid with the row
    // count and cell size.
    Engine::GameObject* scrollObject = Parts::Box("scrollGroup", parent, size, offset);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = Parts::Stretched("viewport", scrollObject->transform());
    Parts::Rect(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    Parts::Fill(viewport, {0, 0, 0, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", viewport->transform());
    Engine::RectTransform* contentRect = Parts::Rect(content);
    // With anchors and pivot at the top-left corner, the content's y is 0 at the top of the list
    // and grows as it scrolls down. MoreLoadCheck adds that y to the viewport's height, so another
    // pivot would shift the point at which more rows are asked for.
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 1});
    auto* grid = content->AddComponent<Brivel::UI::LayoutGroupGrid>();
    grid->spacing = 8;
    grid->spacing2 = 10;
    grid->padding.top = 6;
    grid->padding.bottom = 6;
    // Setup will not initialise the list without a viewport, and the end check and ScrollToRow
    // need the content as well.
    scroll->SetViewport(Parts::Rect(viewport));
    scroll->SetContent(contentRect);
    return scroll;
}

// Builds the whole panel and fills the references CoordLog works through. Parts that depend on the
// session start hidden or blank and are set by Setup and the update calls.
CoordLog* BuildCoordLog(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Stretched("CoordLog", parent);
    auto* view = root->AddComponent<CoordLog>();
    // OnChangeCategory gives the chosen tab the first colour and the other tab the second.
    view->blackPalette.id = "Text/Primary";
    view->grayPalette.id = "Text/Secondary";

    // Offsets inside the panel are from its centre, so top is 380 and -top is the lower edge.
    const float top = PanelSizeOfCoordLog.y / 2;
    // The centre lies (1334 - 760) / 2 = 287 below the screen's centre. The lower edge is then at
    // -287 - 380 = -667, which is the bottom of the screen.
    Engine::GameObject* panel =
        Parts::Box("panel", root->transform(), PanelSizeOfCoordLog, {0, -(1334 - PanelSizeOfCoordLog.y) / 2});
    Parts::Fill(panel, PanelColorOfCoordLog, true);
    Engine::Transform* at = panel->transform();

    // The top row shares one centre line, 50 below the panel's edge. The log tab spans -355 to
    // -185, the bookmark tab -185 to 45, the counter 45 to 185 and the close button 205 to 355, so
    // widening one means moving its neighbours.
    EventButtonOfCoordLog("logTab", at, UiEvent::Log, {170, 72}, {-270, top - 50}, "投稿", PanelColorOfCoordLog,
                          TextColorOfCoordLog, 30);
    EventButtonOfCoordLog("bookmarkTab", at, UiEvent::Bookmark, {230, 72}, {-70, top - 50}, "ブックマーク",
                          PanelColorOfCoordLog, TextColorOfCoordLog, 30);
    // Blank until UpdateBookmarkCount writes the count and the maximum.
    ExTmpText* counter =
        Parts::Label("bookmarkCountText", at, {140, 50}, {115, top - 50}, 28, "", QuietTextColorOfCoordLog);
    view->bookmarkCountText = Engine::ObjectRef<ExTmpText>(counter);
    // The presenter sets the close code in Setup.
    view->closeButton = Engine::ObjectRef<CoordUIEvent>(EventButtonOfCoordLog(
        "closeButton", at, UiEvent::ReturnToHome, {150, 64}, {280, top - 50}, "閉じる", CloseColorOfCoordLog,
        TextColorOfCoordLog, 28));

    ExTmpText* note = Parts::Label("pairSwitchDesc", at, {700, 40}, {0, top - 110}, 22,
                                   "mix・switchではルームとスタンプは引き継がれません", QuietTextColorOfCoordLog);
    // Setup shows the note when isCollab is set.
    note->gameObject()->SetActive(false);
    view->pairSwitchDesc = note->gameObject();

    const Engine::Vector2 listSize{720, 460};
    // The list starts 140 below the panel's top: 380 - 140 - 230 puts its centre at 10, and it
    // spans 240 down to -220.
    const Engine::Vector2 listOffset{0, top - 140 - listSize.y / 2};
    Engine::ScrollRect* scroll = GridOfCoordLog(at, listSize, listOffset);
    // Added to the object that already carries the ScrollRect, since CoordLog reaches the scroll
    // view through this component.
    view->scrollGroup = scroll->gameObject()->AddComponent<Brivel::UI::LayoutGroupScrollRect>();

    // Both empty notes are made after the list and share its centre, so they are drawn over it;
    // SetEmptyState shows one of them at most.
    ExTmpText* none = Parts::Label("none", at, {700, 60}, listOffset, 28, "投稿したコーデがありません",
                                   QuietTextColorOfCoordLog);
    none->gameObject()->SetActive(false);
    view->none = none->gameObject();
    ExTmpText* noneBookmark = Parts::Label("noneBookmark", at, {700, 60}, listOffset, 28,
                                           "ブックマークしたコーデがありません", QuietTextColorOfCoordLog);
    noneBookmark->gameObject()->SetActive(false);
    view->noneBookmark = noneBookmark->gameObject();

    // The centre is at -380 + 80 = -300 and the height 84, so the button spans -258 to -342: 38
    // below the list and 38 above the panel's lower edge.
    view->customBtn = Engine::ObjectRef<ExButton>(ButtonOfCoordLog("customBtn", at, {460, 84},
                                                                   {0, -top + 80}, "このコーデで着替える",
                                                                   AccentColorOfCoordLog, {1, 1, 1, 1}, 30));

    // The hidden sample cell gives the rows their size.
    view->itemPrefab = Engine::ObjectRef<CoordLogItem>(BuildCoordLogItem(at));
    // CreateItem instantiates from this function under the list's content, so the sample itself
    // never becomes a row.
    view->itemSource = Engine::Template<CoordLogItem>(&BuildCoordLogItem);
    return view;
}

}  // namespace

// Has to run before the panel is first created from this path. A template already registered there
// is kept, so repeated calls change nothing.
void CoordLog::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordLog);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordLog(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
