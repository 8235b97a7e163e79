/*
 * Fixed switches give each rarity its two labels, and exact comparisons turn a short label back
 * into a rarity.
 */
#include "app/filter/RarityExtension.h"

namespace Tamsine::Filter {

std::string RarityExtension::FullName(pb::ItemRarity::Enum rarity) {
    switch (rarity) {
    case pb::ItemRarity::N:
        return "ノーマル";
    case pb::ItemRarity::R:
        return "レア";
    case pb::ItemRarity::SR:
        return "スーパーレア";
    case pb::ItemRarity::SSR:
        return "スーパーSレア";
    default:
        return {};
    }
}

std::string RarityExtension::ShortName(pb::ItemRarity::Enum rarity) {
    switch (rarity) {
    case pb::ItemRarity::N:
        return "N";
    case pb::ItemRarity::R:
        return "R";
    case pb::ItemRarity::SR:
        return "SR";
    case pb::ItemRarity::SSR:
        return "SSR";
    default:
        return {};
    }
}

// Matching is case-sensitive and knows short labels alone: "SR" gives SR, while "sr", the full
// label "スーパーレア" and the empty string that ShortName returns for an unlisted value give N.
pb::ItemRarity::Enum RarityExtension::Convert(std::string_view label) {
    if (label == "R") return pb::ItemRarity::R;
    if (label == "SR") return pb::ItemRarity::SR;
    if (label == "SSR") return pb::ItemRarity::SSR;
    return pb::ItemRarity::N;
}

}  // namespace Tamsine::Filter
