#include "app/ui/report/ContentReportView.h"

#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/report/ContentReportToggle.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color TextColorOfReportView{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color AccentColorOfReportView{0.52f, 0.38f, 0.72f, 1};

Engine::RectTransform* RectOfReportView(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Brivel::UI::NativeText* LabelOfReportView(const char* name, Engine::Transform* parent, int fontSize,
                                          Engine::TextAnchor anchor, Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfReportView(go));
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(anchor);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

struct ReasonRowOfReportView {
    pb::ReportReason reason;
    const char* label;
};

// Wire order; the stamp row last, shown for posts only.
constexpr ReasonRowOfReportView ReasonRowsOfReportView[] = {
    {pb::SPAM, "スパム・宣伝"},
    {pb::ABUSE, "不適切な内容"},
    {pb::FRAUD, "詐欺・なりすまし"},
    {pb::PRIVACY, "個人情報の掲載"},
    {pb::DATING, "出会い目的"},
    {pb::HARASSMENT, "嫌がらせ・誹謗中傷"},
    {pb::VIOLENCE, "暴力的な内容"},
    {pb::STAMP_ABUSE, "スタンプの不正利用"},
};

ContentReportToggle* BuildReasonOfReportView(Engine::Transform* list, const ReasonRowOfReportView& row) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("reason", list);
    RectOfReportView(go)->SetSizeDelta({0, 80});
    go->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(80);
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor({0.96f, 0.95f, 0.97f, 1});
    background->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    auto* toggle = go->AddComponent<ContentReportToggle>();
    toggle->reportReason = row.reason;
    toggle->button = button;

    Brivel::UI::NativeText* label =
        LabelOfReportView("label", go->transform(), 26, Engine::TextAnchor::MiddleLeft, TextColorOfReportView);
    RectOfReportView(label->gameObject())->SetOffsetMin({90, 0});
    label->SetText(row.label);

    Engine::GameObject* check = Engine::GameObject::CreateUI("check", go->transform());
    RectTransformExtension::LeftStretch(RectOfReportView(check), 24);
    auto* mark = check->AddComponent<Engine::Image>();
    mark->SetColor(AccentColorOfReportView);
    mark->SetRaycastTarget(false);
    check->SetActive(false);
    toggle->checkObject = check;
    return toggle;
}

Engine::GameObject* BuildContentReportView(Engine::Transform* parent) {
    Engine::GameObject* screen = Engine::GameObject::CreateUI("ReportDialog", parent);
    RectTransformExtension::Stretch(RectOfReportView(screen));
    auto* view = screen->AddComponent<ContentReportView>();
    view->useCurtain = true;
    view->isParts = true;

    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", screen->transform());
    RectOfReportView(panel)->SetSizeDelta({640, 0});
    auto* panelImage = panel->AddComponent<Engine::Image>();
    panelImage->SetColor({1, 1, 1, 1});
    panelImage->SetRaycastTarget(true);
    auto* column = panel->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    panel->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);

    Engine::GameObject* header = Engine::GameObject::CreateUI("title", panel->transform());
    header->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(100);
    LabelOfReportView("label", header->transform(), 30, Engine::TextAnchor::MiddleCenter, TextColorOfReportView)
        ->SetText("報告する理由を選んでください");

    for (const ReasonRowOfReportView& row : ReasonRowsOfReportView)
        view->toggles.emplace_back(BuildReasonOfReportView(panel->transform(), row));

    Engine::GameObject* send = Engine::GameObject::CreateUI("reportButton", panel->transform());
    send->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(100);
    auto* sendImage = send->AddComponent<Engine::Image>();
    sendImage->SetColor(AccentColorOfReportView);
    sendImage->SetRaycastTarget(true);
    view->reportButton = send->AddComponent<ExButton>();
    LabelOfReportView("label", send->transform(), 28, Engine::TextAnchor::MiddleCenter, {1, 1, 1, 1})
        ->SetText("報告する");
    return screen;
}

}  // namespace

ContentReportView::ContentReportView() = default;

ContentReportView::~ContentReportView() = default;

void ContentReportView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::ReportDialog);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildContentReportView);
}

void ContentReportView::Setup(ReportType type) {
    for (const Engine::ObjectRef<ContentReportToggle>& row : toggles) {
        ContentReportToggle* toggle = row.Get();
        if (toggle && toggle->Reason() == pb::STAMP_ABUSE) toggle->gameObject()->SetActive(type == ReportType::Post);
    }
}

Engine::Rx::Observable<pb::ReportReason> ContentReportView::SelectReportObs() const {
    Engine::ObjectRef<ExButton> source = reportButton;
    Engine::ObjectRef<ContentReportView> self(const_cast<ContentReportView*>(this));
    return Engine::Rx::Create<pb::ReportReason>([source, self](const Engine::Rx::Observer<pb::ReportReason>& observer) {
        ExButton* target = source.Get();
        if (!target) return Engine::Disposable();
        const auto id = target->onClick().AddListener([observer, self] {
            ContentReportView* view = self.Get();
            if (!view) return;
            for (const Engine::ObjectRef<ContentReportToggle>& row : view->toggles) {
                ContentReportToggle* toggle = row.Get();
                if (toggle && toggle->IsChecked()) {
                    observer.OnNext(toggle->Reason());
                    return;
                }
            }
        });
        return Engine::Disposable::Create([source, id] {
            if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
        });
    });
}

void ContentReportView::Select(ContentReportToggle* chosen) {
    onToggleSubject.OnNext(chosen);
    for (const Engine::ObjectRef<ContentReportToggle>& row : toggles)
        if (ContentReportToggle* toggle = row.Get()) toggle->SetCheck(false);
    chosen->SetCheck(true);
}

Engine::Task<void> ContentReportView::OnOpen() {
    ContentReportToggle* first = nullptr;
    for (const Engine::ObjectRef<ContentReportToggle>& row : toggles) {
        ContentReportToggle* toggle = row.Get();
        if (!toggle) continue;
        toggle->SetCheck(false);
        if (!first && toggle->gameObject()->activeSelf()) first = toggle;
        lifetime.Add(toggle->ClickObs().Subscribe([this](ContentReportToggle* tapped) { Select(tapped); }));
    }
    if (first) Select(first);
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

void ContentReportView::OnDestroy() {
    lifetime.Dispose();
    onToggleSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
