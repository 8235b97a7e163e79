#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace Engine {

// A vertex of a UI mesh, in the graphic's local space.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;

    static constexpr UIVertex simpleVert() { return UIVertex(); }
};

}  // namespace Engine
