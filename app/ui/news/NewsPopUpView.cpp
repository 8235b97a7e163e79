/*
 * Fills the news pop-up and reports its clicks. Init clears what the previous item left, and the
 * setters then show just the parts the new item has, so they belong after Init, and both belong
 * after OnOpen, which clears as well. A web page loads unseen, is watched each frame and is shown
 * or hidden through SetWebViewVisibility, where the latest call cancels a show still waiting. Link
 * and comment clicks go out through subjects, while the arrows change the page index, whose
 * subscription redraws the page controls.
 */
#include "app/ui/news/NewsPopUpView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "app/network/proto/NewsExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/news/NewsRichText.h"
#include "app/ui/news/NewsWebHosts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "app/utility/text/StringUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/platform/PageView.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI::News {

namespace {

void SetTextOfNews(const Engine::ObjectRef<ExTmpText>& target, const std::string& value) {
    if (ExTmpText* text = target.Get()) text->SetText(value);
}

void SetShownOfNews(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

template <class Component>
void SetShownOfNews(const Engine::ObjectRef<Component>& part, bool shown) {
    if (Component* component = part.Get()) SetShownOfNews(component->gameObject(), shown);
}

// Chosen over the template above for a GameObject reference, because a plain function wins over an
// equally good template. The object is switched directly, with no component in between.
void SetShownOfNews(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) { SetShownOfNews(part.Get(), shown); }

// Far more than the body's area shows; a longer text from the server would only stall the layout.
constexpr int MaxBodyUnitsOfNews = 4000;

// Sends the button a left click as a tap would, so its normal listeners run. A button that is
// missing or hidden, itself or through a parent, is left alone.
void PressOfNews(ExButton* button) {
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// Whole pixels toward zero, within int.
float WholePixelsOfNews(double value) {
    // Infinity and not-a-number would make the cast below undefined, as would a value beyond int,
    // which the clamp prevents. 3.7 becomes 3 and -3.7 becomes -3.
    if (!std::isfinite(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<float>(static_cast<int>(std::trunc(std::clamp(value, low, high))));
}

}  // namespace

NewsPopUpView::NewsPopUpView() = default;
NewsPopUpView::~NewsPopUpView() = default;

void NewsPopUpView::Clear() {
    SetTextOfNews(categoryText, "");
    SetTextOfNews(dateText, "");
    SetTextOfNews(titleText, "");
    SetTextOfNews(textContent, "");
    SetTextOfNews(openUrlButtonText, "");
    SetShownOfNews(openUrlButton, false);
    SetShownOfNews(commentRoot, false);
    // Also cancels a show still waiting its frames, which would otherwise bring the old page up
    // over the next item.
    SetWebViewVisibility(false).Forget();
    SetShownOfNews(textContentRoot, false);
    urlButtonClickDisposable.SetDisposable({});
    // Stops the per-frame watch of the old page. Clear, unlike Dispose, leaves the container ready
    // for the next item's subscriptions.
    webContentDisposable.Clear();
    commentDisposables.Clear();
}

void NewsPopUpView::Init(pb::NewsInfo::Category category, const std::string& date, const std::string& title) {
    Clear();
    if (ExImage* banner = categoryImage.Get()) banner->SetColor(newsSpriteHolder.GetCategoryBannerColor(category));
    SetTextOfNews(categoryText, NewsExtension::ToLabel(category));
    SetTextOfNews(dateText, date);
    SetTextOfNews(titleText, title);
}

void NewsPopUpView::SetUrlButton(const std::string& buttonLabel, const std::string& url) {
    // The previous item's link is dropped before anything can return early, so one click cannot
    // publish two addresses.
    urlButtonClickDisposable.SetDisposable({});
    SetTextOfNews(openUrlButtonText, buttonLabel);
    SetShownOfNews(openUrlButton, true);
    ExButton* button = openUrlButton.Get();
    if (!button) return;
    Engine::ObjectRef<NewsPopUpView> self(this);
    // The address is copied into the listener, so it outlives the caller's string. The view only
    // publishes it; opening it is up to the subscriber.
    urlButtonClickDisposable.SetDisposable(OnClickAsObservable(button).Subscribe([self, url](Engine::Rx::Unit) {
        if (NewsPopUpView* view = self.Get()) view->urlButtonClickSubject.OnNext(url);
    }));
}

void NewsPopUpView::SetCommentButton(const std::string& newsId, Engine::Rx::ReactiveProperty<std::int64_t>& commentCount) {
    // Drops the count and the click of the item before; otherwise its count would go on
    // overwriting this one's text.
    commentDisposables.Clear();
    SetShownOfNews(commentRoot, true);
    Engine::ObjectRef<NewsPopUpView> self(this);
    commentDisposables.Add(commentCount.Subscribe([self](std::int64_t count) {
        if (NewsPopUpView* view = self.Get())
            SetTextOfNews(view->commentCountText, StringUtility::ConvertLargeNumberToMinimumString(count, false));
    }));
    if (ExButton* button = commentButton.Get())
        commentDisposables.Add(OnClickAsObservable(button).Subscribe([self, newsId](Engine::Rx::Unit) {
            if (NewsPopUpView* view = self.Get()) view->commentButtonClickSubject.OnNext(newsId);
        }));
}

void NewsPopUpView::SetWebUrlContent(const std::string& url) {
    // Comes before the early returns, so a refused or missing page also ends the watch of the
    // previous one.
    webContentDisposable.Clear();
    Engine::Platform::PageView* page = webView.Get();
    if (!page) return;
    // The page may carry the user's ids: it goes only where the news may send them.
    if (!NewsWebHosts::Allows(url)) {
        Engine::Debug::LogWarning(
            "NewsPopUpView: the news page is not an http or https address on the news hosts; the body stays empty.");
        return;
    }
    page->Load(url);
    Engine::ObjectRef<NewsPopUpView> self(this);
    Engine::ObjectRef<Engine::Platform::PageView> pageRef(page);
    // Set once the page has loaded: whether the pop-up was active when last looked at.
    auto shownActive = std::make_shared<std::optional<bool>>();
    // Polls once a frame for two things: first that the page has loaded, then each change between
    // active and inactive.
    webContentDisposable.Add(Engine::Rx::EveryUpdate().Subscribe([self, pageRef, shownActive](std::int64_t) {
        NewsPopUpView* view = self.Get();
        Engine::Platform::PageView* loaded = pageRef.Get();
        if (!view || !loaded) return;
        // Progress counts only until the first decision. Once `shownActive` holds a value, the
        // page is followed whatever its progress.
        if (!shownActive->has_value() && loaded->Progress() <= 99) return;
        // Covered by a full screen counts as inactive: the page would draw over it.
        const bool active = view->gameObject()->activeInHierarchy() && view->DrawingEnabled();
        // An empty optional equals neither true nor false, so the first look after loading always
        // passes. After that only a change does: active shows the page, covered hides it,
        // uncovered shows it again, and the frames between do nothing.
        if (*shownActive == active) return;
        *shownActive = active;
        view->SetWebViewVisibility(active).Forget();
    }));
}

void NewsPopUpView::SetTextContent(const std::string& text) {
    if (ExTmpText* body = textContent.Get()) {
        // The length is counted in UTF-16 units: 4000 pass whole and 4001 are cut. The cut comes
        // before the tag filter, so the filter sees the text as it will be shown, including a tag
        // the cut has split.
        std::string shown =
            Engine::Length16(text) > MaxBodyUnitsOfNews ? Engine::CutToTextElements16(text, MaxBodyUnitsOfNews) : text;
        body->SetSupportRichText(true);
        body->SetText(NewsRichText::KeepAllowedTags(std::move(shown)));
    }
    SetShownOfNews(textContentRoot, true);
}

void NewsPopUpView::SetPagination(int currentIndex, int maxIndex) {
    // Set before the index is published, because the subscriber in OnOpen reads it for the text
    // and the arrows.
    maxPageIndex = maxIndex;
    SetShownOfNews(paginationRoot, maxIndex > 1);
    // Forced, since a new item may have the same index with another page count: going from 1/3 to
    // 1/5 must redraw though the index stays 1.
    currentPageIndexRp.SetValueAndForceNotify(currentIndex);
}

// Hiding takes effect at once, while showing waits a few frames. Both first cancel a waiting show,
// so it cannot undo a later hide.
Engine::Task<void> NewsPopUpView::SetWebViewVisibility(bool isVisible) {
    if (webViewVisibleCancellation) {
        // Moved out first: the cancelled wait resumes inside Cancel.
        auto pending = std::move(webViewVisibleCancellation);
        pending->Cancel();
    }
    webViewVisibleCancellation = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    if (!isVisible) {
        if (Engine::Platform::PageView* page = webView.Get()) page->SetVisibility(false);
        return Engine::Tasks::CompletedTask();
    }
    return ShowWebViewLater(Engine::ObjectRef<NewsPopUpView>(this), webViewVisibleCancellation->Token());
}

// Static and given a reference, so the coroutine does not rely on the view outliving its waits.
// The margins are set between two waits of two frames, which gives the page its place before it
// becomes visible. A hide or the view's end during either wait stops it at the check that follows.
Engine::Task<void> NewsPopUpView::ShowWebViewLater(Engine::ObjectRef<NewsPopUpView> self, Engine::CancellationToken token) {
    {
        Engine::Task<void> wait = Engine::Tasks::DelayFrame(2, token);
        co_await wait;
    }
    if (token.IsCancellationRequested() || !self) co_return;
    self->UpdateWebViewMargin();
    {
        Engine::Task<void> wait = Engine::Tasks::DelayFrame(2, token);
        co_await wait;
    }
    if (token.IsCancellationRequested() || !self) co_return;
    if (Engine::Platform::PageView* page = self->webView.Get()) page->SetVisibility(true);
}

void NewsPopUpView::UpdateWebViewMargin() {
    Engine::Platform::PageView* page = webView.Get();
    Engine::RectTransform* area = webViewRect.Get();
    if (!page || !area) return;
    const Engine::Rect rect = RectTransformUtil::GetScreenRect(*area);
    const double x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
    // The frame is given as margins to the screen's edges, not as a size. On a 750 by 1334 screen,
    // an area at 80, 300 of 590 by 480 gives 80 and 300, then 750 - 670 = 80 and 1334 - 780 = 554.
    page->UpdateFrame({WholePixelsOfNews(x), WholePixelsOfNews(y),
                       WholePixelsOfNews(Engine::Screen::width() - (width + x)),
                       WholePixelsOfNews(Engine::Screen::height() - (height + y))});
}

// This and the four presses below go through the button's own click handling, so they have the
// effect of a tap and none while the button is hidden.
void NewsPopUpView::PressUrlButton() { PressOfNews(openUrlButton.Get()); }
void NewsPopUpView::PressCommentButton() { PressOfNews(commentButton.Get()); }
void NewsPopUpView::PressCloseButton() { PressOfNews(closeButton.Get()); }
void NewsPopUpView::PressPrevButton() { PressOfNews(prevButton.Get()); }
void NewsPopUpView::PressNextButton() { PressOfNews(nextButton.Get()); }

void NewsPopUpView::InitWebView() {
    Engine::Platform::PageView* page = webView.Get();
    if (!page || webViewInitialised) return;
    // Guards against a second Init of the same page when OnOpen runs again.
    webViewInitialised = true;
    Engine::Platform::PageView::Options options;
    options.transparent = false;
    options.zoom = true;
    options.userAgent = "";
    options.cornerRadius = 0;
    options.forceDarkMode = false;
    Engine::ObjectRef<Engine::Platform::PageView> ref(page);
    // The callback may come after the page object is gone, so it holds a reference and looks the
    // page up before running the script.
    page->Init(options, [ref](const std::string&) {
        if (Engine::Platform::PageView* loaded = ref.Get()) loaded->EvaluateJavaScript(PageLoadedScript);
    });
}

Engine::Task<void> NewsPopUpView::OnOpen() {
    Clear();
    InitWebView();
    // Without this, opening the view again would add a second set of listeners, and one tap on an
    // arrow would move two pages.
    disposables.Clear();
    Engine::ObjectRef<NewsPopUpView> self(this);
    if (ExButton* button = prevButton.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([self](Engine::Rx::Unit) {
            // No range check here: the subscription below hides this arrow on page 1 and the other
            // on the last page, which keeps taps within the range.
            if (NewsPopUpView* view = self.Get()) view->currentPageIndexRp.SetValue(view->currentPageIndexRp.Value() - 1);
        }));
    if (ExButton* button = nextButton.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([self](Engine::Rx::Unit) {
            if (NewsPopUpView* view = self.Get()) view->currentPageIndexRp.SetValue(view->currentPageIndexRp.Value() + 1);
        }));
    // Pages count from 1. Index 2 of 5 shows "2/5" with both arrows, 5 of 5 hides the next arrow,
    // and a single page hides the whole row.
    disposables.Add(currentPageIndexRp.Subscribe([self](int index) {
        NewsPopUpView* view = self.Get();
        if (!view) return;
        SetTextOfNews(view->paginationText, std::to_string(index) + "/" + std::to_string(view->maxPageIndex));
        SetShownOfNews(view->prevButton, index > 1);
        SetShownOfNews(view->nextButton, index < view->maxPageIndex);
        SetShownOfNews(view->paginationRoot, view->maxPageIndex > 1);
    }));
    if (ExButton* button = closeButton.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([self](Engine::Rx::Unit) {
            // A second tap while the pop-up is already closed does nothing.
            if (NewsPopUpView* view = self.Get(); view && !view->Closed()) view->Close(false);
        }));
    return AbstractSubLayer::OnOpen();
}

void NewsPopUpView::OnDestroy() {
    // Moved out before cancelling, as in SetWebViewVisibility, since the waiting coroutine resumes
    // inside Cancel.
    if (auto pending = std::move(webViewVisibleCancellation)) pending->Cancel();
    disposables.Dispose();
    webContentDisposable.Dispose();
    commentDisposables.Dispose();
    urlButtonClickDisposable.Dispose();
    // Completing the subjects tells their subscribers that no more clicks will come. It follows
    // the disposal of the button listeners, which publish into them.
    urlButtonClickSubject.OnCompleted();
    commentButtonClickSubject.OnCompleted();
    currentPageIndexRp.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::News
