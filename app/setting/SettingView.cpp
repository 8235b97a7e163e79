/*
 * Builds the two settings pages in code and turns their button clicks into streams. The builders
 * create the object tree and fill in the view's button references, and Register files them under
 * the resource path of their sub layer type. When a page opens, OnOpen connects those buttons to
 * the view's subjects, so the references have to be set by then. The views carry out no action
 * themselves beyond closing on the back button; whoever subscribes to the streams does the rest.
 */
#include "app/setting/SettingView.h"

#include <functional>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Setting {
namespace {

using Brivel::RectTransformExtension;

// An unset button is skipped, so a page lacking one still opens.
void ConnectOfSettingView(const Engine::ObjectRef<ExButton>& button, std::function<void()> action) {
    if (ExButton* b = button.Get()) b->onClick().AddListener(std::move(action));
}

template <class V>
void CloseOnClickOfSettingView(V* view, const Engine::ObjectRef<ExButton>& button) {
    // The listener holds an object reference instead of the raw pointer and looks the view up at
    // click time; a view that is gone or already closed ignores the click.
    Engine::ObjectRef<V> self(view);
    ConnectOfSettingView(button, [self] {
        if (V* open = self.Get(); open && !open->Closed()) open->Close(false);
    });
}

}  // namespace

void SettingView::SetUp(bool isTitle) {
    // Hides only what is parented under userSettingsRoot. The rows and the back button hang on the
    // page root, so they show on the title as well.
    if (Engine::GameObject* root = userSettingsRoot.Get()) root->SetActive(!isTitle);
}

Engine::Task<void> SettingView::OnOpen() {
    Engine::ObjectRef<SettingView> self(this);
    // Pairs each button with the subject it feeds. The subject is a pointer to member, resolved
    // through the live view at click time, so the listener never keeps the address of a subject
    // inside a destroyed view. A click on openTermsButton, for example, emits on terms. A new row
    // needs an entry here as well as a button in the builder.
    const std::pair<Engine::ObjectRef<ExButton>*, Engine::Rx::Subject<Engine::Rx::Unit> SettingView::*> rows[] = {
        {&openCacheClearViewButton, &SettingView::cacheClear}, {&openTermsButton, &SettingView::terms},
        {&openPrivacyPolicyButton, &SettingView::privacyPolicy}, {&openLicenseButton, &SettingView::license},
        {&openGuidelineButton, &SettingView::guideline},         {&openContactButton, &SettingView::contact},
        {&openReviewButton, &SettingView::review},
    };
    for (const auto& row : rows)
        ConnectOfSettingView(*row.first, [self, subject = row.second] {
            if (SettingView* view = self.Get()) (view->*subject).OnNext(Engine::Rx::Unit{});
        });
    CloseOnClickOfSettingView(this, backButton);
    // This is a plain function returning the base class's task, not a coroutine, so the buttons
    // are connected before the base opening is started.
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> SettingCashClearView::OnOpen() {
    Engine::ObjectRef<SettingCashClearView> self(this);
    ConnectOfSettingView(clearButton, [self] {
        // Only announces the request; the page stays open and the subscriber performs the
        // clearing.
        if (SettingCashClearView* view = self.Get()) view->clear.OnNext(Engine::Rx::Unit{});
    });
    CloseOnClickOfSettingView(this, backButton);
    return AbstractSubLayer::OnOpen();
}

// ---- templates

namespace {

// The cast is unchecked, so pass only objects made with CreateUI, as the callers here do.
Engine::RectTransform* RectOfSettingTemplates(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::GameObject* PageOfSettingTemplates(const char* name, const char* heading, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfSettingTemplates(root));
    auto* image = root->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color(1, 1, 1, 1));
    // The background covers the whole page and takes raycasts, so touches that miss a button stop
    // here instead of reaching what lies beneath.
    image->SetRaycastTarget(true);
    Engine::GameObject* header = Engine::GameObject::CreateUI("header", root->transform());
    RectTransformExtension::TopStretch(RectOfSettingTemplates(header), 120);
    auto* text = header->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(34);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color(0.2f, 0.2f, 0.25f, 1));
    text->SetText(heading);
    return root;
}

ExButton* RowOfSettingTemplates(const char* name, const char* label, Engine::Transform* parent, int row) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfSettingTemplates(go)->SetSizeDelta({640, 88});
    // Rows are 88 high and placed 104 apart, which leaves a gap of 16. Row 0 sits at y = 380, row
    // 2 at 380 - 208 = 172 and row 6 at 380 - 624 = -244.
    RectOfSettingTemplates(go)->SetAnchoredPosition({0, 380.0f - 104.0f * static_cast<float>(row)});
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color(0.93f, 0.91f, 0.97f, 1));
    image->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    Engine::GameObject* labelObject = Engine::GameObject::CreateUI("label", go->transform());
    RectTransformExtension::Stretch(RectOfSettingTemplates(labelObject));
    auto* text = labelObject->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(28);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color(0.2f, 0.2f, 0.25f, 1));
    // The label is stretched over the whole button, so it must not take raycasts itself; the
    // button's image receives them.
    text->SetRaycastTarget(false);
    text->SetText(label);
    return button;
}

// Assigns the button fields that OnOpen later reads; a field left out here would give a row that
// does nothing when pressed.
SettingView* BuildSettingView(Engine::Transform* parent) {
    Engine::GameObject* root = PageOfSettingTemplates("Setting", "設定", parent);
    auto* view = root->AddComponent<SettingView>();
    Engine::GameObject* user = Engine::GameObject::CreateUI("userSettingsRoot", root->transform());
    RectTransformExtension::Stretch(RectOfSettingTemplates(user));
    view->userSettingsRoot = user;
    view->openCacheClearViewButton = RowOfSettingTemplates("openCacheClearViewButton", "キャッシュクリア", root->transform(), 0);
    view->openTermsButton = RowOfSettingTemplates("openTermsButton", "利用規約", root->transform(), 1);
    view->openPrivacyPolicyButton =
        RowOfSettingTemplates("openPrivacyPolicyButton", "プライバシーポリシー", root->transform(), 2);
    view->openLicenseButton = RowOfSettingTemplates("openLicenseButton", "ライセンス", root->transform(), 3);
    view->openGuidelineButton =
        RowOfSettingTemplates("openGuidelineButton", "コーデ作成ガイドライン", root->transform(), 4);
    view->openContactButton = RowOfSettingTemplates("openContactButton", "お問い合わせ", root->transform(), 5);
    view->openReviewButton = RowOfSettingTemplates("openReviewButton", "レビューを書く", root->transform(), 6);
    // Row 7 is left empty to set the back button apart, at y = 380 - 832 = -452. The cache-clear
    // page uses the same row, so the button keeps its place between the pages.
    view->backButton = RowOfSettingTemplates("backButton", "もどる", root->transform(), 8);
    return view;
}

SettingCashClearView* BuildSettingCashClearView(Engine::Transform* parent) {
    Engine::GameObject* root = PageOfSettingTemplates("SettingCashClear", "キャッシュクリア", parent);
    auto* view = root->AddComponent<SettingCashClearView>();
    view->clearButton = RowOfSettingTemplates("clearButton", "キャッシュクリアする", root->transform(), 2);
    view->backButton = RowOfSettingTemplates("backButton", "もどる", root->transform(), 8);
    return view;
}

// The builders return different view types, so each is wrapped in a function that returns the
// page's root object. The builder is captured by value because the wrapper outlives this call. A
// path that is already registered keeps its first builder.
template <class F>
void RegisterOfSettingTemplates(SubLayerType kind, F builder) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

// Can be called any number of times; after the first call both paths are found registered and
// nothing changes.
void SettingTemplates::Register() {
    RegisterOfSettingTemplates(SubLayerType::Setting, &BuildSettingView);
    RegisterOfSettingTemplates(SubLayerType::SettingCashClear, &BuildSettingCashClearView);
}

}  // namespace Tamsine::UI::Setting
