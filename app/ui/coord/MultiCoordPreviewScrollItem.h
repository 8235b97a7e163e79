#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;

// One page of the page overview's strip: its picture, its number, the selection frame, and the
// buttons that move the selected page one place left or right.
class MultiCoordPreviewScrollItem final : public Engine::MonoBehaviour {
public:
    // Set by the template. `noneImage` (under `previewImage`) is the no-picture image, shown while
    // the page has no picture.
    Engine::ObjectRef<Engine::GameObject> selectFrame;
    Engine::ObjectRef<ExRawImage> previewImage;
    Engine::ObjectRef<Engine::GameObject> noneImage;
    Engine::ObjectRef<ExButton> selectButton;
    Engine::ObjectRef<ExTmpText> indexText;
    Engine::ObjectRef<ExButton> prevButton;
    Engine::ObjectRef<ExButton> nextButton;

    Engine::Rx::Observable<Engine::Rx::Unit> SelectButtonObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> PrevButtonObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> NextButtonObservable() const;
    Engine::RectTransform* RectTransform() const;
    // Null shows the no-picture image.
    void SetTexture(const std::shared_ptr<Engine::Texture2D>& texture);
    // The frame and the move buttons of the selected page; the number position + 1.
    void OnSelectedIndexChanged(bool isSelected, std::int32_t index, std::int32_t maxIndex);

    // The owner's subscriptions for this page; they end when the page is unbound or destroyed.
    void AddBinding(Engine::Disposable binding);
    void Unbind();

    // For tests and the probe.
    bool IsSelectFrameShown() const;
    bool IsPrevShown() const;
    bool IsNextShown() const;
    bool IsNoneShown() const;
    const Engine::Texture2D* ShownTexture() const { return shownTexture.get(); }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Texture2D> shownTexture;
    Engine::CompositeDisposable bindings;
};

}  // namespace Tamsine::UI
