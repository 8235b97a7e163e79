#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/EventInterfaces.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class PointerEventData;
}

namespace Tamsine::Input {
struct PinchEventData;
}

namespace Tamsine::Post {
class PostCameraManager;
}

namespace Tamsine::UI {

// Pans the live picture's camera by dragging and zooms it by pinching, and moves it to a framing
// that suits the category being edited, remembering the user's own framing per kind of category.
class CoordAvatarMover : public Engine::MonoBehaviour, public Engine::IDragHandler {
public:
    struct SizeAndPos {
        float Size = 0;
        Engine::Vector3 Pos;
    };

    static constexpr std::int32_t FashionIndex = 0;
    static constexpr std::int32_t FaceIndex = 1;
    static constexpr std::int32_t SceneIndex = 2;
    static constexpr std::int32_t ThemeIndex = 3;
    // Closer than this to the centre (or the start height) shows the camera exactly there.
    static constexpr float FitRange = 0.2f;

    // Takes the rig's current local position as the centre of every framing. Borrowed.
    void Setup(Post::PostCameraManager* cameraManager);
    void SetCategory(pb::ItemCategory category, bool isFaceOption);
    void SetEnable(bool enable) { isEnable = enable; }
    std::int32_t GetIndex() const;
    SizeAndPos GetDefaultSizeAndPos(std::int32_t index) const;
    // Moves and zooms the rig over the framing time; a running framing stops first.
    void DoAnimation(Engine::Vector3 pos, float size);
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPinch(const Input::PinchEventData& eventData);
    // Screen pixels per world unit at the current zoom.
    float CalcAdjust() const;

    bool IsEnable() const { return isEnable; }
    bool IsScaling() const { return isScaling; }
    Engine::Vector3 ActualPos() const { return actualPos; }
    Engine::Vector3 DefaultCameraPos() const { return defaultCameraPos; }
    std::int32_t LastIndex() const { return lastIndex; }
    const std::optional<SizeAndPos>& LastSizeAndPos(std::int32_t index) const { return lastSizeAndPos.at(index); }
    const Engine::Sequence& Animation() const { return sequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float CurrentSize() const;
    // The smallest orthographic size of the current kind.
    float MinSize() const;
    // 0 fully zoomed in, 1 at the default size.
    float ZoomFraction(float size) const;
    void StopAnimation();

    Engine::ObjectRef<Post::PostCameraManager> cameraManager;
    Engine::Vector3 defaultCameraPos;
    Engine::Vector3 actualPos;
    bool isScaling = false;
    bool isEnable = false;
    Engine::Sequence sequence;
    pb::ItemCategory currentCategory = pb::ITEM_CATEGORY_NONE;
    bool isFaceOption = false;
    std::int32_t lastIndex = -1;
    std::array<std::optional<SizeAndPos>, 5> lastSizeAndPos{};
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Tamsine::UI
