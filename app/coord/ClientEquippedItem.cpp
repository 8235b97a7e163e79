#include "app/coord/ClientEquippedItem.h"

#include "engine/core/ColorUtility.h"

namespace Tamsine::Coord {

std::optional<Engine::Color> ClientEquippedItem::ParseHtmlColor(std::string_view text) {
    // Posts carry "#RRGGBB" or "#RRGGBBAA" only; the shorter forms and names are not theirs.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Engine::Color color;
    if (!Engine::ColorUtility::TryParseHtmlString(text, color)) return std::nullopt;
    return color;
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
