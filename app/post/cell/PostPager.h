#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/widget/ExImage.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectOffset.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

// The page dots under a post's pictures. Up to maxPointCount − L pages it is a plain row, one dot
// a page; beyond, a window of maxPointCount dots whose L outer dots at each end shrink and which
// slides by one dot when the selection leaves its middle. Main thread.
class PostPager : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Post/PostPager";
    static constexpr float SlideSeconds = 0.5f;

    // Set by the template.
    Engine::RectOffset padding;
    float spacing = 0;
    Engine::Vector2 contentSize;
    // One dot; its width and pivot place the dots.
    Engine::Template<ExImage> pointTemplate;
    Engine::ObjectRef<Engine::RectTransform> pointRoot;
    Engine::Color selectColor{1, 1, 1, 1};
    Engine::Color unselectColor{1, 1, 1, 1};
    std::int32_t maxPointCount = 0;
    std::vector<float> smallPointSizes;

    // Makes the dots for contentCount pages; the last selection is kept.
    void Setup(std::int32_t contentCount);
    void UpdateSelect(std::int32_t selectIndex, bool init);

    // The window's dots that never shrink.
    std::int32_t MainPointCount() const;
    const std::vector<Engine::ObjectRef<ExImage>>& PointClones() const { return pointClones_; }
    std::int32_t ContentCount() const { return contentCount_; }
    bool IsSliding() const;

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    std::int32_t SmallCount() const { return static_cast<std::int32_t>(smallPointSizes.size()); }
    float RestingX(std::int32_t i) const;
    // The scale of dot i when page selectIndex is shown at main position m.
    Engine::Vector3 TargetScale(std::int64_t i, std::int64_t selectIndex, std::int64_t m) const;
    void KillSequence();

    std::vector<Engine::ObjectRef<ExImage>> pointClones_;
    std::int32_t contentCount_ = 0;
    std::int32_t previousSelectIndex_ = 0;
    std::int32_t previousPointIndex_ = 0;
    Engine::Sequence sequence_;
    bool hasSequence_ = false;
    Engine::CompositeDisposable disposable_;
};

}  // namespace Tamsine::UI
