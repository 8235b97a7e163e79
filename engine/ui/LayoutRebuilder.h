#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ICanvasElement.h"

namespace Engine {

// Rebuilds the layout of one layout root: the horizontal pass (sizes bottom-up, then controllers
// top-down), then the vertical pass.
class LayoutRebuilder final : public ICanvasElement {
public:
    explicit LayoutRebuilder(RectTransform* root);
    ~LayoutRebuilder() override;

    // Queues the layout that `rect` belongs to for the frame's canvas update: the outermost
    // chain of enabled layout groups above it (or `rect` itself when it has a controller and no
    // group above).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout under `layoutRoot` now, `layoutRoot` as the root.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);

    void Rebuild(CanvasUpdate executing) override;
    Transform* transform() const override;
    bool IsDestroyed() const override;
    void LayoutComplete() override;

    RectTransform* root() const { return root_.Get(); }

private:
    ObjectRef<RectTransform> root_;
    std::int32_t rootId_;
};

}  // namespace Engine
