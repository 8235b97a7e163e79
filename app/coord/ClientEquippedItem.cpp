/*
 * Converts an item or decoration between its wire record and the client's form, with colours
 * passing through HTML text both ways. The isCorrection flag picks the scale's form, so writing
 * needs the same flag as reading. A hashtag's "#" is added on reading and taken off on writing. A
 * round trip does not keep everything: HairBrightness is read but not written, and the decoration
 * kind is derived anew from ToProto's category.
 */
#include "app/coord/ClientEquippedItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/coord/X100Rule.h"
#include "engine/core/ColorUtility.h"

namespace Tamsine::Coord {

std::optional<Engine::Color> ClientEquippedItem::ParseHtmlColor(std::string_view text) {
    // Posts carry "#RRGGBB" or "#RRGGBBAA" only; the shorter forms and names are not theirs.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Engine::Color color;
    // Catches what the length test lets through, such as a letter that is no hex digit.
    if (!Engine::ColorUtility::TryParseHtmlString(text, color)) return std::nullopt;
    return color;
}

ClientEquippedItem::ClientEquippedItem(const pb::EquippedItem& item, bool isCorrection)
    : Category(item.category()),
      Id(item.id()),
      Offset(item.offset()),
      Scale(isCorrection ? X100Rule::FromWire(item.scale()) : static_cast<float>(item.scale())),
      X(item.coordinate_x()),
      Y(item.coordinate_y()),
      RotateY(X100Rule::FromWire(item.rotate_y())),
      RotateZ(X100Rule::FromWire(item.rotate_z())),
      DecoCategory(item.deco_category()),
      IsEyebrowOnHair(item.is_eyebrow_on_hair()),
      TextColor(ParseHtmlColor(item.textcolor()).value_or(Engine::Color(0, 0, 0, 0))),
      TextBgColor(ParseHtmlColor(item.textbgcolor()).value_or(Engine::Color(0, 0, 0, 0))),
      TextSize(static_cast<Coord::TextSize>(item.text_size())),
      TextAlign(static_cast<Brivel::Input::NativeEditText::HAlign>(item.text_align())),
      IsFlip(item.is_flip()),
      EyeDistance(item.eye_distance()),
      HairBrightness(item.hair_brightness()),
      EyeColorTint(item.eye_color_tint()) {
    // Either field is enough to mark a hashtag. An empty hashtag text becomes a lone "#".
    const bool hashTag = item.category() == pb::HASH_TAG || item.deco_category() == "HASH_TAG_ITEM";
    Text = hashTag ? "#" + item.text() : item.text();
}

namespace {

unsigned ChannelByte(float channel) {
    // std::clamp would pass NaN on, and converting it to unsigned is undefined.
    if (std::isnan(channel)) return 0;
    // Held to the range before the cast for the same reason. 0.5 gives 127.5, which rounds to the
    // even 128; 2.0 ends at 255.
    return static_cast<unsigned>(std::clamp(std::nearbyint(channel * 255.0f), 0.0f, 255.0f));
}

// The hashtag string has to stay equal to the one the constructor tests. Avatar and room
// categories give an empty text.
std::string_view DecoCategoryOf(pb::ItemCategory category) {
    switch (category) {
        case pb::GIPHY: return "GIPHY_ITEM";
        case pb::TEXT: return "TEXT_ITEM";
        case pb::HASH_TAG: return "HASH_TAG_ITEM";
        case pb::BALLOON: return "BALLOON_ITEM";
        default: return "";
    }
}


}  // namespace

std::string ClientEquippedItem::ToHtmlStringRGBA(const Engine::Color& color) {
    // Written by hand: a formatted print costs more than the rest of a decoration's conversion.
    static constexpr char Hex[] = "0123456789ABCDEF";
    // The "#" is already in place at index 0; the loop overwrites 1 to 8, high digit first, so
    // byte 128 becomes "80".
    std::string text(9, '#');
    std::size_t at = 1;
    for (float channel : {color.r, color.g, color.b, color.a}) {
        const unsigned byte = ChannelByte(channel);
        text[at++] = Hex[byte >> 4];
        text[at++] = Hex[byte & 15];
    }
    return text;
}

// The record's own category comes from the item; the argument decides only the "#" and the
// decoration kind.
pb::EquippedItem ClientEquippedItemExtension::ToProto(const ClientEquippedItem& item, pb::ItemCategory category,
                                                      bool isCorrection) {
    pb::EquippedItem proto;
    proto.set_category(item.Category);
    proto.set_id(item.Id);
    proto.set_offset(item.Offset);
    proto.set_scale(isCorrection ? X100Rule::ToWire(item.Scale) : X100Rule::TruncateStep(item.Scale));
    proto.set_coordinate_x(item.X);
    proto.set_coordinate_y(item.Y);
    proto.set_rotate_y(X100Rule::ToWire(item.RotateY));
    proto.set_rotate_z(X100Rule::ToWire(item.RotateZ));
    // The empty test comes first because front() on an empty string is undefined. Only one "#"
    // comes off, and a text without it is kept whole.
    if (category == pb::HASH_TAG && !item.Text.empty() && item.Text.front() == '#')
        proto.set_text(item.Text.substr(1));
    else
        proto.set_text(item.Text);
    proto.set_textcolor(ClientEquippedItem::ToHtmlStringRGBA(item.TextColor));
    proto.set_textbgcolor(ClientEquippedItem::ToHtmlStringRGBA(item.TextBgColor));
    proto.set_text_size(static_cast<std::int32_t>(item.TextSize));
    proto.set_text_align(static_cast<std::int32_t>(item.TextAlign));
    proto.set_is_flip(item.IsFlip);
    proto.set_eye_distance(item.EyeDistance);
    proto.set_deco_category(std::string(DecoCategoryOf(category)));
    proto.set_is_eyebrow_on_hair(item.IsEyebrowOnHair);
    proto.set_eye_color_tint(item.EyeColorTint);
    return proto;
}

}  // namespace Tamsine::Coord
