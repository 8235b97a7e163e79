/*
 * Builds the editor's top menu in code and fills it for one picture. BuildTemplate makes the whole
 * object tree once and stores references to its parts on the view; OnOpen wires the back button,
 * and Setup then pours in title, texture, decorations and draft count. The decorations are redrawn
 * as live objects over the thumbnail, each copied from a small template and placed with numbers
 * that are bounded first. The entry buttons carry event codes, while back simply closes the view.
 * Setup may be called again, since it replaces the earlier decorations.
 */
#include "app/ui/coord/CoordMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/UIFlip.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Coord::UiEvent;

constexpr Engine::Color DimColorOfCoordMenu{0, 0, 0, 0.45f};
constexpr Engine::Color PanelColorOfCoordMenu{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color EntryColorOfCoordMenu{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietColorOfCoordMenu{0.55f, 0.55f, 0.6f, 1};
constexpr Engine::Color TextColorOfCoordMenu{0.15f, 0.15f, 0.2f, 1};
// The decorations' positions are in the picture's units, 750 wide.
constexpr float PictureWidthOfCoordMenu = 750;
// Scaled down for the preview this becomes about 433.6, which matches the 434 of PreviewHeight.
constexpr float PictureHeightOfCoordMenu = 1084;

Engine::RectTransform* RectOfCoordMenu(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// Size and offset go straight into the rect, with anchors and pivot left as CreateUI sets them.
// The helpers below build on this one, so a change here moves the whole menu.
Engine::GameObject* BoxOfCoordMenu(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfCoordMenu(go)->SetSizeDelta(size);
    RectOfCoordMenu(go)->SetAnchoredPosition(offset);
    return go;
}

// Labels take no raycasts, so a tap on a button's caption reaches the button's own image instead
// of stopping at the text.
ExTmpText* LabelOfCoordMenu(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                            int fontSize, Engine::Color color) {
    auto* text = BoxOfCoordMenu(name, parent, size, offset)->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    // Titles and labels are shown as they stand, never as markup.
    text->SetSupportRichText(false);
    return text;
}

// The image serves as both the visible plate and the button's target graphic, and the label is
// given the same size so that its text centres on it. Pass labelOut when the caption has to change
// later; it is written only if non-null.
ExButton* ButtonOfCoordMenu(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                            const std::string& label, Engine::Color color, ExTmpText** labelOut = nullptr) {
    Engine::GameObject* go = BoxOfCoordMenu(name, parent, size, offset);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    ExTmpText* text = LabelOfCoordMenu("label", go->transform(), size, {}, 30, Engine::Color::white());
    text->SetText(label);
    if (labelOut) *labelOut = text;
    return button;
}

// The code and the button reference sit on a CoordUIEvent placed on the button's own object.
// Callers can therefore hide the entry through the returned event's game object, as Setup does.
CoordUIEvent* EntryOfCoordMenu(const char* name, Engine::Transform* parent, UiEvent code, Engine::Vector2 offset,
                               const std::string& label, ExTmpText** labelOut = nullptr) {
    ExButton* button = ButtonOfCoordMenu(name, parent, {210, 76}, offset, label, EntryColorOfCoordMenu, labelOut);
    auto* event = button->gameObject()->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
    return event;
}

// Raycasts are off on the drawn parts of all three decoration templates, so a decoration lying
// over the preview does not take touches.
AnimatedImage* GiphyTemplateOfCoordMenu(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfCoordMenu("Giphy", parent, {100, 100}, {});
    go->AddComponent<Engine::RawImage>()->SetRaycastTarget(false);
    auto* gif = go->AddComponent<AnimatedImage>();
    gif->fromOtherUsers = true;
    return gif;
}

// The plate sits on the parent and the text on a child, so the text is drawn over its background.
// Both references must be set on the stamp, because CreateDecoration only hands it values.
TextStamp* TextTemplateOfCoordMenu(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfCoordMenu("TextStamp", parent, {600, 96}, {});
    auto* plate = go->AddComponent<ExImage>();
    plate->SetRaycastTarget(false);
    auto* stamp = go->AddComponent<TextStamp>();
    stamp->background = plate;
    auto* label = BoxOfCoordMenu("Text", go->transform(), {580, 90}, {})->AddComponent<Brivel::UI::NativeText>();
    label->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    label->SetFontSize(44);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    stamp->text = label;
    return stamp;
}

// TextRect is a separate child so that the writing area can be sized and moved without touching
// the balloon picture. Its 300 by 120 is the area that stays when Setup is given a zero size.
Balloon* BalloonTemplateOfCoordMenu(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfCoordMenu("Balloon", parent, {340, 200}, {});
    go->AddComponent<ExImage>()->SetRaycastTarget(false);
    auto* flip = go->AddComponent<UIFlip>();
    Engine::GameObject* area = BoxOfCoordMenu("TextRect", go->transform(), {300, 120}, {});
    auto* label = area->AddComponent<Brivel::UI::NativeText>();
    label->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    label->SetFontSize(36);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor({0, 0, 0, 1});
    label->SetRaycastTarget(false);
    auto* balloon = go->AddComponent<Balloon>();
    balloon->text = label;
    balloon->textRect = RectOfCoordMenu(area);
    balloon->uiFlip = flip;
    return balloon;
}

// Numbers from another user's post: nothing non-finite or absurd reaches the layout.
float FiniteOfCoordMenu(float value, float limit) { return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f; }

}  // namespace

// Returns the view with its references filled but with template texts only. The preview stays at
// scale 1 until Setup applies PreviewSize, so the thumbnail has its intended size only after that
// call.
CoordMenu* CoordMenu::BuildTemplate(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordMenu", parent);
    Brivel::RectTransformExtension::Stretch(RectOfCoordMenu(root));
    root->AddComponent<Engine::Image>()->SetColor(DimColorOfCoordMenu);
    auto* view = root->AddComponent<CoordMenu>();
    view->useCurtain = true;

    Engine::GameObject* panel = BoxOfCoordMenu("panel", root->transform(), {720, 1180}, {0, 0});
    panel->AddComponent<Engine::Image>()->SetColor(PanelColorOfCoordMenu);
    view->titleText = Engine::ObjectRef<ExTmpText>(
        LabelOfCoordMenu("title", panel->transform(), {660, 60}, {0, 540}, 34, TextColorOfCoordMenu));

    // The preview's base size is the drawn size before PreviewSize scales it.
    Engine::GameObject* preview = BoxOfCoordMenu("thumb", panel->transform(),
                                                 {PreviewWidth / PreviewSize.x, PreviewHeight / PreviewSize.y}, {0, 250});
    auto* thumb = preview->AddComponent<ExRawImage>();
    thumb->SetRaycastTarget(false);
    view->thumb = Engine::ObjectRef<ExRawImage>(thumb);
    Engine::GameObject* decorations = BoxOfCoordMenu("decoParent", preview->transform(),
                                                     {PictureWidthOfCoordMenu, PictureHeightOfCoordMenu}, {});
    // Decorations live in a 750 wide space inside a preview whose base width is 300 / 0.56, about
    // 535.7, which gives a factor of about 0.714. With the preview's own 0.56 on top, 750 units
    // end up 300 wide. Changing PreviewWidth or PreviewSize keeps this relation, because both are
    // used here.
    const float toPreview = (PreviewWidth / PreviewSize.x) / PictureWidthOfCoordMenu;
    decorations->transform()->SetLocalScale({toPreview, toPreview, 1});
    view->decoParent = Engine::ObjectRef<Engine::RectTransform>(RectOfCoordMenu(decorations));

    // Two rows of three, with columns at -230, 0 and 230. The entries are 210 wide, which leaves
    // gaps of 20. The first row needs no stored references because Setup never hides those
    // entries.
    Engine::Transform* entries = panel->transform();
    EntryOfCoordMenu("avatarBtn", entries, UiEvent::MenuCustomAvatar, {-230, -60}, "アバター");
    EntryOfCoordMenu("roomBtn", entries, UiEvent::MenuCustomRoom, {0, -60}, "ルーム");
    EntryOfCoordMenu("themeBtn", entries, UiEvent::MenuCustomTheme, {230, -60}, "テーマ");
    view->choiceBtn = Engine::ObjectRef<CoordUIEvent>(EntryOfCoordMenu("choiceBtn", entries, UiEvent::MenuAI, {-230, -160}, "おまかせ"));
    view->logBtn = Engine::ObjectRef<CoordUIEvent>(EntryOfCoordMenu("logBtn", entries, UiEvent::MenuLog, {0, -160}, "過去のコーデ"));
    ExTmpText* draftLabel = nullptr;
    view->draftListBtn = Engine::ObjectRef<CoordUIEvent>(
        EntryOfCoordMenu("draftListBtn", entries, UiEvent::DraftList, {230, -160}, "下書き", &draftLabel));
    view->draftBtnText = Engine::ObjectRef<ExTmpText>(draftLabel);

    // Back and close share the same place and size, so just one of them may be active at a time.
    // The template starts with back, and SetCloseBackButton swaps them.
    view->backBtn = Engine::ObjectRef<ExButton>(
        ButtonOfCoordMenu("backBtn", panel->transform(), {300, 80}, {0, -480}, "戻る", QuietColorOfCoordMenu));
    // The close button leaves the editor.
    ExButton* close = ButtonOfCoordMenu("closeBtn", panel->transform(), {300, 80}, {0, -480}, "閉じる", QuietColorOfCoordMenu);
    auto* closeEvent = close->gameObject()->AddComponent<CoordUIEvent>();
    closeEvent->eventType = UiEvent::ReturnToHome;
    closeEvent->button = Engine::ObjectRef<ExButton>(close);
    close->gameObject()->SetActive(false);
    view->closeBtn = Engine::ObjectRef<ExButton>(close);
    // Hidden entries are wired too, so one shown later raises its code.
    view->collectInactiveButtons = true;

    // Each template is given its builder function rather than a finished object. CreateDecoration
    // tests IsEmpty before using one, so a view without a certain template skips that kind of
    // decoration.
    view->giphyPrefab = Engine::Template<AnimatedImage>(&GiphyTemplateOfCoordMenu);
    view->textPrefab = Engine::Template<TextStamp>(&TextTemplateOfCoordMenu);
    view->balloonPrefab = Engine::Template<Balloon>(&BalloonTemplateOfCoordMenu);
    view->balloonSpriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    return view;
}

// Constructor and destructor are defined here, where the types that the header only
// forward-declares are complete.
CoordMenu::CoordMenu() = default;
CoordMenu::~CoordMenu() = default;

Engine::Task<void> CoordMenu::OnOpen() {
    // Clearing first keeps a second opening from leaving two subscriptions on the back button.
    disposables.Clear();
    if (ExButton* button = backBtn.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([this](const Engine::Rx::Unit&) {
            // A second tap can arrive once the view is already closed; the check makes it do
            // nothing.
            if (!Closed()) Close(false);
        }));
    return CoordViewBase::OnOpen();
}

// Safe order matters for the texture: Record tests it for null before it is moved into the image,
// and it must not be read after that. Every part is looked up through its reference, so a missing
// one is skipped. Hidden entries leave a gap, as the others keep their fixed positions.
void CoordMenu::Setup(bool isCollab, bool isRental, bool isMulti, const std::string& title,
                      std::shared_ptr<Engine::Texture> texture, const std::vector<Coord::DecoItem>& decorations,
                      std::int32_t draftCount) {
    Record("Setup", isCollab, isRental, isMulti, title, texture != nullptr,
           static_cast<std::int32_t>(decorations.size()), draftCount);
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    if (ExRawImage* image = thumb.Get()) image->SetTexture(std::move(texture));
    SetupDecorations(decorations);
    // A rental hides both the automatic choice and the past outfits, while drafts depend on
    // isMulti alone. Each flag is applied in both directions, so a later Setup can bring an entry
    // back.
    if (CoordUIEvent* button = choiceBtn.Get()) button->gameObject()->SetActive(!isRental);
    if (CoordUIEvent* button = logBtn.Get()) button->gameObject()->SetActive(!isRental);
    if (ExRawImage* image = thumb.Get()) image->transform()->SetLocalScale(PreviewSize);
    if (CoordUIEvent* button = draftListBtn.Get()) button->gameObject()->SetActive(!isMulti);
    // Replaces the plain template caption; a count of 3 gives "下書き(3)", and zero is shown as a
    // number too.
    if (ExTmpText* text = draftBtnText.Get()) text->SetText(Engine::Format(DraftFormat, draftCount));
}

// The two calls use opposite values, which keeps the overlapping buttons from being visible
// together.
void CoordMenu::SetCloseBackButton(bool isClose) {
    Record("SetCloseBackButton", isClose);
    if (ExButton* button = closeBtn.Get()) button->gameObject()->SetActive(isClose);
    if (ExButton* button = backBtn.Get()) button->gameObject()->SetActive(!isClose);
}

void CoordMenu::SetupDecorations(const std::vector<Coord::DecoItem>& decorations) {
    Engine::RectTransform* parent = decoParent.Get();
    if (!parent) return;
    // Detaching a child shortens the list, so the walk runs from the last index down and the
    // indices still to come stay valid. The counter is unsigned, hence the i > 0 test with i - 1
    // as the index.
    for (std::size_t i = parent->childCount(); i > 0; --i) {
        // Detached at once, so the new copies are the only children from here on.
        Engine::GameObject* old = parent->GetChild(i - 1)->gameObject();
        old->SetActive(false);
        old->transform()->SetParent(nullptr);
        Engine::Object::Destroy(old);
    }
    for (const Coord::DecoItem& item : decorations) {
        Engine::GameObject* made = CreateDecoration(item, parent);
        // An item that cannot be built is left out, and the ones after it are still placed.
        if (!made) continue;
        Engine::Transform* placed = made->transform();
        // Positions stay in picture units because the parent carries the scale: an x of 375
        // appears 150 from the parent's origin. NaN and infinity become 0, whereas a finite 2e5 is
        // cut to 1e5.
        placed->SetLocalPosition({FiniteOfCoordMenu(item.Position.x, 1e5f), FiniteOfCoordMenu(item.Position.y, 1e5f),
                                  FiniteOfCoordMenu(item.Position.z, 1e5f)});
        // One factor serves x and y, so proportions hold. A negative scale passes through down to
        // -100, and a non-finite one becomes 0, which makes the item invisible.
        const float scale = FiniteOfCoordMenu(item.Scale, 100);
        placed->SetLocalScale({scale, scale, 1});
        placed->SetLocalRotation(Engine::Quaternion::Euler(0, 0, FiniteOfCoordMenu(item.Rotate, 36000)));
    }
}

// Returns the new object already parented but not yet placed, or null when the type has no case
// here or its template is empty. SetupDecorations applies position, scale and rotation afterwards,
// so nothing here should depend on them.
Engine::GameObject* CoordMenu::CreateDecoration(const Coord::DecoItem& item, Engine::Transform* parent) {
    const std::string value = item.Value.value_or("");
    switch (item.DecoType) {
        case Coord::DecoType::Giphy: {
            if (giphyPrefab.IsEmpty()) return nullptr;
            AnimatedImage* gif = giphyPrefab.Instantiate(parent);
            // Set again on the copy before Load, so the flag is in place when loading begins.
            gif->fromOtherUsers = true;
            gif->Load(value, true, false, false, 0);
            gif->gameObject()->SetActive(true);
            return gif->gameObject();
        }
        case Coord::DecoType::Text:
        // Hash tags are drawn just like text stamps; the value is passed on as it is, with no sign
        // added here.
        case Coord::DecoType::HashTag: {
            if (textPrefab.IsEmpty()) return nullptr;
            TextStamp* stamp = textPrefab.Instantiate(parent);
            stamp->Setup(item.TextStampType, value, item.TextColor, item.TextBgColor);
            return stamp->gameObject();
        }
        case Coord::DecoType::Balloon: {
            if (balloonPrefab.IsEmpty()) return nullptr;
            // The entry is null in three cases: no sprite table, no key on the item, or a key the
            // table does not know. All of them take the same path below.
            const BalloonData* entry =
                balloonSpriteHolder && item.BalloonKey ? balloonSpriteHolder->Get(*item.BalloonKey) : nullptr;
            Balloon* balloon = balloonPrefab.Instantiate(parent);
            balloon->Setup(value, entry ? entry->TextRectSize : Engine::Vector2{},
                           entry ? entry->TextPosition : Engine::Vector2{}, item.TextColor, item.TextSize,
                           item.TextAlign, item.IsFlip);
            // The balloon keeps its template's area for a zero size; a key missing from the table
            // has no area at all.
            if (Engine::RectTransform* area = balloon->textRect.Get(); area && !entry) area->SetSizeDelta({0, 0});
            if (auto* image = balloon->gameObject()->GetComponent<Engine::Image>()) {
                // Sprite first, then SetNativeSize, since the native size comes from the sprite.
                // It is skipped without one, which leaves the template's 340 by 200.
                image->SetSprite(entry ? entry->Sprite : nullptr);
                // Without the entry's graphic a plain image would draw a box; nothing is drawn.
                image->SetEnabled(entry && entry->Sprite);
                if (entry && entry->Sprite) image->SetNativeSize();
            }
            return balloon->gameObject();
        }
        default:
            return nullptr;
    }
}

}  // namespace Tamsine::UI
