#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;
class Material;
class Texture;
enum class RenderMode;

// One vertex ready to draw.
struct UIDrawVertex {
    // World space: screen pixels for an overlay canvas, else through the canvas's camera.
    Vector3 position;
    // In the canvas's own local space, for the clip-rectangle test.
    Vector2 canvasPosition;
    // Vertex colour times the renderer's colour and the inherited canvas-group alpha.
    Color color;
    Vector2 uv;
    // The mesh's second uv set, when the graphic's canvas passes it on
    // (AdditionalCanvasShaderChannels::TexCoord1); else zero.
    Vector4 uv1;
};

// What a draw does to the stencil. The stencil starts at 0 for each canvas. A command draws only
// where the stencil equals its stencilRef, except a Keep command with stencilRef 0, which draws
// without a stencil test: nothing masks it (it lies outside every Mask, or is not maskable).
enum class UIStencilOp : std::uint8_t {
    Keep,       // an ordinary graphic
    Increment,  // a Mask's graphic: where it draws, the stencil becomes stencilRef + 1
    Decrement,  // after the masked children: the same mesh puts the stencil back to stencilRef
};

struct UIDrawCommand {
    const Graphic* graphic = nullptr;
    // Null: draw the vertex colours untextured (a white texture).
    Texture* texture = nullptr;
    // Null: the default UI material.
    std::shared_ptr<const Material> material;
    // Triangles: indexCount indices from firstIndex, each an absolute index into vertices.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Pixels whose canvasPosition lies outside clipRect are not drawn (RectMask2D); softness
    // fades the edges over that many canvas units.
    bool hasClipRect = false;
    Rect clipRect;
    Vector2 clipSoftness;
    std::uint8_t stencilRef = 0;
    UIStencilOp stencilOp = UIStencilOp::Keep;
    // False for a Mask whose graphic is hidden (showMaskGraphic off) and for the Decrement pass.
    bool colorWrite = true;
};

// The drawing of one canvas (a root canvas or a nested one with overrideSorting) in draw order.
// Filled by Canvas::CollectGraphics; keep one and pass it again to reuse its buffers.
struct UIDrawList {
    const Canvas* canvas = nullptr;
    RenderMode renderMode{};
    // The camera of a camera-space canvas (null for overlay, or for a camera canvas without one,
    // which draws as overlay).
    Camera* camera = nullptr;
    int sortingOrder = 0;
    // The canvas's local space to world space.
    Matrix4x4 canvasToWorld;
    std::vector<UIDrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCommand> commands;

    void Clear() {
        canvas = nullptr;
        camera = nullptr;
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace Engine
