// The draw confirmations' templates on the 750 x 1334 reference screen, both panels over the
// curtain. The draw confirmation: the shop's name, the spin gauge block with the bonus line, the
// column of draw buttons (each the badge row over a button with the number of draws and the price,
// the undiscounted price struck through beside the discounted one), the ticket button and the
// legal-notice link at the foot, and the block layer over everything. The ticket choice: the two
// tabs with their badges over the tab's items (the four gacha tickets, the divider and the
// ten-draw ticket; the note and the four choice tickets), each item the ticket's icon, name and
// count, the expires-today mark and the button with the tickets one draw uses.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

namespace {

// The ticket screen loads its tab by the same path that ShopTicketConfirmView::RegisterTemplate
// registers, so both uses have to stay on this one constant.
constexpr const char* TabPathOfConfirm = "UI/Shop/ShopTicketConfirmTabItem";
// Leaves 40 units free on each side of the 750-wide reference screen.
constexpr float PanelWidthOfConfirm = 670;
// The blocks down the panel are placed from fixed offsets, so this height has to hold them: the
// buttons end at 782, the ticket button at 906 and the legal link at 1020, 20 above the edge.
constexpr float SpinPanelHeightOfConfirm = 1040;
// Draw buttons the column has room for.
constexpr int SpinButtonSlotsOfConfirm = 3;
// With the 170-high buttons the three slots start at 0, 186 and 372 within the column, which makes
// it 542 high.
constexpr float SpinButtonSpacingOfConfirm = 16;
// Less the tab row and the margins, 850 units remain for a tab's items. The fuller tab needs 574:
// five rows of 110 and the 24-high divider.
constexpr float TicketPanelHeightOfConfirm = 1000;
constexpr float SpinButtonWidthOfConfirm = 600;
// Counts the badge row as well, so the part that takes the tap is 170 - 40 = 130 high.
constexpr float SpinButtonHeightOfConfirm = 170;
constexpr float BadgeRowHeightOfConfirm = 40;
constexpr float TicketRowHeightOfConfirm = 110;
constexpr float TabRowHeightOfConfirm = 90;

constexpr Engine::Color PanelOfConfirm{1, 1, 1, 1};
constexpr Engine::Color InkOfConfirm{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfConfirm{0.55f, 0.55f, 0.6f, 1};
constexpr Engine::Color AccentOfConfirm{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color PaleAccentOfConfirm{1.0f, 0.9f, 0.93f, 1};
constexpr Engine::Color DiamondOfConfirm{0.35f, 0.75f, 0.95f, 1};
constexpr Engine::Color LineOfConfirm{0.9f, 0.89f, 0.92f, 1};
// Colours both the expires-today mark and the note that choice tickets can't be used, so a change
// here shows in both places.
constexpr Engine::Color SoonOfConfirm{0.88f, 0.19f, 0.24f, 1};
constexpr Engine::Color BadgeOfConfirm{0.88f, 0.19f, 0.24f, 1};
// Almost clear, so the screen looks unchanged while the block layer is up.
constexpr Engine::Color BlockOfConfirm{0, 0, 0, 0.01f};
// Fill of the legal-notice button: the button still has a target graphic, but only its text is
// seen.
constexpr Engine::Color ClearOfConfirm{0, 0, 0, 0};
constexpr Engine::Color WhiteOfConfirm{1, 1, 1, 1};

using TemplatePlacement::FillText;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// Coordinates run from the parent's top left corner with y growing downwards, and the anchor
// places the text inside that box. A label as high as its parent with a Middle anchor is therefore
// centred vertically without further sums.
ExTmpText* LabelOfConfirm(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                          int fontSize, Engine::Color color, Engine::TextAnchor anchor, const std::string& value) {
    return PlainTextOn(PlaceTopLeft(name, parent, x, y, width, height), fontSize, color, anchor, value);
}

// The diamond beside a price.
void DiamondOfConfirmAt(Engine::Transform* parent, float x, float y) {
    // Decoration only, so it passes false where the button faces, panels and block layer pass
    // true.
    Panel(PlaceTopLeft("diamond", parent, x, y, 30, 30), DiamondOfConfirm, false);
}

// ---- the draw button

Engine::GameObject* BuildSpinButtonBadge(Engine::Transform* parent) {
    // The shared badge is resized for this row: 36 high in the 40-high row, which leaves 4 units
    // between it and the button below. This is also the builder registered under
    // BadgeTemplatePath, so badges made from the template get the same size and font.
    Engine::GameObject* object = ShopBadgeItem::BuildTemplate(parent, false);
    MoveTopLeft(object, 0, 0, ShopBadgeItem::TemplateWidth, BadgeRowHeightOfConfirm - 4);
    // Used without a check, so BuildTemplate has to put the ShopBadgeItem on the object it
    // returns. Only the label inside it may be absent.
    auto* badge = object->GetComponent<ShopBadgeItem>();
    if (ExTmpText* label = badge->text.Get()) label->SetFontSize(24);
    return object;
}

// Builds one draw button with its badge row above the tappable face and hands each part to the
// ShopSpinButton. The texts start at "0" and the undiscounted layout is the one showing.
ShopSpinButton* BuildSpinButtonOfConfirm(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("ShopSpinButton", parent, 0, 0, SpinButtonWidthOfConfirm, SpinButtonHeightOfConfirm);
    // Built inactive, so the button wakes with its parts in place.
    root->SetActive(false);
    auto* spin = root->AddComponent<ShopSpinButton>();
    Engine::Transform* at = root->transform();

    Engine::GameObject* badges = PlaceTopLeft("shopBadgeRoot", at, 0, 0, SpinButtonWidthOfConfirm, BadgeRowHeightOfConfirm);
    spin->shopBadgeRoot = Engine::ObjectRef<Engine::Transform>(badges->transform());
    // shopBadgePrefab refers to a live badge that already sits in the row, while badgeTemplate is
    // the handle to the same builder by its path. That path is registered by
    // ShopSpinButton::RegisterTemplate, which runs before this function on each route that leads
    // here.
    spin->shopBadgePrefab = Engine::ObjectRef<ShopBadgeItem>(BuildSpinButtonBadge(badges->transform())->GetComponent<ShopBadgeItem>());
    spin->badgeTemplate = Engine::Template<ShopBadgeItem>::Load(ShopSpinButton::BadgeTemplatePath);

    const float buttonHeight = SpinButtonHeightOfConfirm - BadgeRowHeightOfConfirm;
    Engine::GameObject* tap = PlaceTopLeft("spinButton", at, 0, BadgeRowHeightOfConfirm, SpinButtonWidthOfConfirm, buttonHeight);
    auto* button = tap->AddComponent<ExButton>();
    // The graphic is added to the tap object itself, not to the root, so the badge row above is
    // not part of the button's face.
    button->SetTargetGraphic(Panel(tap, AccentOfConfirm, true));
    spin->spinButton = Engine::ObjectRef<ExButton>(button);
    Engine::Transform* face = tap->transform();

    // Right-aligned up to 134, with the unit starting at 138, so the number stays against its unit
    // however many digits it has.
    spin->spinCountText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("spinCountText", face, 24, 0, 110, buttonHeight, 44, WhiteOfConfirm, Engine::TextAnchor::MiddleRight, "0"));
    LabelOfConfirm("spinCountUnit", face, 138, 0, 120, buttonHeight, 34, WhiteOfConfirm, Engine::TextAnchor::MiddleLeft, "回引く");

    // Covers 300 to 580 across the face, inside the 270 to 590 that discountRoot covers. The two
    // price layouts overlap, so only one of them may be active at a time.
    Engine::GameObject* plain = PlaceTopLeft("notDiscountRoot", face, 300, 0, 280, buttonHeight);
    // Centres the 30-unit diamond on the 130-high face: (130 - 30) / 2 = 50 from its top.
    DiamondOfConfirmAt(plain->transform(), 40, (buttonHeight - 30) / 2);
    spin->priceText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("priceText", plain->transform(), 80, 0, 200, buttonHeight, 40, WhiteOfConfirm, Engine::TextAnchor::MiddleLeft, "0"));
    spin->notDiscountRoot = Engine::ObjectRef<Engine::GameObject>(plain);

    // Starts 30 units further left than the plain price because it carries two prices. Inside it
    // the old price ends at 110, the arrow spans 112 to 152, the diamond 156 to 186 and the new
    // price begins at 192.
    Engine::GameObject* discount = PlaceTopLeft("discountRoot", face, 270, 0, 320, buttonHeight);
    spin->originPriceText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("originPriceText", discount->transform(), 0, 0, 110, buttonHeight, 32, WhiteOfConfirm, Engine::TextAnchor::MiddleRight, "0"));
    // The struck-through line over the undiscounted price, faint so the digits stay legible.
    Panel(PlaceTopLeft("strike", discount->transform(), 20, buttonHeight / 2 - 1, 90, 2), {1, 1, 1, 0.6f}, false);
    LabelOfConfirm("arrow", discount->transform(), 112, 0, 40, buttonHeight, 30, WhiteOfConfirm, Engine::TextAnchor::MiddleCenter, "→");
    DiamondOfConfirmAt(discount->transform(), 156, (buttonHeight - 30) / 2);
    spin->discountedPriceText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("discountedPriceText", discount->transform(), 192, 0, 128, buttonHeight, 40, WhiteOfConfirm, Engine::TextAnchor::MiddleLeft, "0"));
    // Hidden at first, which leaves the plain price as the one layout showing.
    discount->SetActive(false);
    spin->discountRoot = Engine::ObjectRef<Engine::GameObject>(discount);

    // Every reference is filled by now. This also hands callers an active button, whether they
    // come through the template or through Build.
    root->SetActive(true);
    return spin;
}

// ---- the draw confirmation

ExButton* FootButtonOfConfirm(const char* name, Engine::Transform* parent, float y, float height, Engine::Color fill,
                              Engine::Color ink, int fontSize, const char* label) {
    // Centres the 600-wide button on the 670-wide panel at x = 35, the same left edge as the
    // column of draw buttons.
    Engine::GameObject* go = PlaceTopLeft(name, parent, (PanelWidthOfConfirm - SpinButtonWidthOfConfirm) / 2, y,
                                          SpinButtonWidthOfConfirm, height);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(go, fill, true));
    FillText(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// Builds the whole draw confirmation and fills the view's references. What depends on the shop,
// namely the gauge block, the bonus line and the ticket button, is left inactive, and so is the
// block layer.
ShopSpinConfirmView* BuildSpinConfirmScreen(Engine::Transform* parent) {
    Engine::GameObject* screen = Stretched("ShopSpinConfirmView", parent);
    auto* view = screen->AddComponent<ShopSpinConfirmView>();
    view->useCurtain = true;
    view->isParts = true;

    // The panel is a child of the stretched screen object, not the screen itself, so the block
    // layer added later can reach past the panel's edges.
    Engine::GameObject* panel = TemplatePlacement::Centered("panel", screen->transform(), {PanelWidthOfConfirm, SpinPanelHeightOfConfirm});
    Panel(panel, PanelOfConfirm, true);
    Engine::Transform* at = panel->transform();

    // Shop names come from the server: shown as written, tags and all.
    view->titleText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("titleText", at, 30, 24, PanelWidthOfConfirm - 60, 70, 34, InkOfConfirm, Engine::TextAnchor::MiddleCenter, ""));

    // Spans 110 to 230, between the title, which ends at 94, and the buttons at 240. Gauge and
    // bonus line are both inside it, so switching this one object hides or shows the block.
    Engine::GameObject* gaugeRoot = PlaceTopLeft("bonusGaugeRoot", at, 0, 110, PanelWidthOfConfirm, 120);
    ShopBonusGauge* gauge = ShopBonusGauge::Build(gaugeRoot->transform(), {560, 44});
    MoveTopLeft(gauge->gameObject(), 55, 10, 560, 44);
    view->bonusGauge = Engine::ObjectRef<ShopBonusGauge>(gauge);
    ShopDetailBonusInfo* info = ShopDetailBonusInfo::Build(gaugeRoot->transform(), {560, 44});
    MoveTopLeft(info->gameObject(), 55, 66, 560, 44);
    // The line has its own switch inside the block: making bonusGaugeRoot active shows the gauge
    // alone until this object is made active too.
    info->gameObject()->SetActive(false);
    view->bonusInfo = Engine::ObjectRef<ShopDetailBonusInfo>(info);
    gaugeRoot->SetActive(false);
    view->bonusGaugeRoot = Engine::ObjectRef<Engine::GameObject>(gaugeRoot);

    // The draw buttons one under the other.
    const float columnHeight =
        SpinButtonSlotsOfConfirm * SpinButtonHeightOfConfirm + (SpinButtonSlotsOfConfirm - 1) * SpinButtonSpacingOfConfirm;
    // The height is worked out for all three slots and everything below is placed from it, so a
    // shop with fewer buttons keeps the ticket button where it is and leaves a gap above it.
    Engine::GameObject* column = PlaceTopLeft("spinButtonRoot", at, (PanelWidthOfConfirm - SpinButtonWidthOfConfirm) / 2, 240,
                                              SpinButtonWidthOfConfirm, columnHeight);
    auto* layout = column->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(SpinButtonSpacingOfConfirm);
    // The group only positions the buttons. With control and forced expansion off they keep their
    // own 600 x 170 and stack from the top with the fixed spacing, instead of being stretched over
    // the free height.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    view->spinButtonRoot = Engine::ObjectRef<Engine::Transform>(column->transform());
    // As with the badges, the prefab reference is a real button already standing in the column,
    // and spinButtonSource is the template handle to the same builder.
    view->spinButtonPrefab = Engine::ObjectRef<ShopSpinButton>(BuildSpinButtonOfConfirm(column->transform()));
    view->spinButtonSource = Engine::Template<ShopSpinButton>::Load(ShopSpinButton::TemplatePath);

    // 240 + 542 + 24 puts it at 806, so it ends at 906, clear of the legal link at 964.
    ExButton* tickets = FootButtonOfConfirm("ticketButton", at, 240 + columnHeight + 24, 100, PaleAccentOfConfirm,
                                            InkOfConfirm, 32, "チケットを使う");
    // Stays hidden until the screen shows it; the link below has a fixed place and doesn't move up
    // meanwhile.
    tickets->gameObject()->SetActive(false);
    view->ticketButton = Engine::ObjectRef<ExButton>(tickets);
    ExButton* legal = FootButtonOfConfirm("openSctButton", at, SpinPanelHeightOfConfirm - 76, 56, ClearOfConfirm,
                                          FaintOfConfirm, 24, "特定商取引法に基づく表記");
    legal->useAnimation = false;
    view->openSctButton = Engine::ObjectRef<ExButton>(legal);

    // Over the whole screen, last, so it takes every touch while shown.
    Engine::GameObject* block = Stretched("blockLayer", screen->transform());
    Panel(block, BlockOfConfirm, true);
    block->SetActive(false);
    view->blockLayer = Engine::ObjectRef<Engine::GameObject>(block);
    return view;
}

// ---- the ticket choice

struct TicketRowOfConfirm {
    // Goes into the item as its ticketType. The name beside it is only written to a label and
    // isn't kept by the item.
    pb::ShopTicketType::Enum type;
    const char* name;
};

// The order here is the order of the rows on the tab and of their entries in view->items.
constexpr TicketRowOfConfirm GachaRowsOfConfirm[] = {
    {pb::ShopTicketType::N, "Nチケット"},
    {pb::ShopTicketType::R, "Rチケット"},
    {pb::ShopTicketType::SR, "SRチケット"},
    {pb::ShopTicketType::SSR, "SSRチケット"},
};
// Kept out of the array because the divider has to be added between the rarity tickets and this
// row.
constexpr TicketRowOfConfirm TenDrawRowOfConfirm{pb::ShopTicketType::MS_10, "10連チケット"};
constexpr TicketRowOfConfirm ChoiceRowsOfConfirm[] = {
    {pb::ShopTicketType::CHOICE_N, "チョイスNチケット"},
    {pb::ShopTicketType::CHOICE_R, "チョイスRチケット"},
    {pb::ShopTicketType::CHOICE_SR, "チョイスSRチケット"},
    {pb::ShopTicketType::CHOICE_SSR, "チョイスSSRチケット"},
};

// Both tabs' contents use this column. Like the draw button column it leaves its children's sizes
// alone and stacks them from the top, but without spacing, so rows of 110 follow each other
// directly.
Engine::GameObject* ColumnOfConfirm(const char* name, Engine::Transform* parent, float y, float height) {
    Engine::GameObject* column = PlaceTopLeft(name, parent, 0, y, PanelWidthOfConfirm, height);
    auto* layout = column->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    return column;
}

// Builds one 630-wide row: icon, name over count, the expires-today mark and the button. The row's
// place comes from the column's layout group, so its own position is given as 0, 0.
ShopTicketConfirmItem* BuildTicketItemOfConfirm(Engine::Transform* parent, const TicketRowOfConfirm& row) {
    Engine::GameObject* root = PlaceTopLeft("ShopTicketConfirmItem", parent, 0, 0, PanelWidthOfConfirm - 40, TicketRowHeightOfConfirm);
    auto* item = root->AddComponent<ShopTicketConfirmItem>();
    // The type is fixed when the row is built and tells the nine rows apart, which otherwise
    // differ only in the name.
    item->ticketType = row.type;
    item->enableTextColor.id = "Text/Primary";
    item->disableTextColor.id = "Text/Secondary";
    Engine::Transform* at = root->transform();

    Engine::GameObject* icon = PlaceTopLeft("ticketImage", at, 10, 23, 64, 64);
    item->ticketImage = Engine::ObjectRef<ExImage>(Panel(icon, WhiteOfConfirm, false));
    LabelOfConfirm("ticketName", at, 90, 10, 300, 46, 28, InkOfConfirm, Engine::TextAnchor::MiddleLeft, row.name);
    // Written with the item's own CountFormat, so the text has its proper form with a count of 0
    // before any set-up.
    item->ticketCountText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("ticketCountText", at, 90, 56, 190, 44, 24, FaintOfConfirm, Engine::TextAnchor::MiddleLeft,
                       Engine::Format(ShopTicketConfirmItem::CountFormat, 0)));
    Engine::GameObject* soon = PlaceTopLeft("expireTodayObject", at, 270, 58, 130, 42);
    Panel(soon, SoonOfConfirm, false);
    FillText(soon, 26, WhiteOfConfirm, Engine::TextAnchor::MiddleCenter, "本日まで");
    soon->SetActive(false);
    item->expireTodayObject = Engine::ObjectRef<Engine::GameObject>(soon);

    // Centred in the row like the icon: (110 - 70) / 2 = 20 for the button and (110 - 64) / 2 = 23
    // for the icon.
    Engine::GameObject* tap = PlaceTopLeft("button", at, 410, 20, 210, 70);
    auto* button = tap->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(tap, PaleAccentOfConfirm, true));
    // Until a set-up says otherwise the item reads as holding none.
    button->SetInteractable(false);
    item->button = Engine::ObjectRef<ExButton>(button);
    // The number is right-aligned up to 70 and the label starts at 74, so the two read as one
    // phrase, such as "10枚で引く". They are separate texts and can be set independently.
    item->useTicketCountText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("useTicketCountText", tap->transform(), 0, 0, 70, 70, 30, InkOfConfirm, Engine::TextAnchor::MiddleRight, "0"));
    item->buttonLabelText = Engine::ObjectRef<ExTmpText>(
        LabelOfConfirm("buttonLabelText", tap->transform(), 74, 0, 136, 70, 26, InkOfConfirm, Engine::TextAnchor::MiddleLeft, "枚で引く"));

    // Lies in the row's last two units, 108 to 110, so it parts this row from the next without
    // adding to the height.
    Panel(PlaceTopLeft("line", at, 0, TicketRowHeightOfConfirm - 2, PanelWidthOfConfirm - 40, 2), LineOfConfirm, false);
    return item;
}

// The label tab of the parts with a count badge at its top right.
Engine::GameObject* BuildTicketTabOfConfirm(Engine::Transform* parent) {
    // Done before the load below, so that the tab doesn't depend on another screen having
    // registered the parts first.
    PartsTemplates::Register();
    TabItem* tab = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem")).Instantiate(parent);
    // Added to the tab's own object, beside its TabItem, so code holding the tab can fetch the
    // badge from the same object.
    auto* badge = tab->gameObject()->AddComponent<TabBadge>();
    Engine::GameObject* mark = TemplatePlacement::Centered("badge", tab->transform(), {48, 34}, {110, 22});
    Panel(mark, BadgeOfConfirm, false);
    badge->text = Engine::ObjectRef<ExTmpText>(
        PlainTextOn(Stretched("count", mark->transform()), 22, WhiteOfConfirm, Engine::TextAnchor::MiddleCenter, "0"));
    badge->badge = Engine::ObjectRef<Engine::GameObject>(mark);
    // No count shows on a tab until its badge is switched on.
    mark->SetActive(false);
    return tab->gameObject();
}

// Builds the ticket choice with the gacha tab's contents showing. Both columns lie at the same
// place in the footer, so whoever changes tab has to activate one and deactivate the other.
ShopTicketConfirmView* BuildTicketConfirmScreen(Engine::Transform* parent) {
    Engine::GameObject* screen = Stretched("ShopTicketConfirmView", parent);
    auto* view = screen->AddComponent<ShopTicketConfirmView>();
    view->useCurtain = true;
    view->isParts = true;

    Engine::GameObject* panel =
        TemplatePlacement::Centered("panel", screen->transform(), {PanelWidthOfConfirm, TicketPanelHeightOfConfirm});
    Panel(panel, PanelOfConfirm, true);
    Engine::Transform* at = panel->transform();

    Engine::GameObject* tabRow = PlaceTopLeft("tabSelector", at, 0, 20, PanelWidthOfConfirm, TabRowHeightOfConfirm);
    const auto built = PartsTemplates::AddStretchedLabelTabs(tabRow, 220);
    // Points the selector at the tab with the count badge. ShopTicketConfirmView::RegisterTemplate
    // registers that path ahead of the screen, so it is known by the time this runs.
    built.tabs->tabTemplate = Engine::Template<TabItem>::Load(TabPathOfConfirm);
    Panel(built.selectorBar, AccentOfConfirm, false);
    view->tabSelector = Engine::ObjectRef<LabelTabSelector>(built.tabs);

    // The tabs' contents; its height stays as first laid out whichever tab is shown.
    const float footerTop = 20 + TabRowHeightOfConfirm + 20;
    Engine::GameObject* footer = PlaceTopLeft("footer", at, 0, footerTop, PanelWidthOfConfirm, TicketPanelHeightOfConfirm - footerTop - 20);
    view->footerLayoutElement = Engine::ObjectRef<Engine::LayoutElement>(footer->AddComponent<Engine::LayoutElement>());
    const float contentHeight = TicketPanelHeightOfConfirm - footerTop - 20;

    Engine::GameObject* gacha = ColumnOfConfirm("gachaTicketBtn", footer->transform(), 0, contentHeight);
    // view->items is filled in screen order over both tabs: entries 0 to 3 are the rarity tickets,
    // 4 the ten-draw ticket and 5 to 8 the choice tickets.
    for (const TicketRowOfConfirm& row : GachaRowsOfConfirm)
        view->items.emplace_back(BuildTicketItemOfConfirm(gacha->transform(), row));
    // The 24-high box is what the layout group places; the 4-high line sits at 10 inside it,
    // centred. separator refers to the box, so hiding it takes away its space along with the line.
    Engine::GameObject* divider = PlaceTopLeft("separator", gacha->transform(), 0, 0, PanelWidthOfConfirm - 40, 24);
    Panel(PlaceTopLeft("line", divider->transform(), 0, 10, PanelWidthOfConfirm - 40, 4), LineOfConfirm, false);
    view->separator = Engine::ObjectRef<Engine::GameObject>(divider);
    view->items.emplace_back(BuildTicketItemOfConfirm(gacha->transform(), TenDrawRowOfConfirm));
    view->gachaTicketBtn = Engine::ObjectRef<Engine::GameObject>(gacha);

    Engine::GameObject* choice = ColumnOfConfirm("choiceTicketBtn", footer->transform(), 0, contentHeight);
    Engine::GameObject* note = PlaceTopLeft("choiceText", choice->transform(), 0, 0, PanelWidthOfConfirm - 40, 80);
    PlainTextOn(note, 24, FaintOfConfirm, Engine::TextAnchor::MiddleCenter, "好きなアイテムを1つ選んで受け取れます");
    view->choiceText = Engine::ObjectRef<Engine::GameObject>(note);
    // The same size as the note above and next to it in the column. An inactive child takes no
    // room in the layout, so showing one of the two and hiding the other leaves the rows below in
    // place.
    Engine::GameObject* notSupported = PlaceTopLeft("choiceNotSupportText", choice->transform(), 0, 0, PanelWidthOfConfirm - 40, 80);
    PlainTextOn(notSupported, 24, SoonOfConfirm, Engine::TextAnchor::MiddleCenter, "このショップではチョイスチケットを使えません");
    notSupported->SetActive(false);
    view->choiceNotSupportText = Engine::ObjectRef<Engine::GameObject>(notSupported);
    for (const TicketRowOfConfirm& row : ChoiceRowsOfConfirm)
        view->items.emplace_back(BuildTicketItemOfConfirm(choice->transform(), row));
    // Deactivated only after its rows are built and added, so the view holds the choice items even
    // while their tab is hidden.
    choice->SetActive(false);
    view->choiceTicketBtn = Engine::ObjectRef<Engine::GameObject>(choice);
    return view;
}

// A path that is already registered is left alone: the first builder stays and repeated calls do
// nothing, which lets each screen register what it needs. The builder is a plain function pointer,
// so lambdas passed here can't capture anything.
void RegisterOfConfirm(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

// The badge's path comes first because the button's builder loads it. The lambda is needed because
// the builder returns the component, while a template has to return the game object.
void ShopSpinButton::RegisterTemplate() {
    RegisterOfConfirm(BadgeTemplatePath, &BuildSpinButtonBadge);
    RegisterOfConfirm(TemplatePath, [](Engine::Transform* parent) { return BuildSpinButtonOfConfirm(parent)->gameObject(); });
}

// Builds directly instead of instantiating the template, but still registers first, since the
// builder loads the badge by its path.
ShopSpinButton* ShopSpinButton::Build(Engine::Transform* parent) {
    RegisterTemplate();
    return BuildSpinButtonOfConfirm(parent);
}

// Registers the draw button's paths before the screen's own, as the screen's builder loads the
// button by path.
void ShopSpinConfirmView::RegisterTemplate() {
    ShopSpinButton::RegisterTemplate();
    RegisterOfConfirm(SubLayerTypeExtension::ToResourcePath(SubLayerType::ShopSpinConfirmView),
                      [](Engine::Transform* parent) { return BuildSpinConfirmScreen(parent)->gameObject(); });
}

void ShopTicketConfirmView::RegisterTemplate() {
    RegisterOfConfirm(TabPathOfConfirm, &BuildTicketTabOfConfirm);
    RegisterOfConfirm(SubLayerTypeExtension::ToResourcePath(SubLayerType::ShopTicketConfirmView),
                      [](Engine::Transform* parent) { return BuildTicketConfirmScreen(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
