// The profile screen's templates on the 750 x 1334 reference screen: the common header with the
// achievement and option buttons at its right, the list from under the header to the footer, the
// loading curtain and the select button; the header card and the link row; the edit menu, the
// link sheet and the option sheet.

#include <algorithm>
#include <string>
#include <vector>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/profile/ProfileAvatarUiGroup.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileEditDialogTemplates.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileFanListItem.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileLinkItem.h"
#include "app/ui/profile/ProfileLinkListItem.h"
#include "app/ui/profile/ProfileOptionView.h"
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostPlaceholderItems.h"
#include "app/ui/profile/ProfilePostTabListItem.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI::Profile {

namespace {

using namespace ProfileTemplateParts;
using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// The list starts at this height and the loaded common header is stretched to it, so the two meet
// without a gap. The edit screen uses it for its title as well, so changing it moves all three.
constexpr float HeaderHeight = 100;
// The home footer stays over the bottom of the screen.
constexpr float FooterHeight = 120;
// One key for both sides: RegisterTemplates registers the row builder under it and BuildLinkSheet
// loads the row by it, so they cannot drift apart.
constexpr const char* LinkItemPath = "UI/Profile/Modal/ProfileLinkItem";

// The result is null when the asset is missing or its bytes do not decode. That outcome is kept
// too: the static is filled once, so a failed first read is not tried again. The card and the edit
// screen share the one texture through their shared pointers.
std::shared_ptr<Engine::Texture> DefaultThumb() {
    // One picture for every card and menu, read once.
    static const std::shared_ptr<Engine::Texture> picture = [] {
        std::shared_ptr<Engine::Texture> texture;
        if (auto asset = Engine::Resources::Load("UI/None")) {
            auto read = Engine::Texture2D::Create(2, 2);
            // The texture is handed over only after a successful decode, so a bad asset gives null
            // and not the blank 2 x 2 picture.
            if (read->LoadImage(asset->bytes())) texture = read;
        }
        return texture;
    }();
    return picture;
}

// The frame's Field colour is what shows while the picture has nothing to draw. The picture
// ignores raycasts, so a button laid over or around the same square gets the tap.
ExRawImage* ThumbImage(Engine::Transform* parent, float x, float y, float size) {
    Engine::GameObject* frame = PlaceTopLeft("thumbFrame", parent, x, y, size, size);
    Panel(frame, Field, false);
    Engine::GameObject* picture = Stretched("thumbImage", frame->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    return raw;
}

// A count over its label; the returned text shows the number.
ExTmpText* CountColumn(Engine::Transform* parent, const char* name, float x, const char* label, ExButton** button) {
    // Columns are 160 wide and the card places them at 230, 395 and 560: 5 apart, with the last
    // ending at 720, which leaves the same 30 margin as the picture has at the left.
    Engine::GameObject* column = PlaceTopLeft(name, parent, x, 50, 160, 100);
    ExTmpText* count = OwnText(PlaceTopLeft("count", column->transform(), 0, 0, 160, 56), 34, Ink, Engine::TextAnchor::MiddleCenter);
    OwnText(PlaceTopLeft("label", column->transform(), 0, 56, 160, 40), 22, SubInk, Engine::TextAnchor::MiddleCenter, label);
    // Passing null leaves the column as plain text, as the post count does. Otherwise the whole
    // 160 x 100 column becomes the tap area, not just the digits.
    if (button) {
        auto* tap = column->AddComponent<ExButton>();
        tap->useAnimation = false;
        tap->useDisablePanel = false;
        // The column has no picture of its own, so a clear panel serves as the graphic that
        // catches the touch.
        tap->SetTargetGraphic(Panel(column, Clear, true));
        *button = tap;
    }
    return count;
}

// Splits the screen width into equal slots and centres a square picture in each, with the name
// under it. With 5 slots a slot is 150 wide and the picture 130, so the pictures start at 10, 160,
// 310 and so on. With 1 slot the picture stops at 220 and starts at 265.
ProfileAvatarUiGroup* AvatarGroup(Engine::Transform* parent, int slots) {
    Engine::GameObject* go = Stretched("ProfileAvatarUiGroup", parent);
    auto* group = go->AddComponent<ProfileAvatarUiGroup>();
    const float width = ScreenWidth / static_cast<float>(slots);
    // The 20 keeps 10 free at either side of a picture in narrow slots. The cap of 220 bounds the
    // group's height: 20 + 220 + 40 for the name ends at 280, inside the 290 of the avatar row.
    const float picture = std::min(width - 20, 220.0f);
    for (int i = 0; i < slots; ++i) {
        const float x = static_cast<float>(i) * width + (width - picture) / 2;
        Engine::GameObject* image = PlaceTopLeft("image", go->transform(), x, 10, picture, picture);
        auto* raw = image->AddComponent<Engine::RawImage>();
        raw->SetRaycastTarget(false);
        ExTmpText* name = UserText(PlaceTopLeft("nameText", go->transform(), static_cast<float>(i) * width, 20 + picture, width, 40),
                                   22, Ink, Engine::TextAnchor::MiddleCenter);
        // Entries are added from left to right, so index i in the list is the i-th slot on the
        // screen, with picture and name paired.
        group->avatarUiList.push_back({raw, name});
    }
    // Groups start hidden because the card stacks five of them over the same area; two shown
    // together would overlap.
    go->SetActive(false);
    return group;
}

// Builds the header card both for the registered cell template and for the hidden layout sample in
// BuildProfileView, so a changed size reaches both. Everything down to the user id has a fixed
// place. The comment, the fold button and the avatar row are all built at commentTop, and the
// heights that go with them are stored on the cell as numbers.
Engine::GameObject* BuildContentListItem(Engine::Transform* parent) {
    auto* cell = StartRow<ProfileContentListItem>("ProfileContentListItem", parent, 400);
    Engine::Transform* at = cell->transform();
    cell->defaultThumb = DefaultThumb();
    cell->thumbImage = ThumbImage(at, 30, 30, 160);

    // The picture covers 30 to 190 in both directions, so a 24 square at 166 ends exactly in its
    // lower right corner.
    Engine::GameObject* status = PlaceTopLeft("loginStatusItem", at, 166, 166, 24, 24);
    auto* statusItem = status->AddComponent<LoginStatusItem>();
    statusItem->icon = Panel(status, Paper, false);
    // The colours are loaded with the first card and shared, read-only, by each card built after
    // it.
    static const auto colorHolder = std::make_shared<const LoginStatusColorHolder>(LoginStatusColorHolder::Load());
    statusItem->colorHolder = colorHolder;
    cell->loginStatusItem = statusItem;

    cell->postCountText = CountColumn(at, "post", 230, "投稿", nullptr);
    // One variable takes the button of two calls in turn, so each result has to be copied into the
    // cell before the next CountColumn call overwrites it.
    ExButton* button = nullptr;
    cell->followerCountText = CountColumn(at, "follower", 395, "フォロワー", &button);
    cell->followerListButton = button;
    cell->followingCountText = CountColumn(at, "following", 560, "フォロー", &button);
    cell->followingListButton = button;

    cell->userNameText = UserText(PlaceTopLeft("userNameText", at, 30, 210, 600, 50), 32, Ink, Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* fan = PlaceTopLeft("fanIcon", at, 640, 215, 80, 40);
    Panel(fan, Accent, false);
    FillText(fan, 20, Paper, Engine::TextAnchor::MiddleCenter, "FAN");
    // Hidden by default, so a card that has not been filled yet does not claim a fan membership.
    fan->SetActive(false);
    cell->fanIcon = fan;
    cell->userIdText = UserText(PlaceTopLeft("userIdText", at, 30, 262, 600, 36), 24, SubInk, Engine::TextAnchor::MiddleLeft);

    cell->commentTop = 310;
    // The box is built with no height, as the length of the comment is not known here. Vertical
    // overflow lets the lines run on below it where they would otherwise be cut.
    ExTmpText* comment = UserText(PlaceTopLeft("commentText", at, 30, cell->commentTop, 690, 0), 24, Ink,
                                  Engine::TextAnchor::UpperLeft);
    comment->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    cell->commentText = comment;
    // FaceButton hands its label back through this pointer. The cell keeps it beside the button so
    // that the text can change from the folded wording it starts with.
    ExTmpText* foldLabel = nullptr;
    cell->commentFoldButton =
        FaceButton("commentFoldButton", at, 30, cell->commentTop, 220, 44, Clear, ProfileContentListItem::FoldedText, Accent, 24, &foldLabel);
    cell->commentFoldButtonText = foldLabel;
    cell->foldRowHeight = 54;

    // The root holds the groups for every slot count and starts hidden. Its height of 290 is
    // repeated in avatarRowHeight below; change the two together.
    Engine::GameObject* avatars = PlaceTopLeft("avatarRoot", at, 0, cell->commentTop, ScreenWidth, 290);
    // The group for n avatars ends up at index n - 1, so three avatars belong to
    // avatarUiGroups[2]. The order of this loop is what makes that hold.
    for (int slots = 1; slots <= 5; ++slots) cell->avatarUiGroups.emplace_back(AvatarGroup(avatars->transform(), slots));
    avatars->SetActive(false);
    cell->avatarRoot = avatars;
    cell->avatarRowHeight = 290;
    cell->bottomPadding = 24;
    return cell->gameObject();
}

Engine::GameObject* BuildLinkListItem(Engine::Transform* parent) {
    constexpr float height = 64;
    auto* cell = StartRow<ProfileLinkListItem>("ProfileLinkListItem", parent, height);
    // The contents hang under a root of their own, so hiding rootObj empties the row while the
    // cell object itself stays active.
    Engine::GameObject* root = Stretched("rootObj", cell->transform());
    cell->rootObj = root;
    cell->linkText = UserText(PlaceTopLeft("linkText", root->transform(), 30, 8, 690, 48), 24,
                              Engine::Color(0.2f, 0.4f, 0.85f, 1), Engine::TextAnchor::MiddleLeft);
    auto* button = root->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    // The clear panel covers the whole root, so a tap anywhere in the 64 high row counts, also
    // beside a short link.
    button->SetTargetGraphic(Panel(root, Clear, true));
    cell->linkButton = button;
    return cell->gameObject();
}

// Fills the space between header and footer: 1334 - 100 - 120 leaves a list 1114 high. The
// scroller and the list sit on the same object as the mask, and the content is the only child that
// moves.
Brivel::AsyncScrollListView::AsyncScrollListView* BuildList(Engine::Transform* parent) {
    Engine::GameObject* view = PlaceTopLeft("scrollListView", parent, 0, HeaderHeight, ScreenWidth,
                                            ScreenHeight - HeaderHeight - FooterHeight);
    // Clear but touchable, so a drag that begins between or below the rows still reaches the list.
    Panel(view, Clear, true);
    // Clips rows that are partly scrolled out; without it they would draw beyond the list's edges,
    // into the header and footer areas.
    view->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", view->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // Both anchors are the same point, so this is an absolute size and not an offset from the
    // parent: 750 wide, with the height starting at 0 because there are no rows yet.
    contentRect->SetSizeDelta({ScreenWidth, 0});
    auto* scroller = view->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(view));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = view->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    // The list scrolls through this reference, so the scroller gets its view and content before it
    // is handed over.
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    return list;
}

// Children are added from back to front: sheet, list, header, the header's buttons, the select
// button and last the loading curtain. Moving a block changes what covers what.
Engine::GameObject* BuildProfileView(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ProfileView", parent);
    auto* view = root->AddComponent<ProfileView>();
    view->inTransitionType = TransitionType::Right;
    view->outTransitionType = TransitionType::Right;
    Panel(Stretched("Sheet", root->transform()), Paper, true);
    Engine::Transform* at = root->transform();

    view->scrollListView = BuildList(at);
    // Templates are loaded in the order of CellTemplatePaths, so an index in cellTemplates means
    // the same row kind as in that list. The paths have to be registered before this builder runs.
    for (const std::string& path : ProfileView::CellTemplatePaths())
        view->cellTemplates.push_back(ProfileView::CellTemplate::Load(path));

    // A sample of the card, never shown: its parts' sizes are the layout's.
    Engine::GameObject* sample = BuildContentListItem(at);
    sample->SetActive(false);
    view->profileLayoutSample = sample;

    // The header's template comes from the parts templates, so they are registered before it is
    // loaded on the next line.
    PartsTemplates::Register();
    CommonHeader* header = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at);
    Brivel::RectTransformExtension::TopStretch(RectOf(header->gameObject()), HeaderHeight);
    // The back button and the title only: the buttons at the right are the screen's own.
    header->SetupOption(CommonHeader::OptionType::Minimum);
    view->header = header;
    // The two buttons are children of the screen and not of the header, and are added after it so
    // that they lie on top. They span 540 to 630 and 640 to 730, and 20 + 60 + 20 centres them in
    // the header's height.
    view->achievementButton = FaceButton("achievementButton", at, 540, 20, 90, 60, Field, "実績", Ink, 24);
    view->optionButton = FaceButton("optionButton", at, 640, 20, 90, 60, Field, "・・・", Ink, 24);

    ExTmpText* selectLabel = nullptr;
    // The top works out at 1334 - 120 - 110 = 1104, so the 90 high button ends at 1194, 20 above
    // the footer. With 175 free at either side the 400 wide button is centred.
    view->selectButton = FaceButton("selectButton", at, 175, ScreenHeight - FooterHeight - 110, 400, 90, Accent, "選択する",
                                    Paper, 30, &selectLabel);

    // Built last and touchable across the whole screen, so while it shows it veils the content and
    // keeps taps from the list and the buttons below it.
    Engine::GameObject* loading = Stretched("loadingObj", at);
    Panel(loading, Engine::Color(1, 1, 1, 0.6f), true);
    OwnText(TemplatePlacement::Centered("text", loading->transform(), {400, 80}), 28, SubInk, Engine::TextAnchor::MiddleCenter,
            ProfileLoadingListItem::LoadingText);
    view->loadingObj = loading;
    return root;
}

// A row of the edit menu: its label at the left, the value next to it, the edit button at the
// right; returns the value's text.
ExTmpText* EditRow(Engine::Transform* parent, const char* name, float y, const char* label, Engine::ObjectRef<ExButton>& button) {
    // A row is 90 high: 88 for the contents and 2 for the line at its bottom, so rows placed 90
    // apart touch without overlapping. The value ends at 580, 20 short of the button. The button
    // goes straight into the caller's reference.
    Engine::GameObject* row = PlaceTopLeft(name, parent, 0, y, ScreenWidth, 90);
    Panel(PlaceTopLeft("line", row->transform(), 30, 88, 690, 2), Line, false);
    OwnText(PlaceTopLeft("label", row->transform(), 30, 0, 170, 88), 24, SubInk, Engine::TextAnchor::MiddleLeft, label);
    ExTmpText* value = UserText(PlaceTopLeft("value", row->transform(), 200, 0, 380, 88), 26, Ink, Engine::TextAnchor::MiddleLeft);
    button = FaceButton("editButton", row->transform(), 600, 15, 120, 58, Field, "編集", Ink, 24);
    return value;
}

// A fixed layout from top to bottom: title, picture, the edit rows, the free comment text, then
// the avatar strip from 1034 down. Positions are plain numbers, so a row that grows means moving
// the ones below it by hand.
Engine::GameObject* BuildEditView(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ProfileEditView", parent);
    auto* view = root->AddComponent<ProfileEditView>();
    view->inTransitionType = TransitionType::Right;
    view->outTransitionType = TransitionType::Right;
    Panel(Stretched("Sheet", root->transform()), Paper, true);
    Engine::Transform* at = root->transform();
    OwnText(PlaceTopLeft("title", at, 0, 0, ScreenWidth, HeaderHeight), 32, Ink, Engine::TextAnchor::MiddleCenter, "プロフィール編集");

    view->defaultThumb = DefaultThumb();
    view->thumbImage = ThumbImage(at, 275, 120, 200);
    // A clear button over exactly the picture's square makes the picture itself tappable, next to
    // the labelled button below it.
    view->thumbImageButton = FaceButton("thumbImageButton", at, 275, 120, 200, 200, Clear, "", Ink);
    view->thumbEditButton = FaceButton("thumbEditButton", at, 255, 330, 240, 56, Field, "画像を変更", Ink, 24);

    // The name and id rows start at 410 and 500. The id row ends at 590, the caution fills 592 to
    // 668, and the link row goes on at 670.
    view->nameText = EditRow(at, "name", 410, "名前", view->nameEditButton);
    view->idText = EditRow(at, "id", 500, "ユーザーID", view->idEditButton);
    // Ours, with the next date in colour.
    ExTmpText* caution = OwnText(PlaceTopLeft("idCautionText", at, 30, 592, 690, 76), 20, SubInk, Engine::TextAnchor::UpperLeft);
    // The coloured date needs markup in the string; with rich text off the tags would be shown as
    // text.
    caution->SetSupportRichText(true);
    view->idCautionText = caution;
    view->linkCountText = EditRow(at, "link", 670, "リンク", view->editLinkButton);
    // Only the label and the edit button of this row are wanted. Its one-line value is switched
    // off, as the comment gets a text of its own below that can take several lines.
    ExTmpText* unused = EditRow(at, "comment", 760, "自己紹介", view->commentEditButton);
    unused->gameObject()->SetActive(false);
    Engine::GameObject* comment = PlaceTopLeft("commentText", at, 30, 860, 690, 40);
    ExTmpText* commentText = UserText(comment, 24, Ink, Engine::TextAnchor::UpperLeft);
    commentText->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    // The fitter sets the height to what the text needs, so the 40 above is only a starting value;
    // the width stays at 690.
    auto* fitter = comment->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    view->commentText = commentText;

    // The own avatars, sideways, at the bottom.
    Engine::GameObject* scrollObject = PlaceTopLeft("scrollGroup", at, 20, ScreenHeight - 300, 710, 280);
    // The strip is 710 x 280 and moves sideways only. ScrollRect does the dragging, the viewport
    // clips, and the content inside it is what moves.
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    Engine::GameObject* viewport = Stretched("viewport", scrollObject->transform());
    RectOf(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // The clear panel catches drags that start between two avatars.
    Panel(viewport, Clear, true);
    // The width starts at 0 because the number of avatars is not known while building; the height
    // fills the strip.
    Engine::GameObject* content = PlaceTopLeft("content", viewport->transform(), 0, 0, 0, 280);
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    list->spacing = 10;
    scroll->SetViewport(RectOf(viewport));
    scroll->SetContent(RectOf(content));
    // Added to the same object once the ScrollRect there has its viewport and content.
    view->scrollGroup = scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
    // The avatar item's template has to be registered before the load on the next line looks it
    // up.
    Avatar::AvatarScreenTemplates::Register();
    view->itemSource = Engine::Template<Avatar::AvatarProfileListItem>::Load(Avatar::AvatarScreenTemplates::ProfileItemPath);
    // This instance hangs from the screen's root and not from the strip's content, so it does not
    // count as one of the listed avatars.
    view->itemPrefab = view->itemSource.Instantiate(at);
    return root;
}

// One link of the sheet: title over address, with the dividing line in the last 2 of its 110
// height. BuildLinkSheet counts on that height for its list area.
Engine::GameObject* BuildLinkItem(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("ProfileLinkItem", parent, 0, 0, ScreenWidth, 110);
    auto* item = root->AddComponent<ProfileLinkItem>();
    Panel(PlaceTopLeft("line", root->transform(), 30, 108, 690, 2), Line, false);
    item->titleText = UserText(PlaceTopLeft("titleText", root->transform(), 30, 10, 690, 44), 28, Ink, Engine::TextAnchor::MiddleLeft);
    item->urlText = UserText(PlaceTopLeft("urlText", root->transform(), 30, 56, 690, 40), 22,
                             Engine::Color(0.2f, 0.4f, 0.85f, 1), Engine::TextAnchor::MiddleLeft);
    auto* button = root->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    // The panel sits on the root object itself, so it draws behind the texts although it is added
    // last, and the whole row takes the tap.
    button->SetTargetGraphic(Panel(root, Paper, true));
    item->linkButton = button;
    return root;
}

// A sheet rising from the bottom over a curtain; returns the sheet's panel.
template <class Layer>
Layer* StartBottomSheet(const char* name, Engine::Transform* parent, float height, Engine::GameObject** panel) {
    // Returns the layer, while the panel to fill comes back through `panel`, which is written
    // unconditionally and so must not be null. Layer has to be a component with the curtain flag
    // and the two transition types.
    Engine::GameObject* root = Stretched(name, parent);
    auto* layer = root->AddComponent<Layer>();
    layer->useCurtain = true;
    layer->inTransitionType = TransitionType::Bottom;
    layer->outTransitionType = TransitionType::Bottom;
    // The root covers the screen, and the sheet is pushed down so that it ends at the lower edge:
    // a height of 760 starts at 1334 - 760 = 574.
    Engine::GameObject* sheet = PlaceTopLeft("sheet", root->transform(), 0, ScreenHeight - height, ScreenWidth, height);
    Panel(sheet, Paper, true);
    *panel = sheet;
    return layer;
}

// The height of 760 is made up of 90 for the title, 660 for the links and 10 to spare. At 110 a
// row, the link area holds six rows.
Engine::GameObject* BuildLinkSheet(Engine::Transform* parent) {
    Engine::GameObject* sheet = nullptr;
    auto* layer = StartBottomSheet<ProfileLinkBottomLayer>("ProfileLinkDialog", parent, 760, &sheet);
    OwnText(PlaceTopLeft("title", sheet->transform(), 0, 0, ScreenWidth, 90), 30, Ink, Engine::TextAnchor::MiddleCenter, "リンク");
    Engine::GameObject* items = PlaceTopLeft("linkItemParent", sheet->transform(), 0, 90, ScreenWidth, 660);
    auto* layout = items->AddComponent<Engine::VerticalLayoutGroup>();
    // The layout sets the width of the rows but leaves their height alone, so each keeps its 110.
    // Without forced expansion in height a few links stay packed together and are not spread over
    // the area.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    layer->linkItemParent = items->transform();
    layer->linkItemSource = Engine::Template<ProfileLinkItem>::Load(LinkItemPath);
    // The sample is a child of the sheet and not of linkItemParent, so the vertical layout leaves
    // no place for it among the links.
    ProfileLinkItem* sample = layer->linkItemSource.Instantiate(sheet->transform());
    layer->linkItemPrefab = sample;
    return layer->gameObject();
}

Engine::GameObject* BuildOptionSheet(Engine::Transform* parent) {
    Engine::GameObject* sheet = nullptr;
    // A sheet of 200 holds the one button from 50 to 140; another button would need a greater
    // height here.
    auto* layer = StartBottomSheet<ProfileOptionView>("ProfileOptionView", parent, 200, &sheet);
    layer->deleteFollowerButton = FaceButton("deleteFollowerButton", sheet->transform(), 30, 50, 690, 90, Field,
                                             ProfileOptionView::DeleteFollowerText, Ink, 28);
    return layer->gameObject();
}

// The path is derived from the layer type, so a screen is registered under the same path that
// ToResourcePath gives for that type.
void RegisterLayer(SubLayerType kind, Engine::GameObject* (*builder)(Engine::Transform*)) {
    RegisterOnce(SubLayerTypeExtension::ToResourcePath(kind), builder);
}

}  // namespace

// The builder is in the unnamed namespace above, so this definition has to stay in the same source
// file; the same goes for the link row below.
void ProfileContentListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildContentListItem); }

void ProfileLinkListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildLinkListItem); }

// BuildProfileView turns this list into cellTemplates one for one, so the order is part of the
// contract: index 0 is the header card, 1 the link row, 9 the initial loading row. The static
// keeps the returned reference valid for later callers.
const std::vector<std::string>& ProfileView::CellTemplatePaths() {
    static const std::vector<std::string> paths{
        ProfileContentListItem::TemplatePath,  ProfileLinkListItem::TemplatePath,
        ProfileEditListItem::TemplatePath,     ProfileOtherUserButtonListItem::TemplatePath,
        ProfileFanListItem::TemplatePath,      ProfilePostTabListItem::TemplatePath,
        ProfilePostGroupListItem::TemplatePath, ProfilePostNoneListItem::TemplatePath,
        ProfileLoadingListItem::TemplatePath,  ProfilePostInitLoadingListItem::TemplatePath,
    };
    return paths;
}

// The first ten calls match the ten entries of CellTemplatePaths. A new row kind needs a line in
// both places, or the screen's builder asks for a template nobody registered.
void ProfileView::RegisterTemplates() {
    ProfileContentListItem::RegisterTemplate();
    ProfileLinkListItem::RegisterTemplate();
    ProfileEditListItem::RegisterTemplate();
    ProfileOtherUserButtonListItem::RegisterTemplate();
    ProfileFanListItem::RegisterTemplate();
    ProfilePostTabListItem::RegisterTemplate();
    ProfilePostGroupListItem::RegisterTemplate();
    ProfilePostNoneListItem::RegisterTemplate();
    ProfileLoadingListItem::RegisterTemplate();
    ProfilePostInitLoadingListItem::RegisterTemplate();
    // The link sheet's builder loads this row by its path, so the row is registered along with the
    // sheet.
    RegisterOnce(LinkItemPath, &BuildLinkItem);
    RegisterLayer(SubLayerType::ProfileView, &BuildProfileView);
    RegisterLayer(SubLayerType::ProfileEditView, &BuildEditView);
    RegisterLayer(SubLayerType::ProfileLinkDialog, &BuildLinkSheet);
    RegisterLayer(SubLayerType::ProfileOptionView, &BuildOptionSheet);
    // The edit dialogs, the link editors and the picture editor are registered here too, so one
    // call covers the profile and the screens of its editing.
    ProfileEditDialogTemplates::Register();
    ProfileEditLinkTopView::RegisterTemplate();
    ProfileEditLinkView::RegisterTemplate();
    ProfileThumbEditView::RegisterTemplate();
}

}  // namespace Tamsine::UI::Profile
