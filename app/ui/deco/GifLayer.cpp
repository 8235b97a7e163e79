/*
 * Turns a list of addresses into tappable cells and passes taps and search text out through two
 * subjects. OnOpen wires the controls that last as long as the layer, and Setup may run
 * repeatedly, so cell subscriptions sit in their own collection that each rebuild empties.
 */
#include "app/ui/deco/GifLayer.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/platform/Browser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/InputField.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI {

Engine::Task<void> GifLayer::OnOpen() {
    if (closeBtn)
        OnClickAsObservable(closeBtn.Get()).Subscribe([this](Engine::Rx::Unit) { Close(false); }).AddTo(disposables_);
    if (Engine::InputField* field = inputField.Get()) {
        const auto listener = field->onEndEdit().AddListener([this](const std::string& text) { search_.OnNext(text); });
        Engine::ObjectRef<Engine::InputField> ref(field);
        // The field is looked up again on disposal, because it may have been destroyed before the
        // layer.
        disposables_.Add(Engine::Disposable::Create([ref, listener] {
            if (Engine::InputField* alive = ref.Get()) alive->onEndEdit().RemoveListener(listener);
        }));
    }
    return AbstractSubLayer::OnOpen();
}

void GifLayer::OnDestroy() {
    cells_.Dispose();
    disposables_.Dispose();
    AbstractSubLayer::OnDestroy();
}

void GifLayer::Setup(const std::vector<std::string>& list) {
    Engine::Transform* root = contentRoot.Get();
    if (!root) return;
    cells_.Clear();
    // Removes whatever hangs under contentRoot, so nothing but cells should live there. Counting
    // down, three children are visited as 2, 1, 0, and an empty root skips the body.
    for (std::size_t i = root->childCount(); i-- > 0;) {
        Engine::GameObject* child = root->GetChild(i)->gameObject();
        child->SetActive(false);
        Engine::Object::Destroy(child);
    }
    if (!cellTemplate) return;
    for (const std::string& url : list) {
        Engine::GameObject* cell = cellTemplate.Instantiate(root);
        cell->SetActive(false);
        // The search includes inactive objects because the cell is still hidden here; without an
        // AnimatedImage it stays hidden.
        if (auto* image = cell->GetComponentInChildren<AnimatedImage>(true)) {
            // Native size, down-sampled, no verified mark; the loader keeps to the decoder's caps.
            if (Engine::Platform::Browser::IsWebAddress(url))
                image->Load(url, true, true, false, 0);
            else
                Brivel::R7Debug::LogWarning("GifLayer: only http and https addresses are loaded.");
            cell->SetActive(true);
        }
        if (auto* button = cell->GetComponentInChildren<ExButton>(true))
            OnClickAsObservable(button).Subscribe([this, url](Engine::Rx::Unit) { selectGif_.OnNext(url); }).AddTo(cells_);
    }
}

}  // namespace Tamsine::UI
