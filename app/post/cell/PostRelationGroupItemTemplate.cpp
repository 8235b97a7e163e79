/*
 * Builds the object tree of the post cell in code and stores the parts the cell works with in its
 * public fields. BuildTemplate creates a switched-off root, adds the component, then lays down the
 * picture row, header, footer, side menu, curtain and like effect, and switches the root on last.
 * That order counts twice: the builders need the component to write into, and later siblings are
 * drawn over earlier ones. Small helpers give the parts a common placement, text style and button
 * make-up. Nested templates are registered before they are loaded.
 */
#include <memory>

#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostPager.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/post/cell/PostTagGroup.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

constexpr float CellWidth = 750;
// The vertical layout hangs on this number: the footer starts at 820 and is 514 high, which adds
// up to 1334. Change one and the others must follow.
constexpr float CellHeight = 1334;
// Width of the caption text, not of its panel. The panels add 110, giving 710, the same as
// CellWidth - 40, so 20 stays free on either side.
constexpr float CaptionWidth = 600;
const Engine::Color InkOfCell{0.15f, 0.15f, 0.18f, 1};
const Engine::Color PanelOfCell{1, 1, 1, 0.92f};

constexpr auto RectOfCell = TemplatePlacement::RectOf;

// Takes x, y, width and height with y growing downwards. Direct SetAnchoredPosition calls use
// negative y for down, so 104 here and -104 there are the same height.
constexpr auto PlaceInCell = TemplatePlacement::PlaceTopLeft;

// For the app's own wording and numbers. Text written by users goes through NativeOfCell instead.
ExTmpText* LabelOfCell(Engine::GameObject* go, int size, const std::string& text, Engine::TextAnchor anchor) {
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(size);
    label->SetColor(InkOfCell);
    label->SetAlignment(anchor);
    // Labels lie on top of buttons; as raycast targets they would catch the tap meant for the
    // button below.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// A text of other users' words: drawn by the native text service, never as rich text.
Brivel::UI::NativeText* NativeOfCell(Engine::GameObject* go, int size, bool singleLine) {
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetIsRealTime(false);
    text->SetSupportRichText(false);
    text->SetFontSize(size);
    text->SetColor(InkOfCell);
    text->SetAlignment(Engine::TextAnchor::UpperLeft);
    // A single line runs on past its box instead of wrapping, so names and titles never grow into
    // the row below. The caption bodies keep the component's default.
    if (singleLine) text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    return text;
}

// The image comes first because the button uses it as its target graphic. It is added even for a
// fully transparent colour, since it gives the button an area to hit.
ExButton* ButtonOfCell(Engine::GameObject* go, Engine::Color color, const std::string& label, int size) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    // An empty label creates no text child, and size is then unused; the profile button and the
    // curtain pass "" and 0 for this.
    if (!label.empty()) {
        auto* text = Engine::GameObject::CreateUI("Text", go->transform());
        Brivel::RectTransformExtension::Stretch(RectOfCell(text));
        LabelOfCell(text, size, label, Engine::TextAnchor::MiddleCenter);
    }
    return button;
}

std::shared_ptr<Engine::RuntimeAnimatorController> LikeEffectController() {
    auto controller = Engine::AnimatorController::Create("PostLikeEffect");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    // Added first, which makes it the state the animator starts in; otherwise the heart would
    // pulse as soon as the cell appears. No transition joins the two states, so the effect has to
    // be played by name and does not return here by itself.
    machine.AddState("Idle");
    auto clip = Engine::AnimationClip::Create(PostRelationGroupItem::LikeEffectState);
    // Scales x and y alike, so the heart keeps its shape: from 0.6 at the start to 1.2 after 0.8
    // seconds, passing 0.9 at 0.4 seconds.
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
        clip->SetCurve<Engine::Transform>("Heart", axis, Engine::AnimationCurve::Linear(0, 0.6f, 0.8f, 1.2f));
    machine.AddState(PostRelationGroupItem::LikeEffectState, clip);
    return controller;
}

void BuildHeader(PostRelationGroupItem& cell, Engine::Transform* root) {
    auto* header = PlaceInCell("Header", root, 0, 0, CellWidth, 150);
    // One alpha for the whole header. The footer has its own group and the picture row lies in
    // neither, so both bars can fade while the pictures stay visible.
    cell.headerCanvasGroup = header->AddComponent<Engine::CanvasGroup>();

    auto* userRoot = PlaceInCell("UserInfoRoot", header->transform(), 10, 14, 620, 120);
    cell.userInfoRoot = userRoot;
    Engine::GameObject* row = UserInfoItem::BuildTemplate(userRoot->transform());
    // The row arrives with the anchors of its own template. Anchors and pivot are all moved to the
    // top left so that the position is measured from that corner.
    auto* rowRect = RectOfCell(row);
    rowRect->SetAnchorMin({0, 1});
    rowRect->SetAnchorMax({0, 1});
    rowRect->SetPivot({0, 1});
    rowRect->SetAnchoredPosition({0, 0});
    cell.ownerUserInfoItem = row->GetComponent<UserInfoItem>();
    // Added after the owner row so that it lies over it and takes the taps. It ends at 420, well
    // before the follow button at 550.
    auto* profile = PlaceInCell("OwnerProfileButton", userRoot->transform(), 0, 0, 420, 120);
    cell.ownerProfileButton = ButtonOfCell(profile, Engine::Color(0, 0, 0, 0), "", 0);
    cell.ownerProfileButton->useDisablePanel = false;

    Engine::GameObject* follow = FollowButton::BuildTemplate(userRoot->transform());
    auto* followRect = RectOfCell(follow);
    followRect->SetAnchorMin({0, 1});
    followRect->SetAnchorMax({0, 1});
    followRect->SetPivot({0, 1});
    // Wide enough for its longest label, "フォローバック", and clear of the owner's name.
    followRect->SetSizeDelta({180, 56});
    // Measured from UserInfoRoot, itself at x 10: the button ends at 10 + 550 + 180 = 740, inside
    // the 750 wide cell but beyond its 620 wide parent. Clipping on that parent would cut it off.
    followRect->SetAnchoredPosition({550, -30});
    cell.followOwnerButton = follow->GetComponent<FollowButton>();

    auto* rental = PlaceInCell("RentalPostIcon", header->transform(), 610, 104, 130, 36);
    rental->AddComponent<ExImage>()->SetColor(Engine::Color(0.3f, 0.65f, 0.9f, 1));
    LabelOfCell(PlaceInCell("Text", rental->transform(), 0, 0, 130, 36), 20, "レンタル", Engine::TextAnchor::MiddleCenter);
    cell.rentalPostIcon = rental;
    auto* shopMark = PlaceInCell("HeaderShopBadge", header->transform(), 460, 104, 140, 36);
    shopMark->AddComponent<ExImage>()->SetColor(Engine::Color(1, 0.8f, 0.3f, 1));
    LabelOfCell(PlaceInCell("Text", shopMark->transform(), 0, 0, 140, 36), 20, "SHOP", Engine::TextAnchor::MiddleCenter);
    cell.headerShopBadge = shopMark;
    Engine::GameObject* discount = ShopBadgeItem::BuildTemplate(header->transform(), false);
    auto* discountRect = RectOfCell(discount);
    discountRect->SetAnchorMin({0, 1});
    discountRect->SetAnchorMax({0, 1});
    discountRect->SetPivot({0, 1});
    // Shares one line with the shop mark at 460 and the rental icon at 610. Each has a fixed
    // place, so hiding one does not move the others; this badge has 160 before it meets the shop
    // mark.
    discountRect->SetAnchoredPosition({300, -104});
    cell.headerDiscountBadge = discount->GetComponent<ShopBadgeItem>();
}

void BuildCaption(PostRelationGroupItem& cell, Engine::Transform* footer) {
    auto* fold = PlaceInCell("FoldCaptionRoot", footer, 20, 200, CaptionWidth + 110, 140);
    fold->AddComponent<ExImage>()->SetColor(PanelOfCell);
    cell.foldCaptionRoot = fold;
    // Lower than the 80 high box of the body, which ends at 8 + 80 = 88, just above the hashtag
    // line at 92.
    cell.foldCaptionBodyMaxHeight = 68;
    cell.foldCaptionBodyText = NativeOfCell(PlaceInCell("Body", fold->transform(), 10, 8, CaptionWidth, 80), 26, false);
    auto* foldLine = PlaceInCell("HashtagLine", fold->transform(), 10, 92, CaptionWidth, 40);
    Engine::GameObject* line = PostHashtagSingleLineGroup::BuildTemplate(foldLine->transform());
    auto* lineRect = RectOfCell(line);
    // Sets the position alone; anchors and pivot stay as the group's own template made them.
    lineRect->SetAnchoredPosition({0, 0});
    cell.foldCaptionHashtagGroup = line->GetComponent<PostHashtagSingleLineGroup>();
    // Gives 580. The strip starts at 10 and may reach 590, which leaves a gap of 20 before the
    // read-more button at 610.
    cell.foldCaptionHashtagGroup->maxWidth = CaptionWidth - 20;
    auto* more = PlaceInCell("ReadMore", fold->transform(), CaptionWidth + 10, 92, 96, 40);
    cell.readMoreFoldCaptionButtons.emplace_back(ButtonOfCell(more, Engine::Color(0.92f, 0.92f, 0.95f, 1), "もっと見る", 18));

    // Ends at 340 like the folded panel, which starts at 200 and is 140 high. Opening the caption
    // therefore extends it upwards while its bottom edge stays in place.
    auto* scroll = PlaceInCell("ScrollCaptionRoot", footer, 20, 0, CaptionWidth + 110, 340);
    scroll->AddComponent<ExImage>()->SetColor(PanelOfCell);
    cell.scrollCaptionRoot = scroll;
    cell.scrollCaptionLayoutElement = scroll->AddComponent<Engine::LayoutElement>();
    cell.scrollCaptionMaxHeight = 340;
    // Height 0 is just a start: the fitter below replaces it with the column's preferred height. A
    // body of 200 and hashtags of 80 give 200 + 8 + 80 = 288, which can then be held against the
    // 340 limit.
    auto* content = PlaceInCell("Content", scroll->transform(), 10, 8, CaptionWidth, 0);
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(8);
    // Widths are left to the children, which is why the body gets its own 600 below, while heights
    // follow what each child asks for. Swapping the two would stop long captions from growing the
    // content.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    cell.scrollCaptionContentRectTransform = RectOfCell(content);
    auto* body = Engine::GameObject::CreateUI("Body", content->transform());
    RectOfCell(body)->SetSizeDelta({CaptionWidth, 0});
    cell.scrollCaptionBodyText = NativeOfCell(body, 26, false);
    Engine::GameObject* lines = PostHashtagMultiLineGroup::BuildTemplate(content->transform(), CaptionWidth);
    cell.scrollCaptionHashtagGroup = lines->GetComponent<PostHashtagMultiLineGroup>();
    scroll->SetActive(false);
}

void BuildShop(PostRelationGroupItem& cell, Engine::Transform* footer) {
    // Starts 10 below the caption panels, which end at 340, and ends at 500, inside the 514 high
    // footer.
    auto* shop = PlaceInCell("ShopInfoRoot", footer, 20, 350, CellWidth - 40, 150);
    shop->AddComponent<ExImage>()->SetColor(PanelOfCell);
    cell.shopInfoRoot = shop;
    cell.shopTitleText = NativeOfCell(PlaceInCell("ShopTitle", shop->transform(), 10, 8, PostRelationGroupItem::ShopTitleWidth, 40), 28, true);
    cell.shopTermText = LabelOfCell(PlaceInCell("ShopTerm", shop->transform(), 10, 52, 520, 34), 22, "", Engine::TextAnchor::MiddleLeft);
    // The sale term ends at 530, so the button starts 10 after it and ends at 700 of the panel's
    // 710.
    auto* go = PlaceInCell("GotoShopButton", shop->transform(), 540, 50, 160, 44);
    cell.gotoShopButton = ButtonOfCell(go, Engine::Color(1, 0.55f, 0.65f, 1), "ショップへ", 22);
    auto* badges = PlaceInCell("ShopBadgeRoot", shop->transform(), 10, 100, 660, 40);
    // Places the badges from left to right in the order they are added and closes the gap of one
    // that is switched off. The x and y given to its children below therefore have no effect, but
    // their sizes do, as the row does not control them.
    auto* row = badges->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(8);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    cell.shopBadgeRoot = badges->transform();
    auto* gachaW = PlaceInCell("GachaW", badges->transform(), 0, 0, 60, 36);
    gachaW->AddComponent<ExImage>()->SetColor(Engine::Color(0.95f, 0.4f, 0.2f, 1));
    LabelOfCell(PlaceInCell("Text", gachaW->transform(), 0, 0, 60, 36), 20, "W", Engine::TextAnchor::MiddleCenter);
    cell.gachaWInfoRoot = gachaW;
    Engine::GameObject* bonus = ShopBadgeItem::BuildTemplate(badges->transform(), true);
    cell.rateBonusBadge = bonus->GetComponent<ShopBadgeItem>();
    auto* rental = PlaceInCell("RentalBadge", badges->transform(), 0, 0, 120, 36);
    rental->AddComponent<ExImage>()->SetColor(Engine::Color(0.3f, 0.65f, 0.9f, 1));
    LabelOfCell(PlaceInCell("Text", rental->transform(), 0, 0, 120, 36), 20, "レンタル可", Engine::TextAnchor::MiddleCenter);
    cell.rentalBadge = rental;
    // Made from a function instead of a path, so it needs no registration. The lambda captures
    // nothing and can safely be called long after this builder has returned.
    cell.shopBadgeItemTemplate = Engine::Template<ShopBadgeItem>(
        [](Engine::Transform* parent) { return ShopBadgeItem::BuildTemplate(parent, false); });
    // Child of the panel, not of the badge row, so this badge and the wish icon keep their places
    // whichever badges the row shows.
    auto* reprint = PlaceInCell("ReputationBadge", shop->transform(), 560, 8, 70, 36);
    reprint->AddComponent<ExImage>()->SetColor(Engine::Color(0.5f, 0.8f, 0.5f, 1));
    LabelOfCell(PlaceInCell("Text", reprint->transform(), 0, 0, 70, 36), 20, "復刻", Engine::TextAnchor::MiddleCenter);
    cell.reputationBadgeRoot = reprint;
    auto* wish = PlaceInCell("ShopWishIcon", shop->transform(), 640, 8, 40, 36);
    wish->AddComponent<ExImage>()->SetColor(Engine::Color(1, 0.4f, 0.6f, 1));
    cell.shopWishIcon = wish;
}

void BuildFooter(PostRelationGroupItem& cell, Engine::Transform* root) {
    auto* footer = PlaceInCell("Footer", root, 0, 820, CellWidth, 514);
    cell.footerCanvasGroup = footer->AddComponent<Engine::CanvasGroup>();

    // Loading looks a template up by its path, so registration has to come first; the tag strip,
    // side menu and picture cell follow the same order.
    PostPager::RegisterTemplate();
    PostPager* pager = Engine::Template<PostPager>::Load(PostPager::TemplatePath).Instantiate(footer->transform());
    auto* pagerRect = static_cast<Engine::RectTransform*>(pager->transform());
    // Anchored to the middle of the top edge, so the pager stays centred whatever its width.
    pagerRect->SetAnchorMin({0.5f, 1});
    pagerRect->SetAnchorMax({0.5f, 1});
    pagerRect->SetPivot({0.5f, 1});
    pagerRect->SetAnchoredPosition({0, -6});
    cell.pager = pager;
    auto* frame = PlaceInCell("PagingFrame", footer->transform(), 640, 0, 90, 36);
    frame->AddComponent<ExImage>()->SetColor(Engine::Color(0, 0, 0, 0.55f));
    cell.pagingText = LabelOfCell(PlaceInCell("PagingText", frame->transform(), 0, 0, 90, 36), 22, "", Engine::TextAnchor::MiddleCenter);
    // Replaces the dark ink set by LabelOfCell, which would be hard to read on the dark frame.
    cell.pagingText->SetColor(Engine::Color(1, 1, 1, 1));

    cell.avatarNameText = NativeOfCell(PlaceInCell("AvatarNames", footer->transform(), 30, 44, 690, 36), 24, true);
    auto* collab = PlaceInCell("CollaborationInfoRoot", footer->transform(), 20, 86, CellWidth - 40, 108);
    collab->AddComponent<ExImage>()->SetColor(PanelOfCell);
    cell.collaborationInfoRoot = collab;
    auto* mashupRoot = PlaceInCell("MashupLabelRoot", collab->transform(), 10, 8, 160, 40);
    cell.mashupLabelRoot = mashupRoot;
    cell.mashupLabelObject = ButtonOfCell(PlaceInCell("MashupLabel", mashupRoot->transform(), 0, 0, 160, 40),
                                          Engine::Color(0.7f, 0.55f, 0.95f, 1), "MASHUP", 22);
    // Same place and size as the mashup label, so showing both at once would put one on top of the
    // other.
    auto* mixRoot = PlaceInCell("MixLabelRoot", collab->transform(), 10, 8, 160, 40);
    cell.mixLabelRoot = mixRoot;
    cell.mixLabelObject = ButtonOfCell(PlaceInCell("MixLabel", mixRoot->transform(), 0, 0, 160, 40),
                                       Engine::Color(0.45f, 0.75f, 0.95f, 1), "MIX", 22);
    // Lies inside the collaboration panel and disappears with it, while avatarNameText sits
    // directly in the footer and does not.
    cell.mixAvatarNameText = NativeOfCell(PlaceInCell("MixAvatarNames", collab->transform(), 10, 60, 690, 36), 24, true);

    BuildCaption(cell, footer->transform());
    BuildShop(cell, footer->transform());

    PostTagGroup::RegisterTemplate();
    PostTagGroup* tags = Engine::Template<PostTagGroup>::Load(PostTagGroup::TemplatePath).Instantiate(footer->transform());
    static_cast<Engine::RectTransform*>(tags->transform())->SetAnchoredPosition({20, -452});
    cell.postTagGroup = tags;
    // The aliasing constructor shares the ownership behind weak_from_this but points at the object
    // as a PostTagGroup. The cell keeps just a weak pointer, so the strip's real owner must keep
    // it alive. If the lock came back empty, the weak pointer would count as expired from the
    // start and the cell would skip its calls.
    cell.SetPostTagGroup(std::shared_ptr<PostTagGroup>(tags->weak_from_this().lock(), tags));
}

void BuildSideMenu(PostRelationGroupItem& cell, Engine::Transform* root) {
    PostSideMenuItem::RegisterTemplate();
    PostSideMenuItem* menu = Engine::Template<PostSideMenuItem>::Load(PostSideMenuItem::TemplatePath).Instantiate(root);
    static_cast<Engine::RectTransform*>(menu->transform())->SetAnchoredPosition({630, -240});
    // Both assignments are needed: the field refers to the template's own menu, while the setter
    // hands it over through its interface, where another one can take its place.
    cell.sideMenuItem = menu;
    cell.SetSideMenuItem(std::shared_ptr<PostSideMenuItem>(menu->weak_from_this().lock(), menu));
}

}  // namespace

Engine::GameObject* PostRelationGroupItem::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostRelationGroupItem", parent);
    // The cell wires its parts when it wakes, once they are all in place.
    root->SetActive(false);
    auto* rootRect = RectOfCell(root);
    rootRect->SetAnchorMin({0, 1});
    rootRect->SetAnchorMax({0, 1});
    rootRect->SetPivot({0, 1});
    rootRect->SetSizeDelta({CellWidth, CellHeight});
    // Must exist before the builders below, which write into its fields. As the root is off, Awake
    // has not run when they call the two setters.
    auto* cell = root->AddComponent<PostRelationGroupItem>();

    auto* rooms = PlaceInCell("RoomRoot", root->transform(), 0, 0, CellWidth, CellHeight);
    auto* row = rooms->AddComponent<Engine::HorizontalLayoutGroup>();
    // Pictures keep their own width and are stretched to the full height, so the row grows
    // sideways.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(true);
    cell->roomRoot = rooms->transform();
    // The pictures page sideways, the next one from the right.
    auto* picturePager = rooms->AddComponent<UniAxialCellScroller>();
    picturePager->direction = SwipeDirection::Horizontal | SwipeDirection::Ascending;
    // The scroller sits on the same row it is given as target, while the size reference is the
    // root, which stays at 750 by 1334 however many pictures the row holds.
    picturePager->scrollTargetRect = RectOfCell(rooms);
    picturePager->contentSizeRect = rootRect;
    cell->horizontalScroller = picturePager;
    PostOneRoomItem::RegisterTemplate();
    cell->oneRoomTemplate = Engine::Template<PostOneRoomItem>::Load(PostOneRoomItem::TemplatePath);

    BuildHeader(*cell, root->transform());
    BuildFooter(*cell, root->transform());
    BuildSideMenu(*cell, root->transform());

    // Covers the top 820, down to where the footer begins, so the open caption below stays free
    // for touches. It is created after the header and side menu and so lies over them, blocking
    // their buttons while it is shown.
    auto* curtain = PlaceInCell("ScrollCaptionCurtain", root->transform(), 0, 0, CellWidth, 820);
    cell->scrollCaptionCurtainButton = ButtonOfCell(curtain, Engine::Color(0, 0, 0, 0.3f), "", 0);
    cell->scrollCaptionCurtainButton->useAnimation = false;
    cell->scrollCaptionCurtainButton->useDisablePanel = false;
    curtain->SetActive(false);

    auto* like = PlaceInCell("LikeEffect", root->transform(), 460, 200, 160, 160);
    // The clip finds this child by the name "Heart", looked up from the object that carries the
    // animator; rename it and the pulse stops. The count is a sibling, so it does not scale along.
    auto* heart = PlaceInCell("Heart", like->transform(), 20, 0, 120, 110);
    heart->AddComponent<ExImage>()->SetColor(Engine::Color(1, 0.35f, 0.5f, 1));
    cell->likeEffectCountText =
        LabelOfCell(PlaceInCell("Count", like->transform(), 0, 104, 160, 64), 36, "", Engine::TextAnchor::MiddleCenter);
    auto* animator = like->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(LikeEffectController());
    cell->likeEffectAnim = animator;
    // Has no graphic and just marks a spot. It shares the corner 630, 240 with the side menu, so
    // the two have to be moved together.
    cell->likeTutorialPosRect = RectOfCell(PlaceInCell("LikeTutorialPos", root->transform(), 630, 240, 110, 72));
    // If the parent itself is inactive, the cell does not wake here but when the parent is
    // switched on.
    root->SetActive(true);
    return root;
}

void PostRelationGroupItem::RegisterTemplate() {
    // The check makes repeated calls harmless: whatever is already registered under this path
    // stays, and later calls do nothing.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
