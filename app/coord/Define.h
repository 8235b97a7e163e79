#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "app/coord/TextSize.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Coord {

// The outfit editor's constants and tables.
class Define {
public:
    // How far the camera sits above the avatars' feet, and its orthographic size, in world units.
    static constexpr float CameraAdjustY = 5.0f;
    static constexpr float DefaultOrthoSize = 8.0f;

    // The drawing-order offset between avatar slots: the front-most of n avatars draws at
    // (n - 1) x AvatarOffset.
    static constexpr int AvatarOffset = 2000;

    // Seconds a decoration's selection frame takes to fade out after a flash.
    static constexpr float FlushTime = 1.0f;
    // The most top or bottom room pieces an outfit keeps.
    static constexpr int MaxLayeringNum = 3;
    // Degrees past a multiple of 90 within which a decoration's turn snaps back onto it.
    static constexpr float RotationZSnap = 2.0f;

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
