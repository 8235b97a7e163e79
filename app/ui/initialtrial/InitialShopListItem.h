#pragma once

#include "app/ui/shop/ShopThumbRowItem.h"

namespace Tamsine::UI::InitialTrial {

// One first-use shop of the trial list: its model post's picture and its name. A shop that has not
// started yet keeps its place in the list but shows nothing. A tap asks for the shop's detail.
class InitialShopListItem final : public ShopThumbRowItem {};

}  // namespace Tamsine::UI::InitialTrial
