#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// Keeps its rectangle within a maximum size (0 or less: no limit on that side). Rows that fit
// texts around it read the maximum as the room it takes.
class RectSizeLimiter : public Engine::MonoBehaviour {
public:
    float maxWidth = 0;
    float maxHeight = 0;

    float MaxWidth() const { return maxWidth; }
    float MaxHeight() const { return maxHeight; }
    // Shrinks the rectangle to the maximum now.
    void Limit();

protected:
    void LateUpdate() override { Limit(); }
};

}  // namespace Tamsine::UI
