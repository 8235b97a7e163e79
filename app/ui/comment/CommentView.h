#pragma once

#include <string>
#include <utility>

#include "app/comment/CommentRowData.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "proto/comment.pb.h"

namespace Engine {
class GameObject;
}

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView

namespace Tamsine::Comment {

class CommentSortTab;

// The thread screen ("UI/Comment/CommentView", CommentView 17): a target's top-level comments in
// the async list, the sort tab, a loading and an empty-list display. A passive view: it binds the
// collection it is given and turns its cells' taps into its own streams.
class CommentView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> curtainBgObject;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    // May be missing.
    Engine::ObjectRef<CommentSortTab> commentSortTab;
    Engine::ObjectRef<Engine::GameObject> loadingObject;
    Engine::ObjectRef<Engine::GameObject> noneObject;

    CommentView();
    ~CommentView() override;

    // Registers the built-in templates of both comment screens unless registered.
    static void RegisterTemplates();

    Engine::Rx::Observable<std::string> OpenReplyObs() const { return openReplySubject; }
    // (comment id, the vote's new state).
    Engine::Rx::Observable<std::pair<std::string, bool>> GoodObs() const { return goodSubject; }
    Engine::Rx::Observable<std::pair<std::string, bool>> BadObs() const { return badSubject; }
    Engine::Rx::Observable<std::string> OpenOptionObs() const { return openOptionSubject; }
    Engine::Rx::Observable<std::string> OpenProfileObs() const { return openProfileSubject; }
    Engine::Rx::Observable<std::string> OnTapHashtagObs() const { return onTapHashtagSubject; }
    // Whenever the displayed range changes while the last row is in view.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;
    // The sort tab's choices; never emits without a tab.
    Engine::Rx::Observable<pb::SORT_TYPE> SortTypeObs() const;

    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const { return scrollListView.Get(); }
    void SetScrollViewCollection(const RowCollection& listData);
    // Shows the loading object until the result is disposed.
    Engine::Disposable DisplayLoadingScope();
    // Keeps the list's bottom edge above an input bar `height` screen pixels tall.
    void SetupInputHeight(float height);
    void SetCurtainBg(bool isShow);
    void ReloadScrollView();
    void ScrollToTop();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;
    void OnListItemCreated(Brivel::AsyncScrollListView::AsyncListCellView* cell);

    // What lives as long as the screen.
    Engine::CompositeDisposable screenDisposables;

private:
    Engine::Rx::Subject<std::string> openReplySubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> goodSubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> badSubject;
    Engine::Rx::Subject<std::string> openOptionSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> onTapHashtagSubject;
    Engine::SerialDisposable noneDisposable;
};

}  // namespace Tamsine::Comment
