#include "app/ui/news/NewsPopUpView.h"

#include "app/network/proto/NewsExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringUtility.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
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

void SetShownOfNews(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) { SetShownOfNews(part.Get(), shown); }

// Far more than the body's area shows; a longer text from the server would only stall the layout.
constexpr int MaxBodyUnitsOfNews = 4000;

void PressOfNews(ExButton* button) {
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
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
    SetShownOfNews(textContentRoot, false);
    urlButtonClickDisposable.SetDisposable({});
    commentDisposables.Clear();
}

void NewsPopUpView::Init(pb::NewsInfo::Category category, const std::string& date, const std::string& title) {
    Clear();
    SetTextOfNews(categoryText, NewsExtension::ToLabel(category));
    SetTextOfNews(dateText, date);
    SetTextOfNews(titleText, title);
}

void NewsPopUpView::SetUrlButton(const std::string& buttonLabel, const std::string& url) {
    urlButtonClickDisposable.SetDisposable({});
    SetTextOfNews(openUrlButtonText, buttonLabel);
    SetShownOfNews(openUrlButton, true);
    ExButton* button = openUrlButton.Get();
    if (!button) return;
    Engine::ObjectRef<NewsPopUpView> self(this);
    urlButtonClickDisposable.SetDisposable(OnClickAsObservable(button).Subscribe([self, url](Engine::Rx::Unit) {
        if (NewsPopUpView* view = self.Get()) view->urlButtonClickSubject.OnNext(url);
    }));
}

void NewsPopUpView::SetCommentButton(const std::string& newsId, Engine::Rx::ReactiveProperty<std::int64_t>& commentCount) {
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

void NewsPopUpView::SetTextContent(const std::string& text) {
    if (ExTmpText* body = textContent.Get()) {
        // A server's text is shown as it stands, never as markup.
        body->SetSupportRichText(false);
        body->SetText(Engine::Length16(text) > MaxBodyUnitsOfNews ? Engine::CutToTextElements16(text, MaxBodyUnitsOfNews)
                                                                  : text);
    }
    SetShownOfNews(textContentRoot, true);
}

void NewsPopUpView::PressUrlButton() { PressOfNews(openUrlButton.Get()); }
void NewsPopUpView::PressCommentButton() { PressOfNews(commentButton.Get()); }
void NewsPopUpView::PressCloseButton() { PressOfNews(closeButton.Get()); }

Engine::Task<void> NewsPopUpView::OnOpen() {
    Clear();
    disposables.Clear();
    if (ExButton* button = closeButton.Get()) {
        Engine::ObjectRef<NewsPopUpView> self(this);
        disposables.Add(OnClickAsObservable(button).Subscribe([self](Engine::Rx::Unit) {
            if (NewsPopUpView* view = self.Get(); view && !view->Closed()) view->Close(false);
        }));
    }
    return AbstractSubLayer::OnOpen();
}

void NewsPopUpView::OnDestroy() {
    disposables.Dispose();
    commentDisposables.Dispose();
    urlButtonClickDisposable.Dispose();
    urlButtonClickSubject.OnCompleted();
    commentButtonClickSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::News
