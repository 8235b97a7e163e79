#pragma once

#include <string>
#include <string_view>

#include "item_enum.pb.h"

namespace Tamsine::Filter {

// The short labels the filter rows show for rarities, and the way back from a label.
class RarityExtension {
public:
    // "N", "R", "SR", "SSR"; the empty string for any other value.
    static std::string ShortName(pb::ItemRarity::Enum rarity);
    // The rarity a short label names; N for any other text, so a row always reads back as one.
    static pb::ItemRarity::Enum Convert(std::string_view label);
};

}  // namespace Tamsine::Filter
