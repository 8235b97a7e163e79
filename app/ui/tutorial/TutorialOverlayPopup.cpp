/*
 * Builds the tutorial overlay in code and shows its hints on request. RegisterTemplate puts
 * BuildOverlay behind the layer's resource path; BuildOverlay makes the fixed bubbles, panels and
 * toast as children and keeps the tail bubbles as templates. OnOpen hides the fixed objects, so
 * the Setup methods must run after that hiding, or what they showed disappears again. For a fixed
 * object they fill in and show the one there is. For a tail bubble they go through CopyTailPop,
 * which makes a new one per call and returns it to the caller.
 */
#include "app/ui/tutorial/TutorialOverlayPopup.h"

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI::Tutorial {

namespace {

using TemplatePlacement::Centered;
using TemplatePlacement::Panel;
using TemplatePlacement::RectOf;

// A colour pair: paper fills a surface, ink draws the text and tints the icon on it. AccentLook's
// paper also serves as a text colour, for the shop panel's title.
struct Look {
    Engine::Color paper;
    Engine::Color ink;
};
constexpr Look BlackLook{{0.12f, 0.12f, 0.14f, 1}, {1, 1, 1, 1}};
constexpr Look WhiteLook{{1, 1, 1, 1}, {0.16f, 0.16f, 0.2f, 1}};
constexpr Look AccentLook{{1, 0.36f, 0.54f, 1}, {1, 1, 1, 1}};

// The body alone, without the tail. BuildTailPop adds half of it to the tail's reach, so a changed
// size still leaves the body touching its tail.
constexpr Engine::Vector2 TailPopBodySize{600, 190};
// Tall enough for five lines of text: the feed's swipe hint has four and a blank one, the item
// list's banners four.
constexpr Engine::Vector2 FixedPopBodySize{640, 240};
constexpr float TailSide = 30;
// Half the diagonal of the tail's square turned on its corner: the tip's distance from its centre.
constexpr float TailReach = TailSide * 0.7071f;
constexpr int PopFontSize = 26;
// The strip at the body's left edge kept for the icon: the text starts 96 units in when an icon
// shows and at TextLeft, 28 units in, when none does.
constexpr float IconColumn = 96;
constexpr float TextLeft = 28;

// A text of the bubble: callers' texts are shown as given, their bold markup drawn bold.
ExTmpText* RichTextOn(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(anchor);
    // Touches are meant for the screen below, so a text must not catch them.
    text->SetRaycastTarget(false);
    text->SetSupportRichText(true);
    return text;
}

// The bubble's body under the pop at the offset: its paper, the icon on the left (hidden) and the
// text beside it.
void BuildBody(TutorialPopObject* pop, Engine::Vector2 size, Engine::Vector2 offset, Look look) {
    Engine::GameObject* body = Centered("Root", pop->transform(), size, offset);
    Panel(body, look.paper, false);
    pop->root = RectOf(body);

    // The icon's centre lies 56 units from the left edge. On the 600 wide body that is -300 + 48 +
    // 8 = -244, so the 64 wide icon covers 24 to 88 and ends 8 units before the text at 96.
    Engine::GameObject* icon = Centered("Icon", body->transform(), {64, 64}, {-size.x / 2 + IconColumn / 2 + 8, 0});
    ExImage* image = Panel(icon, look.ink, false);
    pop->image = image;
    icon->SetActive(false);

    Engine::GameObject* label = TemplatePlacement::Stretched("Text", body->transform());
    // Insets from the body's edges, not a size: the label follows the body, so the tail and the
    // fixed bubbles share these numbers.
    RectOf(label)->SetOffsetMin({TextLeft, 12});
    RectOf(label)->SetOffsetMax({-TextLeft, -12});
    pop->text = RichTextOn(label, PopFontSize, look.ink, Engine::TextAnchor::MiddleLeft);
    pop->textLeft = TextLeft;
    // Only the extra inset is stored, 96 - 28 = 68, because ShowIcon adds it to textLeft.
    pop->iconRoom = IconColumn - TextLeft;
}

// The tail: a square on its corner whose lower half the body covers, so one corner points.
Engine::Transform* BuildTail(Engine::Transform* parent, Engine::Vector2 centre, Look look) {
    // Turned by 45 degrees, the square has its corners about 21.2 units above, below, left and
    // right of its centre. BuildTailPop sets the centre that far from the object, so one corner
    // lands exactly on it.
    Engine::GameObject* tail = Centered("Tail", parent, {TailSide, TailSide}, centre);
    tail->transform()->SetLocalEulerAngles({0, 0, 45});
    Panel(tail, look.paper, false);
    return tail->transform();
}

enum class TailSideKind { Center, Left, Top };

// The object itself has no size and marks the point shown; tail and body are offset from it. The
// tail is made before the body so that the body, the later sibling, covers its inner half.
TutorialPopObject* BuildTailPop(Engine::Transform* parent, const char* name, TailSideKind kind, Look look) {
    Engine::GameObject* go = Centered(name, parent, {0, 0});
    auto* pop = go->AddComponent<TutorialPopObject>();
    pop->SetTemplateName(name);
    const Engine::Vector2 size = TailPopBodySize;
    switch (kind) {
        case TailSideKind::Center:
            // The tip on the object, the body above it.
            pop->tail = BuildTail(go->transform(), {0, TailReach}, look);
            // With a reach of about 21.2 and a body 190 high, the body's centre lies 116.2 above
            // the tip and its lower edge 21.2 above it, level with the tail's centre: half of the
            // square shows.
            BuildBody(pop, size, {0, TailReach + size.y / 2}, look);
            break;
        case TailSideKind::Left:
            // The tip on the object, the body to its right.
            pop->tail = BuildTail(go->transform(), {TailReach, 0}, look);
            // The same sum along x: 21.2 + 300 puts the centre 321.2 to the right of the tip. A
            // tail offset along x also tells KeepOnScreen to turn this bubble sideways instead of
            // up or down.
            BuildBody(pop, size, {TailReach + size.x / 2, 0}, look);
            break;
        case TailSideKind::Top:
            // The tip on the object, the body below it.
            pop->tail = BuildTail(go->transform(), {0, -TailReach}, look);
            // The centre case mirrored: the body's upper edge lies 21.2 below the tip.
            BuildBody(pop, size, {0, -TailReach - size.y / 2}, look);
            break;
    }
    // Copies come hidden: the anchor decides when they show.
    go->SetActive(false);
    return pop;
}

// A bubble without a tail. SetupFixedPop does not go through SetupTailPop, so this one is neither
// placed on an anchor nor fitted into the overlay, and its place here is final.
TutorialPopObject* BuildFixedPop(Engine::Transform* parent, const char* name, bool atTop) {
    Engine::GameObject* go = Centered(name, parent, {0, 0});
    if (atTop) {
        RectOf(go)->SetAnchorMin({0.5f, 1});
        RectOf(go)->SetAnchorMax({0.5f, 1});
        // Measured from the parent's top edge to the bubble's centre: the 240 high body covers 110
        // to 350 units below that edge, whatever the parent's height.
        RectOf(go)->SetAnchoredPosition({0, -230});
    }
    auto* pop = go->AddComponent<TutorialPopObject>();
    pop->SetTemplateName(name);
    BuildBody(pop, FixedPopBodySize, {0, 0}, BlackLook);
    return pop;
}

ExTmpText* Line(Engine::Transform* parent, const char* name, Engine::Vector2 size, Engine::Vector2 offset, int fontSize,
                Engine::Color color, const std::string& value) {
    ExTmpText* text =
        RichTextOn(Centered(name, parent, size, offset), fontSize, color, Engine::TextAnchor::MiddleCenter);
    text->SetText(value);
    return text;
}

// The currency explanation that hangs below the shop's currency display.
BaseTutorialObject* BuildShopPanel(Engine::Transform* parent) {
    Engine::GameObject* go = Centered("shopPopObject", parent, {0, 0});
    auto* panel = go->AddComponent<BaseTutorialObject>();
    panel->SetTemplateName("shopPopObject");
    // Its top edge on the placed point: the panel hangs below the currencies.
    // As narrow as the currency display, so that it stays on screen below it at the right edge.
    Engine::GameObject* body = Centered("Root", go->transform(), {420, 250}, {0, -125});
    Panel(body, WhiteLook.paper, false);
    // The body's upper edge runs through the tail's centre, so the upper corner stands about 21.2
    // units above the panel. Both have the same paper, so it does not matter which is drawn on
    // top.
    BuildTail(go->transform(), {0, 0}, WhiteLook);
    // Offsets count from the body's centre, with its edges at 125 and -125. The title takes 105 to
    // 55, the first text 50 to -20, the second -35 to -105; a taller box has to keep clear of its
    // neighbours.
    Line(body->transform(), "Title", {380, 50}, {0, 80}, 28, AccentLook.paper, "<b>ダイヤとチケット</b>");
    Line(body->transform(), "Diamond", {380, 70}, {0, 15}, 23, WhiteLook.ink,
         "ダイヤはガチャやアイテムの\n購入に使えます");
    Line(body->transform(), "Ticket", {380, 70}, {0, -70}, 23, WhiteLook.ink, "チケットはガチャを\n引くときに使えます");
    return panel;
}

// A ready-made panel in the middle of the screen with a title and an explanation.
Engine::GameObject* BuildDescriptionPanel(Engine::Transform* parent, const char* name, const std::string& title,
                                          const std::string& description) {
    Engine::GameObject* go = Centered(name, parent, {600, 300}, {0, 40});
    Panel(go, WhiteLook.paper, false);
    // The band fills the panel's top: 80 high around 110, it spans 70 to 150, and 150 is half of
    // the panel's 300. The description spans 50 to -130, which leaves 20 units between them.
    Engine::GameObject* band = Centered("Title", go->transform(), {600, 80}, {0, 110});
    Panel(band, AccentLook.paper, false);
    Line(band->transform(), "Text", {560, 70}, {0, 0}, 30, AccentLook.ink, "<b>" + title + "</b>");
    Line(go->transform(), "Description", {560, 180}, {0, -40}, 25, WhiteLook.ink, description);
    return go;
}

// The banner is tied to the middle of the bottom edge, 260 units up. Its label is inset by 8 above
// and below, so 80 of the 96 units hold text.
TutorialToastObject* BuildToast(Engine::Transform* parent) {
    Engine::GameObject* go = Centered("toastPop", parent, {640, 96});
    RectOf(go)->SetAnchorMin({0.5f, 0});
    RectOf(go)->SetAnchorMax({0.5f, 0});
    RectOf(go)->SetAnchoredPosition({0, 260});
    Panel(go, BlackLook.paper, false);
    auto* toast = go->AddComponent<TutorialToastObject>();
    Engine::GameObject* label = TemplatePlacement::Stretched("Text", go->transform());
    RectOf(label)->SetOffsetMin({20, 8});
    RectOf(label)->SetOffsetMax({-20, -8});
    toast->text = RichTextOn(label, PopFontSize, BlackLook.ink, Engine::TextAnchor::MiddleCenter);
    return toast;
}

// Wraps a builder as a template. The builder is copied into the stored function, which outlives
// this call, so it must not refer to a caller's locals; the lambdas passed in BuildOverlay capture
// nothing.
template <class F>
Engine::Template<TutorialPopObject> PopTemplate(F build) {
    return Engine::Template<TutorialPopObject>([build](Engine::Transform* at) { return build(at); });
}

// Fills in the references that OnOpen and the Setup methods read. The fixed objects are still
// active when this returns; hiding them is left to OnOpen.
TutorialOverlayPopup* BuildOverlay(Engine::Transform* parent) {
    Engine::GameObject* root = TemplatePlacement::Stretched("TutorialOverlayPopup", parent);
    auto* overlay = root->AddComponent<TutorialOverlayPopup>();
    // A hint over a screen: what lies below stays shown, native texts included, and takes touches;
    // the back key is for the screen below too.
    overlay->isParts = true;
    overlay->useCurtain = false;
    overlay->notHideNativeText = true;
    overlay->ignoreBackReason = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason::Through;

    Engine::Transform* at = root->transform();
    overlay->coordDescriptionPop =
        BuildDescriptionPanel(at, "coordDescriptionPop", "コーデを投稿しよう",
                              "アイテムを選んでアバターを着せ替え、\nお気に入りのコーデを\nみんなに見てもらおう");
    overlay->multiCoordDescriptionPop =
        BuildDescriptionPanel(at, "multiCoordDescriptionPop", "複数のコーデを投稿しよう",
                              "いくつかのコーデを作って\nひとつの投稿に\nまとめられます");
    overlay->shopPopObject = BuildShopPanel(at);
    overlay->centerPop = BuildFixedPop(at, "centerPop", false);
    overlay->topPop = BuildFixedPop(at, "topPop", true);
    overlay->toastPop = BuildToast(at);
    // The built-in table has no entry for IconType::None, so asking for that type gives no sprite
    // and the bubble shows without an icon.
    overlay->spriteHolder = TutorialSpriteHolder::BuiltIn();

    // One template per side and colour, since a bubble's tail and paper are settled when it is
    // built. A further colour needs a template here and a case in the Setup method that chooses.
    overlay->tailCenterBlackPop = PopTemplate(
        [](Engine::Transform* p) { return BuildTailPop(p, "tailCenterBlackPop", TailSideKind::Center, BlackLook); });
    overlay->tailCenterWhitePop = PopTemplate(
        [](Engine::Transform* p) { return BuildTailPop(p, "tailCenterWhitePop", TailSideKind::Center, WhiteLook); });
    overlay->tailLeftPop =
        PopTemplate([](Engine::Transform* p) { return BuildTailPop(p, "tailLeftPop", TailSideKind::Left, BlackLook); });
    overlay->tailTopPopBlack = PopTemplate(
        [](Engine::Transform* p) { return BuildTailPop(p, "tailTopPopBlack", TailSideKind::Top, BlackLook); });
    overlay->tailTopPopWhite = PopTemplate(
        [](Engine::Transform* p) { return BuildTailPop(p, "tailTopPopWhite", TailSideKind::Top, WhiteLook); });
    return overlay;
}

// Accepts null, so OnOpen can pass a reference's object without a check of its own.
void Hide(Engine::GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

// The hiding comes before the base class's opening is started, so the template's ready-made
// objects are not on view during it. Each reference is tested, so an overlay lacking one of them
// still opens.
Engine::Task<void> TutorialOverlayPopup::OnOpen() {
    if (TutorialPopObject* pop = centerPop.Get()) Hide(pop->gameObject());
    if (TutorialPopObject* pop = topPop.Get()) Hide(pop->gameObject());
    if (BaseTutorialObject* panel = shopPopObject.Get()) Hide(panel->gameObject());
    Hide(coordDescriptionPop.Get());
    Hide(multiCoordDescriptionPop.Get());
    if (TutorialToastObject* toast = toastPop.Get()) Hide(toast->gameObject());
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

void TutorialOverlayPopup::SetupFixedPop(const std::string& text, IconType iconType, FixedPopPosType posType) {
    // The two places are separate objects, so a top and a centre bubble can be up together.
    TutorialPopObject* pop = posType == FixedPopPosType::Top ? topPop.Get() : centerPop.Get();
    if (!pop) return;
    // Init hides the icon and gives the text its full width back; SetImage changes that only when
    // there is a sprite. The bubble is activated last, with its content in place.
    pop->Init();
    pop->SetText(text);
    pop->SetImage(spriteHolder ? spriteHolder->GetIcon(iconType) : nullptr);
    pop->gameObject()->SetActive(true);
}

// Makes one more bubble under the overlay on each call. The overlay keeps no pointer to it, so a
// caller who wants to change or remove the bubble must hold on to the returned one. An empty
// template or an overlay without its object gives null, which callers have to expect.
TutorialPopObject* TutorialOverlayPopup::CopyTailPop(const Engine::Template<TutorialPopObject>& source,
                                                     const std::string& message, Engine::RectTransform* anchor,
                                                     bool follow, Engine::Vector2 tailOffset,
                                                     Engine::Vector2 popOffset) {
    if (source.IsEmpty() || !gameObject()) return nullptr;
    TutorialPopObject* pop = source.Instantiate(transform());
    pop->SetupTailPop(message, anchor, follow, tailOffset, popOffset);
    return pop;
}

TutorialPopObject* TutorialOverlayPopup::SetupTailCenterMessagePop(const std::string& message,
                                                                   Engine::RectTransform* anchor, bool follow,
                                                                   PopColorType color, Engine::Vector2 tailOffset,
                                                                   Engine::Vector2 popOffset) {
    return CopyTailPop(color == PopColorType::White ? tailCenterWhitePop : tailCenterBlackPop, message, anchor, follow,
                       tailOffset, popOffset);
}

TutorialPopObject* TutorialOverlayPopup::SetupTailCenterIconMessagePop(const std::string& message, IconType iconType,
                                                                       Engine::RectTransform* anchor, bool follow,
                                                                       PopColorType color, Engine::Vector2 tailOffset,
                                                                       Engine::Vector2 popOffset) {
    TutorialPopObject* pop = SetupTailCenterMessagePop(message, anchor, follow, color, tailOffset, popOffset);
    // The icon has to come after the set-up, because SetupTailPop starts with Init, which hides
    // it. The body keeps its size and only the text gets narrower, so the fit already made still
    // holds.
    if (pop) pop->SetImage(spriteHolder ? spriteHolder->GetIcon(iconType) : nullptr);
    return pop;
}

TutorialPopObject* TutorialOverlayPopup::SetupTailLeftMessagePop(const std::string& message,
                                                                 Engine::RectTransform* anchor, bool follow,
                                                                 Engine::Vector2 tailOffset,
                                                                 Engine::Vector2 popOffset) {
    // There is a single template for this side, in the black look, hence no colour to choose.
    return CopyTailPop(tailLeftPop, message, anchor, follow, tailOffset, popOffset);
}

TutorialPopObject* TutorialOverlayPopup::SetupTailTopMessagePop(const std::string& message,
                                                                Engine::RectTransform* anchor, bool follow,
                                                                PopColorType color, Engine::Vector2 tailOffset,
                                                                Engine::Vector2 popOffset) {
    return CopyTailPop(color == PopColorType::White ? tailTopPopWhite : tailTopPopBlack, message, anchor, follow,
                       tailOffset, popOffset);
}

// Moves the one shop panel, so a second call takes it to the new anchor. Its body starts 60 units
// below the pivot and its tail's tip about 21.2 higher, some 39 below the pivot. Nothing here
// activates the panel; that rests with the placing call.
void TutorialOverlayPopup::SetupShopTutorialPop(Engine::RectTransform* anchor) {
    if (BaseTutorialObject* panel = shopPopObject.Get()) panel->SetPositionToRectTransform(anchor, ShopPopOffset, true);
}

// The text was set when the panel was built, so showing it is enough. Within this class only
// OnOpen hides it again.
void TutorialOverlayPopup::SetupCoordDescriptionPop() {
    if (Engine::GameObject* panel = coordDescriptionPop.Get()) panel->SetActive(true);
}

// This panel has the same size and place as the other description panel, so showing both lays one
// over the other.
void TutorialOverlayPopup::SetupMultiCoordDescriptionPop() {
    if (Engine::GameObject* panel = multiCoordDescriptionPop.Get()) panel->SetActive(true);
}

// The text goes in before the toast is shown, since SetText may also change the banner's height.
void TutorialOverlayPopup::SetupToastPop(const std::string& text) {
    TutorialToastObject* toast = toastPop.Get();
    if (!toast) return;
    toast->SetText(text);
    toast->gameObject()->SetActive(true);
}

void TutorialOverlayPopup::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::TutorialOverlayPopup);
    // Makes repeated calls harmless: the first registration for the path stays.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(
        path, [](Engine::Transform* parent) -> Engine::GameObject* { return BuildOverlay(parent)->gameObject(); });
}

}  // namespace Tamsine::UI::Tutorial
