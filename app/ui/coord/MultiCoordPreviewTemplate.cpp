// The page overview's built-in template: the counter and the close button on top, the large
// preview of the selected page with the edit, duplicate and delete buttons under it (or the empty
// note), the horizontally scrolling strip of pages ending in the add button, and the save-draft
// and post buttons at the bottom. A page is its picture (or the no-picture image) inside its
// selection frame, its number under it, and the move buttons at its sides.

#include <string>

#include "app/coord/UiEvent.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/MultiCoordPreviewScrollItem.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {

namespace {

namespace Parts = CoordTemplateParts;
using Coord::UiEvent;

constexpr Engine::Color PanelColorOfPreview{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color StripColorOfPreview{0.92f, 0.91f, 0.94f, 1};
constexpr Engine::Color TextColorOfPreview{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietTextColorOfPreview{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color AccentColorOfPreview{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color PlateColorOfPreview{0.86f, 0.85f, 0.9f, 1};
constexpr Engine::Color NoneColorOfPreview{0.88f, 0.88f, 0.9f, 1};
constexpr Engine::Color WhiteOfPreview{1, 1, 1, 1};

constexpr float ScreenWidthOfPreview = 750;
// Pages and the add button share this size, and the strip's padding is worked out from its width.
// Width plus spacing is the distance between neighbours in the strip: 150 + 20 = 170.
constexpr Engine::Vector2 PageSizeOfPreview{150, 220};
constexpr Engine::Vector2 PreviewSizeOfPreview{420, 600};
constexpr float FrameWidthOfPreview = 6;
constexpr float StripSpacingOfPreview = 20;
constexpr float StripHeightOfPreview = 250;

// Makes a plate button and puts its code on the same object, so CoordUIEvent::Collect finds it
// when the screen opens and no listener is added here.
CoordUIEvent* EventButtonOfPreview(const char* name, Engine::Transform* parent, UiEvent code, Engine::Vector2 size,
                                   Engine::Vector2 offset, const std::string& text, Engine::Color plate,
                                   Engine::Color ink) {
    ExButton* button = Parts::PlateButton(name, parent, size, offset, text, plate, ink, 30);
    auto* event = button->gameObject()->AddComponent<CoordUIEvent>();
    event->eventType = code;
    // Collect asks the event for its button and passes over an event that has none, so the code
    // needs this link to be sent.
    event->button = Engine::ObjectRef<ExButton>(button);
    return event;
}

// A grey plate with its label, under a picture, shown while there is no picture.
Engine::GameObject* NoneImageOfPreview(Engine::Transform* picture, Engine::Vector2 size, int fontSize) {
    Engine::GameObject* none = Parts::Stretched("noneImage", picture);
    Parts::Fill(none, NoneColorOfPreview, false);
    Parts::Label("label", none->transform(), size, {}, fontSize, "NO IMAGE", QuietTextColorOfPreview);
    return none;
}

// Builds both the sample page and the pages made through itemSource, so the two always have the
// same size. The page comes back unselected and without a picture: frame and move buttons hidden,
// raw image disabled, no-picture image on. SetTexture and OnSelectedIndexChanged take it from
// there.
MultiCoordPreviewScrollItem* BuildPreviewPage(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Box("MultiCoordPreviewScrollItem", parent, PageSizeOfPreview);
    auto* item = root->AddComponent<MultiCoordPreviewScrollItem>();
    // The whole page is the select area.
    auto* select = root->AddComponent<ExButton>();
    select->SetTargetGraphic(Parts::Fill(root, PanelColorOfPreview, true));
    item->selectButton = Engine::ObjectRef<ExButton>(select);

    // The lowest 50 units are kept for the number. The picture area is 150 by 170, and raising it
    // by 25 makes it cover y -60 to 110 of a page that runs from -110 to 110.
    const Engine::Vector2 pictureSize{PageSizeOfPreview.x, PageSizeOfPreview.y - 50};
    const Engine::Vector2 pictureOffset{0, 25};
    // The frame lies under the picture and shows round it.
    Engine::GameObject* frame = Parts::Box("selectFrame", root->transform(), pictureSize, pictureOffset);
    Parts::Fill(frame, AccentColorOfPreview, false);
    frame->SetActive(false);
    item->selectFrame = frame;

    // The frame's width comes off both sides, 150 - 12 = 138 by 170 - 12 = 158. With the same
    // centre as the frame, this leaves 6 units of it visible along each edge.
    const Engine::Vector2 inner{pictureSize.x - 2 * FrameWidthOfPreview, pictureSize.y - 2 * FrameWidthOfPreview};
    Engine::GameObject* picture = Parts::Box("previewImage", root->transform(), inner, pictureOffset);
    auto* raw = picture->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    // Only the component is switched off. The no-picture image is a child of this object, so
    // deactivating the object would hide that too.
    raw->SetEnabled(false);
    item->previewImage = Engine::ObjectRef<ExRawImage>(raw);
    item->noneImage = NoneImageOfPreview(picture->transform(), inner, 20);

    // The centre is at -110 + 25 = -85, so a label 50 high fills -110 to -60 and ends where the
    // picture area begins.
    item->indexText = Engine::ObjectRef<ExTmpText>(
        Parts::Label("indexText", root->transform(), {PageSizeOfPreview.x, 50}, {0, -PageSizeOfPreview.y / 2 + 25},
                     26, "1", TextColorOfPreview));

    const Engine::Vector2 moveSize{40, 56};
    // The centre is at -75 + 20 = -55, which puts the button's outer edge on the page's edge and
    // covers x -75 to -35. The next button mirrors it at 55. Both are made after the picture,
    // because later siblings draw on top.
    ExButton* prev = Parts::PlateButton("prevButton", root->transform(), moveSize,
                                        {-PageSizeOfPreview.x / 2 + moveSize.x / 2, pictureOffset.y}, "<",
                                        AccentColorOfPreview, WhiteOfPreview, 30);
    prev->gameObject()->SetActive(false);
    item->prevButton = Engine::ObjectRef<ExButton>(prev);
    ExButton* next = Parts::PlateButton("nextButton", root->transform(), moveSize,
                                        {PageSizeOfPreview.x / 2 - moveSize.x / 2, pictureOffset.y}, ">",
                                        AccentColorOfPreview, WhiteOfPreview, 30);
    next->gameObject()->SetActive(false);
    item->nextButton = Engine::ObjectRef<ExButton>(next);
    return item;
}

// The horizontally scrolling strip; its content is the row of pages. The content hangs from the
// viewport's left edge by its centre, its padding centring the first page, so that half its width
// minus whole page steps brings the chosen page to the middle.
Engine::RectTransform* StripOfPreview(Engine::Transform* parent, float y) {
    Engine::GameObject* scrollObject = Parts::Box("postScroll", parent, {ScreenWidthOfPreview, StripHeightOfPreview}, {0, y});
    Parts::Fill(scrollObject, StripColorOfPreview, false);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
    Engine::GameObject* viewport = Parts::Stretched("viewport", scrollObject->transform());
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the strip, gaps included, move it.
    Parts::Fill(viewport, {0, 0, 0, 0}, true);

    Engine::GameObject* content = Engine::GameObject::CreateUI("postButtonRoot", viewport->transform());
    Engine::RectTransform* rect = Parts::Rect(content);
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({ScreenWidthOfPreview, StripHeightOfPreview});
    // Half the width puts the content's left edge on the viewport's. The fitter changes the width
    // about the centre pivot, so this position has to follow it. With one page and the add button
    // the width is 300 + 150 + 20 + 150 + 300 = 920: x = 460 centres the page, and 460 - 170 = 290
    // centres the add button.
    rect->SetAnchoredPosition({ScreenWidthOfPreview / 2, 0});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(StripSpacingOfPreview);
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The children keep the size they were built with. If the row sized or stretched them,
    // neighbours would no longer be 170 apart and whole page steps would miss the middle.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    // (750 - 150) / 2 = 300 on both sides, so the first and the last child can each reach the
    // middle although the movement is clamped. The cast drops a fraction: a page 151 wide would
    // give 299, not 299.5.
    const int side = static_cast<int>((ScreenWidthOfPreview - PageSizeOfPreview.x) / 2);
    row->SetPadding({side, side, 0, 0});
    auto* fitter = content->AddComponent<Engine::ContentSizeFitter>();
    // Only the width follows the row, padding included, and grows with each page added. The height
    // stays as set above.
    fitter->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);

    scroll->SetViewport(Parts::Rect(viewport));
    scroll->SetContent(rect);
    return rect;
}

// Builds the whole screen and stores each part in the view's fields as it goes. The page buttons
// are placed from the preview and the strip from the page buttons, so a change to the preview's
// height moves them all. The counter and close button keep to the top edge, and the save buttons
// to the bottom one.
MultiCoordPreviewView* BuildMultiCoordPreview(Engine::Transform* parent) {
    Engine::GameObject* root = Parts::Stretched("CoordConnect", parent);
    Parts::Fill(root, PanelColorOfPreview, true);
    auto* view = root->AddComponent<MultiCoordPreviewView>();
    view->countNormalColor.id = "Text/Primary";
    view->countMaxColor.id = "Text/Accent";
    Engine::Transform* at = root->transform();
    // Offsets count from the screen's centre, so a layout 1334 high runs from 667 at the top to
    // -667 at the bottom.
    const float top = 1334.0f / 2;

    view->countText = Engine::ObjectRef<ExTmpText>(
        Parts::Label("countText", at, {200, 60}, {0, top - 60}, 34, "0/1", TextColorOfPreview));
    view->closeButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "closeButton", at, {150, 64}, {ScreenWidthOfPreview / 2 - 95, top - 60}, "閉じる", PlateColorOfPreview,
        TextColorOfPreview, 28));

    // 667 - 120 - 300 = 247 is the picture's centre, so it covers 547 down to -53 and stays below
    // the counter, whose lower edge is at 577.
    const Engine::Vector2 previewOffset{0, top - 120 - PreviewSizeOfPreview.y / 2};
    Engine::GameObject* preview = Parts::Box("postPreviewImage", at, PreviewSizeOfPreview, previewOffset);
    auto* previewImage = preview->AddComponent<ExRawImage>();
    previewImage->SetRaycastTarget(false);
    previewImage->SetEnabled(false);
    view->postPreviewImage = Engine::ObjectRef<ExRawImage>(previewImage);
    view->postPreviewNoneImage = NoneImageOfPreview(preview->transform(), PreviewSizeOfPreview, 40);

    // Shares the preview's centre, so the note stands where the picture would be. It starts
    // hidden.
    ExTmpText* empty = Parts::Label("noItemRoot", at, {700, 60}, previewOffset, 30, "コーデがありません",
                                    QuietTextColorOfPreview);
    empty->gameObject()->SetActive(false);
    view->noItemRoot = empty->gameObject();

    // 247 - 300 - 60 = -113, so the row, 90 high, covers -68 down to -158.
    const float buttonsY = previewOffset.y - PreviewSizeOfPreview.y / 2 - 60;
    Engine::GameObject* buttons = Parts::Box("buttonRoot", at, {ScreenWidthOfPreview, 90}, {0, buttonsY});
    // The three page buttons sit under one object, so they can be shown or hidden together. Their
    // offsets count from the row's centre: 200 wide and 220 apart, they leave gaps of 20.
    view->buttonRoot = buttons;
    Engine::Transform* row = buttons->transform();
    const Engine::Vector2 pageButton{200, 72};
    view->editButton = Engine::ObjectRef<ExButton>(
        Parts::PlateButton("editButton", row, pageButton, {-220, 0}, "編集", PlateColorOfPreview, TextColorOfPreview, 30));
    view->duplicateButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "duplicateButton", row, pageButton, {0, 0}, "複製", PlateColorOfPreview, TextColorOfPreview, 30));
    view->deleteButton = Engine::ObjectRef<ExButton>(Parts::PlateButton(
        "deleteButton", row, pageButton, {220, 0}, "削除", PlateColorOfPreview, TextColorOfPreview, 30));

    // -113 - 70 - 125 = -308, so the strip covers -183 down to -433, 25 below the button row.
    Engine::RectTransform* strip = StripOfPreview(at, buttonsY - 70 - StripHeightOfPreview / 2);
    view->postButtonRoot = Engine::ObjectRef<Engine::RectTransform>(strip);
    // A child of the strip's content, so the row's layout places it and the empty offset has no
    // effect. Being as large as a page, it takes one ordinary step when scrolled to.
    ExButton* add = Parts::PlateButton("addPostButton", strip, PageSizeOfPreview, {}, "+", PlateColorOfPreview,
                                       TextColorOfPreview, 64);
    view->addPostButton = Engine::ObjectRef<ExButton>(add);

    // -667 + 80 = -587, so buttons 88 high cover -543 down to -631. At 300 wide and 170 to either
    // side of the centre, they leave a gap of 40 between them.
    const float bottomY = -top + 80;
    // These two are given editor codes and reach the view's subject through Collect. The buttons
    // above are handed over as plain buttons, with no code set here.
    view->saveDraftButton = Engine::ObjectRef<CoordUIEvent>(
        EventButtonOfPreview("saveDraftButton", at, UiEvent::SaveDraftInMultiEdit, {300, 88}, {-170, bottomY},
                             "下書き保存", PlateColorOfPreview, TextColorOfPreview));
    view->saveButton = Engine::ObjectRef<CoordUIEvent>(EventButtonOfPreview(
        "saveButton", at, UiEvent::SaveMulti, {300, 88}, {170, bottomY}, "投稿する", AccentColorOfPreview,
        WhiteOfPreview));

    // The hidden sample page gives the strip its step.
    view->previewPostButtonPrefab = Engine::ObjectRef<MultiCoordPreviewScrollItem>(BuildPreviewPage(at));
    // Holds the build function itself, so further pages are built afresh and not copied from the
    // sample, whatever state that is in.
    view->itemSource = Engine::Template<MultiCoordPreviewScrollItem>(&BuildPreviewPage);
    return view;
}

}  // namespace

void MultiCoordPreviewView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordConnect);
    // The first registration for the path stays: calling this again changes nothing, and a
    // template already registered there is kept.
    if (Engine::Templates::IsRegistered(path)) return;
    // Nothing is built at registration. The function runs when the template is used and builds a
    // new screen under the parent it is given.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildMultiCoordPreview(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
