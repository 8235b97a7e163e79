/*
 * Builds the view trees of the comment list's cells in code and registers them by path.
 * RegisterCommentCells is the way in: it registers a builder for each path, then loads each path
 * as a prefab into the given list. A builder makes a row root, adds the cell component and stores
 * the child objects in that component's fields, which the cell later fills with data. Positions
 * are fixed starting values measured from the top left, and cells may move or resize the parts
 * afterwards.
 */
#include "app/ui/comment/CommentCellTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/ui/comment/CommentCaptionItem.h"
#include "app/ui/comment/CommentFixedItems.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/figma/FigmaImage.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::Comment {

namespace {

using UI::ExButton;
using UI::ExImage;
using UI::ExRawImage;
using UI::ExTmpText;

// Text columns start at x 124, so a body of 600 ends at 724 and leaves 26 free at the right edge
// of a 750 wide row.
constexpr float WidthOfCommentCells = 750;
constexpr float BodyWidthOfCommentCells = 600;
const Engine::Color BadOfCommentCells{0.35f, 0.5f, 0.85f, 1};
const Engine::Color OffOfCommentCells{0.75f, 0.75f, 0.78f, 1};
const Engine::Color OwnerOfCommentCells{1, 0.9f, 0.93f, 1};
const Engine::Color LinkOfCommentCells{0.16f, 0.42f, 0.85f, 1};

// Short names for the placement helpers. Calls through these pointers must pass every argument,
// since default arguments do not carry over.
constexpr auto RectOfCommentCells = UI::TemplatePlacement::RectOf;
constexpr auto PlaceOfCommentCells = UI::TemplatePlacement::PlaceTopLeft;

// A row as the list expects it: hung from the content's top, as wide as it.
Engine::GameObject* RowOfCommentCells(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOfCommentCells(go), height);
    return go;
}

// takesTouches decides whether the image catches taps. Plain backgrounds pass false so that they
// do not swallow touches meant for something else.
ExImage* PanelOfCommentCells(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

ExTmpText* LabelOfCommentCells(Engine::GameObject* go, int size, Engine::Color color, Engine::TextAnchor anchor,
                               const std::string& value) {
    return UI::TemplatePlacement::PlainTextOn(go, size, color, anchor, value);
}

// Other users' words: drawn by the native text service as plain text.
Brivel::UI::NativeText* NativeOfCommentCells(Engine::GameObject* go, int size, bool singleLine) {
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    // Pictures with a clear background: rows change colour under them.
    text->SetRenderType(Brivel::UI::NativeTextRenderType::Png);
    // Markup typed by a user is shown as typed and cannot change size or colour.
    text->SetSupportRichText(false);
    text->SetFontSize(size);
    text->SetColor(CommentInk::Text);
    // A single line is centred in its box, while longer text starts at the top so that it grows
    // downwards only.
    text->SetAlignment(singleLine ? Engine::TextAnchor::MiddleLeft : Engine::TextAnchor::UpperLeft);
    text->SetRaycastTarget(false);
    if (singleLine)
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    else
        // Measured at its full height: the row grows to the text.
        text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    return text;
}

// The image is what receives the tap, so it is added even when its colour is fully transparent. An
// empty label creates no text child, and size is then unused; callers pass 0 for it.
ExButton* ButtonOfCommentCells(Engine::GameObject* go, Engine::Color color, const std::string& label, int size,
                               Engine::Color labelColor = CommentInk::Text) {
    ExImage* image = PanelOfCommentCells(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    if (!label.empty())
        LabelOfCommentCells(UI::TemplatePlacement::Stretched("Text", go->transform()), size, labelColor,
                            Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// A coloured mark with a short label, hidden until a row shows it.
Engine::GameObject* MarkOfCommentCells(const char* name, Engine::Transform* parent, float x, float y, float width,
                                       float height, Engine::Color color, const std::string& label, bool shown) {
    // The shown argument sets the starting state: the Off marks of the good and bad buttons begin
    // visible, the other marks hidden. The panel takes no touches, so a mark inside a button
    // leaves the tap to the button.
    Engine::GameObject* go = PlaceOfCommentCells(name, parent, x, y, width, height);
    PanelOfCommentCells(go, color, false);
    if (!label.empty())
        LabelOfCommentCells(UI::TemplatePlacement::Stretched("Text", go->transform()), 18, Engine::Color::white(),
                            Engine::TextAnchor::MiddleCenter, label);
    go->SetActive(shown);
    return go;
}

std::shared_ptr<Engine::Texture> DefaultThumbOfCommentCells() {
    // Built on the first call and then shared by the templates that use it; the static keeps the
    // texture alive for the rest of the run.
    static std::shared_ptr<Engine::Texture> thumb = [] {
        // Two by two pixels, hence the four grey entries below; the flat colour looks the same at
        // whatever size it is stretched to.
        auto texture = Engine::Texture2D::Create(2, 2);
        // A grey square: the rows are white, so a blank picture would vanish.
        std::vector<Engine::Color32> grey(4, Engine::Color32(Engine::Color(0.85f, 0.85f, 0.88f, 1)));
        texture->SetPixels32(grey);
        texture->Apply();
        return std::shared_ptr<Engine::Texture>(texture);
    }();
    return thumb;
}

ExRawImage* IconOfCommentCells(Engine::GameObject* go) {
    auto* icon = go->AddComponent<ExRawImage>();
    // The picture itself ignores touches; where a tap is wanted, a TapAreaOfCommentCells button
    // covers the same rectangle.
    icon->SetRaycastTarget(false);
    return icon;
}

UI::LoginStatusItem* LoginStatusOfCommentCells(Engine::Transform* parent, float x, float y) {
    // At 86, 82 with a size of 20, the dot covers the lower right corner of the 80 wide picture
    // placed at 24, 20, and reaches 2 past its edges at 104 and 100.
    Engine::GameObject* go = PlaceOfCommentCells("LoginStatus", parent, x, y, 20, 20);
    auto* item = go->AddComponent<UI::LoginStatusItem>();
    item->icon = go->AddComponent<ExImage>();
    item->icon->SetRaycastTarget(false);
    item->icon->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
    // Loaded once and shared as const by the login marks built here, so no cell can alter the
    // colours of another.
    static const auto colorHolder = std::make_shared<const LoginStatusColorHolder>(LoginStatusColorHolder::Load());
    item->colorHolder = colorHolder;
    return item;
}

// A transparent tap area over a picture.
ExButton* TapAreaOfCommentCells(const char* name, Engine::Transform* parent, float x, float y, float size) {
    Engine::GameObject* go = PlaceOfCommentCells(name, parent, x, y, size, size);
    // Alpha 0 hides the button but it still takes touches, as its image is a raycast target.
    ExButton* button = ButtonOfCommentCells(go, Engine::Color(1, 1, 1, 0), "", 0);
    button->useAnimation = false;
    return button;
}

// Lays out the parts common to top comments and replies. BuildThreadReplyItem looks up several of
// these children by name afterwards, so a name changed here must be changed there too; a child it
// does not find is skipped without notice.
void BuildCommentRow(CommentThreadTopItem& cell, Engine::GameObject* root) {
    Engine::Transform* parent = root->transform();
    cell.baseImage = PanelOfCommentCells(root, Engine::Color(1, 1, 1, 0), false);
    cell.baseAttentionImageColor.id = "Background/Sub";
    // Inset by 24 on both sides: 750 - 48 = 702 wide.
    Engine::GameObject* line = PlaceOfCommentCells("Separator", parent, 24, 0, WidthOfCommentCells - 48, 2);
    PanelOfCommentCells(line, CommentInk::Line, false);

    cell.userIcon = IconOfCommentCells(PlaceOfCommentCells("UserIcon", parent, 24, 20, 80, 80));
    cell.commentUserIconButton = TapAreaOfCommentCells("UserIconButton", parent, 24, 20, 80);
    cell.defaultThumb = DefaultThumbOfCommentCells();
    cell.loginStatusItem = LoginStatusOfCommentCells(parent, 86, 82);

    cell.userNameText = NativeOfCommentCells(PlaceOfCommentCells("UserName", parent, 124, 18, 300, 40), 26, true);
    // Covers the plain name's place with a tinted box. The text inside is offset by 6 and 2, which
    // puts it at 126, 18 in the row, next to the plain name's 124, 18.
    Engine::GameObject* owner = PlaceOfCommentCells("OwnerUserNameRoot", parent, 120, 16, 310, 44);
    PanelOfCommentCells(owner, OwnerOfCommentCells, false);
    cell.ownerUserNameRoot = owner;
    cell.ownerUserNameText =
        NativeOfCommentCells(PlaceOfCommentCells("OwnerUserName", owner->transform(), 6, 2, 300, 40), 26, true);
    owner->SetActive(false);
    // The three marks stand at 440, 510 and 580, each 64 wide with 6 between them. The last ends
    // at 644, just before the option button at 650.
    cell.fanOfSelfIcon = MarkOfCommentCells("FanOfSelfIcon", parent, 440, 24, 64, 30, CommentInk::Accent, "ファン", false);
    cell.fanOfPostOwnerIcon =
        MarkOfCommentCells("FanOfPostOwnerIcon", parent, 510, 24, 64, 30, Engine::Color(1, 0.7f, 0.3f, 1), "ファン", false);
    cell.postOriginalIcon =
        MarkOfCommentCells("PostOriginalIcon", parent, 580, 24, 64, 30, LinkOfCommentCells, "元投稿", false);
    cell.commentDateText = LabelOfCommentCells(PlaceOfCommentCells("CommentDate", parent, 124, 62, 360, 32), 22,
                                               CommentInk::SubText, Engine::TextAnchor::MiddleLeft, "");
    cell.optionButton = ButtonOfCommentCells(PlaceOfCommentCells("OptionButton", parent, 650, 18, 80, 48),
                                             Engine::Color(1, 1, 1, 0), "…", 26, CommentInk::SubText);

    // The text and the GIF start at the same point, 124, 108, and the GIF root begins inactive, so
    // a fresh template shows only the text.
    cell.commentText =
        NativeOfCommentCells(PlaceOfCommentCells("CommentText", parent, 124, 108, BodyWidthOfCommentCells, 44), 26, false);
    Engine::GameObject* gifRoot = PlaceOfCommentCells("GifRoot", parent, 124, 108, cell.gifMaxSize, cell.gifMaxSize);
    Engine::GameObject* gif = PlaceOfCommentCells("GifImage", gifRoot->transform(), 0, 0, cell.gifMaxSize, cell.gifMaxSize);
    gif->AddComponent<Engine::RawImage>()->SetRaycastTarget(false);
    cell.gifImage = gif->AddComponent<AnimatedImage>();
    gifRoot->SetActive(false);

    // The footer's children are placed relative to it, so moving this one rectangle, kept as
    // footerRoot, moves all the buttons. It starts 4 below the text, 108 + 44 + 4 = 156, and ends
    // at 212, which leaves 16 in the 228 high row.
    Engine::GameObject* footer = PlaceOfCommentCells("Footer", parent, 0, 156, WidthOfCommentCells, 56);
    cell.footerRoot = RectOfCommentCells(footer);
    Engine::GameObject* reply = PlaceOfCommentCells("ReplyIcon", footer->transform(), 124, 4, 150, 48);
    cell.replyIcon = reply;
    cell.replyButtons.emplace_back(
        ButtonOfCommentCells(reply, Engine::Color(0.95f, 0.95f, 0.97f, 1), "返信する", 22, CommentInk::SubText));

    // Picture and tap area use the same local rectangle, 4, 4 with size 40. Both hang under this
    // root, so hiding it also removes the tap target.
    Engine::GameObject* ownerGood = PlaceOfCommentCells("OwnerGoodIconRoot", footer->transform(), 300, 4, 88, 48);
    PanelOfCommentCells(ownerGood, OwnerOfCommentCells, false);
    cell.ownerGoodIconRoot = ownerGood;
    cell.postUserThumb = IconOfCommentCells(PlaceOfCommentCells("PostUserThumb", ownerGood->transform(), 4, 4, 40, 40));
    cell.postUserIconButton = TapAreaOfCommentCells("PostUserIconButton", ownerGood->transform(), 4, 4, 40);
    LabelOfCommentCells(PlaceOfCommentCells("Heart", ownerGood->transform(), 48, 4, 36, 40), 24, CommentInk::Accent,
                        Engine::TextAnchor::MiddleCenter, "♥");
    ownerGood->SetActive(false);

    Engine::GameObject* good = PlaceOfCommentCells("GoodButton", footer->transform(), 480, 4, 140, 48);
    // The whole 140 by 48 area is the button, so a tap on the count's area counts as well as one
    // on the heart.
    cell.goodButton = ButtonOfCommentCells(good, Engine::Color(1, 1, 1, 0), "", 0);
    cell.goodButton->useAnimation = false;
    // The On and Off marks lie on the same spot, so one of the two is meant to be active at a
    // time; the template starts with Off.
    cell.goodOnIcon = MarkOfCommentCells("GoodOnIcon", good->transform(), 8, 8, 32, 32, CommentInk::Accent, "♥", false);
    cell.goodOffIcon = MarkOfCommentCells("GoodOffIcon", good->transform(), 8, 8, 32, 32, OffOfCommentCells, "♥", true);
    cell.goodCountText = LabelOfCommentCells(PlaceOfCommentCells("GoodCount", good->transform(), 48, 0, 92, 48), 22,
                                             CommentInk::SubText, Engine::TextAnchor::MiddleLeft, "0");
    Engine::GameObject* bad = PlaceOfCommentCells("BadButton", footer->transform(), 640, 4, 80, 48);
    cell.badButton = ButtonOfCommentCells(bad, Engine::Color(1, 1, 1, 0), "", 0);
    cell.badButton->useAnimation = false;
    cell.badOnIcon = MarkOfCommentCells("BadOnIcon", bad->transform(), 24, 8, 32, 32, BadOfCommentCells, "▼", false);
    cell.badOffIcon = MarkOfCommentCells("BadOffIcon", bad->transform(), 24, 8, 32, 32, OffOfCommentCells, "▼", true);
}

Engine::GameObject* BuildThreadTopItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfCommentCells("CommentThreadTopItem", parent, 228);
    // The cell is passed as a CommentThreadTopItem reference, which lets the reply builder hand
    // its own type to the same function.
    BuildCommentRow(*root->AddComponent<CommentThreadTopItem>(), root);
    return root;
}

Engine::GameObject* BuildThreadReplyItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfCommentCells("CommentThreadReplyItem", parent, 228);
    auto* cell = root->AddComponent<CommentThreadReplyItem>();
    BuildCommentRow(*cell, root);
    // A reply sits indented under its comment.
    for (const char* name : {"UserIcon", "UserIconButton", "LoginStatus", "UserName", "OwnerUserNameRoot", "CommentDate",
                             "CommentText", "GifRoot"}) {
        if (Engine::Transform* child = root->transform()->Find(name)) {
            auto* rect = static_cast<Engine::RectTransform*>(child);
            rect->SetAnchoredPosition(rect->anchoredPosition() + Engine::Vector2(40, 0));
        }
    }
    // The text has to narrow by the same 40: shifted at full width it would end at 764, beyond the
    // 750 wide row. At 560 it ends at 724, as in a top comment.
    if (Engine::Transform* text = root->transform()->Find("CommentText"))
        static_cast<Engine::RectTransform*>(text)->SetSizeDelta({BodyWidthOfCommentCells - 40, 44});
    return root;
}

Engine::GameObject* BuildCaptionItem(Engine::Transform* parent) {
    // The 260 is only a starting height; CommentCaptionItem sets its own height each time LayOut
    // runs.
    Engine::GameObject* root = RowOfCommentCells("CommentCaptionItem", parent, 260);
    auto* cell = root->AddComponent<CommentCaptionItem>();
    Engine::Transform* t = root->transform();
    PanelOfCommentCells(root, Engine::Color(0.98f, 0.97f, 1, 1), false);
    cell->userIcon = IconOfCommentCells(PlaceOfCommentCells("UserIcon", t, 24, 20, 80, 80));
    cell->commentUserIconButton = TapAreaOfCommentCells("UserIconButton", t, 24, 20, 80);
    cell->defaultThumb = DefaultThumbOfCommentCells();
    cell->loginStatusItem = LoginStatusOfCommentCells(t, 86, 82);
    cell->userNameText = NativeOfCommentCells(PlaceOfCommentCells("UserName", t, 124, 18, 300, 40), 26, true);
    cell->captionDateText = LabelOfCommentCells(PlaceOfCommentCells("CaptionDate", t, 124, 62, 360, 32), 22,
                                                CommentInk::SubText, Engine::TextAnchor::MiddleLeft, "");

    // The y of 116 must match CaptionTopOfCaptionRow in CommentCaptionItem.cpp, which adds that
    // amount above the caption when it computes the cell height. The same holds for the unfolded
    // root.
    Engine::GameObject* fold = PlaceOfCommentCells("FoldCaptionRoot", t, 124, 116, BodyWidthOfCommentCells, 120);
    cell->foldCaptionRoot = fold;
    // The folded body is shortened to fit this height. A value of 0 or less would turn the
    // shortening off, and then only cut tags could bring up the read-more button.
    cell->foldCaptionBodyMaxHeight = 112;
    cell->foldCaptionBodyText =
        NativeOfCommentCells(PlaceOfCommentCells("FoldCaptionBody", fold->transform(), 0, 0, BodyWidthOfCommentCells, 40), 26, false);
    Engine::GameObject* line = UI::PostHashtagSingleLineGroup::BuildTemplate(fold->transform());
    cell->foldCaptionHashtagGroup = line->GetComponent<UI::PostHashtagSingleLineGroup>();
    // Leaves room for the button on the same line: tags may use 460, and the button runs from 470
    // to 600.
    cell->foldCaptionHashtagGroup->maxWidth = BodyWidthOfCommentCells - 140;
    // A provisional position. LayOut moves the tag line and the button to just under the measured
    // body, to -48 for a body of one line.
    RectOfCommentCells(line)->SetAnchoredPosition({0, -44});
    cell->readMoreFoldCaptionButton =
        ButtonOfCommentCells(PlaceOfCommentCells("ReadMoreButton", fold->transform(), BodyWidthOfCommentCells - 130, 44, 130, 40),
                             Engine::Color(0.93f, 0.93f, 0.96f, 1), "続きを読む", 20, LinkOfCommentCells);

    // Overlaps the folded root exactly. ApplyFold keeps one of the two active, so they are never
    // meant to be seen together.
    Engine::GameObject* unfold = PlaceOfCommentCells("UnfoldCaptionRoot", t, 124, 116, BodyWidthOfCommentCells, 120);
    cell->unfoldCaptionRoot = unfold;
    cell->unfoldCaptionBodyText =
        NativeOfCommentCells(PlaceOfCommentCells("UnfoldCaptionBody", unfold->transform(), 0, 0, BodyWidthOfCommentCells, 40), 26, false);
    Engine::GameObject* lines = UI::PostHashtagMultiLineGroup::BuildTemplate(unfold->transform(), BodyWidthOfCommentCells);
    auto* linesRect = RectOfCommentCells(lines);
    // Anchors and pivot go to the top left corner because PlaceOfCaptionRow moves the group by its
    // distance from the top; with another anchor the same number would land elsewhere.
    linesRect->SetAnchorMin({0, 1});
    linesRect->SetAnchorMax({0, 1});
    linesRect->SetPivot({0, 1});
    linesRect->SetAnchoredPosition({0, -44});
    cell->unfoldCaptionHashtagGroup = lines->GetComponent<UI::PostHashtagMultiLineGroup>();
    // The root spans the full width and is what ApplyFold shows and LayOut moves; the button
    // inside it stays at the right edge, from 470 to 600.
    Engine::GameObject* foldButtonRoot = PlaceOfCommentCells("FoldUnfoldCaptionButtonRoot", unfold->transform(), 0, 90, BodyWidthOfCommentCells, 40);
    cell->foldUnfoldCaptionButtonRoot = foldButtonRoot;
    cell->foldUnfoldCaptionButton =
        ButtonOfCommentCells(PlaceOfCommentCells("FoldUnfoldCaptionButton", foldButtonRoot->transform(), BodyWidthOfCommentCells - 130, 0, 130, 40),
                             Engine::Color(0.93f, 0.93f, 0.96f, 1), "閉じる", 20, LinkOfCommentCells);
    // Starts hidden, so LayOut reserves no line for it until ApplyFold finds that folding would
    // hide something.
    foldButtonRoot->SetActive(false);
    return root;
}

Engine::GameObject* BuildOpenReplyItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfCommentCells("CommentThreadOpenReplyItem", parent, CommentThreadOpenReplyItem::RowHeight);
    auto* cell = root->AddComponent<CommentThreadOpenReplyItem>();
    // Begins at 124, in line with the comment text above. The invisible button fills the whole 360
    // by 48 area, and its text stays empty until the cell supplies it.
    Engine::GameObject* button = PlaceOfCommentCells("OpenReplyButton", root->transform(), 124, 8, 360, 48);
    cell->openReplyButton = ButtonOfCommentCells(button, Engine::Color(1, 1, 1, 0), "", 0);
    cell->openReplyButton->useAnimation = false;
    cell->descriptionText = LabelOfCommentCells(UI::TemplatePlacement::Stretched("DescriptionText", button->transform()),
                                                22, LinkOfCommentCells, Engine::TextAnchor::MiddleLeft, "");
    return root;
}

// Cell decides only which component the root gets; the looks are the same for each notice. Every
// row built here takes CommentDeletedItem's RowHeight, whatever Cell is.
template <class Cell>
Engine::GameObject* BuildNoticeItem(Engine::Transform* parent, const char* name, const char* notice, float indent) {
    Engine::GameObject* root = RowOfCommentCells(name, parent, CommentDeletedItem::RowHeight);
    root->AddComponent<Cell>();
    // The indent is added to x and taken from the width, so the right edge stays at 726: 24 + 702
    // without an indent, 64 + 662 with 40.
    Engine::GameObject* panel =
        PlaceOfCommentCells("NoticePanel", root->transform(), 24 + indent, 14, WidthOfCommentCells - 48 - indent, 60);
    PanelOfCommentCells(panel, Engine::Color(0.95f, 0.95f, 0.96f, 1), false);
    LabelOfCommentCells(UI::TemplatePlacement::Stretched("NoticeText", panel->transform()), 22, CommentInk::SubText,
                        Engine::TextAnchor::MiddleCenter, notice);
    return root;
}

Engine::GameObject* BuildLoadingItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfCommentCells("CommentLoadingItem", parent, CommentLoadingItem::RowHeight);
    root->AddComponent<CommentLoadingItem>();
    // The text is fixed here, so the cell needs no reference to the label.
    LabelOfCommentCells(UI::TemplatePlacement::Stretched("LoadingText", root->transform()), 22, CommentInk::SubText,
                        Engine::TextAnchor::MiddleCenter, CommentLoadingItem::LoadingText);
    return root;
}

// The first builder registered for a path stays, so repeated calls are harmless. The plain
// function pointer accepts only lambdas that capture nothing.
void RegisterOfCommentCells(const char* path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

}  // namespace

void RegisterCommentCellTemplates() {
    UI::PostHashtagSingleLineGroup::RegisterTemplate();
    UI::PostHashtagMultiLineGroup::RegisterTemplate();
    RegisterOfCommentCells(CommentCaptionItem::TemplatePath, &BuildCaptionItem);
    RegisterOfCommentCells(CommentThreadTopItem::TemplatePath, &BuildThreadTopItem);
    RegisterOfCommentCells(CommentThreadReplyItem::TemplatePath, &BuildThreadReplyItem);
    RegisterOfCommentCells(CommentThreadOpenReplyItem::TemplatePath, &BuildOpenReplyItem);
    // The lambda adapts the four-argument builder to the one-argument form; the name, notice and
    // indent are constants, so it needs no capture.
    RegisterOfCommentCells(CommentDeletedItem::TemplatePath, [](Engine::Transform* parent) {
        return BuildNoticeItem<CommentDeletedItem>(parent, "CommentDeletedItem", CommentDeletedItem::NoticeText, 0);
    });
    // Uses the same indent of 40 as a reply, so the notice lines up with the replies around it.
    RegisterOfCommentCells(CommentReplyDeletedItem::TemplatePath, [](Engine::Transform* parent) {
        return BuildNoticeItem<CommentReplyDeletedItem>(parent, "CommentReplyDeletedItem",
                                                        CommentReplyDeletedItem::NoticeText, 40);
    });
    RegisterOfCommentCells(CommentDeletedStampItem::TemplatePath, [](Engine::Transform* parent) {
        return BuildNoticeItem<CommentDeletedStampItem>(parent, "CommentDeletedStampItem",
                                                        CommentDeletedStampItem::NoticeText, 0);
    });
    RegisterOfCommentCells(CommentReplyDeletedStampItem::TemplatePath, [](Engine::Transform* parent) {
        return BuildNoticeItem<CommentReplyDeletedStampItem>(parent, "CommentReplyDeletedStampItem",
                                                             CommentReplyDeletedStampItem::NoticeText, 40);
    });
    RegisterOfCommentCells(CommentLoadingItem::TemplatePath, &BuildLoadingItem);
}

// Registration comes first because each path is loaded right after. A new kind of cell needs an
// entry in both places: registered only, it never reaches the list; listed only, it has no builder
// from here to load.
void RegisterCommentCells(Brivel::AsyncScrollListView::AsyncScrollListView& list) {
    RegisterCommentCellTemplates();
    using CellTemplate = Brivel::AsyncScrollListView::AsyncScrollListView::CellTemplate;
    for (const char* path : {CommentCaptionItem::TemplatePath, CommentThreadTopItem::TemplatePath,
                             CommentThreadReplyItem::TemplatePath, CommentThreadOpenReplyItem::TemplatePath,
                             CommentDeletedItem::TemplatePath, CommentReplyDeletedItem::TemplatePath,
                             CommentDeletedStampItem::TemplatePath, CommentReplyDeletedStampItem::TemplatePath,
                             CommentLoadingItem::TemplatePath})
        list.RegisterPrefab(CellTemplate::Load(path));
}

}  // namespace Tamsine::Comment
