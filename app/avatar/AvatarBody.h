#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"

namespace Engine {
class GameObject;
class Sprite;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine {

// The bare avatar body, built in code and registered as the built-in template "Avatar/Body": the
// bone tree, the body's own meshes under "mesh/left_down" (each following its bone), the empty
// items root and the default head outline mask. Rig units: feet at the origin, y up; the body's
// bones are neither rotated nor scaled. The meshes are painted in the colour ramp the skin
// translation replaces (fill, two shade bands on the outer side, outline).
class AvatarBody {
public:
    static constexpr std::string_view Path = "Avatar/Body";
    // Texture pixels per rig unit of the painted meshes.
    static constexpr float PixelsPerUnit = 100.0f;
    static constexpr float OutlineWidth = 0.05f;
    static constexpr float BandWidth = 0.1f;

    struct Bone {
        std::string_view name;
        std::string_view parent;  // "bone" for the top of the tree
        Engine::Vector2 position;   // in rig units, not local
    };
    // Parents before children.
    static std::span<const Bone> Bones();
    // The bone's rig position; nothing for a name that is not a body bone.
    static std::optional<Engine::Vector2> BonePosition(std::string_view name);

    // A shape in rig units: an ellipse (centre, half sizes), an axis-aligned box (corners) or a
    // limb (from, to, half width, round ends).
    struct Shape {
        enum class Kind : std::uint8_t { Ellipse, Box, Limb };
        Kind kind;
        Engine::Vector2 a;
        Engine::Vector2 b;
        float halfWidth = 0;

        static Shape Ellipse(Engine::Vector2 centre, float width, float height);
        static Shape Box(Engine::Vector2 min, Engine::Vector2 max);
        static Shape Limb(Engine::Vector2 from, Engine::Vector2 to, float width);
        // Negative inside, about the distance to the edge.
        float Distance(Engine::Vector2 point) const;
    };

    // How a mesh is painted: the fill, the two bands on the side whose outward normal points along
    // `shadeSide` x (+1 or -1; 0 for none) and the outline; a fill without outline or bands when
    // `solid`.
    struct Paint {
        Engine::Color32 fill;
        bool solid = false;
        float shadeSide = 1;
    };
    static Paint RampPaint(float shadeSide);
    static Paint SolidPaint(Engine::Color32 color);

    // A texture of the shapes (their union) with the pixel rectangle over them, and the pivot the
    // sprite needs for `origin` (rig units) to be the node's position.
    struct Picture {
        std::shared_ptr<Engine::Texture2D> texture;
        Engine::Vector2 pivot;  // normalised
    };
    static Picture PaintShapes(std::span<const Shape> shapes, const Paint& paint, Engine::Vector2 origin);

    // The body mesh's shape and the bone it follows; nothing for a name that is not a body mesh.
    struct Mesh {
        std::string_view name;
        std::string_view bone;  // empty: it stays where it is (the shadow)
        std::vector<Shape> shapes;
        Paint paint;
    };
    static std::optional<Mesh> BodyMesh(std::string_view name);
    // The body mesh's sprite, made once and shared by every body (a built-in object).
    static std::shared_ptr<Engine::Sprite> MeshSprite(std::string_view name);

    // Builds one body under `parent` (null: a scene root) and returns its root, the avatar node.
    static Engine::GameObject* Build(Engine::Transform* parent);
    // Registers the template and its sprites under Path, once.
    static void Register();
};

}  // namespace Tamsine
