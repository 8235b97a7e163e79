#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "proto/item_enum.pb.h"

namespace Tamsine::Coord {

// The outfit editor's constants and tables.
class Define {
public:
    // How far the camera sits above the avatars' feet, and its orthographic size, in world units.
    static constexpr float CameraAdjustY = 5.0f;
    static constexpr float DefaultOrthoSize = 8.0f;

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

    // The display name of each category and face option, as the editor and the item pop-up label
    // them. The themes have two rows (100 and 101).
    static constexpr std::array<std::pair<int, std::string_view>, 29> CategoryToName{{
        {100, "テーマ"},        {10, "ドレス"},          {20, "ヘア"},           {21, "アイ"},
        {22, "アイブロウ"},     {23, "ノーズ"},          {24, "リップ"},         {26, "フェイスライン"},
        {25, "スキンカラー"},   {11, "ヘアアクセ"},      {12, "フェイスアクセ"}, {13, "ボディアクセ"},
        {14, "フロント"},       {15, "バック"},          {101, "テーマ"},        {30, "スペース"},
        {31, "トップ"},         {32, "ボトム"},          {200, "髪の明るさ"},    {201, "大きさ"},
        {202, "上下"},          {203, "左右"},           {210, "瞳の色合い"},    {204, "上下"},
        {205, "前髪の上に表示"}, {207, "上下"},          {206, "上下"},          {208, "首の傾き"},
        {209, "頭の大きさ"},
    }};
    // The category's name in CategoryToName; empty when it has none.
    static constexpr std::string_view CategoryName(int category) {
        for (const auto& [key, name] : CategoryToName)
            if (key == category) return name;
        return {};
    }
};

}  // namespace Tamsine::Coord
