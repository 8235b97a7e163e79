#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "proto/item_enum.pb.h"

namespace Tamsine {

// The avatar rig's shared vocabulary: node and mesh names, renderer name suffixes, shader names,
// drawing orders and skin palettes. Read-only tables; every operation is static and pure.
class AvatarDef {
public:
    enum class Direction : std::uint8_t { LeftDown = 0, RightDown = 1, Max = 2 };
    ENGINE_ENUM_IN_CLASS(Direction, LeftDown, RightDown, Max)

    enum class CustomFacePartsType { EYE = 0, EYEBROW = 1, NOSE = 2, LIP = 3, MAX = 4 };
    ENGINE_ENUM_IN_CLASS(CustomFacePartsType, EYE, EYEBROW, NOSE, LIP, MAX)

    // Node names every body and item rig shares.
    static constexpr std::string_view LEFT_DOWN = "left_down";
    static constexpr std::string_view RIGHT_DOWN = "right_down";
    static constexpr std::string_view BONE_ROOT = "bone";
    static constexpr std::string_view MESH_ROOT = "mesh";
    static constexpr std::string_view STORAGE = "items";
    static constexpr std::string_view HEAD_OUTLINE_MASK = "head_outline_mask";
    static constexpr std::string_view BONE_HEAD_ROOT = "head";
    static constexpr std::string_view BONE_HEAD = "b_head";
    static constexpr std::string_view BONE_BODY_ROOT = "b_root";
    static constexpr std::string_view BONE_BODY = "b_body";
    static constexpr std::string_view BONE_HAIR = "b_hair";
    static constexpr std::string_view BONE_FACE = "b_face";
    static constexpr std::string_view BONE_EYE = "b_eye";
    static constexpr std::string_view EYE_ROOT = "eye_root";
    static constexpr std::string_view LEFT_EYE = "Leye";
    static constexpr std::string_view RIGHT_EYE = "Reye";
    static constexpr std::string_view BONE_UPARM_L = "b_uparmL";
    static constexpr std::string_view BONE_ARM_L = "b_armL";
    static constexpr std::string_view BONE_HAND_L = "b_handL";
    static constexpr std::string_view BONE_UPARM_R = "b_uparmR";
    static constexpr std::string_view BONE_ARM_R = "b_armR";
    static constexpr std::string_view BONE_HAND_R = "b_handR";
    static constexpr std::string_view BONE_LEG_L = "b_legL";
    static constexpr std::string_view BONE_FOOT_L = "b_footL";
    static constexpr std::string_view BONE_LEG_R = "b_legR";
    static constexpr std::string_view BONE_FOOT_R = "b_footR";

    // The bones an item may carry, matched by name on attach; leaves first, so a child bone is
    // always met before its parent.
    static constexpr std::array<std::string_view, 16> BoneNameList{
        "b_footL", "b_legL", "b_footR", "b_legR", "b_handL", "b_armL", "b_uparmL", "b_handR",
        "b_armR",  "b_uparmR", "b_eye", "b_hair", "b_face", "b_head", "b_body", "b_root",
    };

    // The body's own sprite renderers.
    static constexpr std::array<std::string_view, 13> BodyMeshNameList{
        "head", "body", "armL", "armR", "uparmL", "uparmR", "handL", "handR", "legL", "legR", "footL", "footR", "shadow",
    };
    static constexpr std::string_view EYE_MESH_L = "eyeL";
    static constexpr std::string_view EYE_MESH_R = "eyeR";

    // Renderer name suffixes, compared ordinally.
    static constexpr std::string_view SUFFIX_COLOR_MESH = "@color";
    static constexpr std::string_view SUFFIX_COLOR_BROW1_MESH = "@brow1";
    static constexpr std::string_view SUFFIX_COLOR_BROW2_MESH = "@brow2";
    static constexpr std::string_view SUFFIX_LEFT_DOWN = "@ld";
    static constexpr std::string_view SUFFIX_RIGHT_DOWN = "@rd";
    static constexpr std::string_view SUFFIX_FACE_MASK = "@facemask";

    static constexpr std::string_view DEFAULT_SHADER_NAME = "Brivel/Shader/ColorTranslateTexture";
    static constexpr std::string_view THUMBNAIL_SHADER_NAME = "Brivel/Shader/ColorTranslateTextureOutputPng";
    static constexpr std::string_view BRIGHTNESS_SHADER_NAME = "Brivel/Shader/SpriteWithBrightness";

    static constexpr std::int32_t DEFAULT_BODY_COLOR = 1;
    static constexpr std::int32_t TORSO_BODY_COLOR = 99;
    static constexpr std::string_view DEFAULT_SKIN_ITEM_ID = "C00001-A-001-skinc";

    struct MeshOrder {
        std::string_view meshName;
        std::int32_t order;
    };
    // Base sorting order by mesh name; higher is drawn in front.
    static std::span<const MeshOrder> MeshOrderList();

    // Base orders of the face-part items, which have no mesh entry.
    static constexpr std::array<std::pair<pb::ItemCategory, std::int32_t>, 4> BodyItemTypeOrderList{{
        {pb::NOSE, 660},
        {pb::EYEBROW, 640},
        {pb::EYE, 620},
        {pb::LIP, 600},
    }};
    // Added to the eyebrow's base when the eyebrows are drawn over the hair.
    static constexpr std::int32_t EyebrowOnHairOrderAdjust = 70;

    using Palette = std::array<Engine::Color, 4>;
    // The grey ramp colour translation replaces, colour for colour, with a palette.
    static const Palette& BodySrcColor();
    // The eyebrow colours when no hair is worn or the hair declares fewer.
    static const std::array<Engine::Color, 2>& EyebrowDefaultColor();
    // Skin number to palette: 1 to 35 and 99.
    static std::span<const std::pair<std::int32_t, Palette>> BodyColorList();

    // The order for the exact mesh name; 0 for any other name (callers strip digits and suffixes).
    static std::int32_t GetMeshSortingOrder(std::string_view meshName);
    // A drawing order summed in 64 bits (offsets and numbers from content may be anything),
    // saturated to the range a renderer keeps.
    static int SortingOrderOf(std::int64_t order);
    // The palette of the skin, or of DEFAULT_BODY_COLOR for an unknown skin. The table's own entry.
    static const Palette& GetBodyColorList(std::int32_t skinNo);
    static Engine::Color GetBodyColor(std::int32_t skinNo);
    // "left_down" and "right_down" exactly; anything else is Max.
    static Direction GetDirectionFromString(std::string_view direction);
    static bool IsRight(Direction dir) { return dir == Direction::RightDown; }
};

}  // namespace Tamsine
