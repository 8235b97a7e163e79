#include "app/ui/userlist/CoordHashtagSearchView.h"

#include "app/ui/control/DoneButton.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI {

CoordHashtagSearchView::CoordHashtagSearchView() = default;
CoordHashtagSearchView::~CoordHashtagSearchView() = default;

void CoordHashtagSearchView::RegisterTemplates() {}

Engine::Rx::Observable<Engine::Rx::Unit> CoordHashtagSearchView::DoneButtonObs() const {
    return Engine::Rx::Subject<Engine::Rx::Unit>();
}

Brivel::AsyncScrollListView::AsyncScrollListView* CoordHashtagSearchView::ScrollListView() const {
    return scrollListView.Get();
}

void CoordHashtagSearchView::SetupOption(const std::string&) { isInitialized = true; }
void CoordHashtagSearchView::UpdateList(const RowCollection&) {}
void CoordHashtagSearchView::ShowNoneObject(bool) {}
bool CoordHashtagSearchView::IsNoneObjectShown() const { return false; }
void CoordHashtagSearchView::SetEnableDoneButton(bool) {}
bool CoordHashtagSearchView::IsDoneButtonEnabled() const { return false; }
void CoordHashtagSearchView::SetInput(const std::string&) {}
std::string CoordHashtagSearchView::FieldText() const { return {}; }
std::string CoordHashtagSearchView::CountText() const { return {}; }
bool CoordHashtagSearchView::IsCountAtLimit() const { return countAtLimit; }
void CoordHashtagSearchView::ForceRebuildLayout() {}

Engine::Task<void> CoordHashtagSearchView::OnOpen() {
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

Engine::Task<void> CoordHashtagSearchView::OnClose(bool force) {
    viewDisposables.Dispose();
    Engine::Task<void> closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

void CoordHashtagSearchView::OnDestroy() {
    viewDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
