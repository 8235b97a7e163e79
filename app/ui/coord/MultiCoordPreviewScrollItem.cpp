#include "app/ui/coord/MultiCoordPreviewScrollItem.h"

#include "engine/rx/Factories.h"

namespace Tamsine::UI {

Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::SelectButtonObservable() const {
    return Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::PrevButtonObservable() const {
    return Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::NextButtonObservable() const {
    return Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::RectTransform* MultiCoordPreviewScrollItem::RectTransform() const { return nullptr; }
void MultiCoordPreviewScrollItem::SetTexture(const std::shared_ptr<Engine::Texture2D>&) {}
void MultiCoordPreviewScrollItem::OnSelectedIndexChanged(bool, std::int32_t, std::int32_t) {}
bool MultiCoordPreviewScrollItem::IsSelectFrameShown() const { return false; }
bool MultiCoordPreviewScrollItem::IsPrevShown() const { return false; }
bool MultiCoordPreviewScrollItem::IsNextShown() const { return false; }
const Engine::Texture2D* MultiCoordPreviewScrollItem::ShownTexture() const { return nullptr; }

}  // namespace Tamsine::UI
