#pragma once

#include <cstdint>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "proto/news.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::News {

// One news item over everything else: its category, date and title, its body as plain text, an
// optional action button, an optional comment button with the count, and a close button. It only
// shows and reports; whoever opened it fills it and follows its links.
class NewsPopUpView final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> categoryText;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::GameObject> textContentRoot;
    Engine::ObjectRef<ExTmpText> textContent;
    Engine::ObjectRef<ExButton> openUrlButton;
    Engine::ObjectRef<ExTmpText> openUrlButtonText;
    Engine::ObjectRef<Engine::GameObject> commentRoot;
    Engine::ObjectRef<ExButton> commentButton;
    Engine::ObjectRef<ExTmpText> commentCountText;
    Engine::ObjectRef<ExButton> closeButton;

    NewsPopUpView();
    ~NewsPopUpView() override;

    // Empties every text and hides the body, the action and the comment button.
    void Clear();
    // Clears, then shows the category's label, the date and the title.
    void Init(pb::NewsInfo::Category category, const std::string& date, const std::string& title);
    // Shows the action button with the label; a tap emits `url`.
    void SetUrlButton(const std::string& buttonLabel, const std::string& url);
    // Shows the comment button; its count follows `commentCount` while the pop-up lives, and a tap
    // emits `newsId`.
    void SetCommentButton(const std::string& newsId, Engine::Rx::ReactiveProperty<std::int64_t>& commentCount);
    // Shows the body as plain text: markup in it is drawn as it stands; what lies beyond a few
    // thousand characters, far past the body's area, is left out.
    void SetTextContent(const std::string& text);

    Engine::Rx::Observable<std::string> UrlButtonClickObservable() const { return urlButtonClickSubject; }
    Engine::Rx::Observable<std::string> CommentButtonClickObservable() const { return commentButtonClickSubject; }

    // For tests and tools: as a tap on the buttons.
    void PressUrlButton();
    void PressCommentButton();
    void PressCloseButton();

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> urlButtonClickSubject;
    Engine::Rx::Subject<std::string> commentButtonClickSubject;
    Engine::SerialDisposable urlButtonClickDisposable;
    Engine::CompositeDisposable commentDisposables;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::News
