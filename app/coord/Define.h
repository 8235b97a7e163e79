#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/TextSize.h"
#include "engine/core/DateTime.h"
#include "engine/core/Vector3.h"
#include "proto/item_enum.pb.h"
#include "proto/post_enum.pb.h"

namespace Engine {
class Regex;
}

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::Coord {

// The outfit editor's constants and tables.
class Define {
public:
    // How the outfit scene is opened: a new post, a rental shop visit, a mix or a mash-up.
    struct CoordSceneParam {
        // The source picture of a mix or mash-up.
        std::shared_ptr<Post::PostThumbInfo> info;
        std::string postId;
        // The source post owner's user id.
        std::string targetMid;
        pb::MixMashUpPublishOption::Enum targetMashupOption = pb::MixMashUpPublishOption::NONE;
        pb::MixMashUpPublishOption::Enum targetMixOption = pb::MixMashUpPublishOption::NONE;
        std::string rentalShopId;
        // (item id, already rented)
        std::vector<std::pair<std::string, bool>> rentalShopItem;
        Engine::DateTime rentalEndTime;
        UI::NewPostType postType = UI::NewPostType::None;
        Coord::EditMode startEditMode = Coord::EditMode::AvatarOrRoom;
        // 0: the user's current avatar.
        std::int64_t avatarId = 0;
        bool isFromDraft = false;
    };

    // Keys of the outfit scene's arguments.
    static constexpr std::string_view SceneParamNewPost = "newPostParam";
    static constexpr std::string_view SceneParamRentalShop = "rentalShopParam";
    static constexpr std::string_view SceneParamMix = "mixParam";
    static constexpr std::string_view SceneParamMashup = "mashupParam";
    static constexpr std::string_view InitTrialShopData = "initShopDetailData";
    static constexpr std::string_view AddSecondAvatarTutorial = "addSecondAvatarTutorial";

    static constexpr std::string_view DefaultFacelineId = "C00003-A-001-faceline";
    static constexpr int MaxAccessoryNum = 5;
    // The most top or bottom room pieces an outfit keeps.
    static constexpr int MaxLayeringNum = 3;
    static constexpr int MaxDecoGiphyNum = 20;
    static constexpr int MaxDecoTextNum = 20;
    static constexpr int MaxHistoryNum = 50;
    static constexpr int MaxDecoHistoryNum = 50;
    static constexpr int MaxThemeItemNum = 5;
    static constexpr int MaxCaptionTagNum = 20;
    static constexpr int PaddingTopDefault = 8;
    static constexpr float RoomScale = 1.341832f;
    static constexpr Engine::Vector3 DefaultAvatarPos{0, 1000, 0};
    static constexpr Engine::Vector3 DefaultCameraOffset{0, 5, -5};
    static constexpr float CameraAdjustX = 5.5f;
    // How far the camera sits above the avatars' feet, and its orthographic size, in world units.
    static constexpr float CameraAdjustY = 5.0f;
    static constexpr float DurationTime = 0.2f;
    static constexpr float FaceOffset = 2.0f;
    static constexpr float MaxZoomOrthoSize = 2.5f;
    static constexpr float MaxZoomFaceOrthoSize = 1.5f;
    static constexpr float FaceOrthoSize = 3.0f;
    static constexpr float DefaultOrthoSize = 8.0f;
    static constexpr float OrthoDurationTime = 0.3f;
    // Seconds a decoration's selection frame takes to fade out after a flash.
    static constexpr float FlushTime = 1.0f;
    static constexpr int MoreLoadLimit = 30;
    static constexpr float MoreLoadThreshold = 100.0f;
    // The drawing-order offset between avatar slots: the front-most of n avatars draws at
    // (n - 1) x AvatarOffset.
    static constexpr int AvatarOffset = 2000;
    // Degrees past a multiple of 90 within which a decoration's turn snaps back onto it.
    static constexpr float RotationZSnap = 2.0f;
    static constexpr float ScaleSnap = 0.06f;
    static constexpr float AdjustCoordListBgHeight = 62.0f;
    static constexpr float SpaceWidthRaito = 0.6941896f;
    static constexpr float HEAD_ROTATE_ADJUST = 7.5f;
    static constexpr float HEAD_SCALE_ADJUST = 0.08f;
    static constexpr float HEAD_POS_ADJUST = 0.01f;
    static constexpr float AvaterRemoveScale = 0.3f;
    static constexpr float AvaterRemoveTime = 0.15f;

    // Runs of white space and line breaks, for folding a text onto one line; compiled once.
    static const Engine::Regex& SingleLineRegex();

    // The item list's category tabs in order, each with the item type it belongs to (Hair and
    // Skin under Face here, unlike the general category lookup).
    static constexpr std::array<std::pair<pb::ItemCategory, pb::ItemType>, 18> CategorySort{{
        {pb::THEME_AVATAR, pb::AVATAR}, {pb::DRESS, pb::AVATAR},       {pb::HAIR, pb::FACE},
        {pb::EYE, pb::FACE},            {pb::EYEBROW, pb::FACE},       {pb::NOSE, pb::FACE},
        {pb::LIP, pb::FACE},            {pb::FACELINE, pb::FACE},      {pb::SKIN, pb::FACE},
        {pb::HAIR_ACC, pb::AVATAR},     {pb::FACE_ACC, pb::AVATAR},    {pb::BODY_ACC, pb::AVATAR},
        {pb::FRONT_BODY, pb::AVATAR},   {pb::BACK_BODY, pb::AVATAR},   {pb::THEME_SCENE, pb::SCENE},
        {pb::SPACE, pb::SCENE},         {pb::TOP, pb::SCENE},          {pb::BOTTOM, pb::SCENE},
    }};

    // Items that sort first in their category and are never its newest item.
    static constexpr std::array<std::pair<pb::ItemCategory, std::array<std::string_view, 3>>, 1>
        FilterFirstIdDictionary{{
            {pb::SPACE, {"T00086-S-001-space", "T00086-S-002-space", "T00086-S-003-space"}},
        }};
    // The category's first-sorted ids; empty for a category without an entry.
    static std::vector<std::string_view> FilterFirstIds(pb::ItemCategory category) {
        for (const auto& [key, ids] : FilterFirstIdDictionary)
            if (key == category) return {ids.begin(), ids.end()};
        return {};
    }

    // Font size of each decoration text size.
    static constexpr std::array<std::pair<Tamsine::Coord::TextSize, int>, 4> TextSize{{
        {Tamsine::Coord::TextSize::S, 24},
        {Tamsine::Coord::TextSize::M, 36},
        {Tamsine::Coord::TextSize::L, 48},
        {Tamsine::Coord::TextSize::LL, 60},
    }};

    // The display name of each category the editor names, in the editor's order.
    static constexpr std::array<std::pair<pb::ItemCategory, std::string_view>, 29> CategoryToName{{
        {pb::THEME_AVATAR, "テーマ"},
        {pb::DRESS, "ドレス"},
        {pb::HAIR, "ヘア"},
        {pb::EYE, "アイ"},
        {pb::EYEBROW, "アイブロウ"},
        {pb::NOSE, "ノーズ"},
        {pb::LIP, "リップ"},
        {pb::FACELINE, "フェイスライン"},
        {pb::SKIN, "スキンカラー"},
        {pb::HAIR_ACC, "ヘアアクセ"},
        {pb::FACE_ACC, "フェイスアクセ"},
        {pb::BODY_ACC, "ボディアクセ"},
        {pb::FRONT_BODY, "フロント"},
        {pb::BACK_BODY, "バック"},
        {pb::THEME_SCENE, "テーマ"},
        {pb::SPACE, "スペース"},
        {pb::TOP, "トップ"},
        {pb::BOTTOM, "ボトム"},
        {pb::HAIR_BRIGHTNESS, "髪の明るさ"},
        {pb::EYE_SIZE, "大きさ"},
        {pb::EYE_OFFSET, "上下"},
        {pb::EYE_DISTANCE, "左右"},
        {pb::EYE_COLOR_TINT, "瞳の色合い"},
        {pb::EYEBROW_OFFSET, "上下"},
        {pb::EYEBROW_OPTION, "前髪の上に表示"},
        {pb::LIP_OFFSET, "上下"},
        {pb::NOSE_OFFSET, "上下"},
        {pb::FACELINE_ROTATE, "首の傾き"},
        {pb::HEAD_SCALE, "頭の大きさ"},
    }};

    // The category's entry of CategoryToName; nothing when the table has none.
    static constexpr std::optional<std::string_view> FindCategoryName(pb::ItemCategory category) {
        for (const auto& [key, name] : CategoryToName)
            if (key == category) return name;
        return std::nullopt;
    }
    // The font size of a text size; S's for a value the table lacks.
    static constexpr int FontSize(Tamsine::Coord::TextSize size) {
        for (const auto& [key, fontSize] : TextSize)
            if (key == size) return fontSize;
        return TextSize[0].second;
    }

    // The categories that have an item reset switch, each with its default (true: the reset
    // clears it), in the order the editor lists them.
    static constexpr std::array<std::pair<pb::ItemCategory, bool>, 27> DefaultResetItem{{
        {pb::DRESS, false},           {pb::HAIR, false},           {pb::HAIR_BRIGHTNESS, false},
        {pb::EYE, false},             {pb::EYE_SIZE, false},       {pb::EYE_OFFSET, false},
        {pb::EYE_DISTANCE, false},    {pb::EYE_COLOR_TINT, false}, {pb::EYEBROW, false},
        {pb::EYEBROW_OFFSET, false},  {pb::EYEBROW_OPTION, false}, {pb::NOSE, false},
        {pb::NOSE_OFFSET, false},     {pb::LIP, false},            {pb::LIP_OFFSET, false},
        {pb::FACELINE, false},        {pb::FACELINE_ROTATE, false}, {pb::HEAD_SCALE, false},
        {pb::SKIN, false},            {pb::HAIR_ACC, true},        {pb::FACE_ACC, true},
        {pb::BODY_ACC, true},         {pb::FRONT_BODY, true},      {pb::BACK_BODY, true},
        {pb::SPACE, false},           {pb::TOP, true},             {pb::BOTTOM, true},
    }};
};

}  // namespace Tamsine::Coord
