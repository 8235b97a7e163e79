// The finish screen's template: header, the picture with its avatar and decoration layers, the
// side and bottom buttons, the drop areas and the mode panel.

#include <algorithm>
#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Color.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/figma/FillColorSetter.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Coord::UiEvent;

// Offsets are measured from the screen's centre with y up, so the top edge is at 667 and the
// bottom edge at -667. The header covers 567 to 667 and the picture hangs from 567 downwards.
constexpr float CanvasHeightOfConfirm = 1334;
constexpr float HeaderHeightOfConfirm = 100;
// The picture sits under the header; the decoration buttons fill the rest below it.
constexpr float PictureYOfConfirm =
    CanvasHeightOfConfirm / 2 - HeaderHeightOfConfirm - CoordConfirm::PictureHeight / 2;
// -667 + 75 = -592. The 75 is half of the 150 high decoration row and drop areas, which places
// them flush with the bottom edge.
constexpr float BottomYOfConfirm = -CanvasHeightOfConfirm / 2 + 75;

constexpr Engine::Color HeaderColorOfConfirm{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color PictureBackOfConfirm{0.86f, 0.84f, 0.9f, 1};
constexpr Engine::Color ButtonColorOfConfirm{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color PostColorOfConfirm{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color QuietColorOfConfirm{0.7f, 0.7f, 0.72f, 1};
constexpr Engine::Color TextColorOfConfirm{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color DecoButtonColorOfConfirm{1, 1, 1, 1};
// The three frame colours tell apart the player's own avatar, another avatar and a decoration when
// selected.
constexpr Engine::Color MyFrameColorOfConfirm{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color OtherFrameColorOfConfirm{0.3f, 0.6f, 1.0f, 1};
constexpr Engine::Color DecoFrameColorOfConfirm{0.98f, 0.75f, 0.2f, 1};
constexpr Engine::Color RemoverColorOfConfirm{0.2f, 0.2f, 0.25f, 0.85f};

Engine::RectTransform* RectOfConfirmTemplate(Engine::GameObject* go) { return CoordTemplateParts::Rect(go); }

Engine::GameObject* BoxOfConfirm(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                 Engine::Vector2 offset = {}) {
    return CoordTemplateParts::Box(name, parent, size, offset);
}

Engine::GameObject* StretchedOfConfirm(const char* name, Engine::Transform* parent) {
    return CoordTemplateParts::Stretched(name, parent);
}

// Clear hit areas take touches without being drawn.
Engine::Image* FillOfConfirm(Engine::GameObject* go, Engine::Color color, bool raycast) {
    return CoordTemplateParts::Fill(go, color, raycast);
}

ExTmpText* LabelOfConfirm(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                          int fontSize, const std::string& text, Engine::Color color = TextColorOfConfirm) {
    return CoordTemplateParts::Label(name, parent, size, offset, fontSize, text, color);
}

ExButton* ButtonOfConfirm(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                          const std::string& text, Engine::Color color = ButtonColorOfConfirm,
                          Engine::Color labelColor = Engine::Color::white()) {
    Engine::GameObject* go = BoxOfConfirm(name, parent, size, offset);
    // The fill is what a tap hits, so it must take touches; the caption is drawn over it.
    FillOfConfirm(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    // The label keeps a margin inside the button.
    const auto elements = static_cast<float>(std::max<std::size_t>(2, Engine::TextElementBoundaries(text).size()) - 1);
    // `elements` is the number of visible characters less one, and at least 1, so an empty or
    // one-character caption cannot divide by zero. In a 120 wide button, five characters give 104
    // / 4 = 26, while two give 104, which is held to 28. Very long captions stop shrinking at 12.
    const int fontSize = std::clamp(static_cast<int>((size.x - 16) / elements), 12, 28);
    LabelOfConfirm("label", go->transform(), size, {}, fontSize, text, labelColor);
    return button;
}

// A button that reports `code`.
ExButton* EventButtonOfConfirm(const char* name, Engine::Transform* parent, UiEvent code, Engine::Vector2 size,
                               Engine::Vector2 offset, const std::string& text,
                               Engine::Color color = ButtonColorOfConfirm,
                               Engine::Color labelColor = Engine::Color::white()) {
    ExButton* button = ButtonOfConfirm(name, parent, size, offset, text, color, labelColor);
    // The code is stored in a component on the button's own object, and no tap handler is attached
    // here. Buttons that should report nothing are made with ButtonOfConfirm instead.
    auto* event = button->gameObject()->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
    return button;
}

// A button whose fill follows the on and off palette colours. The off colour alone marks it
// disabled: the disabled tint and the grey panel on top of it would dim its label past reading.
ExButton* PaletteButtonOfConfirm(const char* name, Engine::Transform* parent, UiEvent code, Engine::Vector2 size,
                                 Engine::Vector2 offset, const std::string& text) {
    ExButton* button = EventButtonOfConfirm(name, parent, code, size, offset, text);
    button->useDisablePanel = false;
    // This is a copy of the button's colours, so the change takes effect only through SetColors
    // below.
    Engine::ColorBlock colors = button->colors();
    colors.disabledColor = colors.normalColor;
    button->SetColors(colors);
    // Starts in the on colour. The id is the same as the one given to the view's onColor in
    // BuildCoordConfirm, so both must be changed together.
    button->gameObject()->AddComponent<Brivel::Figma::FillColorSetter>()->SetPaletteId("Button/Positive");
    return button;
}

// A badge takes no touches, so one placed on a button does not block it. `text` may be empty,
// which leaves a plain coloured mark.
Engine::GameObject* BadgeOfConfirm(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                   Engine::Vector2 offset, const std::string& text, Engine::Color color) {
    Engine::GameObject* go = BoxOfConfirm(name, parent, size, offset);
    FillOfConfirm(go, color, false);
    LabelOfConfirm("label", go->transform(), size, {}, 20, text, Engine::Color::white());
    return go;
}

// The selection frame of an element: four edges over its rectangle, faded by a group.
Engine::GameObject* SelectFrameOfConfirm(Engine::Transform* parent, Engine::Color color) {
    Engine::GameObject* frame = StretchedOfConfirm("frame", parent);
    // One group on the frame fades its four edges together, along with anything else placed inside
    // it, such as the balloon's edit button.
    frame->AddComponent<Engine::CanvasGroup>();
    constexpr float Edge = 4;
    struct Side {
        const char* name;
        Engine::Vector2 anchorMin, anchorMax, size;
    };
    // Each edge is anchored along one side, so its size delta is 0 in that direction and 4 across
    // it. The frame therefore follows the element's size: on a 300 by 600 avatar the top edge is
    // 300 by 4 and the left edge 4 by 600.
    for (const Side& side : {Side{"top", {0, 1}, {1, 1}, {0, Edge}}, Side{"bottom", {0, 0}, {1, 0}, {0, Edge}},
                             Side{"left", {0, 0}, {0, 1}, {Edge, 0}}, Side{"right", {1, 0}, {1, 1}, {Edge, 0}}}) {
        Engine::GameObject* edge = Engine::GameObject::CreateUI(side.name, frame->transform());
        auto* rect = RectOfConfirmTemplate(edge);
        rect->SetAnchorMin(side.anchorMin);
        rect->SetAnchorMax(side.anchorMax);
        rect->SetSizeDelta(side.size);
        rect->SetAnchoredPosition({0, 0});
        // The edges let touches through to the element they surround.
        FillOfConfirm(edge, color, false);
    }
    return frame;
}

// Call this after the element's own graphics and children exist: the frame is added as the last
// child and so is drawn over them. `hit` must be a graphic that takes touches, since it is the one
// the Dragger is given.
Dragger* ElementOfConfirm(Engine::GameObject* go, Engine::Graphic* hit, Engine::Color frameColor) {
    Engine::GameObject* frame = SelectFrameOfConfirm(go->transform(), frameColor);
    auto* dragger = go->AddComponent<Dragger>();
    dragger->inActiveObj = frame;
    dragger->raycastGraphic = hit;
    return dragger;
}

Dragger* AvatarMoverOfConfirm(Engine::Transform* parent, const char* name, Engine::Color frameColor) {
    // The same 300 by 600 is stored as the view's frameSize at the end of BuildCoordConfirm; keep
    // the two equal.
    Engine::GameObject* go = BoxOfConfirm(name, parent, {300, 600});
    // The touch area is clear: the rig draws the avatar under it.
    Engine::Image* hit = FillOfConfirm(go, {1, 1, 1, 0}, true);
    return ElementOfConfirm(go, hit, frameColor);
}

// A template takes a function whose only argument is the parent, so each frame colour needs a
// small function of its own.
Dragger* MyAvatarMoverOfConfirm(Engine::Transform* parent) {
    return AvatarMoverOfConfirm(parent, "MyAvatarMover", MyFrameColorOfConfirm);
}

Dragger* OtherAvatarMoverOfConfirm(Engine::Transform* parent) {
    return AvatarMoverOfConfirm(parent, "OtherAvatarMover", OtherFrameColorOfConfirm);
}

Dragger* StickerOfConfirm(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfConfirm("Sticker", parent, {200, 200});
    auto* raw = go->AddComponent<Engine::RawImage>();
    // The picture itself is the touch area here, so no separate clear image is needed as for
    // avatars and text.
    raw->SetRaycastTarget(true);
    go->AddComponent<AnimatedImage>();
    return ElementOfConfirm(go, raw, DecoFrameColorOfConfirm);
}

// Shared by text stamps and balloons. No colour is set here: the balloon sets black itself, and
// the stamp's label keeps its default at this point.
Brivel::UI::NativeText* DecoLabelOfConfirm(Engine::Transform* parent, Engine::Vector2 size, int fontSize) {
    Engine::GameObject* go = BoxOfConfirm("Text", parent, size);
    auto* label = go->AddComponent<Brivel::UI::NativeText>();
    label->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Touches pass through the text to the plate or balloon behind it.
    label->SetRaycastTarget(false);
    return label;
}

Dragger* TextOfConfirm(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfConfirm("TextStamp", parent, {600, 96});
    Engine::Image* hit = FillOfConfirm(go, {1, 1, 1, 0}, true);
    // The plate's button takes the tap and passes it to the element.
    Engine::GameObject* plateObject = StretchedOfConfirm("Stamp", go->transform());
    auto* plate = plateObject->AddComponent<ExImage>();
    // Most styles have a clear plate: a stamp draws only its text then.
    if (Engine::CanvasRenderer* renderer = plate->canvasRenderer()) renderer->SetCullTransparentMesh(true);
    auto* button = plateObject->AddComponent<ExButton>();
    // The plate is named as the button's graphic explicitly, because it was added separately as an
    // ExImage.
    button->SetTargetGraphic(plate);
    auto* stamp = plateObject->AddComponent<TextStamp>();
    stamp->background = plate;
    // 580 by 90 inside the 600 by 96 root leaves a margin of 10 at the sides and 3 above and
    // below.
    stamp->text = DecoLabelOfConfirm(plateObject->transform(), {580, 90}, 44);
    // The Dragger is given the clear image on the root, not the plate, so the element can be
    // touched whether or not its plate is visible.
    return ElementOfConfirm(go, hit, DecoFrameColorOfConfirm);
}

Dragger* BalloonOfConfirm(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfConfirm("Balloon", parent, {340, 200});
    auto* image = go->AddComponent<ExImage>();
    // The balloon's own image is its touch area and is passed to the Dragger below.
    image->SetRaycastTarget(true);
    auto* flip = go->AddComponent<UIFlip>();
    // The text box is smaller than the 340 by 200 balloon, by 20 at each side and 40 above and
    // below, which keeps the words off the outline.
    Brivel::UI::NativeText* label = DecoLabelOfConfirm(go->transform(), {300, 120}, 36);
    label->SetColor({0, 0, 0, 1});
    auto* balloon = go->AddComponent<Balloon>();
    balloon->text = label;
    balloon->textRect = RectOfConfirmTemplate(label->gameObject());
    balloon->uiFlip = flip;
    // Must come before the edit button, which is placed inside the frame that this call creates.
    Dragger* dragger = ElementOfConfirm(go, image, DecoFrameColorOfConfirm);
    // The selected balloon's edit button asks for its text.
    ExButton* edit = ButtonOfConfirm("editBtn", dragger->inActiveObj->transform(), {64, 64}, {0, 0}, "編集");
    auto* editRect = RectOfConfirmTemplate(edit->gameObject());
    editRect->SetAnchorMin({1, 1});
    editRect->SetAnchorMax({1, 1});
    // Beyond the corner, so that it never covers the balloon it edits.
    editRect->SetAnchoredPosition({36, 36});
    dragger->button = Engine::ObjectRef<ExButton>(edit);
    return dragger;
}

// A layer over the picture, centred on it and of its size.
Engine::RectTransform* LayerOfConfirm(const char* name, Engine::Transform* parent) {
    // Every layer has the picture's size and centre, so one position means the same spot in all of
    // them. A layer has no graphic, so its empty parts let touches through.
    return RectOfConfirmTemplate(
        BoxOfConfirm(name, parent, {CoordConfirm::PictureWidth, CoordConfirm::PictureHeight}, {0, PictureYOfConfirm}));
}

Engine::RectTransform* RectOfButton(ExButton* button) { return RectOfConfirmTemplate(button->gameObject()); }

CoordConfirm* BuildCoordConfirm(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedOfConfirm("CoordConfirm", parent);
    auto* view = root->AddComponent<CoordConfirm>();
    Engine::Transform* top = root->transform();

    // The picture and its layers, bottom to top.
    Engine::GameObject* back = BoxOfConfirm("pictureBack", top, {CoordConfirm::PictureWidth, CoordConfirm::PictureHeight},
                                            {0, PictureYOfConfirm});
    FillOfConfirm(back, PictureBackOfConfirm, false);
    Engine::GameObject* picture = BoxOfConfirm("rawAvatarRender", top,
                                               {CoordConfirm::PictureWidth, CoordConfirm::PictureHeight},
                                               {0, PictureYOfConfirm});
    auto* raw = picture->AddComponent<Engine::RawImage>();
    // Taps on the picture reach the canceller behind it.
    raw->SetRaycastTarget(false);
    view->rawAvatarRender = Engine::ObjectRef<Engine::RawImage>(raw);
    view->avatarParent = LayerOfConfirm("avatarParent", top);
    // Fixed stickers lie over the avatars but under the stickers of the next layer.
    view->fixStickerParent = LayerOfConfirm("fixStickerParent", top);
    view->stickerParent = LayerOfConfirm("stickerParent", top);

    // Header.
    Engine::GameObject* head = BoxOfConfirm("header", top, {750, HeaderHeightOfConfirm},
                                            {0, CanvasHeightOfConfirm / 2 - HeaderHeightOfConfirm / 2});
    // The header takes touches, so a tap between its buttons does not reach the canceller.
    FillOfConfirm(head, HeaderColorOfConfirm, true);
    view->header = head;
    Engine::Transform* headRow = head->transform();
    EventButtonOfConfirm("backBtn", headRow, UiEvent::CoordBack, {120, 70}, {-305, 0}, "戻る", QuietColorOfConfirm);
    ExButton* menu =
        EventButtonOfConfirm("menuButton", headRow, UiEvent::MainMenu, {120, 70}, {-175, 0}, "メニュー", QuietColorOfConfirm);
    view->menuButton = menu->gameObject();
    EventButtonOfConfirm("itemListBtn", headRow, UiEvent::ItemList, {140, 70}, {-30, 0}, "アイテム");
    ExButton* post = EventButtonOfConfirm("postButton", headRow, UiEvent::Save, {180, 70}, {270, 0}, "投稿する",
                                          PostColorOfConfirm);
    view->postButton = Engine::ObjectRef<ExButton>(post);
    view->postButtonPos = RectOfButton(post);
    // The post, OK and disabled post buttons share one place at x 270. Only the post button starts
    // active, and switching to another means hiding it, or the two would overlap.
    ExButton* ok = EventButtonOfConfirm("okButton", headRow, UiEvent::SaveMulti, {180, 70}, {270, 0}, "OK",
                                        PostColorOfConfirm);
    ok->gameObject()->SetActive(false);
    view->okButton = Engine::ObjectRef<ExButton>(ok);
    // Made without an event code, so tapping the greyed button reports nothing.
    ExButton* disabledPost =
        ButtonOfConfirm("disablePostButton", headRow, {180, 70}, {270, 0}, "投稿する", QuietColorOfConfirm);
    disabledPost->gameObject()->SetActive(false);
    view->disablePostButton = Engine::ObjectRef<ExButton>(disabledPost);
    view->disablePostButtonPos = RectOfButton(disabledPost);
    // Covers x 55 to 175, between the item list button, which ends at 40, and the post button,
    // which starts at 180.
    EventButtonOfConfirm("postPreviewBtn", headRow, UiEvent::PostPreview, {120, 70}, {115, 0}, "確認");

    // Badges and the caution over the picture's top.
    const float pictureTop = PictureYOfConfirm + CoordConfirm::PictureHeight / 2;
    view->rentalBadge = BadgeOfConfirm("rentalBadge", top, {140, 44}, {-290, -120}, "レンタル",
                                       {0.95f, 0.55f, 0.2f, 1});
    view->mashupCaution = BadgeOfConfirm("mashupCaution", top, {220, 44}, {0, pictureTop - 40},
                                         "アバター固定中", {0.3f, 0.3f, 0.35f, 0.85f});

    // The avatar buttons down the picture's right edge.
    Engine::GameObject* side = BoxOfConfirm("avatarButtonGroup", top, {130, 320}, {305, 60});
    Engine::Transform* sideColumn = side->transform();
    ExButton* preset = EventButtonOfConfirm("presetBtn", sideColumn, UiEvent::Preset, {120, 70}, {0, 110}, "配置");
    view->presetBtn = preset->gameObject();
    ExButton* filter = EventButtonOfConfirm("filterBtn", sideColumn, UiEvent::Filter, {120, 70}, {0, 30}, "フィルター");
    view->filterBtn = filter->gameObject();
    // As a child of the filter button, the mark near its top right corner moves and hides with it.
    view->filterEnabledBadge =
        BadgeOfConfirm("filterEnabledBadge", filter->transform(), {20, 20}, {55, 30}, "", PostColorOfConfirm);
    view->filterEnabledBadge->SetActive(false);
    ExButton* add = PaletteButtonOfConfirm("addAvatarBtn", sideColumn, UiEvent::AddAvatar, {120, 70}, {0, -50}, "追加");
    view->addAvatarBtn = Engine::ObjectRef<ExButton>(add);
    view->addAvatarTutorialPos = RectOfButton(add);
    // Takes the same place as the add button and starts hidden: the two are alternatives.
    ExButton* replace =
        EventButtonOfConfirm("replaceAvatarBtn", sideColumn, UiEvent::ReplaceAvatar, {120, 70}, {0, -50}, "入替");
    replace->gameObject()->SetActive(false);
    view->replaceAvatarBtn = replace->gameObject();

    // The decoration buttons under the picture.
    Engine::GameObject* decoRow = BoxOfConfirm("decoButtonGroup", top, {750, 150}, {0, BottomYOfConfirm});
    // Takes touches so that a tap between the buttons does not reach the canceller.
    FillOfConfirm(decoRow, HeaderColorOfConfirm, true);
    view->decoButtonGroup = decoRow;
    Engine::Transform* row = decoRow->transform();
    // Four columns of 176 stand 186 apart, at -279, -93, 93 and 279, with gaps of 10. The outer
    // edges fall at -367 and 367, inside the 750 wide row. The two lines of 60 high buttons at 36
    // and -36 have 12 between them.
    const Engine::Vector2 decoSize{176, 60};
    ExButton* sticker = EventButtonOfConfirm("stickerBtn", row, UiEvent::Sticker, decoSize, {-279, 36}, "スタンプ", DecoButtonColorOfConfirm, TextColorOfConfirm);
    ExButton* text = EventButtonOfConfirm("textBtn", row, UiEvent::Text, decoSize, {-93, 36}, "テキスト", DecoButtonColorOfConfirm, TextColorOfConfirm);
    ExButton* hashTag = EventButtonOfConfirm("hashTagBtn", row, UiEvent::HashTag, decoSize, {93, 36}, "タグ", DecoButtonColorOfConfirm, TextColorOfConfirm);
    view->tagCampaignBadge =
        BadgeOfConfirm("tagCampaignBadge", hashTag->transform(), {24, 24}, {80, 20}, "", PostColorOfConfirm);
    EventButtonOfConfirm("balloonBtn", row, UiEvent::Balloon, decoSize, {279, 36}, "吹き出し", DecoButtonColorOfConfirm, TextColorOfConfirm);
    view->decoPrevBtn = Engine::ObjectRef<ExButton>(
        PaletteButtonOfConfirm("decoPrevBtn", row, UiEvent::DecoPrev, decoSize, {-279, -36}, "もどす"));
    // The second line leaves the column at 93 empty, which sets the clear button apart from the
    // undo and restore buttons.
    ExButton* restore = PaletteButtonOfConfirm("decoRestoreBtn", row, UiEvent::DecoRestore, decoSize, {-93, -36}, "復元");
    view->decoRestoreBtn = Engine::ObjectRef<ExButton>(restore);
    view->decoClearBtn = Engine::ObjectRef<ExButton>(
        PaletteButtonOfConfirm("decoClearBtn", row, UiEvent::DecoClear, decoSize, {279, -36}, "クリア"));
    // These are the rectangles of the buttons themselves, not copied positions, so they stay right
    // when the row is laid out differently.
    view->stampButtonPos = RectOfButton(sticker);
    view->decoTextButtonPos = RectOfButton(text);
    view->hashTagButtonPos = RectOfButton(hashTag);
    // The positive id is the one PaletteButtonOfConfirm gives a new button, so those buttons start
    // out in the on colour.
    view->onColor.id = "Button/Positive";
    view->offColor.id = "Button/Negative";

    // The mode panel, over the picture's lower part.
    SwiperScrollRect* avatarSwiper = nullptr;
    SwiperScrollRect* decoSwiper = nullptr;
    // Built after the picture and the buttons, so the panel lies over them, and before the drop
    // areas, which must cover it. The call also adds the background tap area to `top` and moves
    // that behind everything.
    CoordConfirmMode* mode = BuildCoordConfirmMode(top, avatarSwiper, decoSwiper);
    view->coordConfirmMode = Engine::ObjectRef<CoordConfirmMode>(mode);
    // The view and the panel both keep references to the same two lists.
    view->avatarSwiperScroll = Engine::ObjectRef<SwiperScrollRect>(avatarSwiper);
    view->decoSwiperScroll = Engine::ObjectRef<SwiperScrollRect>(decoSwiper);
    if (mode) {
        mode->gameObject()->SetName("coordConfirmMode");
        // The button sits deeper than the panel's own children.
        if (ExButton* layerButton = mode->layerModeBtn.Get())
            view->layerModeChangeButtonPos = RectOfConfirmTemplate(layerButton->gameObject());
    }
    if (decoSwiper) view->decoListTutorialPos = RectOfConfirmTemplate(decoSwiper->gameObject());

    // The drop areas, over everything while shown.
    for (const char* name : {"remover", "avatarRemover"}) {
        Engine::GameObject* area = BoxOfConfirm(name, top, {750, 150}, {0, BottomYOfConfirm});
        FillOfConfirm(area, RemoverColorOfConfirm, true);
        // The tag is what marks an area as a place to drop for removal; it comes from Dragger, so
        // both sides use the same name.
        area->SetTag(Dragger::RemoverTag);
        LabelOfConfirm("label", area->transform(), {750, 150}, {}, 30, "ここにドロップで削除", Engine::Color::white());
        // Hidden at the start, or the area would cover the decoration buttons and take their
        // touches.
        area->SetActive(false);
        (std::string(name) == "remover" ? view->remover : view->avatarRemover) = area;
    }

    // The templates hold only the builder functions, so no sticker, text, balloon or avatar mover
    // is created along with the screen.
    view->stickerPrefab = Engine::Template<Dragger>(&StickerOfConfirm);
    view->textPrefab = Engine::Template<Dragger>(&TextOfConfirm);
    view->balloonPrefab = Engine::Template<Dragger>(&BalloonOfConfirm);
    view->myAvatarMoverPrefab = Engine::Template<Dragger>(&MyAvatarMoverOfConfirm);
    view->otherAvatarMoverPrefab = Engine::Template<Dragger>(&OtherAvatarMoverOfConfirm);
    view->frameSize = {300, 600};
    // The view loads its own holder; the decoration rows of the mode panel each load another.
    view->spriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    return view;
}

}  // namespace

void CoordConfirm::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordConfirm);
    // The first registration for the path stays in force, so calling this again is harmless, and a
    // template registered earlier by other code is kept.
    if (Engine::Templates::IsRegistered(path)) return;
    // The lambda turns the returned component into its object, which is what a registered builder
    // has to return. It captures nothing.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordConfirm(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
