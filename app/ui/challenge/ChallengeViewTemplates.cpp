// The challenge screen's template on the 750 x 1334 reference screen: a bar with the back button,
// the two tabs with their badges, and under them the two pages, each a vertical scroll of its
// contents. Contents and rows stack through vertical layout groups, so a content grows with its
// rows; the templates copied at run time are registered at their own paths.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/challenge/ChallengeProgressItem.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/challenge/EventLoginRewardContent.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LikeRewardTimerEffect.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/ReactionRewardContent.h"
#include "app/ui/challenge/ReactionRewardItemGroup.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI::Challenge {

namespace {

// Builds the challenge screen and its repeated pieces in code and registers a builder for each
// under a template path. A builder makes a root under the given parent, puts the piece's component
// on it where it has one, fills that component's references with the parts it has just made, and
// returns the root. Rows, markers, arrows and login contents are not built in place: the owner
// gets a template loaded by path, so a path loaded in a builder must also be registered in
// RegisterTemplates. Rows sit in columns, columns in cards and cards in pages, so heights add up
// from the rows to the scroll length.
constexpr const char* TabPathOfChallenge = "UI/Challenge/ChallengeTabItem";
constexpr const char* MarkerPathOfChallenge = "UI/Challenge/ChallengeProgressItem";
constexpr const char* LikeRowPathOfChallenge = "UI/Challenge/LikeRewardItem";
constexpr const char* ArrowPathOfChallenge = "UI/Challenge/RewardArrow";
constexpr const char* PostRowPathOfChallenge = "UI/Challenge/PostRewardItem";
constexpr const char* LoginRowPathOfChallenge = "UI/Challenge/LoginRewardItem";
constexpr const char* ReactionRowPathOfChallenge = "UI/Challenge/ReactionRewardItem";
constexpr const char* LoopContentPathOfChallenge = "UI/Challenge/LoopLoginRewardContent";
constexpr const char* EventContentPathOfChallenge = "UI/Challenge/EventLoginRewardContent";

constexpr float ScreenWidthOfChallenge = 750;
constexpr float ScreenHeightOfChallenge = 1334;
constexpr float HeaderHeightOfChallenge = 100;
constexpr float TabRowHeightOfChallenge = 80;
// Contents start 20 from the left of the page, so 20 + 710 leaves 20 free at the right of the 750
// wide screen. The x offsets inside rows and sliders are counted within this width.
constexpr float ContentWidthOfChallenge = 710;
// The fixed y offsets in the rows centre their parts for this height: the tile takes 15 + 100 + 15
// and the buttons 35 + 60 + 35. A different height needs new offsets in the row builders and in
// StatusPartsOfChallenge.
constexpr float RowHeightOfChallenge = 130;
// The track starts at x 140 in the slider, so it ends at 700, just inside the content width of
// 710.
constexpr float TrackWidthOfChallenge = 560;

constexpr Engine::Color BackdropOfChallenge{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color CardOfChallenge{1, 1, 1, 1};
constexpr Engine::Color InkOfChallenge{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color SubInkOfChallenge{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color AccentOfChallenge{1, 0.36f, 0.54f, 1};
constexpr Engine::Color TrackOfChallenge{0.88f, 0.87f, 0.9f, 1};
constexpr Engine::Color BadgeOfChallenge{0.88f, 0.19f, 0.24f, 1};
constexpr Engine::Color NewOfChallenge{1, 0.7f, 0.1f, 1};
constexpr Engine::Color DisabledOfChallenge{0.75f, 0.75f, 0.78f, 1};
constexpr Engine::Color DoneOfChallenge{0.4f, 0.75f, 0.55f, 1};
// Transparent, with alpha 0: it goes on panels that must exist but not be seen. It has nothing to
// do with the clearBadge parts, which are painted with BadgeOfChallenge.
constexpr Engine::Color ClearOfChallenge{0, 0, 0, 0};
constexpr Engine::Color WhiteOfChallenge{1, 1, 1, 1};

using TemplatePlacement::Centered;
using TemplatePlacement::Panel;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// Texts given no value start empty and are reached later through the reference their component
// holds; fixed captions are passed in here.
ExTmpText* TextOfChallenge(Engine::GameObject* go, int size, Engine::Color color, Engine::TextAnchor anchor,
                           const std::string& value = "") {
    return PlainTextOn(go, size, color, anchor, value);
}

// A child the parent's layout group places, `height` high.
Engine::GameObject* LaidOutOfChallenge(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // The width is a starting value, since a column controls its children's width. The height that
    // counts in a column is the preferred height of the layout element below.
    RectOf(go)->SetSizeDelta({ContentWidthOfChallenge, height});
    go->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    return go;
}

// A column that stacks its children and takes their total height.
Engine::VerticalLayoutGroup* ColumnOfChallenge(Engine::GameObject* go, float spacing, int top = 0, int bottom = 0) {
    auto* group = go->AddComponent<Engine::VerticalLayoutGroup>();
    // The padding is given as left, right, top, bottom. The sides stay 0, so children span the
    // full width of the column and keep their own inner offsets.
    group->SetPadding({0, 0, top, bottom});
    group->SetSpacing(spacing);
    group->SetChildControlWidth(true);
    // Controlling the height makes the group size a child by its preferred height: a laid-out row
    // by its layout element, a nested column by the sum of its own children. This is what lets a
    // card grow when rows are added two levels below it.
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(true);
    // Spare height is not shared out among the children, so a 130 high row stays 130 even if the
    // column is taller than its content.
    group->SetChildForceExpandHeight(false);
    return group;
}

// Makes a nested column for parts added later. Its height of 0 is replaced by what its group
// reports: three rows with spacing 4 give 3 * 130 + 2 * 4 = 398. While empty but active it adds no
// height of its own, yet the parent column still puts its spacing beside it.
Engine::GameObject* ColumnChildOfChallenge(const char* name, Engine::Transform* parent, float spacing) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOf(go)->SetSizeDelta({ContentWidthOfChallenge, 0});
    ColumnOfChallenge(go, spacing);
    return go;
}

// The label is stretched over the whole button, so it stays centred at any button size. Position
// and size are counted from the parent's top left corner, with y going down.
ExButton* ButtonOfChallenge(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                            Engine::Color color, const char* label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    // Panel gets true as its last argument here, as for the icon buttons, the scroll viewports and
    // the screen's root; parts that are only shown get false.
    Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    TextOfChallenge(Stretched("label", go->transform()), 24, WhiteOfChallenge, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

Tamsine::Item* TileOfChallenge(Engine::Transform* parent, float x, float y) {
    // The tile is a copy of the shared item template, which is found by path, so the parts have to
    // be registered before the load below.
    PartsTemplates::Register();
    Tamsine::Item* tile = Engine::Template<Tamsine::Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(parent);
    // The copy comes with the placement of the shared template; this puts it at the row's own
    // position and at 100 x 100, the size the icon button is laid out to match.
    TemplatePlacement::MoveTopLeft(tile->gameObject(), x, y, 100, 100);
    return tile;
}

// The four status parts and the icon button shared by every row, on the row's right and over its tile.
template <class Row>
void StatusPartsOfChallenge(Row& row, Engine::Transform* at, Engine::ObjectRef<ExButton>& receive,
                            Engine::ObjectRef<ExButton>& disabled, Engine::ObjectRef<Engine::GameObject>& received) {
    // Same rectangle as the tile from TileOfChallenge at 20, 15. If the tile moves or changes size
    // in a row builder, this has to move with it or taps will miss the icon.
    Engine::GameObject* icon = PlaceTopLeft("iconButton", at, 20, 15, 100, 100);
    Panel(icon, ClearOfChallenge, true);
    // The icon button and the badge have the same field name in every row type that uses this, so
    // they are set through the row. The other three are passed by reference because LikeRewardItem
    // names them getEnableButton, getDisableButton and donePanel.
    row.iconButton = Engine::ObjectRef<ExButton>(icon->AddComponent<ExButton>());
    // The receive button, the disabled button and the received panel share one rectangle, 540 to
    // 690 across, and are all left active here. The row has to show one of them at a time, or they
    // lie on top of each other.
    receive = Engine::ObjectRef<ExButton>(ButtonOfChallenge("receiveButton", at, 540, 35, 150, 60, AccentOfChallenge, "受け取る"));
    disabled = Engine::ObjectRef<ExButton>(ButtonOfChallenge("disableButton", at, 540, 35, 150, 60, DisabledOfChallenge, "受け取る"));
    Engine::GameObject* done = PlaceTopLeft("acquiredLayer", at, 540, 35, 150, 60);
    Panel(done, DoneOfChallenge, false);
    TextOfChallenge(Stretched("label", done->transform()), 24, WhiteOfChallenge, Engine::TextAnchor::MiddleCenter, "受取済み");
    received = Engine::ObjectRef<Engine::GameObject>(done);
    // Spans 676 to 696 across and 25 to 45 down, so it straddles the top right corner of the
    // buttons at 690, 35.
    Engine::GameObject* badge = PlaceTopLeft("clearBadge", at, 676, 25, 20, 20);
    Panel(badge, BadgeOfChallenge, false);
    row.clearBadge = Engine::ObjectRef<Engine::GameObject>(badge);
}

// Common base of the reward rows: the fixed row height for the column and the white back. The
// builders add their row component to this same object, so the component sits on the template's
// root.
Engine::GameObject* RowRootOfChallenge(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = LaidOutOfChallenge(name, parent, RowHeightOfChallenge);
    Panel(root, CardOfChallenge, false);
    return root;
}

Engine::GameObject* BuildLikeRow(Engine::Transform* parent) {
    Engine::GameObject* root = RowRootOfChallenge("LikeRewardItem", parent);
    auto* row = root->AddComponent<LikeRewardItem>();
    Engine::Transform* at = root->transform();
    row->rewardIcon = Engine::ObjectRef<Tamsine::Item>(TileOfChallenge(at, 20, 15));
    // The text spans 150 to 520, which leaves 20 before the buttons at 540. It starts empty, as
    // the count belongs to the reward the row is given.
    row->likeCountText = Engine::ObjectRef<ExTmpText>(
        TextOfChallenge(PlaceTopLeft("likeCountText", at, 150, 35, 370, 60), 30, InkOfChallenge, Engine::TextAnchor::MiddleLeft));
    StatusPartsOfChallenge(*row, at, row->getEnableButton, row->getDisableButton, row->donePanel);
    return root;
}

// A separator without a component of its own, which is why its template is loaded as a plain
// GameObject. A row, an arrow and a row stack to 130 + 30 + 130 = 290, because the like content's
// column has spacing 0.
Engine::GameObject* BuildArrow(Engine::Transform* parent) {
    Engine::GameObject* root = LaidOutOfChallenge("RewardArrow", parent, 30);
    TextOfChallenge(Stretched("arrow", root->transform()), 24, SubInkOfChallenge, Engine::TextAnchor::MiddleCenter, "▼");
    return root;
}

Engine::GameObject* BuildPostRow(Engine::Transform* parent) {
    Engine::GameObject* root = RowRootOfChallenge("PostRewardItem", parent);
    auto* row = root->AddComponent<PostRewardItem>();
    Engine::Transform* at = root->transform();
    row->rewardItem = Engine::ObjectRef<Tamsine::Item>(TileOfChallenge(at, 20, 15));
    // The two lines meet without a gap: the title covers 18 to 66 and the description 66 to 110.
    // Both end at 530, 10 before the buttons.
    row->titleText = Engine::ObjectRef<ExTmpText>(
        TextOfChallenge(PlaceTopLeft("titleText", at, 150, 18, 380, 48), 28, InkOfChallenge, Engine::TextAnchor::MiddleLeft));
    row->descriptionText = Engine::ObjectRef<ExTmpText>(TextOfChallenge(
        PlaceTopLeft("descriptionText", at, 150, 66, 380, 44), 22, SubInkOfChallenge, Engine::TextAnchor::MiddleLeft));
    StatusPartsOfChallenge(*row, at, row->receiveButton, row->disableButton, row->acquiredLayer);
    return root;
}

// Serves LoginRewardItem and ReactionRewardItem, which differ here in type and object name.
// Another row type can use it if it has the fields rewardIcon, titleText, receiveButton,
// disableButton, acquiredLayer, iconButton and clearBadge; a missing one fails to compile.
template <class Row>
Engine::GameObject* BuildTitledRow(Engine::Transform* parent, const char* name) {
    Engine::GameObject* root = RowRootOfChallenge(name, parent);
    auto* row = root->AddComponent<Row>();
    Engine::Transform* at = root->transform();
    row->rewardIcon = Engine::ObjectRef<Tamsine::Item>(TileOfChallenge(at, 20, 15));
    row->titleText = Engine::ObjectRef<ExTmpText>(
        TextOfChallenge(PlaceTopLeft("titleText", at, 150, 35, 370, 60), 30, InkOfChallenge, Engine::TextAnchor::MiddleLeft));
    StatusPartsOfChallenge(*row, at, row->receiveButton, row->disableButton, row->acquiredLayer);
    return root;
}

Engine::GameObject* BuildMarker(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ChallengeProgressItem", parent);
    Engine::RectTransform* rect = RectOf(root);
    // Both anchors sit on the left middle of the parent, so a marker's x offset is its distance
    // from the start of the track. With the 560 wide track, an offset of 280 is the middle.
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetSizeDelta({60, 80});
    auto* marker = root->AddComponent<ChallengeProgressItem>();
    Engine::GameObject* dot = Centered("dot", root->transform(), {22, 22}, {0, 14});
    Panel(dot, TrackOfChallenge, false);
    // Lies exactly over the plain dot with the same size and offset. Switching it on recolours the
    // marker without hiding the dot, so the two placements must stay equal.
    Engine::GameObject* reached = Centered("clearObject", root->transform(), {22, 22}, {0, 14});
    Panel(reached, AccentOfChallenge, false);
    reached->SetActive(false);
    marker->clearObject = Engine::ObjectRef<Engine::GameObject>(reached);
    marker->countText = Engine::ObjectRef<ExTmpText>(TextOfChallenge(Centered("countText", root->transform(), {60, 30}, {0, -22}),
                                                                     20, SubInkOfChallenge, Engine::TextAnchor::MiddleCenter));
    return root;
}

// A bar under the content's header: the count at the left, the track with its markers at the right.
ChallengeProgressSlider* SliderOfChallenge(Engine::Transform* parent) {
    Engine::GameObject* root = LaidOutOfChallenge("progressSlider", parent, 100);
    auto* slider = root->AddComponent<ChallengeProgressSlider>();
    Engine::Transform* at = root->transform();
    slider->currentProgressText = Engine::ObjectRef<ExTmpText>(
        TextOfChallenge(PlaceTopLeft("currentProgressText", at, 20, 20, 110, 50), 28, InkOfChallenge, Engine::TextAnchor::MiddleCenter));
    Engine::GameObject* track = PlaceTopLeft("baseRect", at, 140, 34, TrackWidthOfChallenge, 12);
    Panel(track, TrackOfChallenge, false);
    slider->baseRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(track));
    // Built across the whole track, which is the look of a full bar; the slider component gets the
    // rect so that it can set the real share.
    Engine::GameObject* fill = Stretched("fillRect", track->transform());
    Panel(fill, AccentOfChallenge, false);
    slider->fillRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(fill));
    // A child of the track and not of the fill, so resizing the fill does not move it. Its anchors
    // start at the track's right end, matching the full fill, and have to be set along with the
    // fill.
    Engine::GameObject* handle = Engine::GameObject::CreateUI("handleRect", track->transform());
    RectOf(handle)->SetAnchorMin({1, 0.5f});
    RectOf(handle)->SetAnchorMax({1, 0.5f});
    RectOf(handle)->SetSizeDelta({26, 26});
    Panel(handle, AccentOfChallenge, false);
    slider->handleRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(handle));
    // Stretched over the track so that the markers' left anchors fall on the start of the track
    // and both share one width.
    Engine::GameObject* markers = Stretched("itemParent", track->transform());
    slider->itemParent = Engine::ObjectRef<Engine::Transform>(markers->transform());
    // Loaded while the content is being built, so the marker's path has to be registered before
    // any content with a slider is built.
    slider->progressItemTemplate = Engine::Template<ChallengeProgressItem>::Load(MarkerPathOfChallenge);
    return slider;
}

// The text component sits on the laid-out line itself. The text comes back through the reference
// parameter and the line as the return value, for callers that show or hide the whole line.
Engine::GameObject* HeaderTextOfChallenge(const char* name, Engine::Transform* parent, float height, int size,
                                          Engine::Color color, ExTmpText*& text) {
    Engine::GameObject* go = LaidOutOfChallenge(name, parent, height);
    text = TextOfChallenge(go, size, color, Engine::TextAnchor::MiddleLeft);
    return go;
}

// A content card: a column with a white back, padded top and bottom.
Engine::GameObject* CardOfContent(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    RectOf(root)->SetSizeDelta({ContentWidthOfChallenge, 0});
    Panel(root, CardOfChallenge, false);
    // Spacing 8 and padding 16 count in the card's height. A loop login card with two rows is 16 +
    // 100 + 8 + 44 + 8 + 264 + 16 = 456; with the note line inactive, the line and one spacing
    // drop out and leave 404.
    ColumnOfChallenge(root, 8, 16, 16);
    return root;
}

Engine::GameObject* BuildLoopContent(Engine::Transform* parent) {
    Engine::GameObject* root = CardOfContent("LoopLoginRewardContent", parent);
    auto* content = root->AddComponent<LoopLoginRewardContent>();
    Engine::Transform* at = root->transform();
    content->progressSlider = Engine::ObjectRef<ChallengeProgressSlider>(SliderOfChallenge(at));
    ExTmpText* note = nullptr;
    Engine::GameObject* noteRoot = HeaderTextOfChallenge("noteTextRoot", at, 44, 24, SubInkOfChallenge, note);
    // Both the line and its text are handed over: deactivating the line closes its gap in the
    // column, while an empty text would still keep the 44 high line.
    content->noteTextRoot = Engine::ObjectRef<Engine::GameObject>(noteRoot);
    content->noteText = Engine::ObjectRef<ExTmpText>(note);
    content->rewardParent = Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("rewardParent", at, 4)->transform());
    content->rewardItemTemplate = Engine::Template<LoginRewardItem>::Load(LoginRowPathOfChallenge);
    return root;
}

Engine::GameObject* BuildEventContent(Engine::Transform* parent) {
    Engine::GameObject* root = CardOfContent("EventLoginRewardContent", parent);
    auto* content = root->AddComponent<EventLoginRewardContent>();
    Engine::Transform* at = root->transform();
    // One variable is reused for the three lines, so each text must be stored in the content
    // before the next call overwrites the pointer.
    ExTmpText* text = nullptr;
    HeaderTextOfChallenge("titleText", at, 50, 32, InkOfChallenge, text);
    content->titleText = Engine::ObjectRef<ExTmpText>(text);
    HeaderTextOfChallenge("termText", at, 36, 24, SubInkOfChallenge, text);
    content->termText = Engine::ObjectRef<ExTmpText>(text);
    HeaderTextOfChallenge("descriptionText", at, 44, 24, InkOfChallenge, text);
    content->descriptionText = Engine::ObjectRef<ExTmpText>(text);
    content->progressSlider = Engine::ObjectRef<ChallengeProgressSlider>(SliderOfChallenge(at));
    content->rewardParent = Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("rewardParent", at, 4)->transform());
    content->rewardItemTemplate = Engine::Template<LoginRewardItem>::Load(LoginRowPathOfChallenge);
    return root;
}

LikeRewardContent* BuildLikeContent(Engine::Transform* parent) {
    Engine::GameObject* root = CardOfContent("likeRewardContent", parent);
    auto* content = root->AddComponent<LikeRewardContent>();
    Engine::Transform* at = root->transform();
    ExTmpText* text = nullptr;
    Engine::GameObject* total = HeaderTextOfChallenge("totalLikeCountParent", at, 56, 34, AccentOfChallenge, text);
    content->totalLikeCountParent = Engine::ObjectRef<Engine::GameObject>(total);
    content->totalLikeCountText = Engine::ObjectRef<ExTmpText>(text);
    // As high as the total count line, 56, so swapping one for the other keeps the card's height
    // and the rows below do not jump.
    Engine::GameObject* next = LaidOutOfChallenge("nextTimeRoot", at, 56);
    // On the text, not on the laid-out panel, so the layout does not fight the movement.
    Engine::GameObject* remaining = Stretched("remainingTimeText", next->transform());
    remaining->AddComponent<LikeRewardTimerEffect>();
    content->remainingTimeText =
        Engine::ObjectRef<ExTmpText>(TextOfChallenge(remaining, 34, AccentOfChallenge, Engine::TextAnchor::MiddleLeft));
    content->nextTimeRoot = Engine::ObjectRef<Engine::GameObject>(next);
    // An inactive child takes no place in the column, so the card starts with the total count line
    // alone above the rewards.
    next->SetActive(false);
    content->rewardContentRoot =
        Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("rewardContentRoot", at, 0)->transform());
    content->likeRewardItemTemplate = Engine::Template<LikeRewardItem>::Load(LikeRowPathOfChallenge);
    content->rewardArrowTemplate = Engine::Template<Engine::GameObject>::Load(ArrowPathOfChallenge);
    return content;
}

PostRewardContent* BuildPostContent(Engine::Transform* parent) {
    Engine::GameObject* root = CardOfContent("postRewardContent", parent);
    auto* content = root->AddComponent<PostRewardContent>();
    Engine::Transform* at = root->transform();
    ExTmpText* text = nullptr;
    HeaderTextOfChallenge("resetTimeText", at, 40, 24, SubInkOfChallenge, text);
    content->resetTimeText = Engine::ObjectRef<ExTmpText>(text);
    content->contentRoot = Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("contentRoot", at, 4)->transform());
    content->postRewardItemTemplate = Engine::Template<PostRewardItem>::Load(PostRowPathOfChallenge);
    // Starts inactive and so takes neither height nor spacing in the post page until it is
    // activated.
    root->SetActive(false);
    return content;
}

// A column inside the reaction card with its own title, slider and rows. With two rows it is 48 +
// 4 + 100 + 4 + 264 = 420 high.
ReactionRewardItemGroup* ReactionGroupOfChallenge(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = ColumnChildOfChallenge(name, parent, 4);
    auto* group = root->AddComponent<ReactionRewardItemGroup>();
    Engine::Transform* at = root->transform();
    ExTmpText* text = nullptr;
    HeaderTextOfChallenge("titleText", at, 48, 28, InkOfChallenge, text);
    group->titleText = Engine::ObjectRef<ExTmpText>(text);
    group->progressSlider = Engine::ObjectRef<ChallengeProgressSlider>(SliderOfChallenge(at));
    group->rewardParent = Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("rewardParent", at, 4)->transform());
    group->rewardItemTemplate = Engine::Template<ReactionRewardItem>::Load(ReactionRowPathOfChallenge);
    // The groups start inactive on their own, apart from the card that holds them, so a group
    // without rewards can stay out of the layout while others show.
    root->SetActive(false);
    return group;
}

ReactionRewardContent* BuildReactionContent(Engine::Transform* parent) {
    Engine::GameObject* root = CardOfContent("reactionRewardContent", parent);
    auto* content = root->AddComponent<ReactionRewardContent>();
    Engine::Transform* at = root->transform();
    ExTmpText* text = nullptr;
    HeaderTextOfChallenge("resetDateText", at, 40, 24, SubInkOfChallenge, text);
    content->resetDateText = Engine::ObjectRef<ExTmpText>(text);
    // The groups stack in the order they are created here. Activating the card alone shows just
    // the reset line, 16 + 40 + 16 = 72 high; the groups need activating too.
    content->likeRewardGroup = Engine::ObjectRef<ReactionRewardItemGroup>(ReactionGroupOfChallenge("likeRewardGroup", at));
    content->followedRewardGroup =
        Engine::ObjectRef<ReactionRewardItemGroup>(ReactionGroupOfChallenge("followedRewardGroup", at));
    content->mashUpRewardGroup = Engine::ObjectRef<ReactionRewardItemGroup>(ReactionGroupOfChallenge("mashUpRewardGroup", at));
    content->mixRewardGroup = Engine::ObjectRef<ReactionRewardItemGroup>(ReactionGroupOfChallenge("mixRewardGroup", at));
    root->SetActive(false);
    return content;
}

// The label tab of the parts with a clear badge and a new badge at its top right.
Engine::GameObject* BuildChallengeTab(Engine::Transform* parent) {
    PartsTemplates::Register();
    TabItem* tab = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem")).Instantiate(parent);
    // ChallengeTab is the badge component of this namespace, not the enum of the same name that
    // ChallengeView uses as TabType. It is added to the copied tab's own object, next to TabItem.
    auto* badges = tab->gameObject()->AddComponent<ChallengeTab>();
    Engine::GameObject* clear = Centered("clearBadge", tab->transform(), {18, 18}, {62, 20});
    Panel(clear, BadgeOfChallenge, false);
    clear->SetActive(false);
    badges->clearBadge = Engine::ObjectRef<Engine::GameObject>(clear);
    // Offsets are from the tab's centre, with y going up. This badge covers 30 to 86 across and
    // the clear badge 53 to 71, at nearly the same height, so they overlap when both are shown.
    Engine::GameObject* fresh = Centered("newBadge", tab->transform(), {56, 24}, {58, 24});
    Panel(fresh, NewOfChallenge, false);
    TextOfChallenge(Stretched("label", fresh->transform()), 16, WhiteOfChallenge, Engine::TextAnchor::MiddleCenter, "NEW");
    fresh->SetActive(false);
    badges->newBadge = Engine::ObjectRef<Engine::GameObject>(fresh);
    return tab->gameObject();
}

// A page: a vertical scroll whose content stacks the page's parts; returns the stacking content.
Engine::Transform* PageOfChallenge(const char* name, Engine::Transform* parent, Engine::GameObject*& page) {
    // The page begins below the header and the tab row: 100 + 80 = 180, which leaves 1334 - 180 =
    // 1154 for its height. Both pages get this same rectangle, so one has to be hidden while the
    // other shows.
    const float top = HeaderHeightOfChallenge + TabRowHeightOfChallenge;
    const float height = ScreenHeightOfChallenge - top;
    // The page comes back through the reference parameter because the view switches whole pages on
    // and off, while the caller needs the inner content as parent for the cards.
    page = PlaceTopLeft(name, parent, 0, top, ScreenWidthOfChallenge, height);
    auto* scroll = page->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = Stretched("viewport", page->transform());
    RectOf(viewport)->SetPivot({0, 1});
    // Clips the cards to the page, so content scrolled up does not show over the tab row and the
    // header.
    viewport->AddComponent<Engine::RectMask2D>();
    Panel(viewport, ClearOfChallenge, true);
    Engine::GameObject* content = PlaceTopLeft("content", viewport->transform(), 20, 0, ContentWidthOfChallenge, 0);
    ColumnOfChallenge(content, 20, 20, 40);
    // Sets the content's height from its column and replaces the 0 given above. Without it the
    // content would have no height to scroll, however many cards it holds.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(RectOf(viewport));
    scroll->SetContent(RectOf(content));
    return content->transform();
}

ChallengeView* BuildChallengeScreen(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ChallengeView", parent);
    Panel(root, BackdropOfChallenge, true);
    auto* view = root->AddComponent<ChallengeView>();
    Engine::Transform* at = root->transform();

    Engine::GameObject* postPage = nullptr;
    Engine::Transform* post = PageOfChallenge("postRoot", at, postPage);
    view->postRoot = Engine::ObjectRef<Engine::GameObject>(postPage);
    // The order of these calls is the order on the page: like, post, reaction. The three cards are
    // part of the screen and are built once, unlike the login contents, which are copied from
    // templates.
    view->likeRewardContent = Engine::ObjectRef<LikeRewardContent>(BuildLikeContent(post));
    view->postRewardContent = Engine::ObjectRef<PostRewardContent>(BuildPostContent(post));
    view->reactionRewardContent = Engine::ObjectRef<ReactionRewardContent>(BuildReactionContent(post));

    Engine::GameObject* loginPage = nullptr;
    Engine::Transform* login = PageOfChallenge("loginRoot", at, loginPage);
    view->loginRoot = Engine::ObjectRef<Engine::GameObject>(loginPage);
    view->loopLoginContentRoot =
        Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("loopLoginContentRoot", login, 20)->transform());
    // Built by hand instead of through ColumnChildOfChallenge because the view needs the layout
    // group itself to change its top padding, and that helper returns just the object. The top
    // padding starts at 0.
    Engine::GameObject* events = Engine::GameObject::CreateUI("eventLoginContentRoot", login);
    RectOf(events)->SetSizeDelta({ContentWidthOfChallenge, 0});
    view->eventLoginContentGroup = Engine::ObjectRef<Engine::VerticalLayoutGroup>(ColumnOfChallenge(events, 20));
    view->eventLoginContentRoot = Engine::ObjectRef<Engine::Transform>(events->transform());
    // A second column after the running events; contents placed in it stay below them whatever
    // order they are created in.
    view->eventLoginContentBottomRoot =
        Engine::ObjectRef<Engine::Transform>(ColumnChildOfChallenge("eventLoginContentBottomRoot", login, 20)->transform());
    view->loopLoginRewardContentTemplate = Engine::Template<LoopLoginRewardContent>::Load(LoopContentPathOfChallenge);
    view->eventLoginRewardContentTemplate = Engine::Template<EventLoginRewardContent>::Load(EventContentPathOfChallenge);

    Engine::GameObject* bar = PlaceTopLeft("header", at, 0, 0, ScreenWidthOfChallenge, HeaderHeightOfChallenge);
    Panel(bar, CardOfChallenge, false);
    view->backButton = Engine::ObjectRef<ExButton>(
        ButtonOfChallenge("backButton", bar->transform(), 20, 20, 120, 60, AccentOfChallenge, "戻る"));
    // Centred in the whole bar and not in the space beside the button: 300 wide in 750 it spans
    // 225 to 525, clear of the back button, which ends at 140.
    TextOfChallenge(Centered("title", bar->transform(), {300, 60}), 34, InkOfChallenge, Engine::TextAnchor::MiddleCenter,
                    "チャレンジ");

    Engine::GameObject* tabRow =
        PlaceTopLeft("tabSelector", at, 0, HeaderHeightOfChallenge, ScreenWidthOfChallenge, TabRowHeightOfChallenge);
    Panel(tabRow, CardOfChallenge, false);
    const auto built = PartsTemplates::AddStretchedLabelTabs(tabRow, 240);
    // Makes the selector copy this screen's tab with its badges. With a tab template that has no
    // ChallengeTab, SetClearTabBadge would find nothing to switch.
    built.tabs->tabTemplate = Engine::Template<TabItem>::Load(TabPathOfChallenge);
    Panel(built.selectorBar, AccentOfChallenge, false);
    view->tabSelector = Engine::ObjectRef<LabelTabSelector>(built.tabs);
    return view;
}

// The first builder registered for a path stays, so RegisterTemplates can be called again without
// effect. The builder is a plain function pointer: a lambda passed here must not capture anything.
void RegisterOfChallenge(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

void ChallengeView::RegisterTemplates() {
    // The order runs from the pieces to their users: shared parts, then markers and rows, then the
    // contents that load them, and the screen last. A path is thus known before the builder that
    // loads it is registered.
    PartsTemplates::Register();
    RegisterOfChallenge(TabPathOfChallenge, &BuildChallengeTab);
    RegisterOfChallenge(MarkerPathOfChallenge, &BuildMarker);
    RegisterOfChallenge(LikeRowPathOfChallenge, &BuildLikeRow);
    RegisterOfChallenge(ArrowPathOfChallenge, &BuildArrow);
    RegisterOfChallenge(PostRowPathOfChallenge, &BuildPostRow);
    // The lambda fixes the row type and the name, since BuildTitledRow takes a second argument
    // that a builder does not have.
    RegisterOfChallenge(LoginRowPathOfChallenge, [](Engine::Transform* parent) {
        return BuildTitledRow<LoginRewardItem>(parent, "LoginRewardItem");
    });
    RegisterOfChallenge(ReactionRowPathOfChallenge, [](Engine::Transform* parent) {
        return BuildTitledRow<ReactionRewardItem>(parent, "ReactionRewardItem");
    });
    RegisterOfChallenge(LoopContentPathOfChallenge, &BuildLoopContent);
    RegisterOfChallenge(EventContentPathOfChallenge, &BuildEventContent);
    // The path comes from the screen's layer type, not from a constant of this file. The lambda
    // turns the view returned by BuildChallengeScreen into the object a builder has to return.
    RegisterOfChallenge(SubLayerTypeExtension::ToResourcePath(SubLayerType::ChallengeView),
                        [](Engine::Transform* parent) { return BuildChallengeScreen(parent)->gameObject(); });
}

}  // namespace Tamsine::UI::Challenge
