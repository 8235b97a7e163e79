// The finish mode panel's template: the operation-style and edit-target menus along the top,
// the custom-order window over the lower screen with its two tabs and reorderable lists, and the
// avatar and decoration row templates.

#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Engine::Color;
using Engine::Vector2;

// The slight transparency lets a little of the screen behind show through the menus and the
// window.
constexpr Color PanelColorOfMode{0.97f, 0.96f, 0.98f, 0.96f};
constexpr Color ButtonColorOfMode{0.45f, 0.36f, 0.68f, 1};
constexpr Color RowColorOfMode{1, 1, 1, 1};
constexpr Color SelectColorOfMode{1.0f, 0.36f, 0.54f, 1};
constexpr Color TextColorOfMode{0.15f, 0.15f, 0.2f, 1};
constexpr Color ChipColorOfMode{0.9f, 0.88f, 0.93f, 1};
// Matches the width ListOfMode leaves for a row: the 730 wide window less 20 on each side is 690.
// Changing the window, the insets or this number alone leaves rows too wide or too narrow for the
// list.
constexpr float RowWidthOfMode = 690;
constexpr float RowHeightOfMode = 84;

// The cast is unchecked, so the object must have been made by Engine::GameObject::CreateUI, as
// each object in these builders is.
Engine::RectTransform* RectOfMode(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// A child centred on its parent's centre, `offset` from there (y up).
Engine::GameObject* BoxOfMode(const char* name, Engine::Transform* parent, Vector2 size, Vector2 offset = {}) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // The size delta equals the real size only while the anchors coincide. Callers that stretch or
    // re-anchor an object create it with CreateUI directly instead.
    RectOfMode(go)->SetSizeDelta(size);
    RectOfMode(go)->SetAnchoredPosition(offset);
    return go;
}

// Touches are off by default so that decoration such as the selection mark or a tab underline
// never takes a tap meant for what lies below it. Panels, buttons, handles and list areas ask for
// them.
Engine::Image* FillOfMode(Engine::GameObject* go, Color color, bool takesTouches = false) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

ExTmpText* LabelOfMode(const char* name, Engine::Transform* parent, Vector2 size, Vector2 offset, int fontSize,
                       const char* text, Color color = TextColorOfMode) {
    Engine::GameObject* go = BoxOfMode(name, parent, size, offset);
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // A caption lets touches through, so a tap on the words lands on the fill of the button below.
    label->SetRaycastTarget(false);
    // With rich text off, characters that look like markup are shown as they are.
    label->SetSupportRichText(false);
    // A one-line label a little taller than its box still shows, rather than being cut to nothing.
    label->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    label->SetText(text);
    return label;
}

// With no `text` the button gets no caption child. The row buttons and the two menu openers use
// that, because they add children of their own that have to be kept in a field or sized
// differently.
ExButton* ButtonOfMode(const char* name, Engine::Transform* parent, Vector2 size, Vector2 offset, Color fill,
                       const char* text = nullptr, int fontSize = 26, Color textColor = Color::white()) {
    Engine::GameObject* go = BoxOfMode(name, parent, size, offset);
    // This fill is the button's hit area, so it takes touches even when `fill` is fully clear, as
    // it is for the two tabs of the custom-order window.
    FillOfMode(go, fill, true);
    auto* button = go->AddComponent<ExButton>();
    if (text) LabelOfMode("label", go->transform(), size, {}, fontSize, text, textColor);
    return button;
}

// A check mark drawn as text, so the menus read back as they show.
Engine::GameObject* CheckOfMode(const char* name, Engine::Transform* parent, Vector2 offset) {
    // The label's object is returned rather than the label, since the menus only switch the mark
    // on and off.
    return LabelOfMode(name, parent, {44, 48}, offset, 28, "✓", SelectColorOfMode)->gameObject();
}

std::shared_ptr<Engine::Sprite> SwatchOfMode(Color color) {
    auto texture = Engine::Texture2D::Create(8, 8);
    // 64 is 8 times 8: SetPixels needs one colour for each pixel, so this count has to change
    // together with the texture's size.
    texture->SetPixels(std::vector<Color>(64, color));
    // Pixels written by SetPixels reach the drawn texture only once Apply is called.
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
}

// The parts every row has: the tap area, the selection mark, the lock and the drag handle.
struct RowPartsOfMode {
    Engine::GameObject* root = nullptr;
    ExButton* selectBtn = nullptr;
    Engine::GameObject* selector = nullptr;
    ExButton* lockBtn = nullptr;
    Engine::GameObject* lockIcon = nullptr;
    Engine::GameObject* unlockIcon = nullptr;
    SwiperItem* swiper = nullptr;
};

// Sibling order matters here. The row-wide select button is made first, so the lock button and the
// handle lie over it and take their own touches, while the rest of the row selects.
RowPartsOfMode RowOfMode(const char* name, Engine::Transform* parent) {
    RowPartsOfMode row;
    row.root = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfMode(row.root);
    // Equal anchors make the size delta the row's true size. The list's layout group does not
    // resize its children, so this 690 by 84 is what is shown and what the list's height is summed
    // from.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetSizeDelta({RowWidthOfMode, RowHeightOfMode});
    row.selectBtn = ButtonOfMode("selectBtn", row.root->transform(), {RowWidthOfMode, RowHeightOfMode}, {}, RowColorOfMode);
    row.selectBtn->useAnimation = false;
    // An 8 wide strip flush with the left edge: its centre is at -345 + 4 = -341, so it covers
    // -345 to -337.
    row.selector = BoxOfMode("selector", row.root->transform(), {8, RowHeightOfMode}, {-RowWidthOfMode / 2 + 4, 0});
    FillOfMode(row.selector, SelectColorOfMode);
    // A new row starts unselected.
    row.selector->SetActive(false);
    // The button covers x 140 to 260 and the handle 275 to 345, which leaves 15 between them.
    // Widening either one eats into that gap, and the handle would win the overlap because it is
    // made later.
    row.lockBtn = ButtonOfMode("lockBtn", row.root->transform(), {120, 56}, {200, 0}, ChipColorOfMode);
    // The two captions fill the same box on the lock button, so they are alternatives: showing one
    // goes with hiding the other. No choice between them is made here.
    row.lockIcon = LabelOfMode("lockIcon", row.lockBtn->transform(), {120, 56}, {}, 22, "ロック中", SelectColorOfMode)->gameObject();
    row.unlockIcon = LabelOfMode("unlockIcon", row.lockBtn->transform(), {120, 56}, {}, 22, "ロック")->gameObject();
    Engine::GameObject* handle = BoxOfMode("handle", row.root->transform(), {70, RowHeightOfMode}, {RowWidthOfMode / 2 - 35, 0});
    FillOfMode(handle, ChipColorOfMode, true);
    LabelOfMode("grip", handle->transform(), {70, RowHeightOfMode}, {}, 30, "≡");
    // The SwiperButton sits on the handle and the SwiperItem on the row's root. The grip is
    // thereby tied to the row as a whole, and the select and lock buttons stay plain tap targets.
    auto* swiperButton = handle->AddComponent<SwiperButton>();
    row.swiper = row.root->AddComponent<SwiperItem>();
    row.swiper->button = Engine::ObjectRef<SwiperButton>(swiperButton);
    return row;
}

// Both row kinds hold the shared parts under the same names.
template <class Row>
void WireRowOfMode(Row* row, const RowPartsOfMode& parts) {
    // Any Row type works as long as it has members with these names; no common base is needed. A
    // part added to RowPartsOfMode must be added to both row classes before it can be wired here,
    // or the template will not compile.
    row->selectBtn = Engine::ObjectRef<ExButton>(parts.selectBtn);
    row->selector = parts.selector;
    row->lockBtn = Engine::ObjectRef<ExButton>(parts.lockBtn);
    row->lockIcon = parts.lockIcon;
    row->unlockIcon = parts.unlockIcon;
    row->swiperItem = Engine::ObjectRef<SwiperItem>(parts.swiper);
}

// Handed to avatarItemPrefab as a plain function, so its shape is fixed: it takes the parent and
// returns the row component, and can be given nothing else.
CoordConfirmAvatarItem* BuildAvatarRowOfMode(Engine::Transform* parent) {
    RowPartsOfMode parts = RowOfMode("CoordConfirmAvatarItem", parent);
    auto* row = parts.root->AddComponent<CoordConfirmAvatarItem>();
    WireRowOfMode(row, parts);
    // The icon's centre is at -345 + 56 = -289, so it covers -325 to -253 and stays 12 clear of
    // the selection strip.
    Engine::GameObject* icon = BoxOfMode("icon", parts.root->transform(), {72, 72}, {-RowWidthOfMode / 2 + 56, 0});
    auto* raw = icon->AddComponent<Engine::RawImage>();
    raw->SetRaycastTarget(false);
    // White is the neutral tint: the texture shows in its own colours.
    raw->SetColor(Color::white());
    row->icon = Engine::ObjectRef<Engine::RawImage>(raw);
    // Centred at -195 and 70 wide, the tag starts at -230, which is 23 to the right of the icon.
    Engine::GameObject* mix = BoxOfMode("mixIcon", parts.root->transform(), {70, 36}, {-RowWidthOfMode / 2 + 150, 0});
    FillOfMode(mix, ButtonColorOfMode);
    LabelOfMode("label", mix->transform(), {70, 36}, {}, 20, "mix", Color::white());
    // The tag is hidden until a row is found to need it.
    mix->SetActive(false);
    row->mixIcon = mix;
    return row;
}

// Follows the same steps as BuildAvatarRowOfMode, but shows its picture through an Image, which
// takes a sprite, where the avatar row uses a RawImage, which takes a texture.
CoordConfirmDecoItem* BuildDecoRowOfMode(Engine::Transform* parent) {
    RowPartsOfMode parts = RowOfMode("CoordConfirmDecoItem", parent);
    auto* row = parts.root->AddComponent<CoordConfirmDecoItem>();
    WireRowOfMode(row, parts);
    Engine::GameObject* icon = BoxOfMode("icon", parts.root->transform(), {72, 72}, {-RowWidthOfMode / 2 + 56, 0});
    auto* image = FillOfMode(icon, Color::white());
    // A picture that is not square keeps its proportions inside the 72 by 72 box instead of being
    // stretched to it.
    image->SetPreserveAspect(true);
    row->icon = Engine::ObjectRef<Engine::Image>(image);
    // The type mark sits where a sticker's still would.
    row->markText = LabelOfMode("markText", parts.root->transform(), {72, 56}, {-RowWidthOfMode / 2 + 56, 0}, 30, "T",
                                ButtonColorOfMode)->gameObject();
    // This mark, the one above and the one below all share the icon's centre at x -289, so they
    // only make sense one at a time. Which one applies is not decided in the builder.
    row->markHashTag = LabelOfMode("markHashTag", parts.root->transform(), {72, 56}, {-RowWidthOfMode / 2 + 56, 0}, 30, "#",
                                   ButtonColorOfMode)->gameObject();
    row->markBalloon = LabelOfMode("markBalloon", parts.root->transform(), {72, 56}, {-RowWidthOfMode / 2 + 56, 0}, 30,
                                   "“”", ButtonColorOfMode)->gameObject();
    // The box covers x -220 to 80, between the icon, which ends at -253, and the lock button,
    // which starts at 140.
    Engine::GameObject* textBox = BoxOfMode("text", parts.root->transform(), {300, 50}, {-70, 0});
    auto* text = textBox->AddComponent<Brivel::UI::NativeText>();
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    text->SetFontSize(26);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // Wrapped to the row's width, so a long text grows in height and is cut to it.
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    text->SetColor(TextColorOfMode);
    text->SetRaycastTarget(false);
    row->text = Engine::ObjectRef<Brivel::UI::NativeText>(text);
    // Each built row loads a holder of its own instead of sharing one with the other rows or with
    // the finish screen's view. It is held as const, so code using the row can read it but not
    // change it.
    row->balloonSpriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    return row;
}

// A vertical reorderable list filling `parent` above its bottom strip; its content is returned.
Engine::Transform* ListOfMode(Engine::Transform* parent, const char* name, SwiperScrollRect*& scroll) {
    // Two results come back: the content transform, under which rows must be placed, and the
    // scroll component through `scroll`, which is written near the end of the function.
    Engine::GameObject* view = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* viewRect = RectOfMode(view);
    Brivel::RectTransformExtension::Stretch(viewRect);
    // In the 730 by 470 window these insets leave 690 by 364. The 90 at the top puts the list's
    // upper edge at y 145, which is 20 below the tab strip that spans 165 to 235.
    viewRect->SetOffsetMin({20, 16});
    viewRect->SetOffsetMax({-20, -90});
    // The fill is invisible but takes touches, so a drag that starts in the gap between two rows,
    // or below the last row of a short list, still lands on the list.
    FillOfMode(view, {1, 1, 1, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", view->transform());
    Engine::RectTransform* contentRect = RectOfMode(content);
    // The content hangs from the view's top edge, with its pivot there too, so it grows downwards
    // as rows are added and the first row stays at the top. Its width follows the view because the
    // size delta is 0.
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* group = content->AddComponent<Engine::VerticalLayoutGroup>();
    group->SetSpacing(6);
    // Control and expansion are all off, so the group only places the rows and leaves their own
    // size alone.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    // The content's height follows the rows, and that decides when the list scrolls. Four rows
    // need 4 x 84 + 3 x 6 = 354 and fit the 364 high view; five need 444 and scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll = view->AddComponent<SwiperScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(contentRect);
    return content->transform();
}

}  // namespace

// Kept outside the unnamed namespace because the finish screen's template calls it. Both swiper
// references are always assigned, and they point at the same components that are stored in the
// panel's own fields.
CoordConfirmMode* BuildCoordConfirmMode(Engine::Transform* parent, SwiperScrollRect*& avatarSwiper,
                                        SwiperScrollRect*& decoSwiper) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("coordConfirmMode", parent);
    Brivel::RectTransformExtension::Stretch(RectOfMode(root));
    // The component is added before any child exists, because its fields are filled in step by
    // step as the parts are made.
    auto* mode = root->AddComponent<CoordConfirmMode>();
    mode->activeColor.id = "Text/Accent";
    mode->inactiveColor.id = "Text/Secondary";

    // The background tap: behind everything else of the screen.
    Engine::GameObject* canceller = Engine::GameObject::CreateUI("selectCanceller", parent);
    Brivel::RectTransformExtension::Stretch(RectOfMode(canceller));
    FillOfMode(canceller, {0, 0, 0, 0}, true);
    auto* cancelButton = canceller->AddComponent<ExButton>();
    cancelButton->useAnimation = false;
    // Keeps the grey panel of a disabled button from being laid across the whole area this one
    // covers.
    cancelButton->useDisablePanel = false;
    // Moving it to the front of the sibling list puts it behind everything, whatever the caller
    // has already built. Left where it was created, it would cover the picture's layers and the
    // buttons made earlier.
    canceller->transform()->SetAsFirstSibling();
    mode->selectCanceller = Engine::ObjectRef<ExButton>(cancelButton);

    // Operation style, top right under the header.
    Engine::GameObject* layerRoot = BoxOfMode("layerModeRoot", root->transform(), {240, 300}, {235, 420});
    mode->layerModeRoot = layerRoot;
    ExButton* layerBtn = ButtonOfMode("layerModeBtn", layerRoot->transform(), {240, 64}, {0, 110}, ButtonColorOfMode);
    mode->layerModeBtn = Engine::ObjectRef<ExButton>(layerBtn);
    // The caption is made here instead of through ButtonOfMode's `text` because the panel keeps
    // hold of it. Its first text, the visible check on the simple choice and the hidden one on the
    // layer choice describe one starting state and must be changed together.
    mode->layerModeLabel = Engine::ObjectRef<ExTmpText>(LabelOfMode("layerModeLabel", layerBtn->transform(), {240, 64}, {},
                                                                   28, CoordConfirmMode::SimpleLabel, Color::white()));
    // The frame covers y -75 to 75 and the opener's lower edge is at 78, so the open menu hangs
    // directly below its button.
    Engine::GameObject* layerFrame = BoxOfMode("layerModeFrame", layerRoot->transform(), {240, 150}, {0, 0});
    FillOfMode(layerFrame, PanelColorOfMode, true);
    mode->layerModeFrame = layerFrame;
    ExButton* simple = ButtonOfMode("layerDefaultModeBtn", layerFrame->transform(), {230, 64}, {0, 36}, RowColorOfMode,
                                    CoordConfirmMode::SimpleLabel, 26, TextColorOfMode);
    mode->layerDefaultModeBtn = Engine::ObjectRef<ExButton>(simple);
    mode->layerDefaultModeCheck = CheckOfMode("layerDefaultModeCheck", simple->transform(), {-95, 0});
    ExButton* layer = ButtonOfMode("layerCustomModeBtn", layerFrame->transform(), {230, 64}, {0, -36}, RowColorOfMode,
                                   CoordConfirmMode::LayerLabel, 26, TextColorOfMode);
    mode->layerCustomModeBtn = Engine::ObjectRef<ExButton>(layer);
    mode->layerCustomModeCheck = CheckOfMode("layerCustomModeCheck", layer->transform(), {-95, 0});
    mode->layerCustomModeCheck->SetActive(false);
    // The menu starts closed. Its buttons and checks keep their own active states and show as set
    // when the frame is switched on.
    layerFrame->SetActive(false);

    // Edit target, top left under the header.
    Engine::GameObject* editRoot = BoxOfMode("editSelectRoot", root->transform(), {240, 300}, {-235, 420});
    mode->editSelectRoot = editRoot;
    ExButton* editBtn = ButtonOfMode("editSelectBtn", editRoot->transform(), {240, 64}, {0, 110}, ButtonColorOfMode);
    mode->editSelectBtn = Engine::ObjectRef<ExButton>(editBtn);
    Engine::GameObject* editIcon = BoxOfMode("editSelectIcon", editBtn->transform(), {40, 40}, {-85, 0});
    // A white tint leaves the swatch sprites below in their own colours.
    mode->editSelectIcon = Engine::ObjectRef<Engine::Image>(FillOfMode(editIcon, Color::white()));
    LabelOfMode("label", editBtn->transform(), {170, 64}, {25, 0}, 26, "編集対象", Color::white());
    mode->editSelectIconList = {SwatchOfMode({1, 0.85f, 0.3f, 1}), SwatchOfMode({0.5f, 0.8f, 1, 1}),
                                SwatchOfMode({1, 0.55f, 0.7f, 1})};
    // Taller than the other menu because it holds three choices. At a pitch of 70 with 64 high
    // buttons there are gaps of 6, and the frame's centre is lowered to -35 so that its top stays
    // at 75, below the opener.
    Engine::GameObject* editFrame = BoxOfMode("editSelectFrame", editRoot->transform(), {240, 220}, {0, -35});
    FillOfMode(editFrame, PanelColorOfMode, true);
    mode->editSelectFrame = editFrame;
    mode->editAllBtn = Engine::ObjectRef<ExButton>(
        ButtonOfMode("editAllBtn", editFrame->transform(), {230, 64}, {0, 70}, RowColorOfMode, "すべて", 26, TextColorOfMode));
    mode->editAvatarBtn = Engine::ObjectRef<ExButton>(ButtonOfMode("editAvatarBtn", editFrame->transform(), {230, 64},
                                                                   {0, 0}, RowColorOfMode, "GLIMM", 26, TextColorOfMode));
    mode->editDecoBtn = Engine::ObjectRef<ExButton>(
        ButtonOfMode("editDecoBtn", editFrame->transform(), {230, 64}, {0, -70}, RowColorOfMode, "デコ", 26, TextColorOfMode));
    editFrame->SetActive(false);

    // The custom-order window over the lower screen, and the button that brings it back.
    Engine::GameObject* customRoot = BoxOfMode("layerCustomRoot", root->transform(), {750, 480}, {0, -400});
    mode->layerCustomRoot = Engine::ObjectRef<Engine::RectTransform>(RectOfMode(customRoot));
    Engine::GameObject* window = BoxOfMode("layerCustomWindow", customRoot->transform(), {730, 470}, {});
    // The window takes touches over its whole area, so a tap beside its rows or tabs does not fall
    // through to the decoration buttons or the canceller.
    FillOfMode(window, PanelColorOfMode, true);
    mode->layerCustomWindow = window;
    // The button is a child of the surrounding box and not of the window. Inside the window it
    // would vanish together with what it has to bring back.
    mode->layerCustomOpenBtn = Engine::ObjectRef<ExButton>(ButtonOfMode(
        "layerCustomOpenBtn", customRoot->transform(), {160, 64}, {270, 200}, ButtonColorOfMode, "レイヤー", 26));

    // Two headers share this place: one with both tabs, and below it one that only names the
    // decorations. The second starts hidden, so the window opens with tabs.
    Engine::GameObject* both = BoxOfMode("layerCustomDecoAvatarCategory", window->transform(), {730, 70}, {0, 200});
    mode->layerCustomDecoAvatarCategory = both;
    mode->layerCustomCategoryDeco = Engine::ObjectRef<ExButton>(
        ButtonOfMode("layerCustomCategoryDeco", both->transform(), {300, 64}, {-170, 0}, {1, 1, 1, 0}, "デコ", 30,
                     TextColorOfMode));
    mode->layerCustomCategoryAvatar = Engine::ObjectRef<ExButton>(
        ButtonOfMode("layerCustomCategoryAvatar", both->transform(), {300, 64}, {170, 0}, {1, 1, 1, 0}, "GLIMM", 30,
                     TextColorOfMode));
    // The underline starts below the decoration tab, sharing its centre x of -170 and its width of
    // 300. Its y of -32 is the lower edge of a 64 high tab. The avatar tab's counterpart is x 170.
    Engine::GameObject* underline = BoxOfMode("layerCustomCategorySelector", both->transform(), {300, 6}, {-170, -32});
    FillOfMode(underline, SelectColorOfMode);
    mode->layerCustomCategorySelector = Engine::ObjectRef<Engine::Transform>(underline->transform());
    Engine::GameObject* decoOnly = BoxOfMode("layerCustomDecoOnlyCategory", window->transform(), {730, 70}, {0, 200});
    // Same place, size and wording as the decoration tab, but in the selected colour, so the
    // single header looks like a tab that is already chosen.
    LabelOfMode("label", decoOnly->transform(), {300, 64}, {-170, 0}, 30, "デコ", SelectColorOfMode);
    decoOnly->SetActive(false);
    mode->layerCustomDecoOnlyCategory = decoOnly;
    mode->layerCustomCloseBtn = Engine::ObjectRef<ExButton>(
        ButtonOfMode("layerCustomCloseBtn", window->transform(), {64, 64}, {320, 200}, ChipColorOfMode, "×", 32, TextColorOfMode));

    // Both list pages stretch over the full window and are made after the tabs and the close
    // button. They have no graphic of their own and their scroll views begin 90 below the top, so
    // the header still gets its taps.
    Engine::GameObject* decoList = Engine::GameObject::CreateUI("layerCustomDecoList", window->transform());
    Brivel::RectTransformExtension::Stretch(RectOfMode(decoList));
    mode->layerCustomDecoList = decoList;
    // ListOfMode writes `decoSwiper` during this call, so the next statement, which stores it, has
    // to come after it.
    mode->decoListParent = Engine::ObjectRef<Engine::Transform>(ListOfMode(decoList->transform(), "decoSwiperScroll", decoSwiper));
    mode->decoSwiperScroll = Engine::ObjectRef<SwiperScrollRect>(decoSwiper);
    // Made after the scroll view, so the notice shows over the list area; being a label, it does
    // not block a drag there.
    mode->decoListNone = LabelOfMode("decoListNone", decoList->transform(), {600, 60}, {0, -20}, 26,
                                     "デコはまだありません")->gameObject();
    // Only the builder function is stored. No row exists until the template is instantiated under
    // decoListParent.
    mode->decoListItem = Engine::Template<CoordConfirmDecoItem>(&BuildDecoRowOfMode);

    Engine::GameObject* avatarList = Engine::GameObject::CreateUI("layerCustomAvatarList", window->transform());
    Brivel::RectTransformExtension::Stretch(RectOfMode(avatarList));
    mode->layerCustomAvatarList = avatarList;
    // Same order as for the decorations: the call assigns `avatarSwiper`, and only then is it
    // stored.
    mode->avatarItemParent =
        Engine::ObjectRef<Engine::Transform>(ListOfMode(avatarList->transform(), "avatarSwiperScroll", avatarSwiper));
    mode->avatarSwiperScroll = Engine::ObjectRef<SwiperScrollRect>(avatarSwiper);
    mode->avatarItemPrefab = Engine::Template<CoordConfirmAvatarItem>(&BuildAvatarRowOfMode);
    return mode;
}

}  // namespace Tamsine::UI
