/*
 * Builds the news tab's widget trees in code and registers each builder under its template path.
 * The builders share helpers for texts and vertical stacks, and store the parts they create in the
 * fields of the cell or content component, which fills and switches them later. The content
 * builder loads the three row templates by path, so those have to be registered before it runs;
 * LoadContent sees to that by registering everything first.
 */
#include "app/notification/NewsListTemplates.h"

#include "app/notification/NewsListContent.h"
#include "app/notification/NewsListItem.h"
#include "app/notification/SnsListItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/UserListTemplateParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI::Notification::NewsListTemplates {

namespace {

using namespace TemplatePlacement;

const Engine::Color InkOfNews{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfNews{0.45f, 0.45f, 0.5f, 1};
const Engine::Color AccentOfNews{1, 0.4f, 0.55f, 1};
const Engine::Color LineOfNews{0.9f, 0.9f, 0.92f, 1};
// White as a tint multiplies a picture's colours by 1, so the category mark built with it shows
// its sprite unchanged.
const Engine::Color PaperOfNews{1, 1, 1, 1};

// Side inset of the parts. Taken twice from Width, it leaves 750 - 2 * 30 = 690 for the title, the
// banner area and the comment row.
constexpr float MarginOfNews = 30;

ExTmpText* TextOfNews(Engine::GameObject* go, int size, Engine::Color color, Engine::TextAnchor anchor,
                      const std::string& value) {
    return PlainTextOn(go, size, color, anchor, value);
}

// A stack of the cell's parts, each as tall as its own rectangle, the whole as tall as they are.
Engine::VerticalLayoutGroup* StackOfNews(Engine::GameObject* go) {
    auto* layout = go->AddComponent<Engine::VerticalLayoutGroup>();
    // With control and forced expansion off, the group moves its children but leaves their sizes
    // alone, so the heights given to PlaceTopLeft are the ones that count.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // Sets the object's own height from the group's preferred height. For a notice with all parts
    // active and a banner 200 high that is 56 + 90 + 200 + 50 for the parts plus 40 of padding,
    // 436 before any spacing.
    go->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    return layout;
}

// The order in which the parts are created matters twice: the stack lays them out from top to
// bottom in that order, and later siblings are drawn over earlier ones, which keeps the tap area
// at the back.
Engine::GameObject* BuildNewsItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NewsListItem", parent);
    // The 200 is a starting height; the fitter added by StackOfNews replaces it at layout.
    Brivel::RectTransformExtension::TopStretch(RectOf(root), 200);
    auto* cell = root->AddComponent<NewsListItem>();
    StackOfNews(root)->SetPadding(Engine::RectOffset(0, 0, 20, 20));

    // The tap area under everything, outside the stack.
    Engine::GameObject* tap = Stretched("rootButton", root->transform());
    // Without this the stack would treat the stretched tap area as one more row and push the other
    // parts down.
    tap->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    auto* button = tap->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(tap, PaperOfNews, true));
    button->useAnimation = false;
    button->useDisablePanel = false;
    cell->rootButton = button;

    // Direct children of the root are placed at 0, 0 because the stack positions them. The head
    // has no layout group of its own, so the offsets of its children hold as written.
    Engine::GameObject* head = PlaceTopLeft("Head", root->transform(), 0, 0, Width, 56);
    // The mark is centred in the head: 8 above, 40 high, 8 below make 56.
    Engine::GameObject* mark = PlaceTopLeft("categoryImage", head->transform(), MarginOfNews, 8, 200, 40);
    cell->categoryImage = Panel(mark, PaperOfNews, false);
    cell->categoryText = TextOfNews(Stretched("categoryText", mark->transform()), 22, InkOfNews,
                                    Engine::TextAnchor::MiddleCenter, "");
    cell->dateText = TextOfNews(PlaceTopLeft("dateText", head->transform(), 250, 0, 300, 56), 22, SubInkOfNews,
                                Engine::TextAnchor::MiddleLeft, "");
    // The left edge is at 750 - 30 - 20 = 700, so the badge ends at 720, one margin from the right
    // edge. 18 + 20 + 18 centres it in the head.
    Engine::GameObject* badge = PlaceTopLeft("readBadge", head->transform(), Width - MarginOfNews - 20, 18, 20, 20);
    Panel(badge, AccentOfNews, false);
    cell->readBadge = badge;

    cell->titleText = TextOfNews(PlaceTopLeft("titleText", root->transform(), 0, 0, Width - 2 * MarginOfNews, 90), 28,
                                 InkOfNews, Engine::TextAnchor::MiddleLeft, "");

    // The banner area takes the picture's height, whatever size it comes in.
    Engine::GameObject* bannerArea = PlaceTopLeft("bannerArea", root->transform(), 0, 0, Width - 2 * MarginOfNews, 0);
    // A stack inside the stack: the area starts at height 0 and its fitter raises it to the
    // banner's rectangle, so resizing that rectangle is enough to change the height of the whole
    // cell.
    StackOfNews(bannerArea);
    auto* banner = PlaceTopLeft("bannerImage", bannerArea->transform(), 0, 0, Width - 2 * MarginOfNews, 200)
                       ->AddComponent<ExRawImage>();
    // The banner lies over the tap area and would otherwise catch taps meant for rootButton.
    banner->SetRaycastTarget(false);
    cell->bannerImage = banner;

    Engine::GameObject* comments = PlaceTopLeft("commentRoot", root->transform(), 0, 0, Width - 2 * MarginOfNews, 50);
    TextOfNews(PlaceTopLeft("Label", comments->transform(), 0, 0, 160, 50), 22, SubInkOfNews,
               Engine::TextAnchor::MiddleLeft, "コメント");
    cell->commentCountText = TextOfNews(PlaceTopLeft("commentCountText", comments->transform(), 160, 0, 300, 50), 22,
                                        InkOfNews, Engine::TextAnchor::MiddleLeft, "");
    // Label and count share this parent, so one switch shows or hides both.
    cell->commentRoot = comments;

    Engine::GameObject* line = PlaceTopLeft("Line", root->transform(), 0, 0, Width, 2);
    // Kept out of the stack, the line adds no height. Its anchors tie it to the bottom edge, so it
    // follows when the banner changes the cell's height.
    line->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    RectOf(line)->SetAnchorMin({0, 0});
    RectOf(line)->SetAnchorMax({1, 0});
    RectOf(line)->SetPivot({0.5f, 0});
    RectOf(line)->SetAnchoredPosition({0, 0});
    Panel(line, LineOfNews, false);

    cell->newsSpriteHolder = NewsSpriteHolder::Load();
    return root;
}

// This row has no fitter and keeps its height of 120. The button starts at 20 and is 120 - 40 = 80
// high, which leaves 20 below it.
Engine::GameObject* BuildSnsItem(Engine::Transform* parent) {
    constexpr float height = 120;
    Engine::GameObject* root = Engine::GameObject::CreateUI("SnsListItem", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), height);
    auto* cell = root->AddComponent<SnsListItem>();
    Engine::GameObject* go = PlaceTopLeft("openSnsButton", root->transform(), MarginOfNews, 20, Width - 2 * MarginOfNews,
                                          height - 40);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(go, InkOfNews, true));
    button->useAnimation = false;
    button->useDisablePanel = false;
    cell->openSnsButton = button;
    TextOfNews(Stretched("Text", go->transform()), 26, PaperOfNews, Engine::TextAnchor::MiddleCenter, SnsText);
    return root;
}

Engine::GameObject* BuildLoadingItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NewsListLoadingItem", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), 100);
    // The cell for the AsyncListLoadingItem::Data record that NewsModel appends while a further
    // page loads.
    root->AddComponent<Brivel::AsyncScrollListView::AsyncListLoadingItem>();
    TextOfNews(Stretched("LoadingText", root->transform()), 24, SubInkOfNews, Engine::TextAnchor::MiddleCenter,
               LoadingText);
    return root;
}

Engine::GameObject* BuildContent(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("NewsListContent", parent);
    Panel(root, PaperOfNews, false);
    auto* content = root->AddComponent<NewsListContent>();

    Engine::GameObject* view = Stretched("scrollListView", root->transform());
    auto* list = UserListTemplateParts::ScrollList(view, Width);
    // The lookup goes by path at build time, so a new kind of row needs its template both
    // registered in Register and listed here.
    for (const char* path : {NewsItemPath, SnsItemPath, LoadingItemPath})
        list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(path));
    content->scrollListView = list;

    // A child of the list's view, so it disappears with the view. It starts hidden, since an empty
    // list means nothing until a load has ended.
    Engine::GameObject* empty = Centered("emptyObj", view->transform(), {600, 120});
    TextOfNews(empty, 28, SubInkOfNews, Engine::TextAnchor::MiddleCenter, EmptyText);
    empty->SetActive(false);
    content->emptyObj = empty;

    // A child of the root created after the view, so it is drawn over the rows and does not scroll
    // with them.
    Engine::GameObject* loading = Centered("loadingObj", root->transform(), {260, 90});
    Panel(loading, Engine::Color(0, 0, 0, 0.6f), false);
    TextOfNews(Stretched("Text", loading->transform()), 26, PaperOfNews, Engine::TextAnchor::MiddleCenter, LoadingText);
    content->loadingObj = loading;
    return root;
}

void RegisterOfNews(const char* path, Engine::GameObject* (*build)(Engine::Transform*)) {
    // The check lets Register run on each LoadContent: a path that is already taken keeps its
    // first builder.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, build);
}

}  // namespace

void Register() {
    RegisterOfNews(NewsItemPath, &BuildNewsItem);
    RegisterOfNews(SnsItemPath, &BuildSnsItem);
    RegisterOfNews(LoadingItemPath, &BuildLoadingItem);
    RegisterOfNews(ContentPath, &BuildContent);
}

Engine::Template<NewsListContent> LoadContent() {
    Register();
    return Engine::Template<NewsListContent>::Load(ContentPath);
}

}  // namespace Tamsine::UI::Notification::NewsListTemplates
