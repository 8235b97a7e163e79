#pragma once

#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "proto/news.pb.h"

namespace Tamsine::UI::News {

// The news pop-up of one item as its callers see it: the item, its link button and its closing
// stream (true when closing starts, false once closed). Main thread.
class NewsPopUpView {
public:
    explicit NewsPopUpView(pb::NewsInfo info) : info(std::move(info)) {}
    NewsPopUpView(const NewsPopUpView&) = delete;
    NewsPopUpView& operator=(const NewsPopUpView&) = delete;
    ~NewsPopUpView() { Close(true); }

    const pb::NewsInfo& Info() const { return info; }
    bool IsShown() const { return shown; }
    bool IsClosed() const { return closed; }
    void Show(bool active) {
        if (!closed) shown = active;
    }

    // The button's link, as the user taps it.
    Engine::Rx::Observable<std::string> UrlButtonClickObservable() const { return urlButtonClickSubject; }
    Engine::Rx::Observable<bool> ClosingObservable() const { return closingSubject; }

    // For tests and tools: as a tap on the buttons.
    void PressUrlButton() {
        if (!closed) urlButtonClickSubject.OnNext(info.button_url());
    }
    void PressCloseButton() { Close(false); }
    // Closes once; a handler of the closing stream may close it again meanwhile.
    void Close(bool) {
        if (closed) return;
        closed = true;
        shown = false;
        closingSubject.OnNext(true);
        closingSubject.OnNext(false);
        urlButtonClickSubject.OnCompleted();
        closingSubject.OnCompleted();
    }

private:
    pb::NewsInfo info;
    bool shown = true;
    bool closed = false;
    Engine::Rx::Subject<std::string> urlButtonClickSubject;
    Engine::Rx::Subject<bool> closingSubject;
};

}  // namespace Tamsine::UI::News
