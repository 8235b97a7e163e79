/*
 * Holds the state and constants of a scene whose routines here are two static ones over TorsoType.
 * The enum, its member list and its attribute table belong together: the list makes the members
 * enumerable, and the table gives each the text that TorsoTypeCache serves and GetTorsoTypeList
 * collects. The rest is public fields with defaults, with checked references for scene objects and
 * shared pointers for the render texture and its material.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/AbstractScene.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "framework/core/AttributeCache.h"
#include "framework/core/EnumAttribute.h"
#include "proto/item_enum.pb.h"

namespace Engine {
// Forward declarations are enough, since the header only names these types as template arguments
// of references and shared pointers.
class Camera;
class GameObject;
class Material;
class RenderTexture;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Tamsine::ThumbnailEditor {

// The scene of the tool that photographs item thumbnails. Only its names, defaults and two
// routines live in the app; the photographing itself happens outside it.
class ThumbnailEditor final : public AbstractScene {
public:
    // The values match the positions in itemKindButtonList below, 0 for "Avatar" and 1 for
    // "Scene", so keep the two in step.
    enum class ItemKind : std::uint8_t { Avatar = 0, Scene = 1 };
    ENGINE_ENUM_IN_CLASS(ItemKind, Avatar, Scene)

    enum class Layout : std::int32_t { EYE = 0, LIPS = 1 };
    ENGINE_ENUM_IN_CLASS(Layout, EYE, LIPS)

    // The mannequin shown under an item, each with its display name.
    enum class TorsoType : std::uint8_t {
        // Going by the display names, 0 to 3 include the face and widen from the face alone to the
        // whole body, while 4 to 6 leave the face out.
        Head = 0,
        Neck = 1,
        Upper = 2,
        Full = 3,
        HeadlessUpper = 4,
        HeadlessBottom = 5,
        HeadlessFull = 6,
        All = 7,
        // The empty choice is 8 and not 0, so a zero-initialised TorsoType means Head.
        None = 8,
    };
    // The members are named again because a C++ enum carries no names at run time. One added above
    // but not here would be missing from Members<TorsoType>(), and so from GetTorsoTypeList.
    ENGINE_ENUM_IN_CLASS(TorsoType, Head, Neck, Upper, Full, HeadlessUpper, HeadlessBottom, HeadlessFull, All, None)
    BRIVEL_ENUM_ATTRIBUTES_IN_CLASS(TorsoType,
        {Head, StringAttribute("顔のみ")},
        {Neck, StringAttribute("顔+首元")},
        {Upper, StringAttribute("顔+上半身")},
        {Full, StringAttribute("顔+全身")},
        {HeadlessUpper, StringAttribute("上半身")},
        {HeadlessBottom, StringAttribute("下半身")},
        {HeadlessFull, StringAttribute("全身")},
        {All, StringAttribute("手あり全身")},
        {None, StringAttribute("なし")})

    // The default mannequin of an item category.
    struct DefaultTorsoTypeData {
        pb::ItemCategory itemCategory = pb::ITEM_CATEGORY_NONE;  // "アイテムの種類"
        TorsoType torsoType = TorsoType::Head;                   // "マネキンの種類"
    };

    // The mesh parts of the avatar body.
    static constexpr const char* MESH_HEAD = "head";
    static constexpr const char* MESH_BODY = "body";
    static constexpr const char* MESH_BODY2 = "body2";
    static constexpr const char* MESH_BODY3 = "body3";
    static constexpr const char* MESH_UP_ARM_L = "uparmL";
    static constexpr const char* MESH_UP_ARM_R = "uparmR";
    static constexpr const char* MESH_ARM_L = "armL";
    static constexpr const char* MESH_ARM_R = "armR";
    static constexpr const char* MESH_HAND_L = "handL";
    static constexpr const char* MESH_HAND_R = "handR";
    static constexpr const char* MESH_LEG_L = "legL";
    static constexpr const char* MESH_LEG_R = "legR";
    static constexpr const char* MESH_LEG_L2 = "legL2";
    static constexpr const char* MESH_LEG_R2 = "legR2";
    static constexpr const char* MESH_FOOT_L = "footL";
    static constexpr const char* MESH_FOOT_R = "footR";
    // The colour-translation material the render texture is drawn with.
    static constexpr const char* MATERIAL_FOR_RENDER_TEXTURE = "Materials/ThumbnailEditor/ColorTranslate";
    static constexpr std::int32_t MaxAvatarCount = 4;
    static constexpr float THUMBNAIL_PIXELS = 5.12f;

    // One cache for the whole process, indexed by the enum value: HeadlessBottom gives "下半身".
    static const Brivel::AttributeCache<TorsoType, std::string>& TorsoTypeCache();
    // The display names of every mannequin, in value order.
    static std::vector<std::string> GetTorsoTypeList();

    std::vector<std::string> itemKindButtonList{"Avatar", "Scene"};
    Engine::Vector3 center{0, -2, 0};
    float marginPixels = 50;
    float marginPixelsRoom = -1.6213334f;
    float positionItemBaseY = -1.8f;
    float positionItemScale = 0.425f;
    Engine::Color bgColor{1, 1, 1, 1};
    bool outlineToggle = true;
    // The avatars on the stage (their roots).
    std::vector<Engine::ObjectRef<Engine::GameObject>> avatars;

    // An ObjectRef can turn empty when its object goes, so test what Get() returns before using
    // this or the other scene references.
    Engine::ObjectRef<Engine::Camera> renderTextureCamera;
    Engine::ObjectRef<Engine::GameObject> grid;
    Engine::ObjectRef<Engine::SpriteRenderer> bg;
    Engine::ObjectRef<Engine::SpriteRenderer> blur;
    std::vector<DefaultTorsoTypeData> defaultTorsoTypeData;
    Engine::ObjectRef<Engine::GameObject> targetItem;  // "------------ 撮影アイテム指定 ------------"
    bool bgToggle = false;
    bool itemOutlineToggle = false;
    Engine::ObjectRef<Engine::GameObject> prevTargetItem;
    Engine::ObjectRef<Engine::GameObject> targetItemTemplate;
    std::string targetName;
    // Null until assigned; the texture then lives as long as some holder keeps a share.
    std::shared_ptr<Engine::RenderTexture> renderTexture;
    std::shared_ptr<Engine::Material> materialForRenderTexture;
    ItemKind itemKind = ItemKind::Avatar;
    // Starts at 0, the value of TorsoType::Head, which is also the default in
    // DefaultTorsoTypeData.
    std::int32_t torsoIndex = 0;
    bool isChangePhase = false;
    Engine::ObjectRef<Engine::Transform> rootTransform;
    Engine::ObjectRef<Engine::Transform> avatarTransform;
    Engine::ObjectRef<Engine::Transform> roomTransform;
};

}  // namespace Tamsine::ThumbnailEditor
