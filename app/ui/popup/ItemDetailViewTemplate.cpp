// The plain built-in template of the item pop-up: a centred panel with a header, a scrolling
// column of sections and a footer over its bottom edge.

#include <string>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/popup/PresentRestrictionDescPop.h"
#include "app/ui/widget/AutoFadeOut.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfDetail{1, 1, 1, 1};
constexpr Engine::Color ButtonColorOfDetail{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfDetail{0.2f, 0.2f, 0.25f, 1};
// Stands in on the swatch until SetupCommon sets the skin's colour; it is also the back button's
// face.
constexpr Engine::Color SwatchColorOfDetail{0.9f, 0.9f, 0.9f, 1};
// Rows take their width from this. A text with insets of 30 and 110 in a full-width row has 650 -
// 140 = 510 units left, so a narrower panel comes off the texts first.
constexpr float PanelWidthOfDetail = 650;

// The cast is unchecked and holds only for objects made with CreateUI, as those in this template
// are.
Engine::RectTransform* RectOfDetail(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// A row of the content column, `height` units high.
Engine::GameObject* RowOfDetail(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // The column's layout group sets the heights of its children, so a height put on the rect
    // itself would be overwritten; the preferred height is what it goes by.
    go->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    return go;
}

// Left and right are insets from the parent's edges. The right one is negated because offsets
// count from the anchor: 110 becomes -110.
ExTmpText* LabelOfDetail(const char* name, Engine::Transform* parent, int fontSize, float left = 0, float right = 0) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfDetail(go));
    RectOfDetail(go)->SetOffsetMin({left, 0});
    RectOfDetail(go)->SetOffsetMax({-right, 0});
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetColor(TextColorOfDetail);
    // Labels lie on top of button faces; taking raycasts, they would catch the taps meant for the
    // button.
    text->SetRaycastTarget(false);
    return text;
}

// A button at the right end of its row, `width` wide.
ExButton* SideButtonOfDetail(const char* name, Engine::Transform* parent, float width) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::RightStretch(RectOfDetail(go), width);
    // The image is both the button's visible face and the area that takes its taps.
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(ButtonColorOfDetail);
    return go->AddComponent<ExButton>();
}

// A button filling its row, with a label.
ExButton* WideButtonOfDetail(const char* name, Engine::Transform* parent, ExTmpText** label) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfDetail(go));
    // In a row 650 by 100 this leaves a button of 530 by 84; in the shop row, 50 high, it is 34
    // high.
    RectOfDetail(go)->SetOffsetMin({60, 8});
    RectOfDetail(go)->SetOffsetMax({-60, -8});
    go->AddComponent<Engine::Image>()->SetColor(ButtonColorOfDetail);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* text = LabelOfDetail("label", go->transform(), 26);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    // Callers that have no use for the label may pass null.
    if (label) *label = text;
    return button;
}

// Thumbnail and swatch lie on the same spot, and SetupCommon shows one of the two. The wish toggle
// is a child of the row and not of either picture, so it does not vanish with the hidden one.
void BuildPictureRow(ItemDetailView* view, Engine::Transform* content) {
    Engine::GameObject* row = RowOfDetail("picture", content, 260);
    Engine::GameObject* thumb = Engine::GameObject::CreateUI("thumbnail", row->transform());
    RectTransformExtension::CenterStretch(RectOfDetail(thumb), 240);
    view->thumbnailImage = thumb->AddComponent<ExImage>();
    view->thumbnailImage->SetRaycastTarget(false);
    Engine::GameObject* swatch = Engine::GameObject::CreateUI("color", row->transform());
    RectTransformExtension::CenterStretch(RectOfDetail(swatch), 240);
    view->colorImage = swatch->AddComponent<ExImage>();
    view->colorImage->SetColor(SwatchColorOfDetail);
    view->colorImage->SetRaycastTarget(false);
    Engine::GameObject* wish = Engine::GameObject::CreateUI("wishToggle", row->transform());
    RectTransformExtension::RightStretch(RectOfDetail(wish), 90);
    // Gives a square of 90 in the upper right corner: from 110 to 20 units off the right edge, and
    // 260 - 160 - 10 = 90 high.
    RectOfDetail(wish)->SetOffsetMin({-110, 160});
    RectOfDetail(wish)->SetOffsetMax({-20, -10});
    wish->AddComponent<Engine::Image>()->SetColor(ButtonColorOfDetail);
    view->wishToggle = wish->AddComponent<ExToggle>();
    view->wishToggleRectTransform = RectOfDetail(wish);
}

void BuildInfoRows(ItemDetailView* view, Engine::Transform* content) {
    // The block's 120 units are split into two rows of 60, the name above and rarity with category
    // below.
    Engine::GameObject* block = RowOfDetail("itemInfo", content, 120);
    auto* info = block->AddComponent<ItemInfoContent>();
    Engine::GameObject* nameRow = Engine::GameObject::CreateUI("name", block->transform());
    RectTransformExtension::TopStretch(RectOfDetail(nameRow), 60);
    // The copy button takes 80 units at the right end; an inset of 110 stops the text 30 short of
    // it.
    info->itemNameText = LabelOfDetail("text", nameRow->transform(), 30, 30, 110);
    info->nameCopyButton = SideButtonOfDetail("copy", nameRow->transform(), 80);
    Engine::GameObject* rarityRow = Engine::GameObject::CreateUI("rarityCategory", block->transform());
    RectTransformExtension::BottomStretch(RectOfDetail(rarityRow), 60);
    info->rarityCategoryRoot = rarityRow;
    // The four marks lie on top of one another at the left of the row. Each is handed to the info
    // part with its rarity, so that one can be told from the others.
    for (auto rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR}) {
        const std::string name = pb::ItemRarity::Enum_Name(rarity);
        ExTmpText* mark = LabelOfDetail(name.c_str(), rarityRow->transform(), 26, 30, 0);
        mark->SetText(name);
        info->rarityObjects.push_back({rarity, mark->gameObject()});
    }
    Engine::GameObject* line = Engine::GameObject::CreateUI("line", rarityRow->transform());
    RectTransformExtension::LeftStretch(RectOfDetail(line), 2);
    // The marks start at 30, the line stands at 110 and the category text begins at 130, which
    // leaves 20 units clear after the line.
    RectOfDetail(line)->SetAnchoredPosition({110, 0});
    line->AddComponent<Engine::Image>()->SetColor(TextColorOfDetail);
    info->lineObject = line;
    info->categoryText = LabelOfDetail("category", rarityRow->transform(), 26, 130, 30);
    view->itemInfoContent = info;

    // The two counts are rows of their own because callers switch them separately; an inactive row
    // takes no space in the column.
    Engine::GameObject* count = RowOfDetail("count", content, 50);
    view->countRoot = count;
    view->countText = LabelOfDetail("text", count->transform(), 26, 30, 30);
    Engine::GameObject* owned = RowOfDetail("ownedCount", content, 50);
    view->ownedCountRoot = owned;
    view->ownedCountText = LabelOfDetail("text", owned->transform(), 26, 30, 30);
}

// Shop and label parts both fill this row of 200, and the view's set-ups show one at a time. The
// shop part uses it up exactly: title 60, term 50, sale-ended notice 40 and shop button 50. A
// taller piece needs a taller row and new positions for what lies below it.
void BuildDetailRows(ItemDetailView* view, Engine::Transform* content) {
    Engine::GameObject* detail = RowOfDetail("detail", content, 200);
    view->detailRoot = detail;
    Engine::GameObject* shop = Engine::GameObject::CreateUI("shop", detail->transform());
    RectTransformExtension::Stretch(RectOfDetail(shop));
    view->shopRoot = shop;
    Engine::GameObject* title = Engine::GameObject::CreateUI("title", shop->transform());
    RectTransformExtension::TopStretch(RectOfDetail(title), 60);
    view->shopTitleText = LabelOfDetail("text", title->transform(), 26, 30, 110);
    view->shopTitleCopyButton = SideButtonOfDetail("copy", title->transform(), 80);
    Engine::GameObject* term = Engine::GameObject::CreateUI("term", shop->transform());
    RectTransformExtension::TopStretch(RectOfDetail(term), 50);
    RectOfDetail(term)->SetAnchoredPosition({0, -60});
    view->termText = LabelOfDetail("text", term->transform(), 24, 30, 30);
    Engine::GameObject* ended = Engine::GameObject::CreateUI("endSale", shop->transform());
    RectTransformExtension::TopStretch(RectOfDetail(ended), 40);
    RectOfDetail(ended)->SetAnchoredPosition({0, -110});
    // This text never changes, so the view keeps only its root, to show or hide.
    LabelOfDetail("text", ended->transform(), 24, 30, 30)->SetText("販売終了");
    view->endSaleLabel = ended;
    Engine::GameObject* gotoRow = Engine::GameObject::CreateUI("gotoShop", shop->transform());
    RectTransformExtension::BottomStretch(RectOfDetail(gotoRow), 50);
    ExTmpText* gotoLabel = nullptr;
    // The view switches the button and not the row around it; being laid out by position, the
    // other shop texts do not move when it goes.
    view->gotoShopButton = WideButtonOfDetail("button", gotoRow->transform(), &gotoLabel);
    gotoLabel->SetText("ショップへ");

    Engine::GameObject* label = Engine::GameObject::CreateUI("label", detail->transform());
    RectTransformExtension::Stretch(RectOfDetail(label));
    view->labelRoot = label;
    view->labelText = LabelOfDetail("text", label->transform(), 26, 30, 110);
    view->labelCopyButton = SideButtonOfDetail("copy", label->transform(), 80);
}

// From the top, the gift row holds the sender (100), the date (50) and the message, which gets the
// remaining 150 of its 300.
void BuildGiftAndPresentRows(ItemDetailView* view, Engine::Transform* content) {
    Engine::GameObject* gift = RowOfDetail("gift", content, 300);
    view->giftRoot = gift;
    auto* sender = Engine::Template<UserInfoItem>::Load(UserInfoItem::TemplatePath).Instantiate(gift->transform());
    // Without a sender row the profile button is not made either. The view checks both references
    // before use, so the date and message still show.
    if (sender) {
        RectTransformExtension::TopStretch(RectOfDetail(sender->gameObject()), 100);
        view->senderInfo = sender;
        Engine::GameObject* profile = Engine::GameObject::CreateUI("profileButton", sender->transform());
        RectTransformExtension::Stretch(RectOfDetail(profile));
        // Fully transparent, so the sender stays visible beneath, yet the button has an area to
        // take taps over the whole row.
        profile->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0});
        view->senderProfileButton = profile->AddComponent<ExButton>();
    }
    Engine::GameObject* date = Engine::GameObject::CreateUI("date", gift->transform());
    RectTransformExtension::TopStretch(RectOfDetail(date), 50);
    RectOfDetail(date)->SetAnchoredPosition({0, -100});
    view->giftDateText = LabelOfDetail("text", date->transform(), 24, 30, 30);
    Engine::GameObject* message = Engine::GameObject::CreateUI("message", gift->transform());
    RectTransformExtension::Stretch(RectOfDetail(message));
    RectOfDetail(message)->SetOffsetMin({30, 0});
    // Starts the message below the sender and date, 100 + 50 units from the top.
    RectOfDetail(message)->SetOffsetMax({-30, -150});
    auto* messageText = message->AddComponent<Brivel::UI::NativeText>();
    messageText->SetFontSize(24);
    messageText->SetColor(TextColorOfDetail);
    messageText->SetRaycastTarget(false);
    // The sender's words, not our markup.
    messageText->SetSupportRichText(false);
    view->giftMessageText = messageText;

    Engine::GameObject* present = RowOfDetail("present", content, 60);
    view->presentRoot = present;
    view->priceText = LabelOfDetail("price", present->transform(), 28, 30, 30);
    // The button is its own row, so hiding it takes the row out of the column.
    Engine::GameObject* next = RowOfDetail("next", content, 100);
    next->AddComponent<Engine::Image>()->SetColor(ButtonColorOfDetail);
    view->nextButton = next->AddComponent<ExButton>();
    view->nextButtonLabel = LabelOfDetail("label", next->transform(), 26);
    view->nextButtonLabel->SetAlignment(Engine::TextAnchor::MiddleCenter);
    view->nextButtonLabel->SetColor({1, 1, 1, 1});
    // OnOpen remembers this text, and HideOptionalParts puts it back after a present set-up has
    // replaced it.
    view->nextButtonLabel->SetText("次へ");

    // Same height as the next button's row and never shown together with it by SetPresentUI, so
    // switching between them leaves the column's height alone.
    Engine::GameObject* disabled = RowOfDetail("nextDisabled", content, 100);
    view->nextDisabledRoot = disabled;
    ExTmpText* disabledLabel = nullptr;
    view->nextDisabledButton = WideButtonOfDetail("button", disabled->transform(), &disabledLabel);
    disabledLabel->SetText("次へ");
    Engine::GameObject* pop = Engine::GameObject::CreateUI("restrictionPop", disabled->transform());
    RectTransformExtension::TopStretch(RectOfDetail(pop), 60);
    // Lifts the pop above the button: 60 high and raised by 70, it ends 10 units over the row's
    // top edge. As a child of this row it is hidden along with it.
    RectOfDetail(pop)->SetAnchoredPosition({0, 70});
    pop->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.25f, 0.92f});
    auto* restriction = pop->AddComponent<Present::PresentRestrictionDescPop>();
    restriction->fadeOut = pop->AddComponent<AutoFadeOut>();
    ExTmpText* restrictionText = LabelOfDetail("text", pop->transform(), 24, 20, 20);
    restrictionText->SetColor({1, 1, 1, 1});
    restriction->descText = restrictionText;
    // Starts hidden; a tap on the disabled button shows it through the view.
    pop->SetActive(false);
    view->presentRestrictionDescPop = restriction;
}

void BuildFooter(ItemDetailView* view, Engine::Transform* body) {
    Engine::GameObject* footer = Engine::GameObject::CreateUI("footer", body);
    // The three strips fill the 180 exactly: expiry 40, button 100, note 40. Hiding the expiry or
    // the note leaves its strip blank and does not shrink the footer, so SetupFooter reserves the
    // full 180 in the content.
    RectTransformExtension::BottomStretch(RectOfDetail(footer), 180);
    // Opaque and in the panel's colour, so rows scrolling beneath the footer do not show through.
    footer->AddComponent<Engine::Image>()->SetColor(PanelColorOfDetail);
    view->footerRect = RectOfDetail(footer);
    Engine::GameObject* expiry = Engine::GameObject::CreateUI("expiry", footer->transform());
    RectTransformExtension::TopStretch(RectOfDetail(expiry), 40);
    view->expiryRoot = expiry;
    view->expiryText = LabelOfDetail("text", expiry->transform(), 24, 30, 30);
    view->expiryText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Engine::GameObject* buttonRow = Engine::GameObject::CreateUI("button", footer->transform());
    RectTransformExtension::TopStretch(RectOfDetail(buttonRow), 100);
    RectOfDetail(buttonRow)->SetAnchoredPosition({0, -40});
    ExTmpText* label = nullptr;
    view->footerButton = WideButtonOfDetail("button", buttonRow->transform(), &label);
    view->footerButtonLabel = label;
    Engine::GameObject* note = Engine::GameObject::CreateUI("note", footer->transform());
    RectTransformExtension::BottomStretch(RectOfDetail(note), 40);
    view->noteText = LabelOfDetail("text", note->transform(), 22, 30, 30);
    view->noteText->SetAlignment(Engine::TextAnchor::MiddleCenter);
}

// Builds the whole pop-up under the given parent and returns its root, which carries the view. The
// view's part references are filled in along the way; one left out here stays unset, and its
// section does not appear.
Engine::GameObject* BuildItemDetail(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ItemDetail", parent);
    RectTransformExtension::Stretch(RectOfDetail(root));
    auto* view = root->AddComponent<ItemDetailView>();
    view->useCurtain = true;
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    // The body is centred, so this keeps at least 100 units free above it and 100 below.
    view->offsetHeight = 200;

    Engine::GameObject* body = Engine::GameObject::CreateUI("body", root->transform());
    Engine::RectTransform* bodyRect = RectOfDetail(body);
    // With both anchors at the centre, the body's size does not depend on the parent's, and
    // UpdateHeight can set its height freely.
    bodyRect->SetAnchorMin({0.5f, 0.5f});
    bodyRect->SetAnchorMax({0.5f, 0.5f});
    // 800 is only a starting height; the first Update replaces it with the fitted one.
    bodyRect->SetSizeDelta({PanelWidthOfDetail, 800});
    body->AddComponent<Engine::Image>()->SetColor(PanelColorOfDetail);
    view->bodyRect = bodyRect;

    Engine::GameObject* header = Engine::GameObject::CreateUI("header", body->transform());
    RectTransformExtension::TopStretch(RectOfDetail(header), 100);
    view->headerRect = RectOfDetail(header);
    view->titleText = LabelOfDetail("title", header->transform(), 32, 110, 110);
    view->titleText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Engine::GameObject* back = Engine::GameObject::CreateUI("back", header->transform());
    RectTransformExtension::LeftStretch(RectOfDetail(back), 100);
    back->AddComponent<Engine::Image>()->SetColor(SwatchColorOfDetail);
    view->backButton = back->AddComponent<ExButton>();
    LabelOfDetail("label", back->transform(), 26)->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label is looked up by the name given one line above, so the two names must stay the
    // same.
    back->transform()->Find("label")->GetComponent<ExTmpText>()->SetText("戻る");

    Engine::GameObject* viewport = Engine::GameObject::CreateUI("scroll", body->transform());
    RectTransformExtension::Stretch(RectOfDetail(viewport));
    // Leaves the header's 100 units free, so the title and back button stay put while the sections
    // scroll. Change both numbers together.
    RectOfDetail(viewport)->SetOffsetMax({0, -100});
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    view->bodyScroll = scroll;
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", viewport->transform());
    // The height of 0 is a placeholder; the size fitter below sets the real one.
    RectTransformExtension::TopStretch(RectOfDetail(content), 0);
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetChildControlHeight(true);
    layout->SetChildControlWidth(true);
    // Rows keep their preferred heights, and spare room is not shared out among them.
    layout->SetChildForceExpandHeight(false);
    auto* fitter = content->AddComponent<Engine::ContentSizeFitter>();
    // Makes the content as high as its active rows and padding together, the height UpdateHeight
    // reads. A sold item with picture 260, info 120 and details 200 comes to 580, or 760 with the
    // footer's 180 of padding.
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(RectOfDetail(content));
    view->contentRect = RectOfDetail(content);
    view->contentLayout = layout;

    // Rows stack in the order they are created, so the order of these calls is the order on screen
    // from top to bottom.
    BuildPictureRow(view, content->transform());
    BuildInfoRows(view, content->transform());
    BuildDetailRows(view, content->transform());
    BuildGiftAndPresentRows(view, content->transform());
    // The footer hangs on the body and not on the content, so it does not scroll, and it is made
    // after the scroll view to lie over it.
    BuildFooter(view, body->transform());
    return root;
}

}  // namespace

void ItemDetailView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::ItemDetail);
    // Only the function is handed over; nothing is built until the template is instantiated.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildItemDetail);
}

}  // namespace Tamsine::UI
