/*
 * Connects a scrolling grid of post cells to a source function and passes selections and back
 * requests on through subjects. Setup stores the source and the count and lets the layout group
 * make its cells through Create, which binds each one with BindCell. Cells fetch posts through the
 * view, so getSource and elementCount decide what they can show. UpdateCount adjusts a grid that
 * is already running.
 */
#include "app/ui/post/PostThumbListView.h"

#include <algorithm>
#include <utility>

#include "app/ui/parts/CommonHeader.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"

namespace Tamsine::UI {

PostThumbListView::PostThumbListView() = default;
PostThumbListView::~PostThumbListView() = default;

Engine::GameObject* PostThumbListView::ViewGameObject() { return gameObject(); }

Engine::Rx::Observable<Engine::Rx::Unit> PostThumbListView::HeaderSortObservable() const {
    // Without a header the caller gets the stream of a new subject that nothing emits on, so it
    // can subscribe without a null test.
    if (CommonHeader* bar = header.Get()) return bar->SortObservable();
    return Engine::Rx::Subject<Engine::Rx::Unit>().AsObservable();
}

void PostThumbListView::SetupHeaderOption(const std::string& title, const std::string& subText, bool useSort,
                                          bool isLightUi) {
    if (CommonHeader* bar = header.Get()) bar->SetupPostListHeader(title, subText, useSort, isLightUi);
}

void PostThumbListView::TemporaryHidden() {
    // Remembers that the hiding was done here; TemporaryShow goes by this flag and not by the
    // object's active state.
    isHidden = true;
    gameObject()->SetActive(false);
}

bool PostThumbListView::TemporaryShow() {
    // A second call in a row, or one without a hide before it, changes nothing and returns false.
    if (!isHidden) return false;
    isHidden = false;
    gameObject()->SetActive(true);
    return true;
}

Brivel::UI::LayoutGroup* PostThumbListView::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

void PostThumbListView::Setup(std::int32_t sourceCount, GetSource source, bool emphasizeSelf) {
    getSource = std::move(source);
    isEmphasizeSelf = emphasizeSelf;
    const int count = std::max(sourceCount, 0);
    // Stored before any cell is made or refilled, because cells test their index against it when
    // they ask for a post.
    elementCount = count;
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Brivel::UI::LayoutGroup* layout = Group();
    PostThumbListLayoutItem* sample = itemPrefab.Get();
    // The source and count are kept even when a part of the template is missing; there are just no
    // cells.
    if (!scroll || !layout || !sample) return;
    // The cells read the source through the view; a second set-up gives them the new flag and
    // refills them.
    if (layout->Initialized()) {
        // The search includes inactive cells, so those switched off at the moment are bound again
        // too. The sample is only a pattern and stays unbound.
        for (Engine::Transform* parent = scroll->content(); PostThumbListLayoutItem * cell :
             parent->gameObject()->GetComponentsInChildren<PostThumbListLayoutItem>(true))
            if (cell != sample) BindCell(*cell);
    }
    // The sample supplies just its RectTransform here; the cells themselves come from Create.
    group->SetupElements(count, sample->RectTransform(), [this]() -> Brivel::UI::IListItem* { return Create(); });
}

void PostThumbListView::UpdateCount(std::int32_t sourceCount) {
    // Set before the layout is updated, so refreshed cells already check against the new count.
    // Before Setup this merely stores a number that Setup will replace.
    elementCount = std::max(sourceCount, 0);
    if (Brivel::UI::LayoutGroup* layout = Group(); layout && layout->Initialized())
        layout->ForceUpdateElementCount(elementCount);
    // Setup leaves the empty notice alone, so bringing it up to date takes a call to this method,
    // also for an empty first list.
    if (Engine::GameObject* empty = emptyObj.Get()) empty->SetActive(sourceCount < 1);
}

bool PostThumbListView::IsEmptyShown() const {
    const Engine::GameObject* empty = emptyObj.Get();
    return empty && empty->activeSelf();
}

void PostThumbListView::ResetScrollPosition() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    // Leftover scroll speed would carry the list away from the top again.
    scroll->StopMovement();
    Engine::Vector2 position = content->anchoredPosition();
    // Only the vertical position is reset; x stays.
    position.y = 0;
    content->SetAnchoredPosition(position);
}

void PostThumbListView::SetEmptyText(const std::string& text) {
    if (ExTmpText* label = emptyText.Get()) label->SetText(text);
}

PostThumbListLayoutItem* PostThumbListView::Create() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // Returns null when the scroll area, its content or the cell template is not set.
    if (!content || !itemSource) return nullptr;
    PostThumbListLayoutItem* item = itemSource.Instantiate(content);
    // Switched on explicitly, so a template that is kept inactive still gives visible cells.
    item->gameObject()->SetActive(true);
    BindCell(*item);
    return item;
}

// The source is looked up through the view on each call, so a new one reaches existing cells
// without binding them again. The self flag is handed over as a value, which is why Setup has to
// bind existing cells anew.
void PostThumbListView::BindCell(PostThumbListLayoutItem& item) {
    const Engine::ObjectRef<PostThumbListView> self(this);
    item.Setup(
        [self](std::int32_t index) -> std::shared_ptr<Post::PostInfo> {
            const PostThumbListView* view = self.Get();
            // The grid shows its count, even while the source still holds more.
            if (!view || !view->getSource || index < 0 || index >= view->elementCount) return nullptr;
            // Reached for 0 to elementCount - 1. With a count of 10, index 10 has already given
            // null, and the cell's UpdateData returns false.
            return view->getSource(index);
        },
        [self](std::int32_t index) {
            if (PostThumbListView* view = self.Get()) view->selectSubject.OnNext(index);
        },
        isEmphasizeSelf);
}

Engine::Task<void> PostThumbListView::OnOpen() {
    // The sample is a pattern and must not show up as an extra cell.
    if (PostThumbListLayoutItem* sample = itemPrefab.Get()) sample->gameObject()->SetActive(false);
    if (CommonHeader* bar = header.Get()) {
        const Engine::ObjectRef<PostThumbListView> self(this);
        // The header's back button goes straight to backSubject and skips OnBack, so what happens
        // next is up to the subscribers. The subscription lasts until OnDestroy.
        bar->BackObservable().Subscribe([self](Engine::Rx::Unit) {
            if (PostThumbListView* view = self.Get()) view->backSubject.OnNext({});
        }).AddTo(openDisposable);
    }
    return AbstractSubLayer::OnOpen();
}

void PostThumbListView::OnBack(BackReason reason) {
    // Taken before emitting, because subscribers run inside OnNext; afterwards this reference can
    // be tested before any member is touched.
    const Engine::ObjectRef<PostThumbListView> self(this);
    backSubject.OnNext({});
    // The presenter may have closed or destroyed the view meanwhile.
    if (!self || Closed()) return;
    AbstractSubLayer::OnBack(reason);
}

void PostThumbListView::OnDestroy() {
    // Ends the header subscription before the base class cleans up.
    openDisposable.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
