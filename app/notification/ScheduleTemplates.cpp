#include "app/notification/ScheduleTemplates.h"

#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleRows.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/UserListTemplateParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI::Notification::ScheduleTemplates {

namespace {

using namespace TemplatePlacement;

const Engine::Color InkOfSchedule{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfSchedule{0.45f, 0.45f, 0.5f, 1};
const Engine::Color AccentOfSchedule{1, 0.4f, 0.55f, 1};
const Engine::Color PaperOfSchedule{1, 1, 1, 1};
const Engine::Color FieldOfSchedule{0.93f, 0.93f, 0.95f, 1};

// A cell's root, hanging from the list's top edge across its width.
template <class Cell>
Cell* RowOfSchedule(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), height);
    return root->AddComponent<Cell>();
}

Engine::GameObject* BuildPictureItem(Engine::Transform* parent) {
    auto* cell = RowOfSchedule<ScheduleItem>("ScheduleItem", parent, PictureHeight);
    Engine::GameObject* root = cell->gameObject();
    // The row takes the picture's height once it has come.
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    root->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    Engine::GameObject* picture = Engine::GameObject::CreateUI("scheduleImage", root->transform());
    RectOf(picture)->SetSizeDelta({Width, PictureHeight});
    auto* image = picture->AddComponent<ExRawImage>();
    image->SetRaycastTarget(false);
    cell->scheduleImage = image;
    return root;
}

Engine::GameObject* BuildCommentItem(Engine::Transform* parent) {
    constexpr float height = 96;
    auto* cell = RowOfSchedule<ScheduleCommentItem>("ScheduleCommentItem", parent, height);
    Engine::Transform* at = cell->transform();
    Engine::GameObject* buttonObject = PlaceTopLeft("commentButton", at, Width - 330, 16, 300, height - 32);
    auto* button = buttonObject->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(buttonObject, FieldOfSchedule, true));
    button->useAnimation = false;
    button->useDisablePanel = false;
    cell->commentButton = button;
    PlainTextOn(PlaceTopLeft("Label", buttonObject->transform(), 20, 0, 140, height - 32), 24, AccentOfSchedule,
                Engine::TextAnchor::MiddleLeft, CommentLabel);
    cell->commentNum = PlainTextOn(PlaceTopLeft("commentNum", buttonObject->transform(), 150, 0, 130, height - 32), 24,
                                   InkOfSchedule, Engine::TextAnchor::MiddleRight, "");
    return cell->gameObject();
}

Engine::GameObject* BuildTextItem(Engine::Transform* parent) {
    constexpr float height = 120;
    auto* cell = RowOfSchedule<ScheduleTextItem>("ScheduleTextItem", parent, height);
    PlainTextOn(PlaceTopLeft("Text", cell->transform(), 30, 0, Width - 60, height), 22, SubInkOfSchedule,
                Engine::TextAnchor::MiddleCenter, ClosingText);
    return cell->gameObject();
}

Engine::GameObject* BuildContent(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ScheduleContent", parent);
    Panel(root, PaperOfSchedule, false);
    auto* content = root->AddComponent<ScheduleContent>();

    Engine::GameObject* view = Stretched("scrollListView", root->transform());
    auto* list = UserListTemplateParts::ScrollList(view, Width);
    for (const char* path : {PictureItemPath, CommentItemPath, TextItemPath})
        list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(path));
    content->scrollListView = list;

    Engine::GameObject* empty = Centered("emptyObj", view->transform(), {600, 120});
    PlainTextOn(empty, 28, SubInkOfSchedule, Engine::TextAnchor::MiddleCenter, EmptyText);
    empty->SetActive(false);
    content->emptyObj = empty;

    Engine::GameObject* loading = Centered("loadingObj", root->transform(), {260, 90});
    Panel(loading, Engine::Color(0, 0, 0, 0.6f), false);
    PlainTextOn(Stretched("Text", loading->transform()), 26, PaperOfSchedule, Engine::TextAnchor::MiddleCenter,
                LoadingText);
    content->loadingObj = loading;
    return root;
}

void RegisterOfSchedule(const char* path, Engine::GameObject* (*build)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, build);
}

}  // namespace

void Register() {
    RegisterOfSchedule(PictureItemPath, &BuildPictureItem);
    RegisterOfSchedule(CommentItemPath, &BuildCommentItem);
    RegisterOfSchedule(TextItemPath, &BuildTextItem);
    RegisterOfSchedule(ContentPath, &BuildContent);
}

Engine::Template<ScheduleContent> LoadContent() {
    Register();
    return Engine::Template<ScheduleContent>::Load(ContentPath);
}

}  // namespace Tamsine::UI::Notification::ScheduleTemplates
