#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/INativeTextRect.h"
#include "framework/ui/NativeLayout.h"
#include "framework/ui/RectType.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {

// A rectangle that clips the native views of the texts inside it, as a mask or a clip. It
// registers with the native text service (enclosing rectangles first) and sends its own layout
// record; every change of its place or size is reported on two consecutive ticks. One created
// while the service is down registers on its first frame after the service has started.
class NativeTextRect : public Engine::MonoBehaviour, public INativeTextRect {
public:
    // Set per rectangle by the screen template.
    RectType type = RectType::Mask;
    // The enclosing clipping rectangle.
    Engine::ObjectRef<NativeTextRect> parentRect;

    NativeTextRect();
    ~NativeTextRect() override;

    Engine::Object& AsObject() override { return *this; }
    // The instance id of its clipping area.
    std::int32_t Id() override;
    RectType Type() const override { return type; }
    // The id of the enclosing rectangle; 0 without one.
    std::int32_t ParentId() const;
    // The nearest canvas above it, looked up once.
    Engine::Canvas* Canvas();

    // The clipping area: set by the template, else its own rectangle from Create on.
    Engine::RectTransform* rectTransform() const override;
    void SetRectTransform(Engine::RectTransform* rect);

    // Registers it (once), after its enclosing rectangles.
    void Create();
    bool initialized() const { return initialized_; }
    bool IsDirty() override;
    std::string GetLayoutJson() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::RectTransform* OwnRectTransform() const;

    NativeLayout layout_;
    // One more report is owed after a change.
    bool tolerance_ = true;
    Engine::Vector3 oldPosition_;
    Engine::Vector2 oldSize_;
    bool initialized_ = false;
    // Created while the service was down: not registered yet.
    bool registrationPending_ = false;
    Engine::ObjectRef<Engine::RectTransform> rectTransform_;
    Engine::ObjectRef<Engine::Canvas> canvasCache_;
    bool canvasLooked_ = false;
};

}  // namespace Brivel::UI
