// The draw result's templates on the 750 x 1334 reference screen, over a dark backdrop: the owned
// count or the complete mark at the top, the result in the middle (one large tile, or the ten
// slots of a multi draw in rows of 3, 4 and 3; twin slots two by two in five rows), the spin gauge
// with its rate under it, and the footer with close, retry and return at the foot.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"

namespace Tamsine::UI {

namespace {

constexpr float ScreenWidthOfResult = 750;
constexpr float HeaderTopOfResult = 60;
constexpr float StageTopOfResult = 180;
// The stage spans y 180 to 1000, which leaves 20 between it and the gauge block at 1020.
constexpr float StageHeightOfResult = 820;
// The gauge block is 100 high and ends at 1120, 14 above the footer, whose top edge rests at 1334
// - 200 = 1134.
constexpr float GaugeTopOfResult = 1020;
// GachaResultView::FooterStartY is this height negated, which puts the footer just below the
// screen's edge before it slides in. A taller footer needs a lower start, or its top would show
// from the beginning.
constexpr float FooterHeightOfResult = 200;
// Used for spacing only. The tile itself is built with Size::X180 in MultiOfResult, so a change to
// one calls for a change to the other.
constexpr float SlotEdgeOfResult = 180;
constexpr float SlotGapOfResult = 10;
// Twin slots carry two tiles: they are drawn smaller to fit two to a row.
constexpr float TwinSlotScaleOfResult = 0.85f;

constexpr Engine::Color BackdropOfResult{0.12f, 0.1f, 0.18f, 0.94f};
constexpr Engine::Color InkOfResult{1, 1, 1, 1};
constexpr Engine::Color CompleteOfResult{0.96f, 0.77f, 0.26f, 1};
constexpr Engine::Color BonusOfResult{1.0f, 0.65f, 0.19f, 1};
constexpr Engine::Color FooterOfResult{1, 1, 1, 0.08f};
constexpr Engine::Color CloseOfResult{0.45f, 0.45f, 0.52f, 1};
constexpr Engine::Color RetryOfResult{1.0f, 0.36f, 0.54f, 1};

constexpr auto RectOfResult = TemplatePlacement::RectOf;
constexpr auto PlaceInResult = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInResult = TemplatePlacement::Stretched;
constexpr auto PanelOfResult = TemplatePlacement::Panel;

// The centre of a slot of the 3-4-3 rows, from the stage's top-left corner.
Engine::Vector2 SlotCentreOfResult(int index) {
    // Slots 0 to 2 fall in the first row, 3 to 6 in the second and 7 to 9 in the third.
    const int row = index < 3 ? 0 : (index < 7 ? 1 : 2);
    const int column = row == 1 ? index - 3 : (row == 0 ? index : index - 7);
    const int columns = row == 1 ? 4 : 3;
    const float step = SlotEdgeOfResult + SlotGapOfResult;
    // Each row is centred on its own width. Three columns take 3 * 190 - 10 = 560, so the first
    // centre is at 95 + 90 = 185; four take the full 750, and the first centre is at 90. Slot 5 is
    // column 2 of the middle row: x = 90 + 2 * 190 = 470, y = 120 + 240 = 360.
    const float left = (ScreenWidthOfResult - (columns * step - SlotGapOfResult)) / 2 + SlotEdgeOfResult / 2;
    return {left + column * step, 120 + row * (SlotEdgeOfResult + 60)};
}

// The centre of a twin slot, two to a row.
Engine::Vector2 TwinSlotCentreOfResult(int index) {
    // The width of two tiles and the gap between them after scaling: 370 * 0.85 = 314.5. The scale
    // has to be applied here as well, since the item's local scale does not move the centres.
    const float width = (2 * SlotEdgeOfResult + SlotGapOfResult) * TwinSlotScaleOfResult;
    const float gap = 40;
    const float left = (ScreenWidthOfResult - (2 * width + gap)) / 2 + width / 2;
    // Integer division gives the row and the remainder the column. Slot 9 is column 1 of row 4: x
    // = 197.75 + 354.5 = 552.25, y = 90 + 4 * 163 = 742. Its scaled tile ends at 742 + 76.5 =
    // 818.5, just inside the stage height of 820, so there is no room for a larger scale or row
    // gap.
    return {left + (index % 2) * (width + gap), 90 + (index / 2) * (SlotEdgeOfResult * TwinSlotScaleOfResult + 10)};
}

// Places the built item's root with its centre at `centre` of the stage (y down).
void CentreInResult(Engine::GameObject* go, Engine::Vector2 centre) {
    auto* rect = RectOfResult(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({centre.x, -centre.y});
}

// Builds one single-draw stage with its large tile in the middle. GachaResultRoot holds the normal
// and the twin version side by side, and both start inactive until Play turns one on.
GachaOneResultAnimation* SingleOfResult(const char* name, Engine::Transform* parent, bool twin) {
    Engine::GameObject* stage = StretchedInResult(name, parent);
    auto* animation = stage->AddComponent<GachaOneResultAnimation>();
    GachaResultItem* item = twin ? GachaResultItemW::Build(stage->transform(), Size::X350)
                                 : GachaResultItem::Build(stage->transform(), Size::X350);
    item->gameObject()->SetName("resultItem");
    if (twin) item->transform()->SetLocalScale({TwinSlotScaleOfResult, TwinSlotScaleOfResult, 1});
    CentreInResult(item->gameObject(), {ScreenWidthOfResult / 2, StageHeightOfResult / 2});
    animation->resultItem = Engine::ObjectRef<GachaResultItem>(item);
    stage->SetActive(false);
    return animation;
}

// Builds one multi-draw stage with all its slots, whatever number of groups a draw will bring.
GachaMultiResultAnimation* MultiOfResult(const char* name, Engine::Transform* parent, bool twin) {
    Engine::GameObject* stage = StretchedInResult(name, parent);
    auto* animation = stage->AddComponent<GachaMultiResultAnimation>();
    for (int i = 0; i < GachaResultView::MultiSlotCount; ++i) {
        GachaResultItem* item = twin ? GachaResultItemW::Build(stage->transform(), Size::X180)
                                     : GachaResultItem::Build(stage->transform(), Size::X180);
        item->gameObject()->SetName(("slot" + std::to_string(i)).c_str());
        if (twin) item->transform()->SetLocalScale({TwinSlotScaleOfResult, TwinSlotScaleOfResult, 1});
        CentreInResult(item->gameObject(), twin ? TwinSlotCentreOfResult(i) : SlotCentreOfResult(i));
        // The slots are switched off one by one as well as the stage, so activating the stage
        // alone shows no tile.
        item->gameObject()->SetActive(false);
        // The position in resultItems is the slot index that the centre was worked out from, so
        // the order of the list is the reading order on screen.
        animation->resultItems.push_back(Engine::ObjectRef<GachaResultItem>(item));
    }
    stage->SetActive(false);
    return animation;
}

// Serves twice: as the builder of the registered root template and for the sample inside the
// screen. The root itself is left active with its four stages inactive; GachaResultView::OnOpen
// switches the sample off.
Engine::GameObject* BuildRootOfResult(Engine::Transform* parent) {
    PartsTemplates::Register();
    Engine::GameObject* root = StretchedInResult("GachaResultRoot", parent);
    auto* component = root->AddComponent<GachaResultRoot>();
    component->oneResultAnimation = Engine::ObjectRef<GachaOneResultAnimation>(SingleOfResult("oneResult", root->transform(), false));
    component->multiResultAnimation =
        Engine::ObjectRef<GachaMultiResultAnimation>(MultiOfResult("multiResult", root->transform(), false));
    component->oneResultAnimationW =
        Engine::ObjectRef<GachaOneResultAnimation>(SingleOfResult("oneResultW", root->transform(), true));
    component->multiResultAnimationW =
        Engine::ObjectRef<GachaMultiResultAnimation>(MultiOfResult("multiResultW", root->transform(), true));
    return root;
}

// The caller gives only x; every footer button is 300 by 100 and sits 50 down, which centres it in
// the footer's height of 200.
ExButton* FooterButtonOfResult(const char* name, Engine::Transform* parent, float x, Engine::Color color, const char* label) {
    Engine::GameObject* go = PlaceInResult(name, parent, x, 50, 300, 100);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfResult(go, color, true));
    TemplatePlacement::FillText(go, 34, InkOfResult, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

void BuildFooterOfResult(GachaResultView& view, Engine::Transform* parent) {
    Engine::GameObject* footer = Engine::GameObject::CreateUI("footer", parent);
    auto* rect = RectOfResult(footer);
    // Anchored along the bottom edge with the pivot at its foot, so an anchored y of 0 is the
    // resting place and -200 is fully below the screen. ShowFooter slides between the two.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    // The width delta is 0 because the anchors already span the parent's width.
    rect->SetSizeDelta({0, FooterHeightOfResult});
    rect->SetAnchoredPosition({0, 0});
    PanelOfResult(footer, FooterOfResult, false);
    view.footerTransform = Engine::ObjectRef<Engine::RectTransform>(rect);
    view.footerCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(footer->AddComponent<Engine::CanvasGroup>());
    Engine::GameObject* buttons = StretchedInResult("footerButtonRoot", footer->transform());
    view.footerButtonRoot = Engine::ObjectRef<Engine::Transform>(buttons->transform());
    // Close covers x 60 to 360 and retry 390 to 690, leaving 60 free on either side.
    view.closeButton = Engine::ObjectRef<ExButton>(FooterButtonOfResult("closeButton", buttons->transform(), 60, CloseOfResult, "閉じる"));
    view.retryButton = Engine::ObjectRef<ExButton>(FooterButtonOfResult("retryButton", buttons->transform(), 390, RetryOfResult, "もう一回引く"));
    // Return is centred at 225 to 525 and overlaps both others, so it must not be shown together
    // with them. GachaResultView::Init shows either the pair or this one.
    view.returnButton = Engine::ObjectRef<ExButton>(FooterButtonOfResult("returnButton", buttons->transform(), 225, CloseOfResult, "戻る"));
    // Stays off until the sequence reaches ShowFooter.
    footer->SetActive(false);
}

void BuildHeaderOfResult(GachaResultView& view, Engine::Transform* parent) {
    Engine::GameObject* header = PlaceInResult("header", parent, 0, HeaderTopOfResult, ScreenWidthOfResult, 100);
    view.headerCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(header->AddComponent<Engine::CanvasGroup>());
    // Invisible but active: ShowHeader only raises the alpha and does not activate the object.
    view.headerCanvasGroup->SetAlpha(0);
    Engine::GameObject* count = StretchedInResult("ownedItemCountRoot", header->transform());
    view.ownedItemCountRoot = Engine::ObjectRef<Engine::GameObject>(count);
    view.ownedItemCountText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(count, 48, InkOfResult, Engine::TextAnchor::MiddleCenter, ""));
    // Lies over the same area as the owned count, so just one of the two may be active; Init
    // switches them by whether the collection is complete.
    Engine::GameObject* complete = StretchedInResult("completeRoot", header->transform());
    TemplatePlacement::FillText(complete, 52, CompleteOfResult, Engine::TextAnchor::MiddleCenter, "コンプリート");
    complete->SetActive(false);
    view.completeRoot = Engine::ObjectRef<Engine::GameObject>(complete);
}

// The block holds the rate text at y 0 to 48 and the gauge below it. With its centre at 70 and a
// height of 44 the gauge takes 48 to 92, so the two touch without overlapping. Both are 520 wide
// and start at x = (750 - 520) / 2 = 115.
void BuildGaugeOfResult(GachaResultView& view, Engine::Transform* parent) {
    Engine::GameObject* block = PlaceInResult("bonusGauge", parent, 0, GaugeTopOfResult, ScreenWidthOfResult, 100);
    view.bonusGaugeCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(block->AddComponent<Engine::CanvasGroup>());
    Engine::GameObject* rate = PlaceInResult("bonusRateRoot", block->transform(), 115, 0, 520, 48);
    view.bonusRateText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(rate, 28, BonusOfResult, Engine::TextAnchor::MiddleLeft, ""));
    view.bonusRateRoot = Engine::ObjectRef<Engine::GameObject>(rate);
    ShopBonusGauge* gauge = ShopBonusGauge::Build(block->transform(), {520, 44});
    CentreInResult(gauge->gameObject(), {ScreenWidthOfResult / 2, 70});
    // The count reads light on the result's dark backdrop.
    if (ExTmpText* count = gauge->progressText.Get()) count->SetColor(InkOfResult);
    view.bonusGauge = Engine::ObjectRef<ShopBonusGauge>(gauge);
    // Draws without a spin gauge leave the block off; SetupBonusGauge turns it on.
    block->SetActive(false);
}

// Assembles the whole screen and hands its parts to the view, which finds them by these references
// and not by object name.
GachaResultView* BuildScreenOfResult(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInResult("GachaResult", parent);
    PanelOfResult(root, BackdropOfResult, true);
    auto* view = root->AddComponent<GachaResultView>();
    Engine::GameObject* area = StretchedInResult("result", root->transform());
    // The group sits on the content area and not on the root that carries the backdrop. When Hide
    // fades it out between two draws, the items, header, gauge and footer go while the backdrop
    // stays.
    view->rootCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(area->AddComponent<Engine::CanvasGroup>());
    Engine::Transform* at = area->transform();

    BuildHeaderOfResult(*view, at);
    Engine::GameObject* stage = PlaceInResult("gachaResultRootTrans", at, 0, StageTopOfResult, ScreenWidthOfResult, StageHeightOfResult);
    view->gachaResultRootTrans = Engine::ObjectRef<Engine::Transform>(stage->transform());
    // The sample root stays hidden; each result gets a root of its own.
    Engine::GameObject* sample = BuildRootOfResult(stage->transform());
    view->gachaResultRootPrefab = Engine::ObjectRef<GachaResultRoot>(sample->GetComponent<GachaResultRoot>());
    // Loaded by path, which works because RegisterTemplate registers the root's path along with
    // the screen's own.
    view->gachaResultRootSource = Engine::Template<GachaResultRoot>::Load(GachaResultView::ResultRootTemplatePath);
    BuildGaugeOfResult(*view, at);
    BuildFooterOfResult(*view, at);
    return view;
}

// A path that is already taken is left alone, so registering twice does no harm and a template
// registered earlier under the same path keeps its place.
void RegisterOfResult(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

void GachaResultView::RegisterTemplate() {
    RegisterOfResult(ResultRootTemplatePath, &BuildRootOfResult);
    // The builder has to return the GameObject while BuildScreenOfResult returns the view. The
    // lambda captures nothing, so it converts to the plain function pointer that RegisterOfResult
    // takes.
    RegisterOfResult(SubLayerTypeExtension::ToResourcePath(SubLayerType::GachaResult),
                     [](Engine::Transform* parent) { return BuildScreenOfResult(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
