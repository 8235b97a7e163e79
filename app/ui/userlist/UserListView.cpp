#include "app/ui/userlist/UserListView.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/userlist/LikeListItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncScrollListView;
using namespace TemplatePlacement;

constexpr float WidthOfUserListView = 750;
constexpr float HeaderOfUserListView = 110;
const Engine::Color InkOfUserListView{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfUserListView{0.45f, 0.45f, 0.5f, 1};
const Engine::Color LineOfUserListView{0.9f, 0.9f, 0.92f, 1};

ExImage* PanelOfUserListView(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

// Titles and counts come from the caller's own words; drawn as plain text.
Brivel::UI::NativeText* TextOfUserListView(Engine::GameObject* go, int size, Engine::Color color) {
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

Engine::GameObject* BandOfUserListView(const char* name, Engine::Transform* parent, float y, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(go), height);
    RectOf(go)->SetAnchoredPosition({0, -y});
    return go;
}

AsyncScrollListView* ListOfUserListView(Engine::Transform* parent, float top) {
    Engine::GameObject* view = Engine::GameObject::CreateUI("ScrollListView", parent);
    auto* viewRect = RectOf(view);
    Brivel::RectTransformExtension::Stretch(viewRect);
    viewRect->SetOffsetMin({0, 0});
    viewRect->SetOffsetMax({0, -top});
    PanelOfUserListView(view, Engine::Color(1, 1, 1, 0), true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", view->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({WidthOfUserListView, 0});
    auto* scroller = view->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(viewRect);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = view->AddComponent<AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    RegisterLikeListCellTemplates();
    using CellTemplate = AsyncScrollListView::CellTemplate;
    for (const char* path : {LikeList::LikeListItem::TemplatePath, LikeLoadingItem::TemplatePath})
        list->RegisterPrefab(CellTemplate::Load(path));
    return list;
}

Engine::GameObject* BuildUserListView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("UserListView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* view = root->AddComponent<UserListView>();
    view->inTransitionType = TransitionType::Right;
    view->outTransitionType = TransitionType::Right;
    PanelOfUserListView(Stretched("Sheet", root->transform()), Engine::Color(1, 1, 1, 1), true);

    Engine::GameObject* header = BandOfUserListView("Header", root->transform(), 0, HeaderOfUserListView);
    view->headerObject = header;
    Engine::GameObject* back = PlaceTopLeft("BackButton", header->transform(), 20, 20, 120, 70);
    auto* backImage = PanelOfUserListView(back, Engine::Color(0.95f, 0.95f, 0.97f, 1), true);
    auto* backButton = back->AddComponent<ExButton>();
    backButton->SetTargetGraphic(backImage);
    auto* backLabel = Stretched("Text", back->transform())->AddComponent<ExTmpText>();
    backLabel->SetFontSize(26);
    backLabel->SetColor(InkOfUserListView);
    backLabel->SetAlignment(Engine::TextAnchor::MiddleCenter);
    backLabel->SetRaycastTarget(false);
    backLabel->SetText("戻る");
    view->backButton = backButton;
    view->titleText = TextOfUserListView(PlaceTopLeft("Title", header->transform(), 160, 10, 430, 50), 32,
                                         InkOfUserListView);
    view->countText = TextOfUserListView(PlaceTopLeft("Count", header->transform(), 160, 62, 430, 40), 24,
                                         SubInkOfUserListView);
    header->SetActive(false);
    PanelOfUserListView(BandOfUserListView("HeaderLine", root->transform(), HeaderOfUserListView - 2, 2),
                        LineOfUserListView, false);

    view->scrollListView = ListOfUserListView(root->transform(), HeaderOfUserListView);

    Engine::GameObject* none = Centered("NoneObject", root->transform(), {600, 80}, {0, 0});
    view->noneText = TextOfUserListView(none, 28, SubInkOfUserListView);
    view->noneText->SetText(UserListView::DefaultNoneText);
    none->SetActive(false);
    view->noneObject = none;
    return root;
}

}  // namespace

UserListView::UserListView() = default;
UserListView::~UserListView() = default;

void UserListView::RegisterTemplates() {
    RegisterLikeListCellTemplates();
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::UserListView);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildUserListView);
}

Engine::Task<void> UserListView::OnOpen() {
    if (ExButton* back = backButton.Get())
        screenDisposables.Add(OnClickAsObservable(back).Subscribe([this](Engine::Rx::Unit) { Close(false); }));
    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

void UserListView::SetupOption(std::int32_t optionType, const std::string& title, const std::string& count,
                               const std::string& placeholder) {
    const bool withHeader = (optionType & BackButton) != 0;
    if (Engine::GameObject* header = headerObject.Get()) header->SetActive(withHeader);
    if (Brivel::UI::NativeText* text = titleText.Get()) text->SetText(title);
    if (Brivel::UI::NativeText* text = countText.Get()) text->SetText(count);
    if (Brivel::UI::NativeText* text = noneText.Get()) text->SetText(placeholder.empty() ? DefaultNoneText : placeholder);
}

void UserListView::UpdateList(const RowCollection& rows) {
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

Engine::Rx::Observable<Engine::Rx::Unit> UserListView::MoreLoadObs() const {
    AsyncScrollListView* list = scrollListView.Get();
    if (!list) return Engine::Rx::Never<Engine::Rx::Unit>();
    Engine::ObjectRef<AsyncScrollListView> ref(list);
    return list->CurrentDisplayIndexRp()
        .Where([ref](const AsyncScrollListView::DisplayIndex& range) {
            AsyncScrollListView* shown = ref.Get();
            return shown && range.second >= 0 && range.second == shown->DataCount() - 1;
        })
        .Select([](const AsyncScrollListView::DisplayIndex&) { return Engine::Rx::Unit{}; });
}

AsyncScrollListView* UserListView::ScrollListView() const { return scrollListView.Get(); }

void UserListView::ShowNoneObject(bool isShow) {
    if (Engine::GameObject* none = noneObject.Get()) none->SetActive(isShow);
}

bool UserListView::IsNoneObjectShown() const {
    Engine::GameObject* none = noneObject.Get();
    return none && none->activeSelf();
}

void UserListView::OnDestroy() {
    screenDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
