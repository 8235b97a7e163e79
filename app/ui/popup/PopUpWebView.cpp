/*
 * Lays out a web page dialog in code and drives its page view through opening, loading and
 * teardown. OnOpen resets the dialog, sets up the view and connects the close button; Setup then
 * loads an address and polls the view on every update until the page can be shown. OnOpen clears
 * the title, so a Setup made before it would lose its title text. The poll lives in pageLoad and
 * the click subscription in disposables, and OnDestroy ends both.
 */
#include "app/ui/popup/PopUpWebView.h"

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/input/Screen.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PageView.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/R7Debug.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

Engine::RectTransform* RectOfWebView(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* BuildPopUpWebView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("PopUpWebView", parent);
    Brivel::RectTransformExtension::Stretch(RectOfWebView(root));
    auto* screen = root->AddComponent<PopUpWebView>();
    screen->useCurtain = true;
    root->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});

    Engine::GameObject* title = Engine::GameObject::CreateUI("title", root->transform());
    Brivel::RectTransformExtension::TopStretch(RectOfWebView(title), 100);
    auto* titleText = title->AddComponent<ExTmpText>();
    titleText->SetFontSize(32);
    titleText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    titleText->SetColor({0.2f, 0.2f, 0.2f, 1});
    titleText->SetRaycastTarget(false);
    screen->titleText = titleText;

    Engine::GameObject* close = Engine::GameObject::CreateUI("close", root->transform());
    Engine::RectTransform* closeRect = RectOfWebView(close);
    closeRect->SetAnchorMin({1, 1});
    closeRect->SetAnchorMax({1, 1});
    closeRect->SetPivot({1, 1});
    closeRect->SetSizeDelta({100, 100});
    close->AddComponent<Engine::Image>()->SetColor({0.85f, 0.85f, 0.85f, 1});
    screen->closeButton = close->AddComponent<ExButton>();
    Engine::GameObject* closeMark = Engine::GameObject::CreateUI("label", close->transform());
    Brivel::RectTransformExtension::Stretch(RectOfWebView(closeMark));
    auto* closeText = closeMark->AddComponent<ExTmpText>();
    closeText->SetFontSize(56);
    closeText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    closeText->SetColor({0.2f, 0.2f, 0.2f, 1});
    // The label covers the whole button; with its raycasts off, presses land on the button's own
    // image.
    closeText->SetRaycastTarget(false);
    closeText->SetText("×");

    Engine::GameObject* page = Engine::GameObject::CreateUI("webView", root->transform());
    Brivel::RectTransformExtension::Stretch(RectOfWebView(page));
    // Lowers the top edge by the 100 units the title takes, so the page starts right below the
    // title and the close button.
    RectOfWebView(page)->SetOffsetMax({0, -100});
    screen->webView = page->AddComponent<Engine::Platform::PageView>();
    return root;
}

}  // namespace

void PopUpWebView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PopUpWebView);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildPopUpWebView);
}

Engine::Task<void> PopUpWebView::OnOpen() {
    Clear();
    InitWebView();
    // The handler holds a plain this, so its subscription is kept in disposables and must not
    // outlive the dialog.
    if (closeButton)
        disposables.Add(OnClickAsObservable(closeButton.Get()).Subscribe([this](Engine::Rx::Unit) { Close(false); }));
    return AbstractSubLayer::OnOpen();
}

void PopUpWebView::InitWebView() {
    Engine::Platform::PageView* view = webView.Get();
    if (!view) return;
    Engine::Platform::PageView::Options options;
    options.transparent = false;
    options.zoom = true;
    options.userAgent = "";
    options.cornerRadius = 0;
    options.forceDarkMode = false;
    options.contentMode = 0;
    options.allowLinkPreview = true;
    options.allowBackForwardNavigationGestures = true;
    Engine::ObjectRef<Engine::Platform::PageView> ref(view);
    // The callback may arrive after the view has been destroyed, hence the tested reference
    // instead of the raw pointer.
    view->Init(options, [ref](const std::string&) {
        if (ref) ref->EvaluateJavaScript(NoTouchCalloutScript);
    });
    const Engine::Rect screenRect = RectTransformUtil::GetScreenRect(*static_cast<Engine::RectTransform*>(view->transform()));
    // The four values are distances from the screen edges, not a position and a size. On a 1080 by
    // 1920 screen, a rect at (0, 100) sized 1080 by 1820 gives 10, 100, 10 and 0.
    view->UpdateFrame({screenRect.x() + SideMargin, screenRect.y(),
                       static_cast<float>(Engine::Screen::width()) - (screenRect.x() + screenRect.width()) + SideMargin,
                       static_cast<float>(Engine::Screen::height()) - (screenRect.y() + screenRect.height())});
}

void PopUpWebView::Clear() {
    if (titleText) titleText->SetText(std::string());
    if (webView) {
        webView->CleanCache(true);
        webView->SetVisibility(false);
    }
}

void PopUpWebView::Setup(const std::string& title, const std::string& url) {
    Clear();
    if (titleText) titleText->SetText(title);
    // Ends the poll of an earlier page before anything can return. Otherwise, after a refused
    // address, the old poll could still make the view visible again.
    pageLoad.SetDisposable(Engine::Disposable());
    Engine::Platform::PageView* view = webView.Get();
    if (!view) return;
    if (!Engine::Platform::Browser::IsWebAddress(url)) {
        Brivel::R7Debug::LogWarning("PopUpWebView: only http and https addresses are shown; the page is not loaded.");
        return;
    }
    view->SetTitle(title);
    view->Load(url);
    Engine::ObjectRef<Engine::Platform::PageView> ref(view);
    // The handler has to end its own subscription, which does not exist yet when the lambda is
    // made; the shared holder is filled once Subscribe returns.
    auto watch = std::make_shared<Engine::Disposable>();
    *watch = Engine::Rx::EveryUpdate().Subscribe([ref, watch](std::int64_t) {
        if (!ref) {
            watch->Dispose();  // the page view is gone: nothing left to wait for
            return;
        }
        // At 99 the poll waits for another update; at 100 it shows the page and stops.
        if (ref->Progress() <= 99) return;
        ref->SetVisibility(true);
        watch->Dispose();
    });
    // Lets the next Setup or OnDestroy stop a poll whose page has not finished loading.
    pageLoad.SetDisposable(*watch);
}

void PopUpWebView::OnDestroy() {
    pageLoad.Dispose();
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
