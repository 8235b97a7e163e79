/*
 * Builds in code the widget trees of the activity tab and registers a builder for each under its
 * path. A builder makes a root under the given parent, adds the component to it, hangs the widgets
 * below and stores references to those the component needs in its public fields. The notice cells
 * share helpers for the row root, the tap area, the coloured mark and the bottom line, and notices
 * with one fixed text go through a single function template. The content builder loads the filter
 * bar and the cells by path, so these have to be registered before it runs; LoadContent sees to
 * that by calling Register first.
 */
#include "app/notification/ActivityListTemplates.h"

#include <memory>
#include <iterator>
#include <string>
#include <type_traits>

#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItemTemplate.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/UserListTemplateParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI::Notification::ActivityListTemplates {

namespace {

using namespace TemplatePlacement;

// Shared by the notices of ordinary height. A builder that needs another height declares its own
// and has to pass the same value to the row, its texts and its bottom line.
constexpr float NoticeHeightOfActivity = 120;
const Engine::Color InkOfActivity{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfActivity{0.45f, 0.45f, 0.5f, 1};
const Engine::Color AccentOfActivity{1, 0.4f, 0.55f, 1};
const Engine::Color LineOfActivity{0.9f, 0.9f, 0.92f, 1};
const Engine::Color HeaderOfActivity{0.96f, 0.96f, 0.97f, 1};
const Engine::Color PaperOfActivity{1, 1, 1, 1};
const Engine::Color FieldOfActivity{0.93f, 0.93f, 0.95f, 1};

// The picture a post notice shows when its own did not come, read once.
std::shared_ptr<Engine::Texture> DefaultPostPictureOfActivity() {
    // The static keeps whatever the first call got: if the asset is missing or cannot be decoded,
    // it stays null and later calls return null without trying again.
    static const std::shared_ptr<Engine::Texture> picture = [] {
        std::shared_ptr<Engine::Texture> texture;
        if (auto asset = Engine::Resources::Load("UI/None")) {
            auto read = Engine::Texture2D::Create(2, 2);
            // Taken over only after a successful decode, so a failed one gives null and not a
            // blank texture.
            if (read->LoadImage(asset->bytes())) texture = read;
        }
        return texture;
    }();
    return picture;
}

// A cell's root, hanging from the list's top edge across its width.
template <class Cell>
Cell* RowOfActivity(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), height);
    // The component sits on the root object itself, so builders can hang their widgets under
    // cell->transform().
    return root->AddComponent<Cell>();
}

// The divider lies inside the row: for a height of 120 it runs from 118 to 120 and adds nothing to
// the row's size. The height passed must be the row's own, or the line ends up away from the edge.
void LineUnderActivityRow(Engine::Transform* row, float height) {
    Panel(PlaceTopLeft("Line", row, 0, height - 2, Width, 2), LineOfActivity, false);
}

ExTmpText* TextOfActivity(Engine::GameObject* go, int size, Engine::Color color, Engine::TextAnchor anchor,
                          const std::string& value) {
    return PlainTextOn(go, size, color, anchor, value);
}

// A tap area over the whole row, under its texts.
template <class ButtonType>
ButtonType* TapAreaOfActivity(Engine::Transform* row, const char* name) {
    // Builders call this before they add marks and texts, which puts the opaque panel beneath
    // them.
    Engine::GameObject* go = Stretched(name, row);
    ExImage* image = Panel(go, PaperOfActivity, true);
    auto* button = go->AddComponent<ButtonType>();
    button->SetTargetGraphic(image);
    // if constexpr discards this branch for another button type such as Engine::Button, so that
    // type needs no members of these names.
    if constexpr (std::is_same_v<ButtonType, ExButton>) {
        button->useAnimation = false;
        button->useDisablePanel = false;
    }
    return button;
}

// The round mark at a notice's left, in its kind's colour.
void MarkOfActivityNotice(Engine::Transform* row, float height, Engine::Color color) {
    // Centres the 72-unit mark in the row: its top is at 24 in a row of 120 and at 34 in one of
    // 140. It ends at 102 from the left, clear of the texts that start at 130.
    Panel(PlaceTopLeft("Icon", row, 30, (height - 72) / 2, 72, 72), color, false);
}

// A notice with a fixed text and one button.
template <class Cell>
Cell* FixedNoticeOfActivity(const char* name, Engine::Transform* parent, const char* text, Engine::Color mark,
                            Engine::ObjectRef<ExButton> Cell::*button) {
    Cell* cell = RowOfActivity<Cell>(name, parent, NoticeHeightOfActivity);
    Engine::Transform* at = cell->transform();
    // Writes through the member pointer, so the caller picks which field of its cell receives the
    // button. The field must be an ObjectRef<ExButton>; cells that hold an Engine::Button need a
    // builder of their own.
    cell->*button = TapAreaOfActivity<ExButton>(at, "Button");
    MarkOfActivityNotice(at, NoticeHeightOfActivity, mark);
    // With a width of 750 the text is 590 wide and ends at 720, which leaves the same 30 on the
    // right as the mark has on the left.
    TextOfActivity(PlaceTopLeft("Text", at, 130, 0, Width - 160, NoticeHeightOfActivity), 26, InkOfActivity,
                   Engine::TextAnchor::MiddleLeft, text);
    LineUnderActivityRow(at, NoticeHeightOfActivity);
    return cell;
}

Engine::GameObject* BuildHeaderItem(Engine::Transform* parent) {
    constexpr float height = 64;
    auto* cell = RowOfActivity<ActivityListHeaderItem>("ActivityListHeaderItem", parent, height);
    Panel(Stretched("Bg", cell->transform()), HeaderOfActivity, false);
    // Empty in the template, because the title belongs to the row: the model passes it in the
    // header's Data.
    cell->titleText = TextOfActivity(PlaceTopLeft("titleText", cell->transform(), 30, 0, Width - 60, height), 26,
                                     SubInkOfActivity, Engine::TextAnchor::MiddleLeft, "");
    return cell->gameObject();
}

Engine::GameObject* BuildLineItem(Engine::Transform* parent) {
    constexpr float height = 24;
    auto* cell = RowOfActivity<ActivityListLineItem>("ActivityListLineItem", parent, height);
    // The band of 8 is centred in the row of 24, with 8 left free above and below.
    Panel(PlaceTopLeft("Line", cell->transform(), 0, (height - 8) / 2, Width, 8), FieldOfActivity, false);
    return cell->gameObject();
}

Engine::GameObject* BuildTrendPostItem(Engine::Transform* parent) {
    constexpr float height = 160;
    auto* cell = RowOfActivity<ActivityListTrendPostItem>("ActivityListTrendPostItem", parent, height);
    Engine::Transform* at = cell->transform();
    // The cell declares this field as Engine::Button, so the tap area is made with that type and
    // the ExButton switches are not touched.
    cell->openTrendListButton = TapAreaOfActivity<Engine::Button>(at, "openTrendListButton");
    // The frame takes 20 to 140 of the row's 160 and ends at 150 from the left, 30 before the
    // text.
    Engine::GameObject* frame = PlaceTopLeft("postThumbnailFrame", at, 30, 20, 120, 120);
    Panel(frame, FieldOfActivity, false);
    auto* picture = Stretched("postThumbnail", frame->transform())->AddComponent<ExRawImage>();
    // The picture lies over the row's tap area. If it took raycasts, a tap on it would not reach
    // the button beneath.
    picture->SetRaycastTarget(false);
    cell->postThumbnail = picture;
    // Cells share the one cached texture. It is null if the resource could not be read.
    cell->defaultPostThumbnail = DefaultPostPictureOfActivity();
    TextOfActivity(PlaceTopLeft("Text", at, 180, 0, Width - 210, height), 26, InkOfActivity,
                   Engine::TextAnchor::MiddleLeft, TrendPostText);
    LineUnderActivityRow(at, height);
    return cell->gameObject();
}

Engine::GameObject* BuildGiftItem(Engine::Transform* parent) {
    auto* cell = RowOfActivity<ActivityListGiftItem>("ActivityListGiftItem", parent, NoticeHeightOfActivity);
    Engine::Transform* at = cell->transform();
    cell->openGiftBoxButton = TapAreaOfActivity<Engine::Button>(at, "openGiftBoxButton");
    MarkOfActivityNotice(at, NoticeHeightOfActivity, AccentOfActivity);
    cell->giftCountText = TextOfActivity(PlaceTopLeft("giftCountText", at, 130, 0, Width - 160, NoticeHeightOfActivity),
                                         26, InkOfActivity, Engine::TextAnchor::MiddleLeft, "");
    LineUnderActivityRow(at, NoticeHeightOfActivity);
    return cell->gameObject();
}

Engine::GameObject* BuildChallengeItem(Engine::Transform* parent) {
    constexpr float height = 140;
    auto* cell = RowOfActivity<ActivityListChallengeItem>("ActivityListChallengeItem", parent, height);
    Engine::Transform* at = cell->transform();
    cell->openChallengeButton = TapAreaOfActivity<ExButton>(at, "openChallengeButton");
    MarkOfActivityNotice(at, height, Engine::Color(1, 0.75f, 0.3f, 1));
    // Room for the renewed challenge's two lines.
    cell->descriptionText = TextOfActivity(PlaceTopLeft("descriptionText", at, 130, 0, Width - 160, height), 26,
                                           InkOfActivity, Engine::TextAnchor::MiddleLeft, "");
    LineUnderActivityRow(at, height);
    return cell->gameObject();
}

Engine::GameObject* BuildTradeItem(Engine::Transform* parent) {
    auto* cell = RowOfActivity<ActivityListTradeItem>("ActivityListTradeItem", parent, NoticeHeightOfActivity);
    Engine::Transform* at = cell->transform();
    cell->openTradeButton = TapAreaOfActivity<ExButton>(at, "openTradeButton");
    MarkOfActivityNotice(at, NoticeHeightOfActivity, Engine::Color(0.35f, 0.7f, 0.95f, 1));
    cell->titleText = TextOfActivity(PlaceTopLeft("titleText", at, 130, 0, Width - 160, NoticeHeightOfActivity), 26,
                                     InkOfActivity, Engine::TextAnchor::MiddleLeft, "");
    LineUnderActivityRow(at, NoticeHeightOfActivity);
    return cell->gameObject();
}

Engine::GameObject* BuildLoadingItem(Engine::Transform* parent) {
    constexpr float height = 100;
    auto* cell = RowOfActivity<Brivel::AsyncScrollListView::AsyncListLoadingItem>("ActivityListLoadingItem", parent, height);
    // No field of the cell refers to this text, so its wording is changed through LoadingText,
    // which the content's loading panel shows as well.
    TextOfActivity(Stretched("LoadingText", cell->transform()), 24, SubInkOfActivity, Engine::TextAnchor::MiddleCenter,
                   LoadingText);
    return cell->gameObject();
}

// Lays the items out from left to right in FilterOrder, with equal shares of the width. A filter
// added there narrows the others without a change here, but needs its case in FilterLabel.
Engine::GameObject* BuildFilterGroup(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ActivityFilterGroup", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), FilterBarHeight);
    Panel(root, PaperOfActivity, false);
    auto* group = root->AddComponent<ActivityFilterGroup>();
    // Width is a float, so the division keeps fractions. Six filters get 125 each and start at 0,
    // 125, 250, 375, 500 and 625.
    constexpr float itemWidth = Width / std::size(FilterOrder);
    float x = 0;
    for (pb::ActivityFilterType::Enum type : FilterOrder) {
        Engine::GameObject* go = PlaceTopLeft("ActivityFilterItem", root->transform(), x, 0, itemWidth, FilterBarHeight);
        auto* item = go->AddComponent<ActivityFilterItem>();
        item->filterType = type;
        auto* button = go->AddComponent<ExButton>();
        // The panel is on the item's own object, so the item's whole area takes the tap; marker
        // and label are children laid over it.
        button->SetTargetGraphic(Panel(go, PaperOfActivity, true));
        button->useAnimation = false;
        button->useDisablePanel = false;
        item->button = button;
        // Inset by 12 at the sides and 14 above and below: an item of 125 by 96 gets a marker of
        // 101 by 68.
        Engine::GameObject* marker = PlaceTopLeft("onObject", go->transform(), 12, 14, itemWidth - 24, FilterBarHeight - 28);
        Panel(marker, AccentOfActivity, false);
        // The bar opens on every activity.
        marker->SetActive(type == pb::ActivityFilterType::ALL);
        item->onObject = marker;
        TextOfActivity(Stretched("Label", go->transform()), 24, InkOfActivity, Engine::TextAnchor::MiddleCenter,
                       FilterLabel(type));
        // Added in the bar's order, so an index into filterItems matches the same index into
        // FilterOrder.
        group->filterItems.emplace_back(item);
        x += itemWidth;
    }
    // Added after the items, whose panels fill the bar's full height and would otherwise cover the
    // line.
    Panel(PlaceTopLeft("Line", root->transform(), 0, FilterBarHeight - 2, Width, 2), LineOfActivity, false);
    return root;
}

Engine::GameObject* BuildContent(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ActivityListContent", parent);
    Panel(root, PaperOfActivity, false);
    auto* content = root->AddComponent<ActivityListContent>();
    // Goes through the registered path instead of calling BuildFilterGroup, so the path has to be
    // known by now.
    content->filterGroup = Engine::Template<ActivityFilterGroup>::Load(FilterGroupPath).Instantiate(root->transform());

    Engine::GameObject* view = Stretched("scrollListView", root->transform());
    // Lowers only the top edge, by the bar's 96, so that the rows begin below the filter bar.
    RectOf(view)->SetOffsetMax({0, -FilterBarHeight});
    auto* list = UserListTemplateParts::ScrollList(view, Width);
    // One template for each kind of row the model can add. A new kind needs its path both here and
    // in Register, or the list has no cell to show its rows with.
    for (const char* path :
         {ActivityListItemTemplate::Path, HeaderItemPath, LineItemPath, TrendPostItemPath, WishItemPath, GiftItemPath,
          AchievementItemPath, FanRequestItemPath, TicketExpireItemPath, DirectMessageItemPath, ChallengeItemPath,
          TradeItemPath, ShopDetailPath, LoadingItemPath})
        list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(path));
    content->scrollListView = list;

    Engine::GameObject* empty = Centered("emptyObj", view->transform(), {600, 120});
    TextOfActivity(empty, 28, SubInkOfActivity, Engine::TextAnchor::MiddleCenter, EmptyText);
    // Hidden at first, so that the tab does not claim to be empty before an answer has come. The
    // loading panel below is left active.
    empty->SetActive(false);
    content->emptyObj = empty;

    // Made last and under the root, so it lies over the list. It is centred on the whole content,
    // bar included, while the empty note is centred on the list's area.
    Engine::GameObject* loading = Centered("loadingObj", root->transform(), {260, 90});
    Panel(loading, Engine::Color(0, 0, 0, 0.6f), false);
    TextOfActivity(Stretched("Text", loading->transform()), 26, PaperOfActivity, Engine::TextAnchor::MiddleCenter,
                   LoadingText);
    content->loadingObj = loading;
    return root;
}

// A path that already has a builder is left alone, which lets Register run again on every
// LoadContent. The builder registered first stays in force.
void RegisterOfActivity(const char* path, Engine::GameObject* (*build)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, build);
}

}  // namespace

// A type without a case gets an empty label. The results are string literals, so callers may keep
// the pointers and must not free them. MASH_UP reads "switch", the word the model's activity texts
// use for it too.
const char* FilterLabel(pb::ActivityFilterType::Enum type) {
    switch (type) {
        case pb::ActivityFilterType::ALL: return "すべて";
        case pb::ActivityFilterType::COMMENT: return "コメント";
        case pb::ActivityFilterType::LIKE: return "いいね";
        case pb::ActivityFilterType::FOLLOW: return "フォロー";
        case pb::ActivityFilterType::MIX: return "mix";
        case pb::ActivityFilterType::MASH_UP: return "switch";
        default: return "";
    }
}

void Register() {
    // The activity row registers its own template; BuildContent loads its path along with the
    // others, so it has to be there as well.
    ActivityListItemTemplate::Register();
    RegisterOfActivity(HeaderItemPath, &BuildHeaderItem);
    RegisterOfActivity(LineItemPath, &BuildLineItem);
    RegisterOfActivity(TrendPostItemPath, &BuildTrendPostItem);
    // The lambda captures nothing, as it must to convert to the plain function pointer that
    // RegisterOfActivity takes. Name, text, colour and button field are therefore fixed inside its
    // body.
    RegisterOfActivity(WishItemPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListWishItem>("ActivityListWishItem", parent, WishText,
                                                           Engine::Color(0.95f, 0.55f, 0.75f, 1),
                                                           &ActivityListWishItem::openWishButton)
            ->gameObject();
    });
    RegisterOfActivity(GiftItemPath, &BuildGiftItem);
    RegisterOfActivity(AchievementItemPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListAchievementItem>("ActivityListAchievementItem", parent, AchievementText,
                                                                  Engine::Color(1, 0.75f, 0.3f, 1),
                                                                  &ActivityListAchievementItem::openAchievementButton)
            ->gameObject();
    });
    RegisterOfActivity(FanRequestItemPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListFanRequestItem>("ActivityListFanRequestItem", parent, FanRequestText,
                                                                 Engine::Color(0.6f, 0.5f, 0.95f, 1),
                                                                 &ActivityListFanRequestItem::openMyFanClubButton)
            ->gameObject();
    });
    RegisterOfActivity(TicketExpireItemPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListTicketExpireItem>("ActivityListTicketExpireItem", parent,
                                                                   TicketExpireText, Engine::Color(0.4f, 0.8f, 0.6f, 1),
                                                                   &ActivityListTicketExpireItem::openShopListButton)
            ->gameObject();
    });
    RegisterOfActivity(DirectMessageItemPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListDirectMessageItem>(
                   "ActivityListDirectMessageItem", parent, DirectMessageText, Engine::Color(0.35f, 0.7f, 0.95f, 1),
                   &ActivityListDirectMessageItem::openDirectMessageListButton)
            ->gameObject();
    });
    RegisterOfActivity(ChallengeItemPath, &BuildChallengeItem);
    RegisterOfActivity(TradeItemPath, &BuildTradeItem);
    RegisterOfActivity(ShopDetailPath, [](Engine::Transform* parent) {
        return FixedNoticeOfActivity<ActivityListShopDetail>("ActivityListShopDetail", parent, ShopDetailText,
                                                             AccentOfActivity, &ActivityListShopDetail::openShopDetailButton)
            ->gameObject();
    });
    RegisterOfActivity(LoadingItemPath, &BuildLoadingItem);
    RegisterOfActivity(FilterGroupPath, &BuildFilterGroup);
    // Comes after every path that BuildContent loads, so those templates are registered whenever
    // the content is built.
    RegisterOfActivity(ContentPath, &BuildContent);
}

Engine::Template<ActivityListContent> LoadContent() {
    Register();
    return Engine::Template<ActivityListContent>::Load(ContentPath);
}

}  // namespace Tamsine::UI::Notification::ActivityListTemplates
