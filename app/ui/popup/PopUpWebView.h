#pragma once

#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Engine::Platform {
class PageView;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The in-app web page dialog: a title, the page and a close button. The page stays hidden until
// it has loaded. Only http and https addresses are loaded; any other is refused with a warning and
// the page stays hidden. No script of ours runs in the page.
class PopUpWebView : public AbstractSubLayer {
public:
    // Kept off the page's edge on the left and the right, in screen pixels.
    static constexpr float SideMargin = 10;
    // Turns the long-press menu off once a page has loaded; handed to the web view, which may run it.
    static constexpr const char* NoTouchCalloutScript = "document.documentElement.style.webkitTouchCallout='none';";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::Platform::PageView> webView;
    Engine::ObjectRef<ExButton> closeButton;

    void Setup(const std::string& title, const std::string& url);

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void Clear();
    void InitWebView();

    Engine::SerialDisposable pageLoad;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
