// The chat's message cells built in code: a row that sizes itself to its content, the partner's icon
// on the left, the balloon or picture, and the time with the read mark beside it.

#include <cmath>
#include <memory>

#include "app/ui/chat/ChatCellTemplates.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatMessageBalloon.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatReadItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Chat {

namespace {

using namespace TemplatePlacement;

constexpr Engine::Color OwnOfChat{0.99f, 0.82f, 0.88f, 1};
constexpr Engine::Color OtherOfChat{0.94f, 0.94f, 0.96f, 1};
constexpr Engine::Color InkOfChat{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color SubInkOfChat{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color TimeInkOfChat{0.3f, 0.3f, 0.36f, 1};
constexpr Engine::Color AccentOfChat{0.92f, 0.36f, 0.52f, 1};
constexpr Engine::Color PillOfChat{0.86f, 0.86f, 0.9f, 1};
constexpr Engine::Color ClearOfChat{0, 0, 0, 0};
constexpr Engine::Color WhiteOfChat{1, 1, 1, 1};

constexpr float IconSideOfChat = 72;
constexpr float RowPadOfChat = 24;

// Compares squared distances, which spares a square root; a point exactly on the rim counts as
// inside.
constexpr auto IsNearOfChat = [](float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
};

// A grey figure on a light disc: the partner without a picture.
std::shared_ptr<Engine::Texture2D> DefaultThumbOfChat() {
    // Drawn on the first call and kept for the life of the process. Every icon gets this same
    // texture, so changing its pixels later would change them all.
    static const std::shared_ptr<Engine::Texture2D> texture = [] {
        constexpr int Side = 72;
        auto made = Engine::Texture2D::Create(Side, Side);
        for (int py = 0; py < Side; ++py)
            for (int px = 0; px < Side; ++px) {
                // The pixel's centre on a scale from -1 to 1: with 72 pixels, px 0 gives about
                // -0.986 and px 71 about 0.986, so the drawing is symmetric and a circle of radius
                // 1 just fits the square.
                const float x = (static_cast<float>(px) + 0.5f) / Side * 2 - 1;
                const float y = (static_cast<float>(py) + 0.5f) / Side * 2 - 1;
                const bool disc = IsNearOfChat(x, y, 0, 0, 1);
                // Head and shoulders are two circles. The head reaches from y -0.11 to 0.61 and
                // the shoulders end at -0.30, which leaves a light gap as the neck. The shoulders'
                // centre lies below the disc, and the disc test in the next statement cuts off
                // what would stick out.
                const bool figure = IsNearOfChat(x, y, 0, 0.25f, 0.36f) || (y < -0.2f && IsNearOfChat(x, y, 0, -1.05f, 0.75f));
                made->SetPixel(px, py, !disc ? ClearOfChat : figure ? Engine::Color{0.7f, 0.7f, 0.74f, 1}
                                                                    : Engine::Color{0.9f, 0.9f, 0.92f, 1});
            }
        made->Apply(false);
        return made;
    }();
    return texture;
}

// The row: hung from the top of the list, as tall as its tallest child, children aligned by sender.
template <class Cell>
Cell* RowOfChat(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    // Only a starting height: the size fitter added below replaces it with the layout's preferred
    // height once the row is laid out.
    Brivel::RectTransformExtension::TopStretch(RectOf(root), height);
    auto* cell = root->AddComponent<Cell>();
    auto* layout = root->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetPadding(Engine::RectOffset(static_cast<int>(RowPadOfChat), static_cast<int>(RowPadOfChat), 12, 12));
    layout->SetSpacing(12);
    // The group places the children but leaves their sizes alone, so a cell must size its own
    // balloon or picture. The row then follows: a child 240 high plus the padding of 12 above and
    // below makes 264.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // A starting value; the GIF and deleted sticker cells pass a right and a left alignment to
    // BindMessage with each record.
    layout->SetChildAlignment(Engine::TextAnchor::LowerLeft);
    root->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // Compiled only for cells derived from NativeChatMessageCell, so this builder also accepts a
    // cell type that has no such field.
    if constexpr (std::is_base_of_v<NativeChatMessageCell, Cell>) cell->selfHorizontalLayout = layout;
    return cell;
}

ExTmpText* LabelOfChat(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                       int size, Engine::Color color, Engine::TextAnchor anchor, const char* value) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    return TemplatePlacement::PlainTextOn(go, size, color, anchor, value);
}

NativeChatUserIcon* UserIconOfChat(Engine::Transform* row) {
    Engine::GameObject* go = NativeChatUserIcon::BuildTemplate(row, IconSideOfChat);
    // BuildTemplate leaves the icon centred in its parent, so it is anchored again here. In a
    // message row the layout group then decides its place; the typing row has no group and moves
    // the icon once more.
    MoveTopLeft(go, 0, 0, IconSideOfChat, IconSideOfChat);
    return go->GetComponent<NativeChatUserIcon>();
}

// The time over the read mark's place; the cell moves it beside its content by sender.
NativeChatReadItem* ReadItemOfChat(Engine::Transform* content) {
    Engine::GameObject* go = PlaceTopLeft("ReadItem", content, 0, 0, 100, 84);
    auto* item = go->AddComponent<NativeChatReadItem>();
    item->itemRect = RectOf(go);
    // The item's 84 units split into two halves of 42. The mark sits at the bottom of the half at
    // y 0 and the time at the top of the half at y 42, so the two texts meet in the middle.
    Engine::GameObject* container = PlaceTopLeft("ReadContainer", go->transform(), 0, 0, 100, 42);
    Engine::GameObject* mark = Stretched("ReadObj", container->transform());
    LabelOfChat("Text", mark->transform(), 0, 0, 100, 42, 26, InkOfChat, Engine::TextAnchor::LowerCenter, "既読");
    // Hidden until the message counts as read. The cell gets the mark and not its container, so
    // switching it moves neither the container nor the time.
    mark->SetActive(false);
    item->readObj = mark;
    item->dateText = LabelOfChat("DateText", go->transform(), 0, 42, 100, 42, 24, TimeInkOfChat,
                                 Engine::TextAnchor::UpperCenter, "");
    return item;
}

// The balloon: its mirrored picture under the content.
NativeChatMessageBalloon* BalloonOfChat(Engine::Transform* row, float width, float height) {
    Engine::GameObject* go = PlaceTopLeft("MessageBalloon", row, 0, 0, width, height);
    auto* balloon = go->AddComponent<NativeChatMessageBalloon>();
    // A child of its own, so that mirroring it does not turn the text around. It has to be created
    // before the content: later siblings draw over earlier ones, and the builders add labels and
    // buttons after this function returns.
    Engine::GameObject* bg = Stretched("BgRect", go->transform());
    balloon->bgRect = RectOf(bg);
    balloon->background = Panel(bg, OtherOfChat, false);
    // The tail at the lower left; mirrored it points right.
    Engine::GameObject* tail = PlaceTopLeft("Tail", bg->transform(), 0, 0, 16, 16);
    // Pinned to the background's lower left corner instead of the top, so the tail stays at the
    // bottom when the balloon grows. Its right edge is at x 12 and it is 16 wide, so it covers -4
    // to 12: 4 units stick out and 12 overlap the balloon.
    auto* tailRect = RectOf(tail);
    tailRect->SetAnchorMin({0, 0});
    tailRect->SetAnchorMax({0, 0});
    tailRect->SetPivot({1, 0});
    tailRect->SetAnchoredPosition({12, 0});
    Panel(tail, OtherOfChat, false);
    balloon->ownColor = OwnOfChat;
    balloon->otherColor = OtherOfChat;
    return balloon;
}

ExButton* ClearButtonOfChat(Engine::GameObject* go) {
    // A button needs a graphic to receive presses, so a fully transparent image covers its whole
    // rect.
    ExImage* image = Panel(go, ClearOfChat, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useAnimation = false;
    button->useDisablePanel = false;
    return button;
}

Engine::GameObject* BuildMessageItem(Engine::Transform* parent) {
    auto* cell = RowOfChat<NativeChatMessageItem>("NativeChatMessageItem", parent, 120);
    Engine::Transform* row = cell->transform();
    cell->userIcon = UserIconOfChat(row);
    NativeChatMessageBalloon* balloon = BalloonOfChat(row, 200, 80);
    cell->messageBalloon = balloon;
    // The cell's widest label, one line high to begin with. The offset of 34 and 22 keeps the text
    // off the balloon's edge and clear of the tail.
    Engine::GameObject* labelObject = PlaceTopLeft("Label", balloon->transform(), 34, 22, NativeChatMessageItem::MaxLabelWidth, 36);
    auto* label = labelObject->AddComponent<Brivel::UI::NativeText>();
    label->SetFontSize(28);
    label->SetColor(InkOfChat);
    label->SetAlignment(Engine::TextAnchor::UpperLeft);
    label->SetRaycastTarget(false);
    // Another user's text shows as typed: tags are not markup.
    label->SetSupportRichText(false);
    // Lines break at the label's width and run on below its rect instead of being cut, so a long
    // message stays whole and the balloon can be sized to it.
    label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    label->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    label->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    cell->label = label;
    // Covers the whole balloon and comes after the label, which takes no raycasts itself, so a
    // press on the text reaches this button.
    cell->selfButton = ClearButtonOfChat(Stretched("SelfButton", balloon->transform()));
    // Hung from the balloon and not from the row: the layout group arranges only its direct
    // children, so the time takes no part in the row's width or height and follows the balloon to
    // either side.
    cell->readItem = ReadItemOfChat(balloon->transform());
    return cell->gameObject();
}

Engine::GameObject* BuildGifItem(Engine::Transform* parent) {
    constexpr float Side = 240;
    // The picture's side plus the row's padding of 12 above and below: 240 + 24 = 264.
    auto* cell = RowOfChat<NativeChatGifItem>("NativeChatGifItem", parent, Side + 24);
    Engine::Transform* row = cell->transform();
    cell->userIcon = UserIconOfChat(row);
    // The row's direct child is this box, not the image, so the layout works with the box while
    // the image inside takes the size of its GIF.
    Engine::GameObject* box = PlaceTopLeft("GifBox", row, 0, 0, Side, Side);
    // Of a fixed size: the animated image sizes it to the GIF within that square.
    Engine::GameObject* go = PlaceTopLeft("GifImage", box->transform(), 0, 0, Side, Side);
    go->AddComponent<Engine::RawImage>()->SetRaycastTarget(false);
    auto* animated = go->AddComponent<AnimatedImage>();
    // A sticker another user sent: the loader's limits for such GIFs hold.
    animated->fromOtherUsers = true;
    // The cell reaches the animated image through this component: UpdateData reads animatedImage
    // from it and loads nothing when either reference is unset.
    auto* gif = go->AddComponent<StampView::GifImage>();
    gif->animatedImage = animated;
    cell->gifImage = gif;
    cell->readItem = ReadItemOfChat(box->transform());
    return cell->gameObject();
}

Engine::GameObject* BuildDeletedStampItem(Engine::Transform* parent) {
    auto* cell = RowOfChat<NativeChatDeletedStampItem>("NativeChatDeletedStampItem", parent, 144);
    Engine::Transform* row = cell->transform();
    cell->userIcon = UserIconOfChat(row);
    // With the padding of 12 above and below, 120 gives the row's starting height of 144. The text
    // inside is inset by 12 on both sides: 12 + 276 + 12 = 300.
    Engine::GameObject* box = PlaceTopLeft("Placeholder", row, 0, 0, 300, 120);
    Panel(box, PillOfChat, false);
    // Written once here, since the wording is the same for every message; the cell's UpdateData
    // does not touch it.
    LabelOfChat("Text", box->transform(), 12, 0, 276, 120, 22, SubInkOfChat, Engine::TextAnchor::MiddleCenter,
                NativeChatDeletedStampItem::PlaceholderText);
    cell->readItem = ReadItemOfChat(box->transform());
    return cell->gameObject();
}

Engine::GameObject* BuildVoiceItem(Engine::Transform* parent) {
    auto* cell = RowOfChat<NativeChatVoiceItem>("NativeChatVoiceItem", parent, 120);
    Engine::Transform* row = cell->transform();
    cell->userIcon = UserIconOfChat(row);
    // The content is laid out for exactly this size. Across, the button covers 30 to 98, the
    // slider 116 to 266 and the time 276 to 366, which leaves 14 of the 380. Changing one width
    // means moving what stands to its right.
    NativeChatMessageBalloon* balloon = BalloonOfChat(row, 380, 96);
    cell->messageBalloon = balloon;
    Engine::Transform* at = balloon->transform();
    // Under the voice button, so a press on the button plays and one elsewhere may hold.
    cell->menuButton = ClearButtonOfChat(Stretched("MenuButton", at));
    // Centred by its numbers: 14 + 68 + 14 = 96, the balloon's height. The slider (44 + 8 + 44)
    // and the time (28 + 40 + 28) are centred in the same way, so a new balloon height needs all
    // three offsets changed.
    Engine::GameObject* voice = PlaceTopLeft("VoiceButton", at, 30, 14, 68, 68);
    ExImage* face = Panel(voice, AccentOfChat, true);
    auto* button = voice->AddComponent<ExButton>();
    button->SetTargetGraphic(face);
    button->useDisablePanel = false;
    cell->voiceButton = button;
    Engine::GameObject* play = Stretched("PlayIcon", voice->transform());
    FillText(play, 30, WhiteOfChat, Engine::TextAnchor::MiddleCenter, "▶");
    Engine::GameObject* pause = Stretched("PauseIcon", voice->transform());
    FillText(pause, 30, WhiteOfChat, Engine::TextAnchor::MiddleCenter, "❚❚");
    // Both icons fill the same rect, so just one may be active at a time; a new cell starts as not
    // playing.
    pause->SetActive(false);
    cell->playIcon = play;
    cell->pauseIcon = pause;

    Engine::GameObject* track = PlaceTopLeft("Slider", at, 116, 44, 150, 8);
    Panel(track, PillOfChat, false);
    // The fill's parent spans the whole track, so the slider's value maps to the full 150 units:
    // 0.5 fills 75.
    Engine::GameObject* fillArea = Stretched("FillArea", track->transform());
    Engine::GameObject* fill = Stretched("Fill", fillArea->transform());
    Panel(fill, AccentOfChat, false);
    auto* slider = track->AddComponent<Engine::Slider>();
    slider->SetFillRect(RectOf(fill));
    // Shows progress only; dragging it does not seek.
    slider->SetInteractable(false);
    // The value is a fraction, not seconds, so clips of different lengths need no new range.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    // Sets the start without raising the change event, which no listener should take for playback.
    slider->SetValueWithoutNotify(0);
    cell->slider = slider;
    cell->playTimeText = LabelOfChat("PlayTimeText", at, 276, 28, 90, 40, 24, InkOfChat, Engine::TextAnchor::MiddleLeft, "00:00");
    cell->readItem = ReadItemOfChat(at);
    return cell->gameObject();
}

Engine::GameObject* BuildDateItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatDateItem", parent);
    // No layout group or size fitter here, unlike the message rows: the height stays at 72 and the
    // pill is simply centred in it.
    Brivel::RectTransformExtension::TopStretch(RectOf(root), 72);
    auto* cell = root->AddComponent<NativeChatDateItem>();
    Engine::GameObject* pill = Centered("Pill", root->transform(), {200, 48});
    Panel(pill, PillOfChat, false);
    cell->dateText = FillText(pill, 26, InkOfChat, Engine::TextAnchor::MiddleCenter, "");
    return root;
}

Engine::GameObject* BuildUnReadItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatUnReadItem", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), 64);
    root->AddComponent<NativeChatUnReadItem>();
    // Vertically centred by 31 + 2 + 31 = 64, the row's height. The width is 750 - 2 * 24 = 702,
    // written for a list 750 wide; it does not stretch with another width.
    Panel(PlaceTopLeft("Line", root->transform(), RowPadOfChat, 31, 750 - 2 * RowPadOfChat, 2), AccentOfChat, false);
    // Created after the line, so its white face covers the line's middle and the text stands in a
    // gap.
    Engine::GameObject* pill = Centered("Pill", root->transform(), {340, 44});
    Panel(pill, WhiteOfChat, false);
    FillText(pill, 24, AccentOfChat, Engine::TextAnchor::MiddleCenter, NativeChatUnReadItem::LineText);
    return root;
}

Engine::GameObject* BuildTypingItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatTypingItem", parent);
    // The icon's 72 plus 12 above and below. This row has no layout group, so every position is
    // set by hand and must be kept in step with the height.
    Brivel::RectTransformExtension::TopStretch(RectOf(root), 96);
    auto* cell = root->AddComponent<NativeChatTypingItem>();
    Engine::GameObject* icon = UserIconOfChat(root->transform())->gameObject();
    MoveTopLeft(icon, RowPadOfChat, 12, IconSideOfChat, IconSideOfChat);
    cell->userIcon = icon->GetComponent<NativeChatUserIcon>();
    // Starts where the icon ends plus a gap of 12: 24 + 72 + 12 = 108, the same padding and
    // spacing the message rows get from their layout group.
    Engine::GameObject* balloon = PlaceTopLeft("Balloon", root->transform(), RowPadOfChat + IconSideOfChat + 12, 12, 180, 72);
    Panel(balloon, OtherOfChat, false);
    FillText(balloon, 26, SubInkOfChat, Engine::TextAnchor::MiddleCenter, NativeChatTypingItem::TypingText);
    return root;
}

// The engine's template once; the view's registry at every call, so a template put there in the
// cell's place is replaced.
template <class Cell>
void RegisterCellOfChat(Engine::GameObject* (*builder)(Engine::Transform*)) {
    // Comes before the load below, which finds the builder by this path. The check lets the
    // function run again without registering the path twice.
    if (!Engine::Templates::IsRegistered(Cell::TemplatePath)) Engine::Templates::Register(Cell::TemplatePath, builder);
    // Keyed by the cell's record type, the same kind its DataType returns, so the list can get
    // from a row's record to this template.
    ChatCellTemplates::Register<typename Cell::Data>(Engine::Template<Engine::GameObject>::Load(Cell::TemplatePath));
}

}  // namespace

Engine::GameObject* NativeChatUserIcon::BuildTemplate(Engine::Transform* parent, float side) {
    Engine::GameObject* go = Centered("UserIcon", parent, {side, side});
    auto* icon = go->AddComponent<NativeChatUserIcon>();
    auto* image = Stretched("Icon", go->transform())->AddComponent<ExRawImage>();
    image->SetRaycastTarget(false);
    icon->userIcon = image;
    // Kept on the component as well as shown, so the icon has a picture from the start, before any
    // user's is set.
    icon->defaultThumb = DefaultThumbOfChat();
    image->SetTexture(icon->defaultThumb);
    return go;
}

// A new cell needs a line here and its path in ChatCellTemplatePaths; nothing else ties the two
// lists together.
void RegisterChatCellTemplates() {
    RegisterCellOfChat<NativeChatMessageItem>(&BuildMessageItem);
    RegisterCellOfChat<NativeChatGifItem>(&BuildGifItem);
    RegisterCellOfChat<NativeChatDeletedStampItem>(&BuildDeletedStampItem);
    RegisterCellOfChat<NativeChatVoiceItem>(&BuildVoiceItem);
    RegisterCellOfChat<NativeChatDateItem>(&BuildDateItem);
    RegisterCellOfChat<NativeChatUnReadItem>(&BuildUnReadItem);
    RegisterCellOfChat<NativeChatTypingItem>(&BuildTypingItem);
}

std::vector<const char*> ChatCellTemplatePaths() {
    return {NativeChatMessageItem::TemplatePath, NativeChatGifItem::TemplatePath,
            NativeChatDeletedStampItem::TemplatePath, NativeChatVoiceItem::TemplatePath,
            NativeChatDateItem::TemplatePath, NativeChatUnReadItem::TemplatePath,
            NativeChatTypingItem::TemplatePath};
}

}  // namespace Tamsine::UI::Chat
