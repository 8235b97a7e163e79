#include "app/ui/coord/MultiCoordPreviewView.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

MultiCoordPreviewView::MultiCoordPreviewView() = default;
MultiCoordPreviewView::~MultiCoordPreviewView() = default;

void MultiCoordPreviewView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordConnect);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        Engine::GameObject* root = Engine::GameObject::CreateUI("CoordConnect", parent);
        root->AddComponent<MultiCoordPreviewView>();
        return root;
    });
}

void MultiCoordPreviewView::Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
                                  GetTexture getTexture) {
    Record("Setup", pageCount, selectedIndex, maxCount);
    this->maxCount = maxCount;
    this->getTexture = std::move(getTexture);
}
void MultiCoordPreviewView::AddButton(std::int32_t index) {}
void MultiCoordPreviewView::OnRemove(std::int32_t index) { Record("OnRemove", index); }
void MultiCoordPreviewView::OnDuplicate(std::int32_t index) { Record("OnDuplicate", index); }
void MultiCoordPreviewView::OnMove(std::int32_t from, std::int32_t to) { Record("OnMove", from, to); }
void MultiCoordPreviewView::OnCountChanged() {}

void MultiCoordPreviewView::PressClose() { onBackSubject.OnNext({}); }
void MultiCoordPreviewView::PressEdit() {}
void MultiCoordPreviewView::PressAdd() {}
void MultiCoordPreviewView::PressDuplicate() {}
void MultiCoordPreviewView::PressDelete() {}
void MultiCoordPreviewView::PressSave() {}
void MultiCoordPreviewView::PressSaveDraft() {}
bool MultiCoordPreviewView::PressSelect(std::int32_t page) { return false; }
bool MultiCoordPreviewView::PressPrev(std::int32_t page) { return false; }
bool MultiCoordPreviewView::PressNext(std::int32_t page) { return false; }
std::string MultiCoordPreviewView::CounterText() const { return {}; }
bool MultiCoordPreviewView::IsCounterAtMax() const { return false; }
bool MultiCoordPreviewView::IsAddShown() const { return false; }
bool MultiCoordPreviewView::IsDuplicateEnabled() const { return false; }
bool MultiCoordPreviewView::IsSaveEnabled() const { return false; }
bool MultiCoordPreviewView::IsSaveDraftEnabled() const { return false; }
bool MultiCoordPreviewView::IsEmptyShown() const { return false; }
float MultiCoordPreviewView::StripX() const { return 0; }

Engine::Task<void> MultiCoordPreviewView::OnOpen() { return CoordViewBase::OnOpen(); }
void MultiCoordPreviewView::OnBack(BackReason) { onBackSubject.OnNext({}); }
void MultiCoordPreviewView::OnDestroy() { CoordViewBase::OnDestroy(); }

}  // namespace Tamsine::UI
