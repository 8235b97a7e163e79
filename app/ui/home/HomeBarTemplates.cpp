// The built-in layouts of the home scene's two bars. The header (200 high at the top): the content
// buttons in its upper row, the feed-kind tabs under them. The footer (140 high at the bottom):
// five slots of 150 — Home, Shop, the create button, Notice, the own profile — with the activity
// pop-up floating above it. Icons are plain shapes drawn here, tinted by their images.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeContentButton.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TabSelector.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Toggle.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;
using namespace TemplatePlacement;

constexpr float HeaderHeightOfHomeBar = 200;
constexpr float FooterHeightOfHomeBar = 140;
// Slot centres lie at multiples of this from the middle of the bar: -300, -150, 0, 150 and 300.
constexpr float SlotWidthOfHomeBar = 150;
constexpr float PopRowWidthOfHomeBar = 112;

constexpr Engine::Color ClearOfHomeBar{0, 0, 0, 0};
constexpr Engine::Color PlateOfHomeBar{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color AccentOfHomeBar{1, 0.36f, 0.54f, 1};
constexpr Engine::Color OffIconOfHomeBar{0.62f, 0.62f, 0.66f, 1};
constexpr Engine::Color CaptionOfHomeBar{0.3f, 0.3f, 0.34f, 1};
constexpr Engine::Color BadgeColorOfHomeBar{0.95f, 0.2f, 0.25f, 1};
constexpr Engine::Color PopPaperOfHomeBar{1, 1, 1, 1};
constexpr Engine::Color PopFrameOfHomeBar{0.75f, 0.73f, 0.8f, 1};
constexpr Engine::Color PopInkOfHomeBar{0.15f, 0.15f, 0.2f, 1};

// Adds an image of type T in a flat colour and returns it as T, so a caller can go on to set a
// sprite or texture. Pass raycast true only where the image itself should receive touches;
// decoration passes false so that it does not cover a button.
template <class T = Engine::Image>
T* FillOfHomeBar(Engine::GameObject* go, Engine::Color color, bool raycast) {
    auto* image = go->AddComponent<T>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// A white mask of the shape over [-1, 1] x [-1, 1] (y up), drawn at 64 x 64 with 2 x 2 samples
// per pixel for soft edges; the image's colour tints it.
std::shared_ptr<Engine::Sprite> ShapeOfHomeBar(const std::function<bool(float, float)>& inside) {
    // The predicate runs 64 x 64 x 4 = 16384 times for one shape, which is why the shapes used in
    // several places below are kept in statics.
    constexpr int Side = 64;
    auto texture = Engine::Texture2D::Create(Side, Side);
    for (int py = 0; py < Side; ++py)
        for (int px = 0; px < Side; ++px) {
            int hits = 0;
            for (int s = 0; s < 4; ++s) {
                // The low bit of s picks the left or right sample and the high bit, in the next
                // line, the lower or upper one, at 0.25 and 0.75 of the pixel. Pixel 0 with s = 0
                // gives 0.25 / 64 * 2 - 1, about -0.992; pixel 32 gives about 0.008, just right of
                // the middle.
                const float x = (static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2)) / Side * 2 - 1;
                const float y = (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2)) / Side * 2 - 1;
                hits += inside(x, y) ? 1 : 0;
            }
            // Coverage goes into alpha alone, in quarters: a pixel with three samples inside gets
            // 0.75. The colour stays white so that the tint comes through unchanged.
            texture->SetPixel(px, py, {1, 1, 1, static_cast<float>(hits) / 4});
        }
    texture->Apply(false);
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, Side, Side), {0.5f, 0.5f});
}

bool InDiscOfHomeBar(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

const std::shared_ptr<Engine::Sprite>& DiscOfHomeBar() {
    // Drawn on the first call and shared from then on by the badges, the pop-up icons and the
    // create button. The radius stops just short of 1 so that the soft edge fits inside the
    // texture.
    static const auto sprite = ShapeOfHomeBar([](float x, float y) { return InDiscOfHomeBar(x, y, 0, 0, 0.98f); });
    return sprite;
}

const std::shared_ptr<Engine::Sprite>& RingOfHomeBar() {
    static const auto sprite = ShapeOfHomeBar([](float x, float y) {
        // The disc minus a smaller one leaves a band from 0.8 to 0.98. At the 76 units the profile
        // tab uses, that is a radius of 30.4 to about 37.2.
        return InDiscOfHomeBar(x, y, 0, 0, 0.98f) && !InDiscOfHomeBar(x, y, 0, 0, 0.8f);
    });
    return sprite;
}

// The icon of a footer tab: a house, a bag, a bell, a person.
std::shared_ptr<Engine::Sprite> TabIconOfHomeBar(Home::UiEvent uiEvent) {
    // Each call draws a new sprite, unlike the cached shapes, so the plain and the selected icon
    // of a tab have one each.
    switch (uiEvent) {
        case Home::UiEvent::Home:
            return ShapeOfHomeBar([](float x, float y) {
                // The roof narrows as y rises: its half-width is 0.5 at y = 0.4 and 0 at y = 0.9.
                // At its foot it is about 0.85, wider than the 0.6 of the walls, which gives the
                // eaves. The walls reach up to 0.1, past the roof's start at 0.05, so no gap opens
                // between them.
                const bool roof = y > 0.05f && y < 0.9f && std::fabs(x) < 0.9f - y;
                const bool body = std::fabs(x) < 0.6f && y > -0.85f && y <= 0.1f;
                const bool door = std::fabs(x) < 0.15f && y > -0.85f && y < -0.35f;
                return (roof || body) && !door;
            });
        case Home::UiEvent::Shop:
            return ShapeOfHomeBar([](float x, float y) {
                const bool body = std::fabs(x) < 0.75f && y > -0.85f && y < 0.3f;
                // A ring centred on the top edge of the bag, cut off below y = 0.3 so that only
                // its upper half shows as the handle; it peaks at 0.8.
                const bool handle = y >= 0.3f && InDiscOfHomeBar(x, y, 0, 0.3f, 0.5f) && !InDiscOfHomeBar(x, y, 0, 0.3f, 0.33f);
                return body || handle;
            });
        case Home::UiEvent::Notice:
            return ShapeOfHomeBar([](float x, float y) {
                const bool dome = y > 0.1f && InDiscOfHomeBar(x, y, 0, 0.1f, 0.6f);
                // The half-width starts at 0.6, matching the radius of the dome where they meet,
                // and grows to 0.6 + 0.6 * 0.4 = 0.84 at the bottom. The small disc below tops out
                // at -0.54, which leaves a thin gap under the rim at -0.5.
                const bool skirt = y > -0.5f && y <= 0.1f && std::fabs(x) < 0.6f + (0.1f - y) * 0.4f;
                return dome || skirt || InDiscOfHomeBar(x, y, 0, -0.72f, 0.18f);
            });
        default:
            return ShapeOfHomeBar([](float x, float y) {
                return InDiscOfHomeBar(x, y, 0, 0.4f, 0.36f) || (y < -0.1f && InDiscOfHomeBar(x, y, 0, -0.95f, 0.8f));
            });
    }
}

const std::shared_ptr<Engine::Sprite>& PlusOfHomeBar() {
    static const auto sprite = ShapeOfHomeBar([](float x, float y) {
        // Two crossed bars, each 1.4 long and 0.28 thick.
        return (std::fabs(x) < 0.14f && std::fabs(y) < 0.7f) || (std::fabs(y) < 0.14f && std::fabs(x) < 0.7f);
    });
    return sprite;
}

// A grey head and shoulders on a pale ground, for a user without a picture.
std::shared_ptr<Engine::Texture2D> DefaultThumbOfHomeBar() {
    constexpr int Side = 96;
    auto texture = Engine::Texture2D::Create(Side, Side);
    for (int py = 0; py < Side; ++py)
        for (int px = 0; px < Side; ++px) {
            // One sample at the centre of each pixel, so the edges are hard here, unlike the
            // shapes above.
            const float x = (static_cast<float>(px) + 0.5f) / Side * 2 - 1;
            const float y = (static_cast<float>(py) + 0.5f) / Side * 2 - 1;
            const bool figure = InDiscOfHomeBar(x, y, 0, 0.25f, 0.36f) || (y < -0.2f && InDiscOfHomeBar(x, y, 0, -1.05f, 0.75f));
            // Both colours are opaque and final: this texture is shown by a raw image tinted
            // white, not used as a mask.
            texture->SetPixel(px, py, figure ? Engine::Color{0.7f, 0.7f, 0.74f, 1} : Engine::Color{0.9f, 0.9f, 0.92f, 1});
        }
    texture->Apply(false);
    return texture;
}

Engine::Image* IconOfHomeBar(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                             std::shared_ptr<Engine::Sprite> sprite, Engine::Color color) {
    // Icons are never raycast targets, so a touch on one reaches the button surface it lies on or
    // under.
    auto* image = FillOfHomeBar(Centered(name, parent, size, offset), color, false);
    image->SetSprite(std::move(sprite));
    return image;
}

// A bar's screen settings: drawn over the feed without hiding it, the back key passed on.
void ScreenOfHomeBar(AbstractSubLayer& screen, TransitionType transition) {
    screen.isParts = true;
    screen.ignoreBackReason = AbstractSubLayer::IgnoreBackReason::Through;
    screen.inTransitionType = transition;
    screen.outTransitionType = transition;
    // Both bars take the same 0.2 in either direction and differ only in the kind of transition:
    // the header fades, the footer uses Bottom.
    screen.inTransitionDuration = 0.2f;
    screen.outTransitionDuration = 0.2f;
}

// ---- the header

HomeContentButton* ContentButtonOfHomeBar(Engine::Transform* parent, Home::UiEvent uiEvent, float x, const char* label) {
    const std::string name = Engine::Enums::ToString(uiEvent);
    // At y = 45 and 72 high the button covers 9 to 81 above the middle of the bar. The tab
    // selector, 90 high at y = -52, covers -97 to -7, so the two rows do not overlap.
    Engine::GameObject* go = Centered(name.c_str(), parent, {130, 72}, {x, 45});
    // The plate is the raycast target that gives the button its touch area; the label is laid over
    // the same 130 x 72.
    FillOfHomeBar(go, PlateOfHomeBar, true);
    go->AddComponent<ExButton>();
    auto* content = go->AddComponent<HomeContentButton>();
    content->eventType = uiEvent;
    CenteredLabel("label", go->transform(), {130, 72}, {}, 26, Engine::Color::white(), label);
    return content;
}

HomeHeaderView* BuildHomeHeaderView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("HomeHeader", parent);
    RectTransformExtension::TopStretch(RectOf(root), HeaderHeightOfHomeBar);
    auto* view = root->AddComponent<HomeHeaderView>();
    ScreenOfHomeBar(*view, TransitionType::Fade);
    Engine::Transform* at = root->transform();

    // Made before the other children so that they are drawn over it. As a raycast target it is hit
    // wherever no button lies above it.
    view->bgImage = FillOfHomeBar(Stretched("bg", at), Engine::Color::white(), true);
    view->darkColor.id = "Background/Base";
    view->lightColorColor.id = "Background/Sub";

    // With a width of 130 the last two buttons span 85 to 215 and 225 to 355, 10 apart. The first
    // ends at -225, which leaves the space up to 85 for the campaign tag.
    view->contentButtons = {ContentButtonOfHomeBar(at, Home::UiEvent::MeetUp, -290, "さがす"),
                            ContentButtonOfHomeBar(at, Home::UiEvent::OpenAchievementHistory, 150, "実績"),
                            ContentButtonOfHomeBar(at, Home::UiEvent::OpenMenu, 290, "メニュー")};

    // Spans -170 to 30, inside the free space between the first two buttons. It starts hidden, and
    // the view gets the object so that it can be switched on.
    Engine::GameObject* campaign = Centered("tagCampaign", at, {200, 52}, {-70, 45});
    FillOfHomeBar(campaign, AccentOfHomeBar, false);
    CenteredLabel("label", campaign->transform(), {200, 52}, {}, 26, Engine::Color::white(), "キャンペーン");
    campaign->SetActive(false);
    view->tagCampaignObject = campaign;
    // An empty object that only marks a place: centred under the menu button, whose lower edge is
    // at y = 9. Move it along with that button.
    view->subMenuTutorialPos = RectOf(Centered("subMenuTutorialPos", at, {10, 10}, {290, 0}));

    Engine::GameObject* tabObject = Centered("meetupTypeSelector", at, {400, 90}, {0, -52});
    auto* tabs = tabObject->AddComponent<LabelTabSelector>();
    Engine::GameObject* tabRow = Centered("tabRoot", tabObject->transform(), {400, 90});
    tabs->root = tabRow->transform();
    // The parts have to be registered before the next line loads the tab template by its path.
    PartsTemplates::Register();
    tabs->tabTemplate = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem"));
    // The marker bar is 6 high at y = -42 in a row 90 high, so it covers -45 to -39 and sits flush
    // with the lower edge of the row.
    Engine::GameObject* bar = Centered("selector", tabRow->transform(), {160, 6}, {0, -42});
    FillOfHomeBar(bar, AccentOfHomeBar, false);
    tabs->selector = RectOf(bar);
    tabs->activeColor.id = "Text/Primary";
    tabs->inactiveColor.id = "Text/Secondary";
    view->meetupTypeSelector = tabs;
    return view;
}

// ---- the footer

struct FooterTabOfHomeBar {
    Home::UiEvent uiEvent;
    float x;
    const char* label;
};

// The x values skip 0, the middle slot, which the create button fills. The order of the entries
// matters as well, since the footer picks tabs out by index.
constexpr FooterTabOfHomeBar FooterTabsOfHomeBar[] = {
    {Home::UiEvent::Home, -2 * SlotWidthOfHomeBar, "ホーム"},
    {Home::UiEvent::Shop, -SlotWidthOfHomeBar, "ショップ"},
    {Home::UiEvent::Notice, SlotWidthOfHomeBar, "お知らせ"},
    {Home::UiEvent::OpenSelfProfile, 2 * SlotWidthOfHomeBar, "マイページ"},
};

// Lifts the icon to make room for the caption: a 56-high icon covers -12 to 44, while the caption,
// 32 high at -38, covers -54 to -22.
constexpr Engine::Vector2 IconAtOfHomeBar{0, 16};

// A tab: the plain icon, the selected icon shown by the toggle, a caption and the tap area.
TabItemData TabOfHomeBar(Engine::Transform* parent, const FooterTabOfHomeBar& entry) {
    const std::string name = Engine::Enums::ToString(entry.uiEvent);
    Engine::GameObject* go = Centered(name.c_str(), parent, {SlotWidthOfHomeBar, FooterHeightOfHomeBar}, {entry.x, 0});
    auto* tab = go->AddComponent<TabItem>();
    const bool profile = entry.uiEvent == Home::UiEvent::OpenSelfProfile;
    Engine::GameObject* look = Stretched("toggle", go->transform());
    auto* toggle = look->AddComponent<Engine::Toggle>();
    // The toggle only displays the selected state. Touches go to the separate button laid over the
    // whole tab below.
    toggle->SetInteractable(false);
    Engine::Image* onIcon;
    // The profile tab has no plain icon, because the footer puts the user's picture there; its
    // selected look is a ring round that picture.
    if (profile) {
        onIcon = IconOfHomeBar("onIcon", look->transform(), {76, 76}, IconAtOfHomeBar, RingOfHomeBar(), AccentOfHomeBar);
    } else {
        IconOfHomeBar("offIcon", go->transform(), {56, 56}, IconAtOfHomeBar, TabIconOfHomeBar(entry.uiEvent), OffIconOfHomeBar);
        onIcon = IconOfHomeBar("onIcon", look->transform(), {56, 56}, IconAtOfHomeBar, TabIconOfHomeBar(entry.uiEvent),
                               AccentOfHomeBar);
        // The selected icon covers the plain one.
        look->transform()->SetAsLastSibling();
    }
    toggle->SetGraphic(onIcon);
    tab->toggle = toggle;
    CenteredLabel("caption", go->transform(), {SlotWidthOfHomeBar, 32}, {0, -38}, 22, CaptionOfHomeBar, entry.label);
    // Added after the icons and the caption so that it lies on top of them and takes touches over
    // the full 150 x 140 slot.
    Engine::GameObject* tap = Stretched("button", go->transform());
    // Fully transparent yet still a raycast target: the button needs a graphic to be hit.
    FillOfHomeBar(tap, ClearOfHomeBar, true);
    tab->button = tap->AddComponent<Engine::Button>();
    return {entry.uiEvent, tab, onIcon};
}

Engine::GameObject* BadgeOfHomeBar(Engine::Transform* tab) {
    // Covers 19 to 41 across and 35 to 57 up, overlapping the upper right corner of the 56-unit
    // icon. It is added above the tap area but is no raycast target, so touches on it still reach
    // the button.
    Engine::GameObject* badge = Centered("badge", tab, {22, 22}, {30, 46});
    FillOfHomeBar(badge, BadgeColorOfHomeBar, false)->SetSprite(DiscOfHomeBar());
    badge->SetActive(false);
    return badge;
}

// One row of the pop-up: the kind's icon and its count.
ExTmpText* PopRowOfHomeBar(Engine::Transform* parent, const char* name, Engine::Color iconColor) {
    Engine::GameObject* row = Centered(name, parent, {PopRowWidthOfHomeBar, 56});
    // The icon ends at x = -23, exactly where the 78-wide count label begins; the label ends at
    // 55, just inside the row's half-width of 56.
    IconOfHomeBar("icon", row->transform(), {30, 30}, {-38, 0}, DiscOfHomeBar(), iconColor);
    // The label has to be a direct child of the row, because ActivityPop switches the label's
    // parent on and off. An extra object between them would leave the icon showing.
    ExTmpText* count = CenteredLabel("count", row->transform(), {78, 56}, {16, 0}, 28, PopInkOfHomeBar, "0");
    row->SetActive(false);
    return count;
}

ActivityPop* ActivityPopOfHomeBar(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("ActivityPop", parent);
    auto* rect = RectOf(go);
    // Anchored to the top centre of the footer with the pivot on its own lower edge, so it floats
    // above the bar and widens evenly to both sides. At rest it is 16 above the bar; Show starts
    // it 20 lower, at -4.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 0});
    // Only the height of 72 lasts, being the 56 of a row plus 8 of padding above and below. The
    // size fitter replaces the width: with one row on it is 12 + 112 + 12 = 136.
    rect->SetSizeDelta({PopRowWidthOfHomeBar, 72});
    rect->SetAnchoredPosition({0, 16});
    // A frame round the paper, so the pop-up stands out on a light feed as on a dark one.
    FillOfHomeBar(go, PopFrameOfHomeBar, false);
    Engine::GameObject* paper = Stretched("paper", go->transform());
    // The inset of 2 on every side lets the frame colour behind the paper show as a border.
    RectOf(paper)->SetOffsetMin({2, 2});
    RectOf(paper)->SetOffsetMax({-2, -2});
    FillOfHomeBar(paper, PopPaperOfHomeBar, false);
    // Without this the layout group would treat the paper as one more cell and line it up beside
    // the rows.
    paper->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // Starts invisible and stays so until Show fades it in. With raycasts blocked off, touches
    // pass through to what lies behind, even while it is visible.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* layout = go->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetPadding({12, 12, 8, 8});
    layout->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    // Rows keep their own 112 x 56; the group only places them side by side. A row that is off
    // takes no space, so the pop-up shrinks to the rows that are on.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    go->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);

    auto* pop = go->AddComponent<ActivityPop>();
    pop->rectTransform = rect;
    pop->canvasGroup = group;
    Engine::Transform* at = go->transform();
    // The rows are made in the order they appear from left to right, which matches the order of
    // ActivityPop's label array. They share one disc sprite, so the colour alone tells the kinds
    // apart.
    pop->likeCountText = PopRowOfHomeBar(at, "like", {1, 0.36f, 0.54f, 1});
    pop->commentCountText = PopRowOfHomeBar(at, "comment", {0.3f, 0.62f, 0.95f, 1});
    pop->mixCountText = PopRowOfHomeBar(at, "mix", {0.58f, 0.4f, 0.9f, 1});
    pop->mashupCountText = PopRowOfHomeBar(at, "mashup", {0.98f, 0.62f, 0.2f, 1});
    pop->followCountText = PopRowOfHomeBar(at, "follow", {0.3f, 0.78f, 0.5f, 1});
    pop->giftCountText = PopRowOfHomeBar(at, "gift", {0.95f, 0.3f, 0.3f, 1});
    pop->questCountText = PopRowOfHomeBar(at, "quest", {0.95f, 0.8f, 0.2f, 1});
    return pop;
}

HomeFooterView* BuildHomeFooterView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("HomeFooter", parent);
    RectTransformExtension::BottomStretch(RectOf(root), FooterHeightOfHomeBar);
    auto* view = root->AddComponent<HomeFooterView>();
    ScreenOfHomeBar(*view, TransitionType::Bottom);

    // Holds everything in the footer except the activity pop-up, which hangs from the root.
    Engine::GameObject* content = Stretched("content", root->transform());
    view->contentRect = RectOf(content);
    Engine::Transform* at = content->transform();
    view->bgImage = FillOfHomeBar<ExImage>(content, Engine::Color::white(), true);
    Engine::GameObject* border = Engine::GameObject::CreateUI("border", at);
    RectTransformExtension::TopStretch(RectOf(border), 2);
    view->borderImage = FillOfHomeBar(border, Engine::Color::white(), false);
    // Only palette ids are stored here, one for dark and one for light; the background and border
    // images themselves start out white.
    view->bgDarkColor.id = "Background/Base";
    view->bgLightColor.id = "Background/Sub";
    view->iconDarkColor.id = "Text/Accent";
    view->iconLightColor.id = "Text/Primary";
    view->borderDarkColor.id = "Line/Separator";
    view->borderLightColor.id = "Text/Secondary";

    Engine::GameObject* tabs = Stretched("tabSelector", at);
    view->tabSelector = tabs->AddComponent<TabSelector>();
    for (const FooterTabOfHomeBar& entry : FooterTabsOfHomeBar) view->tabItemDatas.push_back(TabOfHomeBar(tabs->transform(), entry));
    // These indices follow the order of FooterTabsOfHomeBar: 1 shop, 2 notice, 3 profile.
    // Reordering that table without changing them would put the badges and the picture on the
    // wrong tabs.
    TabItem* shopTab = view->tabItemDatas[1].tabItem.Get();
    TabItem* noticeTab = view->tabItemDatas[2].tabItem.Get();
    TabItem* profileTab = view->tabItemDatas[3].tabItem.Get();

    // The tab's children are the toggle, the caption and the tap area, and the picture is slotted
    // in at index 1. It is therefore drawn over the selection ring but under the caption. Its
    // half-width of 32 covers the ring's inner edge at 30.4, so no gap shows along the sides.
    auto* thumb = FillOfHomeBar<ExRawImage>(Centered("profileThumb", profileTab->transform(), {64, 64}, IconAtOfHomeBar),
                                            Engine::Color::white(), false);
    // Under the tap area, which was made last.
    thumb->transform()->SetSiblingIndex(1);
    view->defaultThumb = DefaultThumbOfHomeBar();
    thumb->SetTexture(view->defaultThumb);
    view->profileThumb = thumb;

    // One badge can stand for several kinds: activity and chat share the one on the notice tab,
    // while the shop has its own.
    view->notifyBadges = {
        {{pb::NotifyBadge::ACTIVITY, pb::NotifyBadge::CHAT}, BadgeOfHomeBar(noticeTab->transform())},
        {{pb::NotifyBadge::SHOP}, BadgeOfHomeBar(shopTab->transform())},
    };
    // An empty marker on the upper edge of the bar, 140 / 2 = 70 above its middle, over the notice
    // slot. The next one does the same for the profile slot.
    view->notificationTutorialPopPos =
        RectOf(Centered("notificationTutorialPopPos", at, {10, 10}, {SlotWidthOfHomeBar, FooterHeightOfHomeBar / 2}));
    view->profileTutorialPopPos = RectOf(
        Centered("profileTutorialPopPos", at, {10, 10}, {2 * SlotWidthOfHomeBar, FooterHeightOfHomeBar / 2}));

    // Fits the free middle slot, 104 of its 150 across, and covers -48 to 56 of the bar's -70 to
    // 70.
    Engine::GameObject* create = Centered("postCreateButton", at, {104, 104}, {0, 4});
    FillOfHomeBar(create, AccentOfHomeBar, true)->SetSprite(DiscOfHomeBar());
    view->postCreateButton = create->AddComponent<ExButton>();
    view->postCreateButtonRect = RectOf(create);
    // The plus takes no touches itself, so a tap on it lands on the disc, which carries the
    // button.
    IconOfHomeBar("plus", create->transform(), {56, 56}, {}, PlusOfHomeBar(), Engine::Color::white());

    // A child of the root, not of the content, so moving or hiding the content alone leaves the
    // pop-up where it is. Being added last, it is drawn over the rest of the footer.
    view->activityPop = ActivityPopOfHomeBar(root->transform());
    return view;
}

// The builder is a plain function pointer, so the lambdas passed in must not capture anything.
void RegisterBarOfHomeBar(SubLayerType type, Engine::GameObject* (*build)(Engine::Transform*)) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(type);
    // The check makes repeated calls harmless: the first builder registered for a path stays.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, build);
}

}  // namespace

void HomeHeaderView::RegisterTemplate() {
    // Passes on the builder without running it. The lambda exists because the builder returns the
    // view, while a template has to return the view's game object.
    RegisterBarOfHomeBar(SubLayerType::HomeHeader,
                         [](Engine::Transform* parent) -> Engine::GameObject* { return BuildHomeHeaderView(parent)->gameObject(); });
}

void HomeFooterView::RegisterTemplate() {
    RegisterBarOfHomeBar(SubLayerType::HomeFooter,
                         [](Engine::Transform* parent) -> Engine::GameObject* { return BuildHomeFooterView(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
