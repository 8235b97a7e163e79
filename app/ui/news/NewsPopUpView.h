#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/news.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
namespace Platform {
class PageView;
}
}  // namespace Engine

namespace Tamsine::UI {
class ExButton;
class ExImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::News {

// One news item over everything else: a category banner in the category's colour, the date, the
// title, the body as a web page or as rich text, an optional action button, an optional comment
// button with the count, page controls over the loaded news and a close button. It only shows and
// reports; whoever opened it fills it, follows its links and turns its pages.
class NewsPopUpView final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExImage> categoryImage;
    Engine::ObjectRef<ExTmpText> categoryText;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::Platform::PageView> webView;
    // The area the web page covers on screen.
    Engine::ObjectRef<Engine::RectTransform> webViewRect;
    Engine::ObjectRef<Engine::GameObject> textContentRoot;
    Engine::ObjectRef<ExTmpText> textContent;
    Engine::ObjectRef<ExTmpText> openUrlButtonText;
    Engine::ObjectRef<ExButton> openUrlButton;
    Engine::ObjectRef<Engine::GameObject> commentRoot;
    Engine::ObjectRef<ExButton> commentButton;
    Engine::ObjectRef<ExTmpText> commentCountText;
    Engine::ObjectRef<Engine::GameObject> paginationRoot;
    Engine::ObjectRef<ExTmpText> paginationText;
    Engine::ObjectRef<ExButton> prevButton;
    Engine::ObjectRef<ExButton> nextButton;
    Engine::ObjectRef<ExButton> closeButton;
    NewsSpriteHolder newsSpriteHolder;

    // Run in the page once it has loaded: no long-press callout.
    static constexpr const char* PageLoadedScript = "document.documentElement.style.webkitTouchCallout='none';";

    NewsPopUpView();
    ~NewsPopUpView() override;

    // Empties the texts and hides the body, the action and the comment button; the page controls
    // stay as they are.
    void Clear();
    // Clears, then shows the category (banner colour and label), the date and the title.
    void Init(pb::NewsInfo::Category category, const std::string& date, const std::string& title);
    // Shows the action button with the label; a tap emits `url`. Replaces the earlier button's link.
    void SetUrlButton(const std::string& buttonLabel, const std::string& url);
    // Shows the comment button; its count follows `commentCount` (shortened from 10,000 on) until
    // the next item or the pop-up's end, and a tap emits `newsId`.
    void SetCommentButton(const std::string& newsId, Engine::Rx::ReactiveProperty<std::int64_t>& commentCount);
    // Loads the page as the body; the web view shows once loaded, while the pop-up is active. Only
    // http and https addresses load, and with the setting "NewsWebHosts" only those on its hosts;
    // any other leaves the body empty.
    void SetWebUrlContent(const std::string& url);
    // Shows the body as rich text: the colour, size and bold tags are kept, any other tag of the
    // engine's is taken out.
    void SetTextContent(const std::string& text);
    // Page `currentIndex` of `maxIndex` (pages count from 1); the controls show from two pages on.
    // The page index is reported even when it is unchanged.
    void SetPagination(int currentIndex, int maxIndex);
    // Hides the web view at once, or shows it after 2 frames, its margins set, and 2 more. A later
    // call cancels the pending one: the last call wins.
    Engine::Task<void> SetWebViewVisibility(bool isVisible);
    // Sets the web view's margins to the screen rectangle of webViewRect, in whole pixels.
    void UpdateWebViewMargin();

    Engine::Rx::Observable<std::string> UrlButtonClickObservable() const { return urlButtonClickSubject; }
    Engine::Rx::Observable<std::string> CommentButtonClickObservable() const { return commentButtonClickSubject; }
    // The page shown, from 1; 0 until pagination is set.
    const Engine::Rx::ReadOnlyReactiveProperty<int>& CurrentPageIndexRp() const { return currentPageIndexRp; }
    int MaxPageIndex() const { return maxPageIndex; }

    // For tests and tools: as a tap on the buttons.
    void PressUrlButton();
    void PressCommentButton();
    void PressCloseButton();
    void PressPrevButton();
    void PressNextButton();

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    static Engine::Task<void> ShowWebViewLater(Engine::ObjectRef<NewsPopUpView> self, Engine::CancellationToken token);
    void InitWebView();

    Engine::Rx::Subject<std::string> urlButtonClickSubject;
    Engine::Rx::Subject<std::string> commentButtonClickSubject;
    Engine::Rx::ReactiveProperty<int> currentPageIndexRp{0};
    int maxPageIndex = 0;
    bool webViewInitialised = false;
    std::unique_ptr<Engine::CancellationTokenSource> webViewVisibleCancellation;
    Engine::CompositeDisposable webContentDisposable;
    Engine::SerialDisposable urlButtonClickDisposable;
    Engine::CompositeDisposable commentDisposables;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::News
