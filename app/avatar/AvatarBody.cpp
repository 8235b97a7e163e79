/*
 * Builds the bare avatar in code: a bone tree from a table, then a sprite node for each listed
 * body mesh, painted pixel by pixel from simple shapes. Register() hands the engine a sprite maker
 * for each mesh name and Build() itself as the template; the makers go through BodyMesh() and
 * PaintShapes(), which works on the shapes' signed distances. Build() must finish the bones before
 * the head parts and meshes, which look bones up by name. The bone table is the one source for
 * node positions, limb ends and sprite pivots.
 */
#include "app/avatar/AvatarBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarActionEvent.h"
#include "app/avatar/AvatarAttachObjects.h"
#include "app/avatar/AvatarDef.h"
#include "app/avatar/animation/AvatarAnimationController.h"
#include "app/avatar/animation/AvatarFacialAnim.h"
#include "app/avatar/animation/AvatarFacialAnimations.h"
#include "app/avatar/spring/SpringCollider.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BoneFollower.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

using Engine::Color32;
using Engine::Vector2;

constexpr Color32 RampFill{0xED, 0xED, 0xED, 0xFF};
constexpr Color32 RampBandInner{0xCC, 0xCC, 0xCC, 0xFF};
constexpr Color32 RampBandOuter{0xAD, 0xAD, 0xAD, 0xFF};
constexpr Color32 RampOutline{0x8F, 0x8F, 0x8F, 0xFF};
constexpr Color32 ShadowColor{0, 0, 0, 102};  // black at alpha 0.4

// The full width; Shape::Limb() halves it, so a limb reaches 0.25 to each side of its axis.
constexpr float LimbWidth = 0.5f;
constexpr float HeadColliderRadius = 1.4f;
// Hands and feet reach this far past their bone, along the limb.
constexpr float TipLength = 0.5f;
// Transparent pixels kept around a painted shape, so sampling its edge never wraps.
constexpr float PaintMargin = 0.03f;
// How far a shape's outward normal must lean to the shaded side for a band to show: the round
// ends of a limb, which face along it, stay unshaded.
constexpr float ShadeLean = 0.2f;

// Build() makes the nodes in this order and looks up each parent among those already made, so a
// bone must come after its parent. Build() also subtracts the parent's position: b_armL gets
// (1.15, 4.5) - (0.9, 5.3) = (0.25, -0.8) as its local one. The L bones are on the positive x
// side.
constexpr std::array<AvatarBody::Bone, 18> BodyBones{{
    {"b_root", "bone", {0, 3.2f}},
    {"b_body", "b_root", {0, 3.2f}},
    {"head", "b_body", {0, 5.6f}},
    {"b_head", "head", {0, 5.6f}},
    {"b_face", "b_head", {0, 6.6f}},
    {"b_eye", "b_head", {0, 7.0f}},
    {"eye_root", "b_head", {0, 7.0f}},
    {"b_hair", "b_head", {0, 7.4f}},
    {"b_uparmL", "b_body", {0.9f, 5.3f}},
    {"b_armL", "b_uparmL", {1.15f, 4.5f}},
    {"b_handL", "b_armL", {1.35f, 3.6f}},
    {"b_uparmR", "b_body", {-0.9f, 5.3f}},
    {"b_armR", "b_uparmR", {-1.15f, 4.5f}},
    {"b_handR", "b_armR", {-1.35f, 3.6f}},
    {"b_legL", "b_root", {0.4f, 3.0f}},
    {"b_footL", "b_legL", {0.45f, 0.5f}},
    {"b_legR", "b_root", {-0.4f, 3.0f}},
    {"b_footR", "b_legR", {-0.45f, 0.5f}},
}};

// A name that isn't in the table silently gives the rig origin, so a misspelt bone shows up as a
// misplaced shape and not as an error.
Vector2 RigBone(std::string_view name) { return AvatarBody::BonePosition(name).value_or(Vector2::zero()); }

// A limb from one bone to the next, or a tip from a bone on past it along the limb before it.
AvatarBody::Shape LimbBetween(std::string_view from, std::string_view to) {
    return AvatarBody::Shape::Limb(RigBone(from), RigBone(to), LimbWidth);
}
// For footL the direction from b_legL (0.4, 3.0) to b_footL (0.45, 0.5) is almost straight down,
// so the tip's axis runs from the foot bone to about (0.46, 0).
AvatarBody::Shape TipPast(std::string_view before, std::string_view bone) {
    const Vector2 at = RigBone(bone);
    const Vector2 along = (at - RigBone(before)).normalized();
    return AvatarBody::Shape::Limb(at, at + along * TipLength, LimbWidth);
}

struct ShapeBounds {
    Vector2 min;
    Vector2 max;
};

ShapeBounds BoundsOf(const AvatarBody::Shape& shape) {
    using Kind = AvatarBody::Shape::Kind;
    switch (shape.kind) {
        case Kind::Ellipse:
            return {shape.a - shape.b, shape.a + shape.b};
        case Kind::Box:
            return {shape.a, shape.b};
        case Kind::Limb: {
            // The box grows by the half width on each side for the round ends: legL, from (0.4,
            // 3.0) to (0.45, 0.5), covers x 0.15 to 0.7 and y 0.25 to 3.25.
            const Vector2 r{shape.halfWidth, shape.halfWidth};
            return {Vector2::Min(shape.a, shape.b) - r, Vector2::Max(shape.a, shape.b) + r};
        }
    }
    return {};
}

// The smallest distance wins, so a point inside one shape counts as inside the whole. With no
// shapes the result is infinity, which PaintShapes() leaves clear.
float UnionDistance(std::span<const AvatarBody::Shape> shapes, Vector2 point) {
    float d = std::numeric_limits<float>::infinity();
    for (const auto& shape : shapes) d = std::min(d, shape.Distance(point));
    return d;
}

// The registry key of a mesh's sprite. Register() and MeshSprite() both take it from here, so they
// mean the same shared sprite.
std::string SpritePathOf(std::string_view mesh) { return std::string(AvatarBody::Path) + "/" + std::string(mesh); }

std::shared_ptr<Engine::Sprite> MakeMeshSprite(std::string_view name) {
    auto mesh = AvatarBody::BodyMesh(name);
    if (!mesh) return nullptr;
    // Painting relative to the bone puts the sprite's pivot on it, so a node at the bone's
    // position shows the shape where the rig has it. A mesh without a bone uses the rig origin.
    const Vector2 origin = mesh->bone.empty() ? Vector2::zero() : RigBone(mesh->bone);
    auto picture = AvatarBody::PaintShapes(mesh->shapes, mesh->paint, origin);
    // Taken before the move below: the order in which a call's arguments are evaluated isn't
    // fixed, so picture.texture could already be empty when the size is read.
    auto* texture = picture.texture.get();
    auto sprite = Engine::Sprite::Create(
        std::move(picture.texture),
        Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        picture.pivot, AvatarBody::PixelsPerUnit);
    sprite->SetName(std::string(name));
    return sprite;
}

// The face: the head bone's animator plays the facial clips; the avatar node carries the
// face-part expressions and the receiver of body clips' events. The worn face parts bring no
// animators of their own, so the expressions have none to set.
void AddFacialComponentsOfBody(Engine::GameObject* avatar, Engine::Animator* bodyAnimator, Engine::Transform* headBone) {
    if (headBone) {
        auto* headAnimator = headBone->gameObject()->AddComponent<Engine::Animator>();
        headAnimator->SetRuntimeAnimatorController(AvatarFacialAnimations::HeadController());
    }
    avatar->AddComponent<AvatarFacialAnim>();
    auto* controller = avatar->AddComponent<AvatarAnimationController>();
    // The body's own animator, which its clips drive.
    controller->SetAnim(bodyAnimator);
}

}  // namespace

std::span<const AvatarBody::Bone> AvatarBody::Bones() { return BodyBones; }

std::optional<Vector2> AvatarBody::BonePosition(std::string_view name) {
    for (const Bone& bone : BodyBones)
        if (bone.name == name) return bone.position;
    return std::nullopt;
}

AvatarBody::Shape AvatarBody::Shape::Ellipse(Vector2 centre, float width, float height) {
    // Callers give full sizes, but b holds half sizes, as Distance() and BoundsOf() expect.
    return {Kind::Ellipse, centre, {width / 2, height / 2}, 0};
}
AvatarBody::Shape AvatarBody::Shape::Box(Vector2 min, Vector2 max) { return {Kind::Box, min, max, 0}; }
AvatarBody::Shape AvatarBody::Shape::Limb(Vector2 from, Vector2 to, float width) {
    return {Kind::Limb, from, to, width / 2};
}

float AvatarBody::Shape::Distance(Vector2 p) const {
    switch (kind) {
        case Kind::Ellipse: {
            // Close to the true distance near the edge, which is all the bands need.
            const Vector2 q = p - a;
            // k0 is 1 on the edge and less inside; scaling by k0 / k1 turns the difference from 1
            // into a length. On an axis the result is exact: 1.6 to the right of the head's
            // centre, with a half width of 1.7, gives -0.1.
            const float k0 = Vector2(q.x / b.x, q.y / b.y).magnitude();
            const float k1 = Vector2(q.x / (b.x * b.x), q.y / (b.y * b.y)).magnitude();
            // k1 is 0 at the centre, where the formula would be 0 / 0; the nearest edge is the
            // shorter half size away.
            if (k1 == 0) return -std::min(b.x, b.y);
            return k0 * (k0 - 1) / k1;
        }
        case Kind::Box: {
            const Vector2 centre = (a + b) * 0.5f;
            const Vector2 half = (b - a) * 0.5f;
            // Each part of q is positive where the point is beyond the box on that axis. Outside,
            // the positive parts give the distance to the side or corner; inside, the larger part
            // belongs to the nearest side. In the body's box the point (0.8, 4.3) gives q = (-0.1,
            // -1.3), so the distance is -0.1.
            const Vector2 q{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
            const float outside = Vector2::Max(q, Vector2::zero()).magnitude();
            return outside + std::min(std::max(q.x, q.y), 0.0f);
        }
        case Kind::Limb: {
            const Vector2 ab = b - a;
            const float length2 = Vector2::Dot(ab, ab);
            // Finds the nearest point of the segment; clamping t to its ends is what makes them
            // round. A limb of no length would divide by zero, so t = 0 turns it into a circle.
            const float t = length2 == 0 ? 0 : std::clamp(Vector2::Dot(p - a, ab) / length2, 0.0f, 1.0f);
            return (p - (a + ab * t)).magnitude() - halfWidth;
        }
    }
    return std::numeric_limits<float>::infinity();
}

AvatarBody::Paint AvatarBody::RampPaint(float shadeSide) { return Paint{RampFill, false, shadeSide}; }
AvatarBody::Paint AvatarBody::SolidPaint(Color32 color) { return Paint{color, true, 0}; }

AvatarBody::Picture AvatarBody::PaintShapes(std::span<const Shape> shapes, const Paint& paint, Vector2 origin) {
    // The box starts inside out, so the first shape's bounds replace both corners.
    ShapeBounds box{{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
                    {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}};
    for (const Shape& shape : shapes) {
        const ShapeBounds b = BoundsOf(shape);
        box = {Vector2::Min(box.min, b.min), Vector2::Max(box.max, b.max)};
    }
    // Without shapes the box would stay infinite and have no usable pixel size; this gives a small
    // clear picture around the origin.
    if (shapes.empty()) box = {origin, origin};
    box.min -= Vector2(PaintMargin, PaintMargin);
    box.max += Vector2(PaintMargin, PaintMargin);
    const int width = std::max(1, static_cast<int>(std::ceil((box.max.x - box.min.x) * PixelsPerUnit)));
    const int height = std::max(1, static_cast<int>(std::ceil((box.max.y - box.min.y) * PixelsPerUnit)));

    auto texture = Engine::Texture2D::Create(width, height);
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    auto pixels = texture->pixelBuffer();
    // Half the span over which the slope is measured below: a tenth of a pixel at 100 pixels per
    // unit.
    constexpr float step = 0.001f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colour is decided at the pixel's centre, and row 0 holds the lowest y.
            const Vector2 p{box.min.x + (static_cast<float>(x) + 0.5f) / PixelsPerUnit,
                            box.min.y + (static_cast<float>(y) + 0.5f) / PixelsPerUnit};
            const float d = UnionDistance(shapes, p);
            Color32 colour{0, 0, 0, 0};
            if (d <= 0) {
                const float depth = -d;
                if (paint.solid) {
                    colour = paint.fill;
                } else if (depth < OutlineWidth) {
                    colour = RampOutline;
                } else {
                    // The change of the distance along x is about the x part of the outward
                    // normal: near 1 at a right-hand edge, near -1 at a left-hand one, near 0 at
                    // the top or bottom. Multiplying by shadeSide makes the shaded side positive.
                    const float lean = (UnionDistance(shapes, p + Vector2(step, 0)) -
                                        UnionDistance(shapes, p - Vector2(step, 0))) / (2 * step);
                    const bool shaded = paint.shadeSide != 0 && lean * paint.shadeSide > ShadeLean;
                    // With an outline of 0.05 and bands of 0.1, depths from 0.05 to 0.15 get the
                    // outer band and from 0.15 to 0.25 the inner one. A limb is 0.25 deep at its
                    // axis, so the bands fill its shaded half.
                    if (shaded && depth < OutlineWidth + BandWidth)
                        colour = RampBandOuter;
                    else if (shaded && depth < OutlineWidth + 2 * BandWidth)
                        colour = RampBandInner;
                    else
                        colour = paint.fill;
                }
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
        }
    }
    texture->Apply();
    const Vector2 size = box.max - box.min;
    // The origin as a fraction of the box. The head's box with its margin is x -1.73 to 1.73 and y
    // 5.57 to 8.83, and b_head is at (0, 5.6), so its pivot is (0.5, about 0.009).
    return {std::move(texture), Vector2((origin.x - box.min.x) / size.x, (origin.y - box.min.y) / size.y)};
}

// The returned Mesh keeps `name` as a view, so the caller's text must outlive it.
std::optional<AvatarBody::Mesh> AvatarBody::BodyMesh(std::string_view name) {
    const auto ramp = [](float side) { return RampPaint(side); };
    if (name == "head") return Mesh{name, "b_head", {Shape::Ellipse({0, 7.2f}, 3.4f, 3.2f)}, ramp(1)};
    if (name == "body") return Mesh{name, "b_body", {Shape::Box({-0.9f, 3.0f}, {0.9f, 5.6f})}, ramp(1)};
    if (name == "shadow") return Mesh{name, "", {Shape::Ellipse({0, 0}, 1.6f, 0.3f)}, SolidPaint(ShadowColor)};
    struct Limb {
        std::string_view mesh;
        std::string_view bone;
        std::string_view next;  // the limb reaches it; empty: a tip past the bone
        // Read only for a tip, whose direction is that of the limb from this bone to `bone`.
        std::string_view before;
    };
    static constexpr std::array<Limb, 10> limbs{{
        {"uparmL", "b_uparmL", "b_armL", ""},
        {"armL", "b_armL", "b_handL", ""},
        {"handL", "b_handL", "", "b_armL"},
        {"legL", "b_legL", "b_footL", ""},
        {"footL", "b_footL", "", "b_legL"},
        {"uparmR", "b_uparmR", "b_armR", ""},
        {"armR", "b_armR", "b_handR", ""},
        {"handR", "b_handR", "", "b_armR"},
        {"legR", "b_legR", "b_footR", ""},
        {"footR", "b_footR", "", "b_legR"},
    }};
    for (const Limb& limb : limbs) {
        if (limb.mesh != name) continue;
        // Shaded on the outer side: +x on the left limbs, -x on the mirrored right ones.
        const float side = limb.mesh.back() == 'L' ? 1.0f : -1.0f;
        Shape shape = limb.next.empty() ? TipPast(limb.before, limb.bone) : LimbBetween(limb.bone, limb.next);
        return Mesh{name, limb.bone, {shape}, ramp(side)};
    }
    return std::nullopt;
}

// The maker registered again below holds `name` as a view, so its text must outlive the
// registration, as a string literal does.
std::shared_ptr<Engine::Sprite> AvatarBody::MeshSprite(std::string_view name) {
    Register();
    const std::string path = SpritePathOf(name);
    auto sprite = Engine::BuiltInObjects::Load<Engine::Sprite>(path);
    if (sprite && !sprite->texture()) {
        // Its picture was destroyed under it: registering again makes a fresh one.
        Engine::BuiltInObjects::Register<Engine::Sprite>(path, [name] { return MakeMeshSprite(name); });
        sprite = Engine::BuiltInObjects::Load<Engine::Sprite>(path);
    }
    return sprite;
}

// The order matters: the roots come first, then the bones, then the head's collider and mask and
// the meshes, which need the bones, and the facial components last, which need the body animator
// and the head bone.
Engine::GameObject* AvatarBody::Build(Engine::Transform* parent) {
    using Engine::GameObject;
    using Engine::Transform;
    GameObject* avatar = GameObject::Create("Avatar", parent);
    Transform* boneRoot = GameObject::Create(std::string(AvatarDef::BONE_ROOT), avatar->transform())->transform();
    Transform* meshRoot = GameObject::Create(std::string(AvatarDef::MESH_ROOT), avatar->transform())->transform();
    GameObject::Create(std::string(AvatarDef::STORAGE), avatar->transform());
    // The body animation's graph drives it; it has no controller of its own.
    auto* bodyAnimator = avatar->AddComponent<Engine::Animator>();

    // Searches only below the bone root, because a name alone can be ambiguous in the whole
    // avatar: both a bone and a body mesh are called head. Gives null when no bone matches.
    auto findBone = [boneRoot](std::string_view name) -> Transform* {
        if (name == AvatarDef::BONE_ROOT) return boneRoot;
        std::vector<Transform*> pending{boneRoot};
        while (!pending.empty()) {
            Transform* at = pending.back();
            pending.pop_back();
            if (at != boneRoot && at->gameObject()->name() == name) return at;
            for (Transform* child : at->children()) pending.push_back(child);
        }
        return nullptr;
    };
    for (const Bone& bone : BodyBones) {
        Transform* parentBone = findBone(bone.parent);
        const Vector2 parentAt = bone.parent == AvatarDef::BONE_ROOT ? Vector2::zero() : RigBone(bone.parent);
        Transform* node = GameObject::Create(std::string(bone.name), parentBone)->transform();
        // A plain difference is enough because no bone is rotated or scaled.
        const Vector2 local = bone.position - parentAt;
        node->SetLocalPosition({local.x, local.y, 0});
    }

    // Hair and ribbons that collide sway around the head.
    auto* headCollider = findBone(AvatarDef::BONE_HEAD)->gameObject()->AddComponent<SpringCollider>();
    headCollider->radius = HeadColliderRadius;
    headCollider->RadiusInternal = HeadColliderRadius;

    // The mask shares the head mesh's own sprite, so its shape follows the painted head. The
    // collider above uses the lookup's result unchecked, so AvatarDef::BONE_HEAD must name a bone
    // in BodyBones.
    auto headMask = GameObject::Create(std::string(AvatarDef::HEAD_OUTLINE_MASK), findBone(AvatarDef::BONE_HEAD));
    headMask->AddComponent<Engine::SpriteMask>()->SetSprite(MeshSprite("head"));

    Transform* leftDown = GameObject::Create(std::string(AvatarDef::LEFT_DOWN), meshRoot)->transform();
    for (std::string_view name : AvatarDef::BodyMeshNameList) {
        auto mesh = BodyMesh(name);
        GameObject* node = GameObject::Create(std::string(name), leftDown);
        auto* renderer = node->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(MeshSprite(name));
        renderer->SetSortingOrder(AvatarDef::GetMeshSortingOrder(name));
        // A mesh without a bone stays at the rig origin and gets no follower, as does a listed
        // name that BodyMesh() doesn't know.
        if (!mesh || mesh->bone.empty()) continue;
        const Vector2 at = RigBone(mesh->bone);
        node->transform()->SetLocalPosition({at.x, at.y, 0});
        node->AddComponent<Engine::BoneFollower>()->Bind(findBone(mesh->bone));
    }

    // The body clips' attach, turn and spring events.
    avatar->AddComponent<AvatarActionEvent>();
    AddFacialComponentsOfBody(avatar, bodyAnimator, findBone(AvatarDef::BONE_HEAD));
    return avatar;
}

// Paths already present are skipped, so the call made by each MeshSprite() keeps the shared
// sprites instead of painting them anew.
void AvatarBody::Register() {
    for (std::string_view name : AvatarDef::BodyMeshNameList) {
        std::string path = SpritePathOf(name);
        if (Engine::BuiltInObjects::IsRegistered(path)) continue;
        Engine::BuiltInObjects::Register<Engine::Sprite>(std::move(path), [name] { return MakeMeshSprite(name); });
    }
    if (!Engine::Templates::IsRegistered(Path)) Engine::Templates::Register(std::string(Path), &Build);
    // What the body clips attach to its bones.
    AvatarAttachObjects::Register();
}

}  // namespace Tamsine
