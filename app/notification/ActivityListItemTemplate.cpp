/*
 * Builds the activity cell's object tree in code and registers it as a template. Build puts an
 * ActivityListItem on the root, places the children at fixed positions in a 750 by 160 row and
 * fills the references the cell works with. Parts that depend on the row's data start hidden, and
 * the cell's UpdateData turns them on. Sprites and default pictures are made on first use and
 * shared by the cells built afterwards.
 */
#include "app/notification/ActivityListItemTemplate.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/notification/ActivityListItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Notification {

namespace {

using namespace TemplatePlacement;
using Type = ActivityListItem::ActivityType;
using RightType = ActivityListItem::RightIconType;

const Engine::Color InkOfActivityRow{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfActivityRow{0.45f, 0.45f, 0.5f, 1};
// Deep enough for white labels to read well.
const Engine::Color AccentOfActivityRow{0.86f, 0.24f, 0.42f, 1};
const Engine::Color FanMarkOfActivityRow{1, 0.9f, 0.93f, 1};
const Engine::Color LineOfActivityRow{0.9f, 0.9f, 0.92f, 1};
// Background of the unfollow, follower-list and profile buttons; the follow button has the accent
// colour instead.
const Engine::Color QuietOfActivityRow{0.95f, 0.95f, 0.97f, 1};

// Makes a square texture of one colour, or a disc of it on a clear ground.
std::shared_ptr<Engine::Texture2D> FilledTextureOfActivityRow(int side, Engine::Color color, bool disc) {
    auto texture = Engine::Texture2D::Create(side, side);
    const float half = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Measured from the pixel's centre, hence the half. With side 48, half is 24 and the
            // radius 23.5: in row 24, pixel 0 lies about 23.51 from the middle and stays clear,
            // while pixel 1 at about 22.51 is filled.
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            const bool inside = !disc || std::sqrt(dx * dx + dy * dy) <= half - 0.5f;
            Engine::Color pixel = color;
            // Only the alpha is cleared. The colour stays, so smoothing at the rim does not mix in
            // another one.
            if (!inside) pixel.a = 0;
            texture->SetPixel(x, y, pixel);
        }
    texture->Apply(false);
    return texture;
}

// A plain mark of one colour: the kinds are told apart by colour.
std::shared_ptr<Engine::Sprite> MarkOfActivityRow(Engine::Color color, bool disc) {
    constexpr int Side = 48;
    // The sprite takes in the whole texture, with its pivot in the middle.
    return Engine::Sprite::Create(FilledTextureOfActivityRow(Side, color, disc), Engine::Rect(0, 0, Side, Side),
                                  {0.5f, 0.5f});
}

const std::vector<ActivityListItem::IconData>& TypeIconsOfActivityRow() {
    // Built on the first call and kept. Follow and FollowMany share a colour. None has no entry,
    // as the cell shows no type icon for it.
    static const std::vector<ActivityListItem::IconData> icons{
        {Type::Comment, MarkOfActivityRow({0.25f, 0.6f, 0.95f, 1}, true)},
        {Type::Like, MarkOfActivityRow({1, 0.35f, 0.5f, 1}, true)},
        {Type::Mashup, MarkOfActivityRow({0.6f, 0.4f, 0.9f, 1}, true)},
        {Type::Mix, MarkOfActivityRow({0.95f, 0.6f, 0.2f, 1}, true)},
        {Type::FollowMany, MarkOfActivityRow({0.2f, 0.75f, 0.55f, 1}, true)},
        {Type::Follow, MarkOfActivityRow({0.2f, 0.75f, 0.55f, 1}, true)},
        {Type::Fan, MarkOfActivityRow({1, 0.75f, 0.2f, 1}, true)},
        {Type::CommentLike, MarkOfActivityRow({0.95f, 0.45f, 0.7f, 1}, true)},
    };
    return icons;
}

const std::vector<ActivityListItem::RightIconData>& RightIconsOfActivityRow() {
    // Squares, where the type icons are discs. Reply and like look the same here; the small type
    // image on top of the mark tells them apart by the row's activity type.
    static const std::vector<ActivityListItem::RightIconData> icons{
        {RightType::NewsCommentReply, MarkOfActivityRow({0.3f, 0.5f, 0.85f, 1}, false)},
        {RightType::NewsCommentLike, MarkOfActivityRow({0.3f, 0.5f, 0.85f, 1}, false)},
        {RightType::ScheduleCommentReply, MarkOfActivityRow({0.45f, 0.7f, 0.35f, 1}, false)},
        {RightType::ScheduleCommentLike, MarkOfActivityRow({0.45f, 0.7f, 0.35f, 1}, false)},
    };
    return icons;
}

// Grey squares: the rows are white, so a blank picture would vanish.
std::shared_ptr<Engine::Texture> DefaultThumbOfActivityRow() {
    // Two pixels a side are enough, since one flat colour can be stretched to any size.
    static const std::shared_ptr<Engine::Texture> thumb = FilledTextureOfActivityRow(2, {0.85f, 0.85f, 0.88f, 1}, false);
    return thumb;
}

std::shared_ptr<Engine::Texture> DefaultPostThumbOfActivityRow() {
    static const std::shared_ptr<Engine::Texture> thumb = FilledTextureOfActivityRow(2, {0.9f, 0.88f, 0.92f, 1}, false);
    return thumb;
}

ExRawImage* PictureOfActivityRow(Engine::GameObject* go) {
    auto* picture = go->AddComponent<ExRawImage>();
    // Pictures take no taps, so a tap on one reaches the button that shares its place or the row's
    // root button.
    picture->SetRaycastTarget(false);
    return picture;
}

ExImage* IconOfActivityRow(Engine::GameObject* go) {
    // White leaves the sprite's own colour as it is. The image stays hidden until ShowIcons has a
    // sprite for it.
    ExImage* icon = Panel(go, Engine::Color::white(), false);
    go->SetActive(false);
    return icon;
}

ExButton* ButtonOfActivityRow(Engine::GameObject* go, Engine::Color color, const std::string& label,
                              Engine::Color labelColor) {
    ExImage* image = Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    // The panel is the button's graphic, so a colour with alpha 0 gives a button that is there but
    // not seen.
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    // An empty label adds no text object; the root and user picture buttons use this.
    if (!label.empty())
        PlainTextOn(Stretched("Text", go->transform()), 24, labelColor, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// A root with one button filling it, hidden until a row shows it.
ExButton* ButtonRootOfActivityRow(const char* rootName, const char* buttonName, Engine::Transform* parent,
                                  Engine::GameObject*& root, Engine::Color color, const std::string& label,
                                  Engine::Color labelColor) {
    // The same box as FollowButtonRoot. It ends at 546 + 180 = 726, leaving the 24 margin of a
    // 750-wide row, and its middle, 48 + 32 = 80, is that of the 160-high row.
    root = PlaceTopLeft(rootName, parent, 546, 48, 180, 64);
    ExButton* button = ButtonOfActivityRow(Stretched(buttonName, root->transform()), color, label, labelColor);
    root->SetActive(false);
    return button;
}

Brivel::UI::NativeText* NativeOfActivityRow(Engine::GameObject* go, int size, Engine::Color color, bool singleLine) {
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    // Pictures with a clear background over the white row.
    text->SetRenderType(Brivel::UI::NativeTextRenderType::Png);
    // ActivityListItem::OnCreate turns this off as well, so it holds for cells of another template
    // too.
    text->SetSupportRichText(false);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(singleLine ? Engine::TextAnchor::MiddleLeft : Engine::TextAnchor::UpperLeft);
    text->SetRaycastTarget(false);
    // A single line may run past its box instead of wrapping; for the name, ShowName does the
    // shortening.
    if (singleLine)
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    else
        // Two lines fit above the time; a longer text runs on rather than losing its end.
        text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    return text;
}

}  // namespace

namespace ActivityListItemTemplate {

// Creation order matters: children made later lie above earlier ones, for drawing and for taps.
// The cell finds its parts only through the references set here, so a new part needs its reference
// too.
Engine::GameObject* Build(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ActivityListItem", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), RowHeight);
    auto* cell = root->AddComponent<ActivityListItem>();
    Engine::Transform* at = root->transform();

    // First, so that every other button lies above it.
    cell->rootButton = ButtonOfActivityRow(Stretched("RootButton", at), Engine::Color::white(), "", InkOfActivityRow);
    cell->rootButton->useAnimation = false;
    // The bottom 2 units of the row, from x 24 to 726.
    Panel(PlaceTopLeft("Line", at, 24, RowHeight - 2, Width - 48, 2), LineOfActivityRow, false);

    // Shares its box with the double picture below; ShowThumbnails turns on one of them at most.
    Engine::GameObject* single = PlaceTopLeft("UserThumbnailRoot", at, 24, 24, 96, 96);
    cell->userThumbnailRoot = single;
    cell->thumbnail = PictureOfActivityRow(Stretched("Thumbnail", single->transform()));
    // A clear button made after the picture, so it lies over it. It takes the tap before the root
    // button does, which makes a tap here mean the user and not the row.
    cell->userThumbnailButton = ButtonOfActivityRow(Stretched("UserThumbnailButton", single->transform()),
                                                    Engine::Color(1, 1, 1, 0), "", InkOfActivityRow);
    cell->userThumbnailButton->useAnimation = false;
    single->SetActive(false);

    Engine::GameObject* pair = PlaceTopLeft("DoubleThumbnailRoot", at, 24, 24, 96, 96);
    cell->doubleThumbnailRoot = pair;
    // Two 64-wide pictures set 32 apart fill the box of 96, the second covering a corner of the
    // first. There is no button on the pair, so taps on it go to the row.
    cell->doubleThumbnails.emplace_back(PictureOfActivityRow(PlaceTopLeft("Thumbnail0", pair->transform(), 0, 0, 64, 64)));
    cell->doubleThumbnails.emplace_back(PictureOfActivityRow(PlaceTopLeft("Thumbnail1", pair->transform(), 32, 32, 64, 64)));
    pair->SetActive(false);
    cell->defaultThumbnail = DefaultThumbOfActivityRow();

    // Spans 88 to 128 both ways, so it covers the picture's lower right corner and sticks out by
    // 8. It has to be made after both picture roots to lie on top.
    cell->typeIconImage = IconOfActivityRow(PlaceTopLeft("TypeIcon", at, 88, 88, 40, 40));

    cell->userName = NativeOfActivityRow(PlaceTopLeft("UserName", at, 144, 12, UserNameMaxWidth, 40), 26,
                                         InkOfActivityRow, true);
    // The same width as the name's box, so the cell shortens the name to just what fits there.
    cell->userNameMaxWidth = UserNameMaxWidth;
    // Starts at 144 + 300 + 8 = 452, past the longest name. The place is fixed, so it does not
    // move up to a short name.
    Engine::GameObject* fan = PlaceTopLeft("FanIcon", at, 144 + UserNameMaxWidth + 8, 13, 96, 38);
    Panel(fan, FanMarkOfActivityRow, false);
    PlainTextOn(Stretched("Text", fan->transform()), 22, AccentOfActivityRow, Engine::TextAnchor::MiddleCenter,
                "ファン");
    fan->SetActive(false);
    cell->fanIcon = fan;
    // Ends at x 144 + 396 = 540, just short of the buttons at 546. Its box ends at y 118, above
    // the time at 122.
    cell->description = NativeOfActivityRow(PlaceTopLeft("Description", at, 144, 54, 396, 64), 22, InkOfActivityRow,
                                            false);
    cell->activityTime = PlainTextOn(PlaceTopLeft("ActivityTime", at, 144, 122, 300, 32), 20, SubInkOfActivityRow,
                                     Engine::TextAnchor::MiddleLeft, "");

    // Holds two buttons that both fill it. ShowFollow shows the one that fits the toggle, so this
    // root is not built with ButtonRootOfActivityRow, which makes a single button.
    Engine::GameObject* follow = PlaceTopLeft("FollowButtonRoot", at, 546, 48, 180, 64);
    cell->followButtonRoot = follow;
    cell->followButton = ButtonOfActivityRow(Stretched("FollowButton", follow->transform()), AccentOfActivityRow,
                                             "フォローする", Engine::Color::white());
    cell->unfollowButton = ButtonOfActivityRow(Stretched("UnfollowButton", follow->transform()), QuietOfActivityRow,
                                               "フォロー中", InkOfActivityRow);
    follow->SetActive(false);

    Engine::GameObject* followers = nullptr;
    // The root comes back through `followers`, which must be filled before it is stored in the
    // cell below.
    cell->followerListButton = ButtonRootOfActivityRow("FollowerListButtonRoot", "FollowerListButton", at, followers,
                                                       QuietOfActivityRow, "一覧を見る", InkOfActivityRow);
    cell->followerListButtonRoot = followers;
    Engine::GameObject* profile = nullptr;
    cell->profileButton = ButtonRootOfActivityRow("ProfileButtonRoot", "ProfileButton", at, profile,
                                                  QuietOfActivityRow, "プロフィール", InkOfActivityRow);
    cell->profileButtonRoot = profile;

    // 120 high with 20 above and below, which centres it in the 160-high row; its right edge is at
    // 726, like that of the buttons.
    Engine::GameObject* post = PlaceTopLeft("PostThumbnailRoot", at, 606, 20, 120, 120);
    cell->postThumbnailRoot = post;
    cell->postThumbnail = PictureOfActivityRow(Stretched("PostThumbnail", post->transform()));
    cell->defaultPostThumbnail = DefaultPostThumbOfActivityRow();
    post->SetActive(false);

    // The same box as the post picture, and made later, so it would lie on top if a row showed
    // both.
    Engine::GameObject* right = PlaceTopLeft("RightIconRoot", at, 606, 20, 120, 120);
    cell->rightIconRoot = right;
    // The mark is centred, 20 + 80 + 20 = 120. The type image starts at 76, over the mark's lower
    // right corner, and is therefore made after it.
    cell->rightIcon = IconOfActivityRow(PlaceTopLeft("RightIcon", right->transform(), 20, 20, 80, 80));
    cell->rightIconTypeImage = IconOfActivityRow(PlaceTopLeft("RightIconTypeImage", right->transform(), 76, 76, 40, 40));
    right->SetActive(false);

    // Each cell gets its own copy of the lists, but the sprites in them are shared.
    cell->iconDataList = TypeIconsOfActivityRow();
    cell->rightIconDataList = RightIconsOfActivityRow();
    return root;
}

void Register() {
    // What is registered is the Build function, not a finished cell. The check makes repeated
    // calls harmless.
    if (!Engine::Templates::IsRegistered(Path)) Engine::Templates::Register(Path, &Build);
}

// Registers first, so callers need no set-up call before it.
Engine::Template<Engine::GameObject> Load() {
    Register();
    return Engine::Template<Engine::GameObject>::Load(Path);
}

}  // namespace ActivityListItemTemplate

}  // namespace Tamsine::UI::Notification
