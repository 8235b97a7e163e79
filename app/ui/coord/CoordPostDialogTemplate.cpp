// The post dialog's templates: the dialog (a page under its header, its sections in a scrolled
// column over the post and draft buttons), its tag chip, the switch and mix settings page and the
// small dialog that shows an existing post's permissions.

#include <memory>
#include <string>

#include "app/coord/PublishOption.h"
#include "app/coord/PublishOptionExtension.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordPostSetting.h"
#include "app/ui/coord/CoordPostSimpleDialog.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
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
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;
using Coord::PublishOption;

// Builds three views as object trees in code and registers each builder under its resource path,
// so nothing is made until a template is instantiated. Each builder adds the view component to the
// root, then creates the children and writes references to them into the view's public fields,
// through which the view later reaches them. Small helpers place the parts, mostly by the top-left
// corner. For the post dialog, the order in which sections are built is also their order in the
// view's sections list, and a few sizes are left in view fields so that later layout works with
// the same numbers.
constexpr Engine::Color PageColorOfPostDialog{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color CardColorOfPostDialog{1, 1, 1, 1};
constexpr Engine::Color DimColorOfPostDialog{0, 0, 0, 0.45f};
constexpr Engine::Color TextColorOfPostDialog{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietTextColorOfPostDialog{0.5f, 0.5f, 0.56f, 1};
constexpr Engine::Color AccentColorOfPostDialog{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color ChipColorOfPostDialog{0.9f, 0.88f, 0.96f, 1};
constexpr Engine::Color CautionColorOfPostDialog{0.85f, 0.2f, 0.3f, 1};
constexpr Engine::Color BadgeColorOfPostDialog{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color OffColorOfPostDialog{0.8f, 0.8f, 0.84f, 1};
// The width the fixed parts are measured against: cards and rows are 750 - 2 * 24 = 702 wide. The
// pages themselves stretch with the canvas, but these parts do not.
constexpr float WidthOfPostDialog = 750;
constexpr float HeaderHeightOfPostDialog = 100;
// Used both for the footer's height and for the bottom inset of the scrolled body. The two must
// stay equal, or the column would run under the footer or stop short of it.
constexpr float FooterHeightOfPostDialog = 170;
constexpr float MarginOfPostDialog = 24;
constexpr Engine::Vector2 ThumbnailSizeOfPostDialog{220, 318};
// Written into every chip as it is built, so it replaces the default of the field in
// CoordPostDialogTagItem. A new limit for the dialog has to be set here, not in the class.
constexpr float MaxTagNameWidthOfPostDialog = 400;

Engine::RectTransform* RectOfPostDialog(Engine::GameObject* go) { return CoordTemplateParts::Rect(go); }

// A child by its top-left corner from the parent's top-left, y downwards.
Engine::GameObject* AtOfPostDialog(const char* name, Engine::Transform* parent, float x, float y, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfPostDialog(go);
    // Both anchors are the same point, so the size delta is the real size and the child does not
    // grow or shrink with its parent.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta(size);
    // Anchored positions grow upwards, so y is negated: a y of 60 puts the top edge 60 below the
    // parent's top.
    rect->SetAnchoredPosition({x, -y});
    return go;
}

// A section of the dialog's column: as wide as it, hung from its top.
Engine::RectTransform* SectionOfPostDialog(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // No vertical offset is passed here. The section gets only its height, and the stacking is
    // left to the view, which knows which sections are shown.
    RectTransformExtension::TopStretch(RectOfPostDialog(go), {0.5f, 1}, height);
    return RectOfPostDialog(go);
}

// A label placed the same way as AtOfPostDialog places its children. Label is given no offset, and
// the anchors, pivot and position are then replaced, so x and y count from the parent's top-left
// corner. The alignment is set last, so the anchor argument decides it.
ExTmpText* TextOfPostDialog(const char* name, Engine::Transform* parent, float x, float y, Engine::Vector2 size,
                            int fontSize, const std::string& text, Engine::Color color = TextColorOfPostDialog,
                            Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    ExTmpText* label = CoordTemplateParts::Label(name, parent, size, {}, fontSize, text, color);
    Engine::RectTransform* rect = RectOfPostDialog(label->gameObject());
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({x, -y});
    label->SetAlignment(anchor);
    return label;
}

// A filled plate with a label over it. The offset goes straight to Box, not through the top-left
// rule of AtOfPostDialog. Callers that want the button at an edge pass a zero offset and set the
// anchors and position themselves afterwards.
ExButton* ButtonOfPostDialog(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                             const std::string& text, Engine::Color color, Engine::Color labelColor, int fontSize = 30) {
    Engine::GameObject* go = CoordTemplateParts::Box(name, parent, size, offset);
    Engine::Image* plate = CoordTemplateParts::Fill(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(plate);
    CoordTemplateParts::Label("label", go->transform(), size, {}, fontSize, text, labelColor);
    return button;
}

// An on/off switch: a grey track, and an accent track with its knob shown while on.
ExToggle* SwitchOfPostDialog(const char* name, Engine::Transform* parent, float x, float y) {
    Engine::GameObject* go = AtOfPostDialog(name, parent, x, y, {96, 52});
    Engine::Image* track = CoordTemplateParts::Fill(go, OffColorOfPostDialog, true);
    auto* toggle = go->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(track);
    Engine::GameObject* offKnob = CoordTemplateParts::Box("offKnob", go->transform(), {40, 40}, {-22, 0});
    // The off knob goes into disableGraphics, the opposite list to the accent parts, so that one
    // knob is seen at a time. It is at -22 and the on knob at 22, which makes the knob seem to
    // jump across the track.
    toggle->disableGraphics.emplace_back(CoordTemplateParts::Fill(offKnob, CardColorOfPostDialog, false));
    Engine::GameObject* on = CoordTemplateParts::Stretched("on", go->transform());
    Engine::Image* onTrack = CoordTemplateParts::Fill(on, AccentColorOfPostDialog, false);
    Engine::GameObject* knob = CoordTemplateParts::Box("knob", on->transform(), {40, 40}, {22, 0});
    Engine::Image* onKnob = CoordTemplateParts::Fill(knob, CardColorOfPostDialog, false);
    // The lists hold single graphics, not objects, so the knob is added on its own although it is
    // a child of the accent track. A new part of the on state has to be added here too.
    toggle->changeGraphics.emplace_back(onTrack);
    toggle->changeGraphics.emplace_back(onKnob);
    return toggle;
}

// A row of a choice: its label, and a ring marked while it is on.
ExToggle* ChoiceOfPostDialog(Engine::Transform* parent, float y, const std::string& text, Engine::ToggleGroup* group) {
    // Rows are 58 high, and ChoiceGroupOfPostSetting sets them 62 apart, which leaves a gap of 4
    // between them.
    Engine::GameObject* row = AtOfPostDialog("choice", parent, MarginOfPostDialog, y, {WidthOfPostDialog - 2 * MarginOfPostDialog, 58});
    Engine::Image* plate = CoordTemplateParts::Fill(row, CardColorOfPostDialog, true);
    auto* toggle = row->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(plate);
    TextOfPostDialog("label", row->transform(), 80, 0, {560, 58}, 26, text);
    // The ring is centred in the row, (58 - 32) / 2 = 13 from the top. It spans 24 to 56 across,
    // clear of the label that starts at 80.
    Engine::GameObject* ring = AtOfPostDialog("ring", row->transform(), 24, 13, {32, 32});
    CoordTemplateParts::Fill(ring, OffColorOfPostDialog, false);
    Engine::GameObject* mark = CoordTemplateParts::Box("mark", ring->transform(), {20, 20});
    toggle->changeGraphics.emplace_back(CoordTemplateParts::Fill(mark, AccentColorOfPostDialog, false));
    // Joining a group makes the choice exclusive with the others in it. With a null group the
    // toggle switches on its own.
    if (group) toggle->SetGroup(group);
    return toggle;
}

// Loads the shared header from its own template and puts it under the given page. The parts
// templates are registered first, so a page can be built without its caller having done so. This
// runs for each page built, so that registration has to bear repeated calls.
CommonHeader* HeaderOfPostDialog(Engine::Transform* parent) {
    PartsTemplates::Register();
    CommonHeader* header = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(parent);
    header->SetupOption(CommonHeader::OptionType::Minimum);
    return header;
}

// A page over the whole canvas with its header.
template <class T>
T* PageOfPostDialog(const char* name, Engine::Transform* parent, CommonHeader*& header) {
    Engine::GameObject* root = CoordTemplateParts::Stretched(name, parent);
    CoordTemplateParts::Fill(root, PageColorOfPostDialog, true);
    // The view sits on the root itself, so the object a registered builder hands back through
    // gameObject() is the whole page.
    auto* view = root->AddComponent<T>();
    header = HeaderOfPostDialog(root->transform());
    return view;
}

// ---- the tag chip

CoordPostDialogTagItem* BuildTagItemOfPostDialog(Engine::Transform* parent) {
    // The 200 here and the name's 100 below are only starting widths. The real ones depend on the
    // name, which is not known until SetTagName.
    Engine::GameObject* go = AtOfPostDialog("captionTagItem", parent, 0, 0, {200, CoordPostDialogTagItem::Height});
    CoordTemplateParts::Fill(go, ChipColorOfPostDialog, false);
    auto* item = go->AddComponent<CoordPostDialogTagItem>();
    item->maxTagNameWidth = MaxTagNameWidthOfPostDialog;
    Engine::GameObject* name = AtOfPostDialog("tagNameText", go->transform(), CoordPostDialogTagItem::SidePadding, 0,
                                              {100, CoordPostDialogTagItem::Height});
    auto* text = name->AddComponent<Brivel::UI::NativeText>();
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    // Tag names are the user's: never read as markup.
    text->SetSupportRichText(false);
    // The name stays on one line however long it is. Its width is limited by shortening the text
    // to maxTagNameWidth, not by wrapping.
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    text->SetFontSize(26);
    text->SetColor(AccentColorOfPostDialog);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    item->tagNameText = Engine::ObjectRef<Brivel::UI::NativeText>(text);
    Engine::GameObject* close = Engine::GameObject::CreateUI("closeButton", go->transform());
    // Held to the right edge over the chip's full height, so the button follows by itself when the
    // chip's width changes to suit its name.
    RectTransformExtension::RightStretch(RectOfPostDialog(close), CoordPostDialogTagItem::CloseWidth);
    // The clear plate draws nothing but gives the button its full 48 by 56 area to tap, much
    // larger than the mark.
    Engine::Image* hit = CoordTemplateParts::Fill(close, Engine::Color::clear(), true);
    auto* button = close->AddComponent<ExButton>();
    button->SetTargetGraphic(hit);
    button->useAnimation = false;
    CoordTemplateParts::Label("mark", close->transform(), {CoordPostDialogTagItem::CloseWidth, CoordPostDialogTagItem::Height}, {},
                              28, "×", QuietTextColorOfPostDialog);
    item->closeButton = Engine::ObjectRef<ExButton>(button);
    return item;
}

// ---- the dialog

void ThumbnailSectionOfPostDialog(CoordPostDialog* view, Engine::Transform* column) {
    // 318 + 40 = 358 high, which leaves 20 above and below a picture, as the row centres its cells
    // vertically.
    Engine::RectTransform* section = SectionOfPostDialog("thumbnailSection", column, ThumbnailSizeOfPostDialog.y + 40);
    view->sections.emplace_back(section);
    // The row scrolls sideways when the pictures are wider than the dialog.
    Engine::GameObject* viewport = CoordTemplateParts::Stretched("thumbnailViewport", section->transform());
    // The cells ignore touches, so this clear plate is what receives a drag over the row, on the
    // pictures as well as between them.
    CoordTemplateParts::Fill(viewport, Engine::Color::clear(), true);
    viewport->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* row = Engine::GameObject::CreateUI("thumbnailRoot", viewport->transform());
    Engine::RectTransform* rowRect = RectOfPostDialog(row);
    // Anchored to the viewport's left edge and stretched over its height, hence the 0 in the size
    // delta. With the pivot at the left the row grows to the right. Its starting width of 750 is
    // replaced by the size fitter.
    rowRect->SetAnchorMin({0, 0});
    rowRect->SetAnchorMax({0, 1});
    rowRect->SetPivot({0, 0.5f});
    rowRect->SetSizeDelta({WidthOfPostDialog, 0});
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The group only places the cells and leaves their size alone, so each keeps the 220 by 318 of
    // its template. Without padding, three pictures need 3 * 220 + 2 * 16 = 692 and fit in 750;
    // four need 928 and have to be scrolled.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    row->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetContent(rowRect);
    view->thumbnailRoot = Engine::ObjectRef<Engine::RectTransform>(rowRect);
    view->thumbnailLayoutGroup = Engine::ObjectRef<Engine::HorizontalLayoutGroup>(layout);
    // The cell's width is known only to the template, so it is handed to the view as a number. It
    // comes from the same constant as the cells made below and must stay equal to their width.
    view->thumbnailItemWidth = ThumbnailSizeOfPostDialog.x;
    view->thumbnailItemPrefab = Engine::Template<ExRawImage>([](Engine::Transform* parent) {
        Engine::GameObject* cell = CoordTemplateParts::Box("thumbnailItem", parent, ThumbnailSizeOfPostDialog);
        auto* image = cell->AddComponent<ExRawImage>();
        image->SetColor(Engine::Color::white());
        image->SetRaycastTarget(false);
        return image;
    });
    // A child of the section and not of the row, so it stays in its corner while the pictures
    // scroll. It comes after the viewport, which puts it over the pictures.
    Engine::GameObject* rental = AtOfPostDialog("rentalLabel", section->transform(), MarginOfPostDialog, 16, {132, 44});
    CoordTemplateParts::Fill(rental, AccentColorOfPostDialog, false);
    CoordTemplateParts::Label("label", rental->transform(), {132, 44}, {}, 24, "レンタル", Engine::Color::white());
    view->rentalLabel = rental;
    rental->SetActive(false);
}

void CaptionSectionOfPostDialog(CoordPostDialog* view, Engine::Transform* column) {
    // The title takes 8 to 52 and the box 60 to 230, which leaves 20 below the box in the
    // section's 250.
    Engine::RectTransform* section = SectionOfPostDialog("captionSection", column, 250);
    view->sections.emplace_back(section);
    TextOfPostDialog("title", section->transform(), MarginOfPostDialog, 8, {400, 44}, 28, "キャプション");
    Engine::GameObject* box = AtOfPostDialog("editCaptionBodyButton", section->transform(), MarginOfPostDialog, 60,
                                             {WidthOfPostDialog - 2 * MarginOfPostDialog, 170});
    Engine::Image* plate = CoordTemplateParts::Fill(box, CardColorOfPostDialog, true);
    auto* button = box->AddComponent<ExButton>();
    button->SetTargetGraphic(plate);
    button->useAnimation = false;
    // The caption may overflow downwards, so this mask is what cuts a long one off at the box's
    // height of 170. Without it the text would run over the sections below.
    box->AddComponent<Engine::RectMask2D>();
    view->editCaptionBodyButton = Engine::ObjectRef<ExButton>(button);
    // The caption lies in a layout group, which places it and tells it its width.
    Engine::GameObject* group = CoordTemplateParts::Stretched("captionGroup", box->transform());
    auto* column2 = group->AddComponent<Engine::VerticalLayoutGroup>();
    column2->SetPadding({20, 20, 16, 16});
    column2->SetChildControlWidth(true);
    column2->SetChildControlHeight(true);
    column2->SetChildForceExpandWidth(true);
    // The caption and the placeholder take the height they prefer and start at the top, instead of
    // being spread over the box.
    column2->SetChildForceExpandHeight(false);
    Engine::GameObject* textObject = Engine::GameObject::CreateUI("captionBodyText", group->transform());
    auto* text = textObject->AddComponent<Brivel::UI::NativeText>();
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    // The caption is typed by the user, so anything in it that looks like a tag has to appear as
    // written.
    text->SetSupportRichText(false);
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    text->SetFontSize(26);
    text->SetColor(TextColorOfPostDialog);
    text->SetAlignment(Engine::TextAnchor::UpperLeft);
    view->captionBodyText = Engine::ObjectRef<Brivel::UI::NativeText>(text);
    // The placeholder shares the layout group with the caption. An inactive child takes no room
    // there, so whichever of the two is shown starts at the top; with both active they would stand
    // one below the other.
    ExTmpText* none = CoordTemplateParts::Label("noCaptionBodyObject", group->transform(), {600, 40}, {}, 26,
                                                "キャプションを入力", QuietTextColorOfPostDialog);
    none->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The group controls its children's heights, so the label's own 40 would not hold. The layout
    // element states it as the preferred height.
    none->gameObject()->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(40);
    view->noCaptionBodyObject = none->gameObject();
}

void TagSectionOfPostDialog(CoordPostDialog* view, Engine::Transform* column) {
    Engine::RectTransform* section = SectionOfPostDialog("tagSection", column, 200);
    view->sections.emplace_back(section);
    // Kept apart from the sections list as well, because this section's height depends on how many
    // rows the chips fill. The 200 is only its starting height.
    view->tagSection = Engine::ObjectRef<Engine::RectTransform>(section);
    TextOfPostDialog("title", section->transform(), MarginOfPostDialog, 8, {200, 44}, 28, "ハッシュタグ");
    Engine::GameObject* badge = AtOfPostDialog("tagCampaignBadge", section->transform(), 210, 12, {170, 38});
    CoordTemplateParts::Fill(badge, BadgeColorOfPostDialog, false);
    CoordTemplateParts::Label("label", badge->transform(), {170, 38}, {}, 22, "キャンペーン中", Engine::Color::white());
    view->tagCampaignBadge = badge;
    badge->SetActive(false);
    ExButton* add = ButtonOfPostDialog("addCaptionTagButton", section->transform(), {140, 48}, {}, "追加",
                                       AccentColorOfPostDialog, Engine::Color::white(), 26);
    Engine::RectTransform* addRect = RectOfPostDialog(add->gameObject());
    // Moved from where Box put it to the section's top-right corner. The button takes 6 to 54 from
    // the top, inside the 64 of tagSectionTop, so the chips start below it.
    addRect->SetAnchorMin({1, 1});
    addRect->SetAnchorMax({1, 1});
    addRect->SetPivot({1, 1});
    addRect->SetAnchoredPosition({-MarginOfPostDialog, -6});
    view->addCaptionTagButton = Engine::ObjectRef<ExButton>(add);
    Engine::GameObject* root = Engine::GameObject::CreateUI("captionTagRoot", section->transform());
    Engine::RectTransform* rootRect = RectOfPostDialog(root);
    rootRect->SetAnchorMin({0, 1});
    rootRect->SetAnchorMax({1, 1});
    rootRect->SetPivot({0.5f, 1});
    // The order matters here. With both vertical anchors at the top, these offsets leave the
    // height at 0 and the top edge at the section's top; the position and the height are set after
    // them. Setting the offsets last would undo both.
    rootRect->SetOffsetMin({MarginOfPostDialog, 0});
    rootRect->SetOffsetMax({-MarginOfPostDialog, 0});
    // Read from the view, so that the first row begins where the view's own layout counts the
    // fixed part to end. The x of 0 keeps the 24 margins even, since the pivot is in the middle.
    rootRect->SetAnchoredPosition({0, -view->tagSectionTop});
    rootRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, CoordPostDialogTagItem::Height);
    view->captionTagRoot = Engine::ObjectRef<Engine::RectTransform>(rootRect);
    view->captionTagItemPrefab = Engine::Template<CoordPostDialogTagItem>(&BuildTagItemOfPostDialog);
    // Placed under the chips' root and as high as a chip, so it can take a place in the rows along
    // with them.
    Engine::GameObject* hint = AtOfPostDialog("addTagLabelObject", root->transform(), 0, 0, {260, CoordPostDialogTagItem::Height});
    CoordTemplateParts::Fill(hint, CardColorOfPostDialog, false);
    CoordTemplateParts::Label("label", hint->transform(), {260, CoordPostDialogTagItem::Height}, {}, 24, "ハッシュタグを追加",
                              QuietTextColorOfPostDialog);
    view->addTagLabelObject = hint;
    // Built at y 0, over the title, so it has to be moved below the chips before it is shown. The
    // limit of 20 is plain text: nothing here counts tags, and a change of the limit has to be
    // made in this string too.
    ExTmpText* caution = TextOfPostDialog("captionTagCautionObject", section->transform(), MarginOfPostDialog, 0,
                                          {600, view->tagCautionHeight}, 24, "ハッシュタグは20個までです",
                                          CautionColorOfPostDialog);
    view->captionTagCautionObject = caution->gameObject();
    caution->gameObject()->SetActive(false);
}

void OptionSectionOfPostDialog(CoordPostDialog* view, Engine::Transform* column) {
    Engine::RectTransform* section = SectionOfPostDialog("collabOptionRoot", column, 200);
    view->sections.emplace_back(section);
    // The root the view hides is the whole section, so its room in the column can be closed up,
    // not just its card emptied.
    view->collabOptionRoot = section->gameObject();
    Engine::GameObject* card = AtOfPostDialog("card", section->transform(), MarginOfPostDialog, 16,
                                              {WidthOfPostDialog - 2 * MarginOfPostDialog, 168});
    CoordTemplateParts::Fill(card, CardColorOfPostDialog, false);
    // The two rows fill the card's 168 evenly: 14 + 60 + 20 + 60 + 14. The status texts start
    // empty and are written by the view.
    TextOfPostDialog("switchTitle", card->transform(), 20, 14, {120, 60}, 28, "switch");
    view->switchStatus = Engine::ObjectRef<ExTmpText>(
        TextOfPostDialog("switchStatus", card->transform(), 150, 14, {400, 60}, 24, "", AccentColorOfPostDialog));
    TextOfPostDialog("pairTitle", card->transform(), 20, 94, {120, 60}, 28, "mix");
    view->pairStatus = Engine::ObjectRef<ExTmpText>(
        TextOfPostDialog("pairStatus", card->transform(), 150, 94, {400, 60}, 24, "", AccentColorOfPostDialog));
    ExButton* change = ButtonOfPostDialog("changeButton", card->transform(), {120, 60}, {0, 0}, "変更", ChipColorOfPostDialog,
                                          AccentColorOfPostDialog, 26);
    Engine::RectTransform* changeRect = RectOfPostDialog(change->gameObject());
    // Moved to the middle of the card's right edge, beside both rows. The status texts end at 150
    // + 400 = 550 of the card's 702, which leaves 152 for the button and its margins.
    changeRect->SetAnchorMin({1, 0.5f});
    changeRect->SetAnchorMax({1, 0.5f});
    changeRect->SetAnchoredPosition({-80, 0});
    view->changeButton = Engine::ObjectRef<ExButton>(change);
}

void AvatarSaveSectionOfPostDialog(CoordPostDialog* view, Engine::Transform* column) {
    Engine::RectTransform* section = SectionOfPostDialog("avatarSaveOptionRoot", column, 100);
    view->sections.emplace_back(section);
    view->avatarSaveOptionRoot = section->gameObject();
    Engine::GameObject* card = AtOfPostDialog("card", section->transform(), MarginOfPostDialog, 8,
                                              {WidthOfPostDialog - 2 * MarginOfPostDialog, 84});
    CoordTemplateParts::Fill(card, CardColorOfPostDialog, false);
    TextOfPostDialog("label", card->transform(), 20, 0, {520, 84}, 26, "GLIMMにコーデを反映する");
    // The x is 702 - 120 = 582, so the 96 wide switch ends 24 short of the card's right edge. The
    // y of 16 centres its 52 in the card's 84.
    view->avatarSaveToggle = Engine::ObjectRef<ExToggle>(
        SwitchOfPostDialog("avatarSaveToggle", card->transform(), WidthOfPostDialog - 2 * MarginOfPostDialog - 120, 16));
    // Hidden from the start, so a dialog that never calls ShowAvatarSaveOption does not offer the
    // choice.
    section->gameObject()->SetActive(false);
}

CoordPostDialog* BuildCoordPostDialog(Engine::Transform* parent) {
    CommonHeader* header = nullptr;
    auto* view = PageOfPostDialog<CoordPostDialog>("CoordPostDialog", parent, header);
    view->header = Engine::ObjectRef<CommonHeader>(header);
    Engine::Transform* top = view->transform();

    Engine::GameObject* scroll = CoordTemplateParts::Stretched("body", top);
    // The body stretches over the page, and these offsets pull it in by 170 at the bottom and 100
    // at the top, leaving strips for the footer and the header.
    RectOfPostDialog(scroll)->SetOffsetMin({0, FooterHeightOfPostDialog});
    RectOfPostDialog(scroll)->SetOffsetMax({0, -HeaderHeightOfPostDialog});
    CoordTemplateParts::Fill(scroll, Engine::Color::clear(), true);
    scroll->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", scroll->transform());
    // The column begins with no height and, unlike the thumbnail row, has no size fitter. There is
    // nothing to scroll until the view gives it the height of the shown sections.
    RectTransformExtension::TopStretch(RectOfPostDialog(content), {0.5f, 1}, 0);
    auto* scrollRect = scroll->AddComponent<Engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    scrollRect->SetContent(RectOfPostDialog(content));
    view->bodyContent = Engine::ObjectRef<Engine::RectTransform>(RectOfPostDialog(content));
    // Each call appends its section to the view's list, so the order of these five calls is the
    // order from top to bottom. To move a section, move its call.
    ThumbnailSectionOfPostDialog(view, content->transform());
    CaptionSectionOfPostDialog(view, content->transform());
    TagSectionOfPostDialog(view, content->transform());
    OptionSectionOfPostDialog(view, content->transform());
    AvatarSaveSectionOfPostDialog(view, content->transform());

    Engine::GameObject* footer = Engine::GameObject::CreateUI("footer", top);
    RectTransformExtension::BottomStretch(RectOfPostDialog(footer), FooterHeightOfPostDialog);
    CoordTemplateParts::Fill(footer, CardColorOfPostDialog, true);
    // Set before the button is made, since the button's offset is read from it. With the draft
    // button the post button spans -100 to 340 around the middle and the draft button -340 to
    // -120, so the pair is centred with a gap of 20.
    view->okOffsetWithDraft = 120;
    ExButton* ok = ButtonOfPostDialog("okButton", footer->transform(), {440, 96}, {view->okOffsetWithDraft, 0}, "投稿する",
                                      AccentColorOfPostDialog, Engine::Color::white(), 32);
    view->okButton = Engine::ObjectRef<ExButton>(ok);
    // This is the post button's own rect, not a separate marker, so it follows the button when
    // that is moved to the middle.
    view->saveTutorialPosRectTransform = Engine::ObjectRef<Engine::RectTransform>(RectOfPostDialog(ok->gameObject()));
    view->draftButton = Engine::ObjectRef<ExButton>(ButtonOfPostDialog(
        "draftButton", footer->transform(), {220, 96}, {-230, 0}, "下書き保存", ChipColorOfPostDialog, AccentColorOfPostDialog, 28));
    return view;
}

// ---- the settings page

float ChoiceGroupOfPostSetting(CoordPostSetting* view, Engine::Transform* parent, float y, const char* title,
                               std::array<Engine::ObjectRef<ExToggle>, CoordPostSetting::OptionCount>& toggles,
                               Engine::ObjectRef<ExToggle>& fanToggle, const char* groupName,
                               std::vector<Engine::ObjectRef<Engine::GameObject>>* hidden) {
    // A title, the exclusive options and the fan club switch, placed from y down. The 480 is only
    // the size of the holder; the next block's place comes from the returned value.
    Engine::GameObject* group = AtOfPostDialog(groupName, parent, 0, y, {WidthOfPostDialog, 480});
    auto* toggleGroup = group->AddComponent<Engine::ToggleGroup>();
    // One option has to stay on: tapping the chosen one again does not clear it.
    toggleGroup->SetAllowSwitchOff(false);
    TextOfPostDialog("title", group->transform(), MarginOfPostDialog, 0, {600, 52}, 28, title);
    for (std::size_t i = 0; i < CoordPostSetting::OptionCount; ++i) {
        // The index is the enum's value, so toggles[i] stands for the PublishOption numbered i.
        // The options must run from 0 without gaps, and reordering the enum reorders the rows.
        const std::string label(Coord::PublishOptionExtension::ToName(static_cast<PublishOption>(i), false));
        toggles[i] = Engine::ObjectRef<ExToggle>(
            ChoiceOfPostDialog(group->transform(), 56 + static_cast<float>(i) * 62, label, toggleGroup));
    }
    // Starts at 56 + 5 * 62 = 366, right after five rows. The 5 is written out here and in the
    // returned value, not taken from OptionCount, so all three have to change together. The switch
    // is not in the toggle group and is set independently of the options.
    Engine::GameObject* fan = AtOfPostDialog("includeFanClub", group->transform(), MarginOfPostDialog, 56 + 5 * 62,
                                             {WidthOfPostDialog - 2 * MarginOfPostDialog, 70});
    CoordTemplateParts::Fill(fan, CardColorOfPostDialog, false);
    TextOfPostDialog("label", fan->transform(), 20, 0, {520, 70}, 24, "ファンクラブメンバーを含める");
    fanToggle = Engine::ObjectRef<ExToggle>(SwitchOfPostDialog("toggle", fan->transform(), WidthOfPostDialog - 2 * MarginOfPostDialog - 120, 9));
    // Collects the group so that the view can hide it. A null list means the caller has no need
    // to.
    if (hidden) hidden->emplace_back(group);
    (void)view;
    // The y for the next block: 56 + 310 + 70 + 16 = 452 further down. From 12, the switch group
    // leads to 464 and the mix group to 916.
    return y + 56 + 5 * 62 + 70 + 16;
}

CoordPostSetting* BuildCoordPostSetting(Engine::Transform* parent) {
    CommonHeader* header = nullptr;
    auto* view = PageOfPostDialog<CoordPostSetting>("CoordPostSetting", parent, header);
    view->header = Engine::ObjectRef<CommonHeader>(header);
    Engine::GameObject* body = CoordTemplateParts::Stretched("body", view->transform());
    RectOfPostDialog(body)->SetOffsetMax({0, -HeaderHeightOfPostDialog});
    Engine::Transform* at = body->transform();
    float y = 12;
    // Kept because y moves on with the next call, and the notice about the limit has to start
    // where the switch group does.
    const float switchTop = y;
    y = ChoiceGroupOfPostSetting(view, at, y, "switch", view->switchToggles, view->switchIncludeFanClub, "switchSettings",
                                 &view->switchSettings);
    // Takes the same place as the switch group, as a notice to show instead of it, and starts
    // hidden. It moves nothing: the mix group keeps its place whichever of the two is shown.
    ExTmpText* limit = TextOfPostDialog("switchLimit", at, MarginOfPostDialog, switchTop, {WidthOfPostDialog - 2 * MarginOfPostDialog, 120},
                                        26, "GLIMMが2人以上のコーデはswitchできません", CautionColorOfPostDialog);
    view->switchLimit = limit->gameObject();
    limit->gameObject()->SetActive(false);
    y = ChoiceGroupOfPostSetting(view, at, y, "mix", view->pairToggles, view->pairIncludeFanClub, "pairSettings", nullptr);
    Engine::GameObject* save = AtOfPostDialog("saveRow", at, MarginOfPostDialog, y, {WidthOfPostDialog - 2 * MarginOfPostDialog, 70});
    CoordTemplateParts::Fill(save, CardColorOfPostDialog, false);
    TextOfPostDialog("label", save->transform(), 20, 0, {520, 70}, 24, "この設定を次回も使う");
    view->saveToggle = Engine::ObjectRef<ExToggle>(SwitchOfPostDialog("saveToggle", save->transform(), WidthOfPostDialog - 2 * MarginOfPostDialog - 120, 9));
    y += 70 + 20;
    ExButton* ok = ButtonOfPostDialog("okButton", at, {440, 90}, {}, "OK", AccentColorOfPostDialog, Engine::Color::white(), 32);
    Engine::RectTransform* okRect = RectOfPostDialog(ok->gameObject());
    // Hung from the middle of the body's top edge, so that -y continues the running count: 916 +
    // 70 + 20 = 1006 below the top.
    okRect->SetAnchorMin({0.5f, 1});
    okRect->SetAnchorMax({0.5f, 1});
    okRect->SetPivot({0.5f, 1});
    okRect->SetAnchoredPosition({0, -y});
    view->okButton = Engine::ObjectRef<ExButton>(ok);
    return view;
}

// ---- the permissions of a post

CoordPostSimpleDialog* BuildCoordPostSimpleDialog(Engine::Transform* parent) {
    Engine::GameObject* root = CoordTemplateParts::Stretched("CoordPostSimpleDialog", parent);
    // The dimmed plate covers the canvas and takes the touches, so what lies behind the dialog
    // cannot be tapped while it is open.
    CoordTemplateParts::Fill(root, DimColorOfPostDialog, true);
    auto* view = root->AddComponent<CoordPostSimpleDialog>();
    Engine::GameObject* panel = CoordTemplateParts::Box("panel", root->transform(), {600, 380});
    CoordTemplateParts::Fill(panel, CardColorOfPostDialog, true);
    Engine::Transform* at = panel->transform();
    TextOfPostDialog("switchTitle", at, 40, 50, {140, 70}, 30, "switch");
    view->switchStatus = Engine::ObjectRef<ExTmpText>(TextOfPostDialog("switchStatus", at, 190, 50, {380, 70}, 26, "", AccentColorOfPostDialog));
    TextOfPostDialog("pairTitle", at, 40, 140, {140, 70}, 30, "mix");
    view->pairStatus = Engine::ObjectRef<ExTmpText>(TextOfPostDialog("pairStatus", at, 190, 140, {380, 70}, 26, "", AccentColorOfPostDialog));
    // The offset of -120 puts the button 270 to 350 from the top of the 380 high panel, below the
    // second row, which ends at 210.
    view->closeButton = Engine::ObjectRef<ExButton>(ButtonOfPostDialog("closeButton", at, {300, 80}, {0, -120}, "閉じる",
                                                                       AccentColorOfPostDialog, Engine::Color::white(), 28));
    return view;
}

// Registers a builder under the path its layer kind maps to, so loading by the same kind finds it.
// A path already registered is left alone, which makes repeated calls harmless and lets the first
// builder stand.
template <class F>
void RegisterOfPostDialog(SubLayerType kind, F builder) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder is captured by value because the stored function outlives this call. It turns
    // the typed view the builder returns into the plain object that the registry expects.
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
        return builder(parent)->gameObject();
    });
}

}  // namespace

// Has to run before any of these three kinds is loaded. It covers the settings page and the small
// dialog too, so opening either of those also depends on this call; calling it again changes
// nothing.
void CoordPostDialog::RegisterTemplates() {
    RegisterOfPostDialog(SubLayerType::CoordPostDialog, &BuildCoordPostDialog);
    RegisterOfPostDialog(SubLayerType::CoordPostSetting, &BuildCoordPostSetting);
    RegisterOfPostDialog(SubLayerType::CoordPostSimpleDialog, &BuildCoordPostSimpleDialog);
}

}  // namespace Tamsine::UI
