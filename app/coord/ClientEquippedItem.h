#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/coord/TextSize.h"
#include "engine/core/Color.h"
#include "framework/input/NativeEditText.h"
#include "proto/item_enum.pb.h"
#include "proto/useritem.pb.h"

namespace Tamsine::Coord {

// One worn outfit item, placed room item or decoration on the client side. Placements and
// rotations are floats here; the wire carries them times 100.
struct ClientEquippedItem {
    pb::ItemCategory Category = pb::ITEM_CATEGORY_NONE;
    // For a decoration, the key its editor gives it.
    std::string Id;
    // The face-part Y step of eye, eyebrow, nose and lip items; carried unchanged otherwise.
    std::int32_t Offset = 0;
    // A decoration's real scale; for avatar items the integer step of a face option.
    float Scale = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    float RotateY = 0;
    float RotateZ = 0;
    // A hashtag's text includes its leading "#".
    std::string Text;
    std::string DecoCategory;
    bool IsEyebrowOnHair = false;
    Engine::Color TextColor{0, 0, 0, 0};
    Engine::Color TextBgColor{0, 0, 0, 0};
    Coord::TextSize TextSize = Coord::TextSize::S;
    Brivel::Input::NativeEditText::HAlign TextAlign{};
    bool IsFlip = false;
    std::int32_t EyeDistance = 0;
    std::int32_t HairBrightness = 0;
    std::int32_t EyeColorTint = 0;

    ClientEquippedItem() = default;
    // `isCorrection`: the wire scale is times 100 (decorations); otherwise it is the step itself.
    // Never fails on contents: a colour that does not parse is all zero.
    ClientEquippedItem(const pb::EquippedItem& item, bool isCorrection);

    // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
    static std::optional<Engine::Color> ParseHtmlColor(std::string_view text);
    // "#RRGGBBAA" in upper case, each channel times 255 rounded half to even and held to 0-255.
    static std::string ToHtmlStringRGBA(const Engine::Color& color);
};

struct ClientEquippedItemExtension {
    // A new wire record; `category` decides the hashtag rule and the decoration kind string.
    // Hair brightness is never written here: the face-option writer carries it.
    static pb::EquippedItem ToProto(const ClientEquippedItem& item, pb::ItemCategory category, bool isCorrection);
};

}  // namespace Tamsine::Coord
