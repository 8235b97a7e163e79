#pragma once

#include <array>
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
};

}  // namespace Tamsine::Coord
