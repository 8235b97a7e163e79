#pragma once

#include <string>
#include <string_view>

#include "item_enum.pb.h"

namespace Tamsine::Filter {

// The full and short labels of the rarities, as the filter rows show them, and the way back from
// a short label.
class RarityExtension {
public:
    // "ノーマル", "レア", "スーパーレア", "スーパーSレア"; the empty string for any other value.
    static std::string FullName(pb::ItemRarity::Enum rarity);
    // "N", "R", "SR", "SSR"; the empty string for any other value.
    static std::string ShortName(pb::ItemRarity::Enum rarity);
    // The rarity a short label names; N for any other text, so a row always reads back as one.
    static pb::ItemRarity::Enum Convert(std::string_view label);
};

}  // namespace Tamsine::Filter
