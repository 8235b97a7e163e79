/*
 * Sets one page's look through two calls: SetTexture swaps the picture and the no-picture image,
 * and OnSelectedIndexChanged sets the frame, the number and the move buttons. Both skip parts that
 * are not set. Clicks go out as observables, and the owner hands its subscriptions back through
 * AddBinding so that they end with the page.
 */
#include "app/ui/coord/MultiCoordPreviewScrollItem.h"

#include <string>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

void ShowOfScrollItem(const Engine::ObjectRef<Engine::GameObject>& part, bool show) {
    if (Engine::GameObject* go = part.Get()) go->SetActive(show);
}

template <class T>
void ShowOfScrollItem(const Engine::ObjectRef<T>& part, bool show) {
    if (T* component = part.Get()) component->gameObject()->SetActive(show);
}

// Looks at the object's own switch, so a part counts as shown even under a hidden parent. Null
// counts as hidden.
bool ShownOfScrollItem(const Engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace

Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::SelectButtonObservable() const {
    return OnClickAsObservable(selectButton.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::PrevButtonObservable() const {
    return OnClickAsObservable(prevButton.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> MultiCoordPreviewScrollItem::NextButtonObservable() const {
    return OnClickAsObservable(nextButton.Get());
}

// The cast is unchecked: the page has to be built as a UI object, whose transform is a
// RectTransform.
Engine::RectTransform* MultiCoordPreviewScrollItem::RectTransform() const {
    return static_cast<Engine::RectTransform*>(transform());
}

void MultiCoordPreviewScrollItem::SetTexture(const std::shared_ptr<Engine::Texture2D>& texture) {
    shownTexture = texture;
    if (ExRawImage* image = previewImage.Get()) {
        image->SetTexture(texture);
        // A raw image without a texture would draw a white plate over the none image.
        image->SetEnabled(texture != nullptr);
    }
    ShowOfScrollItem(noneImage, texture == nullptr);
}

void MultiCoordPreviewScrollItem::OnSelectedIndexChanged(bool isSelected, std::int32_t index, std::int32_t maxIndex) {
    ShowOfScrollItem(selectFrame, isSelected);
    if (ExTmpText* text = indexText.Get()) text->SetText(std::to_string(index + 1));
    // Both numbers count from zero, maxIndex being the last page. With maxIndex 2, selected page 0
    // shows only next, page 1 both and page 2 only previous.
    ShowOfScrollItem(prevButton, isSelected && index > 0);
    ShowOfScrollItem(nextButton, isSelected && index < maxIndex);
}

void MultiCoordPreviewScrollItem::AddBinding(Engine::Disposable binding) { bindings.Add(std::move(binding)); }
// Clear ends the subscriptions but, by the usual Rx rule, leaves the composite open for new ones,
// so the page can be bound again. The Dispose in OnDestroy is final.
void MultiCoordPreviewScrollItem::Unbind() { bindings.Clear(); }

bool MultiCoordPreviewScrollItem::IsSelectFrameShown() const { return ShownOfScrollItem(selectFrame.Get()); }
bool MultiCoordPreviewScrollItem::IsPrevShown() const {
    return ShownOfScrollItem(prevButton ? prevButton->gameObject() : nullptr);
}
bool MultiCoordPreviewScrollItem::IsNextShown() const {
    return ShownOfScrollItem(nextButton ? nextButton->gameObject() : nullptr);
}
bool MultiCoordPreviewScrollItem::IsNoneShown() const { return ShownOfScrollItem(noneImage.Get()); }

void MultiCoordPreviewScrollItem::OnDestroy() {
    bindings.Dispose();
    shownTexture.reset();
}

}  // namespace Tamsine::UI
