#pragma once

#include <utility>
#include <vector>

#include "app/filter/FilterDefine.h"
#include "item_enum.pb.h"

namespace Tamsine::UI::Filter {

// Sort keys with their directions, in the order given; at most one is meant to be other than None.
using SortMap = std::vector<std::pair<Tamsine::Filter::FilterDefine::SortType, Tamsine::Filter::FilterDefine::Sort>>;
// Rarities with whether they are shown; the order is the order of the rows.
using RarityMap = std::vector<std::pair<pb::ItemRarity::Enum, bool>>;

}  // namespace Tamsine::UI::Filter
