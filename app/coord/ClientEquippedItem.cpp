#include "app/coord/ClientEquippedItem.h"

#include <array>

#include "engine/core/Color32.h"

namespace Tamsine::Coord {

namespace {

int HexDigitClientEquippedItem(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Engine::Color> ClientEquippedItem::ParseHtmlColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitClientEquippedItem(text[i + 1]);
        const int low = HexDigitClientEquippedItem(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Engine::Color(Engine::Color32(channels[0], channels[1], channels[2], channels[3]));
}

ClientEquippedItem::ClientEquippedItem(const pb::EquippedItem& item, bool isCorrection)
    : Category(item.category()),
      Id(item.id()),
      Offset(item.offset()),
      Scale(isCorrection ? static_cast<float>(item.scale()) / 100.0f : static_cast<float>(item.scale())),
      X(item.coordinate_x()),
      Y(item.coordinate_y()),
      RotateY(static_cast<float>(item.rotate_y()) / 100.0f),
      RotateZ(static_cast<float>(item.rotate_z()) / 100.0f),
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
    const bool hashTag = item.category() == pb::HASH_TAG || item.deco_category() == "HASH_TAG_ITEM";
    Text = hashTag ? "#" + item.text() : item.text();
}

}  // namespace Tamsine::Coord
